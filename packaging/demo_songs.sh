#!/usr/bin/env bash
# Writes a few small MP3 files with ID3v1 tags into FOLDER/<album>/, for the screenshot of
# the package's AppStream data: silent MPEG-2 Layer III frames at 8 kbit/s (a kB a second),
# so that a song of minutes takes a few hundred kB.
# Usage: demo_songs.sh FOLDER
set -euo pipefail
folder=$1

# A text field of an ID3v1 tag: the text, then zero bytes up to the field's size.
field() {
  printf '%s' "$1"
  head -c $(($2 - ${#1})) /dev/zero
}

byte() { printf "\\x$(printf %02x "$1")"; }

# One silent frame: 16 kHz, mono, 576 samples in 36 bytes (4 of header, 9 of side
# information); and runs of it, doubled until long enough for the longest song.
frames=$(mktemp)
trap 'rm -f "$frames" "$frames.twice"' EXIT
{ printf '\xff\xf3\x18\xc0'; head -c 32 /dev/zero; } >"$frames"
while [ "$(stat -c %s "$frames")" -lt 1000000 ]; do
  cat "$frames" "$frames" >"$frames.twice"
  mv "$frames.twice" "$frames"
done

# song FILE ARTIST TITLE ALBUM TRACK SECONDS
song() {
  mkdir -p "$(dirname "$1")"
  {
    head -c $(($6 * 16000 / 576 * 36)) "$frames"
    printf 'TAG'
    field "$3" 30; field "$2" 30; field "$4" 30; field "" 4; field "" 28
    byte 0; byte "$5"; byte 32
  } >"$1"
}

n=0 previous=""
while IFS='|' read -r artist album title seconds; do
  [ "$album" = "$previous" ] || n=0
  previous=$album
  n=$((n + 1))
  song "$folder/$album/$(printf %02d $n) - $title.mp3" "$artist" "$title" "$album" "$n" "$seconds"
done <<'EOF'
Ludwig van Beethoven|Symphony No. 5|Allegro con brio|452
Ludwig van Beethoven|Symphony No. 5|Andante con moto|598
Ludwig van Beethoven|Symphony No. 5|Scherzo. Allegro|322
Ludwig van Beethoven|Symphony No. 5|Allegro|651
Johann Sebastian Bach|Goldberg Variations|Aria|188
Johann Sebastian Bach|Goldberg Variations|Variatio 1|112
Johann Sebastian Bach|Goldberg Variations|Variatio 2|97
Antonio Vivaldi|The Four Seasons|La primavera: Allegro|207
Antonio Vivaldi|The Four Seasons|La primavera: Largo|163
Antonio Vivaldi|The Four Seasons|L'estate: Presto|171
Erik Satie|Gymnopedies|Gymnopedie No. 1|215
Erik Satie|Gymnopedies|Gymnopedie No. 2|158
EOF
