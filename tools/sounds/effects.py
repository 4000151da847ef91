"""The short sound effects: building blocks (clicks, thuds, whooshes, voices, claps...) and one
recipe per file.

Sections: building blocks; recipes by round; the EFFECTS table (path, description, recipe, loops).
Each recipe takes a Workspace and a seeded random generator and returns the WAV path it rendered.
"""

VOWELS = {"a": (800, 1250, 2600), "o": (520, 900, 2500), "e": (480, 1900, 2600),
          "i": (320, 2300, 3000), "u": (380, 850, 2300)}


# Building blocks ---------------------------------------------------------------------------------

def tick(work, freq, length=0.03, offset=0.0, q=2.0):
    """A dry click: a very short band of noise that dies at once."""
    return work.noise(length, offset, chain=f"bandpass {freq} {q}q gain 6 fade l 0.0005 {length} "
                                           f"{length * 0.95:.4f}")


def ping(work, freq, length, ratios=(1.0,), weights=(0.6,)):
    """A struck tone made of the given partials, decaying over its whole length."""
    voices = " ".join(f"sine {freq * r:.2f}" for r in ratios)
    remix = ",".join(f"{i + 1}v{w}" for i, w in enumerate(weights))
    chain = f"synth {length} {voices}"
    if len(ratios) > 1:
        chain += f" remix {remix}"
    else:
        chain += f" vol {weights[0]}"
    return work.gen(f"{chain} fade l 0.001 {length} {length}", channels=len(ratios))


def thud(work, f1=130, f2=45, length=0.3, offset=0.0):
    """A body hitting the ground: a falling low sine with a puff of dull noise."""
    body = work.tone(length, "sine", f1, f2, attack=0.001)
    dust = work.noise(length * 0.6, offset, "brownnoise",
                      f"lowpass 400 gain 6 fade l 0.001 {length * 0.6:.4f} {length * 0.55:.4f}")
    return work.mix([(body, 0.8), (dust, 0.5)])


def whoosh(work, length, centre, cents, offset=0.0, q=1.0, colour="pinknoise"):
    """Air rushing by: band-passed noise swelling and fading, its band bent by `cents`."""
    return work.noise(length, offset, colour,
                      f"bandpass {centre} {q}q gain 6 bend 0,{cents},{length * 0.9:.4f} "
                      f"fade h {length * 0.4:.4f} {length} {length * 0.55:.4f}")


def slide(work, length, f1, f2, wave="sine", vibrato=0.0, chain=""):
    """A slide-whistle glide from f1 to f2, with an optional wobble (tremolo depth in %)."""
    wobble = f"tremolo 7 {vibrato}" if vibrato else ""
    sweep = "/" if wave == "sine" else ":"
    return work.gen(f"synth {length} {wave} {f1}{sweep}{f2} gain -6 {wobble} "
                    f"fade h 0.02 {length} {length * 0.3:.4f} {chain}")


def sequence(work, pieces, total):
    """Places (start seconds, path, volume) pieces in a bed of silence `total` seconds long."""
    parts = [(work.silence(int(round(total * 44100))), 1.0)]
    parts += [(path, volume, start) for start, path, volume in pieces]
    return work.mix(parts)


def crackles(work, rng, length, density, high=True):
    """Random sharp pops of burning wood, `density` pops a second."""
    pops = []
    at = rng.uniform(0.0, 0.05)
    while at < length - 0.02:
        size = rng.uniform(0.003, 0.012)
        band = "highpass 2500" if high else "bandpass 1800 1q"
        pop = work.noise(size, rng.uniform(0, 5), chain=f"{band} gain 8 fade l 0 {size:.4f} "
                                                       f"{size * 0.9:.4f}")
        pops.append((at, pop, rng.uniform(0.3, 1.0)))
        at += rng.expovariate(density)
    return sequence(work, pops, length)


def flames(work, length, offset=0.0):
    """The steady roar under a fire: low noise that flutters."""
    roar = work.noise(length, offset, "brownnoise", "lowpass 600 gain 10 tremolo 6 45")
    hiss = work.noise(length, offset + 1.3, "pinknoise", "bandpass 1500 0.8q tremolo 9 50")
    return work.mix([(roar, 0.7), (hiss, 0.3)])


def bubbles(work, rng, length, count, low=350, high=900):
    """Little rising bloops of air escaping under water."""
    pieces = []
    for _ in range(count):
        freq = rng.uniform(low, high)
        size = rng.uniform(0.03, 0.07)
        blub = work.tone(size, "sine", freq, freq * rng.uniform(1.6, 2.4), attack=0.003)
        pieces.append((rng.uniform(0, length - size), blub, rng.uniform(0.3, 0.8)))
    return sequence(work, pieces, length)


def splash(work, rng, length, size=1.0):
    """Water thrown up and falling back: a noise burst with a plunge and bubbles."""
    spray = work.noise(length, rng.uniform(0, 5), "pinknoise",
                       f"bandpass {1400 / size:.0f} 0.6q gain 8 fade l 0.004 {length} "
                       f"{length * 0.9:.4f}")
    plunge = work.noise(0.18, rng.uniform(0, 5), "brownnoise",
                        "lowpass 500 gain 8 fade l 0.002 0.18 0.17")
    blubs = bubbles(work, rng, length, int(8 * size))
    return work.mix([(spray, 0.7), (plunge, 0.6 * size), (blubs, 0.5)])


def clap(work, freq, offset):
    """One hand clap: a sharp, slightly hollow burst of noise."""
    return work.noise(0.05, offset, chain=f"bandpass {freq:.0f} 1.1q gain 8 "
                                         f"fade l 0.0005 0.05 0.045")


