// Journeys through the account area with a real mouse and keyboard: the picture (seen by a
// second player at the same table), the password (the new one logs in and is the remembered
// one), the user name, a chip transfer between two accounts, the sound switch, news and the
// leaderboard. No password reaches any line of the log.
#include "account/my_account_panel.h"
#include "account/news_panel.h"
#include "account/picture_file_dialog.h"
#include "account/login_register_panel.h"
#include "account/settings_panel.h"
#include "app/app_context.h"
#include "core/json/decode.h"
#include "core/records/player_info.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/platform/credential_store.h"
#include "shell/sound/sound_manager.h"
#include "shell/storage/preferences.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"
#include "support/app_options.h"
#include "support/player_driver.h"
#include "table/game_panel.h"
#include "table/seats.h"

#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::test::PlayerDriver;

// Shared by the accounts of these journeys, so one entry in a LinesHolding search covers them all.
// In the password journey it is the old password.
const QString kPassword = QStringLiteral("pa55word");

// The server with one bot per table and a fixed deck.
bool StartServer(PlayerDriver& app)
{
    return app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("5")});
}

// Opens a content panel through the lobby's menu.
bool OpenFromMenu(PlayerDriver& app, const QString& entry)
{
    // The second tap is tried only when the first one worked, so a failure is that of the first
    // step that went wrong.
    return app.Tap(QStringLiteral("Menu")) && app.Tap(entry);
}

// From the lobby into the profile tab, with the server's answer in place.
bool OpenProfile(PlayerDriver& app)
{
    ProfileScreenPanel& profile = *app.app().accountPanel().profile();
    // A shown panel is not enough here: the balance text with its prefix is the sign that the
    // answer has arrived.
    return OpenFromMenu(app, QStringLiteral("menuMyAccount"))
           && app.WaitFor([&] { return profile.shown() && profile.txtBalance().startsWith(u"Balance : "); },
                          QStringLiteral("the profile tab"));
}

// The text of the shell's message dialog once it shows, closed again with OK; a note in
// brackets when it does not show or does not close.
QString Acknowledge(PlayerDriver& app)
{
    // Problems come back as text instead of a failure raised here. The note in brackets differs
    // from what the callers expect, so their ASSERT_EQ fails and prints it.
    if (!app.WaitFor([&] { return !app.DialogText().isEmpty(); }, QStringLiteral("the server's answer")))
        return QStringLiteral("(no answer)");
    // Read before the tap on OK, because the closed dialog leaves DialogText() empty.
    const QString text = app.DialogText();
    if (!app.Tap(QStringLiteral("OK"))
        || !app.WaitFor([&] { return app.DialogText().isEmpty(); }, QStringLiteral("the dialog closed")))
        return QStringLiteral("(not closed) ") + text;
    return text;
}

// Every control on view has a name a screen reader can say.
void ExpectAllNamed(const PlayerDriver& app, const char* where)
{
    // Only an EXPECT, so a missing name is reported and the journey still goes on to its later
    // pages.
    const QStringList unnamed = app.ControlsWithoutNames();
    EXPECT_TRUE(unnamed.isEmpty()) << where << ":\n"
                                   << unnamed.join(u'\n').toStdString();
}

// Log lines that hold any of `secrets`.
QStringList LinesHolding(const PlayerDriver& app, const QStringList& secrets)
{
    // A line with two of the secrets is listed twice, which does not matter to callers that only
    // ask whether the list is empty. The secrets themselves must not be empty, since contains() is
    // true of an empty string for every line.
    QStringList found;
    for (const QString& line : app.log().lines)
        for (const QString& secret : secrets)
            if (line.contains(secret))
                found << line;
    return found;
}

// A second player in the same process without a window, driven through its presenters: it
// watches a table and keeps the player list the server last sent it for each room.
struct Watcher {
    // Members are destroyed in reverse order, so the app goes first, while the scheduler and the
    // data folder it was built with still exist. Keep app the last member.
    Scheduler scheduler{Scheduler::Clock::Real};
    QTemporaryDir data;
    std::map<QString, QList<PlayerInfoList::PlayerInfos>> lists; // outlives the app that fills it
    std::unique_ptr<AppContext> app;

    explicit Watcher(const QString& serverUrl)
    {
        // The app gets a data folder of its own, so its files stay apart from those of the player
        // with the window.
        app = std::make_unique<AppContext>(scheduler, qm::test::AppOptions(data, serverUrl, QStringLiteral("watcher")));
        app->Start();
    }

