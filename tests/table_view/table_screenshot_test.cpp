// Draws the table screen of the app's QML module in a real offscreen window, driven by the real
// table presenters with packets as the server sends them, and saves the frames under
// <build>/screenshots/table/ for review. The checks read the item tree and the pixels: where
// the seats, buttons and cards are drawn, that nothing leaves the window, and what a tap does.
#include "table/game_panel.h"
#include "table/table_chat.h"
#include "table/table_extras.h"

#include "core/constants.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include "support/quick_view.h"
#include "support/table_world.h"

#include <cmath>
#include <memory>

namespace {

QJsonArray Packet(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.array();
}

struct Player {
    const char* id;
    const char* name;
    int seat;
    double chips;
    double bet = 0;
    int avatar = 1;
    bool idle = false;
    const char* picture = ""; // profilePicUrl
};

QString Entry(const Player& p)
{
    return QStringLiteral(R"({"id":"%1","seatIndex":%2,"username":"%3","chips":%4,"betAmount":%5,)"
                          R"("status":"Playing","avatar":%6,"idealPlayer":%7,"profilePicUrl":"%8"})")
        .arg(QLatin1String(p.id))
        .arg(p.seat)
        .arg(QLatin1String(p.name))
        .arg(p.chips)
        .arg(p.bet)
        .arg(p.avatar)
        .arg(p.idle ? "true" : "false")
        .arg(QLatin1String(p.picture));
}

QJsonArray List(std::initializer_list<Player> players, const char* dealer = "")
{
    QStringList entries;
    for (const Player& p : players)
        entries << Entry(p);
    return Packet(QStringLiteral(R"([{"playerInfo":[%1],"roomId":"R1","dealerPlayerId":"%2"}])")
                      .arg(entries.join(QLatin1Char(',')), QLatin1String(dealer)));
}

RoomsListing::Room Room(const QString& gameType = QStringLiteral("texas"))
{
    RoomsListing::Room r;
    r.roomId = QStringLiteral("R1");
    r.roomName = QStringLiteral("Emerald Lounge");
    r.namespaceString = QStringLiteral("table_1");
    r.pokerGameFormat = QStringLiteral("cash");
    r.pokerGameType = gameType;
    r.maxPlayers = 9;
    r.minBuyIn = 100;
    r.maxBuyIn = 1000;
    r.smallBlind = 5;
    r.bigBlind = 10;
    return r;
}

// Serves "image://seat/<slot>/<generation>" from the seat's downloaded picture, as the app does.
class SeatPictures : public QQuickImageProvider {
public:
    explicit SeatPictures(GamePanel& table) : QQuickImageProvider(QQuickImageProvider::Image), table_(table) {}
    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        PokerPlayer* seat = table_.seats()->seatView(id.section(QLatin1Char('/'), 0, 0).toInt());
        const QImage image = seat ? seat->picture() : QImage();
        if (size)
            *size = image.size();
        return image;
    }

private:
    GamePanel& table_;
};

// A downloaded profile picture, wider than tall: a magenta middle square between white bands,
// which the view has to cut away to fill the round avatar.
QImage DownloadedPicture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 80; ++y)
        for (int x = 20; x < 100; ++x)
            image.setPixel(x, y, qRgb(255, 0, 255));
    return image;
}

class TableView : public ::testing::Test, protected qm::test::OfflineTable {
protected:
    qm::test::TableOutside outside;
    std::unique_ptr<GamePanel> panel;
    std::unique_ptr<TableChat> chat;
    std::unique_ptr<TableExtras> extras;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
    QStringList& downloads = outside.pictures.urls;

    void SetUp() override
    {
        QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/table"));
        ui.SocketGameManager = &requests;
        outside.pictures.baseUrl = QStringLiteral("http://127.0.0.1:9");
        outside.pictures.answer = DownloadedPicture();
        panel = std::make_unique<GamePanel>(ui, connection, requests, state, outside.wallet, outside.row, outside.turn,
                                            outside.pictures, outside.video);
        chat = std::make_unique<TableChat>(ui, *panel, state, requests);
        extras = std::make_unique<TableExtras>(ui, clock, *panel, state, outside.wallet, requests);
        ui.SetScreens(nullptr, nullptr, &lobbyScreen, panel.get());
    }
    void TearDown() override
    {
        // A binding that fails (a missing property, a wrong type) shows up as a warning.
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        view.reset();
        extras.reset();
        chat.reset();
        panel.reset();
    }

