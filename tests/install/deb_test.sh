#!/usr/bin/env bash
# The Debian package: builds it with CPack from the build directory, checks what it holds (stripped programs,
# the data, the desktop entry, the icons, the AppStream metainfo, the man page) and then runs the game from it.
#   deb_test.sh BUILD            unpacks the package into a scratch folder (dpkg -x) and runs from there: the
#                                suite's short form, a few seconds
#   deb_test.sh BUILD --clean    installs it with apt on a clean Debian 12 (a minimal debootstrap root, made
#                                once and kept as BUILD/debian12-root.tar) and runs the installed game there:
#                                about two minutes the first time (root and network to the Debian mirror needed)
#   deb_test.sh BUILD --auto     --clean as root with debootstrap at hand (CI), else the short form (the suite)
# Either way: `coilix --version`, and level 1 played to its win headless by the built-in player.
set -euo pipefail
build="$1"
mode="${2:-}"
if [ "$mode" = "--auto" ]; then
  if [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null; then mode=--clean; else mode=; fi
  echo "form: ${mode:-unpacked (not root, or no debootstrap: the clean install is skipped)}"
fi
scratch="$(mktemp -d)"
root="$scratch/root"
cleanup() {
  mountpoint -q "$root/proc" 2>/dev/null && umount "$root/proc"
  rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb="$(ls "$scratch"/package/coilix_*.deb)"
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Section Depends | sed 's/^/  /'
contents="$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')"
for path in /usr/bin/coilix /usr/bin/coilix-levels /usr/share/coilix/levels/001.json \
  /usr/share/applications/coilix.desktop /usr/share/metainfo/org.coilix.Coilix.metainfo.xml \
  /usr/share/man/man6/coilix.6.gz /usr/share/icons/hicolor/256x256/apps/coilix.png \
  /usr/share/icons/hicolor/48x48/apps/coilix.png /usr/share/icons/hicolor/16x16/apps/coilix.png; do
  grep -qx "$path" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done
mkdir -p "$scratch/unpacked"
dpkg -x "$deb" "$scratch/unpacked"
for program in coilix coilix-levels; do
  if readelf -S "$scratch/unpacked/usr/bin/$program" | grep -qE '\.(symtab|debug_info)'; then
    echo "$program is not stripped"; exit 1
  fi
done
echo "programs stripped: $(du -ch "$scratch"/unpacked/usr/bin/* | tail -1 | cut -f1) in /usr/bin"

play() { # the command that runs a program of the package: $1 the program, then its arguments
  if [ "$mode" = "--clean" ]; then
    local program="$1"; shift
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root "/usr/bin/$program" "$@"
  else
    local program="$1"; shift
    env -u COILIX_GAME_DATA "$scratch/unpacked/usr/bin/$program" "$@"
  fi
}

if [ "$mode" = "--clean" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "--clean needs root (debootstrap, chroot)"; exit 1; }
  image="$build/debian12-root.tar"
  if [ ! -s "$image" ]; then
    echo "making a clean Debian 12 root (debootstrap --variant=minbase bookworm)"
    debootstrap --variant=minbase bookworm "$scratch/fresh" http://deb.debian.org/debian >"$scratch/debootstrap.log" 2>&1 \
      || { tail -20 "$scratch/debootstrap.log"; exit 1; }
    tar -C "$scratch/fresh" -cf "$image.part" . && mv "$image.part" "$image"
    rm -rf "$scratch/fresh"
  fi
  mkdir -p "$root"
  tar -C "$root" -xf "$image"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  cp "$deb" "$root/tmp/coilix.deb"
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/coilix.deb' >"$scratch/apt.log" 2>&1 \
    || { tail -30 "$scratch/apt.log"; exit 1; }
  echo "installed on a clean Debian 12: $(chroot "$root" dpkg-query -W -f='${Package} ${Version} ${Status}' coilix)"
  saves=/tmp/saves
else
  saves="$scratch/saves"
fi

version="$(play coilix --version)"
echo "$version"
grep -q "^coilix [0-9]" <<<"$version"
data="$(sed -n 's/^data //p' <<<"$version")"
case "$data" in
  /usr/share/coilix | "$scratch/unpacked/usr/share/coilix") ;;
  *) echo "the packaged game reads its data from $data"; exit 1 ;;
esac
play coilix --headless --data-dir "$saves" --level 1 --autoplay | tail -1
echo "the packaged game played level 1 headless"