    bool Connected() const
    {
        // The root socket may still be null, hence the test before its use. The login page must be
        // on view as well, because Enter starts by tapping its register button.
        sio::Socket* root = app->connection().RootSocket();
        return root && root->connected() && app->loginScreen().loginScreen()->shown();
    }

    // Registers `name` and logs in to the cash lobby.
    bool Enter(PlayerDriver& driver, const QString& name)
    {
        // The watcher has no driver of its own and waits through that of the first player, which
        // is why Enter and Watch take one as a parameter.
        if (!driver.WaitFor([&] { return Connected(); }, QStringLiteral("the watcher's connection")))
            return false;
        LoginRegisterPanel& screens = app->loginScreen();
        // The first tap opens the registration page, the second one further down submits the
        // filled form. The login page coming back is taken as the sign that the account was made.
        screens.loginScreen()->OnRegisterButtonTap();
        RegisterPanel& reg = *screens.registerScreen();
        reg.setInputFieldName(name + QStringLiteral(" Player"));
        reg.setInputFieldUsername(name);
        reg.setInputFieldEmail(name + QStringLiteral("@example.com"));
        reg.setInputFieldPassword(kPassword);
        reg.setInputFieldConfirmPassword(kPassword);
        reg.OnRegisterButtonTap();
        if (!driver.WaitFor([&] { return screens.loginScreen()->shown(); }, QStringLiteral("the watcher registered")))
            return false;
        LoginPanel& login = *screens.loginScreen();
        login.setLoginUsername(name);
        login.setLoginPassword(kPassword);
        login.OnLoginButtonTap();
        if (!driver.WaitFor([&] { return app->gameSelectionScreen().shown(); }, QStringLiteral("the watcher logged in")))
            return false;
        app->gameSelectionScreen().OnGameSelected(0);
        LobbyPanel& lobby = app->lobbyScreen();
        // Waits for at least one row as well as for the page, because Watch searches the rows at
        // once and does not wait for them.
        return driver.WaitFor([&] { return lobby.shown() && lobby.cashRows()->rowCount() >= 1; },
                              QStringLiteral("the watcher's lobby"));
    }

    // Watches the room `roomId` from the lobby, listening to its player lists.
    bool Watch(PlayerDriver& driver, const QString& roomId, const QString& nsp)
    {
        LobbyPanel& lobby = app->lobbyScreen();
        TableDataModel& rows = *lobby.cashRows();
        // Stays -1 when no row carries the id. An index of 0 is a valid first row, so the check
        // below has to be for less than zero.
        int row = -1;
        for (int i = 0; i < rows.rowCount(); ++i)
            if (rows.data(rows.index(i), TableDataModel::RoomIdRole).toString() == roomId)
                row = i;
        if (row < 0) {
            // The failure is added here with the room's name, since no wait of the driver has
            // timed out that could explain it.
            ADD_FAILURE() << "the watcher's lobby has no row of " << roomId.toStdString();
            return false;
        }
        // The listener is in place before the tap that opens the table, so the first list sent for
        // it is not missed. It captures this, so the watcher must stay where it is in memory as
        // long as its app can receive packets.
        app->connection().socketManager()->socket(nsp)->on(QStringLiteral("playerInfoList"), [this](const QJsonArray& packet) {
            // A packet that does not decode leaves the previous list as it was. A good one
            // replaces the whole list of the room named in the packet, so a player who has left
            // disappears from it.
            const auto list = Json::DecodePacket<PlayerInfoList>(packet);
            if (list.ok())
                lists[list.value().roomId] = list.value().playerInfo;
        });
        lobby.OnGameButtonTap(row);
        // Waiting for an entry under roomId as well as for the table means that Seen has a list to
        // search once Watch returns true.
        return driver.WaitFor([&] { return app->tableScreen().shown() && lists.count(roomId) > 0; },
                              QStringLiteral("the watcher at the table"));
    }

    // The entry of player `id` in the last list of `roomId`, if it has one.
    const PlayerInfoList::PlayerInfos* Seen(const QString& roomId, const QString& id) const
    {
        // Looked up with find, which adds no empty entry for an unknown room; Watch counts entries
        // to learn whether a list has come. The returned pointer leads into the stored list and is
        // good only until the next packet replaces it, so callers ask again in each wait instead
        // of keeping it.
        const auto it = lists.find(roomId);
        if (it == lists.end())
            return nullptr;
        for (const auto& p : it->second)
            if (p.id == id)
                return &p;
        return nullptr;
    }
};

