#!/usr/bin/env python3
"""Draws the three players' win rates over the bundled levels as a PNG, with nothing but the
standard library (the pixels are drawn here and written with zlib), so the same rates always give
the same bytes.

  python3 tools/levels/plot_rates.py docs/levels/rates.csv docs/levels/win-rates.png

Greedy in orange, careful in blue, pace in green; hard levels are marked by a gray bar.
"""
import csv
import struct
import sys
import zlib

W, H = 1500, 620
LEFT, RIGHT, TOP, BOTTOM = 60, 20, 40, 50
COLOURS = {"greedy": (230, 120, 20), "careful": (40, 90, 200), "pace": (30, 160, 60)}

# 3 x 5 digits for the axis labels.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "001", "001", "001"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "%": ["101", "001", "010", "100", "101"],
    "A": ["010", "101", "111", "101", "101"], "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"], "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "G": ["011", "100", "101", "101", "011"],
    "H": ["101", "101", "111", "101", "101"], "I": ["111", "010", "010", "010", "111"],
    "L": ["100", "100", "100", "100", "111"], "N": ["101", "111", "111", "111", "101"],
    "O": ["010", "101", "101", "101", "010"], "P": ["110", "101", "110", "100", "100"],
    "R": ["110", "101", "110", "101", "101"], "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"], "U": ["101", "101", "101", "101", "111"],
    "V": ["101", "101", "101", "101", "010"], "W": ["101", "101", "111", "111", "101"],
    "Y": ["101", "101", "010", "010", "010"], " ": ["000", "000", "000", "000", "000"],
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([255] * (w * h * 3))

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = x0 + (x1 - x0) * s // steps
            y = y0 + (y1 - y0) * s // steps
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, c)

    def text(self, x, y, s, c, scale=2):
        for ch in s:
            glyph = DIGITS.get(ch)
            if glyph:
                for gy, row in enumerate(glyph):
                    for gx, bit in enumerate(row):
                        if bit == "1":
                            self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale,
                                      y + (gy + 1) * scale, c)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(rates_file, out_file):
    rows = list(csv.DictReader(open(rates_file)))
    n = len(rows)
    c = Canvas(W, H)
    pw, ph = W - LEFT - RIGHT, H - TOP - BOTTOM

    def x_of(i):
        return LEFT + (i * pw) // max(1, n - 1)

    def y_of(v):
        return TOP + ph - (v * ph) // 100

    for i, r in enumerate(rows):
        if r["hard"] == "1":
            c.rect(x_of(i) - 1, TOP, x_of(i) + 2, TOP + ph, (225, 225, 225))
    for v in range(0, 101, 10):
        c.line(LEFT, y_of(v), LEFT + pw, y_of(v), (200, 200, 200) if v % 50 else (150, 150, 150), 1)
        c.text(LEFT - 34, y_of(v) - 5, f"{v}%", (60, 60, 60))
    for level in range(0, n + 1, 25):
        i = max(0, level - 1)
        c.line(x_of(i), TOP + ph, x_of(i), TOP + ph + 6, (60, 60, 60), 1)
        c.text(x_of(i) - 6, TOP + ph + 12, str(max(1, level)), (60, 60, 60))
    for who in ("pace", "greedy", "careful"):
        colour = COLOURS[who]
        points = [(x_of(i), y_of(int(r[who]))) for i, r in enumerate(rows)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colour, 2)
    # The legend: a swatch and a name per player, then the hard levels' bar.
    x = LEFT + 10
    for who in ("greedy", "careful", "pace"):
        c.rect(x, 14, x + 30, 24, COLOURS[who])
        c.text(x + 38, 14, who.upper(), (40, 40, 40))
        x += 38 + 8 * len(who) + 30
    c.rect(x, 12, x + 6, 26, (225, 225, 225))
    c.text(x + 14, 14, "HARD LEVEL", (40, 40, 40))
    c.text(LEFT + pw // 2 - 20, H - 16, "LEVEL", (40, 40, 40))
    open(out_file, "wb").write(c.png())


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
