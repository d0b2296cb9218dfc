/*
 * Pins down what the requests of SocketGamemanager put on their channel. Most tests walk the rows
 * of Catalogue(): each row sends one request through a fresh manager into a RecordingChannel,
 * which keeps event, route, argument text and acknowledgement for the checks. The same rows run
 * again with a network check that answers no, and once more with the log captured. The last two
 * tests do without the rows: one changes the table id between two calls, the other compares the
 * text JsonObjectWriter builds.
 */
#include "support/field_context.h"
#include "request_catalogue.h"

#include "core/log.h"
#include "support/recording_channel.h"
#include "net/json_writer.h"

#include <cmath>

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The requests that test the network first.
const std::set<std::string> kNetworkTested = {
    "Login", "RegisterPlayer", "GetReconnect", "GetReconnectWithToken", "GetReconnectGame", "GetCheckRunningGame",
    "GetRunningGameList", "GetStacks", "PrivateRoomLogin", "LocationTableValidation",
    "SendIPAddress", "SendChat"};

class Requests : public ::testing::Test {};

TEST_F(Requests, EveryRowPutsItsExactTextOnItsNamespace)
{
    for (const CatalogueRow& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        RecordingChannel channel;
        auto context = CatalogueContext();
        SocketGamemanager requests(channel, context);
        int acks = 0;
        // The ASSERT checks leave the whole test at the first row that breaks them, and
        // SCOPED_TRACE above names that row in the message.
        ASSERT_TRUE(row.send(requests, [&](const QJsonArray&) { ++acks; }));
        ASSERT_EQ(channel.sent.size(), 1u);
        const Emitted& e = channel.sent[0];
        EXPECT_EQ(e.event, QString::fromUtf8(row.event));
        EXPECT_EQ(e.route.kind, row.route);
        EXPECT_EQ(e.args.toStdString(), std::string(row.args));
        // The text is valid JSON with exactly one argument.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(e.args, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(doc.array().size(), 1);
        // The caller's acknowledgement is the one handed over.
        ASSERT_TRUE(e.ack);
        // Calling the recorded acknowledgement must raise the counter from 0 to 1. Had sending
        // already called it, the count would be 2.
        e.ack(QJsonArray{});
        EXPECT_EQ(acks, 1);
    }
}

TEST_F(Requests, WithoutNetworkTheTestedRequestsSendNothingAndSaySo)
{
    for (const CatalogueRow& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        RecordingChannel channel;
        QStringList shown;
        auto context = CatalogueContext([] { return false; }, [&](const QString& m) { shown << m; });
        SocketGamemanager requests(channel, context);
        CapturedLog log;
        const bool sent = row.send(requests, [](const QJsonArray&) { FAIL() << "ack without a request"; });
        // The set is matched against row.name, so a request that gains or loses its network test
        // needs its name added or removed there.
        if (kNetworkTested.count(row.name)) {
            EXPECT_FALSE(sent);
            EXPECT_TRUE(channel.sent.empty());
            EXPECT_EQ(shown, QStringList{QStringLiteral("Internet connection not available.")});
            // A refused request must not leave an "Emit" line, as that would claim something was
            // sent.
            EXPECT_TRUE(log.lines.isEmpty());
        } else {
            EXPECT_TRUE(sent);
            EXPECT_EQ(channel.sent.size(), 1u);
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

TEST_F(Requests, OneLogLinePerRequestAndNoPasswordInAny)
{
    // The passwords of the catalogue, and the session token that resumes a login.
    const std::vector<std::string> secrets = {"s3cret!", "pa55word", "newpass1", "oldpass1",
                                              "pw123456", "tablepw", "r3sume-t0ken"};
    for (const CatalogueRow& row : Catalogue()) {
        SCOPED_TRACE(row.name);
        RecordingChannel channel;
        auto context = CatalogueContext();
        SocketGamemanager requests(channel, context);
        CapturedLog log;
        row.send(requests, {});
        ASSERT_EQ(log.lines.size(), 1);
        const std::string line = log.lines[0].toStdString();
        // rfind with position 0 can match only at the very start of the line, which makes this a
        // prefix test.
        EXPECT_EQ(line.rfind("Emit " + std::string(row.event) + " : ", 0), 0u) << line;
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(Requests, TheTableIdIsReadAtTheTimeOfEachCall)
{
    RecordingChannel channel;
    QString tableId = QStringLiteral("room-9");
    qm::test::FieldContext context = CatalogueContext();
    // The lambda holds the variable by reference, so the assignment between the two calls reaches
    // a manager that already exists.
    context.tableId = [&tableId] { return tableId; };
    SocketGamemanager requests(channel, context);
    requests.LeaveRoom(GameType::cash, {});
    tableId = QStringLiteral("room-10");
    requests.LeaveRoom(GameType::cash, {});
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_TRUE(channel.sent[0].args.contains("\"roomId\":\"room-9\""));
    EXPECT_TRUE(channel.sent[1].args.contains("\"roomId\":\"room-10\""));
}

TEST(JsonObjectWriterText, EscapesAndNumbers)
{
    JsonObjectWriter w;
    // The text mixes a quote, a backslash, the control character 0x01, a slash and a two-byte
    // UTF-8 letter. The first three must come out escaped, the last two unchanged.
    w.Text(u"t", QString::fromUtf8("a\"b\\c\x01/\xC3\xA9"))
        .Number(u"big", 1e15)
        .Number(u"small", 0.000001)
        .Number(u"nan", std::nan(""))
        .Amount(u"amount", 2500000)
        .Int(u"neg", -3)
        .Bool(u"b", false);
    // The expected text is cut into three literals because a raw string would not turn \xC3\xA9
    // into bytes. JSON has no NaN, so 0 stands in for it, and Amount writes its number as a quoted
    // string.
    EXPECT_EQ(w.Json().toStdString(),
              std::string(R"({"t":"a\"b\\c\u0001/)"
                          "\xC3\xA9"
                          R"(","big":1E+15,"small":1E-06,"nan":0,"amount":"2500000","neg":-3,"b":false})"));
    QJsonParseError error{};
    QJsonDocument::fromJson(w.Json(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}

} // namespace