// Two apps talk to one server: pia changes her picture with mouse and keyboard, and the watcher's
// player lists show what the others at the table receive. Each change is checked first on her own
// side and then in those lists.
TEST(AccountJourneys, ANewPictureIsSeenByAnotherPlayerAtTheTable)
{
    QTemporaryDir files;
    // Larger than the picture that is sent, so that the scaling shows in the size checked further
    // down.
    QImage own(640, 480, QImage::Format_RGB32);
    own.fill(QColor(30, 140, 200));
    const QString ownFile = files.filePath(QStringLiteral("me.png"));
    ASSERT_TRUE(own.save(ownFile));

    PlayerDriver app(QStringLiteral("account_picture"));
    // The picture chooser's gallery takes this file: no dialog a journey would have to drive.
    app.AdjustOptions([&](AppContext::Options& options) { options.pictureFile = ownFile; });
    ASSERT_TRUE(StartServer(app)) << app.why();
    Watcher watcher(app.server().BaseUrl());
    ASSERT_TRUE(watcher.Enter(app, QStringLiteral("wendy"))) << app.why();
    // The watcher is at the table before pia sits down, so her arrival and both picture changes
    // reach it as new lists. The room id and the namespace belong to the same table, the one the
    // lobby calls Starter.
    ASSERT_TRUE(watcher.Watch(app, QStringLiteral("room-1"), QStringLiteral("/table_1"))) << app.why();

    ASSERT_TRUE(app.Register(QStringLiteral("pia"), kPassword) && app.LogIn(QStringLiteral("pia"), kPassword)
                && app.OpenCashLobby())
        << app.why();
    // This id finds pia in the watcher's lists and is also part of her picture's address further
    // down.
    const QString id = app.ui().assetOfGame.SavedLoginData.PlayerId;
    // The row is found by the start of its name, as the rest of the name is of no interest here.
    // The tap on Join is then limited to this row, because other rows have a Join button too.
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^Starter, ")));
    ASSERT_TRUE(row && app.Tap(QStringLiteral("Join"), row)) << app.why();
    GamePanel& table = app.app().tableScreen();
    // Any free seat with a one-digit number will do. Being seated takes both conditions: the table
    // has joined, and the seats know which player is the own one.
    ASSERT_TRUE(app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$")))) && app.Tap(QStringLiteral("Buy in"))
                && app.WaitFor([&] { return table.hasJoin() && table.seats()->GetOwnPlayer(); }, QStringLiteral("seated")))
        << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return watcher.Seen(QStringLiteral("room-1"), id) != nullptr; },
                            QStringLiteral("pia in the watcher's list")))
        << app.why();
    // Back to the lobby with the seat kept.
    ASSERT_TRUE(app.Tap(QStringLiteral("Add a table"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().lobbyScreen().shown(); }, QStringLiteral("the lobby"))) << app.why();
    ASSERT_TRUE(OpenProfile(app)) << app.why();

    // A built-in picture: highlighted by the tap, sent by Select.
    SelectedAvatarPnel& chooser = *app.app().accountPanel().profile()->avatarPanel();
    ASSERT_TRUE(app.Tap(QStringLiteral("changePictureButton"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("avatar5"))) << app.why();
    ExpectAllNamed(app, "the picture chooser");
    ASSERT_TRUE(app.Tap(QStringLiteral("avatar5")) && app.Tap(QStringLiteral("selectAvatarButton"))) << app.why();
    // First the own side: the wait ends when the app itself holds picture 5. Only then are the
    // lists of the other player examined.
    ASSERT_TRUE(app.WaitFor([&] { return app.ui().ProfilePic() == 5; }, QStringLiteral("picture 5 taken"))) << app.why();
    app.Shot(QStringLiteral("picture 5 chosen"));
    EXPECT_EQ(chooser.highlightedAvatar(), 5);
    // A built-in picture leaves the chooser open, which is why the own picture can be tapped next
    // without opening it again.
    EXPECT_TRUE(chooser.shown());
    // A built-in picture travels as its number alone, so the address must be empty. The entry can
    // be missing from a list, hence the null check on each try.
    ASSERT_TRUE(app.WaitFor([&] {
        const auto* p = watcher.Seen(QStringLiteral("room-1"), id);
        return p && p->avatar == 5 && p->profilePicUrl.isEmpty();
    },
                            QStringLiteral("picture 5 at the table")))
        << app.why();

    // The own picture: scaled, sent, and served to the others from the server.
    ASSERT_TRUE(app.Tap(QStringLiteral("ownPictureButton"))) << app.why();
    // With an own picture in place the number is -1 instead of that of a built-in one, and this
    // time the chooser closes by itself.
    ASSERT_TRUE(app.WaitFor([&] { return app.ui().ProfilePic() == -1 && !chooser.shown(); }, QStringLiteral("own picture taken")))
        << app.why();
    // The longer side is brought down to 256 and the shape is kept: 640 x 0.4 = 256 and 480 x 0.4
    // = 192.
    EXPECT_EQ(app.ui().cutomProfilePic().size(), QSize(256, 192));
    // The address is a path without a host, built from the player id: for an id of p7 it would be
    // /profile-pictures/p7.png.
    const QString url = QStringLiteral("/profile-pictures/") + id + QStringLiteral(".png");
    ASSERT_TRUE(app.WaitFor([&] {
        const auto* p = watcher.Seen(QStringLiteral("room-1"), id);
        return p && p->profilePicUrl == url;
    },
                            QStringLiteral("the own picture's address at the table")))
        << app.why();
    app.Shot(QStringLiteral("own picture on the profile"));
    EXPECT_EQ(app.DialogText(), QString());
}

