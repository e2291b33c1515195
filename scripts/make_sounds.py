#!/usr/bin/env python3
"""Writes the system's notification sounds into a folder (the program folder at build time).

jvxsound.wav  a chat message arrived: two soft bell notes, high then higher.
zub_send.wav  a business-talk card went out or came in: three quick rising notes.

Both are 16-bit mono PCM at 22050 Hz, made here from sine tones with a short attack and an
exponential fade, so the same script always writes the same bytes.

    make_sounds.py FOLDER
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def note(freq, seconds, volume=0.45, decay=6.0):
    samples = []
    count = int(RATE * seconds)
    attack = int(RATE * 0.005)
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-decay * t) * min(1.0, i / attack if attack else 1.0)
        # A touch of the octave above makes the tone a bell rather than a beep.
        value = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        samples.append(volume * envelope * value / 1.3)
    # The last few milliseconds fade to silence, so the sound ends without a click.
    tail = min(count, int(RATE * 0.01))
    for k in range(tail):
        samples[count - tail + k] *= (tail - k) / tail
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "jvxsound.wav"),
          note(1046.5, 0.18, decay=9.0) + note(1318.5, 0.32, decay=7.0))
    write(os.path.join(folder, "zub_send.wav"),
          note(659.3, 0.07, 0.4, 14.0) + note(784.0, 0.07, 0.4, 14.0) + note(987.8, 0.16, 0.4, 10.0)
          + silence(0.02))


if __name__ == "__main__":
    main()