    void Open(const QString& gameType = QStringLiteral("texas"))
    {
        panel->SetRoomDataAndPlay(Room(gameType));
        panel->Show();
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
        panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
            "roomId":"R1","gameId":"G7","tableNumber":"Table 12","previousGameNumber":"#41",
            "previousGameId":"G6","smallBlindChips":5,"bigBlindChips":10,
            "gameHistory":{"cards":[],"totalTablePotAmount":0}}])")));
    }

    // Loads the table screen as the app's window does; fails the test on QML errors.
    void Load(QSize size)
    {
        qm::test::ViewSetup setup;
        setup.size = size;
        setup.initialProperties = {{QStringLiteral("gamePanel"), QVariant::fromValue(panel.get())},
                                   {QStringLiteral("tableChat"), QVariant::fromValue(chat.get())},
                                   {QStringLiteral("tableExtras"), QVariant::fromValue(extras.get())}};
        setup.prepare = [this](QQmlEngine& engine) {
            QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
                for (const QQmlError& e : list)
                    warnings << e.toString();
            });
            engine.addImageProvider(QStringLiteral("seat"), new SeatPictures(*panel));
        };
        std::string why;
        view = qm::test::OpenView(QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/tests/table_view/TableHost.qml")),
                                  setup, &why);
        ASSERT_TRUE(view) << why;
    }

    void Resize(QSize size)
    {
        view->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(view->rootObject()->size(), QSizeF(size), 10000);
    }

    QImage Grab(const QString& name)
    {
        // The view's own pop-in and fade animations run on Qt Quick's animation clock, not on the
        // app's scheduler: they are let come to rest before the frame.
        QTest::qWait(300);
        QImage image = qm::test::GrabFrame(*view, QStringLiteral(QM_BINARY_DIR "/screenshots/table/") + name);
        EXPECT_FALSE(image.isNull());
        return image;
    }

    // Every item of the visual tree under `item` (delegates of repeaters included).
    static QList<QQuickItem*> Items(QQuickItem* item)
    {
        QList<QQuickItem*> all;
        for (QQuickItem* child : item->childItems()) {
            all << child;
            all << Items(child);
        }
        return all;
    }
    QQuickItem* Find(const QString& name) const { return qm::test::FindItem(view->contentItem(), name); }

    // Where a point of the 1280x720 table area lands in the window: scaled to fit, centred.
    QPointF OnScreen(QPointF p) const
    {
        const double w = view->width(), h = view->height();
        const double s = std::min(w / 1280.0, h / 720.0);
        return {(w - 1280 * s) / 2 + p.x() * s, (h - 720 * s) / 2 + p.y() * s};
    }
    double Scale() const { return std::min(view->width() / 1280.0, view->height() / 720.0); }

    static QPointF CentreOf(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

    static bool Near(QPointF a, QPointF b, double tolerance = 1.5)
    {
        return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
    }

    static bool Effective(QQuickItem* item)
    {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (!i->isVisible() || i->opacity() <= 0)
                return false;
        return true;
    }

    // Every item drawn, with its place in the window: none may reach outside it, and every
    // picture must have loaded.
    void ExpectEverythingInsideTheWindow()
    {
        const QRectF window(-0.5, -0.5, view->width() + 1, view->height() + 1);
        int drawn = 0;
        for (QQuickItem* item : Items(view->contentItem())) {
            if (!Effective(item) || item->width() <= 0 || item->height() <= 0 || !item->flags().testFlag(QQuickItem::ItemHasContents))
                continue;
            ++drawn;
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_TRUE(window.contains(r)) << item->metaObject()->className() << " "
                                            << item->objectName().toStdString() << " at " << r.x() << "," << r.y()
                                            << " " << r.width() << "x" << r.height();
            if (item->inherits("QQuickImage") && !item->property("source").toString().isEmpty()) {
                EXPECT_EQ(item->property("status").toInt(), 1) // Image.Ready
                    << item->property("source").toString().toStdString();
            }
        }
        EXPECT_GT(drawn, 30);
    }

    int SentCount(const char* event) const { return channel.Count(QLatin1String(event)); }
    const Emitted* Last(const char* event) const { return channel.Last(QLatin1String(event)); }

    void Tap(QPointF at) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint()); }

    static bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c) + 10; }
    static bool Light(QRgb c) { return qGray(c) > 200; }
};

