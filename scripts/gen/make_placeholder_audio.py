#!/usr/bin/env python3
"""Writes the placeholder music (resources/music/) and sounds (resources/sounds/): short,
small mono 16-bit WAV files made from tones and seeded noise. The music clips carry the
names the game asks the music manager for; each loops without a click.

Standard library only. Run from anywhere: python3 scripts/gen/make_placeholder_audio.py
"""
import math
import os
import random
import struct
import wave

RATE = 11025
HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "resources")


def note(name):
    """Frequency of a note such as "C4" or "F#3"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave + 1) - 69) / 12)


def tone(freq, seconds, amp=0.4, shape="sine", decay=0.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        phase = (freq * t) % 1.0
        if shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        else:
            v = math.sin(2 * math.pi * phase)
        env = math.exp(-decay * t) if decay else 1.0
        out.append(amp * env * v)
    return fade(out)


def noise(seconds, amp=0.4, seed=1, decay=8.0):
    rng = random.Random(seed)
    return fade([amp * math.exp(-decay * i / RATE) * (rng.random() * 2 - 1) for i in range(int(seconds * RATE))])


def sweep(f0, f1, seconds, amp=0.4):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += f / RATE
        out.append(amp * math.sin(2 * math.pi * phase))
    return fade(out)


def fade(samples, ms=8):
    k = min(len(samples) // 2, int(RATE * ms / 1000))
    for i in range(k):
        g = i / k
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    return [v for p in parts for v in p]


def melody(notes, beat, amp=0.25, shape="triangle"):
    return seq(*[tone(note(n), beat * d, amp, shape, decay=2.5) if n != "-" else [0.0] * int(beat * d * RATE)
                 for n, d in notes])


def bass(notes, beat, amp=0.18):
    return seq(*[tone(note(n), beat * d, amp, "sine", decay=1.5) for n, d in notes])


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def music():
    beat = 0.25
    tracks = {
        # Bright and steady: driving.
        "TovB_Background Track v.3": (
            [("C5", 2), ("E5", 2), ("G5", 2), ("E5", 2), ("F5", 2), ("A5", 2), ("G5", 4),
             ("E5", 2), ("D5", 2), ("C5", 2), ("D5", 2), ("E5", 4), ("C5", 4)],
            [("C3", 4), ("G2", 4), ("F2", 4), ("G2", 4), ("C3", 4), ("G2", 4), ("C3", 8)]),
        # Calm: the menu.
        "TovB_Splash Screen Music": (
            [("G4", 4), ("B4", 4), ("D5", 4), ("B4", 4), ("C5", 4), ("A4", 4), ("G4", 8)],
            [("G2", 8), ("C3", 8), ("D3", 8), ("G2", 8)]),
        # Bouncy: the minigames.
        "TovB_Mini Games Track": (
            [("A4", 1), ("C5", 1), ("E5", 2), ("C5", 1), ("E5", 1), ("A5", 2), ("G5", 2), ("E5", 2),
             ("D5", 1), ("E5", 1), ("C5", 2), ("A4", 4), ("-", 2), ("E5", 2), ("A4", 4)],
            [("A2", 4), ("E2", 4), ("F2", 4), ("E2", 4), ("A2", 8)]),
    }
    for name, (top, low) in tracks.items():
        write(os.path.join(RES, "music", name + ".wav"), mix(melody(top, beat), bass(low, beat)))


def sounds():
    s = {
        "load": seq(tone(note("C5"), 0.08, 0.4, "triangle", 6), tone(note("G5"), 0.16, 0.4, "triangle", 6)),
        "click": tone(1800, 0.03, 0.5, "square", 60),
        "ding": mix(tone(note("E6"), 0.6, 0.35, "sine", 5), tone(note("B6"), 0.6, 0.12, "sine", 7)),
        "bell": seq(*[mix(tone(note("A5"), 0.2, 0.3, "sine", 10), tone(note("E6"), 0.2, 0.1, "sine", 12))] * 3),
        "horn": mix(tone(note("F3"), 0.5, 0.25, "square"), tone(note("A3"), 0.5, 0.2, "square")),
        "door": seq(noise(0.15, 0.3, seed=2, decay=12), sweep(300, 180, 0.12, 0.3)),
        "crash": noise(0.5, 0.5, seed=3, decay=6),
        "bump": sweep(160, 60, 0.15, 0.5),
        "engine": tone(55, 1.0, 0.3, "square"),
        "signfall": sweep(900, 300, 0.25, 0.35),
        "signflip": sweep(400, 1200, 0.12, 0.35),
        "swipe": noise(0.2, 0.3, seed=4, decay=14),
        "pop": sweep(500, 1400, 0.08, 0.4),
        "yeah": seq(tone(note("C5"), 0.1, 0.35, "triangle", 4), tone(note("E5"), 0.1, 0.35, "triangle", 4),
                    tone(note("G5"), 0.25, 0.35, "triangle", 4)),
        "sad": seq(tone(note("E4"), 0.2, 0.3, "triangle", 3), tone(note("C4"), 0.35, 0.3, "triangle", 3)),
        "applause": noise(1.0, 0.35, seed=5, decay=2),
    }
    for name, samples in s.items():
        write(os.path.join(RES, "sounds", name + ".wav"), samples)


if __name__ == "__main__":
    music()
    sounds()
