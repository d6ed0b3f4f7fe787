#!/usr/bin/env bash
# Builds the Windows installer piecework-<version>-win64-setup.exe with CPack's
# NSIS generator and checks it under Wine: a silent install, the installed
# program's first window, the uninstall.
#
#   scripts/windows package [OUTPUT-FOLDER]     (default: the project's folder)
set -euo pipefail
source "$(dirname "$0")/common.sh"
out=$(realpath -m -- "${1:-$root}")
build="${PIECEWORK_WINDOWS_BUILD_DIR:-$root/build-win}"
require_sdk
need_packages nsis

"$root/scripts/windows-lib/build.sh" piecework
(cd "$build" && cpack -B "$build/packages" >"$build/cpack.log") ||
  { cat "$build/cpack.log" >&2; exit 1; }
installer="$build/packages/$(installer_name "$build")"
[[ -f "$installer" ]] || { echo "package: $installer was not made" >&2; exit 1; }
mkdir -p -- "$out"
cp -- "$installer" "$out/"
say "installer: $out/$(basename "$installer") ($(du -h "$installer" | cut -f1))"

"$root/scripts/windows-lib/installer-check.sh" "$out/$(basename "$installer")" "$build/installer-check"
