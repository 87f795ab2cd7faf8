#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed game from elsewhere: its version, that it
# takes its data from the prefix (not the source tree), a headless start on a fresh saves directory, and the
# desktop entry, metainfo, icons, man page and stripped programs in place. Arguments: the build directory, then GNUInstallDirs' bin and data dirs.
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
# The checks a desktop and a distribution make: the entry and the metainfo validate, the icon in each
# hicolor size, the programs stripped, and the man page carrying every option that --help names.
desktop-file-validate "$prefix/$datadir/applications/coilix.desktop"
appstreamcli validate --no-net "$prefix/$datadir/metainfo/org.coilix.Coilix.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net "$prefix/$datadir/metainfo/org.coilix.Coilix.metainfo.xml"; exit 1; }
for size in 16 22 24 32 48 64 128 256 512; do
  test -s "$prefix/$datadir/icons/hicolor/${size}x${size}/apps/coilix.png"
done
for program in coilix coilix-levels; do
  if readelf -S "$prefix/$bindir/$program" | grep -qE '\.(symtab|debug_info)'; then
    echo "the installed $program is not stripped"; exit 1
  fi
done
man_page="$prefix/$datadir/man/man6/coilix.6.gz"
test -s "$man_page"
page="$(zcat "$man_page" | sed 's/\\-/-/g')"
grep -q '^\.TH COILIX "6"' <<<"$page" || { echo "the man page is not coilix(6)"; exit 1; }
for option in $("$prefix/$bindir/coilix" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$page" || { echo "the man page lacks $option, which --help names"; exit 1; }
done
echo "desktop entry, metainfo, icons, stripped programs and coilix(6) in place"
"$prefix/$bindir/coilix-levels" verify "$prefix/$datadir/coilix/levels" >/dev/null
"$prefix/$bindir/coilix" --headless --frames 240 --data-dir "$scratch/saves"
test -f "$scratch/saves/"*.db || ls "$scratch/saves" | grep -q .
echo "installed game started headless"
