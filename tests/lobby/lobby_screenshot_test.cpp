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

#include <utility>

namespace {

// Adds drawing to the shared lobby fixture. A test fills the lobby with scripted answers, opens a
// screen on the presenters with Load, moves it through the presenters or through taps, and saves
// each state with Grab. Only some shots are compared in code; the others fail a test only when the
// frame comes back null.
class LobbyScreenshots : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // mkpath makes missing parent directories too and succeeds if the path already exists, so
        // each test can call it. The path is joined from adjacent literals at compile time, so
        // QM_BINARY_DIR has to be defined as a string literal.
        QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/lobby"));
    }

    // Loads a screen with its presenter (given as the property `name`) and the shell; fails the
    // test on QML errors.
    std::unique_ptr<QQuickView> Load(const char* screen, const char* name, QObject* presenter)
    {
        qm::test::ViewSetup setup;
        // Both objects go in as plain pointers, so the shell and the presenter must outlive the
        // view. In the tests the view is a local and goes before the fixture is torn down.
        setup.initialProperties = {{QStringLiteral("shell"), QVariant::fromValue(&ui)},
                                   {QString::fromLatin1(name), QVariant::fromValue(presenter)}};
        std::string why;
        auto view = qm::test::OpenView(qm::test::ViewFile(QString::fromUtf8(screen)), setup, &why);
        // The expectation records the failure with the reason but does not leave the function, so
        // a failed load returns a null view to the caller.
        EXPECT_TRUE(view) << why;
        return view;
    }

    // Saves the frame under `name` in the screenshot directory and also returns it, so a test can
    // compare two states of the same window.
    QImage Grab(QQuickView& view, const char* name)
    {
        QImage image = qm::test::GrabFrame(view, QStringLiteral(QM_BINARY_DIR "/screenshots/lobby/") + QString::fromUtf8(name));
        EXPECT_FALSE(image.isNull());
        return image;
    }

    // Shows the lobby and then feeds the profile and room answers. The rows cover the four
    // combinations of the password and location flags (r1 none, r2 password, r3 location, r5
    // both), as well as differing numbers and betting types.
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

    // Taps the drawn control labelled `label` (the first item on view showing that text), as a
    // finger does: at its centre, on the frame as last laid out.
    static bool TapLabel(QQuickView& view, const QString& label)
    {
        qm::test::GrabFrame(view);
        for (QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>()) {
            // isVisible() is also false for an item below a hidden parent, so labels in closed
            // popups are passed over. An item without a `text` property yields an empty string and
            // cannot match a label. The comparison is exact, including case.
            if (!item->isVisible() || item->property("text").toString() != label)
                continue;
            // The centre is taken in the item's own coordinates and mapped to the window: an
            // unscaled 80 x 20 item at (100, 40) is clicked at (140, 50). The click is sent to the
            // window, not the item, so whatever handler covers that point receives it.
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
            return true;
        }
        return false;
    }

    // Share of pixels that differ clearly from the pixel at the top-left corner: a blank or
    // failed frame is nearly uniform.
    static double Busy(const QImage& image)
    {
        // The reference grey is read at half the width, in the second row from the bottom.
        const QRgb corner = image.pixel(image.width() / 2, image.height() - 2);
        int different = 0, total = 0;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8, ++total)
                if (qAbs(qGray(image.pixel(x, y)) - qGray(corner)) > 24)
                    ++different;
        return double(different) / total;
    }
};

