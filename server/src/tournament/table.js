'use strict';
// A tournament table: the cash table's hand play with the tournament's rules around it.
//   - Seats are given by the tournament, never bought: no buy-ins, top-ups or leaving with chips.
//     "LeaveRoom" only sits the player out; the stack stays in play.
//   - Everyone with chips is dealt in, sitting out or not: absent players post their blinds and
//     antes and are checked or folded at once. No entry blinds for players moved in.
//   - Blinds and antes are the tournament's current level; a rise applies from the next hand.
//   - A player who loses the last chip is the tournament's business (re-buy or out).
// The table's chips are tournament chips: its bank is the tournament's ledger.
const { Table } = require('../game/table');
const { toChips } = require('../game/money');

class TournamentTable extends Table {
  // tournament: the owner, asked for the blind record, the waiting message and told of hands.
  constructor(config, deps, tournament) {
    super(config, deps);
    this.tournament = tournament;
    this.startStacks = new Map(); // playerId -> stack when the current (or last) hand was dealt
    this.breaking = false;
  }

  // ---- seats ---------------------------------------------------------------------------

  join() { return { ok: false, message: 'Seats at tournament tables are given by the tournament.' }; }
  rebuyLimits() { return { ok: false, message: 'Chips cannot be added at a tournament table.' }; }
  addChips() { return { ok: false, message: 'Chips cannot be added at a tournament table.' }; }

  leave(playerId) {
    const s = this.seatFor(playerId);
    if (!s) return { ok: false, message: 'You are not seated at this table.' };
    this.sitOut(s);
    return { ok: true, message: 'You are still in the tournament: your seat sits out until you come back.' };
  }

  // Seats a player the tournament brings, with a seat record of its own (a new one, or the one
  // taken from another table, so sitting out and the time bank travel along).
  seatPlayer(playerId, seatIndex, stackOrSeat) {
    if (this.seats[seatIndex]) throw new Error(`seat ${seatIndex} of ${this.roomId} is taken`);
    const seat = typeof stackOrSeat === 'number' ? this.newSeat(playerId, stackOrSeat) : stackOrSeat;
    seat.newPlayer = false;
    seat.preAction = {};
    this.seats[seatIndex] = seat;
    this.broadcastPlayerList();
    this.scheduleStart();
    return seat;
  }

  // Takes a player off between hands; returns the seat record (its stack included).
  unseat(playerId) {
    const i = this.seatOf(playerId);
    if (i < 0) return null;
    if (this.inRunningHand(playerId)) throw new Error(`${playerId} is in a hand at ${this.roomId}`);
    const seat = this.seats[i];
    this.seats[i] = null;
    this.out.room('PlayerLeft', { roomId: this.roomId, playerId });
    this.broadcastPlayerList();
    return seat;
  }

  setStack(playerId, units) {
    const s = this.seatFor(playerId);
    s.stack = units;
    this.broadcastPlayerList();
    this.scheduleStart();
  }

  // Absent players are blinded, not unseated.
  armIdleExpiry() {}
  offerTopUp() {}
  outOfChips() {}

  eligibleSeats() {
    return this.seats.map((s, i) => ({ s, i })).filter(({ s }) => s && s.stack > 0);
  }

  get seatedCount() { return this.seats.filter(Boolean).length; }

  // Everyone with chips is dealt in; the button moves one player on.
  positions() {
    const dealt = this.eligibleSeats();
    for (const { s } of dealt) {
      if (s.sitOutNextHand || s.sitOutNextBigBlind) { s.sitOutNextHand = false; s.sitOutNextBigBlind = false; this.sitOut(s); }
    }
    const seats = dealt.map((x) => x.i);
    if (seats.length < 2) return null;
    const btn = this.buttonSeat < 0 ? seats[0] : this.nextSeatAfter(this.buttonSeat, seats);
    const sb = seats.length === 2 ? btn : this.nextSeatAfter(btn, seats);
    const bb = this.nextSeatAfter(sb, seats);
    return { btn, sb, bb, extra: [], dealt };
  }

  // Who posts the big blind at the next hand: the player balancing moves away first.
  nextBigBlindPlayer() {
    const seats = this.eligibleSeats().map((x) => x.i);
    if (!seats.length) return null;
    if (seats.length === 1) return this.seats[seats[0]].playerId;
    const btn = this.buttonSeat < 0 ? seats[0] : this.nextSeatAfter(this.buttonSeat, seats);
    const sb = seats.length === 2 ? btn : this.nextSeatAfter(btn, seats);
    return this.seats[this.nextSeatAfter(sb, seats)].playerId;
  }

  beforeDeal() {
    this.startStacks = new Map(this.hand.players.map((p) => [p.id, p.startStack]));
    this.tournament.handStarting(this);
  }

  // ---- records -------------------------------------------------------------------------

  snapshot(viewerId) {
    const s = super.snapshot(viewerId);
    s.isTournament = true;
    s.oldPlayerBuyIn = 0;
    s.minBuyIn = 0;
    s.maxBuyIn = 0;
    s.blindLevelsData = this.tournament.blindLevelsRecord(this.roomId);
    s.tournamentTableWaitMessage = this.tournament.waitMessage(this);
    return s;
  }

  setBlinds(level) {
    this.cfg.smallBlind = level.sb;
    this.cfg.bigBlind = level.bb;
    this.cfg.ante = level.ante;
    this.cfg.stake = `${toChips(level.sb)}/${toChips(level.bb)}`;
  }
}

module.exports = { TournamentTable };
