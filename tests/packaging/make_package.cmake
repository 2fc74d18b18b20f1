# Makes the package from the build as ./dev package does, into a folder of
# its own, and unpacks it there for the suites that check it.
# Called with -DBUILD_DIR=... -DOUT=... -DCPACK=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/unpacked)
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}/cpack
                        -D CPACK_OUTPUT_FILE_PREFIX=${OUT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${output}")
endif()
file(GLOB archives ${OUT}/*.tar.gz)
list(LENGTH archives count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} archives: ${archives}")
endif()
execute_process(COMMAND tar -xzf ${archives} -C ${OUT}/unpacked RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the archive does not unpack: ${result}")
endif()
file(REMOVE_RECURSE ${OUT}/cpack)