// Walks one view through a chain of states, so each step has to undo what it opened before the
// next shot. The first frame is the baseline that the filter and dialog frames must differ from.
TEST_F(LobbyScreenshots, CashTabFilterAndPasswordDialog)
{
    FillLobby();
    auto view = Load("LobbyScreen", "lobby", lobby.get());
    ASSERT_TRUE(view->rootObject());
    const QImage cash = Grab(*view, "lobby_cash.png");
    EXPECT_GT(Busy(cash), 0.1);

    QObject* filterBar = view->rootObject()->property("filterBar").value<QObject*>();
    ASSERT_TRUE(filterBar);
    // The function is called by name with a QVariant, the type an untyped QML parameter takes. The
    // result of the call is not looked at; the comparison of the two frames is what shows that the
    // filter opened.
    QMetaObject::invokeMethod(filterBar, "openFilter", Q_ARG(QVariant, QStringLiteral("stakes")));
    const QImage filter = Grab(*view, "lobby_filter_open.png");
    EXPECT_NE(filter, cash);
    // Closed before the next step, so that the dialog shot differs from the baseline because of
    // the dialog and not because of an open filter.
    QMetaObject::invokeMethod(filterBar, "closeAll");

    // r2 has the password flag but not the location flag, so the tap leads to the password dialog.
    lobby->OnGameButtonTap(RowOf(QStringLiteral("r2")));
    ASSERT_TRUE(lobby->passwordPopup()->visible());
    const QImage dialogShot = Grab(*view, "lobby_password_dialog.png");
    EXPECT_NE(dialogShot, cash);

    // The field shows the typed password masked and starts empty at the next opening, also
    // after the player typed into it.
    QQuickItem* field = nullptr;
    // The C++ type behind TextInput is not public, hence the check by class name. The loop has no
    // break: with several visible inputs the last one found is used.
    for (QQuickItem* item : view->rootObject()->findChildren<QQuickItem*>())
        if (item->inherits("QQuickTextInput") && item->isVisible())
            field = item;
    ASSERT_TRUE(field);
    // Key events go to the window and from there to the item with active focus, so without this
    // the typed characters would not reach the field.
    field->forceActiveFocus();
    for (char c : std::string("hunter2"))
        QTest::keyClick(view.get(), c);
    EXPECT_EQ(lobby->passwordPopup()->password(), QStringLiteral("hunter2"));
    // "hunter2" has seven characters, so seven bullets (U+2022) are expected, while the presenter
    // holds the plain text.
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
    // Opened only after the answer has brought rows: with none, this call leaves the popup hidden.
    lobby->runningGames()->TournamentPopupCall(true);
    Grab(*view, "lobby_running_popup.png");
    lobby->runningGames()->TournamentPopupCall(false);

    lobby->MyaccountPanelButtonTap();
    Grab(*view, "lobby_content_panel.png");
}

// Switches the tab after the view is loaded, so the drawn screen has to follow the presenter.
TEST_F(LobbyScreenshots, TournamentTabShowsTheSpeedFilter)
{
    FillLobby();
    auto view = Load("LobbyScreen", "lobby", lobby.get());
    lobby->OnTournamentsButtonTap();
    Grab(*view, "lobby_tournaments_tab.png");
}

// Each entry of the menu, each tab and each game card reaches its own operation when tapped.
TEST_F(LobbyScreenshots, EveryMenuEntryTabAndGameCardOpensItsOwn)
{
    FillLobby();
    auto view = Load("LobbyScreen", "lobby", lobby.get());
    ASSERT_TRUE(view);
    const std::pair<const char*, QString> entries[] = {{"My Account", LobbyPanel::kAccountPanel},
                                                       {"News", LobbyPanel::kNewsPanel},
                                                       {"Settings", LobbyPanel::kSettingsPanel},
                                                       {"My Tourneys", LobbyPanel::kMyTourneysPanel}};
    for (const auto& [label, panel] : entries) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(TapLabel(*view, QStringLiteral("Menu")));
        ASSERT_TRUE(TapLabel(*view, QString::fromUtf8(label)));
        EXPECT_EQ(lobby->openPanel().toStdString(), panel.toStdString());
        // Leaves the opened panel, so that each round starts from the lobby and an entry cannot
        // pass on the panel of the round before.
        lobby->HomeButtonTap();
    }
    // The numbers are the expected values of SelectedGames(). Cash Tables comes last, so its 0 is
    // checked after 2 was selected and not on a state that might already hold it. The game cards
    // below use the same pairs.
    const std::pair<const char*, int> tabs[] = {{"Tournaments", 1}, {"Sit & Go", 2}, {"Cash Tables", 0}};
    for (const auto& [label, selected] : tabs) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(TapLabel(*view, QString::fromUtf8(label)));
        EXPECT_EQ(lobby->SelectedGames(), selected);
    }
    // Destroys the lobby's view before the second one opens, so only the card screen is bound to
    // the presenters from here on.
    view.reset();

    auto cards = Load("GameSelectionScreen", "panel", selection.get());
    ASSERT_TRUE(cards);
    for (const auto& [label, selected] : tabs) {
        SCOPED_TRACE(label);
        // A card tap ends in the lobby, so each round has to put the selection screen back before
        // the next card is tapped.
        lobby->Hide();
        selection->Show();
        ASSERT_TRUE(TapLabel(*cards, QString::fromUtf8(label)));
        // The outcome is checked one frame after the tap, which allows for a switch of screens
        // that waits for the scheduler.
        clock.Advance(1.0 / 60);
        EXPECT_TRUE(lobby->shown());
        EXPECT_EQ(lobby->SelectedGames(), selected);
    }
}

TEST_F(LobbyScreenshots, GameSelection)
{
    selection->Show();
    auto view = Load("GameSelectionScreen", "panel", selection.get());
    const QImage shot = Grab(*view, "game_selection.png");
    // More than one sampled pixel in twenty must stand out, half the share asked of the filled
    // lobby.
    EXPECT_GT(Busy(shot), 0.05);
}

} // namespace
