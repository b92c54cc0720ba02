#!/usr/bin/env python3
"""Writes the demo pack's short sound effects (Content/Sounds/*.wav) and their sound assets (*.json).

Each sound is made from a few tones and a noise burst under a decaying envelope, 16-bit mono at 22050 Hz,
so the pack ships no recorded audio. Run it again after changing a recipe: python3 Scripts/content/make_demo_sounds.py
"""
import json
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Sounds")

# name: (seconds, [(start Hz, end Hz, weight)], noise weight, decay per second)
RECIPES = {
    "Block": (0.12, [(900.0, 600.0, 0.5)], 0.5, 30.0),
    "Tech": (0.18, [(500.0, 1200.0, 0.7)], 0.1, 12.0),
    "TransformAbsorb": (0.45, [(220.0, 880.0, 0.5), (330.0, 1320.0, 0.3)], 0.05, 5.0),
    "Detransform": (0.40, [(880.0, 220.0, 0.6)], 0.1, 6.0),
}


def samples(seconds, tones, noise, decay, seed):
    rng = random.Random(seed)
    count = int(seconds * RATE)
    phases = [0.0] * len(tones)
    for index in range(count):
        t = index / RATE
        progress = index / max(count - 1, 1)
        value = 0.0
        for tone, (start, end, weight) in enumerate(tones):
            phases[tone] += 2.0 * math.pi * (start + (end - start) * progress) / RATE
            value += weight * math.sin(phases[tone])
        value += noise * (rng.random() * 2.0 - 1.0)
        yield max(-1.0, min(1.0, value * math.exp(-decay * t)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for seed, (name, (seconds, tones, noise, decay)) in enumerate(sorted(RECIPES.items())):
        with wave.open(os.path.join(OUT, name + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(v * 32000)) for v in samples(seconds, tones, noise, decay, seed)))
        asset = {"Class": "/Script/Engine.SoundBase", "Duration": seconds, "SourceFile": "Sounds/" + name + ".wav"}
        with open(os.path.join(OUT, name + ".json"), "w") as out:
            json.dump(asset, out, indent=4)
            out.write("\n")


if __name__ == "__main__":
    main()
