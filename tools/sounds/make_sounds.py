#!/usr/bin/env python3
"""Regenerates every sound of Twenty Tricks under Resources/wav/ and the table in docs/sounds.md.

Usage: tools/sounds/make_sounds.py [--only SUBSTRING] [--jobs N] [--keep DIR]
Needs sox (with MP3 support) and lame: scripts/install-deps.sh --with-asset-tools.

Every file is synthesised here (sox synth, noise, filters, bends); nothing is sampled. Loudness:
music is brought to one RMS level; each effect so that its loudest 50 ms matches the music's
loudest moments, so no effect jumps out; nothing peaks above -1.5 dBFS before encoding.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import EFFECTS  # noqa: E402
from music import TRACKS, render_track  # noqa: E402
from soxkit import SoxError, Workspace, encode, level_gain, measure  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WAV_DIR = os.path.join(ROOT, "Resources", "wav")
DOC = os.path.join(ROOT, "docs", "sounds.md")

PEAK_DB = -1.5
MUSIC_RMS_DB = -19.0
EFFECT_WINDOW_DB = -15.0
EFFECT_MAX_SECONDS = 1.5
LOOP_SECONDS = (8.0, 20.0)
RATE_OUT = 22050
EFFECT_KBPS = 64
MUSIC_KBPS = 80


def make_effect(job, scratch):
    path, about, recipe, loops = job
    work = Workspace(os.path.join(scratch, path.replace("/", "_")))
    rng = random.Random(zlib.crc32(path.encode()))
    wav = work.fx(recipe(work, rng), "highpass 20")
    gain = level_gain(wav, EFFECT_WINDOW_DB, None, PEAK_DB)
    encode(work, wav, os.path.join(WAV_DIR, path), gain, RATE_OUT, EFFECT_KBPS)
    return path, about, "looped effect" if loops else "effect", work.warnings


def make_track(track, scratch):
    work = Workspace(os.path.join(scratch, track.path.replace("/", "_")))
    wav = render_track(work, track)
    gain = level_gain(wav, None, MUSIC_RMS_DB, PEAK_DB)
    encode(work, wav, os.path.join(WAV_DIR, track.path), gain, RATE_OUT, MUSIC_KBPS)
    return track.path, track.about, "music loop", work.warnings


def check(path, kind):
    """Measures a written MP3; returns (seconds, peak, rms, window, problem or "")."""
    seconds, peak, rms, window, offset = measure(os.path.join(WAV_DIR, path))
    problem = ""
    if abs(offset) > 0.01:
        problem = f"DC offset {offset:.3f}"
    if kind == "music loop" and not LOOP_SECONDS[0] <= seconds <= LOOP_SECONDS[1]:
        problem = f"loop of {seconds:.2f} s is outside {LOOP_SECONDS}"
    if kind != "music loop" and seconds >= EFFECT_MAX_SECONDS:
        problem = f"effect of {seconds:.2f} s is not under {EFFECT_MAX_SECONDS} s"
    if peak > -0.5:
        problem = f"peak {peak:.1f} dBFS"
    return seconds, peak, rms, window, problem


def write_doc(rows):
    lines = ["# Sounds", "",
             "Every file under `Resources/wav/` is synthesised by `tools/sounds/make_sounds.py` "
             "(sox and lame; `scripts/install-deps.sh --with-asset-tools`). Run it from anywhere "
             "to rebuild them all; `--only round7` rebuilds the files whose path contains "
             "\"round7\". The output is the same on every run.", "",
             f"All files are mono MP3 at {RATE_OUT} Hz ({EFFECT_KBPS} kbit/s for effects, "
             f"{MUSIC_KBPS} kbit/s for music). Music loops are brought to {MUSIC_RMS_DB:.0f} dBFS "
             f"RMS; effects so that their loudest 50 ms sit at {EFFECT_WINDOW_DB:.0f} dBFS or "
             "lower, just under the music's loudest moments; no file peaks above -1 dBFS.", "",
             "Music loops are built on a beat grid, every note ending inside its own steps, and "
             "their reverb is rendered over two passes so the loop's start already carries the "
             "tail of its end: the last sample runs into the first. Players that honour the "
             "encoder delay and padding in the LAME header loop them without a gap. Lengths "
             "below are as decoded, padding included.", "",
             "| File | What it is | Kind | Length (s) | RMS (dBFS) |",
             "|---|---|---|---|---|"]
    for path, about, kind, seconds, rms in rows:
        lines.append(f"| wav/{path} | {about} | {kind} | {seconds:.2f} | {rms:.1f} |")
    os.makedirs(os.path.dirname(DOC), exist_ok=True)
    with open(DOC, "w", encoding="utf-8") as doc:
        doc.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", default="", help="only files whose path contains this text")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--keep", help="keep the intermediate WAV files in this folder")
    args = parser.parse_args()
    for tool in ("sox", "lame"):
        if shutil.which(tool) is None:
            print(f"error: {tool} not found; run scripts/install-deps.sh --with-asset-tools",
                  file=sys.stderr)
            return 1

    scratch = args.keep or tempfile.mkdtemp(prefix="tt_sounds_")
    jobs = [(make_effect, e) for e in EFFECTS if args.only in e[0]]
    jobs += [(make_track, t) for t in TRACKS if args.only in t.path]
    results, failures = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(make, job, scratch): job for make, job in jobs}
        for future in concurrent.futures.as_completed(futures):
            try:
                results.append(future.result())
            except SoxError as error:
                failures += 1
                print(f"error: {error}", file=sys.stderr)
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)

    order = [e[0] for e in EFFECTS] + [t.path for t in TRACKS]
    results.sort(key=lambda r: order.index(r[0]))
    print(f"{'file':34} {'kind':14} {'sec':>6} {'peak':>6} {'rms':>6} {'50ms':>6}")
    for path, about, kind, warnings in results:
        seconds, peak, rms, window, problem = check(path, kind)
        print(f"{path:34} {kind:14} {seconds:6.2f} {peak:6.1f} {rms:6.1f} {window:6.1f} "
              f"{problem}")
        for warning in warnings:
            print(f"    warning: {warning}")
        failures += bool(problem)

    if not args.only and failures == 0:
        rows = []
        for path, about, kind, _ in results:
            seconds, _, rms, _, _ = check(path, kind)
            rows.append((path, about, kind, seconds, rms))
        write_doc(rows)
    total = sum(os.path.getsize(os.path.join(WAV_DIR, r[0])) for r in results)
    print(f"{len(results)} files, {total / 1e6:.2f} MB, {failures} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
