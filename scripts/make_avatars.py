#!/usr/bin/env python3
"""Draws the built-in avatar pictures and the two currency symbols as SVG.

Writes assets/avatars/0.svg .. 7.svg, assets/avatars/default.svg and
assets/currency/{coin,cash}.svg. Standard library only; the same output every run.
"""
import os

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Background and accent of each avatar, and the suit drawn on it.
AVATARS = [
    ("#1f6f4a", "#f2c14e", "spade"),
    ("#7a1f2b", "#f5e6c8", "heart"),
    ("#1d3d6e", "#9fd3ff", "diamond"),
    ("#3b2a5c", "#d7b8ff", "club"),
    ("#8a4b12", "#ffd27a", "spade"),
    ("#0f5257", "#8ff0e4", "heart"),
    ("#4a4a4a", "#f0f0f0", "diamond"),
    ("#5c1a4a", "#ffb3e1", "club"),
]

SUITS = {
    "spade": "M50 22 C36 38 24 46 24 58 C24 67 32 72 40 70 C44 69 47 66 48 63 C47 70 45 75 41 79 L59 79"
             " C55 75 53 70 52 63 C53 66 56 69 60 70 C68 72 76 67 76 58 C76 46 64 38 50 22 Z",
    "heart": "M50 78 C30 62 22 52 22 42 C22 33 29 27 37 27 C43 27 48 31 50 36 C52 31 57 27 63 27"
             " C71 27 78 33 78 42 C78 52 70 62 50 78 Z",
    "diamond": "M50 20 L74 50 L50 80 L26 50 Z",
    "club": "M50 22 C42 22 37 28 37 35 C37 39 38 42 41 45 C38 43 35 42 32 42 C25 42 20 48 20 55"
            " C20 62 26 67 33 67 C40 67 45 63 47 58 C47 67 45 73 41 79 L59 79 C55 73 53 67 53 58"
            " C55 63 60 67 67 67 C74 67 80 62 80 55 C80 48 75 42 68 42 C65 42 62 43 59 45"
            " C62 42 63 39 63 35 C63 28 58 22 50 22 Z",
}


def avatar(bg, fg, suit):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="256" height="256">\n'
        f'  <circle cx="50" cy="50" r="48" fill="{bg}"/>\n'
        f'  <circle cx="50" cy="50" r="44" fill="none" stroke="{fg}" stroke-opacity="0.35" stroke-width="2"/>\n'
        f'  <path d="{SUITS[suit]}" fill="{fg}"/>\n'
        "</svg>\n"
    )


DEFAULT = (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="256" height="256">\n'
    '  <circle cx="50" cy="50" r="48" fill="#2b3a33"/>\n'
    '  <circle cx="50" cy="40" r="16" fill="#9fb3a8"/>\n'
    '  <path d="M20 82 C22 64 35 58 50 58 C65 58 78 64 80 82 Z" fill="#9fb3a8"/>\n'
    "</svg>\n"
)

COIN = (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">\n'
    '  <circle cx="32" cy="32" r="30" fill="#d9a520"/>\n'
    '  <circle cx="32" cy="32" r="24" fill="#f2c14e" stroke="#b7860f" stroke-width="3"/>\n'
    '  <path d="M32 16 L36 27 L48 28 L39 35 L42 47 L32 40 L22 47 L25 35 L16 28 L28 27 Z" fill="#b7860f"/>\n'
    "</svg>\n"
)

CASH = (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">\n'
    '  <circle cx="32" cy="32" r="30" fill="#1f8a4c"/>\n'
    '  <circle cx="32" cy="32" r="24" fill="#2fb866" stroke="#14643a" stroke-width="3"/>\n'
    '  <path d="M36 18 L36 22 C40 23 43 25 44 29 L39 30 C38 27 36 26 32 26 C28 26 26 27 26 30'
    ' C26 33 29 33 33 34 C40 35 45 37 45 43 C45 48 41 51 36 52 L36 56 L30 56 L30 52 C25 51 21 48 20 44'
    ' L25 42 C26 46 29 47 33 47 C37 47 39 46 39 43 C39 40 36 40 32 39 C25 38 20 36 20 30'
    ' C20 25 24 22 30 21 L30 18 Z" fill="#0e4d2c"/>\n'
    "</svg>\n"
)


def write(path, text):
    with open(os.path.join(TOP, path), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    os.makedirs(os.path.join(TOP, "assets", "avatars"), exist_ok=True)
    os.makedirs(os.path.join(TOP, "assets", "currency"), exist_ok=True)
    for i, (bg, fg, suit) in enumerate(AVATARS):
        write(f"assets/avatars/{i}.svg", avatar(bg, fg, suit))
    write("assets/avatars/default.svg", DEFAULT)
    write("assets/currency/coin.svg", COIN)
    write("assets/currency/cash.svg", CASH)


if __name__ == "__main__":
    main()
