#!/bin/sh
# Installs the desktop component into a prefix whose path needs quoting in Exec, and
# checks the installed entry with desktop-file-validate and the icons by their sizes.
# Usage: validate_desktop_entry.sh CMAKE BUILD_DIR. Exit 77 (skipped) without the validator.
set -eu
cmake=$1
build=$2
if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "desktop-file-validate is not installed (package desktop-file-utils): skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/my music"
"$cmake" --install "$build" --component desktop --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/sonarch.desktop"
# Its hints count too: the entry is to pass without a remark.
remarks=$(desktop-file-validate "$entry" 2>&1) || { echo "$remarks"; exit 1; }
if [ -n "$remarks" ]; then
  echo "$remarks"
  exit 1
fi
exec_line=$(grep '^Exec=' "$entry")
if [ "$exec_line" != "Exec=\"$prefix/sonarch\" %F" ]; then
  echo "wrong program in the installed entry: $exec_line"
  exit 1
fi

icons="$prefix/share/icons/hicolor"
test -s "$icons/scalable/apps/sonarch.svg"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/sonarch.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  if [ "$dimensions" != "${size}x${size}" ]; then
    echo "$png is $dimensions"
    exit 1
  fi
done
echo "desktop entry and icons are valid"
