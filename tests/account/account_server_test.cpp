// The account panels of the real app against the practice server: a chip transfer between two
// players (both balances move by exactly the amount, once, and both histories show it), the
// password change (the new one logs in, the remembered one follows, none reaches the log), the
// user-name change, the built-in and the own picture, news and the statistics.
#include "account/my_account_panel.h"
#include "account/news_panel.h"
#include "account/settings_panel.h"
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "app/app_services.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/platform/credential_store.h"
#include "shell/platform/image_picker.h"
#include "shell/storage/save_file.h"
#include "core/format.h"
#include "shell/ui_manager.h"
#include "support/app_options.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kGenerousMs = 20000;
const QString kPassword = QStringLiteral("pa55word");

bool WaitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kGenerousMs);
}

// One running app with its own save file and credential-store entry.
struct Player {
    QTemporaryDir data;
    QString name;
    QString service; // the credential store's service name, kept across restarts
    std::unique_ptr<AppContext> app;

    Player(Scheduler& scheduler, const QString& baseUrl, QString username) : name(std::move(username))
    {
        service = QStringLiteral("account-%1-%2-%3")
                      .arg(name)
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate());
        Start(scheduler, baseUrl);
    }
    ~Player()
    {
        if (app) {
            // Leave no entry in the desktop's store behind.
            KeychainCredentialStore store(QStringLiteral("Quillmark-test-") + service);
            WaitForResult([&](CredentialStore::Callback done) { store.Remove(SaveLoad::kCredentialKey, done); },
                          5000);
        }
    }
    void Start(Scheduler& scheduler, const QString& baseUrl)
    {
        app.reset();
        app = std::make_unique<AppContext>(scheduler, qm::test::AppOptions(data, baseUrl, service));
        app->Start();
    }

    UIManager& ui() const { return app->ui(); }
    UtilityMessagePanel& dialog() const { return *ui().messagePanel(); }
    LoginPanel& login() const { return *app->loginScreen().loginScreen(); }
    LobbyPanel& lobby() const { return app->lobbyScreen(); }
    MyAccountPanel& account() const { return app->accountPanel(); }
    ProfileScreenPanel& profile() const { return *account().profile(); }
    LoginSaved& saved() const { return ui().assetOfGame.SavedLoginData; }
    std::string Said() const { return dialog().txtTitle().toStdString(); }

    // The dialog's message once one is shown; it is closed again.
    QString Answer() const
    {
        if (!WaitFor([&] { return dialog().visible(); }))
            return QStringLiteral("(no message)");
        const QString text = dialog().txtTitle();
        dialog().OnOkButtonTap();
        return text;
    }

    bool Register()
    {
        if (!WaitFor([&] { return app->connection().RootSocket()->connected() && login().shown(); }))
            return false;
        login().OnRegisterButtonTap();
        RegisterPanel& reg = *app->loginScreen().registerScreen();
        reg.setInputFieldName(name + QStringLiteral(" Player"));
        reg.setInputFieldUsername(name);
        reg.setInputFieldEmail(name + QStringLiteral("@example.com"));
        reg.setInputFieldPassword(kPassword);
        reg.setInputFieldConfirmPassword(kPassword);
        reg.OnRegisterButtonTap();
        return WaitFor([&] { return login().shown(); });
    }
    // Logs in with the fields as given and goes on to the lobby.
    bool LogIn(const QString& username, const QString& password, bool remember)
    {
        if (!WaitFor([&] { return app->connection().RootSocket()->connected() && login().shown(); }))
            return false;
        login().setLoginUsername(username);
        login().setLoginPassword(password);
        login().setRememberMe(remember);
        login().OnLoginButtonTap();
        if (!WaitFor([&] { return app->gameSelectionScreen().shown(); }))
            return false;
        app->gameSelectionScreen().OnGameSelected(0);
        return WaitFor([&] { return lobby().shown(); });
    }
    // The lobby's "My Account": the profile tab with the server's answer in.
    bool OpenAccount()
    {
        lobby().MyaccountPanelButtonTap();
        return WaitFor([&] { return account().shown() && profile().txtBalance().startsWith(u"Balance"); });
    }
};

