'use strict';
// Records the practice server's hand-history answers for the history tests: three hands played
// at the "Starter" table (server/test/helpers/history_hands.js), then amy's history page and the
// full record of each hand, written as the acknowledgements' argument arrays the app receives,
// with what the server pushed to amy during each hand beside them.
//
//     node tests/history/record_hands.js      (from the repository's root)
const fs = require('node:fs');
const path = require('node:path');
const { startServer } = require('../../server/test/helpers/client');
const { playHistoryHands } = require('../../server/test/helpers/history_hands');

(async () => {
  const server = await startServer({ seed: 7 });
  const played = await playHistoryHands(server, 3);
  const [amy] = played.players;
  const out = path.join(__dirname, 'data');
  const write = (name, value) => fs.writeFileSync(path.join(out, name), `${JSON.stringify(value, null, 1)}\n`);

  const page = await amy.request('/', 'playerGameHistory', { playerId: amy.id, productName: 'Q' });
  write('history_page.json', [page]);
  for (const [i, hand] of played.hands.entries()) {
    const full = await amy.request('/', 'GameHistory', { playerId: amy.id, gameId: hand.gameId, productName: 'Q' });
    write(`hand_${i + 1}.json`, [full]);
    write(`hand_${i + 1}_pushed.json`, { playerId: amy.id, ownCards: hand.ownCards, boot: hand.boot, actions: hand.actions, end: hand.end });
  }
  played.players.forEach((p) => p.close());
  await server.close();
})().catch((err) => { console.error(err); process.exit(1); });
