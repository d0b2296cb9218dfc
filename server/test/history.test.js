'use strict';
// The hand history as the app reads it, checked against what the server pushed while the hands
// were played: the list's rows, the full record's actions street by street, the showdown's cards,
// and enough of the table (seats, starting stacks, antes) to replay a hand chip for chip.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, Player } = require('./helpers/client');
const { playHistoryHands } = require('./helpers/history_hands');

const ACTION = { 0: 'sb', 1: 'bb', 2: 'check', 3: 'bet', 4: 'call', 6: 'fold', 7: 'timeout', 8: 'allin' };

// Replays a record's events from its starting stacks: every bet leaves the stack, the part of a
// street's top bet nobody matched goes back, the winners are paid. Returns the stacks at the end.
function replay(h) {
  const stack = new Map(h.players.map((p) => [p.id, Math.round((p.chips - p.ante) * 100)]));
  let bets = new Map();
  const settleStreet = () => {
    const sorted = [...bets].sort((x, y) => y[1] - x[1]);
    if (sorted.length && sorted[0][1] > (sorted[1] ? sorted[1][1] : 0)) {
      const excess = sorted[0][1] - (sorted[1] ? sorted[1][1] : 0);
      stack.set(sorted[0][0], stack.get(sorted[0][0]) + excess);
    }
    bets = new Map();
  };
  let round = 'Preflop';
  for (const e of h.handsEvents) {
    if (e.gameRound !== round) { settleStreet(); round = e.gameRound; }
    if (e.playerAction === 'null') continue;
    const put = Math.round(e.betAmount * 100);
    stack.set(e.id, stack.get(e.id) - put);
    bets.set(e.id, (bets.get(e.id) || 0) + put);
  }
  settleStreet();
  for (const w of h.winners) stack.set(w.id, stack.get(w.id) + Math.round(w.winningAmount * 100));
  return stack;
}

test('three hands played: the history list and each full record agree with the pushes', async (t) => {
  const server = await startServer();
  const played = await playHistoryHands(server, 3);
  const [amy] = played.players;
  t.after(async () => { played.players.forEach((p) => p.close()); await server.close(); });

  const page = await amy.request('/', 'playerGameHistory', { playerId: amy.id, productName: 'Q' });
  assert.equal(page.status, 'success');
  assert.equal(page.result.recordsTotal, 3);
  assert.deepEqual([page.result.currentPage, page.result.totalPages, page.result.resultPerPage], [1, 1, 10]);
  // Newest first, each with amy's own cards and the top winner's amount.
  const rows = page.result.gamesHistoryList;
  assert.deepEqual(rows.map((r) => r.gameId), played.hands.map((h) => h.gameId).reverse());
  for (const hand of played.hands) {
    const row = rows.find((r) => r.gameId === hand.gameId);
    assert.deepEqual(row.handCards, hand.ownCards);
    assert.equal(row.winner.winningAmount, Math.max(...hand.end.winners.map((w) => w.amount)));
    assert.match(row.gameName, /^Starter #/);
  }

  let showdowns = 0;
  for (const hand of played.hands) {
    const full = await amy.request('/', 'GameHistory', { playerId: amy.id, gameId: hand.gameId, productName: 'Q' });
    assert.equal(full.status, 'success');
    const h = full.result.gameHistory;
    assert.equal(h.gameId, hand.gameId);
    assert.equal(h.maxPlayers, 6);
    assert.deepEqual(h.players.map((p) => p.seatIndex), [0, 2, 4]);
    assert.ok(h.players.some((p) => p.id === h.dealerId));

    // The betting events are the blinds then every pushed action, in order, street by street.
    const betting = h.handsEvents.filter((e) => e.playerAction !== 'null');
    const pushed = [
      ...(hand.boot.smallBlindPlayerId ? [{ id: hand.boot.smallBlindPlayerId, kind: 'sb', amount: hand.boot.smallBlindChips, round: 'Preflop' }] : []),
      { id: hand.boot.bigBlindPlayerId, kind: 'bb', amount: hand.boot.bigBlindChips, round: 'Preflop' },
      ...hand.actions.map((a) => ({ id: a.action.playerId, kind: ACTION[a.action.action], amount: a.action.betAmount, round: a.action.gameRound })),
    ];
    assert.deepEqual(betting.map((e) => ({ id: e.id, kind: ACTION[e.playerAction], amount: e.betAmount, round: e.gameRound })),
      pushed.map((p) => ({ ...p, round: p.round === 'Showdown' ? 'ShowDown' : p.round })));

    // The showdown's cards: one event per player who showed, with the cards the server revealed.
    const shown = h.handsEvents.filter((e) => e.gameRound === 'ShowDown');
    if (shown.length) {
      showdowns++;
      assert.ok(shown.every((e) => e.playerAction === 'null' && e.cards.length === 2));
      for (const e of shown) assert.deepEqual(e.cards, h.players.find((p) => p.id === e.id).cards);
    }

    // Chip for chip: the stacks the replay ends with are those the end of the hand pushed.
    const end = replay(h);
    for (const p of hand.end.players) assert.equal(end.get(p.id) / 100, p.chips, `stack of ${p.id} after ${hand.gameId}`);
  }
  assert.ok(showdowns >= 1, 'at least one hand went to a showdown');

  // Another player asking for the same hand sees amy's cards only if she showed them.
  const ben = played.players[1];
  const other = await ben.request('/', 'GameHistory', { playerId: ben.id, gameId: played.hands[0].gameId, productName: 'Q' });
  const seen = other.result.gameHistory.players.find((p) => p.id === amy.id);
  const amyShowed = other.result.gameHistory.handsEvents.some((e) => e.gameRound === 'ShowDown' && e.id === amy.id);
  assert.equal(seen.cards.length, amyShowed ? 2 : 0);
});

test('the previous hand of a table of bots only is answered to a watcher, without the bots\' cards', async (t) => {
  const server = await startServer({ bots: 2 });
  const p = new Player(server.url);
  t.after(async () => { p.close(); await server.close(); });
  await p.register('wes'); await p.login('wes');
  await p.request('/table_1', 'SubscribeRoom', { playerId: p.id, roomId: 'room-1' });
  // The watcher is dealt nothing: the hand is among bots only, and no store keeps it.
  const started = await p.waitFor('GameStarted', (r) => typeof r.previousGameId === 'string' && r.previousGameId !== '', { timeoutMs: 30000 });
  const asked = await p.request('/', 'GameHistory', { playerId: p.id, gameId: started.previousGameId, productName: 'Q' });
  assert.equal(asked.status, 'success', JSON.stringify(asked));
  const h = asked.result.gameHistory;
  assert.equal(h.gameId, started.previousGameId);
  assert.equal(h.players.length, 2);
  const shownAtShowdown = new Set(h.handsEvents.filter((e) => e.gameRound === 'ShowDown').map((e) => e.id));
  for (const pl of h.players) assert.equal(pl.cards.length, shownAtShowdown.has(pl.id) ? 2 : 0, pl.playerName);
  // Nothing of it went to the player's own list.
  const page = await p.request('/', 'playerGameHistory', { playerId: p.id, productName: 'Q' });
  assert.equal(page.result.recordsTotal, 0);
  // An unknown hand is still not found.
  assert.equal((await p.request('/', 'GameHistory', { playerId: p.id, gameId: 'no-such-hand', productName: 'Q' })).message, 'Hand not found.');
});
