// The table screen laid out as the app's window draws it (Main.qml with the app's presenters) at
// every table size and at phone window sizes, with everything a hand can put on it at once:
// every seat taken with long names and large stacks, bets and a dealer button, face-down and
// face-up cards, the own turn's betting controls with the bet sizing and extra time, the
// pre-actions with the sit-out choices, the pots, the winners' lines and three mini tables.
// Nothing a player needs to read or tap may lie under something else.
#include "app/app_context.h"
#include "core/constants.h"
#include "multitable/table_manager.h"
#include "shell/ui_manager.h"
#include "support/app_window.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/prebet_panel.h"
#include "table/table_hand.h"
#include "lobby/lobby_panel.h"

#include <QAccessible>
#include <QDir>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QJsonArray Packet(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

RoomsListing::Room TableOf(int seats)
{
    RoomsListing::Room r;
    r.roomId = QStringLiteral("R1");
    r.roomName = QStringLiteral("Emerald Lounge");
    r.namespaceString = QStringLiteral("table_1");
    r.pokerGameFormat = QStringLiteral("cash");
    r.pokerGameType = QStringLiteral("texas");
    r.maxPlayers = seats;
    r.minBuyIn = 100;
    r.maxBuyIn = 100000;
    r.smallBlind = 50;
    r.bigBlind = 100;
    return r;
}

// A drawn item with its place in the window and what it belongs to.
struct Box {
    QString what;  // "seat3 namePlate", "control btnFold", ...
    int seat = -1; // the view slot it belongs to, -1 for the screen's own things
    QRectF rect;
};

bool Effective(QQuickItem* item)
{
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    return true;
}

void Collect(QQuickItem* item, std::vector<QQuickItem*>& out)
{
    for (QQuickItem* child : item->childItems()) {
        out.push_back(child);
        Collect(child, out);
    }
}

class TableLayout : public qm::test::AppWindowTest {
protected:
    void SetUp() override
    {
        // No server: the layout is driven through the presenters' own entry points.
        ASSERT_NO_FATAL_FAILURE(OpenAppWindow(QStringLiteral("layout")));
        app->ui().assetOfGame.SavedLoginData.PlayerId = QStringLiteral("me");
        app->ui().assetOfGame.SavedLoginData.chips = 1e6;
    }

    GamePanel& table() { return app->tableScreen(); }