// A watching player at a cash table with four players: every free seat offers its button,
// and a tap on one asks for the buy-in of the server seat drawn there.
TEST_F(TableView, WatchedTableOffersTheFreeSeats)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({{"p1", "Mariana", 0, 1520, 0, 2},
                          {"p2", "Kenji", 2, 860.5, 0, 4},
                          {"p3", "Oluwaseun_the_great", 5, 2400, 0, 6, false, "/pictures/p3.png"},
                          {"p4", "Ines", 7, 300, 0, 0}},
                         "p2"));
    ASSERT_FALSE(panel->hasJoin());
    ASSERT_EQ(downloads, QStringList{QStringLiteral("http://127.0.0.1:9/pictures/p3.png")});

    for (const QSize size : {QSize(1280, 720), QSize(960, 540), QSize(1170, 540)}) {
        SCOPED_TRACE(size.width());
        if (!view)
            Load(size);
        else
            Resize(size);
        const QImage shot = Grab(QStringLiteral("table_watching_%1x%2.png").arg(size.width()).arg(size.height()));

        for (int slot = 0; slot < panel->seatCount(); ++slot) {
            QQuickItem* seat = Find(QStringLiteral("seat%1").arg(slot));
            QQuickItem* button = Find(QStringLiteral("seatButton%1").arg(slot));
            ASSERT_TRUE(seat && button) << slot;
            const bool taken = panel->seats()->seatView(slot)->shown();
            EXPECT_EQ(seat->isVisible(), taken) << slot;
            EXPECT_EQ(button->isVisible(), !taken) << slot; // a watcher is offered every free seat
            QQuickItem* drawn = taken ? seat : button;
            EXPECT_TRUE(Near(CentreOf(drawn), OnScreen(panel->seatPoint(slot))))
                << slot << ": " << CentreOf(drawn).x() << "," << CentreOf(drawn).y();
        }
        // The dealer button stands at the dealer's point; the felt is green, the empty board too.
        const int dealerSlot = panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("p2"));
        QQuickItem* dealer = qm::test::FindItem(Find(QStringLiteral("seat%1").arg(dealerSlot)), QStringLiteral("dealerButton"));
        ASSERT_TRUE(dealer);
        EXPECT_TRUE(dealer->isVisible());
        EXPECT_TRUE(Near(CentreOf(dealer), OnScreen(panel->dealerPoint(dealerSlot))));
        EXPECT_TRUE(Greenish(shot.pixel(OnScreen(panel->cardPoint(2)).toPoint())));
        // The downloaded picture fills the avatar's circle and nothing outside it.
        const int pictured = panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("p3"));
        const QPointF face = OnScreen(panel->seatPoint(pictured));
        EXPECT_EQ(shot.pixel(face.toPoint()), qRgb(255, 0, 255));
        EXPECT_EQ(shot.pixel(OnScreen(panel->seatPoint(pictured) + QPointF(-38, 0)).toPoint()), qRgb(255, 0, 255))
            << "the bands were not cut away";
        EXPECT_NE(shot.pixel(OnScreen(panel->seatPoint(pictured) + QPointF(-40, -40)).toPoint()), qRgb(255, 0, 255))
            << "the picture reaches outside its circle";
        if (size.width() == 1170) { // wider than the table: dark bars left and right
            EXPECT_LT(qGray(shot.pixel(4, size.height() / 2)), 40);
        }
        ExpectEverythingInsideTheWindow();
    }

    // Tapping a free seat asks for the buy-in of the seat drawn there.
    Resize(QSize(1280, 720));
    const int slot = 3;
    ASSERT_TRUE(panel->seats()->seatButtonShown(slot));
    Tap(OnScreen(panel->seatPoint(slot)));
    ASSERT_EQ(SentCount("GetBuyinsAndPlayerchips"), 1);
    Last("GetBuyinsAndPlayerchips")->ack(Packet(QStringLiteral(R"([{"status":"success","result":{"playerChips":5000,"minBuyIn":100,"maxBuyIn":1000},"message":""}])")));
    ASSERT_TRUE(panel->buyin()->shown());
    EXPECT_EQ(panel->buyin()->selectedSeatIndex(), panel->seats()->SeatRequestedAt(slot));

    // A player taking a seat hides its button at once.
    panel->buyin()->OnCloseButtonTap();
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({{"p1", "Mariana", 0, 1520}, {"p2", "Kenji", 2, 860.5}, {"p3", "Oluwaseun_the_great", 5, 2400}, {"p4", "Ines", 7, 300}, {"p5", "Zoe", panel->seats()->SeatRequestedAt(slot), 500}}));
    QTRY_VERIFY_WITH_TIMEOUT(!Find(QStringLiteral("seatButton%1").arg(slot))->isVisible(), 5000);
    EXPECT_TRUE(Find(QStringLiteral("seat%1").arg(slot))->isVisible());
}

// The logged-in player seated with eight others in the middle of a hand: own cards at the
// bottom, a dealer, bets in front of the seats, a running turn ring and the turn on the board.
class SeatedTable : public TableView {
protected:
    void Deal()
    {
        Open();
        panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
            "roomId":"R1","gameId":"G7","tableNumber":"Table 12","previousGameNumber":"#41",
            "smallBlindChips":5,"bigBlindChips":10,
            "gameHistory":{"cards":["AS","KD","7H","TC"],"totalTablePotAmount":245,
                           "PlayerSidePot":{"mainPot":245,"sidePot":[]}}}])")));
        panel->Dispatch(QStringLiteral("playerInfoList"),
                        List({{"me", "you", 3, 1185.5, 60, 0},
                              {"p0", "Mariana", 0, 1520, 0, 2},
                              {"p1", "Kenji", 1, 860.5, 30, 4},
                              {"p2", "Oluwaseun_the_great", 2, 2400, 0, 6},
                              {"p4", "Ines", 4, 300, 60, 1},
                              {"p5", "Bartholomew", 5, 12750, 0, 3},
                              {"p6", "Aiko", 6, 95, 0, 5, true},
                              {"p7", "Lars", 7, 4410, 0, 7},
                              {"p8", "Priya", 8, 1990.25, 0, 2}},
                             "p5"));
        ASSERT_TRUE(panel->hasJoin());
        own = panel->seats()->GetOwnPlayer();
        ASSERT_TRUE(own);
        own->Card(0).DisplayCardWithoutAnimation(QStringLiteral("AH"));
        own->Card(1).DisplayCardWithoutAnimation(QStringLiteral("KH"));
        own->Card(0).SetShown(true);
        own->Card(1).SetShown(true);
        for (int slot = 1; slot < panel->seatCount(); ++slot) {
            PokerPlayer* seat = panel->seats()->seatView(slot);
            if (seat->PlayerId() == QLatin1String("p6"))
                continue; // sitting out, no cards
            seat->HiddenCard(0).SetShown(true);
            seat->HiddenCard(1).SetShown(true);
        }
        // It is Bartholomew's turn.
        turn = panel->seats()->GetPlayerById(QStringLiteral("p5"));
        turn->OpenTimer();
        turn->StartTimer(20, 20);
    }
    PokerPlayer* own = nullptr;
    PokerPlayer* turn = nullptr;

    // The ring's colour at its top, where it starts filling.
    QRgb RingTop(const QImage& shot) const
    {
        const int slot = panel->seats()->GetPlayerIndexByPlayerId(turn->PlayerId());
        const QPointF centre = OnScreen(panel->seatPoint(slot));
        return shot.pixel(QPointF(centre.x() + 2 * Scale(), centre.y() - 48 * Scale()).toPoint());
    }
};

