#!/usr/bin/env python3
"""Assembles the browser page beside the built game: the title's files first, the rest in bundles
streamed in the order a player meets the screens.

    assemble_page.py --root REPO --game DIR --out DIR

Which files each screen needs is read from the game itself: its layouts (and the layouts, sprite
sheets, bitmap fonts and particle files they name), the file names written in each screen's code
and the audio catalogue (Classes/MusicManager.cpp, with each round's effect set in its row of the
round table, Classes/RoundTable.h). A file lands in the first
bundle, in the order of play, whose screen needs it; a screen waits for every bundle holding one
of its files. Each bundle comes three times: its layouts and sounds, its plain pictures and its
double pictures, so a page downloads only the picture set its screen shows.

Every file but index.html (which holds the page's own script and style), the service worker and
the web manifest carries its content's hash in its name (a host may keep those a year); each is
written with a .br and a .gz beside it.
"""
import argparse
import gzip
import hashlib
import json
import re
import shutil
import struct
import subprocess
import sys
from pathlib import Path

ROUND = re.compile(r"^Round(\d+)$")
ROUND_ROW = re.compile(r"\.scene = Round(\d+)::scene")
# The folders of the double picture set, beside the plain ones.
DOUBLE = "@2x"
PICTURE = re.compile(r"\.png$")
FILE_NAME = re.compile(r'"((?:image|wav|tps|fonts|ccb)/[^"]+\.[a-z0-9]+|[a-z_]+\.(?:json|plist|png))"')
LAYOUT_FILE = re.compile(r"\.(png|ccbi|plist|fnt|mp3|wav|json|otf)$")
HASH_LENGTH = 12
# What the page does not ship: the benchmarks' and the demo's files.
NOT_SHIPPED = ("bench/", "demo/")
# The sources of what stands around every round, and of the screens named after their class.
# The names in any other source fall to the title: what the game needs from its start.
ROUND_FRAME_SOURCES = {"OverMenu", "MenuLayer", "RoundFrame"}
SCREEN_SOURCES = {"MainScene", "Welcom", "SelectScene", "Finish"}


class Fault(Exception):
    pass


def group_of_source(path):
    """The group whose screen shows what the source `path` names."""
    stem = path.stem
    if match := re.match(r"Round(\d+)", stem):
        return f"Round{int(match.group(1))}"
    if stem in SCREEN_SOURCES:
        return stem
    if stem in ROUND_FRAME_SOURCES:
        return "RoundFrame"
    return "MainScene"


class Resources:
    def __init__(self, folder):
        self.folder = folder

    def exists(self, name):
        return (self.folder / name).is_file()

    def plain(self, name):
        """The plain set's name of a picture (image@2x/x.png is image/x.png)."""
        top, _, rest = name.partition("/")
        return top.removesuffix(DOUBLE) + "/" + rest if rest else name

    def double(self, name):
        top, _, rest = name.partition("/")
        return f"{top}{DOUBLE}/{rest}" if rest and not top.endswith(DOUBLE) else name

    def in_set(self, picture, part):
        """The file of `picture` in the set `part` ("1x", "2x"): each set is whole, a picture
        one set lacks comes from the other one."""
        wanted, other = (self.double(picture), picture) if part == "2x" else (picture, self.double(picture))
        return wanted if self.exists(wanted) else other

    def named_by(self, name):
        """The files a layout, sheet, font or particle file names, as resource names."""
        text = (self.folder / name).read_text(encoding="utf-8")
        folder = str(Path(name).parent)
        found = []
        if name.endswith(".ccbi"):
            found = [value for value in strings_of(json.loads(text)) if LAYOUT_FILE.search(value)]
        elif name.endswith(".plist"):
            found = re.findall(r"<string>([^<]+\.png)</string>", text)
        elif name.endswith(".fnt"):
            found = re.findall(r'file="([^"]+)"', text)
        names = []
        for value in found:
            # Sheets and fonts name their picture beside them; particle files from the top.
            for candidate in (value, f"{folder}/{value}"):
                if self.exists(candidate) or self.exists(self.double(candidate)):
                    names.append(candidate)
                    break
            else:
                raise Fault(f"{name} names {value}, which is not among the resources")
        return names

    def closure(self, names):
        """`names` and every file they name, in a stable order."""
        seen = []
        pending = list(names)
        while pending:
            name = pending.pop(0)
            if name in seen:
                continue
            if not self.exists(name) and not self.exists(self.double(name)):
                raise Fault(f"the game names {name}, which is not among the resources")
            seen.append(name)
            if name.endswith((".ccbi", ".plist", ".fnt")) and self.exists(name):
                pending.extend(self.named_by(name))
        return seen


def strings_of(value):
    if isinstance(value, dict):
        for item in value.values():
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)
    elif isinstance(value, str):
        yield value


def screen_order(round_count):
    """The screens in the order a player meets them; the title's files come with the program."""
    return (["MainScene", "Welcom", "RoundFrame", "Round1", "SelectScene"]
            + [f"Round{n}" for n in range(2, round_count + 1)] + ["Finish"])


