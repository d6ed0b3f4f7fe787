#!/usr/bin/env bash
# Installs a Windows installer silently into a fresh Wine prefix, starts the
# installed program under Xvfb and waits for its first window (a missing
# platform plugin shows no window and no word: the wait has a time limit),
# then uninstalls it and checks that nothing is left in Program Files.
#
#   installer-check.sh INSTALLER WORK-FOLDER [SETTINGS-FILE [SCREENSHOT]]
#
# Without a settings file the program opens its connection settings (a new
# workplace); with one that names a server, the check logs in as "sys", waits
# for the journal and, when asked, saves a screenshot of it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
installer=$(realpath "$1")
work=$(realpath -m -- "$2")
settings=${3:+$(realpath "$3")}
screenshot=${4:+$(realpath -m -- "$4")}

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
folder="$WINEPREFIX/drive_c/Program Files/piecework"
program="$folder/bin/piecework.exe"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Сдельный учёт/Сдельный учёт.lnk"

# Waits up to SECONDS for a top-level window whose title matches PATTERN (a
# regular expression); prints its id.
wait_for_window() {
  local pattern=$1 seconds=$2 id
  for ((i = 0; i < seconds * 2; i++)); do
    id=$(xdotool search --name "$pattern" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

# Saves the whole screen, or only the window given, as a PNG picture.
save_screen() {
  local picture=$1 window=${2:-}
  if [[ -n "$window" ]]; then
    xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$picture"
  else
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$picture"
  fi
}

# Runs on the Xvfb display: starts the installed program and waits for its windows.
run_program() {
  local config
  if [[ -n "$settings" ]]; then
    config="Z:$settings"
  else
    config='C:\users\Public\piecework-new.ini' # none there: a new workplace
  fi
  PIECEWORK_CONFIG="$config" "$wine" "$program" >"$work/program.log" 2>&1 &
  if [[ -z "$settings" ]]; then
    wait_for_window "Настройки подключения" 60 >/dev/null ||
      { echo "installer: the installed program showed no window within 60 s" >&2; return 1; }
    say "the installed program started and opened its connection settings"
  else
    local login
    login=$(wait_for_window "Авторизация" 60) ||
      { echo "installer: the installed program showed no login window within 60 s" >&2; return 1; }
    say "the installed program shows its login window"
    xdotool windowfocus --sync "$login" type --delay 50 sys
    xdotool key --window "$login" Return
    local journal
    journal=$(wait_for_window "Табель \\(Сервер" 60) || {
      save_screen "$work/no-journal.png"
      echo "installer: logging in as sys opened no journal within 60 s; the screen: $work/no-journal.png" >&2
      return 1
    }
    say "logged in as sys; the journal is open"
    if [[ -n "$screenshot" ]]; then
      sleep 3
      save_screen "$screenshot" "$journal"
      say "screenshot: $screenshot"
    fi
  fi
}

if [[ "${INSTALLER_CHECK_ON_DISPLAY:-}" == 1 ]]; then
  status=0
  run_program || status=$?
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  exit "$status"
fi

need_packages wine wine64 fonts-wine xvfb xauth x11-utils xdotool x11-apps netpbm
rm -rf "$work"
mkdir -p "$work"
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT

t0=$(date +%s)
# The prefix is made with the installer's first run.
"$wine" "$installer" /S >"$work/install.log" 2>&1 ||
  { echo "installer: the silent install failed; see $work/install.log" >&2; exit 1; }
/usr/lib/wine/wineserver -w
[[ -f "$program" ]] || { echo "installer: no $program after a silent install" >&2; exit 1; }
[[ -f "$shortcut" ]] || { echo "installer: no Start-menu entry $shortcut" >&2; exit 1; }
say "installed silently in $(($(date +%s) - t0)) s: $(du -sh "$folder" | cut -f1) in C:\\Program Files\\piecework"

# Windows's dialog font (MS Shell Dlg stands for Tahoma). A new prefix of
# Debian's Wine has none, and the stand-in it picks, a mathematical face, is
# too tall for the date field: Wine's own Tahoma goes where Windows keeps it.
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

INSTALLER_CHECK_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"

t0=$(date +%s)
"$wine" "$folder/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  { echo "installer: the uninstaller failed; see $work/uninstall.log" >&2; exit 1; }
# The uninstaller runs from a copy of itself and returns at once: wait for it.
/usr/lib/wine/wineserver -w
for ((i = 0; i < 30; i++)); do
  [[ -e "$folder" ]] || break
  sleep 1
done
if [[ -e "$folder" ]]; then
  echo "installer: the uninstaller left files behind:" >&2
  find "$folder" >&2
  exit 1
fi
[[ ! -e "$shortcut" ]] || { echo "installer: the uninstaller left the Start-menu entry" >&2; exit 1; }
say "uninstalled in $(($(date +%s) - t0)) s; nothing left in Program Files"
