"""The eight background loops: a melody over bass, chords and drums, each group with its own mood.

Sections: note names and chords; instruments; drum hits; the Track description and its renderer;
the tracks themselves.

A track is a grid of sixteenth-note steps. Every voice is rendered to exactly the loop's length, each
note faded out inside its own step range, so the last sample of a voice runs into the first one as
smoothly as any two notes meet. The room reverb is applied to two copies back to back and the second
copy is kept: its start then already carries the tail of the loop's end, exactly as when it repeats.
"""

from soxkit import RATE, samples

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10)}


def midi(name):
    """MIDI number of a note name such as "C#5", "Bb3" or "E4"."""
    number = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        number += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return number + 12 * (int(rest) + 1)


def hz(number):
    """Frequency of a MIDI note number in equal temperament."""
    return 440.0 * 2 ** ((number - 69) / 12)


def chord(symbol, octave):
    """MIDI numbers of a chord symbol ("Am", "C7", "Bb") with its root in the given octave."""
    root_len = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = midi(symbol[:root_len] + str(octave))
    return [root + step for step in CHORD_SHAPES[symbol[root_len:]]]


def release(count, longest=0.06):
    """Fade-out length in seconds for a note of `count` samples."""
    return min(longest, count / RATE / 3)


# Instruments: each renders one note or chord of exactly `count` samples.

def _mono_chord(work, freqs, count, wave, chain):
    if len(freqs) == 1:
        return work.gen(f"synth {count}s {wave} {freqs[0]:.2f} {chain}")
    share = 1.0 / len(freqs)
    voices = " ".join(f"{wave} {f:.2f}" for f in freqs)
    remix = ",".join(f"{i + 1}v{share:.3f}" for i in range(len(freqs)))
    return work.gen(f"synth {count}s {voices} remix {remix} {chain}", channels=len(freqs))


def _partials(work, freq, count, ratios, weights, chain):
    voices = " ".join(f"sine {freq * r:.2f}" for r in ratios)
    remix = ",".join(f"{i + 1}v{w}" for i, w in enumerate(weights))
    return work.gen(f"synth {count}s {voices} remix {remix} {chain}", channels=len(ratios))


def square_lead(work, freqs, count):
    return _mono_chord(work, freqs, count, "square",
                       f"gain -12 lowpass 2600 fade h 0.006 {count}s {release(count)}")


def brass_lead(work, freqs, count):
    return _mono_chord(work, freqs, count, "sawtooth",
                       f"gain -12 lowpass 1900 fade t 0.02 {count}s {release(count)}")


def clarinet_lead(work, freqs, count):
    return _mono_chord(work, freqs, count, "square",
                       f"gain -12 lowpass 1500 fade h 0.015 {count}s {release(count)}")


def whistle_lead(work, freqs, count):
    return work.gen(f"synth {count}s sine {freqs[0]:.2f} gain -6 tremolo 5.5 30 "
                    f"fade h 0.03 {count}s {release(count, 0.08)}")


def glockenspiel(work, freqs, count):
    return _partials(work, freqs[0], count, (1, 2.76, 5.4), (0.6, 0.22, 0.07),
                     f"fade l 0.001 {count}s {count}s")


def celesta(work, freqs, count):
    return _partials(work, freqs[0], count, (1, 2, 3), (0.6, 0.18, 0.06),
                     f"fade l 0.002 {count}s {count}s")


def steel_pan(work, freqs, count):
    return _partials(work, freqs[0], count, (1, 2, 3.01), (0.55, 0.3, 0.12),
                     f"fade l 0.001 {count}s {count}s")


def plucked(work, freqs, count):
    return _mono_chord(work, freqs, count, "pluck", f"fade t 0.002 {count}s {release(count)}")


def tuba_bass(work, freqs, count):
    return _mono_chord(work, freqs, count, "triangle",
                       f"gain -6 lowpass 700 fade h 0.01 {count}s {release(count)}")


def synth_bass(work, freqs, count):
    return _mono_chord(work, freqs, count, "square",
                       f"gain -12 lowpass 800 fade t 0.003 {count}s {release(count, 0.02)}")


def soft_pad(work, freqs, count):
    return _mono_chord(work, freqs, count, "triangle",
                       f"gain -6 lowpass 1800 fade h 0.08 {count}s {release(count, 0.15)}")


