// The practice server's own answers and pushes, as recorded for the fuzzers' seeds
// (fuzz/corpus/fuzz_records, written by fuzz/record_seeds.js), decode into the records the app
// reads them with: the server and the app agree on every key and type of these records. The
// account requests' answers are asked of a running practice server.
#include "account/player_login_response.h"
#include "account/purchase_history_panel.h"
#include "core/records/all.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "print.h"
#include "support/practice_server.h"
#include "table/bet_panel.h"
#include "table/table_hand.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// An answer is an acknowledgement's argument array ([{...}]); a push is ["Event",{...}].
enum class Kind {
    Answer,
    Push
};

// One row of the table below: which recordings to read and what to read them as. The record type
// is hidden inside decode, so rows for different types fit into one vector.
struct Reader {
    // Also the start of the recording's file name, up to the hyphen.
    const char* event;
    Kind kind;
    std::function<QString(const QByteArray&)> decode; // the error, empty when it decoded
};

// Turns a record type into a function that can be stored and called later. The decoded record
// itself is dropped; only whether it decoded, and the error if not, comes back.
template <class T>
std::function<QString(const QByteArray&)> As()
{
    return [](const QByteArray& text) {
        const Json::Decoded<T> d = Json::DecodePacket<T>(text);
        // Returning text instead of a bool lets the caller compare with an empty string, so that a
        // failure prints the decoder's own error.
        return d.ok() ? QString() : d.error();
    };
}

