#!/usr/bin/env python3
"""Writes the bundled first set of baked levels, their level list and a winning script for each.

Every level is laid out by hand below (trays, layers, special stacks); this script then finds an
order in which the stacks can be played with the board's own rules (cover by a tray of the layer
above, mystery stacks revealed by a played neighbour, mystery trays opened by an emptied neighbour,
the partial re-check of the trays listed before a vanished one) and colours the stacks so that
playing them in that order serves every target straight from the board. The level is therefore
winnable without a single dock, and the order is written as a trayfall-sim script next to it.

Geometry (the same rules the game's templates follow; see README "Making levels"):
  * a tray is 2 x 2 units with places at (+-0.5, 0.05, +-0.5): place 0 (-x,+z), 1 (+x,+z),
    2 (-x,-z), 3 (+x,-z), so places 0 and 3 lie on one diagonal;
  * its TrayLayer collider is 2.2 x 0.2 x 2.2 around its origin;
  * a stack is covered when a tray collider lies within 1.0 unit straight above it: with layers
    0.75 apart a tray covers the stacks of the layer right below whose places it overlaps;
  * trays of one layer stand 2 units apart, so the mystery-neighbour box (half-extent 1 around a
    tray) reaches the trays next to it (diagonals included) and no further.

Run from the repository root: python3 tools/make_levels.py
"""
import json
import os

LAYER = 0.75
COLLIDER_HALF = 1.1
PLACES = [(-0.5, 0.5), (0.5, 0.5), (-0.5, -0.5), (0.5, -0.5)]
NEIGHBOURS = {0: (1, 2), 3: (1, 2), 1: (0, 3), 2: (0, 3)}
COLORS = ["Red", "Green", "Blue", "Yellow", "Purple", "Pink", "Orange", "Cyan", "Lavender", "Cream"]
COLOR_VALUE = {name: i + 1 for i, name in enumerate(COLORS)}


class Tray:
    def __init__(self, x, layer, z, mystery=False):
        self.pos = (float(x), layer * LAYER, float(z))
        self.mystery = mystery
        self.stacks = []


def covered(point, trays):
    """The cover test: a ray 1.0 up from `point` hits a tray collider (not one it starts in)."""
    px, py, pz = point
    for t in trays:
        tx, ty, tz = t.pos
        if abs(px - tx) >= COLLIDER_HALF or abs(pz - tz) >= COLLIDER_HALF:
            continue
        bottom, top = ty - 0.1, ty + 0.1
        if bottom <= py <= top:
            continue  # starts inside
        if py < bottom <= py + 1.0:
            return True
    return False


def adjacent(a, b):
    """The mystery-neighbour test: b's collider overlaps the box of half-extent 1 around a."""
    return all(abs(a.pos[i] - b.pos[i]) < 1.0 + (COLLIDER_HALF if i != 1 else 0.1) for i in range(3))


def peel(trays, n_stacks, mystery, twins):
    """Plays the board in a valid order; returns stack indices in play order (twins adjacent)."""
    stacks = []
    for t_idx, t in enumerate(trays):
        for slot in range(4):
            if len(stacks) < n_stacks:
                x, y, z = t.pos
                sx, sz = PLACES[slot]
                stacks.append({"tray": t_idx, "slot": slot, "pos": (x + sx, y + 0.05, z + sz),
                               "hidden": len(stacks) in mystery, "gray": False, "played": False})
                t.stacks.append(len(stacks) - 1)
    partner = {}
    for a, b in twins:
        partner[a], partner[b] = b, a
    live = list(trays)  # levelInfo.allTrays
    closed = {id(t) for t in trays if t.mystery}

    def gray_check(idx_range):
        for ti in idx_range:
            if ti >= len(live):
                continue
            for si in live[ti].stacks:
                s = stacks[si]
                if s["played"]:
                    continue
                if si in partner:
                    s["gray"] = covered(s["pos"], live) or covered(stacks[partner[si]]["pos"], live)
                else:
                    s["gray"] = covered(s["pos"], live)

    gray_check(range(len(live) - 1, -1, -1))
    order = []

    def playable(si):
        s = stacks[si]
        if s["played"] or s["hidden"] or id(trays[s["tray"]]) in closed:
            return False
        if s["gray"]:
            p = partner.get(si)
            if p is None or stacks[p]["gray"]:
                return False
        return True

    def play(si):
        s = stacks[si]
        s["played"] = True
        order.append(si)
        tray = trays[s["tray"]]
        for nb in NEIGHBOURS[s["slot"]]:
            for other in tray.stacks:
                if stacks[other]["slot"] == nb and not stacks[other]["played"]:
                    stacks[other]["hidden"] = False
        if all(stacks[o]["played"] for o in tray.stacks) and tray in live:
            for m in live:
                if id(m) in closed and adjacent(m, tray):
                    closed.discard(id(m))
            i = live.index(tray)
            if not (i <= 3 and tray.pos[1] < 0.4):
                live.pop(i)
                gray_check(range(i - 1, max(i - 5, 0) - 1, -1))

    while len(order) < n_stacks:
        # Highest layer first, then list order, so the board empties from the top.
        candidates = [si for si in range(n_stacks) if playable(si)]
        if not candidates:
            raise SystemExit("level cannot be emptied: stuck after %d stacks" % len(order))
        candidates.sort(key=lambda si: (-stacks[si]["pos"][1], si))
        si = candidates[0]
        play(si)
        if si in partner and not stacks[partner[si]]["played"]:
            p = partner[si]
            if playable(p) or not stacks[p]["hidden"]:
                play(p)
    return order


