#!/usr/bin/env bash
# Cross-compiles the client and its Qt Test programs for Windows into
# build-win/ (PIECEWORK_WINDOWS_BUILD_DIR), with the SDK of `scripts/windows sdk`.
# CTest runs the test programs under Wine (build-win/wine-run, a private Wine
# prefix in build-win/wine).
#
#   scripts/windows build [TARGET...]     (default: everything)
set -euo pipefail
source "$(dirname "$0")/common.sh"
require_sdk
need_packages cmake ninja-build pkg-config librsvg2-bin icoutils wine wine64 unixodbc odbc-postgresql

build="${PIECEWORK_WINDOWS_BUILD_DIR:-$root/build-win}"
# The test server is built by a Linux piecework-db (the Windows build has none).
host_tool="${PIECEWORK_HOST_DB_TOOL:-${PIECEWORK_BUILD_DIR:-$root/build}/src/dbtool/piecework-db}"
mkdir -p "$build"
write_wine_runner "$build"

# libxlsxwriter and zlib for Windows, not the host's (also when the build configures again).
export PKG_CONFIG_LIBDIR="$sdk/xlsxwriter/lib/pkgconfig:/usr/$triplet/lib/pkgconfig"
started=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$sdk/qt;$sdk/xlsxwriter" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run" \
  -DPIECEWORK_HOST_DB_TOOL="$host_tool" >"$build/configure.log" ||
  { cat "$build/configure.log" >&2; exit 1; }
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j2 "${targets[@]}"
say "built in $(duration $(($(date +%s) - started))): $build"
