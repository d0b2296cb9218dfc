#!/usr/bin/env python3
"""Draws the card pictures: 52 faces and one back, as SVG.

    scripts/make_cards.py [output folder]        (default: assets/cards)

Writes <rank><suit>.svg for every card ("AS", "TD", "2H" ...) and BC.svg, the back, into the
folder, and the same faces in four colours (diamonds blue, clubs green) into its
four_color/ subfolder.

The art is made to be read at a glance on a phone, where a card is often drawn only 40 px
wide: a large rank and suit in the top-left corner (repeated upside down in the bottom-right),
the classic pip layout for number cards, and a framed crown with a large pip for the court
cards. Ranks are drawn as stroked paths rather than text so that the cards look the same
whatever fonts a device has. Only plain SVG features are used (paths, transforms, fills,
strokes, one linear gradient), all of which Qt's SVG renderer draws.

Python standard library only; the output is deterministic.
"""

import os
import sys

W, H = 240, 336          # card size (5:7)
RADIUS = 16              # corner rounding
PAPER = "#fdfdfa"
EDGE = "#b9bec8"

COLOURS = {"S": "#1b1b1f", "H": "#c8102e", "D": "#c8102e", "C": "#1b1b1f"}
FOUR_COLOURS = {"S": "#1b1b1f", "H": "#c8102e", "D": "#1560bd", "C": "#15803d"}
# Pale tints behind the court figures, per ink colour.
TINTS = {"#1b1b1f": "#eceef3", "#c8102e": "#fbe9ea", "#1560bd": "#e6eefa", "#15803d": "#e5f4ea"}
GOLD = "#d9a21b"

RANKS = "23456789TJQKA"
SUITS = "SDCH"

# --- Suit pips, each in a 100 x 100 box ---------------------------------------------------

PIPS = {
    "H": "M50,92 C22,70 4,52 4,31 C4,15 16,5 30,5 C40,5 47,11 50,19 "
         "C53,11 60,5 70,5 C84,5 96,15 96,31 C96,52 78,70 50,92 Z",
    "D": "M50,2 C61,21 74,36 90,50 C74,64 61,79 50,98 C39,79 26,64 10,50 "
         "C26,36 39,21 50,2 Z",
    "S": "M50,3 C60,22 94,39 94,61 C94,75 84,84 72,84 C63,84 57,80 53,73 "
         "C54,83 58,91 67,97 L33,97 C42,91 46,83 47,73 C43,80 37,84 28,84 "
         "C16,84 6,75 6,61 C6,39 40,22 50,3 Z",
    # Three leaves and a flared stem: separate shapes, so overlaps never cancel out.
    "C": ["M54,60 C54,80 59,90 68,97 L32,97 C41,90 46,80 46,60 Z",
          "M50,4 A21,21 0 1 1 49.99,4 Z",
          "M28,38 A21,21 0 1 1 27.99,38 Z",
          "M72,38 A21,21 0 1 1 71.99,38 Z",
          "M50,36 L64,62 L36,62 Z"],
}


def pip(suit, cx, cy, size, colour, flip=False):
    """One suit pip of `size` centred at (cx, cy); flipped pips stand on their heads."""
    s = size / 100.0
    t = "translate(%g %g)" % (cx, cy)
    if flip:
        t += " rotate(180)"
    t += " scale(%g) translate(-50 -50)" % s
    shapes = PIPS[suit] if isinstance(PIPS[suit], list) else [PIPS[suit]]
    return '<g transform="%s" fill="%s">%s</g>' % (
        t, colour, "".join('<path d="%s"/>' % d for d in shapes))


# --- Rank glyphs, stroked, each in a 60 x 100 box (the ten is wider and squeezed) ------------

SIX = ("M50,9 C44,4 38,2 32,2 C14,2 5,24 5,54 C5,80 14,98 31,98 C46,98 56,86 56,70 "
       "C56,53 46,42 31,42 C18,42 8,50 5,62")

GLYPHS = {
    "A": ("M4,98 L30,2 L56,98 M13,66 L47,66", None, 60),
    "K": ("M8,2 V98 M54,2 L8,60 M24,41 L56,98", None, 60),
    "Q": ("M30,2 C8,2 4,30 4,50 C4,70 8,98 30,98 C52,98 56,70 56,50 C56,30 52,2 30,2 Z "
          "M36,70 L58,99", None, 60),
    "J": ("M20,2 H50 V70 C50,91 41,98 28,98 C15,98 6,90 6,75", None, 60),
    "T": ("M0,16 L10,3 V98 M46,2 C33,2 30,26 30,50 C30,74 33,98 46,98 "
          "C59,98 62,74 62,50 C62,26 59,2 46,2 Z", None, 68),
    "9": (SIX, "rotate(180 30 50)", 60),
    "8": ("M30,48 C16,48 8,40 8,26 C8,12 17,2 30,2 C43,2 52,12 52,26 C52,40 44,48 30,48 "
          "C14,48 4,58 4,73 C4,88 15,98 30,98 C45,98 56,88 56,73 C56,58 46,48 30,48 Z",
          None, 60),
    "7": ("M4,2 H56 C40,30 28,60 24,98", None, 60),
    "6": (SIX, None, 60),
    "5": ("M52,2 H14 L9,46 C16,40 23,38 31,38 C46,38 56,50 56,67 C56,86 44,98 30,98 "
          "C18,98 9,93 4,84", None, 60),
    "4": ("M44,98 V2 L4,70 H58", None, 60),
    "3": ("M6,14 C12,6 20,2 30,2 C44,2 52,12 52,26 C52,40 42,48 26,48 C44,48 56,58 56,72 "
          "C56,88 44,98 30,98 C18,98 9,93 4,84", None, 60),
    "2": ("M6,26 C6,10 16,2 30,2 C44,2 54,10 54,26 C54,46 36,58 6,98 H56", None, 60),
}


