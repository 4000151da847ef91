#!/usr/bin/python3
"""Renders the SVG sources under art/ to the PNGs the game loads.

  art/image/<path>.svg      -> Resources/image/<path>.png
  art/round<N>/<path>.svg   -> Resources/image/round<N>/<path>.png (a round's own folder)
  art/tps/<sheet>/<f>.svg   -> frames packed into Resources/tps/<sheet>.png + .plist
  art/characters/*.svg      -> art/characters/*.png (reference sheets, not loaded by the game)

Every picture the game loads is also drawn at twice the resolution, for screens with two or more
pixels per design unit: Resources/image@2x/, and the sheet's page Resources/tps@2x/<sheet>.png
(packed in the same places at twice the coordinates, so the one .plist serves both).

Every source may <use> the shared parts in art/common/*.svg (the boy, the bulb, outlines):
their <defs> are inlined before rendering, so the boy is drawn from one set of parts.

Name conventions:
  name_up.svg / name_normal.svg  also give name_down.png / name_pressed.png (darker, 4 units lower)
  name@1-20.svg                  gives name1.png .. name20.png; {{n}} is the number and
                                 {{pick:a,b,c}} the n-th value of the list (from the first number)
"""
import concurrent.futures
import io
import os
import pathlib
import re
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "art"
RESOURCES = ROOT / "Resources"
PRESSED_FILTER = (
    '<filter id="tt-pressed"><feComponentTransfer>'
    '<feFuncR type="linear" slope="0.72"/><feFuncG type="linear" slope="0.72"/>'
    '<feFuncB type="linear" slope="0.72"/></feComponentTransfer></filter>')
PRESSED_SUFFIXES = {"_up": "_down", "_normal": "_pressed"}
# A palette is used when it keeps every channel within this mean error (0..255).
PALETTE_MAX_MEAN_ERROR = 1.2


def shared_defs():
    parts = []
    for path in sorted((ART / "common").glob("*.svg")):
        text = path.read_text()
        parts += re.findall(r"<defs>(.*?)</defs>", text, re.S)
    return "<defs>" + "".join(parts) + PRESSED_FILTER + "</defs>"


def inline_defs(svg, defs):
    opening = re.search(r"<svg\b[^>]*>", svg)
    if not opening:
        raise ValueError("no <svg> element")
    return svg[:opening.end()] + defs + svg[opening.end():]


def pressed_variant(svg):
    opening = re.search(r"<svg\b[^>]*>", svg)
    closing = svg.rindex("</svg>")
    body = svg[opening.end():closing]
    return (svg[:opening.end()] + '<g filter="url(#tt-pressed)" transform="translate(0,4)">' +
            body + "</g>" + svg[closing:])


def expand_template(svg, n, first):
    def pick(match):
        values = [v.strip() for v in match.group(1).split(",")]
        return values[n - first]
    svg = re.sub(r"\{\{pick:([^}]*)\}\}", pick, svg)
    return svg.replace("{{n}}", str(n))


def rasterise(svg, source, zoom=1):
    result = subprocess.run(["rsvg-convert", "-f", "png", "-z", str(zoom)], input=svg.encode(),
                            capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"render: {source}: {result.stderr.decode().strip()}")
    return Image.open(io.BytesIO(result.stdout)).convert("RGBA")


def smallest_png(image):
    """Palette PNG when it looks the same, full colour otherwise."""
    palette = image.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    back = palette.convert("RGBA")
    a, b = image.tobytes(), back.tobytes()
    error = sum(abs(x - y) for x, y in zip(a[::97], b[::97])) / max(1, len(a[::97]))
    chosen = palette if error <= PALETTE_MAX_MEAN_ERROR else image
    out = io.BytesIO()
    chosen.save(out, "PNG", optimize=True)
    return out.getvalue()


