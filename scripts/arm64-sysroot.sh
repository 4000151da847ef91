#!/usr/bin/env bash
# Unpacks the arm64 builds of the engine's libraries (and what they need) into DIR, without
# installing anything on this machine: a private apt state resolves and downloads the packages,
# dpkg-deb unpacks them. The cross build (cmake/aarch64-linux-gnu.cmake) links against DIR and
# qemu-aarch64 -L DIR runs the tests. Does nothing when DIR is already complete.
set -euo pipefail
dir=$(realpath -m "${1:-build/arm64-sysroot}")
packages=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libegl-dev libgles-dev
          libfontconfig-dev libpugixml-dev libpng-dev zlib1g-dev nlohmann-json3-dev libstdc++6)
stamp="$dir/.packages"
[[ -f "$stamp" && "$(cat "$stamp")" == "${packages[*]}" ]] && exit 0

state="$dir.apt"
rm -rf "$dir" "$state"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$dir"
touch "$state/status"
apt=(apt-get -qq -o APT::Architecture=arm64 -o APT::Architectures::=arm64
     -o Dir::State::status="$state/status" -o Dir::State::Lists="$state/lists"
     -o Dir::Cache="$state/cache" -o Debug::NoLocking=1)
echo "Downloading the arm64 libraries into $dir"
"${apt[@]}" update
"${apt[@]}" install -y --download-only --no-install-recommends "${packages[@]}" >/dev/null
for deb in "$state"/cache/archives/*.deb; do
  dpkg-deb -x "$deb" "$dir"
done
# Links that point at this machine's root point into the tree instead.
find "$dir" -type l -lname '/*' | while read -r link; do
  ln -sfn "$dir$(readlink "$link")" "$link"
done
rm -rf "$state"
echo "${packages[*]}" >"$stamp"
