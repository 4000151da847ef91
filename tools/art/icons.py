#!/usr/bin/python3
"""Renders the game's icon (art/icon/twenty-tricks.svg) for the desktop:

  platform/desktop/icons/hicolor/<N>x<N>/apps/<id>.png   the sizes desktops look for
  platform/desktop/icons/hicolor/scalable/apps/<id>.svg  the source, shared parts inlined
  Resources/icon.png                                     the window's own icon (64 x 64)

Needs the asset tools (scripts/install-deps.sh --with-asset-tools).
"""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import render  # noqa: E402  (the art pipeline's shared parts and PNG writer)

APP_ID = "org.twentytricks.TwentyTricks"
SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_ICON_SIZE = 64


def rasterise(svg, size):
    result = subprocess.run(["rsvg-convert", "-f", "png", "-w", str(size), "-h", str(size)],
                            input=svg.encode(), capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"icons: {result.stderr.decode().strip()}")
    return result.stdout


def main():
    source = render.ART / "icon" / "twenty-tricks.svg"
    svg = render.inline_defs(source.read_text(), render.shared_defs())
    hicolor = render.ROOT / "platform" / "desktop" / "icons" / "hicolor"
    written = []
    for size in SIZES:
        target = hicolor / f"{size}x{size}" / "apps" / f"{APP_ID}.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(rasterise(svg, size))
        written.append(target)
    scalable = hicolor / "scalable" / "apps" / f"{APP_ID}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(svg)
    window = render.RESOURCES / "icon.png"
    window.write_bytes(rasterise(svg, WINDOW_ICON_SIZE))
    for path in written + [scalable, window]:
        print(path.relative_to(render.ROOT))


if __name__ == "__main__":
    main()
