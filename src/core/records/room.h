#pragma once
// Tables as the server lists them, and the stakes ranges of the lobby filter.
#include "core/json/decode.h"
#include "core/records/envelope.h"

#include <QList>
#include <QString>

// The answer of the table-list requests ("SearchLobby", "GetRunningGameList"): the envelope keys
// with a list of rooms as `result`.
struct RoomsListing {
    // One table: a lobby row, the record handed to the table screen and to the mini tables, the
    // result of a tournament join and an entry of a tournament's tables.
    struct Room {
        QString tournamentId;
        QString roomId;
        QString roomName;
        QString status;
        QString stake;
        QString currencyType;
        QString type;
        int playerCount = 0;
        int maxPlayers = 0;
        double pot = 0;
        double minBuyIn = 0;
        double maxBuyIn = 0;
        QString gameLimit;
        bool isLimitGame = false;
        double smallBlind = 0;
        double bigBlind = 0;
        bool isTournament = false;
        bool isPasswordProtected = false;
        bool isGPSRestriction = false;
        bool isIPAddressRestriction = false;
        QString namespaceString;
        QString pokerGameType;
        QString pokerGameFormat;
        QString tableNumber;
        QString name;

        static constexpr auto fields = std::tuple{
            Json::Field{"tournamentId", &Room::tournamentId},
            Json::Field{"roomId", &Room::roomId},
            Json::Field{"roomName", &Room::roomName},
            Json::Field{"status", &Room::status},
            Json::Field{"stake", &Room::stake},
            Json::Field{"currencyType", &Room::currencyType},
            Json::Field{"type", &Room::type},
            Json::Field{"playerCount", &Room::playerCount},
            Json::Field{"maxPlayers", &Room::maxPlayers},
            Json::Field{"pot", &Room::pot},
            Json::Field{"minBuyIn", &Room::minBuyIn},
            Json::Field{"maxBuyIn", &Room::maxBuyIn},
            Json::Field{"gameLimit", &Room::gameLimit},
            Json::Field{"isLimitGame", &Room::isLimitGame},
            Json::Field{"smallBlind", &Room::smallBlind},
            Json::Field{"bigBlind", &Room::bigBlind},
            Json::Field{"isTournament", &Room::isTournament},
            Json::Field{"isPasswordProtected", &Room::isPasswordProtected},
            Json::Field{"isGPSRestriction", &Room::isGPSRestriction},
            Json::Field{"isIPAddressRestriction", &Room::isIPAddressRestriction},
            Json::Field{"namespaceString", &Room::namespaceString},
            Json::Field{"pokerGameType", &Room::pokerGameType},
            Json::Field{"pokerGameFormat", &Room::pokerGameFormat},
            Json::Field{"tableNumber", &Room::tableNumber},
            Json::Field{"name", &Room::name},
        };
    };

    QList<Room> result; // in the server's order
    QString message;
    QString status;
    QString statusCode;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"result", &RoomsListing::result},
        Json::Field{"message", &RoomsListing::message},
        Json::Field{"status", &RoomsListing::status},
        Json::Field{"statusCode", &RoomsListing::statusCode, Json::As::NumberOrText},
    };
};

// One stakes range of the lobby's stakes filter.
struct StacksUpdateResult {
    QString _id;
    double minStack = 0;
    double maxStack = 0;
    QString flag;
    int v = 0; // JSON key "__v"; a C++ name with a double underscore is reserved

    static constexpr auto fields = std::tuple{
        Json::Field{"_id", &StacksUpdateResult::_id},
        Json::Field{"minStack", &StacksUpdateResult::minStack},
        Json::Field{"maxStack", &StacksUpdateResult::maxStack},
        Json::Field{"flag", &StacksUpdateResult::flag},
        Json::Field{"__v", &StacksUpdateResult::v},
    };
};

// The answer of "GetStacks". Its `statusCode` is a number here; a text holding a whole number is
// taken as well.
struct StacksUpdate {
    QString status;
    QList<StacksUpdateResult> result;
    QString message;
    int statusCode = 0;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"status", &StacksUpdate::status},
        Json::Field{"result", &StacksUpdate::result},
        Json::Field{"message", &StacksUpdate::message},
        Json::Field{"statusCode", &StacksUpdate::statusCode, Json::As::NumberOrText},
    };
};
