#pragma once
// The pots of a table and the shares won at the end of a hand.
#include "core/json/decode.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pots: part of the room snapshot, of the player list and of a round end.
struct PlayerSidePot {
    struct SidePot {
        QString sidePotPlayerID;
        double sidePotAmount = 0;
        // Used directly as a view slot: where the pot is drawn and how a winner's share finds it.
        int sidePotPlayerSeatIndex = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"sidePotPlayerID", &SidePot::sidePotPlayerID},
            Json::Field{"sidePotAmount", &SidePot::sidePotAmount},
            Json::Field{"sidePotPlayerSeatIndex", &SidePot::sidePotPlayerSeatIndex},
        };
    };

    QList<SidePot> sidePot; // in the server's order
    double mainPot = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"sidePot", &PlayerSidePot::sidePot},
        Json::Field{"mainPot", &PlayerSidePot::mainPot},
    };
};

// "GameFinished": the shares won, in the order they are shown.
struct PokerGameWinner {
    // One share won; also the record of "RevertPoint" and "RevertPointFolded".
    struct Wnr {
        QString roomId;
        QString playerId;
        QString playerName;
        double amount = 0;
        QString winningType; // name of the winning hand; empty shows nothing
        double chips = 0;    // the winner's stack after the share
        // -1: from the main pot; otherwise the sidePotPlayerSeatIndex of its side pot.
        int sidePotPlayerIndex = 0;
        QString sidePotPlayerId;
        int winnerSeatIndex = 0;
        QStringList bestCards;

        static constexpr auto fields = std::tuple{
            Json::Field{"roomId", &Wnr::roomId},
            Json::Field{"playerId", &Wnr::playerId},
            Json::Field{"playerName", &Wnr::playerName},
            Json::Field{"amount", &Wnr::amount},
            Json::Field{"winningType", &Wnr::winningType},
            Json::Field{"chips", &Wnr::chips},
            Json::Field{"sidePotPlayerIndex", &Wnr::sidePotPlayerIndex},
            Json::Field{"sidePotPlayerId", &Wnr::sidePotPlayerId},
            Json::Field{"winnerSeatIndex", &Wnr::winnerSeatIndex},
            Json::Field{"bestCards", &Wnr::bestCards},
        };
    };

    struct Player {
        QString id;
        double chips = 0;
        int winstreak = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"id", &Player::id},
            Json::Field{"chips", &Player::chips},
            Json::Field{"winstreak", &Player::winstreak},
        };
    };

    QList<Wnr> winners;
    QList<Player> players;
    int headsUpFinished = 0;
    QString previousGameId;
    QString previousGameNumber;
    QString roomId;

    static constexpr auto fields = std::tuple{
        Json::Field{"winners", &PokerGameWinner::winners},
        Json::Field{"players", &PokerGameWinner::players},
        Json::Field{"headsUpFinished", &PokerGameWinner::headsUpFinished},
        Json::Field{"previousGameId", &PokerGameWinner::previousGameId},
        Json::Field{"previousGameNumber", &PokerGameWinner::previousGameNumber},
        Json::Field{"roomId", &PokerGameWinner::roomId},
    };
};
