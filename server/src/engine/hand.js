'use strict';
// One hand of Texas Hold'em or Omaha, no-limit, pot-limit or fixed-limit, as a pure state
// machine: no clock, no sockets. The table drives it with start() and act(); each call returns
// the events that happened, in order. Chips are integers of the smallest unit.
//
// Betting rules:
// - Blinds: the small blind sits left of the button, the big blind left of that; heads-up the
//   button posts the small blind and acts first before the flop, last after it. Players who
//   enter the game mid-orbit may post a live big blind ("extra" blinds).
// - Antes (tournaments) are posted by everyone before the blinds; they are dead money in the
//   pot, not part of anyone's bet.
// - No-limit: a bet is at least the big blind; a raise is at least the size of the last full
//   bet or raise. Pot-limit: at most the pot after calling. Fixed-limit: bets and raises are
//   one small bet before the turn and one big bet (two big blinds) after it, four bets a round
//   (no cap while only two players are in the hand).
// - No-limit and pot-limit: an all-in for less than a full raise does not reopen the betting
//   for players who have already acted, unless several short all-ins add up to a full raise.
// - Fixed-limit: an all-in of half a bet or more over the last full bet counts as a full bet
//   or raise (it reopens the betting and counts toward the cap); a smaller one does not, and
//   the next player may complete the bet to its full size.
// - Nobody may raise when every opponent still in the hand is all-in (only call or fold), and a
//   player who has matched the bet gets no turn when nobody else can still bet.
// - A bet nobody called is returned before pots are settled.
// - Split pots give odd units one at a time from the first seat left of the button.
const { bestHand, compareHands } = require('./evaluator');
const { buildPots, splitAmount } = require('./pots');

const ROUNDS = ['Preflop', 'Flop', 'Turn', 'River', 'Showdown'];
const LIMIT_CAP = 4;

class Hand {
  // opts: { variant: 'texas'|'omaha', limit: 'no_limit'|'pot_limit'|'limit', smallBlind,
  //         bigBlind, deck (shuffled codes), maxSeats, buttonSeat, sbSeat (or null),
  //         bbSeat, extraBlindSeats: [seat], players: [{ id, seat, stack }] }
  constructor(opts) {
    this.variant = opts.variant;
    this.limit = opts.limit;
    this.sb = opts.smallBlind;
    this.bb = opts.bigBlind;
    this.ante = opts.ante || 0;
    this.deck = opts.deck.slice();
    this.maxSeats = opts.maxSeats;
    this.buttonSeat = opts.buttonSeat;
    this.sbSeat = opts.sbSeat;
    this.bbSeat = opts.bbSeat;
    this.extraBlindSeats = opts.extraBlindSeats || [];
    this.players = opts.players
      .map((p) => ({
        id: p.id, seat: p.seat, stack: p.stack, startStack: p.stack, hole: [], bet: 0,
        committed: 0, folded: false, allIn: false, acted: false, actedAtBet: 0, actedAtFull: 0,
      }))
      .sort((a, b) => a.seat - b.seat);
    if (this.players.length < 2) throw new Error('a hand needs two players');
    this.byId = new Map(this.players.map((p) => [p.id, p]));
    this.board = [];
    this.round = 'Preflop';
    this.currentBet = 0;
    this.lastRaiseSize = this.bb;
    this.fullBet = 0; // fixed-limit: the level of the last full bet or raise (or one counted as full)
    this.raises = 0;
    this.toAct = null;
    this.finished = false;
    this.log = []; // every chip movement and action, for history records
    this.result = null;
    this.shown = []; // ids whose cards were shown at showdown
  }

  // Players in clockwise order starting with the first seat after `seat`.
  orderAfter(seat) {
    const n = this.maxSeats;
    return this.players.slice().sort((a, b) => ((a.seat - seat - 1 + n) % n) - ((b.seat - seat - 1 + n) % n));
  }

  playerAtSeat(seat) { return this.players.find((p) => p.seat === seat) || null; }

  get potTotal() { return this.players.reduce((s, p) => s + p.committed, 0); }

  // Pots already gathered in the middle (bets of the current round not included).
  gatheredPots() {
    return buildPots(this.players.map((p) => ({ id: p.id, committed: p.committed - p.bet, folded: p.folded })));
  }