// Without a given picture file the gallery button opens the file dialog in the app's own window
// (the app has no widgets to show another one); cancelling it sends nothing.
TEST(AccountJourneys, TheGalleryButtonOpensTheFileDialogInTheWindow)
{
    PlayerDriver app(QStringLiteral("account_picture_dialog"));
    ASSERT_TRUE(StartServer(app)) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("gil"), kPassword) && app.LogIn(QStringLiteral("gil"), kPassword)
                && app.OpenCashLobby() && OpenProfile(app))
        << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("changePictureButton")) && app.Tap(QStringLiteral("ownPictureButton"))) << app.why();
    PictureFileDialog& dialog = app.app().pictureDialog();
    // Opening is waited for, not checked at once, and the search for the title then shows that the
    // dialog is really on view in the window.
    ASSERT_TRUE(app.WaitFor([&] { return dialog.open(); }, QStringLiteral("the pick"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("Choose a picture"))) << app.why();
    app.Shot(QStringLiteral("the file dialog"));
    // Closed with the keyboard: the driver counts taps at the window's own event filter, which the
    // open dialog's overlay takes them from (the dialog itself gets them).
    ASSERT_TRUE(app.Key("Escape")) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return !dialog.open(); }, QStringLiteral("the dialog closed"))) << app.why();
    // Cancelling takes away the file dialog only; the chooser beneath it stays open for another
    // try.
    EXPECT_TRUE(app.app().accountPanel().profile()->avatarPanel()->shown());
    EXPECT_EQ(app.Sent(QStringLiteral("playerProfilePic")), 0);
    EXPECT_EQ(app.DialogText(), QString());
}

