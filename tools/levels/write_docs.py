#!/usr/bin/env python3
"""Writes the section "The bundled levels" of docs/levels.md from the table and the figures
`trayfall-level generate` leaves; the rest of the page is kept as it is.

  python3 tools/levels/write_docs.py TABLE.md RATES.csv docs/levels.md
"""
import csv
import sys

SECTION = "## The bundled levels"

HEAD = SECTION + """

Made by `make levels` from `assets/levels/recipe.json` (laid out by
`tools/levels/make_recipe.py`); the same recipe always gives the same files, this section and the
plot and the contact sheet included. [Making the bundled levels](#making-the-bundled-levels)
tells how a level is made and proven.

[The contact sheet](levels/contact-sheet.png) shows every bundled level as the game opens it on a
phone (`trayfall-level render`), in file order, each under its name (hard levels in red).

### The players

Each level is played many times by three seeded players; the table gives each one's win rate.

- **greedy** ({greedy} plays on the solver's model, which the replay holds to the game): among
  the stacks it can touch that would take a tap, one of the current target's colour, else of the
  next target's, else of a colour already waiting in a dock, else any; at random among the best,
  and never a tap that loses on the spot while another does not.
- **careful** ({careful} plays on the model): looks two taps ahead and takes the first tap of the
  best pair (a win; else the most targets served and plates on the current target, the fewest
  plates parked, the most docks left empty and stacks left to touch), at random among equals.
- **pace** ({pace} plays on the real game, headless): every 0.4 s of game time it touches, through
  the game's own picking, the stack the greedy player would like best as the board stands, without
  waiting for flights, target changes or gray re-checks to settle.

The recipe aims each level at ranges of the greedy and careful players' win rates (the
"recipe's target" column); a level that misses its ranges after its attempts and colour swaps is
not made. The pace player plays the real game and is too slow to search with; it is measured on
the level kept.

### The curve

- Levels 1 to 9, and the levels that bring mystery stacks (8), mystery trays (20) and twins (25),
  are ones the greedy player wins at least 90 % of the time; no hard level comes before level 10.
- A hard level (its name holds an `a`) comes every 7 levels from level 12; on each the careful
  player's win rate is at least 20 points below the mean of its four neighbours'.
- From level 30 on, at least a third of the levels cannot be won with half their docks or fewer
  ("docks needed" is the fewest docks, the reserve dock counted, with which the solver wins).
- A new board shape comes at least every ten levels ({shapes} shapes in all), three-layer boards
  from level {three}. Stacks hold 1 to 6 plates on some levels ("plates"); a target always takes
  "target plates".

`BundledLevelSetTest` checks these rules on the bundled files.

![Win rates of the three players over the levels](levels/win-rates.png)

Greedy in orange, careful in blue, pace in green; gray bars mark the hard levels.

### The table

"shape" gives each layer's grid of trays, bottom first (`COLSxROWS`, `+DX+DZ` when moved off the
centre); "taps" and "waited" are the solution's taps and the plates it parks in docks.

"""


def main(table_file, rates_file, out_file):
    rows = list(csv.DictReader(open(rates_file)))
    shapes = len({r["shape"] for r in rows})
    three = next((r["file"] for r in rows if r["shape"].count(" ") >= 2), "-")
    greedy, careful, pace = sys.argv[4:7] if len(sys.argv) > 6 else ("200", "50", "10")
    text = HEAD.format(greedy=greedy, careful=careful, pace=pace, shapes=shapes, three=three)
    text += open(table_file).read()
    try:
        page = open(out_file).read()
    except FileNotFoundError:
        page = "# Levels\n\n"
    keep = page.split(SECTION)[0] if SECTION in page else page.rstrip("\n") + "\n\n"
    open(out_file, "w").write(keep + text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
