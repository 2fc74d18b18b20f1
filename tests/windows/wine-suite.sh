#!/bin/bash
# Runs a suite built for Windows under Wine, as CTest's emulator for the
# suites of a Windows build:
#   wine-suite.sh WINE_RUN QT_PREFIX PROGRAM.exe [ARGUMENTS...]
# WINE_RUN is packaging/windows/wine-run.sh, which runs the program.
#
# Wine's server, started by the first program of a prefix, holds that
# program's output open until it ends itself, seconds after the last
# program: CTest would wait for it. A command of Wine's own starts it here
# first, with its output elsewhere, and the suite's program finds it running.
#
# With OSTREL_TEST_WINDOWS_DISPLAY=WIDTHxHEIGHT the suite runs on an X
# display of its own (Xvfb) of that size, under openbox with a 40 px margin
# at the bottom where a task bar would be, so that the desktop's work area is
# the screen less that margin. Its Wine prefix, OSTREL_WINEPREFIX, is then
# one for such suites alone, which run one at a time: Wine leaves their
# windows to themselves there (Managed=N), so that they lie where the program
# puts them, and reports the work area that openbox sets. Server, window
# manager and Wine's own processes end with the suite.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 WINE_RUN QT_PREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
wineRun=$1
qt=$2
program=$3
shift 3

screen=${OSTREL_TEST_WINDOWS_DISPLAY:-}
if [ -z "$screen" ]; then
    "$wineRun" "$qt" cmd /c exit </dev/null >/dev/null 2>&1 || true
    exec "$wineRun" "$qt" "$program" "$@"
fi

for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "wine-suite: $tool is not installed" >&2; exit 1; }
done
scratch=$(mktemp -d)
server=""
manager=""
finish() {
    [ -n "${OSTREL_WINEPREFIX:-}" ] && { WINEPREFIX=$OSTREL_WINEPREFIX wineserver -k 2>/dev/null || true; }
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "wine-suite: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display")

cat >"$scratch/rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
RC
openbox --config-file "$scratch/rc.xml" >/dev/null 2>&1 &
manager=$!
# The work area is there once openbox has set it on the root window.
for _ in $(seq 100); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break
    sleep 0.1
done
xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' || { echo "wine-suite: openbox did not start" >&2; exit 1; }

[ -n "${OSTREL_WINEPREFIX:-}" ] || { echo "wine-suite: a suite on a display needs OSTREL_WINEPREFIX" >&2; exit 1; }
# Also starts Wine's server, as above.
if [ ! -f "$OSTREL_WINEPREFIX/.ostrel-unmanaged" ]; then
    "$wineRun" "$qt" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    touch "$OSTREL_WINEPREFIX/.ostrel-unmanaged"
else
    "$wineRun" "$qt" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
"$wineRun" "$qt" "$program" "$@"
