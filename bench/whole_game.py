#!/usr/bin/env python3
"""Whole-process figures of the game: the headless playthrough of the built-in demo (the title,
all twenty rounds, the finale) as a multiple of real time, drawing only for its screenshots and
drawing every frame, and the peak resident memory of each run.

    bench/whole_game.py --game build/bench/platform/twenty-tricks --out whole_game.json [--runs 5]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def play_demo(game, render):
    """One playthrough; returns (wall seconds, game seconds, peak resident MiB)."""
    with tempfile.TemporaryDirectory(prefix="twenty-bench-") as work:
        events = os.path.join(work, "events.jsonl")
        command = [game, "--headless", "--save-dir", os.path.join(work, "save"),
                   "--output", os.path.join(work, "screens"), "--events", events]
        if render:
            command.append("--render")
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"whole_game: the demo ended with status {os.waitstatus_to_exitcode(status)}: "
                     + " ".join(command))
        game_seconds = 0.0
        with open(events, encoding="utf-8") as log:
            for line in log:
                game_seconds = max(game_seconds, json.loads(line).get("t", 0.0))
        return wall, game_seconds, usage.ru_maxrss / 1024.0


def measure(game, render, runs):
    plays = [play_demo(game, render) for _ in range(runs)]
    wall = statistics.median(p[0] for p in plays)
    game_seconds = plays[0][1]
    return {
        "runs": runs,
        "wall_seconds": wall,
        "game_seconds": game_seconds,
        "times_real_time": game_seconds / wall,
        "peak_rss_mib": max(p[2] for p in plays),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    results = {
        "screenshots_only": measure(args.game, False, args.runs),
        # Drawing every frame on the software rasterizer takes tens of seconds a run.
        "every_frame": measure(args.game, True, min(args.runs, 3)),
    }
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump(results, out, indent=1)
    for name, figures in results.items():
        print(f"{name}: {figures['times_real_time']:.1f}x real time "
              f"({figures['game_seconds']:.1f} s of play in {figures['wall_seconds']:.2f} s), "
              f"peak {figures['peak_rss_mib']:.0f} MiB")


if __name__ == "__main__":
    main()