    // A table of `seats` seats, every seat taken, the own player at server seat 2.
    void Fill(int seats, int dealerSlot)
    {
        GamePanel& t = table();
        if (!t.shown()) {
            t.SetRoomDataAndPlay(TableOf(seats));
            t.Show();
            t.Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
                "roomId":"R1","gameId":"G7","tableNumber":"Table 12","previousGameNumber":"12-41",
                "smallBlindChips":50,"bigBlindChips":100,
                "gameHistory":{"cards":["AS","KD","7H","TC","2S"],"totalTablePotAmount":123456.5,
                               "PlayerSidePot":{"mainPot":98765.25,"sidePot":[]}}}])")));
        }
        const int own = 2 % seats;
        QStringList entries;
        QString dealer;
        for (int s = 0; s < seats; ++s) {
            const QString id = s == own ? QStringLiteral("me") : QStringLiteral("p%1").arg(s);
            entries << QStringLiteral(R"({"id":"%1","seatIndex":%2,"username":"maximilian_the_%2","chips":1234567.89,"betAmount":98765.43,"status":"Playing","avatar":%3})")
                           .arg(id)
                           .arg(s)
                           .arg(s % 6);
            // The view slot of server seat s is (own - s) mod N.
            if (((own - s) % seats + seats) % seats == dealerSlot)
                dealer = id;
        }
        t.Dispatch(QStringLiteral("playerInfoList"),
                   Packet(QStringLiteral(R"([{"roomId":"R1","dealerPlayerId":"%1","playerInfo":[%2]}])")
                              .arg(dealer, entries.join(QLatin1Char(',')))));
    }

    // Every seat's cards: face up for everyone (a showdown) or face down for the others.
    void ShowCards(bool showdown)
    {
        TableSeats& seats = *table().seats();
        for (int slot = 0; slot < seats.SeatCount(); ++slot) {
            PokerPlayer& p = *seats.seatView(slot);
            for (int i = 0; i < 2; ++i) {
                const bool open = showdown || slot == 0;
                p.Card(i).DisplayCardWithoutAnimation(i ? QStringLiteral("KH") : QStringLiteral("AD"));
                p.Card(i).SetShown(open);
                p.HiddenCard(i).SetShown(!open);
            }
        }
    }

    void Resize(QSize size)
    {
        window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(window->contentItem()->size(), QSizeF(size), 10000);
    }

    // Lets the layout settle and draws a frame, which lays out everything changed so far.
    QImage Frame(const QString& name = {})
    {
        if (!name.isEmpty())
            QTest::qWait(350); // the view's own pop-in and fade animations, for the picture
        QCoreApplication::processEvents();
        // Grabbing lays out and draws everything changed so far, at once.
        const QImage image = window->grabWindow();
        if (!name.isEmpty()) {
            QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/table_layout"));
            image.save(QStringLiteral(QM_BINARY_DIR "/screenshots/table_layout/") + name);
        }
        return image;
    }

    // The drawn items a player reads or taps, by what they are.
    std::vector<Box> Boxes()
    {
        static const QStringList seatParts = {QStringLiteral("avatar"), QStringLiteral("namePlate"),
                                              QStringLiteral("betMarker"), QStringLiteral("dealerButton"),
                                              QStringLiteral("openCard0"), QStringLiteral("openCard1"),
                                              QStringLiteral("hiddenCard0"), QStringLiteral("hiddenCard1")};
        static const QStringList controls = {
            QStringLiteral("btnFold"), QStringLiteral("btnCheck"), QStringLiteral("btnCall"), QStringLiteral("btnBet"),
            QStringLiteral("btnRaise"), QStringLiteral("AllInButton"), QStringLiteral("panelBetOptions"),
            QStringLiteral("btnMoreTime"), QStringLiteral("rebuyButton"), QStringLiteral("lobbyButton"),
            QStringLiteral("backButton"), QStringLiteral("toggleCheck"), QStringLiteral("toggleCallAny"),
            QStringLiteral("toggleFoldToAnyBet"), QStringLiteral("toggleSitOutNextHand"),
            QStringLiteral("toggleSitOutNextBigBlind"), QStringLiteral("miniTableTile"), QStringLiteral("addTableButton"),
            QStringLiteral("gameNameLabel"), QStringLiteral("previousHandLabel"), QStringLiteral("iAmBackButton"),
            QStringLiteral("showCardsButton")};
        static const QStringList felt = {QStringLiteral("mainPot"), QStringLiteral("totalPot"),
                                         QStringLiteral("winnersText"), QStringLiteral("communityCard0"),
                                         QStringLiteral("communityCard4")};
        std::vector<QQuickItem*> all;
        Collect(window->contentItem(), all);
        std::vector<Box> out;
        for (QQuickItem* item : all) {
            const QString name = item->objectName();
            if (name.isEmpty() || !Effective(item) || item->width() <= 0 || item->height() <= 0)
                continue;
            QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            // Only the part a clipping parent lets through is drawn (the scrolled tile row).
            for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
                if (p->clip())
                    r = r.intersected(p->mapRectToScene(QRectF(0, 0, p->width(), p->height())));
            if (r.isEmpty())
                continue;
            if (seatParts.contains(name)) {
                int slot = -1;
                for (QQuickItem* p = item->parentItem(); p && slot < 0; p = p->parentItem())
                    if (p->objectName().startsWith(QLatin1String("seat")) && p->objectName().mid(4).toInt() >= 0
                        && !p->objectName().startsWith(QLatin1String("seatButton")))
                        slot = p->objectName().mid(4).toInt();
                out.push_back({QStringLiteral("seat%1 ").arg(slot) + name, slot, r});
            } else if (controls.contains(name)) {
                out.push_back({QStringLiteral("control ") + name, -1, r});
            } else if (felt.contains(name)) {
                out.push_back({QStringLiteral("felt ") + name, -2, r});
            }
        }
        return out;
    }

    static bool Overlap(const QRectF& a, const QRectF& b)
    {
        // A pixel of shared edge is no overlap.
        return a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1));
    }
    static bool IsControl(const Box& b) { return b.what.startsWith(QLatin1String("control")); }
    static bool IsToggle(const Box& b) { return b.what.startsWith(QLatin1String("control toggle")); }
    static bool IsAction(const Box& b)
    {
        return b.what.startsWith(QLatin1String("control btn")) || b.what == QLatin1String("control AllInButton");
    }
    static bool IsCard(const Box& b) { return b.what.contains(QLatin1String("Card")); }

    // What must never lie on what: controls on seats, felt labels or other controls; parts of
    // one seat on another seat's name, avatar or cards.
    static QStringList Clashes(const std::vector<Box>& boxes)
    {
        QStringList out;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (!Overlap(a.rect, b.rect))
                    continue;
                bool clash = false;
                if (IsControl(a) || IsControl(b)) {
                    // A tile and its add button, the sizing area and its own buttons stand together.
                    const bool tiles = a.what.contains(QLatin1String("Table")) && b.what.contains(QLatin1String("Table"));
                    const bool sizing = a.what.contains(QLatin1String("panelBetOptions")) || b.what.contains(QLatin1String("panelBetOptions"));
                    clash = !tiles && !(sizing && (IsControl(a) && IsControl(b)) && !(IsAction(a) || IsAction(b)));
                } else if (a.seat >= 0 && b.seat >= 0 && a.seat != b.seat) {
                    // Face-down fans tuck behind their own avatar; another seat's must not.
                    clash = true;
                } else if (a.seat >= 0 && a.seat == b.seat) {
                    // Within a seat the dealer button and the bet stand clear of its name, stack
                    // and cards (and of each other).
                    const auto loose = [](const Box& x) {
                        return x.what.endsWith(QLatin1String("dealerButton")) || x.what.endsWith(QLatin1String("betMarker"));
                    };
                    clash = loose(a) || loose(b);
                } else if ((a.seat >= 0) != (b.seat >= 0)) {
                    // A seat's bet may stand on the felt's labels' edge; its cards and name may not.
                    const Box& seat = a.seat >= 0 ? a : b;
                    clash = !seat.what.endsWith(QLatin1String("betMarker"));
                }
                if (clash)
                    out << a.what + QStringLiteral(" on ") + b.what;
            }
        }
        return out;
    }
};

