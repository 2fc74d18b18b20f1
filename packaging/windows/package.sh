#!/bin/bash
# Builds Ostrel for 64-bit Windows and makes its two packages:
#   build/windows/package/ostrel-VERSION-Windows.zip   the portable folder
#   build/windows/package/ostrel-VERSION-Setup.exe     the German installer
# It builds Qt for Windows first when the cache lacks it (build-qt.sh), and
# installs NSIS when makensis is missing. The build is Release, with the
# project's toolchain; the toolchain with its Qt prefix written in is left
# in the build tree for building Ostrel as part of another CMake project.
#
#   OSTREL_WINDOWS_BUILD  the build folder (default: build/windows)
#   OSTREL_JOBS           parallel jobs for the build (default: 4)
# Run from anywhere; the paths are the source tree's.
set -euo pipefail

source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${OSTREL_WINDOWS_BUILD:-$source/build/windows}
jobs=${OSTREL_JOBS:-4}

log() { echo "windows: $*" >&2; }

asRoot() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Qt for Windows, built once into its cache; the last line is its prefix.
qt=$("$source/packaging/windows/build-qt.sh" | tail -n 1)
log "Qt for Windows: $qt"

# makensis makes the installer.
if ! command -v makensis >/dev/null; then
    log "installing nsis"
    asRoot apt-get update -q
    asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -q nsis
fi

# The toolchain as this build uses it: the project's, with the Qt prefix
# written in, so that another project can build Ostrel as its subproject.
mkdir -p "$build"
toolchain=$build/ostrel-windows-toolchain.cmake
cat >"$toolchain" <<EOF
# Builds Ostrel for 64-bit Windows against the Qt in $qt.
set(OSTREL_WINDOWS_QT "$qt")
include("$source/cmake/mingw-w64-x86_64.cmake")
EOF

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=OFF -DOSTREL_WINDOWS_QT="$qt"
cmake --build "$build" -j "$jobs"

# The zip, from the install rules (packaging/CMakeLists.txt), stripped.
out=$build/package
mkdir -p "$out"
(cd "$build" && cpack -G ZIP --config CPackConfig.cmake)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
zip=$out/ostrel-$version-Windows.zip

# The installer holds the same folder, installed afresh, and the lists of
# its files: what it puts there, and what its uninstaller takes away again.
setup=$build/setup
rm -rf "$setup"
cmake --install "$build" --prefix "$setup/folder" --strip >/dev/null
(
    cd "$setup/folder"
    find . -type d | sort | while read -r d; do
        d=${d#.}
        files=$(find ".$d" -maxdepth 1 -type f | sort)
        [ -n "$files" ] || continue
        echo "SetOutPath \"\$INSTDIR${d//\//\\}\""
        while read -r f; do echo "File \"$setup/folder/${f#./}\""; done <<<"$files"
    done >"$setup/files.nsh"
    find . -type f | sort | while read -r f; do
        f=${f#./}
        echo "Delete \"\$INSTDIR\\${f//\//\\}\""
    done >"$setup/unfiles.nsh"
    find . -mindepth 1 -type d | sort -r | while read -r d; do
        d=${d#./}
        echo "RMDir \"\$INSTDIR\\${d//\//\\}\""
    done >>"$setup/unfiles.nsh"
)
sizeKb=$(du -sk "$setup/folder" | cut -f1)
installer=$out/ostrel-$version-Setup.exe
makensis -V2 -DVERSION="$version" -DLISTS="$setup" \
    -DICON="$source/src/frame/resources/ostrel.ico" -DSIZE_KB="$sizeKb" -DOUTFILE="$installer" \
    "$source/packaging/windows/ostrel.nsi"

log "portable folder: $zip"
log "installer:       $installer"
log "toolchain:       $toolchain"
log "  (another CMake project builds Ostrel for Windows with add_subdirectory() of"
log "   $source and -DCMAKE_TOOLCHAIN_FILE=$toolchain)"