def build(spec):
    trays = [Tray(*t) for t in spec["trays"]]
    n = spec.get("stacks", 4 * len(trays))
    s, m = spec["stackSize"], spec["matchQuantity"]
    mystery = set(spec.get("mystery", []))
    twins = spec.get("twins", [])
    order = peel(trays, n, mystery, twins)
    if len(order) % m:
        raise SystemExit("%s: %d stacks do not split into targets of %d" % (spec["name"], n, m))
    palette = spec["colors"]
    colors = [None] * n
    targets = []
    for k in range(len(order) // m):
        c = palette[k % len(palette)]
        targets.append(c)
        for si in order[k * m:(k + 1) * m]:
            colors[si] = c
    for a, b in twins:
        if colors[a] != colors[b]:
            raise SystemExit("%s: twins %d and %d fall into different targets" % (spec["name"], a, b))
    twin_flags = set()
    for a, b in twins:
        twin_flags.update((a, b))
    level = {
        "levelNumber": spec["name"],
        "boxSize": len(trays),
        "stackSize": s,
        "matchQuantity": m,
        "allPlates": [{"color": COLOR_VALUE[colors[i]], "stackSize": s, "isMystery": i in mystery,
                       "isTwin": i in twin_flags} for i in range(n)],
        "allTargets": [{"color": c, "quantity": m} for c in targets],
        "allTrays": [{"idx": i, "position": {"x": t.pos[0], "y": t.pos[1], "z": t.pos[2]},
                      "isMystery": t.mystery} for i, t in enumerate(trays)],
    }
    taps = []
    seen = set()
    partner = {}
    for a, b in twins:
        partner[a], partner[b] = b, a
    for si in order:
        if si in seen:
            continue
        seen.add(si)
        if si in partner:
            seen.add(partner[si])  # the partner is played by the same tap
        taps.append(si)
    entry = {
        "levelNumber": spec["name"], "stackSize": s, "boxSize": len(trays),
        "mysteryPlateNumber": len(mystery), "mysteryTrayNumber": sum(t.mystery for t in trays),
        "twinPlateNumber": len(twins), "matchQuantity": m, "allTargets": targets, "extraTargets": [],
    }
    return level, taps, entry


def grid(cols, rows, layer=0, dx=0.0, dz=0.0, mystery=()):
    out = []
    for r in range(rows):
        for c in range(cols):
            x = (c - (cols - 1) / 2) * 2 + dx
            z = ((rows - 1) / 2 - r) * 2 + dz
            out.append((x, layer, z, len(out) in mystery))
    return out


LEVELS = [
    {"name": "1", "stackSize": 3, "matchQuantity": 2, "trays": grid(1, 1), "colors": ["Red", "Blue"]},
    {"name": "2", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 1), "colors": ["Red", "Green", "Blue"]},
    {"name": "3", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 2) + grid(1, 1, 1),
     "colors": ["Blue", "Yellow", "Red"]},
    {"name": "4", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 2) + grid(2, 1, 1),
     "colors": ["Green", "Pink", "Blue", "Orange"]},
    {"name": "5a", "stackSize": 4, "matchQuantity": 2, "trays": grid(2, 2) + grid(1, 2, 1),
     "colors": ["Purple", "Cyan", "Red", "Yellow", "Green"]},
    {"name": "6", "stackSize": 3, "matchQuantity": 3, "stacks": 27, "trays": grid(3, 2) + grid(1, 1, 1, dx=1.0),
     "colors": ["Orange", "Blue", "Cream", "Red"]},
    {"name": "7", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 2) + grid(2, 2, 1, dx=0.0, dz=0.0)[:2] + grid(1, 1, 2),
     "colors": ["Lavender", "Green", "Pink", "Blue", "Yellow"]},
    {"name": "8", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 2) + grid(1, 1, 1),
     "mystery": [1, 5, 9], "colors": ["Cyan", "Red", "Purple", "Green"]},
    {"name": "9", "stackSize": 4, "matchQuantity": 2, "trays": grid(3, 2) + grid(1, 1, 1, dx=1.0),
     "mystery": [2, 6, 13], "colors": ["Yellow", "Blue", "Orange", "Pink", "Red"]},
    {"name": "10", "stackSize": 3, "matchQuantity": 2, "trays": grid(3, 1, mystery=(2,)) + [(-1.0, 1, 0.0, False)],
     "colors": ["Green", "Cream", "Blue", "Red"]},
    {"name": "11", "stackSize": 3, "matchQuantity": 2, "trays": grid(2, 2) + grid(1, 1, 1),
     "twins": [(16, 17), (18, 19)], "colors": ["Pink", "Cyan", "Yellow", "Purple", "Orange"]},
    {"name": "12", "stackSize": 3, "matchQuantity": 4, "trays": grid(4, 4) + grid(1, 1, 1, dx=-3.0, dz=-3.0),
     "colors": ["Red", "Blue", "Green", "Yellow", "Purple", "Orange", "Cyan", "Pink"]},
]


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "assets", "levels")
    os.makedirs(os.path.join(root, "solutions"), exist_ok=True)
    entries = []
    for n, spec in enumerate(LEVELS, start=1):
        level, taps, entry = build(spec)
        with open(os.path.join(root, "%d.json" % n), "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")
        with open(os.path.join(root, "solutions", "%d.sim" % n), "w") as f:
            f.write("# A winning order for level file %d (%s), found by tools/make_levels.py.\n"
                    % (n, spec["name"]))
            f.write("settle\n")
            for si in taps:
                f.write("hit %d\nsettle\n" % si)
        entries.append(entry)
    with open(os.path.join(root, "level_list.json"), "w") as f:
        json.dump({"levels": entries}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