TEST_F(TableLayout, NothingAPlayerReadsOrTapsLiesUnderSomethingElse)
{
    // Three tables played besides this one.
    for (const char* id : {"T1", "T2", "T3"}) {
        RoomsListing::Room other = TableOf(6);
        other.roomId = QLatin1String(id);
        other.roomName = QStringLiteral("Starter ") + QLatin1String(id);
        app->tableManager().AddMiniTable(other);
    }
    const QSize sizes[] = {{1280, 720}, {960, 540}, {1170, 540}};
    for (int seats : {2, 6, 9}) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << seats << " seats at " << size.width() << "x" << size.height());
            Resize(size);
            for (int dealer = 0; dealer < seats; ++dealer) {
                SCOPED_TRACE(testing::Message() << "dealer at slot " << dealer);
                Fill(seats, dealer);
                ASSERT_EQ(table().seats()->GetActivePlayerCount(), seats);
                app->tableManager().ShowAddTableButton();
                for (const bool showdown : {false, true}) {
                    ShowCards(showdown);
                    // The own turn with every control there is.
                    app->betPanel().OpenBetPanelTurn(123456.78, 0, 2000, 1234567.89, 1234567.89, true, false, false,
                                                     true, true, 15, false);
                    const bool shot = dealer == 0;
                    Frame(shot ? QStringLiteral("turn_%1_%2x%3%4.png").arg(seats).arg(size.width()).arg(size.height()).arg(showdown ? QStringLiteral("_showdown") : QString())
                               : QString());
                    std::vector<Box> turn = Boxes();
                    EXPECT_TRUE(std::any_of(turn.begin(), turn.end(), [](const Box& b) { return b.what == QLatin1String("control btnMoreTime"); }));
                    EXPECT_TRUE(std::any_of(turn.begin(), turn.end(), [](const Box& b) { return b.what == QLatin1String("control panelBetOptions"); }));
                    if (qEnvironmentVariableIsSet("QM_LAYOUT_DUMP") && dealer == 0)
                        for (const Box& b : turn)
                            fprintf(stderr, "BOX %s %.0f,%.0f %.0fx%.0f\n", qPrintable(b.what), b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height());
                    const QStringList duringTurn = Clashes(turn);
                    EXPECT_TRUE(duringTurn.isEmpty()) << duringTurn.join(QStringLiteral("\n")).toStdString();

                    // Another player's turn: the pre-actions with the sit-out choices.
                    app->betPanel().HideBetPanel();
                    app->preBetPanel().Show();
                    app->preBetPanel().ShowSitOutToggles();
                    Frame(shot ? QStringLiteral("waiting_%1_%2x%3%4.png").arg(seats).arg(size.width()).arg(size.height()).arg(showdown ? QStringLiteral("_showdown") : QString())
                               : QString());
                    std::vector<Box> waiting = Boxes();
                    const QStringList duringWait = Clashes(waiting);
                    EXPECT_TRUE(duringWait.isEmpty()) << duringWait.join(QStringLiteral("\n")).toStdString();

                    // No pre-action switch lies where an action button appears when the turn comes.
                    for (const Box& t : waiting)
                        for (const Box& a : turn)
                            if (IsToggle(t) && IsAction(a)) {
                                EXPECT_FALSE(Overlap(t.rect, a.rect)) << t.what.toStdString() << " under " << a.what.toStdString();
                            }
                    app->preBetPanel().Hide();

                    // The hand over, the own cards offered to be shown: that button never lies
                    // where the extra-time button was (a late tap for more time would show them).
                    table().Dispatch(QStringLiteral("DisplayShowCardButton"),
                                     Packet(QStringLiteral(R"([{"roomId":"R1","gameId":"G7","playerIdList":["me"],"buttonActiveTime":60}])")));
                    Frame();
                    const std::vector<Box> over = Boxes();
                    const auto showCards = std::find_if(over.begin(), over.end(), [](const Box& b) { return b.what == QLatin1String("control showCardsButton"); });
                    ASSERT_NE(showCards, over.end());
                    for (const Box& t : turn)
                        if (t.what == QLatin1String("control btnMoreTime")) {
                            EXPECT_FALSE(Overlap(showCards->rect, t.rect)) << "show cards where the extra time was";
                        }

                    // Everything stays inside the window.
                    const QRectF inside(-0.5, -0.5, size.width() + 1, size.height() + 1);
                    for (const Box& b : turn)
                        EXPECT_TRUE(inside.contains(b.rect)) << b.what.toStdString();
                }
            }
            table().Hide();
        }
    }
}

