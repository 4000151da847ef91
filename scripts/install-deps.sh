#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# As root it runs apt-get itself; otherwise it prints the one line to run and fails.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libfontconfig-dev
  libpugixml-dev nlohmann-json3-dev libpng-dev zlib1g-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth time
  clang libclang-rt-14-dev
  g++-aarch64-linux-gnu qemu-user googletest
  desktop-file-utils appstream dpkg-dev
)
for group in "$@"; do
  case "$group" in
    --with-asset-tools)
      # Only needed to regenerate the committed art, sounds and fonts.
      packages+=(sox libsox-fmt-mp3 lame librsvg2-bin zopfli python3 python3-pil fonts-dejavu-core) ;;
    --with-web)
      # The browser build and its tests: emscripten, the libraries' Debian sources (apt-get
      # source unpacks with dpkg-source), brotli for the precompressed files, the three
      # browser engines (headless Chromium; Firefox ESR and WebKitGTK's MiniBrowser with its
      # WebDriver, both under Xvfb, with a silent PulseAudio for their sound), node with npm
      # for the drivers, and nginx (with its brotli module) that the tests serve the page from
      # as a real host does.
      packages+=(emscripten dpkg-dev brotli chromium firefox-esr webkit2gtk-driver pulseaudio
                 nodejs nginx libnginx-mod-http-brotli-static)
      command -v npm >/dev/null || packages+=(npm) ;;
    --with-bench-peers)
      # Only for bench/peers/run-bunnymark.sh: the other engines, a display and a screenshot.
      packages+=(love libsfml-dev g++ x11-utils xdotool imagemagick python3) ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The packages' services (nginx) are not started: the tests start their own on 127.0.0.1,
  # and a service that cannot start here (port 80 taken, no IPv6) would fail the install.
  policy=/usr/sbin/policy-rc.d
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"
    chmod +x "$policy"
    trap 'rm -f "$policy"' EXIT
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
