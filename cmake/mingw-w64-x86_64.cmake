# Builds the program for 64-bit Windows with Debian's MinGW-w64 g++ (posix
# threads, for std::thread and std::mutex), against the Qt that
# packaging/windows/build-qt.sh builds once into its cache:
#   packaging/windows/build-qt.sh
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The Qt prefix is OSTREL_WINDOWS_QT (a CMake variable or the environment's),
# by default the same cache folder that the script builds into. The tests
# run under Wine, through packaging/windows/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OSTREL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSTREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTREL_MINGW_TRIPLET}-windres)

# The Qt prefix: given on the command line, from the environment, or the
# script's default; the try_compile projects get it passed on.
if(NOT OSTREL_WINDOWS_QT)
    if(DEFINED ENV{OSTREL_WINDOWS_QT})
        set(OSTREL_WINDOWS_QT "$ENV{OSTREL_WINDOWS_QT}")
    elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(OSTREL_WINDOWS_QT "$ENV{XDG_CACHE_HOME}/ostrel/qt-6.4.2-mingw64")
    else()
        set(OSTREL_WINDOWS_QT "$ENV{HOME}/.cache/ostrel/qt-6.4.2-mingw64")
    endif()
endif()
if(NOT EXISTS "${OSTREL_WINDOWS_QT}/.ostrel-built")
    message(FATAL_ERROR "No Qt for Windows in ${OSTREL_WINDOWS_QT}: "
                        "run packaging/windows/build-qt.sh first")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTREL_WINDOWS_QT)

# Target files (libraries, headers, CMake packages) come from the Qt prefix
# and the MinGW sysroot alone, never from the host's /usr; programs are
# the host's. Host data files (Qt's translations, the Liberation fonts)
# lie outside both roots, so a lookup of one needs NO_CMAKE_FIND_ROOT_PATH.
set(CMAKE_FIND_ROOT_PATH "${OSTREL_WINDOWS_QT}" /usr/${OSTREL_MINGW_TRIPLET})
set(CMAKE_PREFIX_PATH "${OSTREL_WINDOWS_QT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and uic are the host's Qt 6.4 (qt6-base-dev-tools).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# A test runs under Wine, with the Qt and MinGW runtime DLLs on its path
# and Qt's variables passed on (see the wrapper).
get_filename_component(OSTREL_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/wine-run.sh"
    ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${OSTREL_WINE_RUN};${OSTREL_WINDOWS_QT}")
