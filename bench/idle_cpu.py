#!/usr/bin/python3
"""CPU time on a still screen: ours beside two peers that draw one still picture, in one run.

Every program runs in turn in one virtual display (Xvfb, Mesa's software GL) in a 960 x 640
window; after it has settled, the CPU time it uses (all its threads, user and system) and the
display server's are read from /proc over --seconds of wall time. Ours shows the level select,
the title once its opening has run, and an animating round (round 3, whose snowman sways
without end, drawn every frame) for reference; LOVE 11 and SFML 2.5 draw the level select's
background every frame at 60 frames a second (bench/peers/still/).

    bench/idle_cpu.py --game build/release/platform/twenty-tricks [--seconds 10] [--json F]

Needs the bench peers (scripts/install-deps.sh --with-bench-peers).
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
PICTURE = ROOT / "Resources" / "image" / "select" / "background.png"
DISPLAY = ":96"
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    """User and system clock ticks of a process, all its threads together."""
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_for_display(env):
    for _ in range(100):
        if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def measure(command, env, settle, seconds, display_pid):
    """Percent of one core the program and the display server use over `seconds`."""
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if program.poll() is not None:
            raise RuntimeError(f"{command[0]} ended early with status {program.returncode}")
        own, display, start = cpu_ticks(program.pid), cpu_ticks(display_pid), time.monotonic()
        time.sleep(seconds)
        own_after, display_after = cpu_ticks(program.pid), cpu_ticks(display_pid)
        wall = time.monotonic() - start
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return {"cpu_percent": 100 * (own_after - own) / TICKS / wall,
            "display_percent": 100 * (display_after - display) / TICKS / wall,
            "seconds": wall}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--json", default="idle_cpu.json")
    args = parser.parse_args()

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="twenty-idle-"))
    sfml = scratch / "still-sfml"
    subprocess.run(["g++", "-std=c++17", "-O2", "-o", str(sfml),
                    str(ROOT / "bench/peers/still/sfml/still.cpp"), "-lsfml-graphics",
                    "-lsfml-window", "-lsfml-system"], check=True)
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=DISPLAY, SDL_AUDIODRIVER="dummy")
    try:
        if not wait_for_display(env):
            sys.exit("idle_cpu: the virtual display did not start")
        game = [args.game, "--save-dir", str(scratch / "save")]
        runs = [
            ("ours-select", "Twenty Tricks, level select", game + ["--start", "SelectScene"], 3),
            ("ours-title", "Twenty Tricks, title after its opening", game, 3),
            ("ours-round", "Twenty Tricks, round 3 animating (reference)",
             game + ["--start", "Round3"], 3),
            ("love", "LOVE 11, one still picture",
             ["love", str(ROOT / "bench/peers/still/love"), "--picture", str(PICTURE)], 3),
            ("sfml", "SFML 2.5, one still picture", [str(sfml), "--picture", str(PICTURE)], 3),
        ]
        results = {"seconds": args.seconds, "programs": {}}
        for key, title, command, settle in runs:
            figures = measure(command, env, settle, args.seconds, xvfb.pid)
            figures["title"] = title
            results["programs"][key] = figures
            print(f"  {title}: {figures['cpu_percent']:.1f}% of one core "
                  f"(display server {figures['display_percent']:.1f}%)")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    pathlib.Path(args.json).write_text(json.dumps(results, indent=2) + "\n")


if __name__ == "__main__":
    main()