  start() {
    const events = [];
    // Antes first: dead money in the pot, so they are committed without being a bet.
    const antes = [];
    if (this.ante > 0) {
      for (const p of this.orderAfter(this.buttonSeat)) {
        const put = Math.min(this.ante, p.stack);
        p.stack -= put; p.committed += put;
        if (p.stack === 0) p.allIn = true;
        this.log.push({ id: p.id, round: 'Preflop', kind: 'ante', amount: put, totalBet: 0 });
        antes.push({ id: p.id, amount: put, stack: p.stack });
      }
    }
    const post = (p, amount, kind) => {
      const put = Math.min(amount, p.stack);
      p.stack -= put; p.bet += put; p.committed += put;
      if (p.stack === 0) p.allIn = true;
      this.log.push({ id: p.id, round: 'Preflop', kind, amount: put, totalBet: p.bet });
      return { id: p.id, amount: put, stack: p.stack };
    };
    const sbp = this.sbSeat === null || this.sbSeat === undefined ? null : this.playerAtSeat(this.sbSeat);
    const bbp = this.playerAtSeat(this.bbSeat);
    const blinds = {
      type: 'blinds',
      dealer: (this.playerAtSeat(this.buttonSeat) || {}).id || null,
      sb: sbp ? post(sbp, this.sb, 'sb') : null,
      bb: post(bbp, this.bb, 'bb'),
      extra: this.extraBlindSeats
        .map((s) => this.playerAtSeat(s))
        .filter((p) => p && p !== bbp && p !== sbp)
        .map((p) => post(p, this.bb, 'bb')),
    };
    blinds.antes = antes;
    blinds.pot = this.potTotal;
    events.push(blinds);
    this.currentBet = this.bb;
    this.lastRaiseSize = this.bb;
    this.fullBet = this.bb;
    this.raises = 1; // the big blind is the first bet of the round in fixed-limit

    // Deal one card at a time, starting left of the button.
    const order = this.orderAfter(this.buttonSeat);
    const perPlayer = this.variant === 'omaha' ? 4 : 2;
    for (let r = 0; r < perPlayer; r++) for (const p of order) p.hole.push(this.deck.shift());
    events.push({
      type: 'deal', order: order.map((p) => p.id), holes: Object.fromEntries(order.map((p) => [p.id, p.hole.slice()])),
      stacks: Object.fromEntries(order.map((p) => [p.id, p.stack])),
    });

    // First to act before the flop: heads-up the button (small blind), otherwise left of the big blind.
    const first = this.findToAct(this.bbSeat);
    if (first) this.toAct = first.id;
    else this.endRound(events);
    return events;
  }

  // Someone other than p who can still put chips in.
  opponentCanBet(p) { return this.players.some((q) => q !== p && !q.folded && !q.allIn); }

  needsToAct(p) {
    if (p.folded || p.allIn) return false;
    const owes = p.bet < this.currentBet;
    // With everyone else all-in, a player who has matched has nothing left to decide.
    if (!owes && !this.opponentCanBet(p)) return false;
    return !p.acted || owes;
  }

  findToAct(afterSeat) {
    for (const p of this.orderAfter(afterSeat)) if (this.needsToAct(p)) return p;
    return null;
  }

  betUnit() { return this.round === 'Preflop' || this.round === 'Flop' ? this.bb : 2 * this.bb; }

  fullRaiseSize() { return this.limit === 'limit' ? this.betUnit() : this.lastRaiseSize; }

  liveCount() { return this.players.filter((p) => !p.folded).length; }

  capped() { return this.limit === 'limit' && this.raises >= LIMIT_CAP && this.liveCount() > 2; }

  mayRaise(p) {
    if (p.folded || p.allIn) return false;
    if (!this.opponentCanBet(p)) return false; // a raise nobody can call would only come back
    if (this.capped()) return false;
    if (p.stack <= this.currentBet - p.bet) return false;
    if (!p.acted) return true;
    if (this.limit === 'limit') return this.fullBet > p.actedAtFull;
    return this.currentBet - p.actedAtBet >= this.fullRaiseSize();
  }

  minRaiseTo() {
    // Fixed-limit raises go one bet above the last full level, which also completes a short bet.
    if (this.limit === 'limit') return this.fullBet + this.betUnit();
    return this.currentBet === 0 ? this.bb : this.currentBet + this.lastRaiseSize;
  }

  maxRaiseTo(p) {
    const allInTo = p.bet + p.stack;
    if (this.limit === 'limit') return Math.min(this.minRaiseTo(), allInTo);
    if (this.limit === 'pot_limit') {
      const toCall = this.currentBet - p.bet;
      return Math.min(Math.max(this.currentBet + this.potTotal + toCall, this.minRaiseTo()), allInTo);
    }
    return allInTo;
  }