def applause(work, rng, length, clappers, rate):
    """A crowd clapping: each clapper at their own pace and pitch, all mixed together."""
    crowd = []
    for _ in range(clappers):
        sound = clap(work, rng.uniform(900, 2400), rng.uniform(0, 5))
        pieces, at = [], rng.uniform(0, 1.0 / rate)
        while at < length - 0.06:
            pieces.append((at, sound, rng.uniform(0.5, 1.0)))
            at += rng.gauss(1.0 / rate, 0.02)
        crowd.append((sequence(work, pieces, length), 0.9 / clappers ** 0.5))
    return work.mix(crowd, f"fade h 0.06 {length} 0.3")


def voice(work, f1, f2, length, vowel, breath=0.04, offset=0.0):
    """A sung or shouted vowel: a sawtooth whose pitch glides f1 to f2, shaped by formants."""
    first, second, third = VOWELS[vowel]
    voiced = work.gen(f"synth {length} sawtooth {f1:.1f}:{f2:.1f} gain -26 highpass 120 "
                      f"equalizer {first} 1.5q +18 equalizer {second} 2q +14 "
                      f"equalizer {third} 3q +8 lowpass 4500 "
                      f"fade q 0.012 {length} {length * 0.45:.4f}")
    if breath <= 0:
        return voiced
    air = work.noise(breath, offset, "pinknoise",
                     f"bandpass {second} 1q gain 6 fade q {breath * 0.6:.4f} {breath} "
                     f"{breath * 0.4:.4f}")
    return work.mix([(air, 0.35), (voiced, 1.0, breath * 0.6)])


def laugh(work, rng, pitch, count, vowel="a", burst=0.12, gap=0.07, drop=0.25, wobble=30):
    """A "ha-ha-ha": vowel bursts whose pitch falls within each burst and across the laugh."""
    parts = []
    for index in range(count):
        fall = 1.0 - drop * index / max(1, count - 1)
        freq = pitch * fall * rng.uniform(0.96, 1.04)
        size = burst * rng.uniform(0.9, 1.15)
        parts.append(voice(work, freq * 1.12, freq * 0.86, size, vowel, offset=rng.uniform(0, 5)))
        parts.append(work.silence(int(44100 * gap * rng.uniform(0.85, 1.2))))
    return work.cat(parts, f"tremolo 24 {wobble} pad 0 0.1 reverb 20 50 30")


def jingle(work, notes, step, make_note, ring=0.45, tail=0.6):
    """Notes (Hz, or a list of Hz for a chord) one `step` apart, each ringing `ring` seconds;
    the last one rings `tail` seconds."""
    pieces = []
    for index, note in enumerate(notes):
        length = tail if index == len(notes) - 1 else ring
        chord = note if isinstance(note, (list, tuple)) else [note]
        for freq in chord:
            pieces.append((index * step, make_note(work, freq, length), 0.7 / len(chord) ** 0.5))
    return sequence(work, pieces, step * (len(notes) - 1) + tail)


def bell_note(work, freq, length):
    return ping(work, freq, length, (1, 2.0, 3.0, 4.2), (0.6, 0.25, 0.12, 0.05))


def square_note(work, freq, length):
    return work.gen(f"synth {length} square {freq:.2f} gain -14 lowpass 3000 "
                    f"fade t 0.005 {length} {length * 0.6:.4f}")


def brass_note(work, freq, length):
    return work.gen(f"synth {length} sawtooth {freq:.2f} gain -14 lowpass 2200 tremolo 6 15 "
                    f"fade t 0.025 {length} {length * 0.4:.4f}")


def footstep(work, offset):
    return work.noise(0.07, offset, "brownnoise",
                      "lowpass 900 gain 12 fade l 0.002 0.07 0.065")


def with_room(work, src, amount=30, tail=0.25):
    """Adds a little room reverb, letting its tail ring out."""
    return work.fx(src, f"pad 0 {tail} reverb {amount} 50 40")


# Shared effects ----------------------------------------------------------------------------------

def menu_select(work, rng):
    snap = tick(work, 3200, 0.012)
    blip = ping(work, 1320, 0.07, (1, 2), (0.5, 0.15))
    return work.mix([(snap, 0.6), (blip, 0.7, 0.004)])


def win(work, rng):
    notes = [523.25, 659.26, 783.99, 1046.5, [1046.5, 1318.5, 1568.0]]
    bells = jingle(work, notes, 0.13, bell_note, ring=0.35, tail=0.8)
    lead = jingle(work, notes[:4] + [1046.5], 0.13, square_note, ring=0.14, tail=0.6)
    sparkle = jingle(work, [2093, 2637, 3136, 4186], 0.05, bell_note, ring=0.2, tail=0.3)
    return work.mix([(bells, 0.8), (lead, 0.35), (sparkle, 0.3, 0.55)])


def failed(work, rng):
    notes = [392.0, 370.0, 349.2]
    pieces = [(i * 0.26, work.gen(f"synth 0.24 sawtooth {f} gain -14 lowpass 1500 tremolo 5 25 "
                                 f"fade t 0.03 0.24 0.08"), 0.8) for i, f in enumerate(notes)]
    last = work.gen("synth 0.56 sawtooth 330:262 gain -14 lowpass 1300 tremolo 6 55 "
                    "fade t 0.03 0.56 0.35")
    pieces.append((0.78, last, 0.8))
    return sequence(work, pieces, 1.36)


def laugh_title(work, rng):
    return laugh(work, rng, 330, 6, "a", burst=0.11, gap=0.065, drop=0.3)


def poof(work, rng):
    puff = work.noise(0.45, 0.7, "pinknoise", "lowpass 1500 gain 8 bend 0,-500,0.4 "
                                              "fade l 0.015 0.45 0.4")
    body = work.tone(0.2, "sine", 180, 90, attack=0.01)
    return work.mix([(puff, 0.8), (body, 0.3)])