def effect_sets(music_source, table):
    """The audio catalogue's effect sets: the title's, each round's (from its row of the round
    table, in order) and the finale's."""
    music = music_source.read_text(encoding="utf-8")
    named = {}
    for name in ("kTitleSet", "kFinaleSet"):
        found = re.search(name + r"\s*=\s*\{([^}]*)\}", music)
        if not found:
            raise Fault(f"{music_source}: no {name}")
        named[name] = re.findall(r'"([^"]+)"', found.group(1))
    rows = ROUND_ROW.split(table.read_text(encoding="utf-8"))[1:]
    rounds = []
    for number, row in zip(rows[0::2], rows[1::2]):
        if int(number) != len(rounds) + 1:
            raise Fault(f"{table}: row {len(rounds) + 1} builds Round{number}")
        effects = re.search(r"\.effects\s*=\s*\{([^}]*)\}", row)
        rounds.append(re.findall(r'"([^"]+)"', effects.group(1)) if effects else [])
    if not rounds:
        raise Fault(f"{table}: no rounds")
    return named["kTitleSet"], rounds, named["kFinaleSet"]


def music_calls(music_source):
    """What each method of the audio catalogue plays: method name to the files it names."""
    text = music_source.read_text(encoding="utf-8")
    constants = dict(re.findall(r'const char\* const (k\w+) = "([^"]+)";', text))
    plays = {}
    for method, body in re.findall(r"MusicManager::(\w+)\([^)]*\)\s*\{(.*?)\n\}", text, re.S):
        names = re.findall(r'"([^"]+\.(?:mp3|wav))"', body)
        names += [constants[word] for word in re.findall(r"\b(k\w+)\b(?!\[)", body) if word in constants]
        plays[method] = names
    return plays


def rounds_of_folder(name):
    """The rounds a sound's folder names: wav/round1_7_18_20/back.mp3 plays in rounds 1, 7, 18, 20."""
    parts = name.split("/")
    if len(parts) < 3 or not re.fullmatch(r"round\d+(_\d+)*", parts[1]):
        return []
    return [f"Round{int(number)}" for number in re.findall(r"\d+", parts[1])]


def needs_of_screens(root, resources):
    """The screens in order, and each one's files before files shared between screens are given
    to the first."""
    classes = root / "Classes"
    music = classes / "MusicManager.cpp"
    table = classes / "RoundTable.h"
    title, rounds, finale = effect_sets(music, table)
    order = screen_order(len(rounds))
    needs = {group: [] for group in order}
    needs["MainScene"].extend(title)
    needs["Finish"].extend(finale)
    for number, files in enumerate(rounds, 1):
        needs[f"Round{number}"].extend(files)
    plays = music_calls(music)
    sources = sorted(classes.rglob("*.cpp")) + sorted(classes.rglob("*.h"))
    sources += sorted((root / "engine/src").rglob("*Web.cpp")) + [root / "platform/shell/WindowLoop.cpp"]
    for source in sources:
        if source.stem in (music.stem, table.stem):
            continue  # the catalogue itself
        text = source.read_text(encoding="utf-8")
        group = group_of_source(source)
        names = [name for name in FILE_NAME.findall(text)
                 if resources.exists(name) or resources.exists(resources.double(name))]
        # A sound the catalogue plays for this source, unless its folder names its rounds.
        for method in re.findall(r"(?:->|MusicManager::)(\w+)\b", text):
            names += [name for name in plays.get(method, []) if not rounds_of_folder(name)]
        needs[group].extend(names)
    for name in re.findall(r'"(wav/[^"]+)"', music.read_text(encoding="utf-8")):
        for group in rounds_of_folder(name):
            needs[group].append(name)
    for group in order:
        layout = f"ccb/{group}_960x640.ccbi"
        if group == "Welcom":
            needs[group][:0] = [layout, "ccb/Welcom2_960x640.ccbi"]
        elif group == "RoundFrame":
            needs[group][:0] = ["ccb/MenuLayer_960x640.ccbi"]
        elif resources.exists(layout):
            needs[group].insert(0, layout)
    return order, {group: resources.closure(names) for group, names in needs.items()}


def screens_of(needs, owner_of):
    """The screens the game may ask for, each with the groups that hold the files it needs (a
    round's frame and music come from the groups that first needed them)."""
    uses = {"Welcom2": ["Welcom"]}
    for group in needs:
        uses[group] = ["RoundFrame", group] if ROUND.match(group) else [group]
    screens = {}
    for screen, groups in uses.items():
        holders = {owner_of(name) for group in groups for name in needs[group]}
        screens[screen] = [group for group in needs if group in holders]
    return screens


def hashed(name, data):
    stem, dot, extension = name.rpartition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:HASH_LENGTH]}.{extension}"


