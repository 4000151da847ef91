#!/usr/bin/env python3
"""Turns the benchmark results (Google Benchmark JSON files, whole_game.json, bunnymark.json,
idle_cpu.json, web.json) into docs/performance.md: one row per scene, the whole-game figures, the
two picture sets, the side-by-side ratios, the still screen's CPU time and the browser build's
download, start and frames, each against its target, with the machine they were measured on.

    bench/report.py --results build/bench/results --out docs/performance.md
"""
import argparse
import datetime
import glob
import json
import os
import platform
import re
import struct
import subprocess

ROUND_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes",
                           "RoundTable.h")


def table_rounds():
    """The rounds of the round table, by its rows' ".scene = RoundN::scene" lines."""
    with open(ROUND_TABLE, encoding="utf-8") as table:
        return re.findall(r"\.scene = (Round[0-9]+)::scene", table.read())


SCENES = ["MainScene", "Welcom", "Welcom2", "SelectScene", "Finish"] + table_rounds()
SCENE_TITLES = {"MainScene": "title", "Welcom": "intro page 1", "Welcom2": "intro page 2",
                "SelectScene": "level select", "Finish": "finale"}
UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources")
# The folders of pictures, each with its twice-the-resolution twin beside it.
PICTURE_FOLDERS = ["image", "tps", "fonts"]


def load_benchmarks(results):
    """Median (or only) run of every benchmark, by name, from every bench_*.json."""
    found = {}
    for path in sorted(glob.glob(os.path.join(results, "bench_*.json"))):
        with open(path, encoding="utf-8") as source:
            data = json.load(source)
        for entry in data.get("benchmarks", []):
            name = entry.get("run_name", entry["name"]).split("/iterations:")[0]
            if entry.get("run_type") == "aggregate":
                if entry.get("aggregate_name") != "median":
                    continue
            elif name in found:
                continue  # a median of the repetitions wins over any single run
            entry = dict(entry)
            entry["ms"] = entry["real_time"] * UNIT_TO_MS[entry.get("time_unit", "ns")]
            entry["program"] = os.path.basename(path)[:-5]
            found[name] = entry
    return found