// Takes one password change through a refusal in the app, a refusal by the server and a success,
// then follows the new password to the places that must hold it: the saved login data, the
// credential store and the login page after logging out.
TEST(AccountJourneys, TheNewPasswordLogsInAndIsTheRememberedOne)
{
    // The credential store opened further down has this name as the end of its own, so the two
    // must change together.
    PlayerDriver app(QStringLiteral("account_password"));
    ASSERT_TRUE(StartServer(app)) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("paula"), kPassword)) << app.why();
    // Typed field by field instead of through LogIn, because RememberMe has to be ticked between
    // the password and the tap on Login.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginUsername"), QStringLiteral("paula"))
                && app.TypeInto(QStringLiteral("LoginPassword"), kPassword) && app.Tap(QStringLiteral("RememberMe"))
                && app.Tap(QStringLiteral("Login")))
        << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().gameSelectionScreen().shown(); }, QStringLiteral("game selection")))
        << app.why();
    ASSERT_TRUE(app.OpenCashLobby() && OpenProfile(app)) << app.why();

    // Each password typed in this journey has a text of its own, so the search of the log at the
    // end can tell them apart.
    const QString fresh = QStringLiteral("n3w-secret");
    const QString wrong = QStringLiteral("typ0-secret");
    ChangePasswordPanel& change = *app.app().accountPanel().profile()->passwordPanel();
    ASSERT_TRUE(app.Tap(QStringLiteral("changePasswordButton"))) << app.why();
    // Refused here: too short.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("oldPasswordField"), kPassword)
                && app.TypeInto(QStringLiteral("newPasswordField"), QStringLiteral("sh0rt"))
                && app.TypeInto(QStringLiteral("confirmPasswordField"), QStringLiteral("sh0rt"))
                && app.Tap(QStringLiteral("updatePasswordButton")))
        << app.why();
    // "sh0rt" has five characters, one fewer than the least allowed.
    ASSERT_TRUE(app.Find(QStringLiteral("Password must be at least 6 characters."))) << app.why();
    ExpectAllNamed(app, "the password dialog");
    EXPECT_EQ(app.Sent(QStringLiteral("playerChangePassword")), 0);
    // Refused by the server: the two do not agree; the dialog stays.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("newPasswordField"), fresh)
                && app.TypeInto(QStringLiteral("confirmPasswordField"), wrong) && app.Tap(QStringLiteral("updatePasswordButton")))
        << app.why();
    ASSERT_EQ(Acknowledge(app), QStringLiteral("Password not matched.")) << app.why();
    EXPECT_TRUE(change.shown());
    // Only the confirmation is typed again. The dialog has kept the old and the new password
    // through the refusal, and this step relies on it.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("confirmPasswordField"), fresh) && app.Tap(QStringLiteral("updatePasswordButton")))
        << app.why();
    ASSERT_EQ(Acknowledge(app), QStringLiteral("Your password has been changed.")) << app.why();
    // The dialog closes on success only; after the refusal above it had to stay.
    EXPECT_FALSE(change.shown());
    EXPECT_EQ(app.ui().assetOfGame.SavedLoginData.password, fresh);

    // The credential store holds the new password (where this session has one).
    KeychainCredentialStore store(QStringLiteral("Quillmark-test-play-account_password"));
    // The store answers through a callback, which WaitForResult turns into a plain result, waiting
    // up to 5000 ms.
    const CredentialStore::Result kept =
        WaitForResult([&](CredentialStore::Callback done) { store.Read(SaveLoad::kCredentialKey, done); }, 5000);
    // A session without a credential store is excused only when QM_TEST_TMP is not set. With the
    // variable set, an unavailable store goes to the comparison below, so it cannot pass unnoticed
    // as a mere note in the output.
    if (kept.status == CredentialStore::Status::Unavailable && !qEnvironmentVariableIsSet("QM_TEST_TMP"))
        GTEST_LOG_(INFO) << "no credential store in this session: the remembered password was not checked there";
    else
        EXPECT_EQ(kept.value, fresh);

    // Logged out, the login page offers the new password, and it logs in.
    ASSERT_TRUE(app.Tap(QStringLiteral("Logout")) && app.Tap(QStringLiteral("Yes"))) << app.why();
    LoginPanel& login = *app.app().loginScreen().loginScreen();
    ASSERT_TRUE(app.WaitFor([&] { return login.shown(); }, QStringLiteral("the login page"))) << app.why();
    // Both fields are read before anything is typed, so what they hold was filled in by the app.
    EXPECT_EQ(login.LoginUsername(), QStringLiteral("paula"));
    EXPECT_EQ(login.LoginPassword(), fresh);
    ASSERT_TRUE(app.LogIn(QStringLiteral("paula"), fresh)) << app.why();

    // The refused passwords are searched for as well, since a rejected attempt could reach the log
    // just as an accepted one could.
    const QStringList leaked = LinesHolding(app, {kPassword, fresh, wrong, QStringLiteral("sh0rt")});
    EXPECT_TRUE(leaked.isEmpty()) << leaked.join(u'\n').toStdString();
    // Two, not three: the mismatch refused by the server and the accepted change. The short
    // password never left the app.
    EXPECT_EQ(app.Sent(QStringLiteral("playerChangePassword")), 2);
}

