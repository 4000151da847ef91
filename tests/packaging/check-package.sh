#!/usr/bin/env bash
# check-package.sh BUILD_DIR SCRATCH TITLE_SCRIPT: builds the Debian package of BUILD_DIR with
# CPack, unpacks it into SCRATCH/root and checks it as a player's machine would see it.
set -euo pipefail
build=$1 scratch=$2 title=$3
id=org.twentytricks.TwentyTricks
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "check-package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/package/twenty-tricks_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root/usr

# Everything a desktop looks for is in place.
for path in bin/twenty-tricks share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/twenty-tricks/ccb; do
  [[ -e $root/$path ]] || fail "the package has no /usr/$path"
done
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0 || fail "the package does not depend on SDL"

desktop-file-validate "$root/share/applications/$id.desktop"
# A dock matches the window to its launcher by the window's class, which SDL takes from the
# executable's name on X11: the entry must name that.
entry="$root/share/applications/$id.desktop"
grep -qx "StartupWMClass=$(basename "$(sed -n 's/^Exec=//p' "$entry")")" "$entry" ||
  fail "the desktop entry's StartupWMClass is not the executable's name"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" ||
  { cat "$scratch/appstream.log"; fail "the metainfo does not validate"; }

# The installed game reaches its title with no --resources: it finds its own assets.
export TWENTY_TRICKS_RESOURCES=
"$root/bin/twenty-tricks" --headless --script "$title" --save-dir "$scratch/save" \
  --events "$scratch/events.jsonl" || fail "the installed game did not reach its title"
# ... and they are the installed ones: without the title's layout there, the title is missing.
rm "$root/share/twenty-tricks/ccb/MainScene_960x640.ccbi"
if "$root/bin/twenty-tricks" --headless --script "$title" --save-dir "$scratch/save" \
     >"$scratch/broken.log" 2>&1; then
  fail "the installed game read assets from somewhere else than /usr/share/twenty-tricks"
fi
grep -q "MainScene_960x640.ccbi" "$scratch/broken.log" ||
  { cat "$scratch/broken.log"; fail "the missing layout was not named"; }
echo "check-package: $(basename "$deb") installs, validates and plays"