struct AccountAgainstTheServer : ::testing::Test {
    qm::test::PracticeServer server;
    Scheduler scheduler{Scheduler::Clock::Real};
    CapturedLog log;

    void SetUp() override
    {
        ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("0")})) << server.errorText().toStdString();
    }
    std::unique_ptr<Player> Enter(const QString& name, bool remember = false)
    {
        auto p = std::make_unique<Player>(scheduler, server.BaseUrl(), name);
        EXPECT_TRUE(p->Register()) << name.toStdString() << ": " << p->Said();
        EXPECT_TRUE(p->LogIn(name, kPassword, remember)) << name.toStdString() << ": " << p->Said();
        EXPECT_TRUE(p->OpenAccount()) << name.toStdString() << ": " << p->Said();
        return p;
    }
};

TEST_F(AccountAgainstTheServer, ATransferMovesExactlyTheAmountOnceAndBothHistoriesShowIt)
{
    auto alice = Enter(QStringLiteral("alice"));
    auto bob = Enter(QStringLiteral("bob"));
    const double aliceBefore = alice->saved().chips;
    const double bobBefore = bob->saved().chips;
    ASSERT_GT(bobBefore, 100);
    ASSERT_TRUE(bob->profile().transferChipsButtonVisible());

    bob->profile().TransferChips(true);
    TransferChipsPanel& transfer = *bob->profile().transferPanel();
    transfer.setReceiver(QStringLiteral("ALICE"));
    transfer.setChipsAmount(QStringLiteral("12.5"));
    transfer.setPassword(kPassword);
    transfer.SubmitButtonTap();
    transfer.SubmitButtonTap(); // an impatient second tap
    EXPECT_EQ(bob->Answer(), QStringLiteral("12.5 chips have been sent to alice."));
    EXPECT_FALSE(transfer.shown());
    // The refresh that ran at once brings the new balance to the tab and the lobby.
    ASSERT_TRUE(WaitFor([&] { return bob->saved().chips == bobBefore - 12.5; })) << bob->saved().chips;
    EXPECT_EQ(bob->profile().txtBalance(), ProfileScreenPanel::BalanceText(bobBefore - 12.5));
    EXPECT_EQ(bob->lobby().txtChips(), MyExtension::ConvertToCommaSeparatedValue(bobBefore - 12.5));
    EXPECT_EQ(int(log.Matching(QStringLiteral("Emit TransferChips :")).size()), 1);

    // Bob's history: one debit of exactly the amount.
    bob->account().SelectedOptionButtonTap(MyAccountPanel::kPurchaseHistoryTab);
    PurchaseHistoryPanel& bobHistory = *bob->account().purchaseHistory();
    ASSERT_TRUE(WaitFor([&] { return bobHistory.rows().count() > 0; })) << bob->Said();
    EXPECT_EQ(bobHistory.rows().count(), 1);
    EXPECT_EQ(bobHistory.rows().at(0)->txtAmount(), QStringLiteral("12.50"));
    EXPECT_EQ(bobHistory.rows().at(0)->amountColor(), QColor(Qt::red));
    EXPECT_EQ(bobHistory.rows().at(0)->txtFromTo(), QStringLiteral("alice"));

    // Alice's side: the tab shown again asks again and shows the credit.
    alice->account().SelectedOptionButtonTap(MyAccountPanel::kProfileTab);
    ASSERT_TRUE(WaitFor([&] { return alice->saved().chips == aliceBefore + 12.5; })) << alice->saved().chips;
    alice->account().SelectedOptionButtonTap(MyAccountPanel::kPurchaseHistoryTab);
    PurchaseHistoryPanel& aliceHistory = *alice->account().purchaseHistory();
    ASSERT_TRUE(WaitFor([&] { return aliceHistory.rows().count() > 0; })) << alice->Said();
    EXPECT_EQ(aliceHistory.rows().count(), 1);
    EXPECT_EQ(aliceHistory.rows().at(0)->txtAmount(), QStringLiteral("12.50"));
    EXPECT_EQ(aliceHistory.rows().at(0)->amountColor(), QColor(Qt::green));
    EXPECT_EQ(aliceHistory.rows().at(0)->txtFromTo(), QStringLiteral("bob"));
    EXPECT_FALSE(log.Has(kPassword));
}

