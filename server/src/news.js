'use strict';
// The news the lobby lists: a built-in set, or a JSON file given with --news. The file is a
// list of { "title", "shortDesc", "longDesc" } (texts; other keys are ignored) and is read
// again whenever it changes on disk, so news can be edited while the server runs; an edit that
// does not parse keeps the last good set and is logged.
const fs = require('node:fs');

const DEFAULT_NEWS = [
  {
    title: 'Welcome to the practice server',
    shortDesc: 'Cash tables, Sit-n-Go and scheduled tournaments, all with practice chips.',
    longDesc: 'Every table deals real hands against bots and other players. Chips are practice chips: '
      + 'new accounts start with a balance of their own, and nothing here is bought or paid out.',
  },
  {
    title: 'Send chips to a friend',
    shortDesc: 'Chip transfers are open: send part of your balance to another player by user name.',
    longDesc: 'Open My Account, then Transfer Chips, and enter the receiver\'s user name, the amount and your '
      + 'password. The chips leave your balance at once and both of you see the transfer in the purchase history.',
  },
  {
    title: 'Climb the leaderboard',
    shortDesc: 'The leaderboard ranks players by what they have won at the cash tables.',
    longDesc: 'Every cash hand you play counts: the statistics tab shows the hands you played and won, your '
      + 'rank, and the top players by net winnings.',
  },
];

const MAX_ITEMS = 200;
const MAX_TEXT = 20000;

// The items of a parsed file, or an Error saying what is wrong.
function checkNews(items) {
  if (!Array.isArray(items)) return new Error('the news file must hold a JSON list');
  if (items.length > MAX_ITEMS) return new Error(`the news file may hold at most ${MAX_ITEMS} items`);
  const out = [];
  for (const [i, item] of items.entries()) {
    if (item === null || typeof item !== 'object' || Array.isArray(item)) return new Error(`news item ${i + 1} is not an object`);
    const text = (key, required) => {
      const v = Object.prototype.hasOwnProperty.call(item, key) ? item[key] : undefined;
      if (v === undefined && !required) return '';
      if (typeof v !== 'string' || (required && !v.trim())) return new Error(`news item ${i + 1}: "${key}" must be ${required ? 'a text that is not empty' : 'a text'}`);
      if (v.length > MAX_TEXT) return new Error(`news item ${i + 1}: "${key}" is too long`);
      return v;
    };
    const row = { title: text('title', true), shortDesc: text('shortDesc', false), longDesc: text('longDesc', false) };
    const bad = Object.values(row).find((v) => v instanceof Error);
    if (bad) return bad;
    out.push(row);
  }
  return out;
}

function parseNewsFile(file) {
  const parsed = checkNews(JSON.parse(fs.readFileSync(file, 'utf8')));
  if (parsed instanceof Error) throw parsed;
  return parsed;
}

// { read() -> items }. Without a file the built-in set; with one, the file as it is now. A
// file that cannot be read or parsed at start is an error of the command line (thrown).
function newsSource(file, log = () => {}) {
  if (!file) return { read: () => DEFAULT_NEWS.map((n) => ({ ...n })) };
  let items = parseNewsFile(file);
  let stamp = stampOf(file);
  return {
    read() {
      const now = stampOf(file);
      if (now !== stamp) {
        stamp = now;
        try {
          items = parseNewsFile(file);
        } catch (err) {
          log(`news file ${file} not read again, the last set stays: ${err.message}`);
        }
      }
      return items.map((n) => ({ ...n }));
    },
  };
}

function stampOf(file) {
  try {
    const s = fs.statSync(file);
    return `${s.mtimeMs}:${s.size}:${s.ino}`;
  } catch (_) {
    return 'missing';
  }
}

module.exports = { DEFAULT_NEWS, checkNews, newsSource };
