#pragma once
// Cards, actions and the ends of rounds and hands, and the tournament blind level.
#include "core/json/decode.h"
#include "core/records/pots.h"

#include <QList>
#include <QString>
#include <QStringList>

// One player's cards: "OnPlayerCards", "ShowCardResult", the folded-cards answer.
struct PlayerCards {
    QString roomId;
    QString playerId;
    QStringList cards;        // card codes; 2 for Texas Hold'em, 4 for Omaha
    float cardActiveTime = 0; // seconds shown cards stay up
    bool flipAnimation = false;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &PlayerCards::roomId},
        Json::Field{"playerId", &PlayerCards::playerId},
        Json::Field{"cards", &PlayerCards::cards},
        Json::Field{"cardActiveTime", &PlayerCards::cardActiveTime},
        Json::Field{"flipAnimation", &PlayerCards::flipAnimation},
    };
};

// Every player's cards, in dealing order: "OnPlayersCardsDistribution",
// "GameFinishedPlayersCards", "OnSubscibePlayersCards".
struct PlayerCardsAll {
    QString roomId;
    QList<PlayerCards> playersCards;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &PlayerCardsAll::roomId},
        Json::Field{"playersCards", &PlayerCardsAll::playersCards},
    };
};

// "PlayerCards", read by each seat view.
struct PokerPlayerCards {
    struct PC {
        QString playerId;
        QStringList cards;
        double chips = 0; // the player's stack

        static constexpr auto fields = std::tuple{
            Json::Field{"playerId", &PC::playerId},
            Json::Field{"cards", &PC::cards},
            Json::Field{"chips", &PC::chips},
        };
    };

    QString roomId;
    QList<PC> players;
    QString smallBlindPlayerId;
    QString bigBlindPlayerId;
    QString dealerPlayerId;
    double smallBlindChips = 0;
    double bigBlindChips = 0;
    QString gameId;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &PokerPlayerCards::roomId},
        Json::Field{"players", &PokerPlayerCards::players},
        Json::Field{"smallBlindPlayerId", &PokerPlayerCards::smallBlindPlayerId},
        Json::Field{"bigBlindPlayerId", &PokerPlayerCards::bigBlindPlayerId},
        Json::Field{"dealerPlayerId", &PokerPlayerCards::dealerPlayerId},
        Json::Field{"smallBlindChips", &PokerPlayerCards::smallBlindChips},
        Json::Field{"bigBlindChips", &PokerPlayerCards::bigBlindChips},
        Json::Field{"gameId", &PokerPlayerCards::gameId},
    };
};

// "PlayerAction": one seat's action, pushed to every seat.
struct PlayerAction {
    struct PA {
        QString roomId;
        QString playerId;
        double betAmount = 0;      // chips put in by this action
        double totalBetAmount = 0; // the player's whole bet in the round afterwards
        int action = 0;            // a PokerPlayerAction value
        bool hasRaised = false;
        QString gameRound;

        static constexpr auto fields = std::tuple{
            Json::Field{"roomId", &PA::roomId},
            Json::Field{"playerId", &PA::playerId},
            Json::Field{"betAmount", &PA::betAmount},
            Json::Field{"totalBetAmount", &PA::totalBetAmount},
            Json::Field{"action", &PA::action},
            Json::Field{"hasRaised", &PA::hasRaised},
            Json::Field{"gameRound", &PA::gameRound},
        };
    };

    // The same entry as in "GameFinished".
    using Player = PokerGameWinner::Player;

    PA action;
    double playerBuyIn = 0;         // the acting player's stack afterwards
    double totalTablePotAmount = 0; // total pot afterwards
    QList<Player> players;
    QString roomId;

    static constexpr auto fields = std::tuple{
        Json::Field{"action", &PlayerAction::action},
        Json::Field{"playerBuyIn", &PlayerAction::playerBuyIn},
        Json::Field{"totalTablePotAmount", &PlayerAction::totalTablePotAmount},
        Json::Field{"players", &PlayerAction::players},
        Json::Field{"roomId", &PlayerAction::roomId},
    };
};

// "RoundComplete": a betting round ended and the next one begins.
struct RoundComplete {
    QString roomId;
    QString roundStarted; // a PokerGameRound name
    QStringList cards;    // every community card dealt so far
    double potAmount = 0;
    ::PlayerSidePot PlayerSidePot;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &RoundComplete::roomId},
        Json::Field{"roundStarted", &RoundComplete::roundStarted},
        Json::Field{"cards", &RoundComplete::cards},
        Json::Field{"potAmount", &RoundComplete::potAmount},
        Json::Field{"PlayerSidePot", &RoundComplete::PlayerSidePot},
    };
};

// "ResetGame": the table is cleared for the next hand.
struct ResetGame {
    QString roomId;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &ResetGame::roomId},
    };
};

// The tournament blind level: "OnBlindLevels", and `blindLevelsData` of the room snapshot.
struct OnBlindLevelsData {
    struct Current {
        double smallBlind = 0;
        double bigBlind = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"smallBlind", &Current::smallBlind},
            Json::Field{"bigBlind", &Current::bigBlind},
        };
    };
    struct Next {
        double smallBlind = 0;
        double bigBlind = 0;

        static constexpr auto fields = std::tuple{
            Json::Field{"smallBlind", &Next::smallBlind},
            Json::Field{"bigBlind", &Next::bigBlind},
        };
    };

    QString roomId;
    Current current;
    Next next;
    double remain = 0; // seconds until the next level

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &OnBlindLevelsData::roomId},
        Json::Field{"current", &OnBlindLevelsData::current},
        Json::Field{"next", &OnBlindLevelsData::next},
        Json::Field{"remain", &OnBlindLevelsData::remain},
    };
};