def enemy_ko(work, rng):
    punch = work.mix([(thud(work, 160, 50, 0.35, 0.2), 0.9), (tick(work, 1800, 0.03, 1.1), 0.6)])
    bell = ping(work, 1250, 0.45, (1, 2.32, 3.9), (0.5, 0.25, 0.1))
    fall = slide(work, 0.6, 900, 220, "triangle")
    pieces = [(0.0, punch, 1.0), (0.25, bell, 0.6), (0.5, bell, 0.6), (0.75, bell, 0.6),
              (0.3, fall, 0.35)]
    return sequence(work, pieces, 1.3)


# Round 1: lighter, match, burning head, lightning --------------------------------------------------

def lighter(work, rng):
    flint = [(0.0, tick(work, 4200, 0.015, 0.3), 0.8), (0.06, tick(work, 3800, 0.015, 0.9), 0.7)]
    gas = whoosh(work, 0.35, 900, 300, 2.2, q=0.7)
    return sequence(work, flint + [(0.08, gas, 0.6), (0.1, crackles(work, rng, 0.3, 20), 0.3)],
                    0.5)


def head_fire(work, rng):
    whoomph = whoosh(work, 0.5, 400, 900, 0.4, q=0.6, colour="brownnoise")
    roar = work.fx(flames(work, 1.0, 1.0), "fade h 0.1 1.0 0.4")
    pops = crackles(work, rng, 1.0, 25)
    return work.mix([(whoomph, 0.8), (roar, 0.6, 0.1), (pops, 0.5, 0.1)])


def match(work, rng):
    scratch = work.noise(0.16, 2.0, chain="highpass 1800 gain 6 tremolo 40 80 fade t 0.005 0.16 0.04")
    flare = whoosh(work, 0.45, 1200, 600, 3.1, q=0.8)
    return sequence(work, [(0.0, scratch, 0.7), (0.12, flare, 0.8),
                           (0.2, crackles(work, rng, 0.45, 18), 0.3)], 0.7)


def lightning(work, rng):
    crack = work.mix([(work.noise(0.25, 0.5, chain="highpass 400 gain 4 fade l 0 0.25 0.24"), 1.0),
                      (crackles(work, rng, 0.25, 80), 0.8)])
    rumble = work.noise(1.25, 3.3, "brownnoise", "lowpass 300 gain 10 tremolo 4 60 "
                                                 "fade h 0.08 1.25 0.9")
    return sequence(work, [(0.0, crack, 1.0), (0.1, rumble, 1.0)], 1.38)


# Round 2: shooting range -------------------------------------------------------------------------

def bang(work, rng, bright=5000, body=110, size=0.35):
    """A gunshot: an instant burst of noise over a low kick, in a little room."""
    blast = work.noise(size, rng.uniform(0, 5), chain=f"lowpass {bright} gain 4 "
                                                     f"fade l 0 {size} {size * 0.97:.4f}")
    kick = work.tone(0.25, "sine", body, 40, attack=0.0005)
    return with_room(work, work.mix([(blast, 0.9), (kick, 0.7)]), 40, 0.3)


def confirm(work, rng):
    return jingle(work, [880, 1318.5], 0.09, bell_note, ring=0.2, tail=0.4)


def rifle(work, rng):
    return bang(work, rng, 6000, 120, 0.3)


# Round 3: snowman and cloud ----------------------------------------------------------------------

def cloud_dip(work, rng):
    return work.mix([(tick(work, 1500, 0.02, 0.2), 0.5),
                     (slide(work, 0.22, 700, 380, "sine"), 0.6)])


def snow_squash(work, rng):
    crunch = work.noise(0.25, 1.7, chain="bandpass 2500 0.7q gain 6 tremolo 35 70 "
                                        "fade l 0.003 0.25 0.22")
    hit = thud(work, 140, 50, 0.35, 2.4)
    sad = slide(work, 0.7, 500, 200, "triangle", 40)
    return sequence(work, [(0.0, crunch, 0.6), (0.05, hit, 0.9), (0.4, sad, 0.45)], 1.15)


def snow_laugh(work, rng):
    return laugh(work, rng, 260, 5, "o", burst=0.12, gap=0.08, drop=0.2)


# Round 4: fight ----------------------------------------------------------------------------------

def punch(work, rng):
    smack = tick(work, 1200, 0.04, 2.6, q=0.8)
    body = thud(work, 180, 70, 0.15, 0.9)
    swish = whoosh(work, 0.1, 2500, -400, 3.4)
    return sequence(work, [(0.0, swish, 0.4), (0.07, smack, 0.8), (0.07, body, 0.7)], 0.28)


def knocked_down(work, rng):
    hit = thud(work, 150, 40, 0.45, 1.5)
    fall = slide(work, 0.6, 800, 180, "triangle")
    return sequence(work, [(0.0, punch(work, rng), 0.9), (0.12, fall, 0.45),
                           (0.7, hit, 0.9)], 1.2)


def fanfare(work, rng):
    notes = [392.0, 523.25, 659.26, [523.25, 659.26, 783.99]]
    return jingle(work, notes, 0.12, brass_note, ring=0.13, tail=0.55)


# Round 5: skater ---------------------------------------------------------------------------------

def sink_win(work, rng):
    drop = slide(work, 0.4, 600, 200, "sine")
    tada = jingle(work, [[523.25, 659.26], [783.99, 1046.5, 1318.5]], 0.15, bell_note,
                  ring=0.16, tail=0.7)
    return sequence(work, [(0.0, drop, 0.5), (0.35, tada, 0.9)], 1.2)


def skate_stroke(work, offset, length=0.42, centre=3200):
    """One push of a blade or wheel over the ground: a rough scrape that swells and fades."""
    return work.noise(length, offset, chain=f"bandpass {centre} 1.2q gain 8 tremolo 55 35 "
                                           f"fade h {length * 0.45:.3f} {length} {length * 0.45:.3f}")


