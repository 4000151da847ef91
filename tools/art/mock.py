#!/usr/bin/python3
"""Composes a screen from the positions in docs/art-inventory.md, to look at it as a player.

  mock.py SCREEN OUT.png [--show M1,M2] [--black M1,M2] [--all] [--label "TEXT@X,Y"]...

SCREEN is a section title of the inventory ("Title", "Round 1"). Every table row of that section
with a position "(x, y)" is drawn in table order (design space 960 x 640, origin bottom-left,
anchor at the picture's centre). Rows marked "hidden" are left out unless named in --show (by
member or file name) or --all is given; --black draws the named ones as black silhouettes, the
way the round tints them; --label writes a white outlined text centred at (X, Y), standing in for
the layout's labels.
"""
import argparse
import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
DESIGN = (960, 640)
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rows_of(screen):
    text = (ROOT / "docs" / "art-inventory.md").read_text()
    sections = re.split(r"^## ", text, flags=re.M)
    for section in sections:
        title, _, body = section.partition("\n")
        if title.strip().lower() != screen.lower():
            continue
        for line in body.splitlines():
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 5 or not cells[0].startswith("`"):
                continue
            place = re.search(r"\((-?[\d.]+),\s*(-?[\d.]+)\)", cells[4])
            if place:
                yield (cells[0].strip("`"), cells[3], float(place.group(1)), float(place.group(2)),
                       "hidden" in cells[4])
        return
    sys.exit(f"mock: no section \"{screen}\" in docs/art-inventory.md")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("screen")
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--show", default="")
    parser.add_argument("--black", default="")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--label", action="append", default=[])
    args = parser.parse_args()
    shown = set(filter(None, args.show.split(",")))
    blackened = set(filter(None, args.black.split(",")))

    canvas = Image.new("RGBA", DESIGN, (40, 40, 40, 255))
    for path, member, x, y, hidden in rows_of(args.screen):
        names = {path, pathlib.Path(path).name} | set(re.findall(r"m_\w+", member))
        if hidden and not args.all and not names & shown:
            continue
        picture = Image.open(ROOT / "Resources" / path).convert("RGBA")
        if names & blackened:
            black = Image.new("RGBA", picture.size, (0, 0, 0, 255))
            black.putalpha(picture.getchannel("A"))
            picture = black
        left = round(x - picture.width / 2)
        top = round(DESIGN[1] - y - picture.height / 2)
        layer = Image.new("RGBA", DESIGN, (0, 0, 0, 0))
        layer.paste(picture, (left, top))
        canvas = Image.alpha_composite(canvas, layer)
    draw = ImageDraw.Draw(canvas)
    font = ImageFont.truetype(LABEL_FONT, 44)
    for label in args.label:
        text, _, place = label.rpartition("@")
        x, y = (float(v) for v in place.split(","))
        draw.text((x, DESIGN[1] - y), text, font=font, anchor="mm", fill="white",
                  stroke_width=4, stroke_fill="#2b2233")
    canvas.save(args.out)


if __name__ == "__main__":
    main()
