#!/usr/bin/env bash
# Synthesises the table's sound clips into assets/sounds/ with sox.
#   scripts/make_sounds.sh [output folder]
#
# Every clip is built from plain generators (sine partials, filtered noise) placed in time and
# mixed, then written as 44.1 kHz mono 16-bit plain PCM WAV ("-t wavpcm": Qt's QSoundEffect
# refuses the extensible WAV header that sox writes by default). sox runs in repeatable mode
# (-R), so the noise is seeded and running the script again gives the same files.
#
# The clips:
#   attention.wav             a two-note rising bell chime: the player's turn
#   card_dealt.wav            a short papery flick: a card lands
#   check.wav                 two knuckle knocks on the felt
#   call_raise.wav            two chips clicked down
#   raise.wav                 a quick run of chips pushed out
#   fold.wav                  a soft swish of cards slid away
#   chips_moved_to_pot.wav    chips slid together, settling into the pot
#   chips_moved_from_pot.wav  a cascade of chips raked in
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/assets/sounds}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
fmt=(-r "$rate" -c 1 -b 16 -e signed-integer)
n=0

# calc EXPR: arithmetic with fractions (awk, which every system has).
calc() { awk "BEGIN { print $1 }"; }

# Each part goes to a new file under $work; its path is left in $part.
next() { n=$((n + 1)); part="$work/p$n.wav"; }

# tone FREQ SECONDS LEVEL [OFFSET] [RING]: a sine struck at once that dies away
# exponentially, losing about 100 dB over RING seconds (default: twice its length); cut at
# SECONDS with a short fade so that it never ends in a click.
tone() {
  local f=$1 d=$2 v=$3 at=${4:-0} ring=${5:-}; next
  [ -n "$ring" ] || ring=$(calc "$d * 2")
  sox -R -n "${fmt[@]}" "$part" synth "$ring" sine "$f" \
    fade q 0.003 fade l 0 "$ring" "$ring" trim 0 "$d" fade t 0 "$d" 0.015 \
    vol "$v" pad "$at"
}

# noise KIND SECONDS LEVEL LOW HIGH [OFFSET] [ATTACK]: band-limited noise with a short attack
# and a decay over the whole length.
noise() {
  local kind=$1 d=$2 v=$3 lo=$4 hi=$5 at=${6:-0} attack=${7:-0.002}; next
  sox -R -n "${fmt[@]}" "$part" synth "$d" "$kind" gain -10 highpass "$lo" lowpass "$hi" \
    fade h "$attack" "$d" "$(calc "$d - $attack")" vol "$v" pad "$at"
}

# clink FREQ OFFSET LEVEL: one clay chip set down on another: a click of bright noise and two
# short inharmonic partials.
clink() {
  local f=$1 at=$2 v=${3:-1}
  noise whitenoise 0.018 "$(calc "$v * 0.9")" 2500 9000 "$at" 0.001; parts+=("$part")
  tone "$f" 0.07 "$v" "$at"; parts+=("$part")
  tone "$(calc "$f * 1.53")" 0.045 "$(calc "$v * 0.5")" "$at"; parts+=("$part")
}

# finish NAME PEAK_DB: mixes the collected parts and writes the clip, normalised to the peak.
finish() {
  local name=$1 peak=$2 mixed="$work/mix-$1.wav"
  if [ "${#parts[@]}" -gt 1 ]; then
    sox -R -m "${parts[@]}" "$mixed"
  else
    cp "${parts[0]}" "$mixed"
  fi
  # A small, damped room gives the dry parts a little body and a natural tail.
  sox -R "$mixed" "${fmt[@]}" -t wavpcm "$out/$name.wav" \
    highpass 50 pad 0 0.06 reverb 18 70 20 100 0 -4 gain -n "$peak"
  parts=()
}

parts=()

# The player's turn: B5 then E6, each with a soft octave and twelfth, like a small bell.
for note in "987.77 0" "1318.51 0.13"; do
  set -- $note
  tone "$1" 0.42 1 "$2" 1.3; parts+=("$part")
  tone "$(calc "$1 * 2")" 0.3 0.3 "$2" 0.6; parts+=("$part")
  tone "$(calc "$1 * 3")" 0.15 0.1 "$2" 0.3; parts+=("$part")
done
finish attention -4

# A card lands: a papery flick and a faint low tap.
noise pinknoise 0.075 1 1500 9000 0 0.004; parts+=("$part")
noise whitenoise 0.03 0.5 4000 11000 0.005 0.001; parts+=("$part")
tone 420 0.03 0.5 0.004; parts+=("$part")
finish card_dealt -5

# Check: two knuckle knocks on the felt, the second a little softer.
for knock in "0 1" "0.12 0.8"; do
  set -- $knock
  tone 165 0.09 "$2" "$1"; parts+=("$part")
  tone 310 0.05 "$(calc "$2 * 0.6")" "$1"; parts+=("$part")
  noise brownnoise 0.03 "$(calc "$2 * 0.9")" 200 1400 "$1" 0.001; parts+=("$part")
done
finish check -4

# Call: two chips clicked down.
clink 3150 0 1
clink 3420 0.085 0.85
finish call_raise -5

# Raise: a short slide and a quick run of chips pushed out.
noise pinknoise 0.16 0.35 900 5000 0 0.05; parts+=("$part")
i=0
for at in 0.04 0.085 0.12 0.16 0.21; do
  clink $((2950 + (i % 3) * 230)) "$at" "0.$((9 - i))"
  i=$((i + 1))
done
finish raise -4

# Fold: a soft swish of cards slid away across the felt.
noise pinknoise 0.3 1 500 4500 0 0.11; parts+=("$part")
noise whitenoise 0.22 0.5 2500 7000 0.05 0.08; parts+=("$part")
finish fold -7

# Bets gathered into the pot: chips slid together, settling with three clicks.
noise pinknoise 0.24 0.6 700 4800 0 0.08; parts+=("$part")
clink 2800 0.2 0.8
clink 3050 0.255 0.7
clink 2900 0.3 0.5
finish chips_moved_to_pot -5

# A pot raked in: a longer slide and a cascade of chips, brightening as it goes.
noise pinknoise 0.36 0.5 700 5200 0 0.1; parts+=("$part")
i=0
for at in 0.06 0.11 0.15 0.2 0.24 0.29 0.35 0.42; do
  clink $((2700 + i * 110 + (i % 2) * 180)) "$at" "0.$((9 - i / 2))"
  i=$((i + 1))
done
finish chips_moved_from_pot -4

ls -l "$out"/*.wav
