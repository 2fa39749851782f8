#!/usr/bin/env bash
# Takes the screenshot of the package's AppStream data: the installed program (below
# STAGE/usr) with a small demo catalogue, in English, under Xvfb with openbox, its
# database opened. Home, data and settings live in a temporary folder.
# Usage: take_screenshot.sh STAGE OUT.png
set -euo pipefail
stage=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
# A build with AddressSanitizer may be packaged for tests; its leak report is no concern here.
export ASAN_OPTIONS=detect_leaks=0
unset QT_QPA_PLATFORM SESSION_MANAGER
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Sonarch"

# The demo songs lie on a mapped drive, so the catalogue shows a disk named CLASSICS.
"$here/demo_songs.sh" "$work/cd"
cat >"$XDG_CONFIG_HOME/Sonarch/sonarch.ini" <<EOF
[Language]
FileName=lang\\english.lng
[MainWindow]
Width=1040
Height=560
Left=0
Top=0
TreeWidth=230
[Drives]
M=$work/cd;CLASSICS;0C1A5512;cdrom
EOF
"$stage/usr/bin/sonarch-cli" import --database Classics "$work/cd" >/dev/null

xvfb-run -a -s "-screen 0 1200x720x24" bash -s "$stage/usr/bin/sonarch" "$out" <<'EOF'
set -euo pipefail
program=$1
out=$2
openbox >/dev/null 2>&1 &
wm=$!
"$program" >/dev/null 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Sonarch' | head -n 1)
sleep 2
# A click on the database (the tree's first node) opens it.
xdotool mousemove --window "$window" 60 86 click 1
xdotool mousemove --window "$window" 600 450
sleep 2
# The window with its frame: the black of the empty screen around it goes.
import -window root -trim +repage "$out"
EOF