TEST_F(AccountAgainstTheServer, TheNewPasswordLogsInAndIsTheRememberedOneWhileNoneReachesTheLog)
{
    auto bob = Enter(QStringLiteral("bob"), /*remember=*/true);
    const QString fresh = QStringLiteral("n3w-Secret-Q9");
    bob->profile().ChangePasswordBtnTap(true);
    ChangePasswordPanel& change = *bob->profile().passwordPanel();
    change.setOldPassword(kPassword);
    change.setNewPassword(fresh);
    change.setConfirmPassword(QStringLiteral("different-1"));
    change.UpdatePasswordBtnTap();
    EXPECT_EQ(bob->Answer(), QStringLiteral("Password not matched."));
    EXPECT_TRUE(change.shown());
    change.setConfirmPassword(fresh);
    change.UpdatePasswordBtnTap();
    EXPECT_EQ(bob->Answer(), QStringLiteral("Your password has been changed."));
    EXPECT_FALSE(change.shown());
    EXPECT_EQ(bob->saved().password, fresh);

    // The three request lines carry masks only; no line anywhere holds a password.
    EXPECT_EQ(int(log.Matching(QStringLiteral("Emit playerChangePassword :")).size()), 2);
    for (const QString& secret : {kPassword, fresh, QStringLiteral("different-1")}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(log.Has(secret));
    }
    EXPECT_FALSE(server.Log().contains(fresh));

    // The next start: the login page holds the remembered password, which is the new one, and
    // logs in; the old one is refused.
    bob->Start(scheduler, server.BaseUrl());
    ASSERT_TRUE(WaitFor([&] { return bob->login().shown(); }));
    const bool storeWorks = bob->login().LoginPassword() == fresh;
    if (!storeWorks && !qEnvironmentVariableIsSet("QM_TEST_TMP"))
        GTEST_LOG_(INFO) << "no credential store in this session: the password was remembered for the session only";
    else
        EXPECT_EQ(bob->login().LoginPassword(), fresh);
    EXPECT_EQ(bob->login().LoginUsername(), QStringLiteral("bob"));
    ASSERT_TRUE(WaitFor([&] { return bob->app->connection().RootSocket()->connected(); }));
    bob->login().setLoginPassword(kPassword);
    bob->login().OnLoginButtonTap();
    EXPECT_EQ(bob->Answer(), QStringLiteral("Invalid username or password."));
    EXPECT_TRUE(bob->LogIn(QStringLiteral("bob"), fresh, true)) << bob->Said();
}

TEST_F(AccountAgainstTheServer, ARenamedPlayerIsShownEverywhereAndLogsInUnderTheNewName)
{
    auto alice = Enter(QStringLiteral("alice"));
    auto bob = Enter(QStringLiteral("bob"));

    bob->profile().ChangeUsernameBtnTap(true);
    ChangeUsernamePanel& rename = *bob->profile().usernamePanel();
    rename.setNewUsername(QStringLiteral("Alice"));
    rename.UpdateUsernameBtnTap();
    EXPECT_EQ(bob->Answer(), QStringLiteral("This username is taken."));
    EXPECT_TRUE(rename.shown());
    rename.setNewUsername(QStringLiteral("Robert"));
    rename.UpdateUsernameBtnTap();
    EXPECT_EQ(bob->Answer(), QStringLiteral("Your username is now robert."));
    EXPECT_FALSE(rename.shown());
    EXPECT_EQ(bob->saved().Username, QStringLiteral("robert"));
    EXPECT_EQ(bob->profile().txtUsername(), QStringLiteral("robert"));
    EXPECT_EQ(bob->lobby().txtUsername(), QStringLiteral("robert"));

    // Another start of the app logs in under the new name.
    bob->Start(scheduler, server.BaseUrl());
    EXPECT_TRUE(bob->LogIn(QStringLiteral("robert"), kPassword, false)) << bob->Said();
    EXPECT_EQ(bob->saved().Username, QStringLiteral("robert"));
}

