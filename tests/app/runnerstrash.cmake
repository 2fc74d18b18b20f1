# The monkey's long walk, run as ./dev fuzz runs it (ctest, label long), by
# a user whose home, data folder and temporary folder lie in RUNNER: for a
# few seconds from a seed whose walk deletes characters. What it deletes
# must never reach that user's trash; it goes to the suites' trash in
# SUITES_HOME. Run by root, the walk works as the user nobody, who may write
# neither trash of root's and so removes what it deletes; the user's folders
# are then opened to everyone, so that a walk in the user's environment
# would fill the user's trash.
# Called with -DCTEST=... -DTESTS=... -DRUNNER=... -DSUITES_HOME=...
cmake_minimum_required(VERSION 3.25)
set(seed 11)
set(seconds 6)
file(REMOVE_RECURSE ${RUNNER})
set(home ${RUNNER}/home)
file(MAKE_DIRECTORY ${home}/.local/share ${RUNNER}/tmp ${RUNNER}/findings)
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(user STREQUAL "0")
    file(CHMOD_RECURSE ${home} ${RUNNER}/tmp DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
endif()
set(ENV{HOME} ${home})
set(ENV{XDG_DATA_HOME} ${home}/.local/share)
set(ENV{TMPDIR} ${RUNNER}/tmp)
set(ENV{OSTREL_LONG_SECONDS} ${seconds})
set(ENV{OSTREL_MONKEY_SEED} ${seed})
set(ENV{OSTREL_MONKEY_TELL} 1)
set(ENV{OSTREL_FINDINGS} ${RUNNER}/findings)

set(suites_trash ${SUITES_HOME}/.local/share/Trash/info)
file(GLOB before ${suites_trash}/*.trashinfo)
execute_process(COMMAND ${CTEST} --test-dir ${TESTS} -R "^tst_monkey_long$" --output-on-failure
    RESULT_VARIABLE result OUTPUT_VARIABLE told ERROR_VARIABLE told)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the long walk failed:\n${told}")
endif()

# The walk said yes to deleting a character.
file(STRINGS ${RUNNER}/findings/tst_monkey.log yes REGEX "answers \"Charakter löschen\\?\" with yes")
if(NOT yes)
    message(FATAL_ERROR "the walk from seed ${seed} deleted no character; choose a seed whose walk deletes")
endif()
# The user's home and temporary folder hold nothing: no trash, no folder of the walk.
file(GLOB_RECURSE left ${home}/* ${RUNNER}/tmp/*)
if(left)
    message(FATAL_ERROR "the long walk left files in the folders of whoever runs it: ${left}")
endif()
# The suites' trash holds what the walk deleted from its folder.
if(NOT user STREQUAL "0")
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
        message(FATAL_ERROR "the characters that the walk deleted are not in the suites' trash ${suites_trash}")
    endif()
endif()