TEST_F(SeatedTable, NinePlayersWithTheOwnSeatAtTheBottom)
{
    Deal();
    clock.Advance(4); // a fifth of the turn gone
    panel->seats()->GetPlayerById(QStringLiteral("p4"))->PlayerActionAnimation(QStringLiteral("Raise"));
    for (const QSize size : {QSize(1280, 720), QSize(960, 540)}) {
        SCOPED_TRACE(size.width());
        if (!view)
            Load(size);
        else
            Resize(size);
        const QImage shot = Grab(QStringLiteral("table_seated_%1x%2.png").arg(size.width()).arg(size.height()));

        // The logged-in player is the bottom seat, in the middle.
        QQuickItem* ownSeat = Find(QStringLiteral("seat0"));
        ASSERT_TRUE(ownSeat);
        EXPECT_EQ(own, panel->seats()->seatView(0));
        for (int slot = 0; slot < panel->seatCount(); ++slot) {
            QQuickItem* seat = Find(QStringLiteral("seat%1").arg(slot));
            EXPECT_TRUE(seat->isVisible()) << slot;
            EXPECT_FALSE(Find(QStringLiteral("seatButton%1").arg(slot))->isVisible()) << slot;
            EXPECT_TRUE(Near(CentreOf(seat), OnScreen(panel->seatPoint(slot)))) << slot;
            EXPECT_LE(CentreOf(seat).y(), CentreOf(ownSeat).y()) << slot;
            // Bets stand at the seat's bet point.
            QQuickItem* bet = qm::test::FindItem(seat, QStringLiteral("betMarker"));
            ASSERT_TRUE(bet);
            EXPECT_EQ(bet->isVisible(), panel->seats()->seatView(slot)->BetAmount() > 0) << slot;
            if (bet->isVisible()) {
                EXPECT_TRUE(Near(CentreOf(bet), OnScreen(panel->betPoint(slot)), 2)) << slot;
            }
        }
        EXPECT_NEAR(CentreOf(ownSeat).x(), size.width() / 2.0, 1);
        // The betting panel's place in the bottom right corner leaves the own cards free.
        QQuickItem* betSlot = Find(QStringLiteral("betPanelSlot"));
        ASSERT_TRUE(betSlot);
        const QRectF slotRect = betSlot->mapRectToScene(QRectF(0, 0, betSlot->width(), betSlot->height()));
        EXPECT_NEAR(slotRect.right(), size.width(), 8 * Scale());
        EXPECT_NEAR(slotRect.bottom(), size.height(), 8 * Scale());
        for (QQuickItem* item : Items(ownSeat))
            if (Effective(item) && item->inherits("QQuickImage")) {
                EXPECT_FALSE(slotRect.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))));
            }
        // The own cards and the community cards are drawn face up on white stock.
        EXPECT_TRUE(Light(shot.pixel(OnScreen(QPointF(panel->cardPoint(0).x(), panel->cardPoint(0).y() + 38)).toPoint())));
        EXPECT_TRUE(Greenish(shot.pixel(OnScreen(panel->cardPoint(4)).toPoint()))); // no river yet
        EXPECT_TRUE(Find(QStringLiteral("backButton"))->isVisible());
        EXPECT_TRUE(Find(QStringLiteral("rebuyButton"))->isVisible());
        ExpectEverythingInsideTheWindow();
    }

    // Tapping the own avatar asks for the folded cards of the running hand; another's does not.
    Tap(OnScreen(panel->seatPoint(0)));
    EXPECT_EQ(SentCount("ShowFoldedPlayerCards"), 1);
    Tap(OnScreen(panel->seatPoint(panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("p7")))));
    EXPECT_EQ(SentCount("ShowFoldedPlayerCards"), 1);

    // The ring goes from green to red as the turn runs out.
    const QRgb early = RingTop(Grab(QStringLiteral("table_turn_early.png")));
    // The view's ring runs on its own animation from where the turn is; late in the turn (the
    // server's timer says one second left) it is red.
    turn->StartTimer(1, 20);
    const QRgb late = RingTop(Grab(QStringLiteral("table_turn_late.png")));
    EXPECT_GT(qGreen(early), qRed(early)) << std::hex << early;
    EXPECT_GT(qRed(late), qGreen(late) + 60) << std::hex << late;

    // The river turning over: half-way through its first half-turn the card is drawn narrower.
    PokerCard& river = *panel->tableCard(4);
    river.SetShown(true);
    river.PlayAnimation(QStringLiteral("2C"));
    clock.Advance(PokerCard::kHalfTurnSeconds * 0.5); // 45 degrees
    ASSERT_TRUE(river.flipping());
    const QImage flipping = Grab(QStringLiteral("table_river_flipping.png"));
    const auto drawnWidth = [&](const QImage& image, int i) { // pixels off the felt across the card
        const QPointF c = OnScreen(panel->cardPoint(i) + QPointF(0, 30));
        int run = 0;
        for (int x = int(c.x() - 40 * Scale()); x <= int(c.x() + 40 * Scale()); ++x)
            run += !Greenish(image.pixel(x, int(c.y())));
        return run;
    };
    const double ratio = double(drawnWidth(flipping, 4)) / drawnWidth(flipping, 0);
    EXPECT_GT(ratio, 0.55);
    EXPECT_LT(ratio, 0.85);
    clock.Advance(1);
    EXPECT_EQ(river.flipAngle(), 0);

    // Showdown: a winner's cards face up and the golden glow; flying chips and a label on top.
    PokerPlayer* winner = panel->seats()->GetPlayerById(QStringLiteral("p2"));
    winner->HiddenCard(0).SetShown(false);
    winner->HiddenCard(1).SetShown(false);
    winner->OpenShowCards({QStringLiteral("QS"), QStringLiteral("JS")}, 3);
    winner->IsAnimationOn(true);
    panel->seats()->GetPlayerById(QStringLiteral("p7"))->IsAnimationOn(true); // a split pot, at the top
    turn->StopTurnTimerAnimation();
    const int winnerSlot = panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("p2"));
    TransientObjects::Item chips;
    chips.kind = TransientObjects::Kind::Chips;
    chips.pos = (panel->seatPoint(winnerSlot) + QPointF(640, 245)) / 2;
    chips.text = QStringLiteral("245.00");
    panel->transient()->Add(chips);
    TransientObjects::Item label;
    label.kind = TransientObjects::Kind::Label;
    label.pos = QPointF(640, 200);
    label.text = QStringLiteral("Straight");
    panel->transient()->Add(label);
    TransientObjects::Item card;
    card.kind = TransientObjects::Kind::Card;
    card.pos = QPointF(560, 180);
    card.source = QStringLiteral("qrc:/assets/cards/BC.svg");
    card.angle = 25;
    card.scale = 0.8;
    panel->transient()->Add(card);
    const QImage showdown = Grab(QStringLiteral("table_showdown.png"));
    // The glow is golden around the winner's avatar.
    const QPointF w = OnScreen(panel->seatPoint(winnerSlot) + QPointF(0, -52));
    const QRgb glow = showdown.pixel(w.toPoint());
    EXPECT_GT(qRed(glow), qBlue(glow) + 60) << std::hex << glow;
    ExpectEverythingInsideTheWindow();
    const QImage flyingLabel = showdown.copy(QRect(OnScreen(QPointF(600, 190)).toPoint(), OnScreen(QPointF(680, 210)).toPoint()));
    int gold = 0;
    for (int y = 0; y < flyingLabel.height(); ++y)
        for (int x = 0; x < flyingLabel.width(); ++x)
            gold += qRed(flyingLabel.pixel(x, y)) > 180 && qBlue(flyingLabel.pixel(x, y)) < 120;
    EXPECT_GT(gold, 10) << "the winning-hand label is not drawn";

    // A reset takes every flying object away.
    EXPECT_TRUE(Find(QStringLiteral("transient0")) && Find(QStringLiteral("transient1")) && Find(QStringLiteral("transient2")));
    panel->DestroyInstantiatedObjects();
    QTRY_VERIFY_WITH_TIMEOUT(Find(QStringLiteral("transient2")) == nullptr, 5000);
}