  // What the player may do now, with amounts as chips to add now.
  legalActions(id) {
    const p = this.byId.get(id);
    if (!p || this.finished || this.toAct !== id) return null;
    const owe = this.currentBet - p.bet;
    const canRaise = this.mayRaise(p);
    const minAdd = Math.min(this.minRaiseTo() - p.bet, p.stack);
    const maxAdd = Math.max(minAdd, Math.min(this.maxRaiseTo(p) - p.bet, p.stack));
    return {
      check: owe <= 0,
      call: owe > 0,
      callAmount: Math.max(0, Math.min(owe, p.stack)),
      bet: canRaise && this.currentBet === 0,
      raise: canRaise && this.currentBet > 0,
      minAdd: canRaise ? minAdd : 0,
      maxAdd: canRaise ? maxAdd : 0,
      allIn: p.stack > 0 && (p.stack <= owe || (canRaise && p.stack <= maxAdd)),
      allInAmount: p.stack,
    };
  }

  // kind: 'fold' | 'check' | 'call' | 'raise' (amount = chips added now) | 'allin'.
  // A fold out of turn is accepted only with { outOfTurn: true } (a player leaving the table).
  act(id, kind, amount = 0, { outOfTurn = false } = {}) {
    const p = this.byId.get(id);
    if (this.finished) return { ok: false, error: 'The hand is over.' };
    if (!p || p.folded) return { ok: false, error: 'You are not in this hand.' };
    if (this.toAct !== id && !(outOfTurn && kind === 'fold')) return { ok: false, error: 'It is not your turn.' };
    const events = [];
    const owe = this.currentBet - p.bet;
    const prevBet = this.currentBet;
    let put = 0;
    let raiseTo = p.bet;

    if (kind === 'fold') {
      if (p.allIn) return { ok: false, error: 'You are all-in.' };
      p.folded = true;
    } else if (kind === 'check' || (kind === 'call' && owe <= 0)) {
      if (owe > 0) return { ok: false, error: 'You cannot check when facing a bet.' };
      kind = 'check';
    } else if (kind === 'call') {
      put = Math.min(owe, p.stack);
      raiseTo = p.bet + put;
    } else if (kind === 'raise' || kind === 'allin') {
      if (kind === 'raise' && !(Number.isInteger(amount) && amount > 0)) return { ok: false, error: 'Invalid amount.' };
      const add = kind === 'allin' || amount >= p.stack ? p.stack : amount;
      if (add <= 0) return { ok: false, error: 'You have no chips left.' };
      raiseTo = p.bet + add;
      if (raiseTo > this.currentBet) {
        if (!this.mayRaise(p)) {
          return { ok: false, error: add === p.stack && kind === 'allin' ? 'You may only call or fold.' : 'You may not raise now.' };
        }
        const isAllIn = add === p.stack;
        if (raiseTo > this.maxRaiseTo(p)) return { ok: false, error: `The most you may put in is ${this.maxRaiseTo(p) - p.bet}.` };
        if (!isAllIn && raiseTo < this.minRaiseTo()) return { ok: false, error: `The least you may put in is ${this.minRaiseTo() - p.bet}.` };
      } else if (add !== p.stack) {
        return { ok: false, error: `The least you may put in is ${Math.min(this.minRaiseTo() - p.bet, p.stack)}.` };
      }
      put = add;
    } else {
      return { ok: false, error: 'Unknown action.' };
    }

    if (put > 0) {
      p.stack -= put; p.bet += put; p.committed += put;
      if (p.stack === 0) p.allIn = true;
    }
    const raised = raiseTo > prevBet;
    if (raised) {
      if (this.limit === 'limit') {
        // Half a bet or more over the last full level counts as a full bet or raise.
        if (2 * (raiseTo - this.fullBet) >= this.betUnit()) {
          this.fullBet += this.betUnit();
          this.raises += 1;
        }
      } else {
        const inc = raiseTo - prevBet;
        if (inc >= this.fullRaiseSize()) {
          this.lastRaiseSize = inc;
          this.raises += 1;
        }
      }
      this.currentBet = raiseTo;
    }
    p.acted = true;
    p.actedAtBet = this.currentBet;
    p.actedAtFull = this.fullBet;
    let shown = kind;
    if (kind !== 'fold' && p.allIn && put > 0) shown = 'allin';
    else if (kind === 'raise' || kind === 'allin') shown = 'raise';
    this.log.push({ id, round: this.round, kind: shown, amount: put, totalBet: p.bet });
    events.push({
      type: 'action', id, kind: shown, amount: put, totalBet: p.bet, stack: p.stack,
      pot: this.potTotal, hasRaised: raised, round: this.round, stacks: this.players.map((q) => ({ id: q.id, stack: q.stack })),
    });

    const wasTurn = this.toAct === id;
    const live = this.players.filter((q) => !q.folded);
    if (live.length === 1) {
      this.toAct = null;
      this.returnUncalled(events, true);
      this.awardFold(events, live[0]);
    } else if (wasTurn) {
      const next = this.findToAct(p.seat);
      if (next) this.toAct = next.id;
      else this.endRound(events);
    }
    return { ok: true, events };
  }

