# Install-time part of the Windows program folder: the Qt plugins the
# program loads and every DLL that the program and those plugins need, found
# by walking the import lists (objdump -p) from ostrel.exe on, through the
# folders that hold the Qt and MinGW runtime DLLs. A DLL found in none of
# them is one of Windows' own and stays out. With --strip (and in the
# packages) the copies lose their debug information, as the program does.
#
# Set by the install(CODE) before it:
#   OSTREL_PROGRAM       the built ostrel.exe
#   OSTREL_PLUGINS       the plugins, each as SUBFOLDER=FILE
#   OSTREL_DLL_FOLDERS   where the runtime DLLs are looked for, in order
#   OSTREL_OBJDUMP, OSTREL_STRIP
# An install script runs without the project's policies: this one is its own.
cmake_policy(VERSION 3.25)

set(destination "${CMAKE_INSTALL_PREFIX}")

set(queue "${OSTREL_PROGRAM}")
set(installed "")
foreach(plugin IN LISTS OSTREL_PLUGINS)
    string(REGEX REPLACE "=.*" "" folder "${plugin}")
    string(REGEX REPLACE "^[^=]*=" "" file "${plugin}")
    file(INSTALL DESTINATION "${destination}/${folder}" TYPE SHARED_LIBRARY FILES "${file}")
    get_filename_component(name "${file}" NAME)
    list(APPEND installed "${folder}/${name}")
    list(APPEND queue "${file}")
endforeach()

# Names are compared in lower case, as Windows compares them.
set(seen "")
while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND "${OSTREL_OBJDUMP}" -p "${binary}"
        OUTPUT_VARIABLE imports RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objdump could not read ${binary}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
    foreach(entry IN LISTS names)
        string(REPLACE "DLL Name: " "" name "${entry}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        foreach(folder IN LISTS OSTREL_DLL_FOLDERS)
            if(EXISTS "${folder}/${name}")
                file(INSTALL DESTINATION "${destination}" TYPE SHARED_LIBRARY FILES "${folder}/${name}")
                list(APPEND installed "${name}")
                list(APPEND queue "${folder}/${name}")
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

if(CMAKE_INSTALL_DO_STRIP AND OSTREL_STRIP)
    foreach(name IN LISTS installed)
        execute_process(COMMAND "${OSTREL_STRIP}" "$ENV{DESTDIR}${destination}/${name}"
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "could not strip ${name}")
        endif()
    endforeach()
endif()
