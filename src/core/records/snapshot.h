/*
 * Holds a table's state as plain value records that convert nothing and check nothing themselves.
 * Each struct carries a `fields` tuple pairing a JSON key with a member pointer, and nested
 * records bring their own tuple, so one decode of PokerGameHistory reaches down through the hand,
 * its pots and the button choices. A new member needs both a declaration and a tuple entry; the
 * default beside it stands for a key the server left out.
 */
#pragma once
// The room snapshot pushed as "OnSubscribeRoom" after a table subscription.
#include "core/json/decode.h"
#include "core/records/hand.h"
#include "core/records/pots.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pre-action choices the server remembers for the player at this table.
struct DefaultButtons {
    // The flags are independent: nothing here keeps two from being true, and all false means no
    // choice is remembered.
    bool sitOutNextHand = false;
    bool sitOutNextBigBlind = false;
    bool isFold = false;
    bool isCheck = false;
    bool isCall = false;

    // Must stay below the members, since a static member's initializer sees only names already
    // declared in the class.
    static constexpr auto fields = std::tuple{
        Json::Field{"sitOutNextHand", &DefaultButtons::sitOutNextHand},
        Json::Field{"sitOutNextBigBlind", &DefaultButtons::sitOutNextBigBlind},
        Json::Field{"isFold", &DefaultButtons::isFold},
        Json::Field{"isCheck", &DefaultButtons::isCheck},
        Json::Field{"isCall", &DefaultButtons::isCall},
    };
};

// Members named after their own type, such as `PlayerSidePot`, need the leading `::` so that the
// type is still found.
struct PokerGameHistory {
    // The running hand.
    struct GA {
        QList<PlayerAction::PA> history;
        // Kept as text; ToEnum<PokerGameRound> turns "Flop" or "flop" into 1 and gives no value
        // for "".
        QString currentRound; // a PokerGameRound name
        QStringList cards;    // community cards dealt so far
        double potAmount = 0;
        ::PlayerSidePot PlayerSidePot;
        // Decoded separately from `potAmount`; neither is computed from the other here.
        double totalTablePotAmount = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"history", &GA::history},
            Json::Field{"currentRound", &GA::currentRound},
            Json::Field{"cards", &GA::cards},
            Json::Field{"potAmount", &GA::potAmount},
            Json::Field{"PlayerSidePot", &GA::PlayerSidePot},
            Json::Field{"totalTablePotAmount", &GA::totalTablePotAmount},
        };
    };

    GA gameHistory;
    int turnTime = 0;
    // Empty when absent, which RoomCheck::Passes rejects under Rule::Same but accepts under the
    // other two rules.
    QString roomId;
    QString gameId;
    QString tableNumber;
    bool isTournament = false;
    QString nextTurnPlayerId;
    QString limitType;
    double oldPlayerBuyIn = 0;
    double minBuyIn = 0;
    double maxBuyIn = 0;
    double smallBlindChips = 0;
    double bigBlindChips = 0;
    QString previousGameNumber;
    QString previousGameId;
    OnBlindLevelsData blindLevelsData;
    ::DefaultButtons defaultButtons;
    bool roomIdChanged = false;
    QString tournamentTableWaitMessage;

    static constexpr auto fields = std::tuple{
        Json::Field{"gameHistory", &PokerGameHistory::gameHistory},
        Json::Field{"turnTime", &PokerGameHistory::turnTime},
        Json::Field{"roomId", &PokerGameHistory::roomId},
        Json::Field{"gameId", &PokerGameHistory::gameId},
        Json::Field{"tableNumber", &PokerGameHistory::tableNumber},
        Json::Field{"isTournament", &PokerGameHistory::isTournament},
        Json::Field{"nextTurnPlayerId", &PokerGameHistory::nextTurnPlayerId},
        Json::Field{"limitType", &PokerGameHistory::limitType},
        Json::Field{"oldPlayerBuyIn", &PokerGameHistory::oldPlayerBuyIn},
        Json::Field{"minBuyIn", &PokerGameHistory::minBuyIn},
        Json::Field{"maxBuyIn", &PokerGameHistory::maxBuyIn},
        Json::Field{"smallBlindChips", &PokerGameHistory::smallBlindChips},
        Json::Field{"bigBlindChips", &PokerGameHistory::bigBlindChips},
        Json::Field{"previousGameNumber", &PokerGameHistory::previousGameNumber},
        Json::Field{"previousGameId", &PokerGameHistory::previousGameId},
        Json::Field{"blindLevelsData", &PokerGameHistory::blindLevelsData},
        Json::Field{"defaultButtons", &PokerGameHistory::defaultButtons},
        Json::Field{"roomIdChanged", &PokerGameHistory::roomIdChanged},
        Json::Field{"tournamentTableWaitMessage", &PokerGameHistory::tournamentTableWaitMessage},
    };
};
