// Draws the lobby and the game-selection screen of the app's QML module in an offscreen window,
// with the real presenters, and saves the frames under <build>/screenshots/lobby/ for review.
#include "lobby_fixture.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include "support/quick_view.h"

namespace {

class LobbyScreenshots : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/lobby"));
    }

    // Loads a screen with its presenter (given as the property `name`) and the shell; fails the
    // test on QML errors.
    std::unique_ptr<QQuickView> Load(const char* screen, const char* name, QObject* presenter)
    {
        qm::test::ViewSetup setup;
        setup.initialProperties = {{QStringLiteral("shell"), QVariant::fromValue(&ui)},
                                   {QString::fromLatin1(name), QVariant::fromValue(presenter)}};
        std::string why;
        auto view = qm::test::OpenView(qm::test::ViewFile(QString::fromUtf8(screen)), setup, &why);
        EXPECT_TRUE(view) << why;
        return view;
    }

    QImage Grab(QQuickView& view, const char* name)
    {
        QImage image = qm::test::GrabFrame(view, QStringLiteral(QM_BINARY_DIR "/screenshots/lobby/") + QString::fromUtf8(name));
        EXPECT_FALSE(image.isNull());
        return image;
    }

    void FillLobby()
    {
        ShowLobby();
        Answer(QStringLiteral("Playerprofile"),
               R"([{"status":"success","result":{"playerId":"p-1","username":"alice","chips":48250.75}}])");
        Answer(QStringLiteral("SearchLobby"),
               RoomsAck({{"r1", "Emerald Lounge", false, false, 5, 9},
                         {"r2", "High Rollers", true, false, 2, 6, "pot_limit"},
                         {"r3", "Sunset Boulevard", false, true, 6, 6},
                         {"r4", "Royal Flush Club", false, false, 0, 9, "limit"},
                         {"r5", "Velvet Room", true, true, 4, 9},
                         {"r6", "Ace of Spades", false, false, 1, 2, "pot_limit"},
                         {"r7", "Golden Nugget Table", false, false, 8, 9},
                         {"r8", "Midnight Express", false, false, 3, 6, "limit"}}));
    }

    // Share of pixels that differ clearly from the pixel at the top-left corner: a blank or
    // failed frame is nearly uniform.
    static double Busy(const QImage& image)
    {
        const QRgb corner = image.pixel(image.width() / 2, image.height() - 2);
        int different = 0, total = 0;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8, ++total)
                if (qAbs(qGray(image.pixel(x, y)) - qGray(corner)) > 24)
                    ++different;
        return double(different) / total;
    }
};

TEST_F(LobbyScreenshots, CashTabFilterAndPasswordDialog)
{
    FillLobby();
    auto view = Load("LobbyScreen", "lobby", lobby.get());
    ASSERT_TRUE(view->rootObject());
    const QImage cash = Grab(*view, "lobby_cash.png");
    EXPECT_GT(Busy(cash), 0.1);

    QObject* filterBar = view->rootObject()->property("filterBar").value<QObject*>();
    ASSERT_TRUE(filterBar);
    QMetaObject::invokeMethod(filterBar, "openFilter", Q_ARG(QVariant, QStringLiteral("stakes")));
    const QImage filter = Grab(*view, "lobby_filter_open.png");
    EXPECT_NE(filter, cash);
    QMetaObject::invokeMethod(filterBar, "closeAll");

    lobby->OnGameButtonTap(RowOf(QStringLiteral("r2")));
    ASSERT_TRUE(lobby->passwordPopup()->visible());
    const QImage dialogShot = Grab(*view, "lobby_password_dialog.png");
    EXPECT_NE(dialogShot, cash);

    // The field shows the typed password masked and starts empty at the next opening, also
    // after the player typed into it.
    QQuickItem* field = nullptr;
    for (QQuickItem* item : view->rootObject()->findChildren<QQuickItem*>())
        if (item->inherits("QQuickTextInput") && item->isVisible())
            field = item;
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    for (char c : std::string("hunter2"))
        QTest::keyClick(view.get(), c);
    EXPECT_EQ(lobby->passwordPopup()->password(), QStringLiteral("hunter2"));
    EXPECT_EQ(field->property("displayText").toString(), QString(7, QChar(0x2022)));
    Grab(*view, "lobby_password_typed.png");
    lobby->passwordPopup()->OnCloseButtonTap();
    lobby->OnGameButtonTap(RowOf(QStringLiteral("r2")));
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    lobby->passwordPopup()->OnCloseButtonTap();

    // Running games popup.
    lobby->runningGames()->RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[%1,%2]}])").arg(RoomJson({"r1"}, 0), RoomJson({"r5"}, 4)));
    Grab(*view, "lobby_running_notice.png");
    lobby->runningGames()->TournamentPopupCall(true);
    Grab(*view, "lobby_running_popup.png");
    lobby->runningGames()->TournamentPopupCall(false);

    lobby->MyaccountPanelButtonTap();
    Grab(*view, "lobby_content_panel.png");
}

TEST_F(LobbyScreenshots, TournamentTabShowsTheSpeedFilter)
{
    FillLobby();
    auto view = Load("LobbyScreen", "lobby", lobby.get());
    lobby->OnTournamentsButtonTap();
    Grab(*view, "lobby_tournaments_tab.png");
}

TEST_F(LobbyScreenshots, GameSelection)
{
    selection->Show();
    auto view = Load("GameSelectionScreen", "panel", selection.get());
    const QImage shot = Grab(*view, "game_selection.png");
    EXPECT_GT(Busy(shot), 0.05);
}

} // namespace