// Over the lobby the tiles of the tables being played keep clear of everything the lobby shows:
// the player's name and balance, the clock, the tabs, the filters and the list.
TEST_F(TableLayout, TheLobbysTilesCoverNothingOfTheLobby)
{
    for (const char* id : {"T1", "T2", "T3", "T4", "T5", "T6"}) {
        RoomsListing::Room other = TableOf(6);
        other.roomId = QLatin1String(id);
        other.roomName = QStringLiteral("Starter ") + QLatin1String(id);
        app->tableManager().AddMiniTable(other);
    }
    app->ui().assetOfGame.SavedLoginData.Username = QStringLiteral("maximilian_the_great");
    app->lobbyScreen().SetChips(123456789.5);
    app->lobbyScreen().Show();
    const QSize sizes[] = {{1280, 720}, {960, 540}, {1170, 540}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Resize(size);
        Frame(QStringLiteral("lobby_tiles_%1x%2.png").arg(size.width()).arg(size.height()));
        std::vector<QQuickItem*> all;
        Collect(window->contentItem(), all);
        QList<QRectF> tiles;
        QList<QPair<QString, QRectF>> lobby;
        for (QQuickItem* item : all) {
            if (!Effective(item) || item->width() <= 0 || item->height() <= 0)
                continue;
            QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            bool inStrip = false;
            for (QQuickItem* p = item; p; p = p->parentItem()) {
                if (p->clip())
                    r = r.intersected(p->mapRectToScene(QRectF(0, 0, p->width(), p->height())));
                inStrip = inStrip || p->objectName() == QLatin1String("miniTableRow");
            }
            if (r.isEmpty())
                continue;
            if (item->objectName() == QLatin1String("miniTableTile")) {
                tiles << r;
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
            const QString name = face ? face->text(QAccessible::Name) : QString();
            if (!inStrip && !name.isEmpty() && face->role() != QAccessible::Client && face->role() != QAccessible::Pane
                && face->role() != QAccessible::List)
                lobby << qMakePair(name, r);
        }
        ASSERT_FALSE(tiles.isEmpty());
        for (const QRectF& t : tiles)
            for (const auto& [name, r] : lobby)
                EXPECT_FALSE(Overlap(t, r)) << "a tile covers " << name.toStdString();
    }
}

// The table under the seats is one picture from the resources: loaded, and made at the size it is
// drawn (not scaled from another size, not kept larger than shown).
TEST_F(TableLayout, TheTablePictureIsLoadedAtTheSizeItIsDrawn)
{
    Fill(9, 0);
    Frame();
    auto* picture = window->findChild<QQuickItem*>(QStringLiteral("tablePicture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 1, 5000); // Image.Ready
    EXPECT_EQ(picture->property("sourceSize").toSize(), picture->size().toSize());
    EXPECT_EQ(picture->property("paintedWidth").toReal(), picture->width());
    EXPECT_EQ(picture->property("paintedHeight").toReal(), picture->height());
}

} // namespace
