#!/usr/bin/env python3
"""Writes a small Shockwave Flash movie for tests: a stage of the given size in pixels, a
background colour (or none), a frame rate and a number of frames, each frame a ShowFrame; with
--box a square that moves one step to the right on every frame, so a playing movie is
seen to move. FWS writes the movie plain, CWS compresses everything after the first
eight bytes with zlib."""
import argparse
import struct
import sys
import zlib


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, n, signed=False):
        if signed and value < 0:
            value += 1 << n
        for i in range(n - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def bytes(self):
        b = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, b[i:i + 8])), 2) for i in range(0, len(b), 8))


def signed_bits(*values):
    return max(max(abs(v) for v in values).bit_length() + 1, 1)


def rect(xmin, xmax, ymin, ymax, bits=None):
    n = bits or signed_bits(xmin, xmax, ymin, ymax)
    b = Bits()
    b.put(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.put(v, n, True)
    return b.bytes()


def tag(code, body=b""):
    if len(body) < 63:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def box_shape(side):
    """DefineShape 1: a red square of side twips with its corner at the origin."""
    body = struct.pack("<H", 1) + rect(0, side, 0, side)
    body += bytes([1, 0x00, 0xD0, 0x20, 0x20])  # one solid fill style
    body += bytes([0])  # no line styles
    b = Bits()
    b.put(1, 4)  # fill style index bits
    b.put(0, 4)  # line style index bits
    # Style change: select fill style 1 as fill 0 (to the left of the path), no move.
    b.put(0, 1)
    b.put(0, 1)  # new styles
    b.put(0, 1)  # line style
    b.put(0, 1)  # fill style 1
    b.put(1, 1)  # fill style 0
    b.put(0, 1)  # move to
    b.put(1, 1)
    n = signed_bits(side)
    for dx, dy in ((side, 0), (0, side), (-side, 0), (0, -side)):
        b.put(1, 1)  # edge record
        b.put(1, 1)  # straight
        b.put(n - 2, 4)
        b.put(0, 1)  # not a general line
        if dx:
            b.put(0, 1)  # horizontal
            b.put(dx, n, True)
        else:
            b.put(1, 1)  # vertical
            b.put(dy, n, True)
    b.put(0, 6)  # end of shape
    return tag(2, body + b.bytes())


def place(depth, x, y, move):
    """PlaceObject2 of character 1 at depth with a translation in twips."""
    flags = 0x04 | (0x01 if move else 0x02)  # has matrix, move or new character
    body = struct.pack("<BH", flags, depth)
    if not move:
        body += struct.pack("<H", 1)
    b = Bits()
    b.put(0, 1)  # no scale
    b.put(0, 1)  # no rotate
    n = signed_bits(x, y)
    b.put(n, 5)
    b.put(x, n, True)
    b.put(y, n, True)
    return tag(26, body + b.bytes())


def movie(kind, width, height, rate, frames, colour, version=8, box=False):
    body = rect(0, width * 20, 0, height * 20)
    whole, part = int(rate), int(round((rate - int(rate)) * 256))
    body += struct.pack("<BBH", part, whole, frames)
    if colour is not None:
        body += tag(9, bytes(colour))
    if box:
        body += box_shape(min(width, height) * 20 // 4)
    for i in range(frames):
        if box:
            x = (i * width * 20 // max(frames, 1)) % (width * 20)
            body += place(1, x, height * 20 // 3, i > 0)
        body += tag(1)
    body += tag(0)
    length = 8 + len(body)
    head = kind.encode() + struct.pack("<BI", version, length)
    return head + (zlib.compress(body) if kind == "CWS" else body)


def colour_arg(text):
    if text == "none":
        return None
    text = text.lstrip("#")
    if len(text) != 6:
        raise argparse.ArgumentTypeError("colour is RRGGBB or none")
    return [int(text[i:i + 2], 16) for i in (0, 2, 4)]


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("out")
    p.add_argument("--kind", choices=["FWS", "CWS"], default="FWS")
    p.add_argument("--width", type=int, default=400)
    p.add_argument("--height", type=int, default=240)
    p.add_argument("--rate", type=float, default=12.0)
    p.add_argument("--frames", type=int, default=24)
    p.add_argument("--colour", type=colour_arg, default=[0x33, 0x66, 0x99])
    p.add_argument("--box", action="store_true")
    a = p.parse_args()
    data = movie(a.kind, a.width, a.height, a.rate, a.frames, a.colour, box=a.box)
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
