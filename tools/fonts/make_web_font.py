#!/usr/bin/env python3
"""Makes Resources/fonts/NotoSansCJKsc-game.otf, the system font of the web build.

A page has no fontconfig, so the browser build ships the face the desktop finds through it
(Noto Sans CJK SC Regular, Debian's fonts-noto-cjk), cut down to the characters the game can
show: printable ASCII and every other character written in the game's code and layouts. Run it
again whenever a text with new characters is added (needs Debian's fonttools).
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
FACE_INDEX = 2  # Noto Sans CJK SC inside the collection
OUTPUT = ROOT / "Resources/fonts/NotoSansCJKsc-game.otf"


def game_characters():
    characters = {chr(c) for c in range(0x20, 0x7F)}
    files = [*ROOT.glob("Classes/**/*.cpp"), *ROOT.glob("Classes/**/*.h"),
             *ROOT.glob("Resources/ccb/*.ccbi")]
    for path in files:
        characters.update(c for c in path.read_text(encoding="utf-8", errors="ignore")
                          if ord(c) >= 0xA0)
    # Full-width forms of the ASCII punctuation, so a Chinese text written with either shows.
    characters.update(chr(c) for c in range(0xFF01, 0xFF5F))
    characters.update("\u3001\u3002\u300C\u300D\u2026\u2014\u201C\u201D\u2018\u2019")
    return sorted(characters)


def main():
    if not SOURCE.exists():
        sys.exit(f"make_web_font: {SOURCE} is missing (apt-get install fonts-noto-cjk)")
    text = "".join(game_characters())
    subprocess.run(["pyftsubset", str(SOURCE), f"--font-number={FACE_INDEX}", f"--text={text}",
                    f"--output-file={OUTPUT}", "--layout-features=*", "--name-IDs=*",
                    "--notdef-outline"], check=True)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(text)} characters, {OUTPUT.stat().st_size} bytes")


if __name__ == "__main__":
    main()
