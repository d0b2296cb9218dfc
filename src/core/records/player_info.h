#pragma once
// The player list of a table ("playerInfoList") and a player's idle notice ("onIdealPlayer").
#include "core/json/decode.h"
#include "core/records/pots.h"
#include "core/records/profile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Wait-for-big-blind state of one player.
struct WaitForBigBlindData {
    bool waitForBigBlindCheckbox = false;      // offer the toggle
    bool waitForBigBlindCheckboxValue = false; // its checked state

    static constexpr auto fields = std::tuple{
        Json::Field{"waitForBigBlindCheckbox", &WaitForBigBlindData::waitForBigBlindCheckbox},
        Json::Field{"waitForBigBlindCheckboxValue",
                    &WaitForBigBlindData::waitForBigBlindCheckboxValue},
    };
};

struct PlayerInfoList {
    // One seated player; a seat view keeps the whole record.
    struct PlayerInfos {
        QString id;
        QString username;
        double chips = 0;     // stack at the table
        double betAmount = 0; // bet in the current round
        bool folded = false;
        bool allIn = false;
        bool talked = false;
        bool idealPlayer = false; // sitting out
        int seatIndex = 0;        // server seat
        QStringList cards;
        QString status; // a PlayerStatus name
        int avatar = 0;
        QString fb_avatar;
        QString token;
        QString videoId;
        Profile player;
        WaitForBigBlindData waitForBigBlindData;
        QString uid;
        int videoCallStatus = 0; // a VideoCallStatusEnum value
        QString profilePicUrl;   // path under the server base URL; empty with an avatar

        static constexpr auto fields = std::tuple{
            Json::Field{"id", &PlayerInfos::id},
            Json::Field{"username", &PlayerInfos::username},
            Json::Field{"chips", &PlayerInfos::chips},
            Json::Field{"betAmount", &PlayerInfos::betAmount},
            Json::Field{"folded", &PlayerInfos::folded},
            Json::Field{"allIn", &PlayerInfos::allIn},
            Json::Field{"talked", &PlayerInfos::talked},
            Json::Field{"idealPlayer", &PlayerInfos::idealPlayer},
            Json::Field{"seatIndex", &PlayerInfos::seatIndex},
            Json::Field{"cards", &PlayerInfos::cards},
            Json::Field{"status", &PlayerInfos::status},
            Json::Field{"avatar", &PlayerInfos::avatar},
            Json::Field{"fb_avatar", &PlayerInfos::fb_avatar},
            Json::Field{"token", &PlayerInfos::token},
            Json::Field{"videoId", &PlayerInfos::videoId},
            Json::Field{"player", &PlayerInfos::player},
            Json::Field{"waitForBigBlindData", &PlayerInfos::waitForBigBlindData},
            Json::Field{"uid", &PlayerInfos::uid},
            Json::Field{"videoCallStatus", &PlayerInfos::videoCallStatus},
            Json::Field{"profilePicUrl", &PlayerInfos::profilePicUrl},
        };
    };

    QList<PlayerInfos> playerInfo; // in the server's order
    QString dealerPlayerId;
    QString smallBlindPlayerId;
    QString bigBlindPlayerId;
    QString roomId;
    ::PlayerSidePot PlayerSidePot;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerInfo", &PlayerInfoList::playerInfo},
        Json::Field{"dealerPlayerId", &PlayerInfoList::dealerPlayerId},
        Json::Field{"smallBlindPlayerId", &PlayerInfoList::smallBlindPlayerId},
        Json::Field{"bigBlindPlayerId", &PlayerInfoList::bigBlindPlayerId},
        Json::Field{"roomId", &PlayerInfoList::roomId},
        Json::Field{"PlayerSidePot", &PlayerInfoList::PlayerSidePot},
    };
};

// A player going idle (sitting out) or coming back.
struct IAmBack {
    QString roomId;
    QString playerId;
    bool status = false; // true: the player has become idle; false: the player is back

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &IAmBack::roomId},
        Json::Field{"playerId", &IAmBack::playerId},
        Json::Field{"status", &IAmBack::status},
    };
};