  // A player who folded and leaves the table takes the rest of the stack along.
  withdraw(id) {
    const p = this.byId.get(id);
    if (!p || !p.folded) return 0;
    const s = p.stack;
    p.stack = 0;
    return s;
  }

  returnUncalled(events, everyoneFolded) {
    const sorted = this.players.slice().sort((a, b) => b.bet - a.bet);
    const top = sorted[0];
    const second = sorted[1] ? sorted[1].bet : 0;
    if (top.bet > second) {
      const excess = top.bet - second;
      top.bet -= excess; top.committed -= excess; top.stack += excess;
      if (top.stack > 0) top.allIn = false;
      this.log.push({ id: top.id, round: this.round, kind: 'return', amount: excess, totalBet: top.bet });
      events.push({ type: 'uncalled', id: top.id, amount: excess, stack: top.stack, everyoneFolded });
    }
  }

  endRound(events) {
    this.toAct = null;
    this.returnUncalled(events, false);
    const canAct = () => this.players.filter((p) => !p.folded && !p.allIn).length;
    if (this.round !== 'River' && canAct() >= 2) {
      this.nextStreet(events);
      const first = this.findToAct(this.buttonSeat);
      if (first) { this.toAct = first.id; return; }
    }
    while (this.round !== 'River') this.nextStreet(events);
    this.showdown(events);
  }

  nextStreet(events) {
    this.round = ROUNDS[ROUNDS.indexOf(this.round) + 1];
    for (const p of this.players) { p.bet = 0; p.acted = false; p.actedAtBet = 0; p.actedAtFull = 0; }
    this.currentBet = 0;
    this.lastRaiseSize = this.bb;
    this.fullBet = 0;
    this.raises = 0;
    this.deck.shift(); // burn
    const n = this.round === 'Flop' ? 3 : 1;
    for (let i = 0; i < n; i++) this.board.push(this.deck.shift());
    events.push({ type: 'street', round: this.round, board: this.board.slice(), pots: this.gatheredPots(), pot: this.potTotal });
  }

  showdown(events) {
    for (const p of this.players) p.bet = 0;
    this.round = 'Showdown';
    const pots = this.gatheredPots();
    events.push({ type: 'street', round: 'Showdown', board: this.board.slice(), pots, pot: this.potTotal });
    const live = this.orderAfter(this.buttonSeat).filter((p) => !p.folded);
    const hands = new Map(live.map((p) => [p.id, bestHand(this.variant, p.hole, this.board)]));
    this.shown = live.map((p) => p.id);
    events.push({
      type: 'showdown',
      hands: live.map((p) => ({ id: p.id, cards: p.hole.slice(), name: hands.get(p.id).name, bestCards: hands.get(p.id).bestCards })),
    });
    const shares = [];
    pots.forEach((pot, potIndex) => {
      // Winners in award order: clockwise from the first seat left of the button.
      const contenders = live.filter((p) => pot.eligible.includes(p.id));
      let best = [];
      for (const p of contenders) {
        if (!best.length) { best = [p]; continue; }
        const c = compareHands(hands.get(p.id), hands.get(best[0].id));
        if (c < 0) best = [p];
        else if (c === 0) best.push(p);
      }
      for (const s of splitAmount(pot.amount, best.map((p) => p.id))) {
        const h = hands.get(s.id);
        shares.push({ id: s.id, amount: s.amount, potIndex, handName: h.name, bestCards: h.bestCards });
      }
    });
    this.finish(events, shares, pots);
  }

  awardFold(events, winner) {
    for (const p of this.players) p.bet = 0;
    const pots = [{ amount: this.potTotal, eligible: [winner.id], level: winner.committed }];
    this.finish(events, [{ id: winner.id, amount: this.potTotal, potIndex: 0, handName: '', bestCards: [] }], pots);
  }

  finish(events, shares, pots) {
    for (const s of shares) this.byId.get(s.id).stack += s.amount;
    for (const p of this.players) { p.committed = 0; p.bet = 0; }
    this.finished = true;
    this.toAct = null;
    this.result = { shares, pots };
    events.push({ type: 'award', shares, pots });
  }
}

module.exports = { Hand, ROUNDS };
