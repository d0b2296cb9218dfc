#pragma once
// The hand history: a page of the player's past games ("playerGameHistory") and the full record
// of one game ("GameHistory"), both in a PokerEventResponse.
#include "core/json/decode.h"

#include <QList>
#include <QString>
#include <QStringList>

// The winner shown on a history row: the amount won and the winning hand.
struct GameHistoryWinner {
    double winningAmount = 0;
    QStringList winningHands; // card codes

    static constexpr auto fields = std::tuple{
        Json::Field{"winningAmount", &GameHistoryWinner::winningAmount},
        Json::Field{"winningHands", &GameHistoryWinner::winningHands},
    };
};

// One past game of the list.
struct GameHistoryList {
    QString gameId;
    QString dateTime;      // shown as sent
    QString gameName;      // shown as sent
    QStringList handCards; // the player's own cards
    GameHistoryWinner winner;

    static constexpr auto fields = std::tuple{
        Json::Field{"gameId", &GameHistoryList::gameId},
        Json::Field{"dateTime", &GameHistoryList::dateTime},
        Json::Field{"gameName", &GameHistoryList::gameName},
        Json::Field{"handCards", &GameHistoryList::handCards},
        Json::Field{"winner", &GameHistoryList::winner},
    };
};

// The `result` of "playerGameHistory": one page of games and the paging figures.
struct GameHandHistoryResult {
    QList<GameHistoryList> gamesHistoryList;
    int recordsTotal = 0;
    int currentPage = 0;
    int totalPages = 0;
    int resultPerPage = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"gamesHistoryList", &GameHandHistoryResult::gamesHistoryList},
        Json::Field{"recordsTotal", &GameHandHistoryResult::recordsTotal},
        Json::Field{"currentPage", &GameHandHistoryResult::currentPage},
        Json::Field{"totalPages", &GameHandHistoryResult::totalPages},
        Json::Field{"resultPerPage", &GameHandHistoryResult::resultPerPage},
    };
};

// The full record of one game.
struct GameHistory {
    // A player of the game with the cards the server lets this player see (empty when hidden).
    // The seat, the stack at the start and the ante are what a replay on a table needs; a server
    // that does not send them leaves seatIndex at -1.
    struct Player {
        QString id;
        QString playerName;
        QStringList cards;
        int seatIndex = -1;
        double chips = 0; // the stack as the game began, before any ante
        double ante = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"id", &Player::id},
            Json::Field{"playerName", &Player::playerName},
            Json::Field{"cards", &Player::cards},
            Json::Field{"seatIndex", &Player::seatIndex},
            Json::Field{"chips", &Player::chips},
            Json::Field{"ante", &Player::ante},
        };
    };

    struct Winner {
        QString id;
        QString playerName;
        double winningAmount = 0;
        QStringList winningHands;

        static constexpr auto fields = std::tuple{
            Json::Field{"id", &Winner::id},
            Json::Field{"playerName", &Winner::playerName},
            Json::Field{"winningAmount", &Winner::winningAmount},
            Json::Field{"winningHands", &Winner::winningHands},
        };
    };

    // One action of the game: `gameRound` "Preflop", "Flop", "Turn", "River" or "ShowDown";
    // `playerAction` the decimal number of a PokerPlayerAction, or "null" (cards laid down).
    struct HandsEvent {
        QString id;
        QString playerName;
        QString gameRound;
        QString playerAction;
        double betAmount = 0;
        QStringList cards;

        static constexpr auto fields = std::tuple{
            Json::Field{"id", &HandsEvent::id},
            Json::Field{"playerName", &HandsEvent::playerName},
            Json::Field{"gameRound", &HandsEvent::gameRound},
            Json::Field{"playerAction", &HandsEvent::playerAction},
            Json::Field{"betAmount", &HandsEvent::betAmount},
            Json::Field{"cards", &HandsEvent::cards},
        };
    };

    // The community cards dealt on each street.
    struct TableCards {
        QStringList Flop;
        QStringList Turn;
        QStringList River;

        static constexpr auto fields = std::tuple{
            Json::Field{"Flop", &TableCards::Flop},
            Json::Field{"Turn", &TableCards::Turn},
            Json::Field{"River", &TableCards::River},
        };
    };

    QString dataTime; // spelled so by the server
    QString gameName;
    QString stack; // the stakes, as a text
    QString gameId;
    QList<Player> players;
    QList<Winner> winners;
    QList<HandsEvent> handsEvents;
    TableCards tableCards;
    // The table's size and the dealer, for a replay on a table; 0 and empty when not sent.
    int maxPlayers = 0;
    QString dealerId;

    static constexpr auto fields = std::tuple{
        Json::Field{"dataTime", &GameHistory::dataTime},
        Json::Field{"gameName", &GameHistory::gameName},
        Json::Field{"stack", &GameHistory::stack, Json::As::NumberOrText},
        Json::Field{"gameId", &GameHistory::gameId},
        Json::Field{"players", &GameHistory::players},
        Json::Field{"winners", &GameHistory::winners},
        Json::Field{"handsEvents", &GameHistory::handsEvents},
        Json::Field{"tableCards", &GameHistory::tableCards},
        Json::Field{"maxPlayers", &GameHistory::maxPlayers},
        Json::Field{"dealerId", &GameHistory::dealerId},
    };
};

// The `result` of "GameHistory".
struct FullGameHistoryResult {
    GameHistory gameHistory;

    static constexpr auto fields = std::tuple{
        Json::Field{"gameHistory", &FullGameHistoryResult::gameHistory},
    };
};