def skate(work, rng):
    return work.mix([(skate_stroke(work, 0.4, 0.55, 2600), 0.9),
                     (work.noise(0.7, 4.0, "brownnoise", "lowpass 250 gain 6 fade h 0.1 0.7 0.3"),
                      0.3)])


def turn(work, rng):
    pieces, at, gap = [], 0.0, 0.11
    while at < 0.9:
        pieces.append((at, tick(work, 2200, 0.02, at * 3.1), 0.8))
        at += gap
        gap = max(0.035, gap * 0.85)
    whirr = work.gen("synth 0.9 sawtooth 90:180 gain -16 lowpass 700 fade h 0.3 0.9 0.3")
    return sequence(work, pieces + [(0.0, whirr, 0.5)], 1.0)


# Round 6: held skating run -----------------------------------------------------------------------

def fly_off(work, rng):
    rise = slide(work, 0.8, 400, 1600, "sine")
    air = whoosh(work, 0.9, 1500, 1000, 1.8)
    return work.mix([(rise, 0.5), (air, 0.7)])


def crash(work, rng):
    skid = whoosh(work, 0.3, 2500, -600, 0.8, q=2)
    hits = [(0.25, thud(work, 150, 50, 0.3, 0.3), 1.0), (0.5, thud(work, 120, 45, 0.25, 1.3), 0.7),
            (0.68, thud(work, 100, 40, 0.25, 2.1), 0.5)]
    debris = crackles(work, rng, 0.5, 30, high=False)
    return sequence(work, [(0.0, skid, 0.6), (0.3, debris, 0.4)] + hits, 1.1)


# Round 7: hold, fly and drag -----------------------------------------------------------------------

def boing(work, pitch, length=0.45):
    """A cartoon spring: a twangy tone rising and wobbling up and down as it rings out."""
    steps = int((length - 0.05) / 0.045)
    wobble = " ".join(f"{0.05 if i == 0 else 0},{250 if i % 2 == 0 else -250},0.045"
                      for i in range(steps))
    return work.gen(f"synth {length} triangle {pitch}:{pitch * 1.6:.0f} gain -6 "
                    f"bend {wobble} fade t 0.002 {length} {length * 0.85:.3f}")


def spring_jump(work, rng):
    return boing(work, 180)


def fly_over(work, rng):
    air = work.noise(1.0, 2.8, "pinknoise", "bandpass 1800 1q gain 8 bend 0.45,-700,0.4 "
                                            "fade h 0.45 1.0 0.5")
    return work.fx(air, "flanger 0 3 0 60 0.8")


def jet_fly(work, rng):
    jet = whoosh(work, 1.2, 900, 1200, 3.9, q=0.8)
    whistle = slide(work, 1.0, 600, 1400, "sine", 20)
    return work.mix([(jet, 0.8), (whistle, 0.35, 0.1)])


def arrow_swing(work, rng):
    creak = work.gen("synth 0.3 sawtooth 320:260 gain -16 bandpass 1200 2q tremolo 30 80 "
                     "fade h 0.05 0.3 0.1")
    return work.mix([(tick(work, 2800, 0.02, 3.3), 0.5), (creak, 1.0, 0.02)])


def applause_big(work, rng):
    crowd = applause(work, rng, 1.4, 18, 5.5)
    whistle = slide(work, 0.35, 1800, 2400, "sine")
    return work.mix([(crowd, 1.0), (whistle, 0.07, 0.3)])


# Round 8: plate ----------------------------------------------------------------------------------

def sing(work, rng, notes):
    parts = [voice(work, f * 1.01, f * 0.99, 0.2, "a", breath=0.02, offset=rng.uniform(0, 5))
             for f in notes]
    return work.cat(parts, "tremolo 6 20 pad 0 0.1 reverb 30 50 40")


def sing_down(work, rng):
    return sing(work, rng, [440, 392, 330])


def sing_up(work, rng):
    return sing(work, rng, [330, 392, 523])


def lid_open(work, rng):
    creak = work.gen("synth 0.55 sawtooth 180:420 gain -16 bandpass 900 3q tremolo 25 70 "
                     "fade h 0.05 0.55 0.15")
    return work.mix([(creak, 0.8), (tick(work, 1500, 0.03, 4.4), 0.5, 0.5)])


def plate_smash(work, rng):
    shards = []
    for index in range(14):
        freq = rng.uniform(2500, 6500)
        shards.append((rng.uniform(0.0, 0.3), ping(work, freq, rng.uniform(0.05, 0.15),
                                                    (1, 1.47), (0.5, 0.3)), rng.uniform(0.3, 0.8)))
    burst = work.noise(0.3, 0.9, chain="highpass 2000 gain 6 fade l 0 0.3 0.28")
    return sequence(work, shards + [(0.0, burst, 0.7)], 0.7)


def man_laugh(work, rng):
    return laugh(work, rng, 150, 5, "o", burst=0.14, gap=0.07, drop=0.2, wobble=40)


# Round 9: pills ----------------------------------------------------------------------------------

def pop(work, rng):
    return work.mix([(tick(work, 1800, 0.015, 0.6), 0.6),
                     (work.tone(0.06, "sine", 500, 1100, attack=0.001), 0.6)])


def poisoned(work, rng):
    gulp = work.tone(0.12, "sine", 300, 120, attack=0.005)
    sick = work.gen("synth 0.9 sawtooth 300:110 gain -16 lowpass 900 tremolo 5 70 "
                    "fade h 0.05 0.9 0.5")
    return sequence(work, [(0.0, gulp, 0.8), (0.15, sick, 0.7)], 1.1)


def munch(work, rng):
    bites = [(at, work.noise(0.09, at * 7.3, "pinknoise",
                             "bandpass 1600 0.8q gain 8 tremolo 45 80 fade t 0.005 0.09 0.05"),
              0.8) for at in (0.0, 0.16, 0.32)]
    return sequence(work, bites, 0.45)


