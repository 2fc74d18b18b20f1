#!/bin/bash
# Builds Qt base 6.4.2 for 64-bit Windows once, from Debian's own source
# package with Debian's patches applied, with Debian's MinGW-w64 compiler
# (posix threads), into a cache outside the build tree that every later
# run reuses. It prints the prefix that cmake/mingw-w64-x86_64.cmake reads.
#
#   OSTREL_WINDOWS_QT   the prefix (default: the cache folder below)
#   OSTREL_JOBS         parallel jobs for the build (default: nproc)
#
# Only Core, Gui, Widgets and Test are built, as shared libraries, with the
# windows, offscreen and minimal platforms and the windowsvista style;
# FreeType, HarfBuzz, PCRE2, zlib and libpng come bundled, so the folder
# needs nothing of Linux. The host tools (moc, rcc, uic) are the system's.
set -euo pipefail

qtVersion=6.4.2
prefix=${OSTREL_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel/qt-$qtVersion-mingw64}
stamp=$prefix/.ostrel-built
jobs=${OSTREL_JOBS:-$(nproc)}

# A finished build is reused as it is.
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

log() { echo "build-qt: $*" >&2; }

asRoot() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# The tools it needs, installed only when one is missing. qt6-base-dev
# brings the host's CMake packages that QT_HOST_PATH points at, and
# qt6-base-dev-tools the host's moc, rcc and uic; Wine (64-bit alone) and
# Xvfb run the program's tests afterwards.
packages=(g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev perl
          qt6-base-dev qt6-base-dev-tools wine wine64 xvfb xauth)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs a deb-src list; the project keeps one of its own.
srcList=/etc/apt/sources.list.d/ostrel-src.list
needUpdate=0
if ! grep -rqs '^deb-src .*debian' /etc/apt/sources.list /etc/apt/sources.list.d/ \
        && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/; then
    log "adding $srcList"
    # The key must be named as the system's deb lines name it, or apt
    # refuses the two lists for the same archive.
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    opts=""
    [ -f "$keyring" ] && opts="[signed-by=$keyring] "
    printf '%s\n' "deb-src ${opts}http://deb.debian.org/debian bookworm main" \
        "deb-src ${opts}http://deb.debian.org/debian-security bookworm-security main" |
        asRoot tee "$srcList" >/dev/null
    needUpdate=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $needUpdate = 1 ]; then
    asRoot apt-get update -q >&2
fi
if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" >&2
fi

work=$prefix.work
mkdir -p "$work"
cd "$work"

# The source as Debian ships it; apt-get source unpacks it with
# dpkg-source, which applies the series in debian/patches (the security
# fixes among them), and the list of applied patches is checked below.
src=$(find . -maxdepth 1 -type d -name "qt6-base-$qtVersion*" | head -n 1)
if [ -z "$src" ]; then
    log "fetching the source package qt6-base"
    apt-get source -q qt6-base >&2
    src=$(find . -maxdepth 1 -type d -name "qt6-base-$qtVersion*" | head -n 1)
fi
[ -n "$src" ] || { log "the source package did not unpack"; exit 1; }
src=$(cd "$src" && pwd)
series=$src/debian/patches/series
applied=$src/.pc/applied-patches
if [ -f "$series" ]; then
    wanted=$(grep -cvE '^\s*(#|$)' "$series" || true)
    have=$( [ -f "$applied" ] && grep -c . "$applied" || echo 0)
    if [ "$have" != "$wanted" ]; then
        log "only $have of Debian's $wanted patches are applied"
        exit 1
    fi
    log "Debian's $have patches are applied ($(basename "$src"))"
fi

# The cross compiler for Qt's own build; the project's toolchain file
# comes later, once the prefix exists. (Its name must not end in
# "qt.toolchain.cmake" by Qt's pattern, where the dot matches any character.)
cat >"$work/mingw-w64-for-qt.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

build=$work/build
rm -rf "$build"
start=$(date +%s)
log "configuring"
cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-for-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_GENERATE_SBOM=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
    -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_zlib=OFF \
    -DFEATURE_png=ON -DFEATURE_system_png=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON \
    -DFEATURE_style_windowsvista=ON \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
log "building with $jobs jobs"
cmake --build "$build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 8 'error' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$build" >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; exit 1; }

# The platforms and the style the program needs must be there.
for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
         plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
         plugins/platforms/qminimal.dll plugins/styles/qwindowsvistastyle.dll; do
    [ -f "$prefix/$f" ] || { log "missing $prefix/$f"; exit 1; }
done

log "built in $(( $(date +%s) - start )) s with $jobs jobs"
# The build tree (over a gigabyte) goes; the logs stay beside the prefix.
rm -rf "$build" "$src" "$work"/qt6-base_*
basename "$src" >"$stamp"
echo "$prefix"
