# The program is built in layers, each a static library of its own whose
# sources lie in one folder of src/. That folder is the layer's include root:
# below it lie the subsystems ("common", "shot", ...) and their headers, so a
# header is included by its subsystem and name ("common/twips.h") wherever
# its layer is used. A layer sees the include roots of the layers it uses and
# no others, so a rule that includes a widget header, or a task window that
# includes another task window or the frame, does not compile; and a layer
# that links only Qt Core cannot reach Qt's widgets either.

# ostrel_add_layer(NAME USES targets...): the layer of the current source
# folder, with every source below it, using the given layers and Qt modules,
# all of them part of its interface.
function(ostrel_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${layer_USES})
    ostrel_target_defaults(${name})
endfunction()