def glyph(rank, x, y, height, colour):
    """The rank drawn `height` tall with its top-left corner at (x, y)."""
    d, inner, width = GLYPHS[rank]
    stroke = 13 if rank == "T" else 15  # the ten's two digits need room between them
    s = height / 100.0
    sx = s * 60.0 / width  # the wide ten is squeezed to the common width
    t = "translate(%g %g) scale(%g %g)" % (x, y, sx, s)
    if inner:
        t += " " + inner
    return ('<path transform="%s" fill="none" stroke="%s" stroke-width="%g" '
            'stroke-linecap="round" stroke-linejoin="round" d="%s"/>' % (t, colour, stroke, d))


# --- Card faces -------------------------------------------------------------------------------

INDEX_X, INDEX_Y, INDEX_H = 15, 16, 70        # rank glyph in the corner
INDEX_PIP_Y, INDEX_PIP = 118, 42              # suit pip under it (centre y, size)
INDEX_CX = INDEX_X + INDEX_H * 0.3            # centre line of the corner index

PIP_SIZE = 38
COL = {"L": W / 2 - 31, "C": W / 2, "R": W / 2 + 31}
TOP, BOTTOM = 60, H - 60

# Pip positions of the number cards: column and height between the top and bottom rows
# (0 top, 1 bottom). Pips below the middle stand on their heads.
LAYOUTS = {
    "2": [("C", 0), ("C", 1)],
    "3": [("C", 0), ("C", 0.5), ("C", 1)],
    "4": [("L", 0), ("R", 0), ("L", 1), ("R", 1)],
    "5": [("L", 0), ("R", 0), ("C", 0.5), ("L", 1), ("R", 1)],
    "6": [(c, r) for r in (0, 0.5, 1) for c in "LR"],
    "7": [(c, r) for r in (0, 0.5, 1) for c in "LR"] + [("C", 0.25)],
    "8": [(c, r) for r in (0, 0.5, 1) for c in "LR"] + [("C", 0.25), ("C", 0.75)],
    "9": [(c, r) for r in (0, 1 / 3, 2 / 3, 1) for c in "LR"] + [("C", 0.5)],
    "T": [(c, r) for r in (0, 1 / 3, 2 / 3, 1) for c in "LR"] + [("C", 1 / 6), ("C", 5 / 6)],
}


def card_outline():
    return ('<rect x="1.5" y="1.5" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
            'stroke-width="3"/>' % (W - 3, H - 3, RADIUS, PAPER, EDGE))


def corner_index(rank, suit, colour):
    parts = [glyph(rank, INDEX_X, INDEX_Y, INDEX_H, colour),
             pip(suit, INDEX_CX, INDEX_PIP_Y, INDEX_PIP, colour)]
    body = "".join(parts)
    # The same index upside down in the opposite corner.
    return body + '<g transform="rotate(180 %g %g)">%s</g>' % (W / 2, H / 2, body)


CROWNS = {
    # Each in an 80 x 50 box: a band with its points; jewels are added separately.
    "K": ("M2,48 L2,12 L21,30 L40,2 L59,30 L78,12 L78,48 Z", [(2, 10), (40, 0), (78, 10)]),
    "Q": ("M2,48 L2,16 L15,30 L27,6 L40,26 L53,6 L65,30 L78,16 L78,48 Z",
          [(2, 14), (27, 4), (53, 4), (78, 14)]),
    "J": ("M2,48 L2,28 L22,28 L40,4 L58,28 L78,28 L78,48 Z", [(40, 2)]),
}


def court(rank, suit, colour):
    """The court cards: a tinted frame with a crown at each end and a large pip between."""
    x0, y0, x1, y1 = 66, 40, W - 66, H - 40
    out = ['<rect x="%g" y="%g" width="%g" height="%g" rx="10" fill="%s" stroke="%s" '
           'stroke-width="3"/>' % (x0, y0, x1 - x0, y1 - y0, TINTS[colour], colour)]
    band, jewels = CROWNS[rank]
    crown = ['<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
             % (band, colour, colour),
             '<rect x="6" y="36" width="68" height="6" rx="3" fill="%s"/>' % GOLD]
    crown += ['<circle cx="%g" cy="%g" r="6" fill="%s" stroke="%s" stroke-width="2"/>'
              % (jx, jy, GOLD, colour) for jx, jy in jewels]
    crown = "".join(crown)
    cw = 84.0
    scale = cw / 80.0
    top = '<g transform="translate(%g %g) scale(%g)">%s</g>' % (
        W / 2 - cw / 2, y0 + 14, scale, crown)
    out.append(top)
    out.append('<g transform="rotate(180 %g %g)">%s</g>' % (W / 2, H / 2, top))
    out.append(pip(suit, W / 2, H / 2, 78, colour))
    return "".join(out)


