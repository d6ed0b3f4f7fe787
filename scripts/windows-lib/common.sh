# shellcheck shell=bash
# Shared by the Windows scripts: folders, the Debian packages they need, timing.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sdk="${PIECEWORK_WINDOWS_SDK:-${XDG_CACHE_HOME:-$HOME/.cache}/piecework/windows-sdk}"
sdk_marker="$sdk/complete"
triplet=x86_64-w64-mingw32
toolchain="$root/cmake/MinGW-w64.cmake"

# Relative to the source tree, the compiler's cache serves a fresh clone too.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi

say() { printf '[windows %s] %s\n' "$(date +%H:%M:%S)" "$*"; }

# Installs the Debian packages given that are not installed yet.
need_packages() {
  local missing=() p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  say "installing ${missing[*]}"
  local sudo_cmd=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "missing Debian packages, and this user cannot install them: ${missing[*]}" >&2; return 1; }
    sudo_cmd=(sudo)
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

require_sdk() {
  [[ -f "$sdk_marker" ]] && return 0
  echo "The Windows SDK is missing or incomplete in $sdk; build it with: scripts/windows sdk" >&2
  return 1
}

# The name of the installer `scripts/windows package` makes from BUILD: the
# build's version decides it, so that an older one beside it is never taken.
installer_name() {
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
  echo "piecework-$version-win64-setup.exe"
}

# Prints seconds as minutes and seconds.
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# Writes BUILD/wine-run: runs a Windows program of the build under Wine, in a
# private prefix, with the SDK's and the compiler's DLLs on its path. CTest
# uses it as the cross-compiling emulator.
write_wine_runner() {
  local build=$1 gcc_dlls
  gcc_dlls=$(dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)")
  {
    cat <<RUNNER
#!/usr/bin/env bash
export WINEPREFIX="\${PIECEWORK_WINE_PREFIX:-$build/wine}"
export WINEPATH="Z:$sdk/qt/bin;Z:$sdk/xlsxwriter/bin;Z:$gcc_dlls;Z:/usr/$triplet/lib"
RUNNER
    cat <<'RUNNER'
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine keeps the QT_* variables to Linux programs; a Windows program sees
# them only when they are handed over as WINEQT_*.
for name in $(compgen -e | grep '^QT_'); do
  export "WINE$name=${!name}"
done

# Runs the Linux programs a test asks for (pdftotext, python3, scripts/pg):
# under Wine a Windows program cannot wait for a Linux one. A request is the
# command's words, each ended by a NUL; the answer is its output, its errors
# and, last, its exit code.
serve_host_tools() {
  local folder=$1 owner=$2 request base
  while kill -0 "$owner" 2>/dev/null; do
    for request in "$folder"/*.request; do
      [[ -e "$request" ]] || continue
      base=${request%.request}
      mv "$request" "$base.running"
      (
        mapfile -d '' -t command <"$base.running"
        status=0
        "${command[@]}" >"$base.out" 2>"$base.err" </dev/null || status=$?
        echo "$status" >"$base.code.tmp"
        mv "$base.code.tmp" "$base.code"
      ) &
    done
    sleep 0.02
  done
}

# A test program's own report does not reach a pipe under Wine: it is written
# to a file and shown from there.
case "$(basename "$1")" in
  tst_*.exe)
    report=$(mktemp)
    tools=$(mktemp -d)
    export PIECEWORK_HOST_TOOLS="Z:$tools"
    serve_host_tools "$tools" $$ &
    server=$!
    status=0
    /usr/lib/wine/wine64 "$@" -o "$report,txt" || status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    cat "$report"
    rm -rf "$report" "$tools"
    exit $status
    ;;
esac
exec /usr/lib/wine/wine64 "$@"
RUNNER
  } >"$build/wine-run"
  chmod +x "$build/wine-run"
}

# Makes the Wine prefix of BUILD/wine-run before anything runs in it: two
# programs starting at once in a missing prefix would both try to make it.
prepare_wine_prefix() {
  local build=$1
  local prefix="${PIECEWORK_WINE_PREFIX:-$build/wine}"
  [[ -f "$prefix/system.reg" ]] && return 0
  say "making the Wine prefix $prefix"
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
}
