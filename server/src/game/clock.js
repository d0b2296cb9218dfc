'use strict';
// Timers for tables. RealClock uses the process timers; ManualClock runs scheduled calls in
// time order on demand, so tests and measured runs play hours of poker in moments.

class RealClock {
  now() { return Date.now(); }
  setTimeout(fn, ms) { return setTimeout(fn, Math.max(0, ms)); }
  clearTimeout(h) { clearTimeout(h); }
}

class ManualClock {
  constructor() { this.t = 0; this.seq = 0; this.queue = []; }
  now() { return this.t; }
  setTimeout(fn, ms) {
    const h = { at: this.t + Math.max(0, ms), seq: this.seq++, fn, cancelled: false };
    this.queue.push(h);
    return h;
  }
  clearTimeout(h) { if (h) h.cancelled = true; }
  // Runs the next due call; returns false when nothing is left.
  step() {
    this.queue = this.queue.filter((h) => !h.cancelled);
    if (!this.queue.length) return false;
    let best = 0;
    for (let i = 1; i < this.queue.length; i++) {
      const a = this.queue[i], b = this.queue[best];
      if (a.at < b.at || (a.at === b.at && a.seq < b.seq)) best = i;
    }
    const [h] = this.queue.splice(best, 1);
    this.t = Math.max(this.t, h.at);
    h.fn();
    return true;
  }
  // Runs calls until `until()` is true or nothing is left; returns the number of calls run.
  runUntil(until, maxSteps = 10_000_000) {
    let n = 0;
    while (!until() && n < maxSteps && this.step()) n++;
    return n;
  }
}

module.exports = { RealClock, ManualClock };
