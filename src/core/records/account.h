#pragma once
// The account area's lists: news items, the leaderboard with the player's own counts, and the
// purchase history of chip credits and debits.
#include "core/json/decode.h"
#include "core/records/envelope.h"

#include <QList>
#include <QString>

// One news item of "newsBlog", in a PokerEventListResponse.
struct GetnewsBlogResult {
    QString title;
    QString shortDesc;
    QString longDesc; // kept for the detail view

    static constexpr auto fields = std::tuple{
        Json::Field{"title", &GetnewsBlogResult::title},
        Json::Field{"shortDesc", &GetnewsBlogResult::shortDesc},
        Json::Field{"longDesc", &GetnewsBlogResult::longDesc},
    };
};

// One leaderboard row.
struct TopPlayer {
    QString player; // the name
    int position = 0;
    double amount = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"player", &TopPlayer::player},
        Json::Field{"position", &TopPlayer::position},
        Json::Field{"amount", &TopPlayer::amount},
    };
};

// The `result` of "Leaderboard", in a PokerEventResponse: the rows in the server's order and
// the player's own counts.
struct TournamentData {
    QList<TopPlayer> topPlayer;
    int rank = 0; // the player's own position
    int gamePlayed = 0;
    int won = 0;
    int lost = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"topPlayer", &TournamentData::topPlayer},
        Json::Field{"rank", &TournamentData::rank},
        Json::Field{"gamePlayed", &TournamentData::gamePlayed},
        Json::Field{"won", &TournamentData::won},
        Json::Field{"lost", &TournamentData::lost},
    };
};

// One chip movement of the purchase history.
struct purchaseHistoryData {
    QString date; // when it happened, as the server writes it
    double chips = 0;
    QString fromTo;        // the other party
    bool isCredit = false; // true for chips received

    static constexpr auto fields = std::tuple{
        Json::Field{"date", &purchaseHistoryData::date},
        Json::Field{"chips", &purchaseHistoryData::chips},
        Json::Field{"fromTo", &purchaseHistoryData::fromTo},
        Json::Field{"isCredit", &purchaseHistoryData::isCredit},
    };
};

// The answer of "purchaseHistory": the envelope with a list of movements as `result`.
struct purchaseHistory {
    QString status;
    QList<purchaseHistoryData> result;
    QString message;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"status", &purchaseHistory::status},
        Json::Field{"result", &purchaseHistory::result},
        Json::Field{"message", &purchaseHistory::message},
    };
};