// The new name has to arrive in the lobby, on the profile tab and at the server, and the login
// after logging out is what proves the last of these.
TEST(AccountJourneys, ANewUserNameIsShownAndLogsIn)
{
    PlayerDriver app(QStringLiteral("account_username"));
    ASSERT_TRUE(StartServer(app)) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("nina"), kPassword) && app.LogIn(QStringLiteral("nina"), kPassword)
                && app.OpenCashLobby() && OpenProfile(app))
        << app.why();
    ChangeUsernamePanel& rename = *app.app().accountPanel().profile()->usernamePanel();
    ASSERT_TRUE(app.Tap(QStringLiteral("changeUsernameButton"))) << app.why();
    // Typed in capitals, lower-cased as typed.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("newUsernameField"), QStringLiteral("NinaB"))) << app.why();
    EXPECT_EQ(rename.newUsername(), QStringLiteral("ninab"));
    ASSERT_TRUE(app.Tap(QStringLiteral("updateUsernameButton"))) << app.why();
    ASSERT_EQ(Acknowledge(app), QStringLiteral("Your username is now ninab.")) << app.why();
    EXPECT_FALSE(rename.shown());
    // The lobby and the profile each hold their own text of the name, so both are checked; one
    // could be renewed without the other.
    EXPECT_EQ(app.app().lobbyScreen().txtUsername(), QStringLiteral("ninab"));
    EXPECT_EQ(app.app().accountPanel().profile()->txtUsername(), QStringLiteral("ninab"));
    ASSERT_TRUE(app.Find(QStringLiteral("profileUsername"))) << app.why();
    ExpectAllNamed(app, "the profile tab");

    ASSERT_TRUE(app.Tap(QStringLiteral("Logout")) && app.Tap(QStringLiteral("Yes"))) << app.why();
    // The password is the old one: a rename changes only the name it goes with.
    ASSERT_TRUE(app.LogIn(QStringLiteral("ninab"), kPassword)) << app.why();
    EXPECT_EQ(app.ui().assetOfGame.SavedLoginData.Username, QStringLiteral("ninab"));
}

// Follows one transfer from both ends in a single app, first as sam, who sends, then as rita, who
// receives.
TEST(AccountJourneys, ChipsSentToAnotherPlayerMoveExactlyAndShowInBothHistories)
{
    PlayerDriver app(QStringLiteral("account_transfer"));
    ASSERT_TRUE(StartServer(app)) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("rita"), kPassword) && app.Register(QStringLiteral("sam"), kPassword)) << app.why();
    ASSERT_TRUE(app.LogIn(QStringLiteral("sam"), kPassword) && app.OpenCashLobby() && OpenProfile(app)) << app.why();
    // Serves as the starting balance of both players: the two accounts are new and neither has
    // played, so rita's is expected to be the same as sam's.
    const double before = app.ui().assetOfGame.SavedLoginData.chips;
    // Makes sure that the 125.5 chips sent below are covered by the balance.
    ASSERT_GT(before, 200);

    ASSERT_TRUE(app.Tap(QStringLiteral("transferChipsButton"))) << app.why();
    // To oneself: refused here, nothing sent.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("receiverField"), QStringLiteral("sam"))
                && app.TypeInto(QStringLiteral("chipsAmountField"), QStringLiteral("125.5"))
                && app.TypeInto(QStringLiteral("transferPasswordField"), kPassword)
                && app.Tap(QStringLiteral("transferSubmitButton")))
        << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("You can not transfer chips to yourself."))) << app.why();
    ExpectAllNamed(app, "the transfer dialog");
    // The refusal came from the app itself, so the count of sent requests is still zero.
    EXPECT_EQ(app.Sent(QStringLiteral("TransferChips")), 0);
    // Only the receiver is typed anew; amount and password are still in the dialog from the
    // refused try. The capitals do not matter, as the answer names rita.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("receiverField"), QStringLiteral("RITA"))
                && app.Tap(QStringLiteral("transferSubmitButton")))
        << app.why();
    ASSERT_EQ(Acknowledge(app), QStringLiteral("125.5 chips have been sent to rita.")) << app.why();
    EXPECT_FALSE(app.app().accountPanel().profile()->transferPanel()->shown());
    // Compared without a tolerance, which works because a double holds 125.5 exactly.
    ASSERT_TRUE(app.WaitFor([&] { return app.ui().assetOfGame.SavedLoginData.chips == before - 125.5; },
                            QStringLiteral("the balance after the transfer")))
        << app.why();

    // The sender's history: the debit, in red.
    PurchaseHistoryPanel& history = *app.app().accountPanel().purchaseHistory();
    ASSERT_TRUE(app.Tap(QStringLiteral("purchaseHistoryTab"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return history.rows().count() >= 1; }, QStringLiteral("sam's history"))) << app.why();
    // The amount has no sign and always two decimals here, so the colour alone tells a debit from
    // a credit.
    EXPECT_EQ(history.rows().at(0)->txtAmount(), QStringLiteral("125.50"));
    EXPECT_EQ(history.rows().at(0)->amountColor(), QColor(255, 0, 0));
    ASSERT_TRUE(app.Find(QStringLiteral("purchaseRow"))) << app.why();

    // The receiver: exactly the amount more than the same start, and the credit in green.
    ASSERT_TRUE(app.Tap(QStringLiteral("Logout")) && app.Tap(QStringLiteral("Yes"))) << app.why();
    ASSERT_TRUE(app.LogIn(QStringLiteral("rita"), kPassword)) << app.why();
    // Starting from 1000 each, for example, sam would be left with 874.5 and rita would have
    // 1125.5, so no chips appear or vanish on the way.
    EXPECT_EQ(app.ui().assetOfGame.SavedLoginData.chips, before + 125.5);
    ASSERT_TRUE(app.OpenCashLobby() && OpenProfile(app) && app.Tap(QStringLiteral("purchaseHistoryTab"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return history.rows().count() >= 1; }, QStringLiteral("rita's history"))) << app.why();
    EXPECT_EQ(history.rows().at(0)->txtAmount(), QStringLiteral("125.50"));
    // This is the same panel object that showed sam's rows, and the green of the first row is what
    // marks the entry as rita's side of the transfer.
    EXPECT_EQ(history.rows().at(0)->amountColor(), QColor(0, 255, 0));
    app.Shot(QStringLiteral("rita's history"));

    const QStringList leaked = LinesHolding(app, {kPassword});
    EXPECT_TRUE(leaked.isEmpty()) << leaked.join(u'\n').toStdString();
}