// The logged-in player sitting out while the table shows a waiting message: the I-am-back
// button and the message are drawn over the felt, and the lobby button asks before leaving.
TEST_F(TableView, SittingOutWhileTheTableWaits)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({{"me", "you", 0, 4200, 0, 5, true}, {"p1", "Mariana", 4, 3100}, {"p2", "Kenji", 6, 8800}}));
    panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
        "roomId":"R1","gameId":"","tableNumber":"Table 3","smallBlindChips":50,"bigBlindChips":100,
        "tournamentTableWaitMessage":"Waiting for the other tables to finish their hands.",
        "gameHistory":{"cards":[]}}])")));
    ASSERT_TRUE(panel->iAmBackShown());
    Load(QSize(960, 540));
    Grab(QStringLiteral("table_sitting_out_960x540.png"));

    QQuickItem* back = Find(QStringLiteral("iAmBackButton"));
    QQuickItem* waiting = Find(QStringLiteral("waitingMessage"));
    ASSERT_TRUE(back && waiting);
    EXPECT_TRUE(Effective(back));
    EXPECT_TRUE(Effective(waiting));
    EXPECT_EQ(waiting->property("text").toString(), panel->tournamentBreakTableMessage());
    EXPECT_NEAR(CentreOf(back).x(), 480, 1);
    EXPECT_LT(CentreOf(back).y(), CentreOf(Find(QStringLiteral("seat0"))).y());
    EXPECT_LT(Find(QStringLiteral("seat0"))->opacity(), 0.5); // sitting out
    ExpectEverythingInsideTheWindow();

    // Without the message its label goes.
    panel->SetTournamentBreakTableMessage(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!Effective(waiting), 5000);

    Tap(CentreOf(back));
    EXPECT_EQ(SentCount("PlayerOnline"), 1);
    Tap(CentreOf(Find(QStringLiteral("rebuyButton"))));
    EXPECT_EQ(SentCount("GetPlayerReBuyInChips"), 1);

    Tap(CentreOf(Find(QStringLiteral("lobbyButton"))));
    ASSERT_TRUE(ui.messagePanel()->visible());
    EXPECT_EQ(ui.messagePanel()->txtTitle(), GamePanel::kLeaveQuestion);
    EXPECT_EQ(SentCount("LeaveRoom"), 0); // only after the answer
}

