#!/bin/sh
# Builds the Debian package from this build tree (scripts/package --build, which also runs
# lintian, appstreamcli and desktop-file-validate), then checks what it holds and that the
# installed layout keeps the user's files in the home folder, never below /usr.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/package" --build "$build" --output "$work/out"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
deb=$work/out/sonarch_${version}_$(dpkg --print-architecture).deb
test -s "$work/out/sonarch-main.png"

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for expected in \
  /usr/bin/sonarch /usr/bin/sonarch-cli \
  /usr/share/sonarch/lang/english.lng /usr/share/sonarch/lang/english.html \
  /usr/share/sonarch/lang/slovak.lng /usr/share/sonarch/lang/slovak.html \
  /usr/share/applications/sonarch.desktop \
  /usr/share/icons/hicolor/scalable/apps/sonarch.svg \
  /usr/share/icons/hicolor/16x16/apps/sonarch.png /usr/share/icons/hicolor/256x256/apps/sonarch.png \
  /usr/share/metainfo/org.example.sonarch.metainfo.xml \
  /usr/share/man/man1/sonarch.1.gz /usr/share/man/man1/sonarch-cli.1.gz \
  /usr/share/bash-completion/completions/sonarch-cli \
  /usr/share/doc/sonarch/copyright /usr/share/doc/sonarch/changelog.gz; do
  printf '%s\n' "$files" | grep -qx -- "$expected" || fail "the package lacks $expected"
done
# Nothing outside /usr, and no data folder or settings file that the programs would write.
printf '%s\n' "$files" | grep -v -e '^/$' -e '^/usr/' && fail "files outside /usr"
printf '%s\n' "$files" | grep -e '/data/' -e '\.ini$' && fail "data or settings in the package"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libsqlite3-0 libtag1v5 libmpg123-0 libqt6sql6-sqlite; do
  printf '%s\n' "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "mpv, mpv-mpris, qt6-translations-l10n" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# The installed programs: their version, and the user's files in the XDG folders.
root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/sonarch-cli" --version)" = "sonarch-cli $version" ] || fail "sonarch-cli --version"
[ "$("$root/usr/bin/sonarch" --version)" = "sonarch $version" ] || fail "sonarch --version"
before=$(find "$root" | sort)
"$source_dir/packaging/demo_songs.sh" "$work/songs"
mkdir -p "$work/home/.config/Sonarch"
printf '[Drives]\nM=%s;DEMO;1234ABCD;cdrom\n' "$work/songs" >"$work/home/.config/Sonarch/sonarch.ini"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" ASAN_OPTIONS=detect_leaks=0 \
  "$root/usr/bin/sonarch-cli" import --database demo "$work/songs" >/dev/null || fail "the import failed"
[ "$(find "$root" | sort)" = "$before" ] || fail "sonarch-cli wrote below the install root"
test -s "$work/home/.local/share/Sonarch/data/demo.db" || fail "no database in ~/.local/share/Sonarch/data"

[ "$failures" -eq 0 ] || exit 1
echo "package $deb holds the expected files"