TEST(AccountJourneys, SoundSwitchedOffAndOnInTheSettings)
{
    PlayerDriver app(QStringLiteral("account_settings"));
    QString preferencesFile;
    // Besides switching sound on, the callback copies out the path of the preference file, so that
    // the loop below can read the file without going through the app.
    app.AdjustOptions([&](AppContext::Options& options) {
        options.sound = true; // the real sound player (a null sink under the test command)
        preferencesFile = options.preferencesFile;
    });
    ASSERT_TRUE(StartServer(app)) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("sonia"), kPassword) && app.LogIn(QStringLiteral("sonia"), kPassword)
                && app.OpenCashLobby())
        << app.why();
    SoundManager* sound = app.app().sound();
    ASSERT_NE(sound, nullptr);
    SettingsPanel& settings = app.app().settingsPanel();
    ASSERT_TRUE(OpenFromMenu(app, QStringLiteral("menuSettings"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return settings.shown(); }, QStringLiteral("the settings"))) << app.why();
    // The switch starts at on, and the steps below depend on it.
    EXPECT_EQ(settings.soundImage(), 1);
    ExpectAllNamed(app, "the settings");

    // Each step is one tap, which flips the switch, so the order must be off and then on: from 1
    // to 0 and back to 1. The number is both the image shown and the value stored.
    const struct {
        int stored;
        float volume;
    } steps[] = {{0, 0.0f}, {1, 1.0f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.stored);
        ASSERT_TRUE(app.Tap(QStringLiteral("soundSwitch"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return settings.soundImage() == step.stored; }, QStringLiteral("the switch")))
            << app.why();
        // Stored in the preference file at once, and the very next sound follows it.
        EXPECT_EQ(QSettings(preferencesFile, QSettings::IniFormat).value(QStringLiteral("Sound")).toInt(), step.stored);
        // A sound is asked for before the volume is read, since the setting has to show on the
        // sound that is played next.
        sound->CheckClickOnce();
        EXPECT_EQ(sound->Check()->volume(), step.volume);
    }
    // The other two switches must still be on after the taps on the sound switch.
    EXPECT_EQ(settings.vibrationImage(), 1);
    EXPECT_EQ(settings.pushNotificationImage(), 1);
}

