'use strict';
// Table balancing of a multi-table tournament, as a card room does it, one step at a time:
//   - Only as many tables play as the players need (all seats of all tables but one would not
//     hold them). A table too many is broken: the one with the fewest players (an idle one
//     before one in a hand, then the highest number); it is marked at once and its players move
//     when its hand ends, each to the table with the fewest players.
//   - The other tables stay within one player of each other: a table between hands with two or
//     more players more than the smallest table gives one player to it.
// Players are only ever taken from a table between hands; they may be seated at a table in the
// middle of a hand and are dealt in at its next one.
//
// tables: [{ id, number, count, seats, idle, breaking }]
// Returns the next step, or null when nothing is to be done now:
//   { mark: id }            the table is to be broken
//   { move: { from, to } }  one player goes from one table to another
//   { close: id }           the broken table is empty and closes
function nextStep(tables) {
  if (!tables.length) return null;
  const seats = tables[0].seats;
  const total = tables.reduce((s, t) => s + t.count, 0);
  const needed = Math.max(1, Math.ceil(total / seats));
  const breaking = tables.filter((t) => t.breaking);
  const staying = tables.filter((t) => !t.breaking);
  const fewest = (list) => list.slice().sort((a, b) => a.count - b.count || a.number - b.number)[0];

  // A broken table between hands hands its players over, then closes.
  for (const b of breaking) {
    if (!b.idle) continue;
    if (b.count === 0) return { close: b.id };
    const to = fewest(staying.filter((t) => t.count < t.seats));
    if (to) return { move: { from: b.id, to: to.id } };
  }
  if (staying.length > needed) {
    const pick = staying.slice().sort((a, b) => a.count - b.count || Number(b.idle) - Number(a.idle) || b.number - a.number)[0];
    return { mark: pick.id };
  }
  if (staying.length < 2) return null;
  const min = fewest(staying);
  const from = staying.filter((t) => t.idle && t.count - min.count >= 2).sort((a, b) => b.count - a.count || a.number - b.number)[0];
  if (from) return { move: { from: from.id, to: min.id } };
  return null;
}

module.exports = { nextStep };