def face(rank, suit, colours):
    colour = colours[suit]
    body = [card_outline(), corner_index(rank, suit, colour)]
    if rank == "A":
        body.append(pip(suit, W / 2, H / 2, 112, colour))
    elif rank in "JQK":
        body.append(court(rank, suit, colour))
    else:
        for col, row in LAYOUTS[rank]:
            y = TOP + (BOTTOM - TOP) * row
            body.append(pip(suit, COL[col], y, PIP_SIZE, colour, flip=row > 0.5))
    return document("".join(body))


# --- The back ----------------------------------------------------------------------------------

def lattice(x0, y0, x1, y1, step):
    """Diagonal lines in both directions, cut to the rectangle (no clipping needed)."""
    segments = []
    w, h = x1 - x0, y1 - y0
    k = -h
    while k <= w:
        # Line x - y = k (going down-right) and x + y = k + h (going up-right), in local units.
        for sign in (1, -1):
            pts = []
            for t in (0.0, w):          # crossings with the left and right edges
                y = (t - k) if sign == 1 else (k + h - t)
                if 0 <= y <= h:
                    pts.append((t, y))
            for yy in (0.0, h):         # crossings with the top and bottom edges
                x = (yy + k) if sign == 1 else (k + h - yy)
                if 0 <= x <= w:
                    pts.append((x, yy))
            pts = sorted(set((round(px, 3), round(py, 3)) for px, py in pts))
            if len(pts) >= 2 and pts[0] != pts[-1]:
                (ax, ay), (bx, by) = pts[0], pts[-1]
                segments.append("M%g,%g L%g,%g" % (x0 + ax, y0 + ay, x0 + bx, y0 + by))
        k += step
    return " ".join(segments)


def back():
    navy, deep, line = "#1d3b63", "#132a49", "#6f8fbf"
    m = 12
    ix0, iy0, ix1, iy1 = m, m, W - m, H - m
    parts = [
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
        '</linearGradient></defs>' % (navy, deep),
        '<rect x="1.5" y="1.5" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
        'stroke-width="3"/>' % (W - 3, H - 3, RADIUS, PAPER, EDGE),
        '<rect x="%g" y="%g" width="%g" height="%g" rx="10" fill="url(#g)"/>'
        % (ix0, iy0, ix1 - ix0, iy1 - iy0),
        '<path d="%s" stroke="%s" stroke-width="2" stroke-opacity="0.45" fill="none"/>'
        % (lattice(ix0 + 8, iy0 + 8, ix1 - 8, iy1 - 8, 20), line),
        '<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="none" stroke="%s" '
        'stroke-width="3"/>' % (ix0 + 6, iy0 + 6, ix1 - ix0 - 12, iy1 - iy0 - 12, "#e9eef7"),
    ]
    # A medallion with a quill feather across it.
    cx, cy = W / 2, H / 2
    parts.append('<circle cx="%g" cy="%g" r="54" fill="%s" stroke="#e9eef7" stroke-width="4"/>'
                 % (cx, cy, deep))
    parts.append('<circle cx="%g" cy="%g" r="45" fill="none" stroke="%s" stroke-width="2"/>'
                 % (cx, cy, GOLD))
    feather = ("M0,-44 C18,-30 22,-6 14,16 C10,26 4,32 0,36 C-4,32 -10,26 -14,16 "
               "C-22,-6 -18,-30 0,-44 Z")
    parts.append('<g transform="translate(%g %g) rotate(35)">'
                 '<path d="%s" fill="#f4f1e8"/>'
                 '<path d="M0,-40 L0,50" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
                 '<path d="M0,-20 L9,-28 M0,-6 L12,-15 M0,8 L11,0 M0,-20 L-9,-28 M0,-6 L-12,-15 '
                 'M0,8 L-11,0" stroke="%s" stroke-width="1.6" stroke-linecap="round" '
                 'fill="none"/></g>' % (cx, cy, feather, GOLD, "#b9c3d6"))
    return document("".join(parts))


def document(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s</svg>\n' % (W, H, W, H, body))


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "assets", "cards")
    four = os.path.join(out, "four_color")
    os.makedirs(four, exist_ok=True)
    for suit in SUITS:
        for rank in RANKS:
            write(os.path.join(out, rank + suit + ".svg"), face(rank, suit, COLOURS))
            write(os.path.join(four, rank + suit + ".svg"), face(rank, suit, FOUR_COLOURS))
    write(os.path.join(out, "BC.svg"), back())
    write(os.path.join(four, "BC.svg"), back())
    print("cards written to", out, "and", four)


if __name__ == "__main__":
    main()