// Around the hand on a landscape phone: the chat open beside the table with more lines than it
// holds, one of them markup shown as typed; a player sitting out (dimmed), another showing his
// cards, the show-cards button and the wait-for-big-blind toggle offered to the player. The
// chat keeps clear of the betting controls, and its controls and the buttons reach the presenters.
TEST_F(TableView, ChatShownCardsAndTheWaitForTheBigBlind)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), Packet(QStringLiteral(R"([{"playerInfo":[)"
                                                                            R"({"id":"me","seatIndex":0,"username":"you","chips":400,"betAmount":0,"status":"Waiting","avatar":5,)"
                                                                            R"("waitForBigBlindData":{"waitForBigBlindCheckbox":true,"waitForBigBlindCheckboxValue":true}},)"
                                                                            R"({"id":"p1","seatIndex":5,"username":"Mariana","chips":3100,"betAmount":0,"status":"Playing","avatar":2},)"
                                                                            R"({"id":"p2","seatIndex":7,"username":"Kenji","chips":8800,"betAmount":0,"status":"Playing","avatar":3,"idealPlayer":true}],)"
                                                                            R"("roomId":"R1","dealerPlayerId":"p1"}])")));
    for (int i = 0; i < 14; ++i)
        panel->Dispatch(QStringLiteral("Chat"), Packet(QStringLiteral(R"([{"playerId":"p1","roomId":"R1","message":"line %1"}])").arg(i)));
    panel->Dispatch(QStringLiteral("Chat"), Packet(QStringLiteral(R"([{"playerId":"p2","roomId":"R1","message":"<b>not bold</b> and a line long enough to wrap inside the panel"}])")));
    panel->Dispatch(QStringLiteral("ShowCardResult"),
                    Packet(QStringLiteral(R"([{"roomId":"R1","playerId":"p1","cards":["AH","KH"],"cardActiveTime":60}])")));
    panel->Dispatch(QStringLiteral("DisplayShowCardButton"),
                    Packet(QStringLiteral(R"([{"roomId":"R1","gameId":"G6","playerIdList":["me"],"buttonActiveTime":60}])")));
    ASSERT_TRUE(chat->panelShown());
    ASSERT_TRUE(extras->showCardsShown());
    ASSERT_TRUE(panel->waitForBigBlindShown());

    for (QSize size : {QSize(844, 390), QSize(1280, 720)}) {
        SCOPED_TRACE(size.width());
        if (!view)
            Load(size);
        else
            Resize(size);
        QQuickItem* chatPanel = Find(QStringLiteral("chatPanel"));
        QQuickItem* lines = Find(QStringLiteral("chatLines"));
        ASSERT_TRUE(chatPanel && lines);
        QTRY_COMPARE_WITH_TIMEOUT(chatPanel->x(), chatPanel->property("shownX").toReal(), 5000);
        Grab(QStringLiteral("table_chat_%1x%2.png").arg(size.width()).arg(size.height()));
        ExpectEverythingInsideTheWindow();

        // Clear of the betting controls and of the own seat.
        const QRectF chatRect = chatPanel->mapRectToScene(QRectF(0, 0, chatPanel->width(), chatPanel->height()));
        for (const char* name : {"betPanelSlot", "seat0"}) {
            QQuickItem* item = Find(QLatin1String(name));
            ASSERT_TRUE(item) << name;
            EXPECT_FALSE(chatRect.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))) << name;
        }
        // Scrolled to the newest line; markup is shown as it was typed.
        QQuickItem* newest = Find(QStringLiteral("chatLine14"));
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->property("text").toString(),
                  QStringLiteral("Kenji : <b>not bold</b> and a line long enough to wrap inside the panel"));
        EXPECT_EQ(newest->property("textFormat").toInt(), 0);                      // Text.PlainText
        EXPECT_GT(newest->height(), Find(QStringLiteral("chatLine13"))->height()); // wrapped
        const QRectF shown = lines->mapRectToScene(QRectF(0, 0, lines->width(), lines->height()));
        EXPECT_TRUE(shown.adjusted(-1, -1, 1, 1).contains(newest->mapRectToScene(QRectF(0, 0, newest->width(), newest->height()))));
        // The oldest line is scrolled out of view (its delegate may still be kept).
        if (QQuickItem* oldest = Find(QStringLiteral("chatLine0"))) {
            EXPECT_FALSE(shown.intersects(oldest->mapRectToScene(QRectF(0, 0, oldest->width(), oldest->height()))));
        }
    }

    // The seats: the idle player dimmed alone, the shown cards face up on Mariana's seat.
    PokerPlayer* kenji = panel->seats()->GetPlayerById(QStringLiteral("p2"));
    PokerPlayer* mariana = panel->seats()->GetPlayerById(QStringLiteral("p1"));
    ASSERT_TRUE(kenji && mariana);
    EXPECT_DOUBLE_EQ(kenji->opacity(), Constants::Poker::FoldCanvasAlpha);
    EXPECT_DOUBLE_EQ(mariana->opacity(), 1.0);
    EXPECT_TRUE(mariana->ShowCard(0).shown());

    // The controls reach the presenters.
    Tap(CentreOf(Find(QStringLiteral("quickChat0"))));
    EXPECT_EQ(SentCount("Chat"), 1);
    Tap(CentreOf(Find(QStringLiteral("chatInput"))));
    QTest::keyClick(view.get(), Qt::Key_G);
    QTest::keyClick(view.get(), Qt::Key_G);
    EXPECT_EQ(chat->inputText(), QStringLiteral("gg"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(SentCount("Chat"), 2);
    EXPECT_TRUE(Last("Chat")->args.contains(R"("message":"gg")"));
    Tap(CentreOf(Find(QStringLiteral("showCardsButton"))));
    EXPECT_EQ(SentCount("ShowMyCards"), 1);
    EXPECT_FALSE(extras->showCardsInteractable());
    QQuickItem* toggle = Find(QStringLiteral("waitForBigBlindToggle"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->property("checked").toBool());
    Tap(CentreOf(toggle));
    ASSERT_EQ(SentCount("WaitForBigBlindEvent"), 1);
    EXPECT_TRUE(Last("WaitForBigBlindEvent")->args.contains(R"("checkboxValue":false)"));
    EXPECT_FALSE(panel->waitForBigBlindValue());
    // A value from the server moves the toggle too.
    panel->Dispatch(QStringLiteral("playerInfoList"), Packet(QStringLiteral(R"([{"playerInfo":[)"
                                                                            R"({"id":"me","seatIndex":0,"username":"you","chips":400,"betAmount":0,"status":"Waiting","avatar":5,)"
                                                                            R"("waitForBigBlindData":{"waitForBigBlindCheckbox":true,"waitForBigBlindCheckboxValue":true}}],)"
                                                                            R"("roomId":"R1","dealerPlayerId":""}])")));
    QTRY_VERIFY_WITH_TIMEOUT(toggle->property("checked").toBool(), 5000);
    Tap(CentreOf(Find(QStringLiteral("chatCloseButton"))));
    EXPECT_FALSE(chat->panelShown());
}

// The buy-in dialog, opened from a free seat: drawn in front of the table, its slider follows
// the presenter's snapped value, and its buttons reach the presenter.
TEST_F(TableView, BuyInDialog)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), List({{"p1", "Mariana", 0, 1520}, {"p2", "Kenji", 4, 860.5}}));
    Load(QSize(1280, 720));
    const QImage before = Grab(QStringLiteral("table_before_buyin.png"));
    panel->seats()->OnSeatButtonTap(3);
    ASSERT_TRUE(Last("GetBuyinsAndPlayerchips"));
    Last("GetBuyinsAndPlayerchips")->ack(Packet(QStringLiteral(R"([{"status":"success","result":{"playerChips":5000,"minBuyIn":100,"maxBuyIn":1000},"message":""}])")));
    ASSERT_TRUE(panel->buyin()->shown());

    for (const QSize size : {QSize(1280, 720), QSize(960, 540)}) {
        SCOPED_TRACE(size.width());
        Resize(size);
        const QImage shot = Grab(QStringLiteral("table_buyin_%1x%2.png").arg(size.width()).arg(size.height()));
        QQuickItem* card = Find(QStringLiteral("buyInCard"));
        ASSERT_TRUE(card);
        EXPECT_TRUE(Effective(card));
        EXPECT_TRUE(Near(CentreOf(card), QPointF(size.width() / 2.0, size.height() / 2.0), 2));
        ExpectEverythingInsideTheWindow();
        // The table behind is dimmed.
        if (size.width() == 1280) {
            const QPoint felt = OnScreen(QPointF(300, 330)).toPoint();
            EXPECT_LT(qGray(shot.pixel(felt)), qGray(before.pixel(felt)) - 20);
        }
    }
    Resize(QSize(1280, 720));

    // Dragging the handle to three quarters of the track: the presenter snaps to the small blind.
    QQuickItem* slider = Find(QStringLiteral("buyInSlider"));
    QQuickItem* handle = Find(QStringLiteral("buyInHandle"));
    ASSERT_TRUE(slider && handle);
    const double travel = slider->width() - handle->width();
    const QPointF from = CentreOf(handle);
    const QPointF to = slider->mapToScene(QPointF(handle->width() / 2 + travel * 0.75, slider->height() / 2));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(view.get(), ((from + to) / 2).toPoint());
    QTest::mouseMove(view.get(), to.toPoint());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to.toPoint());
    const float dragged = panel->buyin()->sliderValue();
    EXPECT_NEAR(dragged, 775, 10);
    EXPECT_EQ(std::fmod(dragged, 5.0f), 0.0f) << dragged;
    QTRY_VERIFY_WITH_TIMEOUT(Near(CentreOf(handle), to, 2 + travel / 180), 5000);
    EXPECT_EQ(Find(QStringLiteral("selectedChips"))->property("text").toString(), panel->buyin()->txtSliderSelectedChips());

    // Plus adds a small blind; Buy in sends the amount and closes the dialog.
    QQuickItem* confirm = Find(QStringLiteral("buyInConfirm"));
    ASSERT_TRUE(confirm);
    const QPointF plus = slider->mapToScene(QPointF(slider->width() + 24 + 28, slider->height() / 2));
    Tap(plus);
    EXPECT_EQ(panel->buyin()->sliderValue(), dragged + 5);
    // The auto buy-in toggle writes its state back.
    QQuickItem* autoBuyin = nullptr;
    for (QQuickItem* item : Items(Find(QStringLiteral("buyInCard"))))
        if (item->property("checked").isValid() && Effective(item))
            autoBuyin = item;
    ASSERT_TRUE(autoBuyin);
    EXPECT_FALSE(panel->buyin()->toggleBuyin());
    Tap(CentreOf(autoBuyin));
    EXPECT_TRUE(panel->buyin()->toggleBuyin());
    Tap(CentreOf(confirm));
    EXPECT_FALSE(panel->buyin()->shown());
    ASSERT_EQ(SentCount("JoinRoom"), 1);
    EXPECT_TRUE(Last("JoinRoom")->args.contains(QStringLiteral(R"("chips":"%1")").arg(dragged + 5).toUtf8()))
        << Last("JoinRoom")->args.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!Effective(Find(QStringLiteral("buyInCard"))), 5000);

    // The same dialog tops up a seated player's stack.
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({{"me", "you", 6, 40}, {"p1", "Mariana", 0, 1520}, {"p2", "Kenji", 4, 860.5}}));
    panel->buyin()->GetPlayerReBuyInChips();
    ASSERT_TRUE(Last("GetPlayerReBuyInChips"));
    Last("GetPlayerReBuyInChips")->ack(Packet(QStringLiteral(R"([{"status":"success","result":{"roomId":"R1","playerChips":4220,"minBuyIn":0,"maxBuyIn":960},"message":""}])")));
    ASSERT_TRUE(panel->buyin()->isRebuyIn());
    QTRY_VERIFY_WITH_TIMEOUT(Effective(Find(QStringLiteral("buyInCard"))), 5000);
    Grab(QStringLiteral("table_topup_1280x720.png"));
    EXPECT_EQ(confirm->property("text").toString(), QStringLiteral("Add chips"));
    ExpectEverythingInsideTheWindow();
}

