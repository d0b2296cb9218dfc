#pragma once
// HandReplay: a recorded game (GameHistory) played back one action at a time, as pictures of the
// table. Pure: a record and a step number give the table at that step, and nothing else is kept.
//
// Steps: 0 is the table as the hand begins (antes, if any, already in the pot); step k (1 .. the
// number of actions) is the table right after the k-th recorded action; the last step is the end
// of the hand, with the whole board out and the pots paid to the winners.
//
// The rules it plays by, so that the chips on the table add up at every step:
//   - each action puts its `betAmount` in front of its player (blinds, bets, calls, all-ins);
//     a fold also marks the player folded; "null" actions move no chips (at the showdown they
//     lay the player's cards face up);
//   - when the next action belongs to a later street, the street closes: the part of the top bet
//     no other player matched goes back to its player (the record keeps no such event), the
//     bets go into the pots, and the board shows the new street's cards;
//   - at the end the winners' amounts are paid out of the pots.
// Events of an unknown street are skipped; a `playerAction` that is neither "null" nor a whole
// decimal number ends the replay there (error() says which), as the replay sheet stops there.
#include "core/records/history.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ReplaySeat {
    QString playerId;
    QString playerName;
    int seatIndex = 0;    // the table seat (the record's order when it gives none)
    double stack = 0;     // chips behind
    double bet = 0;       // chips in front, this street
    double committed = 0; // chips put in during the hand, returns taken off
    bool folded = false;
    bool dealer = false;
    QStringList cards;       // the recorded cards, empty when hidden from this player
    bool cardsShown = false; // laid face up at the showdown
    QString lastAction;      // the action name of this seat's latest action this street
    double won = 0;          // paid at the end
};

struct ReplayPicture {
    int step = 0;
    QList<ReplaySeat> seats; // in the record's order of players
    QString street;          // "Preflop", "Flop", "Turn", "River", "ShowDown"
    QStringList board;
    QList<double> pots;    // gathered chips: the main pot, then the side pots
    int actor = -1;        // index in `seats` of the player who acted at this step, or -1
    QString caption;       // what happened at this step, for the view: "ben: Call 1"
    bool finished = false; // the last step: the pots are paid

    double PotTotal() const;
    // Every chip on the table: stacks, bets and pots. The same at every step of a replay whose
    // winners were paid what was in the pots.
    double ChipsOnTable() const;
};

class HandReplay {
public:
    explicit HandReplay(GameHistory record);

    const GameHistory& record() const { return record_; }
    // The number of pictures: the start, one per action, the end.
    int StepCount() const { return int(actions_.size()) + 2; }
    // The picture at `step`, clamped to 0 .. StepCount() - 1.
    ReplayPicture PictureAt(int step) const;
    // Why the replay stops early; empty when every event was taken.
    const QString& error() const { return error_; }

private:
    struct Action {
        int event = 0;     // index in handsEvents
        int round = 0;     // 0 Preflop .. 4 ShowDown
        int seat = -1;     // index in seats
        int action = 0;    // PokerPlayerAction number
        bool null = false; // "null": no action, no chips
    };

    ReplayPicture Start() const;
    void CloseStreet(ReplayPicture& picture) const;
    void ShowBoard(ReplayPicture& picture, int round) const;
    void Apply(ReplayPicture& picture, const Action& action) const;
    void Finish(ReplayPicture& picture) const;

    GameHistory record_;
    QList<Action> actions_;
    QString error_;
};
