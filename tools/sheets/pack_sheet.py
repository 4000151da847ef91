#!/usr/bin/python3
"""Packs a folder of PNG frames into one sprite sheet and its property list.

  pack_sheet.py FRAMES_DIR OUT_STEM [--max-width 2048] [--padding 2]

writes OUT_STEM.png and OUT_STEM.plist. Frames keep their file names ("transition1.png") as
frame names. Shelf packing, tallest frames first, no rotation; frame rectangles are in sheet
pixels from the top-left corner.
"""
import argparse
import io
import pathlib
import re
import sys
from xml.sax.saxutils import escape

from PIL import Image


def natural_key(name):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


def shelf_pack(sizes, max_width, padding):
    """Positions (x, y) for each (w, h) in `sizes`, and the sheet size (w, h)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    positions = [None] * len(sizes)
    x = y = shelf_height = sheet_width = 0
    for i in order:
        w, h = sizes[i]
        if w > max_width:
            raise ValueError(f"frame {w} px wide does not fit a sheet of {max_width}")
        if x > 0 and x + w > max_width:
            y += shelf_height + padding
            x = shelf_height = 0
        positions[i] = (x, y)
        x += w + padding
        shelf_height = max(shelf_height, h)
        sheet_width = max(sheet_width, x - padding)
    return positions, (sheet_width, y + shelf_height)


def plist_text(frames, texture_name, sheet_size):
    entries = []
    for name, (x, y), (w, h) in frames:
        entries.append(
            f"<key>{escape(name)}</key><dict>"
            f"<key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>"
            f"<key>offset</key><string>{{0,0}}</string>"
            f"<key>rotated</key><false/>"
            f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>")
    return ('<plist version="1.0"><dict><key>frames</key><dict>' + "".join(entries) +
            "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            f"<key>textureFileName</key><string>{escape(texture_name)}</string>"
            f"<key>size</key><string>{{{sheet_size[0]},{sheet_size[1]}}}</string>"
            "</dict></dict></plist>\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("frames_dir", type=pathlib.Path)
    parser.add_argument("out_stem", type=pathlib.Path)
    parser.add_argument("--max-width", type=int, default=2048)
    parser.add_argument("--padding", type=int, default=2)
    args = parser.parse_args()

    paths = sorted(args.frames_dir.glob("*.png"), key=lambda p: natural_key(p.name))
    if not paths:
        sys.exit(f"pack_sheet: no PNG frames in {args.frames_dir}")
    images = [Image.open(p).convert("RGBA") for p in paths]
    try:
        positions, size = shelf_pack([im.size for im in images], args.max_width, args.padding)
    except ValueError as error:
        sys.exit(f"pack_sheet: {error}")

    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for image, position in zip(images, positions):
        sheet.paste(image, position)
    args.out_stem.parent.mkdir(parents=True, exist_ok=True)
    png_path = args.out_stem.with_suffix(".png")
    out = io.BytesIO()
    sheet.quantize(colors=256, method=Image.Quantize.FASTOCTREE,
                   dither=Image.Dither.NONE).save(out, "PNG", optimize=True)
    png_path.write_bytes(out.getvalue())
    frames = [(p.name, pos, im.size) for p, pos, im in zip(paths, positions, images)]
    args.out_stem.with_suffix(".plist").write_text(plist_text(frames, png_path.name, size))


if __name__ == "__main__":
    main()
