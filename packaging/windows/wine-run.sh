#!/bin/bash
# Runs a program built for Windows under Wine, as CTest's emulator:
#   wine-run.sh QT_PREFIX PROGRAM.exe [ARGUMENTS...]
# It puts the Qt and MinGW runtime DLLs on the program's path, passes each
# QT_ variable on under the WINE prefix that Wine strips (Wine does not
# pass QT_ variables of its own accord), and keeps a Wine prefix of its
# own, set up once, so that no dialog asks for Mono or Gecko.
#
#   OSTREL_WINEPREFIX  the Wine prefix (default: a folder in the cache)
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 QT_PREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
qt=$1
shift

command -v wine >/dev/null || { echo "wine-run: wine is not installed (apt-get install wine wine64)" >&2; exit 1; }

# A Unix path as Windows sees it, on the drive Z: that Wine maps to /.
windowsPath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

gccRuntime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
paths=("$qt/bin" "$gccRuntime" /usr/x86_64-w64-mingw32/lib)
winePath=""
for p in "${paths[@]}"; do
    winePath+="${winePath:+;}$(windowsPath "$p")"
done
export WINEPATH="$winePath${WINEPATH:+;$WINEPATH}"

for name in $(compgen -e); do
    case $name in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done
# The offscreen platform reads its fonts from one folder; Liberation Sans
# is the font the windows are measured in.
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/liberation2 ]; then
    export WINEQT_QPA_FONTDIR
    WINEQT_QPA_FONTDIR=$(windowsPath /usr/share/fonts/truetype/liberation2)
fi
# Qt's messages go to the standard error, where the test's log is read,
# not to the debugger.
export WINEQT_FORCE_STDERR_LOGGING=1

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
export WINEPREFIX=${OSTREL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel/wine-prefix}

# The prefix is set up once, under a lock, since CTest starts suites side
# by side.
if [ ! -f "$WINEPREFIX/.ostrel-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.ostrel-ready" ]; then
            wineboot --init >/dev/null 2>&1 || true
            wineserver --wait || true
            touch "$WINEPREFIX/.ostrel-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec wine "$@"
