#!/usr/bin/env bash
# Builds the C libraries the engine needs (zlib, libpng, FreeType, SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, pugixml) for the browser with emscripten, from Debian's own source packages. They go
# to a cache folder outside the clone, built once per machine and reused by later builds:
#   ${TT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twenty-tricks-web}/prefix
# Only what the game uses is built: no tests, no tools, no codec or font format it has no file
# for. Every library but FreeType is compiled straight from its file list with its settings for
# emscripten: their configure steps would spend minutes asking a compiler whose every answer
# costs a second what is already known (SDL ships its emscripten configuration).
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
# Debian's frozen cache keeps emcc from recording its sanity check, which it would then repeat
# (a few processes) for each of the hundreds of files.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMCC_SKIP_SANITY_CHECK=1
optimise=(-O2 -DNDEBUG)
src=$cache/src
build=$cache/build
log=$cache/build.log
rm -rf "$prefix" "$build"
mkdir -p "$src" "$build" "$prefix/lib" "$prefix/include/SDL2"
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

# Compiles sources into the static library lib$1.a of the prefix, $jobs at a time:
#   compile_library NAME FLAG... -- SOURCE...
compile_library() {
  local name=$1 flags=()
  shift
  while [[ $1 != -- ]]; do
    flags+=("$1")
    shift
  done
  shift
  echo "  $name" >&2
  local objects=$build/$name
  mkdir -p "$objects"
  printf '%s\0' "$@" | OBJECTS=$objects xargs -0 -P "$jobs" -n 1 bash -c \
    'source=${!#}; object=${source//\//_}; emcc "${@:1:$#-1}" -c "$source" -o "$OBJECTS/${object#_}.o"' \
    compile "${optimise[@]}" -w "${flags[@]}" >>"$log" 2>&1
  emar rcs "$prefix/lib/lib$name.a" "$objects"/*.o >>"$log" 2>&1
}

zlib=$(source_dir zlib)
compile_library z -- "$zlib"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$zlib"/{zlib.h,zconf.h} "$prefix/include/"

# libpng's settings header as its own build would make it (the prebuilt default).
png=$(source_dir libpng1.6)
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
compile_library png16 -I"$prefix/include" -- "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$png"/{png.h,pngconf.h,pnglibconf.h} "$prefix/include/"

# FreeType with the modules for the game's one font (OpenType with CFF outlines) and the
# smooth rasterizer, listed in its ftmodule.h as FreeType's own guide to a smaller build says;
# its CMake build takes a moment only.
freetype=$(source_dir freetype)
cat >"$freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
echo "  freetype" >&2
emcmake cmake -S "$freetype" -B "$build/freetype" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_C_FLAGS_RELEASE="${optimise[*]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" >>"$log" 2>&1
cmake --build "$build/freetype" -j"$jobs" >>"$log" 2>&1
cmake --install "$build/freetype" >>"$log" 2>&1

# SDL as its emscripten configuration (include/SDL_config_emscripten.h) has it: video on the
# canvas, Web Audio, timers, events; the other subsystems' dummy drivers.
sdl=$(source_dir libsdl2)
sdl_folders=(. atomic audio audio/emscripten audio/disk audio/dummy cpuinfo dynapi events file
  filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen locale
  locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
  render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
  video/emscripten video/yuv2rgb)
sdl_sources=()
for folder in "${sdl_folders[@]}"; do
  sdl_sources+=("$sdl/src/$folder"/*.c)
done
compile_library SDL2 -I"$sdl/include" -idirafter "$sdl/src/video/khronos" -fno-strict-aliasing \
  -- "${sdl_sources[@]}"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"

sdl_library_flags=(-DBUILD_SDL -I"$prefix/include" -I"$prefix/include/SDL2")
image=$(source_dir libsdl2-image)
compile_library SDL2_image "${sdl_library_flags[@]}" -DLOAD_PNG -DUSE_STBIMAGE -I"$image" \
  -- "$image"/IMG*.c
cp "$image/SDL_image.h" "$prefix/include/SDL2/"

# The game's sounds are MP3 (dr_mp3, inside Debian's source); WAV comes with the mixer.
mixer=$(source_dir libsdl2-mixer)
compile_library SDL2_mixer "${sdl_library_flags[@]}" -DMUSIC_WAV -DMUSIC_MP3_DRMP3 \
  -I"$mixer/include" -I"$mixer/src" -I"$mixer/src/codecs" -- "$mixer"/src/*.c "$mixer"/src/codecs/*.c
cp "$mixer/include/SDL_mixer.h" "$prefix/include/SDL2/"

ttf=$(source_dir libsdl2-ttf)
compile_library SDL2_ttf "${sdl_library_flags[@]}" -I"$prefix/include/freetype2" -- "$ttf/SDL_ttf.c"
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"

pugixml=$(source_dir pugixml)
# Without exceptions, as the game is built for the page (it reads no XPath, which would throw).
compile_library pugixml -DPUGIXML_NO_EXCEPTIONS -- "$pugixml/src/pugixml.cpp"
cp "$pugixml"/src/{pugixml.hpp,pugiconfig.hpp} "$prefix/include/"
echo '#define PUGIXML_NO_EXCEPTIONS' >> "$prefix/include/pugiconfig.hpp"

# The JSON reader is headers only: Debian's copy, apart from the machine's other headers.
[[ -f /usr/include/nlohmann/json.hpp ]] || { echo "nlohmann-json3-dev is missing" >&2; exit 1; }
mkdir -p "$prefix/json/include"
cp -r /usr/include/nlohmann "$prefix/json/include/"

touch "$stamp"
echo "$prefix"
