// Both panels of the app's QML module drawn in a real offscreen window with the real presenters:
// taps on the drawn buttons reach the server's request, and the frames are saved under
// <build>/screenshots/betting/ for review.
#include "betting_fixture.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include "support/quick_view.h"

namespace {

class BettingView : public BettingTest {
protected:
    std::unique_ptr<QQuickView> view;

    void SetUp() override
    {
        BettingTest::SetUp();
        QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/betting"));
        qm::test::ViewSetup setup;
        setup.initialProperties = {{QStringLiteral("betPanel"), QVariant::fromValue(bet.get())},
                                   {QStringLiteral("preBetPanel"), QVariant::fromValue(prebet.get())}};
        std::string why;
        view = qm::test::OpenView(QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/tests/betting/BettingScreenshot.qml")),
                                  setup, &why);
        ASSERT_TRUE(view) << why;
    }
    void TearDown() override
    {
        view.reset();
        BettingTest::TearDown();
    }

    QQuickItem* Item(const char* name)
    {
        auto* item = view->rootObject()->findChild<QQuickItem*>(QString::fromUtf8(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    bool Drawn(const char* name)
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible() && item->width() > 0;
    }
    void Tap(const char* name, double fx = 0.5)
    {
        QQuickItem* item = Item(name);
        ASSERT_TRUE(item && item->isVisible()) << name;
        // Taps land where the last frame drew things: layouts changed since then are laid out first.
        qm::test::GrabFrame(*view);
        const QPointF p = item->mapToScene(QPointF(item->width() * fx, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, p.toPoint());
    }
    QImage Grab(const char* name)
    {
        QImage image = qm::test::GrabFrame(*view, QStringLiteral(QM_BINARY_DIR "/screenshots/betting/") + QString::fromUtf8(name));
        EXPECT_FALSE(image.isNull());
        return image;
    }
    // Share of sampled pixels in the panel corner that differ clearly from the table felt.
    static double Busy(const QImage& image)
    {
        const QRgb felt = image.pixel(20, 20);
        int different = 0, total = 0;
        for (int y = image.height() / 2; y < image.height(); y += 6)
            for (int x = image.width() / 2; x < image.width(); x += 6, ++total)
                if (qAbs(qGray(image.pixel(x, y)) - qGray(felt)) > 24)
                    ++different;
        return double(different) / total;
    }
};

TEST_F(BettingView, BettingPanelShowsTheOffersAndTapsAct)
{
    own->SetBetAmount(20);
    SetMainPot(180);
    Turn(R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":80,"maxRaise":2400,"callAmount":40,"allInAmount":2400,"betAmount":0})");
    EXPECT_TRUE(Drawn("btnFold"));
    EXPECT_TRUE(Drawn("btnCall"));
    EXPECT_TRUE(Drawn("btnRaise"));
    EXPECT_TRUE(Drawn("AllInButton"));
    EXPECT_TRUE(Drawn("panelBetOptions"));
    EXPECT_FALSE(Drawn("btnCheck"));
    EXPECT_FALSE(Drawn("btnBet"));
    EXPECT_FALSE(Drawn("preBetView"));

    // The view's quick amount and its slider go through the presenter's rules.
    Tap("btnPotRaise");
    EXPECT_EQ(bet->sliderValue(), 180.0f);
    Tap("sliderRaise", 0.5);
    const float dragged = bet->sliderValue();
    EXPECT_GT(dragged, 1000.0f);
    EXPECT_LT(dragged, 1400.0f);
    EXPECT_EQ(std::fmod(dragged, 10.0f), 0.0f); // snapped to the small blind
    Tap("raiseSliderMinusButton");
    EXPECT_EQ(bet->sliderValue(), dragged - 10);
    const QImage frame = Grab("bet_panel.png");
    EXPECT_GT(Busy(frame), 0.1);

    Tap("btnRaise");
    EXPECT_EQ(Args("PlayerAction"), "[{" PLAYER R"(,"betAmount":")" + QString::number(dragged - 10).toStdString()
                                        + R"(","action":3,"roomId":"room-9","hasRaised":true,)" PRODUCT "}]");
    EXPECT_FALSE(Drawn("betView"));

    // A limit game: no sizing area, the bet button still there.
    Turn(R"({"allIn":false,"check":true,"call":false,"raise":false,"bet":true,"minRaise":20,"maxRaise":20,"callAmount":0,"allInAmount":900,"betAmount":20})",
         true);
    EXPECT_FALSE(Drawn("panelBetOptions"));
    EXPECT_TRUE(Drawn("btnCheck"));
    EXPECT_TRUE(Drawn("btnBet"));
    Grab("bet_panel_limit.png");
    Tap("btnCheck");
    EXPECT_EQ(Sent("PlayerAction").size(), 2u);
}

TEST_F(BettingView, PreActionSwitchesFollowThePresenter)
{
    prebet->Show();
    prebet->ShowSitOutToggles();
    prebet->SetPrebetOptions(DefaultButtons{true, false, false, false, true});
    EXPECT_TRUE(Drawn("toggleSitOutNextHand"));
    EXPECT_TRUE(Item("toggleCallAny")->property("checked").toBool());
    EXPECT_TRUE(Item("toggleSitOutNextHand")->property("checked").toBool());

    Tap("toggleCheck");
    EXPECT_EQ(Args("DefaultActionSelection"),
              "[{" PLAYER R"(,"roomId":"room-9","option":"isCheck",)" PRODUCT "}]");
    EXPECT_TRUE(Item("toggleCheck")->property("checked").toBool());
    const QImage frame = Grab("prebet_panel.png");
    EXPECT_GT(Busy(frame), 0.1);

    // The table screen's reset shows on the switches the player has tapped too.
    prebet->ResetToggles();
    EXPECT_FALSE(Item("toggleCheck")->property("checked").toBool());
    EXPECT_FALSE(Item("toggleCallAny")->property("checked").toBool());
    EXPECT_TRUE(Item("toggleSitOutNextHand")->property("checked").toBool());

    // Hidden sit-out switches take no taps.
    prebet->HideSitOutToggles();
    EXPECT_FALSE(Drawn("toggleSitOutNextHand"));
    Grab("prebet_panel_no_sitout.png");
    channel.sent.clear();
    Tap("toggleFoldToAnyBet");
    EXPECT_EQ(Args("DefaultActionSelection"),
              "[{" PLAYER R"(,"roomId":"room-9","option":"isFold",)" PRODUCT "}]");
}

} // namespace
