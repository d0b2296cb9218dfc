'use strict';
// Main pot and side pots from what each player has put in. Every level at which a player who
// has not folded stopped contributing (an all-in) closes a pot; each pot is contested by the
// players who have not folded and reached its level. Chips of folded players count toward
// the pots up to what they put in.

// players: [{ id, committed, folded }]; returns [{ amount, eligible: [id], level }], main pot first.
function buildPots(players) {
  const live = players.filter((p) => !p.folded);
  const levels = [...new Set(live.filter((p) => p.committed > 0).map((p) => p.committed))]
    .sort((a, b) => a - b);
  const pots = [];
  let prev = 0;
  for (const level of levels) {
    let amount = 0;
    for (const p of players) amount += Math.max(0, Math.min(p.committed, level) - prev);
    const eligible = live.filter((p) => p.committed >= level).map((p) => p.id);
    if (amount > 0) pots.push({ amount, eligible, level });
    prev = level;
  }
  // Folded chips above the highest live level (possible only before uncalled bets are
  // returned) belong to the last pot.
  let extra = 0;
  for (const p of players) extra += Math.max(0, p.committed - prev);
  if (extra > 0) {
    if (pots.length) pots[pots.length - 1].amount += extra;
    else pots.push({ amount: extra, eligible: live.map((p) => p.id), level: prev });
  }
  return pots;
}

// Splits amount among winners (ids, already in award order: first seat left of the button
// first). Odd units go one each to the earliest winners.
function splitAmount(amount, winnerIds) {
  const n = winnerIds.length;
  const base = Math.floor(amount / n);
  let odd = amount - base * n;
  return winnerIds.map((id) => {
    const share = base + (odd > 0 ? 1 : 0);
    if (odd > 0) odd--;
    return { id, amount: share };
  });
}

module.exports = { buildPots, splitAmount };