TEST(AccountJourneys, NewsWithADetailAndTheLeaderboardWithTheHandsPlayed)
{
    PlayerDriver app(QStringLiteral("account_news"));
    // Short turns: the player's own hands end by themselves, and are counted for the leaderboard.
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("5"),
                           QStringLiteral("--turn-seconds"), QStringLiteral("3")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("ned"), kPassword) && app.LogIn(QStringLiteral("ned"), kPassword)
                && app.OpenCashLobby())
        << app.why();
    NewsPanel& news = app.app().newsPanel();
    ASSERT_TRUE(OpenFromMenu(app, QStringLiteral("menuNews"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return news.rows().count() >= 1; }, QStringLiteral("the news"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("newsRow"))) << app.why();
    ExpectAllNamed(app, "the news");
    // Copied before the row is opened, to be compared with the title of the detail view.
    const QString title = news.rows().at(0)->txtTitle();
    QQuickItem* first = app.Find(title);
    ASSERT_TRUE(first && app.Tap(first)) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return news.details()->shown(); }, QStringLiteral("the detail view"))) << app.why();
    EXPECT_EQ(news.details()->txtTitle(), title);
    // The detail view shows the long text of the row, and the search that follows makes sure it is
    // on view and not only held by the panel.
    EXPECT_EQ(news.details()->txtDescription(), news.rows().at(0)->longDesc());
    ASSERT_TRUE(app.Find(news.details()->txtDescription())) << app.why();
    ExpectAllNamed(app, "the news detail");
    ASSERT_TRUE(app.Tap(QStringLiteral("closeNewsDetails"))) << app.why();
    // Checked without a wait: closing the details takes effect with the tap.
    EXPECT_FALSE(news.details()->shown());

    // A few hands at Starter, then back to the lobby with the seat kept.
    ASSERT_TRUE(app.Tap(QStringLiteral("Home"))) << app.why();
    EXPECT_EQ(news.rows().count(), 0) << "the hidden panel keeps no rows";
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^Starter, ")));
    ASSERT_TRUE(row && app.Tap(QStringLiteral("Join"), row)) << app.why();
    GamePanel& table = app.app().tableScreen();
    ASSERT_TRUE(app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$")))) && app.Tap(QStringLiteral("Buy in"))
                && app.WaitFor([&] { return table.hasJoin() && table.seats()->GetOwnPlayer(); }, QStringLiteral("seated")))
        << app.why();
    // Leaves the table page but not the seat, so hands go on being played while the journey looks
    // at the statistics.
    ASSERT_TRUE(app.Tap(QStringLiteral("Add a table"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().lobbyScreen().shown(); }, QStringLiteral("the lobby"))) << app.why();
    ASSERT_TRUE(OpenProfile(app)) << app.why();

    // The statistics ask once per showing: shown again until the server has counted a hand.
    StatisticsPanel& statistics = *app.app().accountPanel().statistics();
    bool counted = false;
    // Going to the profile tab first hides the statistics, which makes the next tap a new showing
    // with a new request. With 12 showings of up to 4000 ms each, the waits end after about 48
    // seconds at the latest.
    for (int showing = 0; showing < 12 && !counted; ++showing) {
        ASSERT_TRUE(app.Tap(QStringLiteral("profileTab")) && app.Tap(QStringLiteral("statisticsTab"))) << app.why();
        counted = app.WaitFor([&] { return statistics.gamePlayed() >= 1 && statistics.rows().count() >= 1; },
                              QStringLiteral("a hand counted"), 4000);
    }
    ASSERT_TRUE(counted) << app.why();
    // A counted hand is either won or lost, so the two must add up to the hands played, however
    // many were counted by now.
    EXPECT_EQ(statistics.won() + statistics.lost(), statistics.gamePlayed());
    EXPECT_EQ(statistics.rank(), 1); // the only person who has played
    app.Shot(QStringLiteral("my games"));
    ASSERT_TRUE(app.Tap(QStringLiteral("leaderboardTab"))) << app.why();
    // The name of a leaderboard row starts with the rank and the player, so this finds ned only in
    // first place. The dot is escaped to match a real dot.
    ASSERT_TRUE(app.Find(QRegularExpression(QStringLiteral("^1\\. ned, ")))) << app.why();
    ExpectAllNamed(app, "the leaderboard");
    app.Shot(QStringLiteral("leaderboard"));
    EXPECT_EQ(app.DialogText(), QString());
}

} // namespace