def fall_whistle(work, rng):
    whistle = slide(work, 0.6, 1500, 400, "sine")
    return sequence(work, [(0.0, whistle, 0.6), (0.6, thud(work, 140, 60, 0.25, 3.7), 0.8)], 0.9)


def pill_laugh(work, rng):
    return laugh(work, rng, 420, 5, "i", burst=0.09, gap=0.06, drop=0.3)


def costume_change(work, rng):
    sweep = whoosh(work, 0.35, 2500, 700, 4.1)
    twinkle = jingle(work, [1568, 1976, 2349, 3136], 0.05, bell_note, ring=0.2, tail=0.35)
    return work.mix([(sweep, 0.5), (twinkle, 0.7, 0.05)])


# Round 10: tool ----------------------------------------------------------------------------------

def hop_fail(work, rng):
    hop = work.tone(0.15, "triangle", 300, 700, attack=0.003)
    oops = slide(work, 0.45, 700, 300, "triangle", 30)
    return sequence(work, [(0.0, hop, 0.6), (0.2, oops, 0.6),
                           (0.65, thud(work, 130, 50, 0.25, 4.7), 0.8)], 0.95)


def applause_short(work, rng):
    return applause(work, rng, 1.0, 12, 6.5)


def rocket(work, rng):
    roar = work.noise(1.3, 0.1, "brownnoise", "lowpass 700 gain 12 fade h 0.2 1.3 0.5")
    whistle = slide(work, 1.2, 300, 1800, "sine")
    return work.mix([(roar, 0.6), (whistle, 0.4, 0.05)])


def clack(work, rng):
    metal = ping(work, 1900, 0.12, (1, 2.7, 4.1), (0.4, 0.25, 0.12))
    return work.mix([(tick(work, 1300, 0.03, 2.2), 0.6), (metal, 0.7, 0.005)])


def ratchet_raise(work, rng):
    pieces = [(0.07 * i, tick(work, 2600 + 80 * i, 0.02, 0.3 * i), 0.7) for i in range(12)]
    whine = work.gen("synth 0.9 sawtooth 150:450 gain -18 lowpass 1200 fade h 0.1 0.9 0.2")
    return sequence(work, pieces + [(0.0, whine, 0.5)], 1.0)


# Round 11: applause ------------------------------------------------------------------------------

def fail_jump(work, rng):
    fall = slide(work, 0.6, 600, 150, "triangle", 35)
    return sequence(work, [(0.0, boing(work, 220, 0.3), 0.5), (0.25, fall, 0.6),
                           (0.85, thud(work, 120, 45, 0.3, 2.9), 0.9)], 1.2)


def cheer_win(work, rng):
    tune = jingle(work, [587.3, 740.0, 880.0, [880.0, 1174.7, 1480.0]], 0.11, square_note,
                  ring=0.11, tail=0.6)
    bells = jingle(work, [1174.7, 1480.0, 1760.0, 2349.3], 0.11, bell_note, ring=0.3, tail=0.6)
    return work.mix([(tune, 0.5), (bells, 0.6)])


def hop(work, rng):
    return work.mix([(work.tone(0.12, "triangle", 350, 900, attack=0.002), 0.7),
                     (tick(work, 900, 0.02, 3.8), 0.4)])


# Round 12: counting board ------------------------------------------------------------------------

def countdown(work, rng):
    beep = work.gen("synth 0.12 square 880 gain -14 lowpass 3000 fade t 0.005 0.12 0.03")
    high = work.gen("synth 0.25 square 1760 gain -14 lowpass 4000 fade t 0.005 0.25 0.1")
    return sequence(work, [(0.0, beep, 0.8), (0.35, beep, 0.8), (0.7, beep, 0.8),
                           (1.05, high, 0.8)], 1.3)


def kiss(work, rng):
    hum = work.gen("synth 0.08 sine 210 gain -6 fade q 0.02 0.08 0.03")
    smack = tick(work, 2200, 0.012, 1.9, q=1.5)
    return sequence(work, [(0.0, hum, 0.3), (0.07, smack, 1.0)], 0.2)


def pistol(work, rng):
    return bang(work, rng, 4000, 100, 0.4)


def shot_ricochet(work, rng):
    ricochet = work.gen("synth 0.4 sine 3200/900 gain -6 tremolo 30 20 fade l 0.003 0.4 0.35")
    return work.mix([(bang(work, rng, 5500, 130, 0.3), 0.9), (ricochet, 0.35, 0.08)])


# Round 13: limbo ---------------------------------------------------------------------------------

def limbo_fill(work, rng):
    bongo_high = work.tone(0.12, "sine", 420, 360, attack=0.001)
    bongo_low = work.tone(0.15, "sine", 280, 240, attack=0.001)
    shake = work.noise(0.06, 1.1, chain="bandpass 5500 1.5q gain 6 fade q 0.02 0.06 0.035")
    beat = 0.125
    pattern = [(0, bongo_high), (1, bongo_high), (3, bongo_low), (4, bongo_high), (6, bongo_low),
               (7, bongo_high), (8, bongo_high), (9, bongo_low)]
    pieces = [(step * beat, sound, 0.8) for step, sound in pattern]
    pieces += [(step * beat, shake, 0.35) for step in range(10)]
    return sequence(work, pieces, 1.35)


def walk(work, rng):
    steps = [(0.18 * i, footstep(work, 0.7 * i), 0.8 if i % 2 else 0.6) for i in range(4)]
    return sequence(work, steps, 0.8)


