'use strict';
// The evaluator against pokersolver's rules on a million seeded random showdowns per variant
// (two players over one board per deal; every hand's name, rank and best five, every
// comparison), spread over worker threads. Exits non-zero on any disagreement.
//   node bench/evaluator-crosscheck.js [--hands N] [--seed N] [--workers N] [--variant texas|omaha]
const path = require('path');
const os = require('os');
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');
const { crossCheck } = require(path.join(__dirname, '..', 'test', 'helpers', 'cross_check'));

if (!isMainThread) {
  parentPort.postMessage(crossCheck(workerData));
} else {
  const args = process.argv.slice(2);
  const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
  const hands = Number(opt('--hands', 1000000));
  const seed = Number(opt('--seed', 1));
  const workers = Number(opt('--workers', Math.max(1, Math.floor((os.availableParallelism?.() ?? os.cpus().length) / 2))));
  const variants = opt('--variant', '') ? [opt('--variant', '')] : ['texas', 'omaha'];
  // Chunks of a fixed size with seeds of their own, so the deals do not depend on the worker count.
  const CHUNK = 10000;
  const run = async (variant) => {
    const deals = Math.ceil(hands / 2);
    const chunks = [];
    for (let start = 0, k = 0; start < deals; start += CHUNK, k++) chunks.push({ variant, deals: Math.min(CHUNK, deals - start), seed: seed * 100003 + k * 7919 + (variant === 'omaha' ? 1 : 0) });
    const total = { hands: 0, comparisons: 0, splits: 0, names: {}, mismatches: [] };
    const t0 = process.hrtime.bigint();
    let next = 0;
    const lane = async () => {
      while (next < chunks.length) {
        const job = chunks[next++];
        const r = await new Promise((resolve, reject) => {
          const w = new Worker(__filename, { workerData: job });
          w.once('message', resolve);
          w.once('error', reject);
        });
        total.hands += r.hands; total.comparisons += r.comparisons; total.splits += r.splits;
        for (const [n, c] of Object.entries(r.names)) total.names[n] = (total.names[n] || 0) + c;
        total.mismatches.push(...r.mismatches);
      }
    };
    await Promise.all(Array.from({ length: workers }, lane));
    const s = Number(process.hrtime.bigint() - t0) / 1e9;
    const names = Object.entries(total.names).sort((a, b) => b[1] - a[1]).map(([n, c]) => `${n} ${c}`).join(', ');
    console.log(`${variant}: ${total.hands} hands, ${total.comparisons} comparisons (${total.splits} split pots), ${total.mismatches.length} disagreements, ${s.toFixed(1)} s on ${workers} workers`);
    console.log(`  ${names}`);
    for (const m of total.mismatches.slice(0, 10)) console.log(`  ${JSON.stringify(m)}`);
    return total.mismatches.length;
  };
  (async () => {
    let bad = 0;
    for (const v of variants) bad += await run(v);
    process.exitCode = bad ? 1 : 0;
  })();
}