def chord_stab(work, freqs, count):
    return _mono_chord(work, freqs, count, "triangle",
                       f"gain -6 lowpass 2200 fade t 0.003 {count}s {release(count, 0.04)}")


# Drum hits, rendered once per track and cut to the step range they sound in.
DRUM_HITS = {
    "kick": (1, "synth 0.22 sine 150/45 fade l 0 0.22 0.2"),
    "snare": (2, "synth 0.16 noise sine 185 remix 1v0.5,2v0.25 gain -6 highpass 180 fade l 0 0.16 0.15"),
    "hat": (1, "synth 0.05 noise gain -6 highpass 6500 fade l 0 0.05 0.045"),
    "shaker": (1, "synth 0.07 noise bandpass 5500 1.5q fade q 0.02 0.07 0.04"),
    "conga": (1, "synth 0.2 sine 240/190 fade l 0 0.2 0.19"),
    "conga_low": (1, "synth 0.25 sine 170/140 fade l 0 0.25 0.24"),
    "block": (2, "synth 0.06 sine 900 sine 1460 remix 1v0.6,2v0.4 fade l 0 0.06 0.055"),
    "tom": (1, "synth 0.3 sine 130/80 fade l 0 0.3 0.28"),
}
ACCENTS = {"x": 1.0, "o": 0.45}


class Track:
    """One looping background track on a grid of sixteenth-note steps."""

    def __init__(self, path, about, bpm, bar_steps, chords, melody, lead, bass, bass_octave,
                 bass_sound, comp, comp_sound, drums, levels, reverb=30):
        self.path = path
        self.about = about
        self.step = int(round(RATE * 60 / bpm / 4))
        self.bar_steps = bar_steps
        self.chords = chords.split()
        self.melody = melody
        self.lead = lead
        self.bass = bass
        self.bass_octave = bass_octave
        self.bass_sound = bass_sound
        self.comp = comp
        self.comp_sound = comp_sound
        self.drums = drums
        self.levels = levels
        self.reverb = reverb
        self.steps = bar_steps * len(self.chords)

    def melody_events(self):
        """(start step, length, MIDI notes) of the melody; "r" tokens are rests."""
        events, at = [], 0
        for token in self.melody.split():
            name, length = token.split(".")
            if name != "r":
                events.append((at, int(length), [midi(name)]))
            at += int(length)
        if at != self.steps:
            raise ValueError(f"{self.path}: melody has {at} steps, the loop has {self.steps}")
        return events

    def bass_events(self):
        degrees = {"R": 0, "3": 4, "5": 7, "O": 12}
        events = []
        for bar, symbol in enumerate(self.chords):
            root = chord(symbol, self.bass_octave)[0]
            third = chord(symbol, self.bass_octave)[1] - root
            for start, length, degree in self.bass:
                step = degrees[degree] if degree != "3" else third
                events.append((bar * self.bar_steps + start, length, [root + step]))
        return events

    def comp_events(self):
        return [(bar * self.bar_steps + start, length, chord(symbol, 4))
                for bar, symbol in enumerate(self.chords) for start, length in self.comp]


def render_voice(work, events, total_steps, step, instrument):
    """Joins the notes of one voice, with rests between them, into exactly one loop length."""
    cache, parts, at = {}, [], 0
    for start, length, notes in sorted(events, key=lambda e: e[0]):
        if start > at:
            parts.append(work.silence((start - at) * step))
        key = (length, tuple(notes))
        if key not in cache:
            cache[key] = instrument(work, [hz(n) for n in notes], length * step)
        parts.append(cache[key])
        at = start + length
    if at < total_steps:
        parts.append(work.silence((total_steps - at) * step))
    return work.cat(parts)


def render_drum(work, name, patterns, track):
    """One drum voice from a per-bar pattern of "x" (hit), "o" (soft hit) and "." (nothing)."""
    channels, chain = DRUM_HITS[name]
    hit = work.gen(chain, channels=channels)
    bars = len(track.chords)
    hits = []
    for bar in range(bars):
        pattern = patterns[bar % len(patterns)]
        for index, mark in enumerate(pattern):
            if mark in ACCENTS:
                hits.append((bar * track.bar_steps + index, ACCENTS[mark]))
    cache, parts, at = {}, [], 0
    for number, (start, accent) in enumerate(hits):
        end = hits[number + 1][0] if number + 1 < len(hits) else track.steps
        if start > at:
            parts.append(work.silence((start - at) * track.step))
        key = (end - start, accent)
        if key not in cache:
            cache[key] = work.fx(work.fit(hit, (end - start) * track.step), f"vol {accent}")
        parts.append(cache[key])
        at = end
    if at < track.steps:
        parts.append(work.silence((track.steps - at) * track.step))
    return work.cat(parts)