def crowd_yeah(work, rng):
    shouts = []
    for index in range(6):
        pitch = rng.uniform(170, 330)
        ye = voice(work, pitch, pitch * 1.25, 0.16, "e", breath=0.03, offset=rng.uniform(0, 5))
        ah = voice(work, pitch * 1.25, pitch * 0.85, 0.5, "a", breath=0)
        shouts.append((work.cat([ye, ah]), 0.45, rng.uniform(0, 0.07)))
    return with_room(work, work.mix(shouts), 40, 0.2)


# Round 14: drawn star ----------------------------------------------------------------------------

def trojan_laugh(work, rng):
    return laugh(work, rng, 200, 5, "a", burst=0.15, gap=0.09, drop=0.15, wobble=45)


def star_fail(work, rng):
    hit = thud(work, 120, 40, 0.4, 3.1)
    sad = jingle(work, [392.0, 311.1, 261.6], 0.22, brass_note, ring=0.22, tail=0.5)
    return sequence(work, [(0.0, hit, 0.9), (0.25, sad, 0.7)], 1.25)


def magic_change(work, rng):
    shimmer = jingle(work, [784, 988, 1175, 1568, 1976, 2349, 3136], 0.07, bell_note,
                     ring=0.3, tail=0.6)
    sweep = whoosh(work, 0.8, 1800, 1200, 2.6)
    return work.mix([(shimmer, 0.8), (sweep, 0.4)])


def glass_tap(work, rng):
    return ping(work, 2600, 0.25, (1, 2.4, 4.6), (0.5, 0.2, 0.08))


# Round 15: weightlifting -------------------------------------------------------------------------

def lift_win(work, rng):
    hup = voice(work, 220, 300, 0.18, "u", offset=0.9)
    rise = jingle(work, [392.0, 523.25, 659.26, 783.99, [783.99, 1046.5]], 0.1, brass_note,
                  ring=0.11, tail=0.5)
    return sequence(work, [(0.0, hup, 0.7), (0.2, rise, 0.9)], 1.3)


def lift_fail(work, rng):
    strain = voice(work, 180, 210, 0.45, "e", breath=0.05, offset=2.2)
    drop = thud(work, 110, 40, 0.4, 0.4)
    clank = ping(work, 700, 0.3, (1, 2.6, 4.3), (0.4, 0.25, 0.1))
    return sequence(work, [(0.0, work.fx(strain, "tremolo 18 60"), 0.6), (0.5, drop, 0.9),
                           (0.5, clank, 0.5)], 1.0)


def pump(work, rng):
    strokes = []
    for index in range(3):
        at = index * 0.45
        hiss = work.noise(0.32, 0.8 + index, chain="bandpass 4200 1q gain 6 "
                                                   "fade h 0.08 0.32 0.12")
        squeak = work.tone(0.06, "triangle", 260, 200, attack=0.003)
        strokes += [(at, hiss, 0.8), (at + 0.3, squeak, 0.35)]
    return sequence(work, strokes, 1.4)


# Round 16: sailboats -----------------------------------------------------------------------------

def fish_plip(work, rng):
    plip = work.tone(0.06, "sine", 600, 1500, attack=0.002)
    return work.mix([(plip, 0.7), (splash(work, rng, 0.25, 0.5), 0.5, 0.03)])


def boat_break(work, rng):
    cracks = [(0.03 * i, tick(work, rng.uniform(500, 1400), 0.05, rng.uniform(0, 5), q=0.7), 0.8)
              for i in range(5)]
    creak = work.gen("synth 0.4 sawtooth 140:90 gain -14 bandpass 600 2q tremolo 20 70 "
                     "fade h 0.04 0.4 0.15")
    return sequence(work, cracks + [(0.12, creak, 0.5), (0.45, splash(work, rng, 0.6), 0.8)], 1.1)


def boat_capsize(work, rng):
    tip = slide(work, 0.5, 500, 180, "triangle", 30)
    sink = bubbles(work, rng, 0.6, 10, 250, 600)
    return sequence(work, [(0.0, tip, 0.5), (0.35, splash(work, rng, 0.7, 1.3), 0.9),
                           (0.75, sink, 0.6)], 1.4)


def sailor_laugh(work, rng):
    return laugh(work, rng, 300, 6, "e", burst=0.1, gap=0.06, drop=0.25)


# Round 17: speed skating -------------------------------------------------------------------------

def race_win(work, rng):
    tune = jingle(work, [659.26, 783.99, 987.77, 1318.5, [987.77, 1318.5, 1661.2]], 0.1,
                  brass_note, ring=0.11, tail=0.6)
    return work.mix([(tune, 0.8), (applause(work, rng, 1.0, 10, 6), 0.4, 0.3)])


def skate_loop(work, strokes, length, centre):
    """Evenly spaced skate strokes over a rumble, faded so the loop meets its start."""
    stroke_len = length / strokes * 0.85
    pieces = [(i * length / strokes, skate_stroke(work, 0.37 * i, stroke_len, centre), 0.9)
              for i in range(strokes)]
    rumble = work.noise(length, 4.2, "brownnoise", "lowpass 220 gain 6 tremolo 3 30")
    loop = sequence(work, pieces, length)
    return work.mix([(loop, 1.0), (work.fx(rumble, f"fade q 0.05 {length} 0.05"), 0.25)])


def skate_slow(work, rng):
    return skate_loop(work, 2, 1.2, 2600)


def skate_fast(work, rng):
    return skate_loop(work, 4, 1.2, 3400)


def skate_jump(work, rng):
    return work.mix([(whoosh(work, 0.4, 2000, 800, 0.5), 0.7),
                     (work.tone(0.2, "triangle", 300, 800, attack=0.003), 0.4)])


def skate_crash(work, rng):
    return crash(work, rng)


def accelerator(work, rng):
    rev = work.gen("synth 0.35 sawtooth 110:260 gain -16 lowpass 900 fade h 0.03 0.35 0.15")
    return work.mix([(tick(work, 2000, 0.02, 1.6), 0.7), (rev, 0.5, 0.03)])


