# Renders every window in the default look and in a dark one, as
# ./dev screenshots does, and checks that the dark look renders the same
# windows and renders them otherwise.
# Called with -DRENDERER=... -DFOLDER=... -DLOOK=... [-DEMULATOR=program|argument...]
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE ${FOLDER})
foreach(look default ${LOOK})
    set(ENV{OSTREL_LOOK} ${look})
    execute_process(COMMAND ${EMULATOR} ${RENDERER} ${FOLDER}/${look} RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the renderer failed in the look ${look}: ${result}")
    endif()
endforeach()
file(GLOB plain RELATIVE ${FOLDER}/default ${FOLDER}/default/*.png)
file(GLOB looked RELATIVE ${FOLDER}/${LOOK} ${FOLDER}/${LOOK}/*.png)
if(NOT plain OR NOT plain STREQUAL looked)
    message(FATAL_ERROR "the look ${LOOK} renders ${looked}, the default look ${plain}")
endif()
file(SHA256 ${FOLDER}/default/grenades-hit.png plainHash)
file(SHA256 ${FOLDER}/${LOOK}/grenades-hit.png lookedHash)
if(plainHash STREQUAL lookedHash)
    message(FATAL_ERROR "the look ${LOOK} renders the windows as the default look does")
endif()
file(REMOVE_RECURSE ${FOLDER})
