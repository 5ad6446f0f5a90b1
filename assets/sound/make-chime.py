#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes chime.wav, the sound played for every chat line that arrives.

A struck, bell-like tone: a fundamental of C6 with softer higher partials, each
dying away faster than the one below, the right channel a touch sharper than
the left for width. Only the standard library, no randomness: the same bytes
on every run.

The program embeds the image as it is and plays it whole, so its shape is
fixed: RIFF WAVE, PCM, 2 channels, 44,100 frames a second, 16 bits, exactly
5,332 frames (21,328 bytes of data, 21,372 bytes in all), a "fmt " and a
"data" chunk and nothing else.

    python3 assets/sound/make-chime.py [OUTPUT]    (default: chime.wav beside this script)

`bash tools/install-deps.sh --assets` installs what this needs.
"""

import math
import struct
import sys
from pathlib import Path

RATE = 44100
CHANNELS = 2
BITS = 16
FRAMES = 5332

FUNDAMENTAL = 1046.5  # C6
# A slight detune between the channels; small enough not to beat within the sound.
RIGHT_DETUNE = 1.002
# (multiple of the fundamental, level, decay time constant in seconds). The
# partial above the third is not harmonic: it gives the glassy edge of a bell.
PARTIALS = (
    (1.0, 1.00, 0.034),
    (2.0, 0.35, 0.024),
    (3.0, 0.18, 0.016),
    (4.2, 0.10, 0.011),
)
ATTACK = 0.005  # seconds; a hard start would click
PEAK_DBFS = -6.0


def decay(t, tau, end):
    """Exponential decay lowered so that it is exactly zero at `end`, leaving no step at the tail."""
    floor = math.exp(-end / tau)
    return (math.exp(-t / tau) - floor) / (1.0 - floor)


def attack(t):
    """Raised-cosine rise over the attack time."""
    if t >= ATTACK:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * t / ATTACK)


def channel(detune):
    end = (FRAMES - 1) / RATE
    samples = []
    for n in range(FRAMES):
        t = n / RATE
        value = sum(
            level * decay(t, tau, end) * math.sin(2.0 * math.pi * FUNDAMENTAL * detune * multiple * t)
            for multiple, level, tau in PARTIALS
        )
        samples.append(attack(t) * value)
    return samples


def pcm(left, right):
    peak = max(abs(s) for s in left + right)
    scale = 32767.0 * 10.0 ** (PEAK_DBFS / 20.0) / peak
    frames = bytearray()
    for l, r in zip(left, right):
        frames += struct.pack("<hh", round(l * scale), round(r * scale))
    return bytes(frames)


def riff(data):
    block = CHANNELS * BITS // 8
    fmt = struct.pack("<HHIIHH", 1, CHANNELS, RATE, RATE * block, block, BITS)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent / "chime.wav"
    image = riff(pcm(channel(1.0), channel(RIGHT_DETUNE)))
    if len(image) != 21372:
        sys.exit(f"chime image is {len(image)} bytes, the program expects 21372")
    out.write_bytes(image)


if __name__ == "__main__":
    main()
