#pragma once
// The player's profile: the result of "Playerprofile", and the `player` of a player-list entry.
#include "core/json/decode.h"

#include <QString>

struct Profile {
    QString playerId;
    QString email;
    QString username;
    int avatar = 0; // index of a built-in avatar picture
    double chips = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerId", &Profile::playerId},
        Json::Field{"email", &Profile::email},
        Json::Field{"username", &Profile::username},
        Json::Field{"avatar", &Profile::avatar},
        Json::Field{"chips", &Profile::chips},
    };
};
