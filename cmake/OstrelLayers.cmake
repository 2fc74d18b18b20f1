# The program is built in layers, each a static library of its own. A layer
# sees the headers of the layers it uses and no others: each layer's headers
# are exposed through an include folder of its own in the build tree, which
# holds a link to each of them under its folder's name ("common/twips.h").
# So a rule that includes a widget header, or a task window that includes
# another task window or the frame, does not compile; and a layer that links
# only Qt Core cannot reach Qt's widgets either.

set(OSTREL_LAYER_INCLUDES ${PROJECT_BINARY_DIR}/layers)
# Made afresh at every configuration, so that a header moved to another
# layer leaves no link behind in the old one.
file(REMOVE_RECURSE ${OSTREL_LAYER_INCLUDES})

# ostrel_add_layer(NAME USES targets...): a layer that uses the given layers
# and Qt modules, all of them part of its interface.
function(ostrel_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES")
    add_library(${name} STATIC)
    file(MAKE_DIRECTORY ${OSTREL_LAYER_INCLUDES}/${name})
    target_include_directories(${name} PUBLIC ${OSTREL_LAYER_INCLUDES}/${name})
    target_link_libraries(${name} PUBLIC ${layer_USES})
    ostrel_target_defaults(${name})
endfunction()

# ostrel_layer_sources(LAYER files...): the files of the current source
# folder join the layer, and its headers are exposed as "<folder>/<header>".
function(ostrel_layer_sources layer)
    target_sources(${layer} PRIVATE ${ARGN})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    file(MAKE_DIRECTORY ${OSTREL_LAYER_INCLUDES}/${layer}/${folder})
    foreach(file IN LISTS ARGN)
        if(file MATCHES "\\.h$")
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${OSTREL_LAYER_INCLUDES}/${layer}/${folder}/${file}
                SYMBOLIC COPY_ON_ERROR)
        endif()
    endforeach()
endfunction()
