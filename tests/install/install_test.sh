#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed game from elsewhere: its version, that it
# takes its data from the prefix (not the source tree), a headless start on a fresh saves directory, and the
# desktop entry and icon in place. Arguments: the build directory, then GNUInstallDirs' bin and data dirs.
set -euo pipefail
build="$1"
bindir="$2"
datadir="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$scratch"
unset COILIX_GAME_DATA
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
version="$("$prefix/$bindir/coilix" --version)"
echo "$version"
grep -q "^coilix [0-9]" <<<"$version"
grep -qx "data $prefix/$datadir/coilix" <<<"$version" || { echo "the installed game reads its data elsewhere"; exit 1; }
test -f "$prefix/$datadir/coilix/levels/001.json"
test -f "$prefix/$datadir/applications/coilix.desktop"
test -s "$prefix/$datadir/icons/hicolor/256x256/apps/coilix.png"
"$prefix/$bindir/coilix-levels" verify "$prefix/$datadir/coilix/levels" >/dev/null
"$prefix/$bindir/coilix" --headless --frames 240 --data-dir "$scratch/saves"
test -f "$scratch/saves/"*.db || ls "$scratch/saves" | grep -q .
echo "installed game started headless"
