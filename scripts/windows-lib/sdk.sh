#!/usr/bin/env bash
# Builds, once, what the Windows build links against, into the SDK folder:
# qtbase and Qt Charts 6.4.2, libxlsxwriter, Qt's Russian translations.
# Every stage leaves a stamp, so a run that stopped resumes where it stopped;
# the marker "complete" is written last and makes later runs return at once.
#
#   scripts/windows sdk [--charts PATH-TO-qtcharts-6.4.2.tar.xz]
set -euo pipefail
source "$(dirname "$0")/common.sh"

charts_tarball="$root/../shared/windows/qtcharts-6.4.2.tar.xz"
charts_sha256=19c0da55072b540cc6ba85c8a61bf29305b050ec1f7e7f5f1e8f6be7db8d3276
while (($#)); do
  case "$1" in
    --charts) charts_tarball=$2; shift 2 ;;
    *) echo "sdk: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [[ -f "$sdk_marker" ]]; then
  say "SDK complete in $sdk ($(cat "$sdk_marker")); nothing to do"
  exit 0
fi

# Qt Charts comes from a tarball, not from Debian: check it before hours of work.
if [[ ! -f "$charts_tarball" ]]; then
  echo "sdk: the Qt Charts 6.4.2 source is missing: $charts_tarball" >&2
  echo "     give its path with --charts PATH (qtcharts-6.4.2.tar.xz, SHA-256 $charts_sha256)" >&2
  exit 1
fi
if [[ $(sha256sum <"$charts_tarball" | cut -d' ' -f1) != "$charts_sha256" ]]; then
  echo "sdk: $charts_tarball is not Qt Charts 6.4.2 (its SHA-256 differs from $charts_sha256)" >&2
  exit 1
fi

started=$(date +%s)
qt="$sdk/qt"
src="$sdk/src"
logs="$sdk/logs"
mkdir -p "$src" "$logs"
# The build runs beside other work: lowest priority, two jobs.
low=(nice -n 19)
jobs=2

# Runs a stage once: its output goes to logs/NAME.log, a stamp marks it done.
stage() {
  local name=$1
  shift
  if [[ -f "$sdk/.done-$name" ]]; then
    say "$name: done earlier"
    return 0
  fi
  local t0
  t0=$(date +%s)
  say "$name: building (log: $logs/$name.log)"
  if ! "$@" >"$logs/$name.log" 2>&1; then
    echo "sdk: $name failed; the end of $logs/$name.log:" >&2
    tail -n 30 "$logs/$name.log" >&2
    exit 1
  fi
  touch "$sdk/.done-$name"
  say "$name: done in $(duration $(($(date +%s) - t0)))"
}

debian_source() {
  local list=/etc/apt/sources.list.d/piecework-bookworm-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    say "adding Debian's bookworm source archive to apt"
    local sudo_cmd=()
    ((EUID == 0)) || sudo_cmd=(sudo)
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
      "${sudo_cmd[@]}" tee "$list" >/dev/null
    "${sudo_cmd[@]}" apt-get update -q >/dev/null
  fi
}

fetch_source() { # PACKAGE FOLDER-GLOB
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [[ -z "$found" ]]; then
    (cd "$src" && apt-get source -q "$1" >"$logs/source-$1.log" 2>&1) || {
      echo "sdk: apt-get source $1 failed; see $logs/source-$1.log" >&2
      exit 1
    }
    found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  echo "$found"
}

# A build folder left by an interrupted run is built on where it stopped.
build_qtbase() {
  local source=$1 build="$sdk/build/qtbase"
  [[ -f "$build/build.ninja" ]] || "${low[@]}" cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/MinGW-w64.cmake" -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_odbc=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_psql=OFF \
    -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_direct2d=ON \
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF
  "${low[@]}" cmake --build "$build" -j"$jobs"
  cmake --install "$build"
}

build_charts() {
  local build="$sdk/build/qtcharts"
  [[ -d "$src/qtcharts-6.4.2" ]] || tar -xJf "$charts_tarball" -C "$src"
  [[ -f "$build/build.ninja" ]] || "${low[@]}" "$qt/bin/qt-cmake" -S "$src/qtcharts-6.4.2" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  "${low[@]}" cmake --build "$build" -j"$jobs"
  cmake --install "$build"
}

build_xlsxwriter() {
  local source=$1 build="$sdk/build/xlsxwriter"
  rm -rf "$build"
  "${low[@]}" cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/MinGW-w64.cmake" -DCMAKE_INSTALL_PREFIX="$sdk/xlsxwriter" \
    -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  "${low[@]}" cmake --build "$build" -j"$jobs"
  cmake --install "$build"
}

# Qt's Russian texts do not depend on the platform: Debian's serve. They go
# where the Windows Qt looks for them (QLibraryInfo's translations folder).
copy_translations() {
  mkdir -p "$qt/translations"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$qt/translations/"
}

say "SDK folder: $sdk"
need_packages cmake ninja-build dpkg-dev xz-utils perl \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev \
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-translations-l10n
debian_source
# Qt records the toolchain file's path: a copy in the SDK outlives any checkout.
cp "$toolchain" "$sdk/MinGW-w64.cmake"

qtbase_source=$(fetch_source qt6-base 'qt6-base-*')
stage qtbase build_qtbase "$qtbase_source"
stage qtcharts build_charts
xlsxwriter_source=$(fetch_source libxlsxwriter 'libxlsxwriter-*')
stage xlsxwriter build_xlsxwriter "$xlsxwriter_source"
stage translations copy_translations

took=$(($(date +%s) - started))
echo "built $(date -u +%Y-%m-%dT%H:%MZ) in $(duration "$took")" >"$sdk_marker"
say "SDK complete in $sdk, $(duration "$took")"
