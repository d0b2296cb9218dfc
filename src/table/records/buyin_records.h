#pragma once
// Records of buying chips at a table: the limits of a first buy-in and of a top-up, the pushed
// invitations to open the buy-in dialog or to re-buy in a tournament, and the chips a tournament
// re-buy gives.
#include "core/json/decode.h"
#include "core/records/envelope.h"

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <limits>

// Result of "GetBuyinsAndPlayerchips": the player's chip total and the first buy-in's limits.
struct GetBuyinsAndPlayerchipsResponse {
    double playerChips = 0;
    double minBuyIn = 0;
    double maxBuyIn = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerChips", &GetBuyinsAndPlayerchipsResponse::playerChips},
        Json::Field{"minBuyIn", &GetBuyinsAndPlayerchipsResponse::minBuyIn},
        Json::Field{"maxBuyIn", &GetBuyinsAndPlayerchipsResponse::maxBuyIn},
    };
};

// Result of "GetPlayerReBuyInChips": the top-up's limits. A maxBuyIn of 0 or less means "up to
// the player's chip total".
struct GetPlayerReBuyInChips {
    QString roomId;
    double minBuyIn = 0;
    double maxBuyIn = 0;
    double playerChips = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &GetPlayerReBuyInChips::roomId},
        Json::Field{"minBuyIn", &GetPlayerReBuyInChips::minBuyIn},
        Json::Field{"maxBuyIn", &GetPlayerReBuyInChips::maxBuyIn},
        Json::Field{"playerChips", &GetPlayerReBuyInChips::playerChips},
    };
};

// Pushed "OnOpenBuyInPanel": the server asks the seated player to top up.
struct OpenBuyInPanelResult {
    QString roomId;

    static constexpr auto fields = std::tuple{Json::Field{"roomId", &OpenBuyInPanelResult::roomId}};
};

// Pushed "OnReBuyIn": a tournament offers the player a re-buy.
struct OnReBuyInResult {
    QString playerId;
    QString tournamentId;
    QString roomId;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerId", &OnReBuyInResult::playerId},
        Json::Field{"tournamentId", &OnReBuyInResult::tournamentId},
        Json::Field{"roomId", &OnReBuyInResult::roomId},
    };
};

// Result of "GetReBuyInChips": the chips a tournament re-buy gives. The server writes a whole
// number; it is read as a JSON number (the decoder has no 64-bit integer kind) and handed out
// as a 64-bit integer by chips().
struct GetReBuyInChipsResponse {
    double buyIn = 0;

    // buyIn as a whole number of chips (nearest, halves away from zero); 0 for a value that is
    // not a number, and the nearest end of the 64-bit range beyond it.
    qint64 chips() const
    {
        if (std::isnan(buyIn))
            return 0;
        constexpr double kLimit = 9223372036854775807.0; // 2^63, the first double out of range
        if (buyIn >= kLimit)
            return std::numeric_limits<qint64>::max();
        if (buyIn <= -kLimit)
            return std::numeric_limits<qint64>::min();
        return qint64(std::llround(buyIn));
    }

    static constexpr auto fields = std::tuple{Json::Field{"buyIn", &GetReBuyInChipsResponse::buyIn}};
};
