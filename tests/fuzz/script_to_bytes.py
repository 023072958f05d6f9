#!/usr/bin/env python3
"""Turns a seed script (one event a line) into the fuzzer's byte encoding.

Lines: `start SCENE`, `down X Y`, `move X Y`, `up X Y`, `tap X Y`, `drag X1 Y1 X2 Y2 N`, `back`,
`key`, `background`, `foreground`, `video watched|skipped`, `wait SECONDS`.
"""
import sys

STARTS = {"": 0, "Home": 2, "Selection1": 3, "ProgressClassScene": 4, "Play1": 5, "Play2": 6, "Play3": 7}


def bx(x):
    return max(0, min(255, round((float(x) + 50) * 255 / 1196)))


def by(y):
    return max(0, min(255, round((float(y) + 50) * 255 / 740)))


def convert(text):
    out = bytearray([0])
    for line in text.splitlines():
        w = line.split()
        if not w or w[0].startswith("#"):
            continue
        op = w[0]
        if op == "start":
            out[0] = STARTS[w[1]]
        elif op in ("down", "move", "up"):
            out += bytes([("down", "move", "up").index(op), bx(w[1]), by(w[2])])
        elif op == "tap":
            out += bytes([0, bx(w[1]), by(w[2]), 2, bx(w[1]), by(w[2])])
        elif op == "drag":
            x1, y1, x2, y2, n = float(w[1]), float(w[2]), float(w[3]), float(w[4]), int(w[5])
            out += bytes([0, bx(x1), by(y1)])
            for i in range(1, n + 1):
                t = i / n
                out += bytes([1, bx(x1 + (x2 - x1) * t), by(y1 + (y2 - y1) * t), 8, 4, 0])
            out += bytes([2, bx(x2), by(y2)])
        elif op in ("back", "key", "background", "foreground"):
            out += bytes([("back", "key", "background", "foreground").index(op) + 3, 0, 0])
        elif op == "video":
            out += bytes([7, 0 if w[1] == "watched" else 1, 0])
        elif op == "wait":
            ms = float(w[1]) * 1000
            while ms > 0:
                step = min(ms, 1020)
                out += bytes([8, int(step / 4), 0])
                ms -= step
        else:
            sys.exit(f"line: {line!r}: unknown event")
    return bytes(out)


if __name__ == "__main__":
    for src, dst in zip(sys.argv[1::2], sys.argv[2::2]):
        with open(src) as f, open(dst, "wb") as g:
            g.write(convert(f.read()))
