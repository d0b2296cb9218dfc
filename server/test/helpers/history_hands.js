'use strict';
// Three people play hands at the 6-seat "Starter" table through the real server, each with a
// simple habit, so that the hands hold blinds, raises, calls, checks, folds and showdowns:
// amy raises the minimum once per hand before the flop and otherwise checks or calls, ben
// checks or calls, cat folds when facing a bet and otherwise checks. Returns the players, the
// room and, per finished hand, what the server pushed to amy (her cards, every action, the end).
const { Player } = require('./client');

async function playHistoryHands(server, hands = 3) {
  const names = ['amy', 'ben', 'cat'];
  const players = names.map(() => new Player(server.url));
  for (const [i, p] of players.entries()) { await p.register(names[i]); await p.login(names[i]); }
  const [a] = players;
  const room = (await a.request('/', 'SearchLobby', { playerId: a.id, maxPlayer: '6', pokerGameType: 'texas' })).result
    .find((r) => r.roomName === 'Starter');
  const ns = `/${room.namespaceString}`;
  for (const p of players) await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: room.roomId, latitude: 0, longitude: 0, productName: 'Q' });
  for (const [i, p] of players.entries()) {
    const r = await p.request(ns, 'JoinRoom', { roomId: room.roomId, playerId: p.id, chips: String(60 + 10 * i), seatIndex: i * 2, latitude: 0, longitude: 0, productName: 'Q' });
    if (r.status !== 'success') throw new Error(`JoinRoom: ${r.message}`);
  }

  const raisedIn = new Set();
  const seen = new Set();
  const act = (p, i) => p.ns(ns).on('OnTurnTimer', async (rec) => {
    if (rec.playerId !== p.id || seen.has(rec)) return;
    seen.add(rec);
    const ba = rec.buttonAction;
    let action = ba.check ? 2 : 4;
    let amount = ba.check ? 0 : ba.callAmount;
    const game = p.pushed('GameStarted').at(-1)?.gameId;
    if (i === 0 && (ba.raise || ba.bet) && !raisedIn.has(game)) { raisedIn.add(game); action = 3; amount = ba.minRaise; }
    if (i === 2 && !ba.check) { action = 6; amount = 0; }
    await p.request(ns, 'PlayerAction', { playerId: p.id, betAmount: String(amount), action, roomId: room.roomId, hasRaised: action === 3, productName: 'Q' });
  });
  players.forEach(act);

  const finished = [];
  let since = 0;
  while (finished.length < hands) {
    const end = await a.waitFor('GameFinished', () => true, { since, timeoutMs: 30000 });
    since = a.events.findIndex(([, e, p]) => e === 'GameFinished' && p === end) + 1;
    finished.push(end);
  }
  // Stop acting and let the last hand's record settle.
  for (const p of players) p.ns(ns).off('OnTurnTimer');
  await a.waitFor('ResetGame', () => true, { since });

  // What amy was told of each hand: her own cards, the actions in order, the end.
  const hand = (end) => {
    const id = end.previousGameId;
    const start = a.events.findIndex(([, e, p]) => e === 'GameStarted' && p.gameId === id);
    const stop = a.events.findIndex(([, e, p]) => e === 'GameFinished' && p === end);
    const during = a.events.slice(start, stop + 1);
    const own = during.find(([, e, p]) => e === 'OnPlayerCards' && p.playerId === a.id);
    return {
      gameId: id,
      ownCards: own ? own[2].cards : [],
      boot: (during.find(([, e]) => e === 'OnGameBoot') || [])[2],
      actions: during.filter(([, e]) => e === 'PlayerAction').map(([, , p]) => p),
      end,
    };
  };
  return { players, room, ns, hands: finished.map(hand) };
}

module.exports = { playHistoryHands };
