#!/bin/sh
# Installs the build into a fresh prefix and runs the installed binary from elsewhere: it finds
# the installed content beside itself, and the desktop entry and its icon are in place.
set -eu
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/mightmaze-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
# As scripts/play leaves the build: only the game's target built since the icon was last painted.
rm -f "$build/mightmaze.png"
cmake --build "$build" --target mightmaze >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/mightmaze share/applications/mightmaze.desktop \
            share/icons/hicolor/128x128/apps/mightmaze.png \
            share/mightmaze/content/LevelDatas/Level_1.json share/doc/Mightmaze/LICENSE; do
  test -s "$prefix/$file" || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/mightmaze.desktop" ||
  { echo "the desktop entry is not valid"; exit 1; }
head -c 8 "$prefix/share/icons/hicolor/128x128/apps/mightmaze.png" | od -An -c | grep -q 'P   N   G' ||
  { echo "the icon is not a PNG"; exit 1; }
cd "$prefix"
log=$("$prefix/bin/mightmaze" --headless --frames 1 --save-dir "$prefix/save" --log-level info 2>&1 >/dev/null)
echo "$log" | grep -qF "Content is loaded from $prefix/share/mightmaze/content" ||
  { echo "the installed binary did not load the installed content:"; echo "$log"; exit 1; }