def render_track(work, track):
    """Renders a whole track to one seamless loop; returns the WAV path."""
    voices = [
        (render_voice(work, track.melody_events(), track.steps, track.step, track.lead),
         track.levels["lead"]),
        (render_voice(work, track.bass_events(), track.steps, track.step, track.bass_sound),
         track.levels["bass"]),
    ]
    if track.comp:
        voices.append((render_voice(work, track.comp_events(), track.steps, track.step,
                                    track.comp_sound), track.levels["comp"]))
    for name, patterns in track.drums.items():
        voices.append((render_drum(work, name, patterns, track), track.levels.get(name, 0.3)))
    # The voices' levels are relative; the headroom keeps their sum and the reverb from clipping.
    dry = work.mix([(path, level * 0.3) for path, level in voices])
    length = track.steps * track.step
    twice = work.cat([dry, dry])
    return work.fx(twice, f"highpass 20 reverb {track.reverb} 50 50 trim {length}s {length}s")


TRACKS = [
    Track("welback.mp3", "Title, level select and finale: cheerful square-wave tune in C major",
          bpm=132, bar_steps=16, chords="C G Am F C F G C",
          melody="E5.2 G5.2 C6.2 G5.2 E5.2 G5.2 A5.4 "
                 "G5.2 F5.2 D5.2 B4.2 D5.4 r.4 "
                 "C5.2 E5.2 A5.2 E5.2 C5.2 E5.2 G5.4 "
                 "A5.3 G5.1 F5.2 E5.2 F5.4 r.4 "
                 "E5.2 G5.2 C6.2 D6.2 E6.4 D6.2 C6.2 "
                 "A5.2 C6.2 A5.2 F5.2 G5.4 A5.4 "
                 "B5.2 A5.2 G5.2 F5.2 D5.2 E5.2 F5.2 B4.2 "
                 "C5.4 G4.2 C5.2 E5.4 r.4",
          lead=square_lead, bass=[(0, 3, "R"), (4, 2, "5"), (8, 3, "O"), (12, 2, "5")],
          bass_octave=2, bass_sound=plucked, comp=[(2, 1), (6, 1), (10, 1), (14, 1)],
          comp_sound=chord_stab,
          drums={"kick": ["x.......x......."], "snare": ["....x.......x..."],
                 "hat": ["x.o.x.o.x.o.x.o."]},
          levels={"lead": 0.35, "bass": 0.5, "comp": 0.3, "kick": 0.6, "snare": 0.25,
                  "hat": 0.12}),
    Track("welback_over.mp3", "First intro scene: calm, curious celesta over a soft pad in A minor",
          bpm=84, bar_steps=16, chords="Am F Dm E Am E7",
          melody="E5.4 r.2 A5.2 G#5.2 A5.2 B5.4 "
                 "C6.6 B5.2 A5.4 r.4 "
                 "F5.4 r.2 A5.2 G#5.2 A5.2 D6.4 "
                 "B5.6 G#5.2 E5.4 r.4 "
                 "A5.2 C6.2 E6.4 D#6.2 E6.2 C6.4 "
                 "B5.4 D6.2 B5.2 G#5.4 r.4",
          lead=celesta, bass=[(0, 2, "R"), (6, 2, "5"), (8, 2, "O"), (12, 2, "5")],
          bass_octave=2, bass_sound=plucked, comp=[(0, 15)], comp_sound=soft_pad,
          drums={"shaker": ["..o...o...o...o."]},
          levels={"lead": 0.55, "bass": 0.45, "comp": 0.22, "shaker": 0.15}, reverb=50),
    Track("round1_7_18_20/back.mp3", "Rounds 1, 7, 18, 20: driving D major rock with a saw lead",
          bpm=144, bar_steps=16, chords="D D G A D Bm G A",
          melody="F#5.2 A5.2 r.2 A5.2 B5.2 A5.2 F#5.4 "
                 "E5.2 F#5.2 D5.4 r.4 A4.4 "
                 "B4.2 D5.2 G5.2 B5.2 A5.2 G5.2 F#5.2 E5.2 "
                 "E5.4 C#5.2 E5.2 A5.6 r.2 "
                 "F#5.2 A5.2 D6.2 A5.2 F#5.2 A5.2 D6.4 "
                 "C#6.2 B5.2 F#5.4 D5.2 F#5.2 B5.4 "
                 "A5.2 G5.2 F#5.2 E5.2 D5.2 E5.2 G5.4 "
                 "F#5.4 E5.4 C#5.4 r.4",
          lead=brass_lead,
          bass=[(0, 2, "R"), (2, 2, "R"), (4, 2, "O"), (6, 2, "R"), (8, 2, "R"), (10, 2, "5"),
                (12, 2, "O"), (14, 1, "5")],
          bass_octave=2, bass_sound=synth_bass, comp=[(0, 3), (8, 3)], comp_sound=plucked,
          drums={"kick": ["x.....x.x......."], "snare": ["....x.......x...",
                                                         "....x.......x.xo"],
                 "hat": ["x.x.x.x.x.x.x.x."]},
          levels={"lead": 0.4, "bass": 0.45, "comp": 0.3, "kick": 0.6, "snare": 0.3,
                  "hat": 0.12}),
    Track("round2_10_12_16/back.mp3",
          "Rounds 2, 10, 12, 16: western whistle and banjo over an oom-pah in E minor",
          bpm=112, bar_steps=16, chords="Em Em Am B7 Em C B7 Em",
          melody="E5.2 r.2 B5.4 E6.6 r.2 "
                 "D6.2 B5.2 A5.2 G5.2 B5.6 r.2 "
                 "A5.2 r.2 C6.4 E6.6 r.2 "
                 "D#6.2 C6.2 B5.2 A5.2 F#5.6 r.2 "
                 "G5.4 B5.4 E6.4 G6.4 "
                 "E6.2 D6.2 C6.2 B5.2 C6.4 r.4 "
                 "B5.2 A5.2 F#5.2 D#5.2 F#5.4 B5.4 "
                 "E5.8 r.8",
          lead=whistle_lead, bass=[(0, 3, "R"), (8, 3, "5")], bass_octave=2,
          bass_sound=tuba_bass, comp=[(4, 1), (6, 1), (12, 1), (14, 1)], comp_sound=plucked,
          drums={"block": ["x..x..x.x..x..x."], "kick": ["x.......x......."]},
          levels={"lead": 0.45, "bass": 0.5, "comp": 0.3, "block": 0.18, "kick": 0.4}),
    Track("round3_6_13_17/back.mp3",
          "Rounds 3, 6, 13, 17: skating waltz, glockenspiel in F major, three beats a bar",
          bpm=168, bar_steps=12, chords="F F C7 C7 C7 C7 F F F F Bb Bb F C7 F F",
          melody="C5.4 F5.4 A5.4 C6.8 A5.4 G5.4 Bb5.4 G5.4 E5.8 C5.4 "
                 "D5.4 E5.4 G5.4 Bb5.8 G5.4 A5.4 G5.4 F5.4 C5.8 r.4 "
                 "C5.4 F5.4 A5.4 C6.8 D6.4 D6.4 C6.4 Bb5.4 F5.8 D5.4 "
                 "C5.4 F5.4 A5.4 G5.4 Bb5.4 E5.4 F5.12 A4.4 Bb4.4 B4.2 r.2",
          lead=glockenspiel, bass=[(0, 4, "R")], bass_octave=2, bass_sound=plucked,
          comp=[(4, 3), (8, 3)], comp_sound=soft_pad, drums={"shaker": ["x...o...o..."]},
          levels={"lead": 0.55, "bass": 0.55, "comp": 0.25, "shaker": 0.12}, reverb=45),
    Track("round4_9_15_19/back.mp3",
          "Rounds 4, 9, 15, 19: tense action ostinato with brass in G minor",
          bpm=152, bar_steps=16, chords="Gm Gm Eb F Gm Gm Eb D",
          melody="G5.3 G5.1 r.2 Bb5.2 A5.2 G5.2 D6.4 "
                 "C6.2 Bb5.2 A5.2 F#5.2 G5.6 r.2 "
                 "G5.3 G5.1 r.2 Bb5.2 C6.2 Bb5.2 Eb6.4 "
                 "D6.2 C6.2 A5.2 F5.2 C6.6 r.2 "
                 "D6.4 Bb5.2 D6.2 G6.4 F6.2 D6.2 "
                 "Eb6.2 D6.2 C6.2 Bb5.2 A5.4 G5.4 "
                 "Bb5.2 C6.2 D6.2 Eb6.2 D6.2 C6.2 Bb5.2 G5.2 "
                 "A5.4 F#5.4 D5.4 r.4",
          lead=brass_lead,
          bass=[(0, 1, "R"), (2, 1, "R"), (3, 1, "O"), (4, 1, "R"), (6, 1, "R"), (7, 1, "5"),
                (8, 1, "R"), (10, 1, "R"), (11, 1, "O"), (12, 1, "R"), (14, 1, "5")],
          bass_octave=2, bass_sound=synth_bass, comp=[(0, 2), (10, 2)], comp_sound=chord_stab,
          drums={"kick": ["x...x...x...x..."], "snare": ["....x.......x..."],
                 "hat": ["xoooxoooxoooxooo"],
                 "tom": ["................", "................", "................",
                         "................", "................", "................",
                         "................", "x.x.x.o.o......."]},
          levels={"lead": 0.4, "bass": 0.5, "comp": 0.25, "kick": 0.6, "snare": 0.3,
                  "hat": 0.1, "tom": 0.4}, reverb=25),
    Track("round5_8_11_14/back.mp3",
          "Rounds 5, 8, 11, 14: playful circus march, clarinet and tuba in B flat",
          bpm=126, bar_steps=16, chords="Bb Bb F7 Bb Eb Bb F7 Bb",
          melody="D5.2 D#5.2 E5.2 F5.2 r.2 D5.2 Bb4.4 "
                 "F5.2 F#5.2 G5.2 G#5.2 A5.2 Bb5.2 r.4 "
                 "A5.2 G5.2 F5.2 Eb5.2 C5.4 A4.4 "
                 "Bb4.2 C5.2 D5.2 F5.2 Bb5.4 r.4 "
                 "G5.2 G#5.2 A5.2 Bb5.2 r.2 G5.2 Eb5.4 "
                 "F5.2 D5.2 Bb4.2 D5.2 F5.4 Bb5.4 "
                 "A5.2 C6.2 A5.2 F5.2 Eb5.2 C5.2 A4.4 "
                 "Bb4.4 r.2 F4.2 Bb4.4 r.4",
          lead=clarinet_lead, bass=[(0, 3, "R"), (8, 3, "5")], bass_octave=2,
          bass_sound=tuba_bass, comp=[(4, 2), (12, 2)], comp_sound=chord_stab,
          drums={"snare": ["....o.......o..."], "kick": ["x.......x......."],
                 "block": ["..........x.x..."]},
          levels={"lead": 0.45, "bass": 0.6, "comp": 0.3, "snare": 0.25, "kick": 0.45,
                  "block": 0.15}),
    Track("round13/back.mp3", "Round 13 after the glasses: limbo calypso with steel pan in G major",
          bpm=112, bar_steps=16, chords="G C G D G C D G",
          melody="B5.2 D6.1 B5.1 r.1 G5.2 A5.1 B5.4 r.4 "
                 "C6.2 E6.1 C6.1 r.1 G5.2 A5.1 C6.4 r.4 "
                 "D6.3 B5.3 G5.2 A5.2 B5.2 A5.2 G5.2 "
                 "F#5.3 A5.3 D6.2 C6.2 A5.2 F#5.4 "
                 "B5.2 D6.1 B5.1 r.1 G5.2 A5.1 B5.4 D6.4 "
                 "E6.3 D6.3 C6.2 B5.2 A5.2 G5.4 "
                 "F#5.2 G5.2 A5.2 B5.2 C6.2 A5.2 F#5.4 "
                 "G5.6 D5.2 G5.4 r.4",
          lead=steel_pan,
          bass=[(0, 3, "R"), (3, 3, "5"), (6, 2, "O"), (8, 3, "R"), (11, 3, "5"), (14, 1, "3")],
          bass_octave=2, bass_sound=tuba_bass, comp=[(2, 1), (6, 1), (10, 1), (14, 1)],
          comp_sound=plucked,
          drums={"shaker": ["xoxoxoxoxoxoxoxo"], "conga": ["...x..x....x..x."],
                 "conga_low": ["x.......x......."], "kick": ["x.......x......."]},
          levels={"lead": 0.55, "bass": 0.55, "comp": 0.25, "shaker": 0.1, "conga": 0.3,
                  "conga_low": 0.35, "kick": 0.35}),
]
