# The listening check's two steps. Without LISTENING: the logs in LOGS start
# afresh, and a German locale is generated into LOCALES when the system has
# none. With it: one run of the check, whose output (what Orca said to every
# key, as the check heard it) goes to LOGS/run-N.log, N counting the runs
# since the logs started afresh.
# Called with -DLOGS=... -DLOCALES=... [-DLISTENING=...]
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
string(TOLOWER "${locales}" locales)
string(REGEX MATCH "(^|\n)de_de\\.utf8(\n|$)" systemLocale "${locales}")
if(NOT LISTENING)
    file(REMOVE_RECURSE ${LOGS})
    file(MAKE_DIRECTORY ${LOGS})
    if(NOT systemLocale AND NOT EXISTS ${LOCALES}/de_DE.UTF-8/LC_CTYPE)
        file(MAKE_DIRECTORY ${LOCALES})
        execute_process(COMMAND localedef -i de_DE -f UTF-8 ${LOCALES}/de_DE.UTF-8 RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "localedef makes no German locale in ${LOCALES}: ${result}")
        endif()
    endif()
    return()
endif()

if(NOT systemLocale)
    set(ENV{OSTREL_LOCALE_PATH} ${LOCALES})
endif()
file(GLOB earlier ${LOGS}/run-*.log)
list(LENGTH earlier run)
math(EXPR run "${run} + 1")
set(log ${LOGS}/run-${run}.log)
execute_process(COMMAND ${LISTENING} OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(STRINGS ${log} failures REGEX "^FAIL|differs")
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "the listening check failed in run ${run}; see ${log}\n${failures}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "listening run ${run} passed (${log})")