// For each row, opens the recordings named after the event, skips those of the other kind and
// decodes the rest. It checks that keys and types fit, not which values arrive.
TEST(ServerRecords, EveryRecordedAnswerAndPushDecodesIntoTheAppsRecord)
{
    // Only events listed here are looked at, so a newly recorded event needs its own row. Several
    // events may share a record, as SearchLobby and GetRunningGameList do with RoomsListing.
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
    // Without the folder the file lists would be empty and each row would fail by itself; stopping
    // here gives one message that says how to create it.
    ASSERT_TRUE(dir.exists()) << "run node fuzz/record_seeds.js";
    for (const Reader& r : readers) {
        // Adds the event name to failures inside the loop, including the fatal one for a file that
        // does not open.
        SCOPED_TRACE(r.event);
        const QString event = QString::fromLatin1(r.event);
        int read = 0;
        // The hyphen matters: without it the pattern for GameFinished would also match the files
        // of GameFinishedPlayersCards.
        for (const QString& name : dir.entryList({event + QStringLiteral("-*")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // A request's answer and a push of the same name share the prefix.
            const bool push = text.startsWith("[\"" + event.toUtf8() + '"');
            // A text starting with ["PlayerAction" is a push, one starting with [{ is an answer.
            // Files of the other kind are skipped before they are counted.
            if (push != (r.kind == Kind::Push))
                continue;
            // Not fatal, so the remaining recordings are still read. The text is cut to 300 bytes
            // to keep the message short.
            EXPECT_EQ(r.decode(text), QString()) << name.toStdString() << ": " << text.left(300).toStdString();
            ++read;
        }
        // Guards against passing with nothing tested, when no file matches or all of them are of
        // the other kind.
        EXPECT_GT(read, 0) << "no recorded " << r.event;
    }
}

// One connection to a running practice server, asking as the app asks.
struct LiveClient {
    // Has to stay above root: members are initialised in the order they are declared, and root is
    // fetched from the manager.
    sio::Manager manager;
    sio::Socket* root;
    // Empty until RegisterAndLogIn has filled it; AskAsPlayer sends it with each request, so log
    // in first.
    QString playerId;

    // A lambda builds the options because the manager needs them complete at construction. With
    // reconnection off, a lost connection is not renewed behind the test's back.
    explicit LiveClient(const QString& baseUrl)
        : manager(QUrl(baseUrl), [] {
              sio::Options o;
              o.reconnection = false;
              o.query = {{QStringLiteral("device_id"), QStringLiteral("records-device")}};
              return o;
          }()),
          root(manager.socket(QStringLiteral("/")))
    {
    }
    // The acknowledgement's argument array; empty when none came.
    QJsonArray Ask(const QString& event, const QJsonValue& payload)
    {
        QJsonArray answer;
        bool done = false;
        // The payload becomes the only element of the argument array, and the callback marks the
        // arrival separately, so an empty acknowledgement still counts as an answer.
        root->emitEvent(event, QJsonArray{payload}, [&](const QJsonArray& args) {
            answer = args;
            done = true;
        });
        // Keeps the event loop running so that the socket can work, and returns as soon as the
        // answer is in, after 20 seconds at the latest. A timeout is recorded as a failure and the
        // empty array goes back to the caller.
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            ADD_FAILURE() << "no answer to " << event.toStdString();
        return answer;
    }
    // The payload is taken by value, so the two added keys do not reach the caller's object.
    QJsonArray AskAsPlayer(const QString& event, QJsonObject payload)
    {
        payload.insert(QStringLiteral("playerId"), playerId);
        payload.insert(QStringLiteral("productName"), QStringLiteral("Quillmark Poker"));
        return Ask(event, payload);
    }
    // Returns false instead of failing, so that the caller can stop its test with ASSERT_TRUE. The
    // login repeats the user name and password of the registration.
    bool RegisterAndLogIn(const QString& username)
    {
        const QJsonObject account{{QStringLiteral("name"), username}, {QStringLiteral("username"), username}, {QStringLiteral("password"), QStringLiteral("pa55word")}, {QStringLiteral("email"), username + QStringLiteral("@example.com")}};
        if (!Json::DecodePacket<PokerEventResponse<>>(Ask(QStringLiteral("RegisterPlayer"), account))->isSuccess())
            return false;
        const auto login = Json::DecodePacket<PokerEventResponse<PlayerLoginResponse>>(
            Ask(QStringLiteral("LoginPlayer"), QJsonObject{{QStringLiteral("username"), username},
                                                           {QStringLiteral("password"), QStringLiteral("pa55word")},
                                                           {QStringLiteral("forceLogin"), false}}));
        playerId = login->result.playerId;
        // An empty id counts as a failed login, because later requests depend on it.
        return login.ok() && login->isSuccess() && !playerId.isEmpty();
    }
};

// Like decodeOrFail in records_test.cpp, but for an answer already parsed as JSON, which it prints
// whole when decoding fails.
template <class T>
T Decoded(const QJsonArray& answer)
{
    const Json::Decoded<T> d = Json::DecodePacket<T>(answer);
    EXPECT_TRUE(d.ok()) << d.error().toStdString() << ": "
                        << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    return d.value();
}

// One session on one server, with steps that build on each other: the password and the name are
// changed before the transfer, and the transfer has to come before the purchase histories. Moving
// a step means adjusting the values expected after it.
TEST(ServerRecords, TheAccountRequestsAnswersDecodeIntoTheAppsRecords)
{
    // Declared before the clients, so it is destroyed after them and outlives their connections.
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("0")})) << server.errorText().toStdString();
    LiveClient rita(server.BaseUrl()), sam(server.BaseUrl());
    // sam needs an account too, being the receiver of rita's transfer.
    ASSERT_TRUE(sam.RegisterAndLogIn(QStringLiteral("sam")));
    ASSERT_TRUE(rita.RegisterAndLogIn(QStringLiteral("rita")));

    const auto profile = Decoded<PokerEventResponse<Profile>>(rita.AskAsPlayer(QStringLiteral("Playerprofile"), {}));
    EXPECT_TRUE(profile.isSuccess());
    EXPECT_EQ(profile.result.username, QStringLiteral("rita"));
    EXPECT_EQ(profile.result.playerId, rita.playerId);

    // This request goes without a player: its payload is a JSON null instead of an object.
    const auto news = Decoded<PokerEventListResponse<GetnewsBlogResult>>(rita.Ask(QStringLiteral("newsBlog"), QJsonValue()));
    EXPECT_TRUE(news.isSuccess());
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(news.result.isEmpty());
    for (const GetnewsBlogResult& item : news.result) {
        EXPECT_FALSE(item.title.isEmpty());
        EXPECT_FALSE(item.longDesc.isEmpty());
    }

    // Built-in and own picture, password, user name: answers with a text result.
    using Plain = PokerEventResponse<>;
    EXPECT_TRUE(Decoded<Plain>(rita.AskAsPlayer(QStringLiteral("playerProfilePic"),
                                                {{QStringLiteral("profilePic"), 3},
                                                 {QStringLiteral("customProfileBase64Key"), QString()}}))
                    .isSuccess());
    // The picture is drawn in memory, so the test needs no image file.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    // QBuffer writes straight into png, so the bytes are complete after save without closing the
    // buffer.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const Plain own = Decoded<Plain>(rita.AskAsPlayer(
        QStringLiteral("playerProfilePic"), {{QStringLiteral("profilePic"), 0},
                                             {QStringLiteral("customProfileBase64Key"), QString::fromLatin1(png.toBase64())}}));
    EXPECT_TRUE(own.isSuccess()) << own.message.toStdString();
    // Base64 text that is not the PNG made above. The refusal must still decode into the same
    // record, with isSuccess false and a reason in message.
    const Plain badPicture = Decoded<Plain>(rita.AskAsPlayer(
        QStringLiteral("playerProfilePic"), {{QStringLiteral("profilePic"), 0},
                                             {QStringLiteral("customProfileBase64Key"), QStringLiteral("bm90IGEgcGljdHVyZQ==")}}));
    EXPECT_FALSE(badPicture.isSuccess());
    EXPECT_FALSE(badPicture.message.isEmpty());
    // oldPassword is the one RegisterAndLogIn set. From here on the new one is in force, which is
    // why the transfer below sends it.
    EXPECT_TRUE(Decoded<Plain>(rita.AskAsPlayer(QStringLiteral("playerChangePassword"),
                                                {{QStringLiteral("newPassword"), QStringLiteral("pa55word-2")},
                                                 {QStringLiteral("verifyNewPassword"), QStringLiteral("pa55word-2")},
                                                 {QStringLiteral("oldPassword"), QStringLiteral("pa55word")}}))
                    .isSuccess());
    // rita is rita2 from now on, both for the transfer to herself and in sam's history.
    EXPECT_TRUE(Decoded<Plain>(rita.AskAsPlayer(QStringLiteral("ChangeUsername"),
                                                {{QStringLiteral("newUsername"), QStringLiteral("rita2")}}))
                    .isSuccess());

    // A transfer, and a refusal of one.
    const auto transfer = [&](const char* receiver) {
        // The receiver is given by user name, not by player id. 12.5 is exact in binary, so the
        // histories can be compared with it directly.
        return Decoded<Plain>(rita.AskAsPlayer(QStringLiteral("TransferChips"),
                                               {{QStringLiteral("password"), QStringLiteral("pa55word-2")},
                                                {QStringLiteral("receiver"), QString::fromUtf8(receiver)},
                                                {QStringLiteral("chips"), 12.5}}));
    };
    EXPECT_TRUE(transfer("sam").isSuccess());
    const Plain toSelf = transfer("rita2");
    EXPECT_FALSE(toSelf.isSuccess());
    EXPECT_EQ(toSelf.message, QStringLiteral("You can not transfer chips to yourself."));

    const auto leaderboard = Decoded<PokerEventResponse<TournamentData>>(rita.AskAsPlayer(QStringLiteral("Leaderboard"), {}));
    EXPECT_TRUE(leaderboard.isSuccess());
    EXPECT_EQ(leaderboard.result.rank, 0); // no hand played yet

    // Pointers, so that the loop uses the logged-in clients themselves and can tell which one it
    // has by address.
    for (LiveClient* who : {&rita, &sam}) {
        const auto history = Decoded<purchaseHistory>(who->AskAsPlayer(QStringLiteral("purchaseHistory"), {}));
        EXPECT_TRUE(history.isSuccess());
        // The one successful transfer appears once on each side; the refused transfer to herself
        // left no entry.
        ASSERT_EQ(history.result.size(), 1);
        const purchaseHistoryData& entry = history.result.first();
        EXPECT_EQ(entry.chips, 12.5);
        // Both sides show a positive 12.5, and only isCredit gives the direction: false for rita,
        // with sam as the other party, and true for sam, with rita2.
        EXPECT_EQ(entry.isCredit, who == &sam);
        EXPECT_EQ(entry.fromTo, who == &sam ? QStringLiteral("rita2") : QStringLiteral("sam"));
        // The server's date form is one the app reads (not shown as it came).
        const QString shown = PurchaseHistoryPanel::FormatDate(entry.date, QTimeZone::utc());
        EXPECT_NE(shown, entry.date);
        // UTC is passed in above, so the result does not depend on the time zone of the machine.
        EXPECT_TRUE(shown.endsWith(u"AM") || shown.endsWith(u"PM")) << shown.toStdString();
    }
}

} // namespace
