#pragma once
// The `result` of the login acknowledgement ("LoginPlayer"): the player's identity and rights.
#include "core/json/decode.h"

#include <QString>

struct PlayerLoginResponse {
    QString storeUrl; // the app's store page, opened by the update dialog
    QString username; // the user name as the server holds it
    QString email;
    QString firstname;
    QString lastname;
    QString mobile;
    QString gender;
    double chips = 0;
    QString status;
    QString activationCode;
    QString createdAt;
    QString updatedAt;
    QString id;
    QString playerId; // carried by every later request
    QString socketId;
    QString token;
    int profilePic = 0; // number of the chosen built-in picture
    int winningCount = 0;
    int winningToken = 0;
    int winningTotal = 0;
    int loseTotal = 0;
    int winningTournament = 0;
    int totalTournament = 0;
    int winningSpecial = 0;
    int totalSpecial = 0;
    bool isCash = false;
    // Rights: an answer that leaves these out grants the first two and refuses the transfer.
    bool isMultipleTableAllowed = true;
    bool isInAppPurchaseAllowed = true;
    bool isChipsTransferAllowed = false;
    QString tp_userUuid;
    QString profilePicUrl; // server path of the player's own picture; empty for a built-in one
    // A secret that resumes this login on a new connection ("ReconnectPlayer"); servers that
    // give none leave it empty, and the rejoin is then sent without it. Kept in memory only.
    QString sessionToken;

    using R = PlayerLoginResponse;
    static constexpr auto fields = std::tuple{
        Json::Field{"storeUrl", &R::storeUrl},
        Json::Field{"username", &R::username},
        Json::Field{"email", &R::email},
        Json::Field{"firstname", &R::firstname},
        Json::Field{"lastname", &R::lastname},
        Json::Field{"mobile", &R::mobile, Json::As::NumberOrText},
        Json::Field{"gender", &R::gender},
        Json::Field{"chips", &R::chips},
        Json::Field{"status", &R::status},
        Json::Field{"activationCode", &R::activationCode, Json::As::NumberOrText},
        Json::Field{"createdAt", &R::createdAt},
        Json::Field{"updatedAt", &R::updatedAt},
        Json::Field{"id", &R::id, Json::As::NumberOrText},
        Json::Field{"playerId", &R::playerId},
        Json::Field{"socketId", &R::socketId},
        Json::Field{"token", &R::token},
        Json::Field{"profilePic", &R::profilePic, Json::As::NumberOrText},
        Json::Field{"winningCount", &R::winningCount},
        Json::Field{"winningToken", &R::winningToken},
        Json::Field{"winningTotal", &R::winningTotal},
        Json::Field{"loseTotal", &R::loseTotal},
        Json::Field{"winningTournament", &R::winningTournament},
        Json::Field{"totalTournament", &R::totalTournament},
        Json::Field{"winningSpecial", &R::winningSpecial},
        Json::Field{"totalSpecial", &R::totalSpecial},
        Json::Field{"isCash", &R::isCash},
        Json::Field{"isMultipleTableAllowed", &R::isMultipleTableAllowed},
        Json::Field{"isInAppPurchaseAllowed", &R::isInAppPurchaseAllowed},
        Json::Field{"isChipsTransferAllowed", &R::isChipsTransferAllowed},
        Json::Field{"tp_userUuid", &R::tp_userUuid},
        Json::Field{"profilePicUrl", &R::profilePicUrl},
        Json::Field{"sessionToken", &R::sessionToken},
    };
};
