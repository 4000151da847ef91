#!/usr/bin/python3
"""Draws the bunnymark's bunny: a small white rabbit, 26 x 37 pixels, on a clear ground.

Drawn four times larger and shrunk, so that its edges are smooth. All three bunnymark programs
(ours, the LOVE one and the SFML one) load the PNG this writes.

    bench/peers/make_bunny.py [OUTPUT.png]   (default: Resources/bench/bunny.png)
"""
import pathlib
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 26, 37
SCALE = 4
WHITE = (255, 255, 255, 255)
OUTLINE = (150, 150, 170, 255)
PINK = (246, 170, 190, 255)
EYE = (40, 30, 50, 255)


def box(left, top, right, bottom):
    """A box in bunny pixels, on the large canvas."""
    return [left * SCALE, top * SCALE, right * SCALE, bottom * SCALE]


def draw_bunny():
    canvas = Image.new("RGBA", (WIDTH * SCALE, HEIGHT * SCALE), (255, 255, 255, 0))
    pen = ImageDraw.Draw(canvas)
    line = SCALE  # one bunny pixel of outline
    # Ears, then the head over their roots, then the body with its feet.
    for left in (6.5, 13.5):
        pen.ellipse(box(left, 0.5, left + 6, 15), fill=WHITE, outline=OUTLINE, width=line)
        pen.ellipse(box(left + 1.8, 2.5, left + 4.2, 12.5), fill=PINK)
    pen.ellipse(box(1.5, 18, 24.5, 36.5), fill=WHITE, outline=OUTLINE, width=line)
    pen.ellipse(box(4.5, 9.5, 21.5, 24), fill=WHITE, outline=OUTLINE, width=line)
    pen.ellipse(box(4, 31.5, 10.5, 36.5), fill=WHITE, outline=OUTLINE, width=line)
    pen.ellipse(box(15.5, 31.5, 22, 36.5), fill=WHITE, outline=OUTLINE, width=line)
    for left in (8.5, 15):
        pen.ellipse(box(left, 14, left + 2.5, 17), fill=EYE)
    pen.ellipse(box(11.8, 18, 14.2, 19.8), fill=PINK)
    return canvas.resize((WIDTH, HEIGHT), Image.LANCZOS)


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "Resources/bench/bunny.png"
    output.parent.mkdir(parents=True, exist_ok=True)
    draw_bunny().save(output, optimize=True)
    print(output)


if __name__ == "__main__":
    main()
