# The monkey's long walk, run as ./dev fuzz runs it (ctest, label long), by
# a user whose home, data folder and temporary folder lie in RUNNER: for a
# few seconds from a seed whose walk deletes characters. What it deletes
# must reach the suites' trash in SUITES_HOME, and nothing the user's.
# Called with -DCTEST=... -DTESTS=... -DRUNNER=... -DSUITES_HOME=...
set(seed 7)
set(seconds 6)
file(REMOVE_RECURSE ${RUNNER})
set(home ${RUNNER}/home)
file(MAKE_DIRECTORY ${home}/.local/share ${RUNNER}/tmp ${RUNNER}/findings)
set(ENV{HOME} ${home})
set(ENV{XDG_DATA_HOME} ${home}/.local/share)
set(ENV{TMPDIR} ${RUNNER}/tmp)
set(ENV{OSTREL_LONG_SECONDS} ${seconds})
set(ENV{OSTREL_MONKEY_SEED} ${seed})
set(ENV{OSTREL_FINDINGS} ${RUNNER}/findings)

set(suites_trash ${SUITES_HOME}/.local/share/Trash/info)
file(GLOB before ${suites_trash}/*.trashinfo)
execute_process(COMMAND ${CTEST} --test-dir ${TESTS} -R "^tst_monkey_long$" --output-on-failure
    RESULT_VARIABLE result OUTPUT_VARIABLE told ERROR_VARIABLE told)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the long walk failed:\n${told}")
endif()

# The user's home and temporary folder hold nothing: no trash, no folder of the walk.
file(GLOB_RECURSE left ${home}/* ${RUNNER}/tmp/*)
if(left)
    message(FATAL_ERROR "the long walk left files in the home of whoever runs it: ${left}")
endif()
# The suites' trash holds what the walk deleted from its folder.
file(GLOB after ${suites_trash}/*.trashinfo)
set(deleted "")
foreach(info IN LISTS after)
    if(NOT info IN_LIST before)
        file(STRINGS ${info} path REGEX "^Path=.*/tst_monkey-")
        if(path)
            list(APPEND deleted ${info})
        endif()
    endif()
endforeach()
if(NOT deleted)
    message(FATAL_ERROR "the walk from seed ${seed} deleted nothing into the suites' trash ${suites_trash};"
        " choose a seed whose walk deletes:\n${told}")
endif()
list(LENGTH deleted count)
message(STATUS "the walk put ${count} characters into the suites' trash and none into the user's")
