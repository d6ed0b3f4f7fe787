#!/usr/bin/env bash
# The Windows suite (scripts/test --windows): builds the SDK when it is
# missing, cross-builds, runs the Qt Test programs under Wine through CTest
# against the private test server (reached through Wine's ODBC bridge to this
# machine's PostgreSQL ODBC driver), then installs the installer into a fresh
# Wine prefix, starts it, logs in, takes a screenshot and uninstalls it.
#
#   scripts/test --windows [CTEST ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="${PIECEWORK_WINDOWS_BUILD_DIR:-$root/build-win}"
linux_build="${PIECEWORK_BUILD_DIR:-$root/build}"
started=$(date +%s)

"$root/scripts/deps"
"$root/scripts/windows" sdk

# The test server is built by the database tool, a Linux program.
cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" -j2 --target piecework-db
export PIECEWORK_HOST_DB_TOOL="$linux_build/src/dbtool/piecework-db"

"$root/scripts/windows" build
prepare_wine_prefix "$build"

trap '"$root/scripts/pg" stop "$build/pgtest" >/dev/null 2>&1 || true' EXIT
suite_started=$(date +%s)
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 "$@" || status=$?
suite_took=$(($(date +%s) - suite_started))
say "the suite under Wine took $(duration "$suite_took")"
((status == 0)) || exit "$status"

# The installer: the client as a workplace installs it, against the test server.
"$root/scripts/windows" package "$build"
"$root/scripts/pg" start "$build/pgtest" >/dev/null
printf '[database]\nserver=%s\n' "$build/pgtest" >"$build/workplace.ini"
"$root/scripts/windows-lib/installer-check.sh" "$build/$(installer_name "$build")" \
  "$build/installer-login" "$build/workplace.ini" "$build/client-under-wine.png"
say "the Windows suite passed in $(duration $(($(date +%s) - started)))"
