// Watching whole hands of the practice server's bots through the real connection and the real
// clock: every push of a hand is decoded and applied without an error, each winner's stack
// ends at the server's figure, and every reset leaves a clean table.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "core/records/pots.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"
#include "table/game_panel.h"
#include "table/table_hand.h"
#include "support/app_options.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kGenerousMs = 60000;

bool WaitFor(const std::function<bool()>& done, int ms = kGenerousMs) { return QTest::qWaitFor(done, ms); }

} // namespace

TEST(HandOnTheServer, WatchedHandsOfTheBotsApplyCleanlyAndEndOnAnEmptyTable)
{
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("11"),
                              QStringLiteral("--fast")},
                             {}))
        << server.errorText().toStdString();
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    const AppContext::Options options = qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("hand-server"));
    AppContext app(scheduler, options);

    // The app's own hand presenter, wired to its panels.
    GamePanel& table = app.tableScreen();
    TableHand& hand = app.tableHand();
    CapturedLog log;
    // Cards that flew (dealt and community cards), counted as they are created.
    int flyingCards = 0;
    QObject::connect(table.transient(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int) {
        flyingCards += table.transient()->data(table.transient()->index(first), TransientObjects::KindRole).toInt() == int(TransientObjects::Kind::Card);
    });

    app.Start();
    ASSERT_TRUE(WaitFor([&] { return app.connection().RootSocket()->connected(); }));
    LoginRegisterPanel& login = app.loginScreen();
    login.loginScreen()->OnRegisterButtonTap();
    RegisterPanel& reg = *login.registerScreen();
    reg.setInputFieldName(QStringLiteral("Hand Watcher"));
    reg.setInputFieldUsername(QStringLiteral("HandWatcher"));
    reg.setInputFieldEmail(QStringLiteral("hand.watcher@example.com"));
    reg.setInputFieldPassword(QStringLiteral("pa55word"));
    reg.setInputFieldConfirmPassword(QStringLiteral("pa55word"));
    reg.OnRegisterButtonTap();
    ASSERT_TRUE(WaitFor([&] { return login.loginScreen()->shown(); }));
    login.loginScreen()->setLoginUsername(QStringLiteral("handwatcher"));
    login.loginScreen()->setLoginPassword(QStringLiteral("pa55word"));
    login.loginScreen()->OnLoginButtonTap();
    ASSERT_TRUE(WaitFor([&] { return app.gameSelectionScreen().shown(); }));
    app.gameSelectionScreen().OnGameSelected(0);
    LobbyPanel& lobby = app.lobbyScreen();
    TableDataModel* rows = lobby.cashRows();
    ASSERT_TRUE(WaitFor([&] { return lobby.shown() && rows->rowCount() > 0; }));
    int pick = -1;
    for (int i = 0; i < rows->rowCount() && pick < 0; ++i)
        if (!rows->at(i).data.isPasswordProtected && rows->at(i).data.maxPlayers == 9)
            pick = i;
    ASSERT_GE(pick, 0);
    lobby.OnGameButtonTap(pick);
    ASSERT_TRUE(WaitFor([&] { return table.shown() && table.listeningSocket(); }));

    // Follow the pushes beside the table screen's own listeners.
    sio::Socket& socket = *table.listeningSocket();
    int started = 0, finished = 0, resets = 0;
    QList<PokerGameWinner::Wnr> lastWinners;
    socket.on(QStringLiteral("GameStarted"), [&](const QJsonArray&) { ++started; });
    socket.on(QStringLiteral("GameFinished"), [&](const QJsonArray& packet) {
        if (started == 0)
            return; // a hand already running when we came in
        const auto record = Json::DecodePacket<PokerGameWinner>(packet);
        ASSERT_TRUE(record.ok()) << record.error().toStdString();
        lastWinners = record.value().winners;
        ++finished;
    });
    socket.on(QStringLiteral("ResetGame"), [&](const QJsonArray&) {
        if (finished > 0)
            ++resets;
    });

    // Two whole hands watched from their start.
    ASSERT_TRUE(WaitFor([&] { return resets >= 2; })) << "started " << started << " finished " << finished;
    ASSERT_FALSE(lastWinners.isEmpty());
    // The shares were flown (or skipped) and the stacks are the server's.
    for (const auto& w : lastWinners) {
        PokerPlayer* seat = table.seats()->GetPlayerById(w.playerId);
        if (!seat)
            continue; // left meanwhile
        EXPECT_TRUE(WaitFor([&] { return seat->BuyInAmount() == w.chips || !seat->shown(); }, 10000))
            << w.playerId.toStdString() << " " << seat->BuyInAmount() << " vs " << w.chips;
    }
    // Right after a reset the table is clean (the next hand may already be dealing, so the
    // check is taken at a reset).
    bool cleanAtReset = false;
    socket.on(QStringLiteral("ResetGame"), [&](const QJsonArray&) {
        QTimer::singleShot(0, [&] {
            bool clean = table.transient()->count() == 0 && !hand.mainPotShown();
            for (int i = 0; i < 5; ++i)
                clean = clean && !table.tableCard(i)->shown();
            for (int slot = 0; slot < table.seatCount(); ++slot)
                clean = clean && !hand.sidePotShown(slot);
            cleanAtReset = clean;
        });
    });
    ASSERT_TRUE(WaitFor([&] { return cleanAtReset; }));

    EXPECT_GE(flyingCards, 4);
    EXPECT_NE(app.ui().messagePanel()->txtTitle(), TableHand::kSomethingWentWrong);
    EXPECT_TRUE(log.Matching(QStringLiteral("Error at !!")).isEmpty()) << log.Matching(QStringLiteral("Error at !!")).join(u'\n').toStdString();
}
