#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Reads a screenshot of the window after a display change and checks what a user sees there: the
# window found by end 0's black swatch, the whole layout at the scale, the strip exact (201 runs,
# each column whole device pixels of its own colour, none smoothed), and the text sharp at the
# scale: at 2, finer than a logical pixel; at 1, the same captions as a reference taken at start.
# Usage: display_check.py SCREEN.ppm SCALE [REFERENCE.ppm REFERENCE_X REFERENCE_Y]
# Prints "X Y", where the client area starts on the screen; on a fault, one line a fault on
# stderr and status 1. Ends 0 black and 1 white, as at start.
import os
import sys



# Boxes of the client area, in logical pixels, from the tests' table of the controls: x, y,
# width, height.
def read_boxes():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "controls.tsv")
    boxes = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or fields[0] == "control" or len(fields) != 9:
                continue
            boxes[fields[0]] = tuple(int(v) for v in fields[5:9])
    return boxes


def inside_border(box):
    x, y, width, height = box
    return (x + 2, y + 2, width - 4, height - 4)


BOXES = read_boxes()
# The captions that no pick changes.
CAPTIONS = {name: BOXES[name] for name in ("Label1_0", "Label1_1", "Label1_2", "Label2_3")}
SWATCH0_AREA = inside_border(BOXES["Picture1_0"])
SWATCH1_AREA = inside_border(BOXES["Picture1_1"])
STRIP_AREA = inside_border(BOXES["Picture2"])
COLUMNS = (0, 1, 100, 199, 200)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


class Screen:
    def __init__(self, path):
        self.width, self.height, self.data = read_ppm(path)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def row(self, x, y, n):
        return [self.pixel(x + i, y) for i in range(n)]


def device(logical, scale):
    # Unit u covers device pixels [round(u s), round((u + 1) s)).
    return int(logical * scale + 0.5)


def locate(screen, scale):
    # The top-left of end 0's swatch: a run of black exactly as wide as its area, as many rows high.
    width, height = device(SWATCH0_AREA[2], scale), device(SWATCH0_AREA[3], scale)
    black = (0, 0, 0)
    stride = screen.width * 3
    for y in range(screen.height - height):
        line = screen.data[y * stride:(y + 1) * stride]
        x = line.find(b"\0\0\0" * width)
        while x >= 0:
            if x % 3 == 0:
                px = x // 3
                if (screen.pixel(px - 1, y) != black and screen.pixel(px + width, y) != black
                        and all(screen.pixel(px, y + dy) == black and
                                screen.pixel(px + width - 1, y + dy) == black
                                for dy in range(height))):
                    return px - device(SWATCH0_AREA[0], scale), y - device(SWATCH0_AREA[1], scale)
            x = line.find(b"\0\0\0" * width, x + 1)
    return None


def level(column):
    return 255 * column // 200


def check(screen, scale, origin, reference):
    faults = []
    ox, oy = origin
    at = lambda x, y: screen.pixel(ox + device(x, scale), oy + device(y, scale))

    # The whole window: its corners in the face colour, end 1's swatch white to its corners.
    face = at(0, 0)
    for corner in ((387, 0), (0, 259), (387, 259)):
        if at(*corner) != face:
            faults.append(f"window corner {corner}: {at(*corner)}, not the face {face}")
    x, y, w, h = SWATCH1_AREA
    for corner in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
        if at(*corner) != (255, 255, 255):
            faults.append(f"end 1's swatch at {corner}: {at(*corner)}, not white")

    # The strip: runs along its middle row, and every device pixel of a few columns.
    x, y, w, h = STRIP_AREA
    left, right = ox + device(x, scale), ox + device(x + w, scale)
    top, bottom = oy + device(y, scale), oy + device(y + h, scale)
    runs = []
    for p in screen.row(left, (top + bottom) // 2, right - left):
        if runs and runs[-1][0] == p:
            runs[-1][1] += 1
        else:
            runs.append([p, 1])
    expected = [[(level(c),) * 3, device(c + 1, scale) - device(c, scale)] for c in range(201)]
    if runs != expected:
        off = [i for i in range(min(len(runs), 201)) if runs[i] != expected[i]]
        faults.append(f"strip: {len(runs)} runs (201 expected), first off: run "
                      f"{off[0] if off else len(runs)} {runs[off[0]] if off else ''}")
    for c in COLUMNS:
        wrong = 0
        for dx in range(device(x + c, scale), device(x + c + 1, scale)):
            for dy in range(top, bottom):
                if screen.pixel(ox + dx, dy) != (level(c),) * 3:
                    wrong += 1
        if wrong:
            faults.append(f"strip column {c}: {wrong} device pixels not {(level(c),) * 3}")

    # The text.
    for name, (x, y, w, h) in CAPTIONS.items():
        if scale == 2:
            fine = 0
            for by in range(h):
                for bx in range(w):
                    block = {at(x + bx, y + by), screen.pixel(ox + 2 * (x + bx) + 1, oy + 2 * (y + by)),
                             screen.pixel(ox + 2 * (x + bx), oy + 2 * (y + by) + 1),
                             screen.pixel(ox + 2 * (x + bx) + 1, oy + 2 * (y + by) + 1)}
                    fine += len(block) > 1
            if not fine:
                faults.append(f"{name}: no detail finer than a logical pixel at scale 2")
        if scale == 1 and reference:
            ref, (rx, ry) = reference
            diff = sum(screen.pixel(ox + x + i, oy + y + j) != ref.pixel(rx + x + i, ry + y + j)
                       for j in range(h) for i in range(w))
            if diff:
                faults.append(f"{name}: {diff} pixels differ from the caption at start")
    return faults


def main():
    screen, scale = Screen(sys.argv[1]), int(sys.argv[2])
    reference = None
    if len(sys.argv) > 3:
        reference = (Screen(sys.argv[3]), (int(sys.argv[4]), int(sys.argv[5])))
    origin = locate(screen, scale)
    if origin is None:
        print(f"scale {scale}: end 0's swatch is nowhere a sharp black box of "
              f"{SWATCH0_AREA[2]}x{SWATCH0_AREA[3]} logical pixels: the window is not shown at "
              f"this scale", file=sys.stderr)
        return 1
    faults = check(screen, scale, origin, reference)
    for fault in faults:
        print(f"scale {scale}: {fault}", file=sys.stderr)
    print(*origin)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