def bundle(files):
    """One download: the list of its files (path, size) as JSON behind its length, then the bodies."""
    index = json.dumps([[path, len(body)] for path, body in files], separators=(",", ":")).encode()
    return struct.pack("<I", len(index)) + index + b"".join(body for _, body in files)


class Page:
    def __init__(self, out):
        self.out = out
        self.written = []

    def write(self, name, data, compress=True):
        target = self.out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        self.written.append(name)
        if compress:
            (self.out / (name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
            brotli = subprocess.run(["brotli", "-c", "-q", "11", "-"], input=data,
                                    capture_output=True, check=True)
            (self.out / (name + ".br")).write_bytes(brotli.stdout)

    def write_hashed(self, name, data):
        name = hashed(name, data)
        self.write(name, data)
        return name


def assemble(root, game, out):
    resources = Resources(root / "Resources")
    order, needs = needs_of_screens(root, resources)
    shipped = sorted(str(path.relative_to(resources.folder)) for path in resources.folder.rglob("*")
                     if path.is_file() and not str(path.relative_to(resources.folder)).startswith(NOT_SHIPPED))
    # A file goes to the first group needing it (a picture by its plain name, whichever set
    # named it); what no screen names streams last.
    owner = {}
    for group in order:
        for name in needs[group]:
            owner.setdefault(resources.plain(name), group)
    rest = [name for name in shipped if resources.plain(name) not in owner]
    for name in rest:
        owner[resources.plain(name)] = "Rest"

    if out.exists():
        shutil.rmtree(out)
    page = Page(out)
    groups = []
    for group in order + (["Rest"] if rest else []):
        names = [name for name, first in owner.items() if first == group]
        parts = {}
        for part in ("files", "1x", "2x"):
            if part == "files":
                sources = [name for name in names if not PICTURE.search(name)]
            else:
                sources = [resources.in_set(name, part) for name in names if PICTURE.search(name)]
            files = [(source, (resources.folder / source).read_bytes()) for source in sources]
            if files:
                data = bundle(files)
                parts[part] = {"url": page.write_hashed(f"files/{group}-{part}.bin", data),
                               "bytes": len(data), "files": [name for name, _ in files]}
        groups.append({"name": group, **parts})

    code = page.write_hashed("twenty-tricks.js", (game / "twenty-tricks.js").read_bytes())
    wasm = page.write_hashed("twenty-tricks.wasm", (game / "twenty-tricks.wasm").read_bytes())
    source = root / "platform/web/page"
    script = (source / "page.js").read_text(encoding="utf-8")
    style = (source / "page.css").read_text(encoding="utf-8")
    if "</script" in script or "</style" in style:
        raise Fault("page.js or page.css holds a closing tag and cannot be written into index.html")
    for icon in sorted((source / "icons").iterdir()):
        page.write(f"icons/{icon.name}", icon.read_bytes(), compress=False)
    page.write("manifest.webmanifest", (source / "manifest.webmanifest").read_bytes())

    build = {"code": code, "codeBytes": (game / "twenty-tricks.js").stat().st_size, "wasm": wasm,
             "wasmBytes": (game / "twenty-tricks.wasm").stat().st_size, "groups": groups,
             "screens": screens_of(needs, lambda name: owner[resources.plain(name)])}
    version = hashlib.sha256(json.dumps(build, sort_keys=True).encode()).hexdigest()[:HASH_LENGTH]
    build["version"] = version
    html = (source / "index.html").read_text(encoding="utf-8")
    values = {"PAGE_SCRIPT": script, "PAGE_STYLE": style, "GAME_CODE": code,
              "BUILD": json.dumps(build, separators=(",", ":")).replace("</", "<\\/")}
    missing = [name for name in values if f"@{name}@" not in html]
    if missing:
        raise Fault(f"{source / 'index.html'} has no @{missing[0]}@")
    html = re.sub(r"@([A-Z_]+)@", lambda match: values.get(match.group(1), match.group(0)), html)
    page.write("index.html", html.encode())
    shell = ["./", "index.html", "manifest.webmanifest", code, wasm] + [
        name for name in page.written if name.startswith("icons/")]
    worker = (source / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@TT_WEB_VERSION@", version).replace("@TT_WEB_SHELL@", json.dumps(shell))
    page.write("sw.js", worker.encode())
    return build


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, required=True, help="the repository")
    parser.add_argument("--game", type=Path, required=True, help="where twenty-tricks.js and .wasm are")
    parser.add_argument("--out", type=Path, required=True, help="the page's folder (replaced)")
    arguments = parser.parse_args()
    try:
        build = assemble(arguments.root.resolve(), arguments.game.resolve(), arguments.out.resolve())
    except (Fault, OSError, json.JSONDecodeError, subprocess.CalledProcessError) as error:
        print(f"assemble_page: {error}", file=sys.stderr)
        return 1
    first = build["groups"][0]
    print(f"assemble_page: {len(build['groups'])} groups; the title's: "
          + ", ".join(f"{part} {first[part]['bytes']} bytes" for part in ("files", "1x", "2x") if part in first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