// Omaha: four cards a seat, face down for the others, face up for the own seat and a shown hand.
TEST_F(TableView, OmahaSeatsHoldFourCards)
{
    Open(QStringLiteral("omaha"));
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({{"me", "you", 2, 900}, {"p1", "Mariana", 0, 1520}, {"p2", "Kenji", 4, 860.5}, {"p3", "Lars", 6, 2300}, {"p4", "Priya", 8, 410}},
                         "p1"));
    PokerPlayer* own = panel->seats()->GetOwnPlayer();
    ASSERT_TRUE(own);
    ASSERT_EQ(own->placedCardCount(), 4);
    const char* hand[] = {"AS", "AD", "KS", "QD"};
    for (int i = 0; i < 4; ++i) {
        own->Card(i).DisplayCardWithoutAnimation(QLatin1String(hand[i]));
        own->Card(i).SetShown(true);
    }
    for (const char* id : {"p1", "p2", "p3"})
        for (int i = 0; i < 4; ++i)
            panel->seats()->GetPlayerById(QLatin1String(id))->HiddenCard(i).SetShown(true);
    panel->seats()->GetPlayerById(QStringLiteral("p4"))->OpenShowCards({QStringLiteral("9H"), QStringLiteral("9C"), QStringLiteral("8H"), QStringLiteral("7C")}, 5);
    for (const QSize size : {QSize(1280, 720), QSize(960, 540)}) {
        SCOPED_TRACE(size.width());
        if (!view)
            Load(size);
        else
            Resize(size);
        Grab(QStringLiteral("table_omaha_%1x%2.png").arg(size.width()).arg(size.height()));
        ExpectEverythingInsideTheWindow();
    }
}

// The app loads the screen from its resources, where the module's imports must resolve too.
TEST_F(TableView, LoadsFromTheAppResources)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, qm::test::ViewFile(QStringLiteral("TableScreen")));
    ASSERT_EQ(component.status(), QQmlComponent::Ready) << component.errorString().toStdString();
    std::unique_ptr<QObject> screen(component.createWithInitialProperties(
        {{QStringLiteral("panel"), QVariant::fromValue<QObject*>(panel.get())},
         {QStringLiteral("chat"), QVariant::fromValue<QObject*>(chat.get())},
         {QStringLiteral("extras"), QVariant::fromValue<QObject*>(extras.get())}}));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    EXPECT_TRUE(screen->property("betPanelSlot").value<QQuickItem*>());
    EXPECT_TRUE(screen->property("handLayerSlot").value<QQuickItem*>());
}

} // namespace
