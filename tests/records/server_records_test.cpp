// The practice server's own answers and pushes, as recorded for the fuzzers' seeds
// (fuzz/corpus/fuzz_records, written by fuzz/record_seeds.js), decode into the records the app
// reads them with: the server and the app agree on every key and type of these records.
#include "account/player_login_response.h"
#include "core/records/all.h"
#include "print.h"
#include "table/bet_panel.h"
#include "table/table_hand.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

// An answer is an acknowledgement's argument array ([{...}]); a push is ["Event",{...}].
enum class Kind { Answer, Push };

struct Reader {
    const char* event;
    Kind kind;
    std::function<QString(const QByteArray&)> decode; // the error, empty when it decoded
};

template <class T>
std::function<QString(const QByteArray&)> As()
{
    return [](const QByteArray& text) {
        const Json::Decoded<T> d = Json::DecodePacket<T>(text);
        return d.ok() ? QString() : d.error();
    };
}

TEST(ServerRecords, EveryRecordedAnswerAndPushDecodesIntoTheAppsRecord)
{
    const std::vector<Reader> readers = {
        {"LoginPlayer", Kind::Answer, As<PokerEventResponse<PlayerLoginResponse>>()},
        {"Playerprofile", Kind::Answer, As<PokerEventResponse<Profile>>()},
        {"SearchLobby", Kind::Answer, As<RoomsListing>()},
        {"GetRunningGameList", Kind::Answer, As<RoomsListing>()},
        {"CheckRunningGame", Kind::Answer, As<PokerEventListResponse<RoomsListing::Room>>()},
        {"GetStacks", Kind::Answer, As<StacksUpdate>()},
        {"ReconnectPlayer", Kind::Answer, As<PokerEventResponse<>>()},
        {"OnSubscribeRoom", Kind::Push, As<PokerGameHistory>()},
        {"playerInfoList", Kind::Push, As<PlayerInfoList>()},
        {"OnGameBoot", Kind::Push, As<GameBoot>()},
        {"OnPlayerCards", Kind::Push, As<PlayerCards>()},
        {"OnPlayersCardsDistribution", Kind::Push, As<PlayerCardsAll>()},
        {"OnTurnTimer", Kind::Push, As<OnTurnTimer>()},
        {"PlayerAction", Kind::Push, As<PlayerAction>()},
        {"RoundComplete", Kind::Push, As<RoundComplete>()},
        {"GameFinished", Kind::Push, As<PokerGameWinner>()},
        {"GameFinishedPlayersCards", Kind::Push, As<PlayerCardsAll>()},
        {"RevertPointFolded", Kind::Push, As<PokerGameWinner::Wnr>()},
        {"ResetGame", Kind::Push, As<ResetGame>()},
        {"OnBlindLevels", Kind::Push, As<OnBlindLevelsData>()},
        {"maintenanceServer", Kind::Push, As<MaintenaceResponse>()},
    };
    const QDir dir(QStringLiteral(QM_SOURCE_DIR "/fuzz/corpus/fuzz_records"));
    ASSERT_TRUE(dir.exists()) << "run node fuzz/record_seeds.js";
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.event);
        const QString event = QString::fromLatin1(r.event);
        int read = 0;
        for (const QString& name : dir.entryList({event + QStringLiteral("-*")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // A request's answer and a push of the same name share the prefix.
            const bool push = text.startsWith("[\"" + event.toUtf8() + '"');
            if (push != (r.kind == Kind::Push))
                continue;
            EXPECT_EQ(r.decode(text), QString()) << name.toStdString() << ": " << text.left(300).toStdString();
            ++read;
        }
        EXPECT_GT(read, 0) << "no recorded " << r.event;
    }
}

} // namespace
