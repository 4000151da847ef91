#!/usr/bin/python3
"""Renders a bitmap font (.fnt text description and one page PNG) from a TrueType face.

The result panel's title font, "fonts/over.fnt", is made with the defaults:

    tools/fonts/make_bitmap_font.py            # writes Resources/fonts/over.fnt and over.png

and its page drawn at twice the resolution for sharp screens, Resources/fonts@2x/over.png: the
same .fnt describes it, every glyph at twice its place and size. Light fill, dark outline,
printable ASCII (32-126). Needs python3-pil and fonts-dejavu-core
(scripts/install-deps.sh --with-asset-tools).
"""
import argparse
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PADDING = 2  # empty pixels around every glyph on the page, so filtering never bleeds
# Glyph boxes are this much larger than the ink, since the face drawn at twice the size can reach
# a pixel beyond twice the plain box.
MARGIN = 1


def parse_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def render_glyphs(font, characters, outline, fill, stroke):
    """Each character's picture and metrics relative to the baseline."""
    glyphs = []
    for ch in characters:
        left, top, right, bottom = font.getbbox(ch, anchor="ls", stroke_width=outline)
        left, top, right, bottom = left - MARGIN, top - MARGIN, right + MARGIN, bottom + MARGIN
        width, height = max(right - left, 0), max(bottom - top, 0)
        picture = None
        if ch.strip() and width and height:
            picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
            ImageDraw.Draw(picture).text((-left, -top), ch, font=font, anchor="ls", fill=fill,
                                         stroke_width=outline, stroke_fill=stroke)
        glyphs.append({"char": ch, "left": left, "top": top, "picture": picture,
                       "advance": round(font.getlength(ch)) + outline})
    return glyphs


def pack(glyphs, page_width):
    """Shelf packing, tallest first; returns the page height (a power of two)."""
    x = y = shelf = 0
    for glyph in sorted(glyphs, key=lambda g: -(g["picture"].height if g["picture"] else 0)):
        picture = glyph["picture"]
        if picture is None:
            glyph["x"] = glyph["y"] = 0
            continue
        if x + picture.width + PADDING > page_width:
            x, y, shelf = 0, y + shelf + PADDING, 0
        glyph["x"], glyph["y"] = x + PADDING, y + PADDING
        x += picture.width + PADDING
        shelf = max(shelf, picture.height + PADDING)
    height = 1
    while height < y + shelf + PADDING:
        height *= 2
    return height


def double_page(face, size, outline, glyphs, page_size, fill, stroke):
    """The page at twice the resolution: each glyph drawn at twice the size, its baseline origin
    at twice the place it has on the plain page."""
    font = ImageFont.truetype(face, 2 * size)
    page = Image.new("RGBA", (2 * page_size[0], 2 * page_size[1]), (0, 0, 0, 0))
    for glyph in glyphs:
        picture = glyph["picture"]
        if picture is None:
            continue
        cell = Image.new("RGBA", (2 * picture.width, 2 * picture.height), (0, 0, 0, 0))
        ImageDraw.Draw(cell).text((-2 * glyph["left"], -2 * glyph["top"]), glyph["char"],
                                  font=font, anchor="ls", fill=fill, stroke_width=2 * outline,
                                  stroke_fill=stroke)
        page.paste(cell, (2 * glyph["x"], 2 * glyph["y"]))
    return page


def kernings(font, characters):
    pairs = []
    widths = {ch: font.getlength(ch) for ch in characters}
    for first in characters:
        for second in characters:
            amount = round(font.getlength(first + second) - widths[first] - widths[second])
            if amount:
                pairs.append((ord(first), ord(second), amount))
    return pairs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--face", default=DEFAULT_FACE)
    parser.add_argument("--size", type=int, default=48, help="em size in pixels")
    parser.add_argument("--outline", type=int, default=3, help="outline width in pixels")
    parser.add_argument("--fill", default="#fff6d8")
    parser.add_argument("--stroke", default="#3a1f0b")
    parser.add_argument("--page-width", type=int, default=512)
    parser.add_argument("--out", default=os.path.join(ROOT, "Resources", "fonts", "over.fnt"))
    args = parser.parse_args()

    font = ImageFont.truetype(args.face, args.size)
    characters = [chr(code) for code in range(32, 127)]
    glyphs = render_glyphs(font, characters, args.outline, parse_colour(args.fill),
                           parse_colour(args.stroke))
    page_height = pack(glyphs, args.page_width)

    ascent, descent = font.getmetrics()
    base = ascent + args.outline
    line_height = ascent + descent + 2 * args.outline
    page_name = os.path.splitext(os.path.basename(args.out))[0] + ".png"

    page = Image.new("RGBA", (args.page_width, page_height), (0, 0, 0, 0))
    for glyph in glyphs:
        if glyph["picture"] is not None:
            page.paste(glyph["picture"], (glyph["x"], glyph["y"]))
    page.save(os.path.join(os.path.dirname(args.out), page_name), optimize=True)
    double_folder = os.path.dirname(args.out) + "@2x"
    os.makedirs(double_folder, exist_ok=True)
    double_page(args.face, args.size, args.outline, glyphs, page.size, parse_colour(args.fill),
                parse_colour(args.stroke)).save(os.path.join(double_folder, page_name),
                                                optimize=True)

    family, style = font.getname()
    lines = [
        f'info face="{family} {style}" size={args.size} bold=1 italic=0 charset="" unicode=1 '
        f"stretchH=100 smooth=1 aa=1 padding={PADDING},{PADDING},{PADDING},{PADDING} "
        f"spacing=0,0 outline={args.outline}",
        f"common lineHeight={line_height} base={base} scaleW={args.page_width} "
        f"scaleH={page_height} pages=1 packed=0",
        f'page id=0 file="{page_name}"',
        f"chars count={len(glyphs)}",
    ]
    for glyph in glyphs:
        picture = glyph["picture"]
        width, height = (picture.width, picture.height) if picture else (0, 0)
        lines.append(f"char id={ord(glyph['char'])} x={glyph['x']} y={glyph['y']} "
                     f"width={width} height={height} xoffset={glyph['left']} "
                     f"yoffset={base + glyph['top']} xadvance={glyph['advance']} page=0 chnl=15")
    pairs = kernings(font, characters)
    lines.append(f"kernings count={len(pairs)}")
    lines += [f"kerning first={a} second={b} amount={n}" for a, b, n in pairs]
    with open(args.out, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{args.out}: {len(glyphs)} characters, {len(pairs)} kerning pairs, "
          f"page {args.page_width}x{page_height}")


if __name__ == "__main__":
    main()
