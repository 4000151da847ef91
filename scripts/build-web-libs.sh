#!/usr/bin/env bash
# Builds the C libraries the engine needs (zlib, libpng, FreeType, SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, pugixml) for the browser with emscripten, from Debian's own source packages. They go
# to a cache folder outside the clone, built once per machine and reused by later builds:
#   ${TT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twenty-tricks-web}/prefix
# Only what the game uses is built: no tests, no tools, no SDL subsystems it does not open.
# Prints the prefix on its last line.
set -euo pipefail

cache=${TT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twenty-tricks-web}
jobs=${TT_JOBS:-$(nproc)}
script_hash=$(sha1sum "$0" | cut -c1-12)
prefix=$cache/prefix
stamp=$prefix/.built-$script_hash
if [[ -f $stamp ]]; then
  echo "$prefix"
  exit 0
fi

# emcc's optimiser needs Debian's acorn, which the machine's node does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export CFLAGS="-O2" CXXFLAGS="-O2 -fexceptions"
src=$cache/src
build=$cache/build
log=$cache/build.log
rm -rf "$prefix" "$build"
mkdir -p "$src" "$build" "$prefix"
: >"$log"
echo "Building the web libraries into $prefix (log: $log)" >&2

# --- the sources: apt-get source with a private source list, so the machine's apt set-up stays
# as it is. The deb-src entries mirror the machine's own deb entries.
fetch_sources() {
  local apt=$cache/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
  done
  for file in /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt/sources.list.d/$(basename "$file")"
  done
  apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)")
  apt-get "${apt_options[@]}" -qq update >>"$log" 2>&1
}

# Unpacks one source package (once) and prints its folder.
source_dir() {
  local package=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -1)
  if [[ -z $dir ]]; then
    [[ -n ${apt_options+x} ]] || fetch_sources
    # A version the index names may be missing from the mirror (a fresh security update):
    # then the older versions it lists are tried in turn.
    local version
    for version in "" $(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
      sed -n 's/^Version: //p'); do
      if (cd "$src" && apt-get "${apt_options[@]}" -qq source "$package${version:+=$version}" \
        >>"$log" 2>&1); then
        break
      fi
    done
    dir=$(find "$src" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -1)
    [[ -n $dir ]] || { echo "cannot fetch the source package $package (see $log)" >&2; exit 1; }
  fi
  echo "$dir"
}

cmake_build() {
  local name=$1 dir=$2
  shift 2
  echo "  $name" >&2
  emcmake cmake -S "$dir" -B "$build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$build/$name" -j"$jobs" >>"$log" 2>&1
  cmake --install "$build/$name" >>"$log" 2>&1
}

# zlib's CMakeLists names a file Debian's tree lacks: its own configure script instead.
zlib=$(source_dir zlib)
echo "  zlib" >&2
rm -rf "$build/zlib" && cp -r "$zlib" "$build/zlib"
(cd "$build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
  emmake make -j"$jobs" libz.a && emmake make install) >>"$log" 2>&1

cmake_build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"

cmake_build freetype "$(source_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"

# SDL: video (the canvas, events), audio (Web Audio) and timers; everything else off.
cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_FILESYSTEM=ON -DSDL_THREADS=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF

sdl_options=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_SKIP_INSTALL_RPATH=ON)
cmake_build sdl2-image "$(source_dir libsdl2-image)" "${sdl_options[@]}" -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF

cmake_build sdl2-mixer "$(source_dir libsdl2-mixer)" "${sdl_options[@]}" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON \
  -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

cmake_build sdl2-ttf "$(source_dir libsdl2-ttf)" "${sdl_options[@]}" -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

cmake_build pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# The JSON reader is headers only: Debian's copy, apart from the machine's other headers.
[[ -f /usr/include/nlohmann/json.hpp ]] || { echo "nlohmann-json3-dev is missing" >&2; exit 1; }
mkdir -p "$prefix/json/include"
cp -r /usr/include/nlohmann "$prefix/json/include/"

touch "$stamp"
echo "$prefix"