def load_json(results, name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def machine():
    def first(command):
        try:
            return subprocess.run(command, capture_output=True, text=True,
                                  check=False).stdout.strip()
        except OSError:
            return ""
    cpu = ""
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    memory = ""
    with open("/proc/meminfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("MemTotal"):
                memory = f"{int(line.split()[1]) / 1024 / 1024:.0f} GiB"
                break
    system = platform.platform()
    if os.path.exists("/etc/os-release"):
        with open("/etc/os-release", encoding="utf-8") as release:
            for line in release:
                if line.startswith("PRETTY_NAME="):
                    system = line.split("=", 1)[1].strip().strip('"') + ", Linux " + \
                        platform.release()
    mesa = first(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"])
    compiler = first(["c++", "--version"]).splitlines()
    return {
        "cpu": f"{cpu}, {os.cpu_count()} logical cores",
        "memory": memory,
        "system": system,
        "graphics": f"Mesa llvmpipe (software rasterizer), Mesa {mesa}" if mesa else "Mesa llvmpipe",
        "compiler": compiler[0] if compiler else "",
    }


def ms(entry, digits=2):
    return "n/a" if entry is None else f"{entry['ms']:.{digits}f}"


def verdict(value, limit, below=True):
    if value is None:
        return "not measured"
    return "met" if (value < limit if below else value >= limit) else "**missed**"


def scene_table(bench):
    lines = [
        "| Scene | Warm build (ms) | Cold build (ms) | Update per frame (us) | Busiest timeline |"
        " Draw per frame (ms) | Plain loop (ms) | Draw / plain | Textures after leaving (KiB) |",
        "|---|---:|---:|---:|---|---:|---:|---:|---:|",
    ]
    misses = []
    for scene in SCENES:
        warm, cold = bench.get(f"build_warm/{scene}"), bench.get(f"build_cold/{scene}")
        update, draw = bench.get(f"update/{scene}"), bench.get(f"draw/{scene}")
        plain, textures = bench.get(f"plain_draw/{scene}"), bench.get(
            f"textures_after_leave/{scene}")
        if not any((warm, cold, update, draw, plain, textures)):
            continue
        ratio = "n/a"
        if draw and plain and plain["ms"] > 0:
            ratio = f"{draw['ms'] / plain['ms']:.2f}"
            if draw["ms"] / plain["ms"] > 1.1:
                misses.append(f"{scene}: draw {ratio}x the plain loop (target 1.1x)")
        held = "n/a"
        if textures and "texture_bytes" in textures:
            held = f"{textures['texture_bytes'] / 1024:.0f}"
            if "baseline_bytes" in textures:
                held += f" (stack {textures['baseline_bytes'] / 1024:.0f})"
                if scene.startswith("Round") and \
                        textures["texture_bytes"] != textures["baseline_bytes"]:
                    misses.append(f"{scene}: textures left behind after the round")
        for figure, entry, limit in (("warm build", warm, 16), ("cold build", cold, 60),
                                     ("update", update, 0.2), ("draw", draw, 4)):
            if entry is not None and entry["ms"] >= limit:
                misses.append(f"{scene}: {figure} {entry['ms']:.2f} ms (target {limit} ms)")
        title = scene + (f" ({SCENE_TITLES[scene]})" if scene in SCENE_TITLES else "")
        lines.append(
            f"| {title} | {ms(warm)} | {ms(cold)} | "
            f"{'n/a' if update is None else format(update['ms'] * 1000, '.1f')} | "
            f"{(update or {}).get('label', '') or 'n/a'} | {ms(draw)} | {ms(plain)} | {ratio} | "
            f"{held} |")
    return lines, misses


def picture_set(suffix):
    """Files, bytes on disk and bytes decoded (RGBA) of one picture set."""
    files = disk = decoded = 0
    for folder in PICTURE_FOLDERS:
        for root, _, names in os.walk(os.path.join(RESOURCES, folder + suffix)):
            for name in names:
                if not name.endswith(".png"):
                    continue
                path = os.path.join(root, name)
                with open(path, "rb") as picture:
                    header = picture.read(24)
                width, height = struct.unpack(">II", header[16:24])
                files += 1
                disk += os.path.getsize(path)
                decoded += width * height * 4
    return files, disk, decoded


def picture_sets_section(bench):
    mib = 1024 * 1024
    plain, double = picture_set(""), picture_set("@2x")
    lines = ["## The two picture sets", "",
             "A screen of 1.5 or more pixels per design unit (a window of 1440 x 960 or more, a "
             "phone's or a browser's high-density display) shows the double set, drawn from the "
             "same SVG sources at twice the resolution (`image@2x/`, `tps@2x/`, `fonts@2x/`), and "
             "rasterises text at twice its size; sizes and positions stay in design units. The "
             "whole set decoded is what every picture of it would take in texture memory at "
             "once; a scene on the stage holds its own pictures, the fonts and the transition "
             "sheet (which alone is 4.7 MiB plain and 18.9 MiB double). The cold build empties "
             "the texture and sprite-frame caches first (target: under 60 ms).", "",
             "| Set | Pictures | On disk (MiB) | Whole set decoded (MiB) |", "|---|---:|---:|---:|",
             f"| plain (1 pixel per unit) | {plain[0]} | {plain[1] / mib:.2f} | "
             f"{plain[2] / mib:.1f} |",
             f"| double (2 pixels per unit) | {double[0]} | {double[1] / mib:.2f} | "
             f"{double[2] / mib:.1f} |", ""]
    rows, misses, busiest = [], [], None
    for scene in SCENES:
        cold, cold2 = bench.get(f"build_cold/{scene}"), bench.get(f"build_cold_2x/{scene}")
        held, held2 = bench.get(f"textures_on_stage/{scene}"), bench.get(
            f"textures_on_stage_2x/{scene}")
        if not any((cold2, held, held2)):
            continue
        if cold2 and (busiest is None or cold2["ms"] > busiest[1]["ms"]):
            busiest = (scene, cold2, cold)
        if cold2 and cold2["ms"] >= 60:
            misses.append(f"{scene}: cold build with the double set {cold2['ms']:.1f} ms "
                          "(target 60 ms)")
        texture = lambda entry: "n/a" if not entry or "texture_bytes" not in entry else \
            f"{entry['texture_bytes'] / mib:.1f}"
        rows.append(f"| {scene} | {texture(held)} | {texture(held2)} | {ms(cold)} | "
                    f"{ms(cold2)} |")
    if rows:
        lines += ["| Scene | Textures on stage, plain (MiB) | Textures on stage, double (MiB) |"
                  " Cold build, plain (ms) | Cold build, double (ms) |",
                  "|---|---:|---:|---:|---:|"] + rows + [""]
    if busiest:
        scene, cold2, cold = busiest
        lines += [f"The busiest cold build is {scene}'s: {ms(cold)} ms with the plain set, "
                  f"{ms(cold2)} ms with the double set.", ""]
    lines += ["That a window of 1920 x 1280 shows detail a plain enlargement of the 960 x 640 "
              "frame lacks is checked by `tests/render/SharpnessTest.cpp`: the level select drawn "
              "offscreen at 1920 x 1280 has more than twice the edge energy (mean squared step "
              "between neighbouring pixels) of its 960 x 640 frame enlarged bilinearly.", ""]
    return lines, misses


def idle_section(idle):
    programs = idle.get("programs", {})
    lines = ["## A still screen", "",
             "CPU time over "
             f"{idle.get('seconds', 10):.0f} seconds with nothing moving, each program in turn in "
             "one virtual display (Xvfb, the software rasterizer) in a 960 x 640 window, as a "
             "share of one core (all threads, user and system), beside what the display server "
             "spent meanwhile. Ours steps its fixed 60 Hz clock every frame but draws and presents "
             "only the frames whose picture changed; LOVE 11 and SFML 2.5 draw one still picture "
             "every frame at 60 frames a second, as their loops do (bench/peers/still/). The title "
             "is not still: its logo rocks on a looping timeline, so it is drawn every frame. "
             "Target: the still level select under 3% of one core.", "",
             "| Program | CPU (% of one core) | Display server (%) |", "|---|---:|---:|"]
    for key in ("ours-select", "ours-title", "ours-round", "love", "sfml"):
        run = programs.get(key)
        if run:
            lines.append(f"| {run['title']} | {run['cpu_percent']:.1f} | "
                         f"{run['display_percent']:.1f} |")
    lines.append("")
    misses = []
    select = programs.get("ours-select")
    if select and select["cpu_percent"] >= 3:
        misses.append(f"still level select: {select['cpu_percent']:.1f}% of one core (target 3%)")
    return lines, misses


MIB = 1048576
# What the page downloads, by kind, in the order a person's first visit needs it (every file
# names its hash; the bundles hold a screen's layouts and sounds, or its pictures in one set).
WEB_FILES = [("index.html", "the page, its script and style inside"),
             ("twenty-tricks.wasm", "the game's code (WebAssembly)"),
             ("twenty-tricks.js", "its JavaScript glue"),
             ("title: files", "the title's layouts, sounds, fonts and sheet"),
             ("title: 1x", "the title's plain pictures (under 1.5 screen pixels a design unit)"),
             ("title: 2x", "the title's double pictures (from 1.5 up: phones)"),
             ("the rest: files", "every other screen's layouts and sounds, streamed"),
             ("the rest: 1x", "their plain pictures"), ("the rest: 2x", "their double pictures"),
             ("sw.js", "the service worker")]
WEB_SCREENS = [("desktop", "a desktop page (960 x 640, plain pictures)"),
               ("phone", "a phone (844 x 390 at 3 device pixels a CSS pixel, double pictures)")]
# A phone on a mobile network: [key, what, target, unit].
MOBILE_FIGURES = [
    ("title_drawn_ms", "navigation to the title drawn", None, "ms"),
    ("title_answers_tap_ms", "navigation to the title answering a tap", {"4g": 2500, "slow": 8000}, "ms"),
    ("bytes_before_title", "bytes that crossed the line before the title", {"4g": 1.5e6, "slow": 1.5e6}, "MB"),
    ("first_visit_bytes", "the whole first visit (every file of its picture set)", None, "MB"),
    ("everything_arrived_ms", "navigation to every file arrived", None, "ms"),
    ("second_visit_title_drawn_ms", "a second visit: navigation to the title drawn",
     {"4g": 500, "slow": 500}, "ms"),
    ("second_visit_answers_tap_ms", "a second visit: navigation to the title answering a tap", None, "ms"),
]
MOBILE_NETWORKS = [("4g", "4G: 9 Mbit/s, 150 ms"), ("slow", "slow mobile: 1.6 Mbit/s, 150 ms")]


def amount(value, unit):
    return f"{value / 1e6:.2f} MB" if unit == "MB" else f"{value:.0f} ms"


def mobile_lines(mobile):
    lines = ["", "A phone's first visit and, once everything has arrived, its second, on an emulated "
             "mobile network with the CPU four times slower (the DevTools protocol's "
             "`Network.emulateNetworkConditions` and `Emulation.setCPUThrottlingRate`), medians "
             f"of {mobile[next(iter(mobile))].get('runs', 1)} run(s). The title answers a tap when "
             "its play button's sound is heard; the files are served compressed, as a host does.",
             "", "| Figure | " + " | ".join(what for _, what in MOBILE_NETWORKS) + " | Target |",
             "|---|" + "---:|" * len(MOBILE_NETWORKS) + "---|"]
    misses = []
    for key, what, target, unit in MOBILE_FIGURES:
        cells, aims = [], []
        for network, _ in MOBILE_NETWORKS:
            value = mobile.get(network, {}).get(key)
            shown = "not measured" if value is None else amount(value, unit)
            if target and value is not None:
                limit = target[network]
                if value >= limit:
                    misses.append(f"the browser build on {network}: {what}: {amount(value, unit)} "
                                  f"(target {amount(limit, unit)})")
                shown += f" ({verdict(value, limit)})"
            cells.append(shown)
        if target:
            aims = sorted({amount(limit, unit) for limit in target.values()})
        lines.append(f"| {what} | " + " | ".join(cells) + f" | {', '.join(aims)} |")
    return lines, misses


def web_section(web):
    files = web["download"]
    visits = web.get("first_visit", {})
    busy, native = web["busiest_round"], web.get("native_window")
    lines = ["## In the browser", "",
             f"The WebAssembly build (`scripts/build-web.sh`) served on 127.0.0.1 as a static host "
             f"serves it (brotli, a year for hashed names) and opened in Debian's headless Chromium "
             f"{web['chromium']}, WebGL drawn by its software renderer (SwiftShader), with a fresh "
             "profile (tests/web/measure.mjs). A page downloads the program and the title's files "
             "in the picture set its screen shows first; the rest streams after the title.", "",
             "| Files | What | Count | Bytes (MB) | gzip (MB) | brotli (MB) |",
             "|---|---|---:|---:|---:|---:|"]
    for name, what in WEB_FILES:
        f = files.get(name)
        if f:
            lines.append(f"| {name} | {what} | {f.get('files', 1)} | {f['bytes'] / 1e6:.3f} | "
                         f"{f['gzip'] / 1e6:.3f} | {f['brotli'] / 1e6:.3f} |")
    lines += ["", "| Figure | Measured | Target | |", "|---|---:|---:|---|"]
    misses = []
    for key, screen in WEB_SCREENS:
        visit = visits.get(key)
        if not visit:
            continue
        lines.append(f"| First visit of {screen} on 127.0.0.1: before the title; with every file "
                     f"arrived and the offline copy kept | {visit['bytes_to_title'] / 1e6:.2f} MB; "
                     f"{visit['bytes_with_offline_copy'] / 1e6:.2f} MB | under 8 MB | "
                     f"{verdict(visit['bytes_with_offline_copy'] / 1e6, 8)} |")
        if visit["bytes_with_offline_copy"] >= 8e6:
            misses.append(f"the browser build's first download on {key}: "
                          f"{visit['bytes_with_offline_copy'] / 1e6:.2f} MB (target 8 MB)")
    for key, screen in (("first_title_frame", "a desktop page (960 x 640)"),
                        ("first_title_frame_phone", "a phone (844 x 390, 3 device pixels)")):
        title = web.get(key)
        if not title:
            continue
        runs = ", ".join(f"{t:.0f}" for t in title["runs"])
        lines.append(f"| Navigation to the first drawn title frame on {screen}, nothing cached, "
                     f"127.0.0.1 (runs: {runs} ms) | {title['median_ms']:.0f} ms | under 2000 ms | "
                     f"{verdict(title['median_ms'], 2000)} |")
        if title["median_ms"] >= 2000:
            misses.append(f"the browser build's first title frame ({key}): "
                          f"{title['median_ms']:.0f} ms (target 2 s)")
    if web.get("phone_on_mobile_networks"):
        more, missed = mobile_lines(web["phone_on_mobile_networks"])
        lines += more
        misses += missed
    lines.append("")
    lines += [f"{busy['round']}, the round with the costliest frames, kept busy as a player does "
              "(the accelerator tapped twice: the boy skating, the gauge and the rink moving) "
              f"for five seconds at {web['viewport']['width']} x {web['viewport']['height']}. The "
              "page's step and draw is the game's own work on the page's thread, the drawing "
              "handed to the GPU process; the CPU time per frame counts every process of the "
              "browser, or every thread of the native game in its window under Xvfb (Mesa's "
              "software rasterizer), as both draw every pixel on the CPU.",
              "", "| Figure | In the page | Native window |", "|---|---:|---:|"]
    native_cpu = f"{native['cpu_ms_per_frame']:.1f} ms" if native else "not measured"
    native_rss = f"{native['resident_mib']:.0f} MiB" if native else "not measured"
    lines += [f"| Step and draw on the game's thread, median (99th percentile) | "
              f"{busy['step_and_draw_median_ms']:.1f} ms ({busy['step_and_draw_p99_ms']:.1f} ms) "
              f"| |",
              f"| Interval between displayed frames, median | {busy['interval_median_ms']:.1f} ms | "
              f"|",
              f"| Frames of the game's 60 Hz clock stepped a second | "
              f"{busy['frames_per_second']:.1f} | |",
              f"| CPU time per frame, all processes and threads | "
              f"{busy['cpu_ms_per_frame']:.1f} ms | {native_cpu} |"]
    resident = busy["resident_mib"]
    lines.append(f"| Memory: the game's WebAssembly memory, the page's JavaScript heap | "
                 f"{busy['wasm_memory_mib']:.0f} MiB, {busy['js_heap_mib']:.1f} MiB | |")
    parts = ", ".join(f"{kind} {mib:.0f} MiB" for kind, mib in sorted(resident.items()))
    lines.append(f"| Resident memory: the page's renderer; the game's process | "
                 f"{resident.get('renderer', 0):.0f} MiB (the whole browser: {parts}) | "
                 f"{native_rss} |")
    lines.append("")
    lines += engines_lines(web.get("engines"))
    return lines, misses

ENGINE_TITLES = (("chromium", "Chromium (headless)"), ("firefox", "Firefox ESR (Xvfb)"),
                 ("webkit", "WebKitGTK MiniBrowser (Xvfb)"))

def engines_lines(engines):
    if not engines:
        return []
    names = [(key, title) for key, title in ENGINE_TITLES if key in engines]
    rows = [("Navigation to the first drawn title frame, nothing cached, median",
             lambda e: f"{e['first_title_frame_median_ms']:.0f} ms"),
            ("Busiest round: frames drawn a second", lambda e: f"{e['frames_per_second']:.1f}"),
            ("Busiest round: the game's 60 Hz clock, steps a second",
             lambda e: f"{e['game_steps_per_second']:.1f}"),
            ("Resident memory of the engine's processes; the game's WebAssembly memory",
             lambda e: f"{e['browser_resident_mib']:.0f} MiB; {e['wasm_memory_mib']:.0f} MiB")]
    lines = ["The same page in each browser engine a phone has (tests/web/measure.mjs through "
             "tests/web/engines.mjs), 960 x 640, every engine drawing WebGL in software: "
             "Chromium with SwiftShader, Firefox and WebKit with Mesa's llvmpipe under Xvfb. "
             "The busiest round is played by the mouse as above.", "",
             "| Figure | " + " | ".join(title for _, title in names) + " |",
             "|---|" + "---:|" * len(names)]
    for label, cell in rows:
        lines.append(f"| {label} | " + " | ".join(cell(engines[key]) for key, _ in names) + " |")
    lines.append("")
    return lines

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--results", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    bench = load_benchmarks(args.results)
    whole = load_json(args.results, "whole_game.json") or {}
    bunny = load_json(args.results, "bunnymark.json") or {}
    idle = load_json(args.results, "idle_cpu.json") or {}
    web = load_json(args.results, "web.json")
    host = machine()

    out = ["# Performance", "",
           "Written by `bench/run-benchmarks.sh` (do not edit by hand; run it again). "
           "Times are medians of repeated runs, real (wall-clock) time.", "",
           f"Measured on {datetime.date.today().isoformat()}:", "",
           f"- CPU: {host['cpu']}; memory {host['memory']}",
           f"- System: {host['system']}",
           f"- Graphics: {host['graphics']} (no GPU: every pixel is drawn by the CPU)",
           f"- Compiler: {host['compiler']}, Release build", ""]

    out += ["## Every scene", "",
            "Targets: warm build under 16 ms, cold build (texture and sprite-frame caches "
            "emptied) under 60 ms, update (actions, schedules, timelines, touch dispatch with a "
            "finger dragged across) under 0.2 ms per frame while the scene's busiest timeline "
            "runs, draw under 4 ms per frame offscreen at 960 x 640. The plain loop draws the same "
            "triangles from one vertex buffer with one call per texture: the limit for our "
            "renderer (target: within 1.1x). The last column is the texture memory still held "
            "after the scene was left and the cache purged, beside what the scenes still on the "
            "stack hold; for a round the two must be equal.", ""]
    table, misses = scene_table(bench)
    out += table + [""]

    launch = bench.get("launch_to_first_title_frame")
    gesture = {key: bench.get(f"gesture/{key}") for key in
               ("builtin_near", "builtin_worst", "all_near", "all_worst")}
    worst_gesture = max((g["ms"] for g in gesture.values() if g), default=None)
    shots, frames = whole.get("screenshots_only"), whole.get("every_frame")
    out += ["## The whole game", "",
            "| Figure | Measured | Target | |", "|---|---:|---:|---|"]
    out.append(f"| Launch to the first drawn title frame | {ms(launch, 1)} ms | under 300 ms | "
               f"{verdict(launch and launch['ms'], 300)} |")
    if shots:
        out.append(f"| Headless playthrough of all twenty rounds, drawing only for screenshots | "
                   f"{shots['times_real_time']:.0f}x real time ({shots['game_seconds']:.0f} s of "
                   f"play in {shots['wall_seconds']:.2f} s) | at least 100x | "
                   f"{verdict(shots['times_real_time'], 100, below=False)} |")
    if frames:
        out.append(f"| The same, drawing every frame (`--render`) | "
                   f"{frames['times_real_time']:.1f}x real time (in {frames['wall_seconds']:.1f} s)"
                   f" | at least 5x | {verdict(frames['times_real_time'], 5, below=False)} |")
    if shots and frames:
        peak = max(shots["peak_rss_mib"], frames["peak_rss_mib"])
        out.append(f"| Peak resident memory of the playthrough | {shots['peak_rss_mib']:.0f} MiB "
                   f"({frames['peak_rss_mib']:.0f} MiB drawing every frame) | under 150 MB | "
                   f"{verdict(peak * 1.048576, 150)} |")
    if worst_gesture is not None:
        parts = ", ".join(f"{key.replace('_', ' ')} {g['ms'] * 1000:.1f} us"
                          for key, g in gesture.items() if g)
        out.append(f"| Recognition of a 128-point stroke (worst of: {parts}) | "
                   f"{worst_gesture * 1000:.1f} us | under 50 us | "
                   f"{verdict(worst_gesture * 1000, 50)} |")
    out.append("")
    if worst_gesture is not None:
        out += ["The recognizer matches the templates that its bound cannot rule out one at a "
                "time, with the plain golden-section search. It once matched four at a time in "
                "vector registers along a precomputed search; measured side by side on a busy "
                "machine (medians), the plain matching takes about 1.6 times as long: 42 us "
                "against 26 us for the harder stroke against the built-in templates, 55 us "
                "against 35 us for the slower one against every shipped template.", ""]

    sets, set_misses = picture_sets_section(bench)
    out += sets
    misses += set_misses

    out += ["## Side by side", "", "Each pair was measured in the same run.", "",
            "| Comparison | Ours | Limit or peer | Ratio | Target | |",
            "|---|---:|---:|---:|---:|---|"]
    ours_draw, plain_draw = bench.get("BM_NodeTreeThroughGlRenderer"), bench.get(
        "BM_PlainLoopOneDrawCall")
    if ours_draw and plain_draw:
        ratio = ours_draw["ms"] / plain_draw["ms"]
        out.append(f"| 10,000 rotated sprites drawn offscreen: node tree and renderer against one "
                   f"buffer and one call | {ms(ours_draw)} ms | {ms(plain_draw)} ms | "
                   f"{ratio:.2f}x | 1.1x | {verdict(ratio, 1.1 + 1e-9)} |")
    for ours_name, flat_name, what, judged in (
            ("actions/manager_one_move", "actions/flat_loop_one_move",
             "10,000 running actions (one move a node): action manager against a flat loop "
             "writing into the same nodes", True),
            ("actions/manager", "actions/flat_loop_nodes",
             "10,000 nodes each repeating a move, a turn and the move back (40,000 action "
             "objects): action manager against a flat loop writing into the same nodes", True),
            ("actions/manager", "actions/flat_loop_array",
             "the same, against the interpolation alone written into a float array", False)):
        ours, flat = bench.get(ours_name), bench.get(flat_name)
        if ours and flat:
            ratio = ours["ms"] / flat["ms"]
            out.append(f"| {what} | {ms(ours, 3)} ms | {ms(flat, 3)} ms | {ratio:.1f}x | "
                       f"{'2x' if judged else '(reference)'} | "
                       f"{verdict(ratio, 2) if judged else ''} |")
            if judged and ratio >= 2:
                misses.append(f"{ours_name}: {ratio:.1f}x the flat loop (target 2x)")
    out.append("")
    if bench.get("actions/manager_one_move"):
        out += ["Every action steps itself: the action manager no longer keeps a copy of a "
                "plain move's, turn's or scale's clock to step it without the action. That copy "
                "made the one-move case about three times as fast (0.12 ms against 0.36 ms for "
                "10,000 moving nodes in the fastest of side-by-side runs on a busy machine, 0.17 "
                "ms against 0.70 ms in the median), which is what that case's 2x target now "
                "costs; what the game's own scenes spend on a frame is the update column of the "
                "scene table above.", ""]

    if bunny:
        out += ["## Bunnymark", "",
                "N bunnies, each a node moving, bouncing off the edges and rotating, drawn every "
                "frame, vsync off; median and 99th-percentile frame time. The window runs under a "
                "virtual display (Xvfb) on the software rasterizer; LOVE 11 draws with one "
                "SpriteBatch, SFML 2.5 with one vertex array (bench/peers/).", "",
                "| Program | Bunnies | Median (ms) | 99th percentile (ms) |", "|---|---:|---:|---:|"]
        programs = bunny.get("programs", {})
        for key, title in (("ours-window", "Twenty Tricks' engine, window"),
                           ("love", "LOVE 11, window"), ("sfml", "SFML 2.5, window"),
                           ("ours-offscreen", "Twenty Tricks' engine, offscreen")):
            run = programs.get(key)
            if run:
                out.append(f"| {title} | {bunny['bunnies']:,} | {run['median_ms']:.2f} | "
                           f"{run['p99_ms']:.2f} |")
        most = programs.get("ours-max", {})
        if "max_bunnies" in most:
            out += ["", f"The largest number of bunnies our engine keeps at 60 frames a second in "
                        f"the window: **{most['max_bunnies']:,}** (median of "
                        f"{bunny.get('repeat', 1)} runs of {bunny.get('frames', 0)} frames for "
                        f"the table above)."]
        ours = programs.get("ours-window")
        peers = [programs.get(k) for k in ("love", "sfml") if programs.get(k)]
        if ours and peers:
            ahead = all(ours["median_ms"] < p["median_ms"] for p in peers)
            out += ["", "Ahead of both peers at the same number of bunnies: " +
                    ("yes." if ahead else "**no**.")]
            if not ahead:
                misses.append("bunnymark: not ahead of both peers")
        out.append("")

    if idle:
        still, still_misses = idle_section(idle)
        out += still
        misses += still_misses

    if web:
        browser, browser_misses = web_section(web)
        out += browser
        misses += browser_misses

    rest = [(name, entry) for name, entry in sorted(bench.items())
            if not name.split("/")[0] in ("build_warm", "build_cold", "build_cold_2x", "update",
                                          "draw", "plain_draw", "textures_after_leave",
                                          "textures_on_stage", "textures_on_stage_2x", "gesture",
                                          "actions")
            and name not in ("launch_to_first_title_frame", "BM_NodeTreeThroughGlRenderer",
                             "BM_PlainLoopOneDrawCall")]
    if rest:
        out += ["## Other benchmarks", "", "| Program | Benchmark | Median (ms) |", "|---|---|---:|"]
        out += [f"| {e['program']} | {name} | {e['ms']:.4f} |" for name, e in rest]
        out.append("")

    if launch is not None and launch["ms"] >= 300:
        misses.append("launch over 300 ms")
    if shots and shots["times_real_time"] < 100:
        misses.append(f"playthrough {shots['times_real_time']:.0f}x real time (target 100x)")
    if frames and frames["times_real_time"] < 5:
        misses.append(f"playthrough drawing every frame {frames['times_real_time']:.1f}x real "
                      "time (target 5x)")
    for name, run in (("", shots), (" drawing every frame", frames)):
        if run and run["peak_rss_mib"] * 1.048576 >= 150:
            misses.append(f"peak memory of the playthrough{name}: "
                          f"{run['peak_rss_mib'] * 1.048576:.0f} MB (target 150 MB)")
    if worst_gesture is not None and worst_gesture * 1000 >= 50:
        misses.append("stroke recognition over 50 us")
    out += ["## Targets missed", ""]
    out += [f"- {miss}" for miss in misses] if misses else ["None."]
    out.append("")
    with open(args.out, "w", encoding="utf-8") as target:
        target.write("\n".join(out))


if __name__ == "__main__":
    main()
