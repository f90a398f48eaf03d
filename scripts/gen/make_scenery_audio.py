#!/usr/bin/env python3
"""Writes the sounds of the menu and the roadside scenery (resources/sounds/): the bus's
brake, bird song, wing flaps and a bridge plank. Same format and helpers as
make_placeholder_audio.py.

Standard library only. Run from anywhere: python3 scripts/gen/make_scenery_audio.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_placeholder_audio import RES, mix, noise, seq, sweep, tone, write  # noqa: E402


def chirp(f0, f1, seconds, amp=0.3):
    return sweep(f0, f1, seconds, amp)


def main():
    s = {
        "brake": mix(noise(0.9, 0.25, seed=11, decay=3), sweep(1400, 900, 0.9, 0.12)),
        "birdsong1": seq(chirp(2400, 3200, 0.08), chirp(3200, 2600, 0.06), chirp(2600, 3400, 0.1)),
        "birdsong2": seq(chirp(3000, 2200, 0.12), tone(2800, 0.05, 0.2, "sine", 20), chirp(2200, 3600, 0.15)),
        "flap": seq(*[noise(0.05, 0.3, seed=12 + i, decay=40) for i in range(4)]),
        "water": mix(noise(2.0, 0.12, seed=31, decay=0.0), noise(2.0, 0.06, seed=32, decay=0.0)),
        "plank": mix(noise(0.07, 0.4, seed=20, decay=50), tone(140, 0.07, 0.3, "triangle", 40)),
    }
    for name, samples in s.items():
        write(os.path.join(RES, "sounds", name + ".wav"), samples)


if __name__ == "__main__":
    main()
