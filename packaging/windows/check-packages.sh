#!/bin/bash
# Checks the two Windows packages that package.sh made, under Wine in a
# Wine prefix of its own, made afresh, and with no WINEPATH, so that only
# the DLLs in the package's own folder count:
#   - the zip unpacks to one folder that holds the program and its files,
#     stripped, with its icon and version as resources, and every DLL that
#     the program and its plugins import (and no DLL that nothing imports);
#   - ostrel.exe --version runs from the unpacked folder;
#   - Setup.exe /S installs into the user's LOCALAPPDATA\Programs\Ostrel,
#     links the program in the user's Start menu and enters it in the list
#     of installed programs; the installed program starts and shows its
#     window (Xvfb);
#   - Uninstall.exe /S takes the program, the link and the entry away and
#     leaves a character file beside the program where it was; without one
#     the folder goes too.
# It ends with the line "N passed, N failed" and fails when a check failed.
#
#   OSTREL_WINDOWS_BUILD  the build folder (default: build/windows)
set -euo pipefail

source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${OSTREL_WINDOWS_BUILD:-$source/build/windows}

# The tools it uses, installed only when one is missing.
if [ -z "${OSTREL_CHECK_XVFB:-}" ]; then
    absent=()
    for p in wine wine64 xvfb xauth xdotool unzip binutils-mingw-w64-x86-64; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || absent+=("$p")
    done
    if [ ${#absent[@]} -gt 0 ]; then
        echo "check-packages: installing ${absent[*]}" >&2
        asRoot() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
        asRoot apt-get update -q
        asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${absent[@]}"
    fi
fi

# The installed program's window needs a display: a virtual one.
if [ -z "${OSTREL_CHECK_XVFB:-}" ]; then
    OSTREL_CHECK_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
zip=$build/package/ostrel-$version-Windows.zip
installer=$build/package/ostrel-$version-Setup.exe
for f in "$zip" "$installer"; do
    [ -f "$f" ] || { echo "check-packages: $f is missing: run packaging/windows/package.sh" >&2; exit 2; }
done

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok:     $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what"
        failed=$((failed + 1))
    fi
}

work=$build/check
rm -rf "$work"
mkdir -p "$work"

# A Wine prefix of its own, without Mono and Gecko, which would ask.
export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEPATH=
unset "${!QT_@}" "${!WINEQT_@}"
wineboot --init >/dev/null 2>&1
wineserver --wait
system32=$WINEPREFIX/drive_c/windows/system32

# Runs a Windows program, at most a minute, with its output's line ends as
# on Linux.
runWine() { timeout 60 wine "$@" 2>/dev/null | tr -d '\r'; }
# A Windows folder of the prefix as a Unix path.
windowsFolder() { winepath -u "$(runWine cmd /c echo "$1")" 2>/dev/null | sed 's:/$::'; }

# --- the zip ---------------------------------------------------------------
unzip -q "$zip" -d "$work/unzipped"
folderName=ostrel-$version-Windows
check "the zip holds the one folder $folderName" \
    test "$(ls -A "$work/unzipped")" = "$folderName"
folder=$work/unzipped/$folderName

# Files in a folder, one relative path a line, sorted.
filesIn() { (cd "$1" && find . -type f | sed 's:^\./::' | LC_ALL=C sort); }

for f in ostrel.exe LIESMICH.txt qtbase_de.qm platforms/qwindows.dll styles/qwindowsvistastyle.dll \
         fonts/LiberationSans-Regular.ttf fonts/LiberationSans-Bold.ttf fonts/LiberationSans-LICENSE.txt; do
    check "the folder holds $f" test -s "$folder/$f"
done
for f in menue-eintragen menue-austragen share ostrel.svg; do
    check "the folder lacks the Linux $f" test ! -e "$folder/$f"
done
check "LIESMICH.txt has Windows line ends" bash -c "! LC_ALL=C grep -qv $'\r\$' '$folder/LIESMICH.txt'"

# The import lists: every DLL a binary of the folder imports lies beside
# the program or is one of Windows' own (Wine's system32), and every DLL
# beside the program is imported by one of them.
importsOf() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r'; }
binaries=$(cd "$folder" && find . -iname '*.exe' -o -iname '*.dll' | sed 's:^\./::' | LC_ALL=C sort)
imported=""
missing=""
for b in $binaries; do
    for name in $(importsOf "$folder/$b"); do
        imported+="${name,,}"$'\n'
        # An api-ms-win- name is one of Windows' API sets, which the system
        # maps to its own DLLs.
        if [[ ${name,,} != api-ms-win-* ]] && [ -z "$(find "$folder" "$system32" -maxdepth 1 -iname "$name")" ]; then
            missing+=" $b:$name"
        fi
    done
    check "$b is stripped" bash -c "! x86_64-w64-mingw32-objdump -h '$folder/$b' | grep -q '\.debug_'"
done
check "every DLL that a binary of the folder imports is there (missing:${missing:- none})" test -z "$missing"
for dll in $(cd "$folder" && ls -- *.dll); do
    check "$dll is imported by a binary of the folder" grep -qxF "${dll,,}" <<<"$imported"
done

resources=$(x86_64-w64-mingw32-windres -i "$folder/ostrel.exe" -O rc 2>/dev/null | tr -d '\r')
check "ostrel.exe carries its icon" grep -q 'IDI_ICON1" 14 /\* RT_GROUP_ICON' <<<"$resources"
check "ostrel.exe carries its version" grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resources"
check "ostrel.exe names itself" grep -q 'VALUE "OriginalFilename", "ostrel.exe"' <<<"$resources"

answer=$(cd "$folder" && { runWine ./ostrel.exe --version || true; })
check "ostrel.exe --version from the unpacked folder says \"Ostrel $version\" (said: $answer)" \
    grep -qx "Ostrel $version" <<<"$answer"

# --- the installer -----------------------------------------------------------
localAppData=$(windowsFolder '%LOCALAPPDATA%')
startMenu=$(windowsFolder '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
installed=$localAppData/Programs/Ostrel
uninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel'

timeout 120 wine "$installer" /S >/dev/null 2>&1 || true
wineserver --wait
check "Setup.exe /S installs into LOCALAPPDATA\\Programs\\Ostrel" test -f "$installed/ostrel.exe"
check "the installed folder is the zip's folder and the uninstaller" \
    test "$(filesIn "$installed")" = "$( (filesIn "$folder"; echo Uninstall.exe) | LC_ALL=C sort)"
check "the Start menu links the program (Ostrel.lnk)" test -s "$startMenu/Ostrel.lnk"
check "the program is in the list of installed programs" \
    bash -c "timeout 60 wine reg query '$uninstallKey' /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe'"

answer=$(cd "$installed" && { runWine ./ostrel.exe --version || true; })
check "the installed ostrel.exe --version says \"Ostrel $version\"" grep -qx "Ostrel $version" <<<"$answer"

# The installed program with Qt's windows platform from its folder: it is
# up when its main window is on the display, then it is ended.
(cd "$installed" && exec wine ./ostrel.exe >/dev/null 2>&1) &
program=$!
shown=""
for _ in $(seq 1 60); do
    shown=$(xdotool search --name 'G\.U\.R\.P\.S\. Tool' 2>/dev/null || true)
    [ -n "$shown" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 1
done
check "the installed program starts and shows its main window" test -n "$shown"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
wineserver --kill || true
wineserver --wait

# The uninstaller as the list of installed programs starts it: it copies
# itself away and goes on from there; the prefix's server waits for it.
printf 'Charakter' >"$installed/char3.dat"
timeout 120 wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || true
wineserver --wait
check "Uninstall.exe /S leaves char3.dat as it was" \
    test "$(cat "$installed/char3.dat" 2>/dev/null)" = Charakter
check "Uninstall.exe /S takes every program file away" test "$(filesIn "$installed")" = char3.dat
check "Uninstall.exe /S takes the program's folders away" \
    test -z "$(find "$installed" -mindepth 1 -type d)"
check "Uninstall.exe /S takes the Start menu link away" test ! -e "$startMenu/Ostrel.lnk"
check "Uninstall.exe /S takes the entry in the installed programs away" \
    bash -c "! timeout 60 wine reg query '$uninstallKey' >/dev/null 2>&1"

# Without a character the folder itself goes.
rm "$installed/char3.dat"
timeout 120 wine "$installer" /S >/dev/null 2>&1 || true
wineserver --wait
timeout 120 wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || true
wineserver --wait
check "without characters the uninstaller takes the folder away too" test ! -e "$installed"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
