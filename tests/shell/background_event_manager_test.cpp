/*
 * Checks the periodic profile refresh without a network or real waiting. Start or a step of the
 * manual clock makes the manager send a request, which passes through SocketGamemanager into
 * Channel, where the event is noted and the callback kept. Answer then plays the server by handing
 * JSON to that callback, and the effect is read from SavedLoginData and from the lists the signals
 * fill. A test therefore has to cause a request before it can answer one.
 */
#include "support/field_context.h"
#include "shell/background_event_manager.h"
#include "net/connection_state.h"

#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

struct Channel : RequestChannel {
    QStringList events;
    AckCallback lastAck;
    void Emit(const RequestRoute&, const QString& event, const QByteArray&, AckCallback ack) override
    {
        events << event;
        lastAck = std::move(ack);
    }
};

// The order of the members matters: each is built from ones above it, and refresh, which refers to
// ui and connection, comes last and so is destroyed first.
struct Refresh : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    Channel channel;
    qm::test::FieldContext requestContext{[this] {
        qm::test::FieldContext c;
        // Reads the id at the time of the call, so a test that clears or restores it needs no new
        // context.
        c.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
        return c;
    }()};
    SocketGamemanager requests{channel, requestContext};
    Screen login{clock}, table{clock};
    bool open = true;
    struct Connection final : ConnectionState {
        // A reference to the fixture's flag, so setting open in a test changes the very next
        // answer of Open().
        const bool& open;
        explicit Connection(const bool& o) : open(o) {}
        bool Open() const override { return open; }
    } connection{open};
    QList<double> chipsShown;
    QStringList namesShown;
    BackgroundEventManager refresh{ui, connection};

    void SetUp() override
    {
        QObject::connect(&refresh, &BackgroundEventManager::chipsChanged, [this](double c) { chipsShown << c; });
        QObject::connect(&refresh, &BackgroundEventManager::usernameChanged,
                         [this](const QString& n) { namesShown << n; });
        ui.SocketGameManager = &requests;
        ui.SetScreens(&login, nullptr, nullptr, &table);
        ui.assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p-7");
        ui.assetOfGame.SavedLoginData.Username = QStringLiteral("ann");
    }
    void Answer(const char* json) { channel.lastAck(QJsonDocument::fromJson(json).array()); }
};

TEST_F(Refresh, AsksAtOnceThenEveryTwelveSeconds)
{
    refresh.Start();
    EXPECT_EQ(channel.events, QStringList{QStringLiteral("Playerprofile")});
    clock.Advance(11.9);
    EXPECT_EQ(channel.events.size(), 1);
    clock.Advance(0.1);
    EXPECT_EQ(channel.events.size(), 2);
    // One step across two periods must give two requests, not one.
    clock.Advance(24);
    EXPECT_EQ(channel.events.size(), 4);
}

TEST_F(Refresh, SkipsRoundsAtATableOnTheLoginScreenLoggedOutOrOffline)
{
    // Shown before Start, so the immediate first request is held back as well.
    table.Show();
    refresh.Start();
    clock.Advance(12);
    table.Hide();
    login.Show();
    clock.Advance(12);
    login.Hide();
    open = false;
    clock.Advance(12);
    open = true;
    ui.assetOfGame.SavedLoginData.PlayerId.clear();
    clock.Advance(12);
    EXPECT_TRUE(channel.events.isEmpty());
    ui.assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p-7");
    // The fifth round, at 60 s. Skipped rounds neither stop the timer nor are made up later, hence
    // exactly one request.
    clock.Advance(12); // within 12 s of leaving the table a request goes out
    EXPECT_EQ(channel.events.size(), 1);
}

TEST_F(Refresh, AnAnswerUpdatesChipsAndOnlyAChangedName)
{
    refresh.Start();
    Answer(R"([{"status":"success","result":{"username":"ann","chips":1520.5}}])");
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1520.5);
    EXPECT_EQ(chipsShown, QList<double>{1520.5});
    EXPECT_TRUE(namesShown.isEmpty());

    // Causes a second request, so that the next answer goes to a fresh callback.
    clock.Advance(12);
    Answer(R"([{"status":"success","result":{"username":"Ann_2","chips":900}}])");
    EXPECT_EQ(namesShown, QStringList{QStringLiteral("Ann_2")});
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.Username, QStringLiteral("Ann_2"));
}

TEST_F(Refresh, AFailedOrBrokenAnswerChangesNothing)
{
    refresh.Start();
    // The result is well formed, so the status alone must cause the refusal; the second answer has
    // a good status and text where chips needs a number.
    Answer(R"([{"status":"failed","result":{"username":"x","chips":1}}])");
    clock.Advance(12);
    Answer(R"([{"status":"success","result":{"chips":"lots"}}])");
    EXPECT_TRUE(chipsShown.isEmpty());
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 0);
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.Username, QStringLiteral("ann"));
}

} // namespace