def outputs_for(source):
    """(output stem relative to its folder, svg text) for every picture one source makes."""
    text = source.read_text()
    stem = source.stem
    template = re.fullmatch(r"(.*)@(\d+)-(\d+)", stem)
    if template:
        base, first, last = template.group(1), int(template.group(2)), int(template.group(3))
        return [(f"{base}{n}", expand_template(text, n, first)) for n in range(first, last + 1)]
    result = [(stem, text)]
    for suffix, pressed in PRESSED_SUFFIXES.items():
        if stem.endswith(suffix):
            result.append((stem[: -len(suffix)] + pressed, pressed_variant(text)))
    return result


def render_tree(src_root, dst_root, defs, zoom=1):
    written = []
    for source in sorted(src_root.rglob("*.svg")):
        folder = dst_root / source.parent.relative_to(src_root)
        folder.mkdir(parents=True, exist_ok=True)
        for stem, svg in outputs_for(source):
            target = folder / f"{stem}.png"
            target.write_bytes(smallest_png(rasterise(inline_defs(svg, defs), source, zoom)))
            written.append(target)
    return written


def pack(sheet, out_stem, defs, zoom):
    """Packs a sheet's frames drawn at `zoom`; padding and width grow with it, so that every
    frame lands at `zoom` times its place in the plain sheet."""
    packer = ROOT / "tools" / "sheets" / "pack_sheet.py"
    with tempfile.TemporaryDirectory() as frames:
        render_tree(sheet, pathlib.Path(frames), defs, zoom)
        subprocess.run([sys.executable, str(packer), frames, str(out_stem),
                        "--padding", str(2 * zoom), "--max-width", str(2048 * zoom)], check=True)


def same_frames_at_double(plain_plist, double_plist):
    """True when the double sheet puts every frame at twice its place in the plain one."""
    numbers = re.compile(r"<string>([^<]*)</string>")
    plain = [re.findall(r"-?\d+", s) for s in numbers.findall(plain_plist.read_text())]
    double = [re.findall(r"-?\d+", s) for s in numbers.findall(double_plist.read_text())]
    return len(plain) == len(double) and all(
        [2 * int(n) for n in a] == [int(n) for n in b] for a, b in zip(plain, double)
        if a and b)


def recompress(pictures):
    """Each written picture recompressed by zopflipng: the same pixels in about a fifth fewer
    bytes, which a phone downloads."""
    def one(path):
        subprocess.run(["zopflipng", "-y", str(path), str(path)], capture_output=True, check=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        list(pool.map(one, [path for path in pictures if path.suffix == ".png"]))



def main():
    defs = shared_defs()
    written = []
    for zoom, images in ((1, "image"), (2, "image@2x")):
        written += render_tree(ART / "image", RESOURCES / images, defs, zoom)
        for folder in sorted(p for p in ART.glob("round*") if p.is_dir()):
            written += render_tree(folder, RESOURCES / images / folder.name, defs, zoom)
    written += render_tree(ART / "characters", ART / "characters", defs)
    for sheet in sorted(p for p in (ART / "tps").iterdir() if p.is_dir()):
        pack(sheet, RESOURCES / "tps" / sheet.name, defs, 1)
        written.append(RESOURCES / "tps" / f"{sheet.name}.png")
        (RESOURCES / "tps@2x").mkdir(exist_ok=True)
        with tempfile.TemporaryDirectory() as scratch:
            double = pathlib.Path(scratch) / sheet.name
            pack(sheet, double, defs, 2)
            if not same_frames_at_double(RESOURCES / "tps" / f"{sheet.name}.plist",
                                         double.with_suffix(".plist")):
                sys.exit(f"render: the double sheet {sheet.name} is not packed like the plain one")
            target = RESOURCES / "tps@2x" / f"{sheet.name}.png"
            target.write_bytes(double.with_suffix(".png").read_bytes())
            written.append(target)
    recompress(written)
    for path in written:
        print(path.relative_to(ROOT))


if __name__ == "__main__":
    main()