# Round 18: ranking -------------------------------------------------------------------------------

def rank_laugh(work, rng):
    return laugh(work, rng, 360, 7, "a", burst=0.1, gap=0.06, drop=0.35)


def boy_jump(work, rng):
    return boing(work, 260, 0.35)


def man_jump(work, rng):
    return boing(work, 150, 0.4)


def big_man_jump(work, rng):
    return boing(work, 110, 0.45)


def flip(work, rng):
    return work.mix([(tick(work, 1700, 0.02, 2.7), 0.7), (tick(work, 1100, 0.025, 3.9), 0.5, 0.04)])


# Round 19: stick and fire ------------------------------------------------------------------------

def ignite(work, rng):
    flare = whoosh(work, 0.6, 700, 700, 1.9, q=0.6)
    roar = work.fx(flames(work, 1.2, 2.5), "fade h 0.15 1.2 0.4")
    return work.mix([(flare, 0.7), (roar, 0.6, 0.1), (crackles(work, rng, 1.2, 35), 0.5)])


def burnt(work, rng):
    sizzle = work.noise(0.5, 3.6, chain="highpass 3000 gain 6 tremolo 40 60 fade l 0.01 0.5 0.45")
    ouch = voice(work, 420, 260, 0.5, "o", offset=1.4)
    return sequence(work, [(0.0, sizzle, 0.5), (0.1, ouch, 0.7),
                           (0.65, thud(work, 130, 45, 0.35, 2.0), 0.8)], 1.1)


def torch_win(work, rng):
    return jingle(work, [523.25, 783.99, 1046.5, [1046.5, 1318.5, 1568.0]], 0.12, bell_note,
                  ring=0.3, tail=0.8)


def wood_knock(work, rng):
    return work.mix([(ping(work, 520, 0.12, (1, 2.9), (0.5, 0.2)), 0.8),
                     (tick(work, 1100, 0.02, 0.8), 0.5)])


# Round 20: fan and water -------------------------------------------------------------------------

def water_splash(work, rng):
    return splash(work, rng, 0.8, 1.0)


def spit(work, rng):
    plosive = tick(work, 900, 0.02, 2.3, q=0.7)
    spray = work.noise(0.35, 4.8, chain="bandpass 3500 0.8q gain 6 fade l 0.005 0.35 0.3")
    return sequence(work, [(0.0, plosive, 0.8), (0.03, spray, 0.6)], 0.45)


def leaf_win(work, rng):
    return jingle(work, [1046.5, 1318.5, 1568.0, 2093.0, 2637.0], 0.06, bell_note,
                  ring=0.3, tail=0.6)


def old_man_laugh(work, rng):
    return laugh(work, rng, 130, 5, "a", burst=0.14, gap=0.07, drop=0.15, wobble=50)


def fan(work, rng):
    motor = work.gen("synth 1.3 sawtooth 95:120 gain -16 lowpass 500")
    blades = work.noise(1.3, 1.9, "pinknoise", "bandpass 1000 0.7q gain 6 tremolo 14 70")
    return work.mix([(motor, 0.6), (blades, 0.6)], "fade h 0.25 1.3 0.3")


