"""Small toolkit over sox: a per-sound workspace that synthesises, filters, mixes and joins audio.

Sections: running sox; the Workspace (generators, processing, mixing); loudness and MP3 encoding.
Everything is rendered at 44.1 kHz mono 32-bit float; noise comes from sox's fixed seed (-R), and any
other randomness from a seeded Python generator, so every run writes the same files.
"""

import array
import math
import os
import re
import subprocess

RATE = 44100
FLOAT_WAV = ["-b", "32", "-e", "floating-point"]


class SoxError(RuntimeError):
    """A sox or lame call failed; carries the command and its message."""


def run(cmd):
    """Runs one command, raising SoxError with its stderr on failure; returns stderr text."""
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise SoxError(f"{' '.join(cmd)}\n{done.stderr.strip()}")
    return done.stderr


def sox(args, warnings):
    """Runs sox with the fixed random seed; clipping warnings are collected for the report."""
    err = run(["sox", "-R", "-V2"] + [str(a) for a in args])
    for line in err.splitlines():
        if "clipped" in line:
            warnings.append(line.strip())


def samples(seconds):
    """Number of samples for a duration at the working rate."""
    return int(round(seconds * RATE))


class Workspace:
    """Temporary folder for one sound; every method returns the path of a new WAV file."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.warnings = []
        self._banks = {}
        self._silences = {}
        os.makedirs(folder, exist_ok=True)

    def path(self, stem="part"):
        """Returns a fresh file name inside the workspace."""
        self.count += 1
        return os.path.join(self.folder, f"{self.count:04d}_{stem}.wav")

    def gen(self, chain, channels=1):
        """Runs a synth chain from nothing; with several channels the chain must remix to mono."""
        out = self.path("gen")
        sox(["-r", RATE, "-c", channels, "-n"] + FLOAT_WAV + [out] + chain.split(), self.warnings)
        return out

    def fx(self, src, chain):
        """Applies an effects chain to a file."""
        out = self.path("fx")
        sox([src] + FLOAT_WAV + [out] + chain.split(), self.warnings)
        return out

    def mix(self, parts, chain=""):
        """Mixes (path, volume[, delay seconds]) parts; shorter parts end in silence."""
        out = self.path("mix")
        args = ["-m"]
        for part in parts:
            path, volume = part[0], part[1]
            delay = part[2] if len(part) > 2 else 0.0
            if delay > 0:
                path = self.fx(path, f"pad {delay}")
            args += ["-v", f"{volume:.4f}", path]
        if len(parts) == 1:
            args = args[1:]
        sox(args + FLOAT_WAV + [out] + chain.split(), self.warnings)
        return out

    def cat(self, paths, chain=""):
        """Joins files end to end."""
        out = self.path("cat")
        sox(list(paths) + FLOAT_WAV + [out] + chain.split(), self.warnings)
        return out

    def silence(self, count):
        """Exactly `count` samples of silence (cached per length)."""
        if count not in self._silences:
            out = self.path("rest")
            sox(["-r", RATE, "-c", 1, "-n"] + FLOAT_WAV + [out, "trim", "0", f"{count}s"],
                self.warnings)
            self._silences[count] = out
        return self._silences[count]

    def fit(self, src, count, release=0.004):
        """Pads or cuts a file to exactly `count` samples, fading the cut so it never clicks."""
        return self.fx(src, f"pad 0 {count}s trim 0 {count}s fade t 0 {count}s {release}")

    def noise(self, seconds, offset=0.0, colour="whitenoise", chain=""):
        """A slice of a long seeded noise bank, so bursts taken at different offsets differ."""
        if colour not in self._banks:
            self._banks[colour] = self.gen(f"synth 6 {colour} gain -15 highpass 20")
        offset = offset % 5.0
        return self.fx(self._banks[colour], f"trim {offset:.4f} {seconds:.4f} {chain}")

    def tone(self, seconds, wave, f1, f2=None, attack=0.002, decay=None, env="l", chain=""):
        """A tone (swept exponentially to f2 when given) with a fade-in and a fade-out."""
        # sox sweeps every wave but the sine wrongly when falling exponentially, so those glide
        # linearly.
        sweep = "/" if wave == "sine" else ":"
        freq = f"{f1:.2f}" if f2 is None else f"{f1:.2f}{sweep}{f2:.2f}"
        decay = seconds if decay is None else min(decay, seconds)
        return self.gen(f"synth {seconds:.4f} {wave} {freq} gain -15 "
                        f"fade {env} {attack} {seconds:.4f} {decay:.4f} {chain}")


def loudest_window_db(path, window=0.05, hop=0.01):
    """RMS in dBFS of the loudest `window` seconds of a file (sox's own windowed figure is
    unreliable for short files)."""
    rate = 22050
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-r", str(rate), "-"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    pcm = array.array("f")
    pcm.frombytes(raw[: len(raw) // 4 * 4])
    sums = [0.0]
    for value in pcm:
        sums.append(sums[-1] + value * value)
    size, step = int(window * rate), int(hop * rate)
    if len(pcm) < size:
        size = max(1, len(pcm))
    loudest = max((sums[i + size] - sums[i]) / size for i in range(0, len(pcm) - size + 1, step))
    return 10 * math.log10(loudest) if loudest > 0 else -120.0


def measure(path):
    """Returns (seconds, peak dBFS, RMS dBFS, loudest 50 ms RMS dBFS, DC offset) of a file."""
    err = run(["sox", path, "-n", "stats"])
    values = {}
    for line in err.splitlines():
        match = re.match(r"^(.*?)\s{2,}(\S+)\s*$", line)
        if match:
            values[match.group(1).strip()] = match.group(2)

    def db(key):
        try:
            return float(values[key])
        except (KeyError, ValueError):
            return -120.0

    return (float(values["Length s"]), db("Pk lev dB"), db("RMS lev dB"), loudest_window_db(path),
            float(values.get("DC offset", 0.0)))


def level_gain(path, loudest_window_db, rms_db, peak_db):
    """Gain in dB that brings a file to the wanted loudness without its peak passing `peak_db`."""
    _, peak, rms, window, _ = measure(path)
    wanted = []
    if loudest_window_db is not None:
        wanted.append(loudest_window_db - window)
    if rms_db is not None:
        wanted.append(rms_db - rms)
    return min(min(wanted), peak_db - peak)


def encode(work, src, dest, gain_db, rate, kbps):
    """Applies the gain, resamples and writes a mono constant-bitrate MP3 with lame; the
    caller has already removed any DC offset."""
    pcm = work.path("pcm16")
    sox([src, "-b", "16", pcm, "gain", f"{gain_db:.2f}", "rate", "-v", rate], work.warnings)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2", pcm, dest])