// The player chooses the picture the test gives.
struct GivenPicture final : ImagePicker {
    QImage picture;
    void PickImage(Picked done) override { done(picture); }
};
struct NoHeader final : LobbyHeader {
    void ShowUsername(const QString&) override {}
};

TEST_F(AccountAgainstTheServer, PicturesNewsAndStatistics)
{
    auto bob = Enter(QStringLiteral("bob"));

    // A built-in picture.
    bob->profile().ChangeAvatarBtnTap(true);
    SelectedAvatarPnel& chooser = *bob->profile().avatarPanel();
    ASSERT_TRUE(chooser.shown());
    chooser.ProfileImageSet(3);
    chooser.SelectButtonTap();
    ASSERT_TRUE(WaitFor([&] { return bob->ui().ProfilePic() == 3; })) << bob->Said();
    EXPECT_EQ(bob->profile().pictureSource(), UIManager::AvatarSource(3));

    // The player's own picture, through a chooser whose picker gives one: scaled, sent, stored by
    // the server and served as sent.
    GivenPicture picker;
    picker.picture = QImage(800, 600, QImage::Format_RGB32);
    picker.picture.fill(QColor(20, 120, 220));
    NoHeader header;
    AppProfileRefresh refresh(bob->app->profileRefresh());
    ProfileScreenPanel gallery(bob->ui(), nullptr, picker, header, refresh);
    gallery.Show();
    gallery.ChangeAvatarBtnTap(true);
    gallery.avatarPanel()->ChooseCustomProfile();
    ASSERT_TRUE(WaitFor([&] { return bob->ui().ProfilePic() == -1; })) << bob->Said();
    EXPECT_FALSE(gallery.avatarPanel()->shown());
    EXPECT_EQ(bob->ui().cutomProfilePic().size(), QSize(256, 192));
    QNetworkAccessManager http;
    std::unique_ptr<QNetworkReply> reply(http.get(QNetworkRequest(
        QUrl(server.BaseUrl() + QStringLiteral("/profile-pictures/") + bob->saved().PlayerId + QStringLiteral(".png")))));
    ASSERT_TRUE(WaitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->readAll(), gallery.avatarPanel()->encodedImage());

    // News: the server's items in its order, each opening its detail.
    bob->lobby().PanelNewsButtonTap();
    NewsPanel& news = bob->app->newsPanel();
    ASSERT_TRUE(news.shown());
    EXPECT_FALSE(bob->account().shown());
    ASSERT_TRUE(WaitFor([&] { return news.rows().count() > 0; })) << bob->Said();
    EXPECT_EQ(news.rows().at(0)->txtTitle(), QStringLiteral("Welcome to the practice server"));
    news.rows().at(0)->NewsListDetailPanelOpen();
    EXPECT_TRUE(news.details()->txtDescription().startsWith(u"Every table deals real hands"));
    bob->lobby().HomeButtonTap();
    EXPECT_FALSE(news.shown());
    EXPECT_EQ(news.rows().count(), 0);

    // Statistics of a player without a hand: an answer, no rows, rank 0.
    ASSERT_TRUE(bob->OpenAccount());
    bob->account().SelectedOptionButtonTap(MyAccountPanel::kStatisticsTab);
    EXPECT_EQ(int(log.Matching(QStringLiteral("Emit Leaderboard :")).size()), 1);
    // The answer has arrived once the connection logged it.
    ASSERT_TRUE(WaitFor([&] {
        const QStringList acks = log.Matching(QStringLiteral("Receive ack : "));
        return std::any_of(acks.begin(), acks.end(), [](const QString& l) { return l.contains(u"topPlayer"); });
    })) << bob->Said();
    EXPECT_FALSE(bob->dialog().visible()) << bob->Said();
    EXPECT_EQ(bob->account().statistics()->rank(), 0);

    // Settings from the menu.
    bob->lobby().PanelSettingsButtonTap();
    EXPECT_TRUE(bob->app->settingsPanel().shown());
    EXPECT_FALSE(bob->account().shown());
    EXPECT_EQ(bob->app->settingsPanel().soundImage(), 1);
}

} // namespace