# path under Resources/wav, what it is, recipe, whether it is played looping
EFFECTS = [
    ("menuSelect.mp3", "menu click: a snap and a bright blip", menu_select, False),
    ("win.mp3", "result jingle: rising C major arpeggio ending on a bell chord", win, False),
    ("failed.mp3", "result jingle: falling sad-trombone \"wah wah wah waaah\"", failed, False),
    ("laugh2.mp3", "title laugh: a boy's \"ha-ha-ha\" falling in pitch", laugh_title, True),
    ("poof.mp3", "soft burst of air as the intro appears", poof, False),
    ("enemyko.mp3", "finale: a punch, a boxing-bell triple ding and a falling whistle", enemy_ko,
     False),
    ("round1/dahuoji.mp3", "lighter: two flint clicks and a puff of gas flame", lighter, False),
    ("round1/fire.mp3", "head catching fire: a whoomph, roaring flame and crackles", head_fire,
     False),
    ("round1/huochai.mp3", "match strike: a rough scratch and a flare", match, False),
    ("round1/lighting.mp3", "lightning: a sharp crack and a long rumble", lightning, False),
    ("round2/ok.mp3", "target close enough: two rising bell dings", confirm, False),
    ("round2/shot.mp3", "rifle shot: a sharp bang in a small room", rifle, False),
    ("round3/click.mp3", "cloud dips: a soft tap and a falling bloop", cloud_dip, False),
    ("round3/failed.mp3", "snowman lands on the boy: crunch, thump and a sad slide", snow_squash,
     False),
    ("round3/laugh.mp3", "boy cheers: a round \"ho-ho-ho\" laugh", snow_laugh, False),
    ("round4/click.mp3", "boy's attack: a swish and a smack", punch, False),
    ("round4/dead.mp3", "boy knocked down: punch, falling whistle, body on the floor",
     knocked_down, False),
    ("round4/ok.mp3", "fight won: a short brass fanfare", fanfare, False),
    ("round5/ok.mp3", "skater sinks: a falling bloop and a bell \"ta-da\"", sink_win, False),
    ("round5/skate.mp3", "skate run: one long scrape over a wheel rumble", skate, False),
    ("round5/zhuandong.mp3", "boy turns: ratchet clicks speeding up over a whirr", turn, False),
    ("round6/fly.mp3", "boy flies off: rising whistle in a rush of air", fly_off, False),
    ("round6/dead.mp3", "crash: a skid and three tumbling thuds with debris", crash, False),
    ("round7/jump.mp3", "boy moves: a cartoon spring boing", spring_jump, False),
    ("round7/flyover.mp3", "something flies past: a swelling, falling whoosh", fly_over, False),
    ("round7/fly.mp3", "boy flies: a jet whoosh with a rising whistle", jet_fly, False),
    ("round7/click.mp3", "arrow swings: a tick and a creak", arrow_swing, False),
    ("round7/guzhang.mp3", "big applause with a whistle", applause_big, False),
    ("round8/laugh.mp3", "man's deep \"ho-ho-ho\" laugh", man_laugh, False),
    ("round8/failed.mp3", "plate smashes into shards", plate_smash, False),
    ("round8/chang2.mp3", "plate comes back: a sung \"la-la-la\" going up", sing_up, False),
    ("round8/chang1.mp3", "plate leaves: a sung \"la-la-la\" going down", sing_down, False),
    ("round8/open.mp3", "lid opens: a rising creak and a knock", lid_open, False),
    ("round9/click.mp3", "pill tapped: a pop", pop, False),
    ("round9/dead.mp3", "poison swallowed: a gulp and a queasy falling wobble", poisoned, False),
    ("round9/eat.mp3", "pill eaten: three crunchy bites", munch, False),
    ("round9/fall.mp3", "poison falls: a falling whistle and a thump", fall_whistle, False),
    ("round9/laugh.mp3", "boy's high giggle \"hi-hi-hi\"", pill_laugh, False),
    ("round9/change.mp3", "costume change: a swish and a twinkle", costume_change, False),
    ("round10/jump.mp3", "boy jumps too soon: a hop, an \"oops\" slide and a thud", hop_fail,
     False),
    ("round10/guzhang.mp3", "applause of a small crowd", applause_short, False),
    ("round10/fly.mp3", "boy launched: rocket rumble and rising whistle", rocket, False),
    ("round10/click.mp3", "tool opens: a metallic clack", clack, False),
    ("round10/raise.mp3", "tool raised: ratchet clicks over a rising whine", ratchet_raise, False),
    ("round11/fail.mp3", "jump without applause: boing, falling slide, thud", fail_jump, False),
    ("round11/win.mp3", "winning jump: a bright square-wave and bell jingle", cheer_win, False),
    ("round11/click.mp3", "boy hops: a quick rising blip", hop, False),
    ("round12/count.mp3", "counting board: three beeps and a high one", countdown, False),
    ("round12/kiss.mp3", "a short kiss smack", kiss, False),
    ("round12/shot1.mp3", "pistol shot: a deep bang", pistol, False),
    ("round12/shot2.mp3", "winning shot: a bang and a ricochet", shot_ricochet, False),
    ("round13/limbo.mp3", "limbo: a bongo and shaker fill", limbo_fill, False),
    ("round13/move.mp3", "boy walks: four footsteps", walk, False),
    ("round13/yeah.mp3", "crowd shouts \"yeah!\"", crowd_yeah, False),
    ("round14/laugh.mp3", "Trojan's booming \"ha-ha\"", trojan_laugh, False),
    ("round14/dead.mp3", "walk fails: a thud and three sad brass notes", star_fail, False),
    ("round14/change.mp3", "star drawn: a magic shimmer and swish", magic_change, False),
    ("round14/click.mp3", "star or Trojan tapped: a glassy ting", glass_tap, False),
    ("round15/ok.mp3", "lift succeeds: a \"hup\" and a rising brass run", lift_win, False),
    ("round15/failed.mp3", "lift fails: a strained voice and dropped weights", lift_fail, False),
    ("round15/daqi.mp3", "pump: three hissing strokes with a squeak each", pump, False),
    ("round16/click.mp3", "fish jumps: a plip and a small splash", fish_plip, False),
    ("round16/destory.mp3", "boat breaks: wood cracks, a creak and a splash", boat_break, False),
    ("round16/fall.mp3", "boat capsizes: a tipping slide, a big splash and bubbles",
     boat_capsize, False),
    ("round16/laugh.mp3", "boy's \"he-he-he\" laugh", sailor_laugh, False),
    ("round17/win.mp3", "race won: brass jingle and applause", race_win, False),
    ("round17/skate2.mp3", "fast skating loop: four quick strokes", skate_fast, True),
    ("round17/skate1.mp3", "slow skating loop: two long strokes", skate_slow, True),
    ("round17/jump.mp3", "skater hops: a whoosh and a blip", skate_jump, False),
    ("round17/dead.mp3", "skater crashes: a skid and tumbling thuds", skate_crash, False),
    ("round17/click.mp3", "accelerator: a click and a motor rev", accelerator, False),
    ("round18/laugh.mp3", "boy's happy \"ha-ha-ha\" laugh", rank_laugh, False),
    ("round18/jump3.mp3", "second man hops: a deep boing", big_man_jump, False),
    ("round18/jump2.mp3", "first man hops: a middle boing", man_jump, False),
    ("round18/jump1.mp3", "boy hops: a high boing", boy_jump, False),
    ("round18/click.mp3", "ranking number flips: two quick ticks", flip, False),
    ("round19/burn.mp3", "stick catches fire: a flare and crackling flames", ignite, False),
    ("round19/dead.mp3", "boy burnt: a sizzle, an \"oh\" and a thud", burnt, False),
    ("round19/win.mp3", "burning stick reaches the boy: a bell fanfare", torch_win, False),
    ("round19/click.mp3", "stick freed: a wooden knock", wood_knock, False),
    ("round20/water.mp3", "water splashes", water_splash, False),
    ("round20/tu.mp3", "boy sprays: a \"pt\" and a hiss of spray", spit, False),
    ("round20/ok.mp3", "leaf tapped: a rising glitter of bells", leaf_win, False),
    ("round20/laugh.mp3", "man's slow booming laugh", old_man_laugh, False),
    ("round20/fengshan.mp3", "fan: a motor hum with the beat of its blades", fan, False),
]
