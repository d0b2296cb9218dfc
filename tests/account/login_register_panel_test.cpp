/*
 * Drives the login, registration and recovery pages through their presenters and checks what the
 * player is shown, what is sent and what is remembered. A typical test builds a LoginFixture,
 * fills the fields, taps a button, reads the captured request in channel.sent and then feeds in a
 * reply with Answer. A successful login hands over to the game selection only on the next frame,
 * so tests of that step call NextFrame after the reply. Constants::PokerAPI::BaseUrl and the log
 * sink are global state, so the tests that replace them put the old value back before they end.
 */
#include "login_fixture.h"

#include "account/player_login_response.h"
#include "core/format.h"
#include "core/log.h"
#include "net/lobby.h"

#include <QFile>

#include <functional>

namespace {

namespace M = Constants::Messages;

// A full success answer, with the rights given explicitly.
constexpr char kSuccess[] = R"([{"status":"success","message":"Login successfully","statusCode":200,
  "result":{"storeUrl":"","username":"bob","email":"bob@example.com","chips":1500.5,
  "playerId":"p-42","profilePic":3,"isCash":false,"isMultipleTableAllowed":false,
  "isInAppPurchaseAllowed":false,"isChipsTransferAllowed":true,"tp_userUuid":"uu-1",
  "profilePicUrl":""}}])";

// --- Login page ----------------------------------------------------------------------------

TEST(LoginPage, ValidatesBeforeTheNetworkAndShowsTheFirstFailure)
{
    // The rows fix the order of the checks: the second has a valid password but still expects the
    // user name line, so the user name comes first, then an empty password, then its length.
    struct Case {
        const char* user;
        const char* password;
        QString line;
    } cases[] = {
        {"", "", M::Login::UsernameEmpty},
        {"", "secret1", M::Login::UsernameEmpty},
        {"bob", "", M::Login::PasswordEmpty},
        {"bob", "12345", M::Login::MinPasswordLength},
        {"bob", " 2345", M::Login::MinPasswordLength}, // not trimmed: 5 characters
    };
    // Each row gets a new fixture, so a line or dialog left by one row cannot satisfy the checks
    // of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        LoginFixture f;
        f.online = false; // a validation failure never reaches the network test
        f.TypeLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        f.login().OnLoginButtonTap();
        EXPECT_EQ(f.login().txtMessage(), c.line);
        // If a row slipped past validation, the missing network would raise its own dialog, so a
        // hidden dialog shows that the tap stopped at the field checks.
        EXPECT_FALSE(f.dialog().visible());
        EXPECT_FALSE(f.loaderShown());
        EXPECT_TRUE(f.channel.sent.empty());
    }
}

TEST(LoginPage, SixCharactersPassAndWithoutNetworkNothingIsSentNorLoaderLeft)
{
    LoginFixture f;
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("12345"));
    f.login().OnLoginButtonTap();
    // The five-character password fails on purpose: it leaves a line on the page for the next tap
    // to clear.
    ASSERT_EQ(f.login().txtMessage(), M::Login::MinPasswordLength);

    f.online = false;
    // Only the password changes and the user name stays as typed. Six characters is the shortest
    // length that passes, so this tap gets as far as the network test.
    f.login().setLoginPassword(QStringLiteral("123456"));
    f.login().OnLoginButtonTap();
    EXPECT_EQ(f.login().txtMessage(), QString()) << "the next tap clears the line";
    EXPECT_TRUE(f.dialog().visible());
    EXPECT_EQ(f.dialog().txtTitle(), M::NoInternetConnection);
    EXPECT_FALSE(f.loaderShown());
    EXPECT_TRUE(f.channel.sent.empty());
}

TEST(LoginPage, UserNameFieldIsLowerCasedAndTheRequestCarriesIt)
{
    LoginFixture f;
    // The name holds a capital outside ASCII, so lower-casing must follow Unicode: "BoB.Ünal"
    // becomes "bob.ünal". The password keeps its capital S all the way into the request.
    f.TypeLogin(QStringLiteral("BoB.Ünal"), QStringLiteral("Secret1"));
    EXPECT_EQ(f.login().LoginUsername(), QStringLiteral("bob.ünal"));
    f.login().OnLoginButtonTap();
    EXPECT_TRUE(f.loaderShown());
    // ASSERT and not EXPECT, because the next line indexes the list and must not run when nothing
    // was sent.
    ASSERT_EQ(f.channel.sent.size(), 1u);
    const SentRequest& r = f.channel.sent[0];
    EXPECT_EQ(r.event, QStringLiteral("LoginPlayer"));
    EXPECT_EQ(r.payload.value("username").toString(), QStringLiteral("bob.ünal"));
    EXPECT_EQ(r.payload.value("password").toString(), QStringLiteral("Secret1"));
    // The default given to toBool is the opposite of the expected value, so a missing or
    // non-boolean forceLogin fails here instead of passing as false.
    EXPECT_EQ(r.payload.value("forceLogin").toBool(true), false);
}

TEST(LoginPage, SuccessFillsTheLoginDataSavesAndHandsOverOnTheNextFrame)
{
    LoginFixture f;
    // Both rights start at the opposite of what kSuccess carries, so the checks after the answer
    // pass only if it was really applied.
    f.ui->IsMultipleTableAllowed = true;
    f.ui->isChipsTransferAllowed = false;
    f.TypeLogin(QStringLiteral("Bob"), QStringLiteral("secret1"), true);
    f.login().OnLoginButtonTap();
    f.Answer(kSuccess);

    EXPECT_FALSE(f.ui->IsMultipleTableAllowed);
    EXPECT_TRUE(f.ui->isChipsTransferAllowed);
    const LoginSaved& saved = f.ui->assetOfGame.SavedLoginData;
    // Exact comparison of the floating-point value is fine here: 1500.5 has an exact binary form.
    EXPECT_EQ(saved.chips, 1500.5);
    EXPECT_EQ(saved.PlayerId, QStringLiteral("p-42"));
    EXPECT_EQ(saved.SelectedAvatar, 3);
    EXPECT_FALSE(saved.isCash);
    EXPECT_FALSE(saved.isInAppPurchaseAllowed);
    EXPECT_EQ(saved.Username, QStringLiteral("bob")); // the server's name
    EXPECT_EQ(saved.password, QStringLiteral("secret1"));
    EXPECT_EQ(saved.userUuid, QStringLiteral("uu-1"));
    EXPECT_TRUE(saved.isRememberMe);
    // With an empty profilePicUrl the numbered picture, here 3, is set directly and no download
    // starts.
    EXPECT_EQ(f.profilePics, QList<int>{3});
    EXPECT_TRUE(f.downloads.isEmpty());
    // The currency follows isCash: false in kSuccess gives coin. The test of an answer without
    // rights covers true, which gives cash.
    EXPECT_EQ(f.ui->currencyType, UIManager::CurrencyType::coin);
    EXPECT_EQ(f.currencyImages, 1);
    EXPECT_EQ(f.ipReports, QStringList{QStringLiteral("login")});

    // The save record holds the field's text; the file never holds the password.
    EXPECT_EQ(f.save->Record().Username, QStringLiteral("bob"));
    EXPECT_EQ(f.save->Record().password, QStringLiteral("secret1"));
    EXPECT_TRUE(f.save->Record().isRememberMe);
    QFile file(f.save->FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Searches the raw bytes and not just the decoded record, so a password written anywhere in
    // the file in plain form is found.
    EXPECT_FALSE(bytes.contains("secret1"));
    const auto onDisk = LocalSaveData::Decode(bytes);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->Username, QStringLiteral("bob"));
    EXPECT_TRUE(onDisk->isRememberMe);

    // The loader stays up until the next frame swaps the screens.
    EXPECT_TRUE(f.loaderShown());
    // The answer has been handled completely at this point, yet the panel is still up. Code that
    // runs right after a login answer must not assume that the game selection is already shown.
    EXPECT_TRUE(f.panel->shown());
    f.NextFrame();
    EXPECT_FALSE(f.panel->shown());
    EXPECT_TRUE(f.gameSelection.shown());
    EXPECT_FALSE(f.panel->txtAppVersionVisible());
}

TEST(LoginPage, TheSessionTokenOfTheAnswerGoesToTheConnectionAndNowhereElse)
{
    LoginFixture f;
    ConnectionHost nothingOnView;
    Lobby connection(*f.ui, nothingOnView, ServerSettings{});
    // The UI manager is given the address of a local object, so the link has to be cut before this
    // test returns.
    f.ui->connection = &connection;
    QString withToken = QString::fromUtf8(kSuccess);
    // The search text must match the last field of kSuccess character for character. If kSuccess
    // is reworded, replace changes nothing, no token is sent and the next check of SessionToken
    // fails.
    withToken.replace(QStringLiteral(R"("profilePicUrl":"")"), QStringLiteral(R"("profilePicUrl":"","sessionToken":"t0k3n-of-this-login")"));
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"), true);
    f.login().OnLoginButtonTap();
    f.Answer(withToken.toUtf8().constData());
    EXPECT_EQ(connection.SessionToken(), QStringLiteral("t0k3n-of-this-login"));
    QFile file(f.save->FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks for the first five characters only, so a shortened token in the file would be found as
    // well.
    EXPECT_FALSE(file.readAll().contains("t0k3n"));

    // A server that gives no token: the next login leaves none from the last one.
    f.NextFrame();
    // Remember-me was on, so the reset fills the fields again and the next tap can log in without
    // any typing.
    f.ui->Reset();
    f.login().OnLoginButtonTap();
    f.Answer(kSuccess);
    EXPECT_EQ(connection.SessionToken(), QString());
    // connection was declared after f and is therefore destroyed first; clearing the pointer keeps
    // the fixture's teardown from reaching a dead object.
    f.ui->connection = nullptr;
}

TEST(LoginPage, AnAnswerWithoutRightsGrantsTablesAndPurchasesButNotTransfers)
{
    LoginFixture f;
    // These are again the opposites of the expected values. The answer below names no rights, so
    // leaving a flag untouched would fail just as a wrong default would.
    f.ui->IsMultipleTableAllowed = false;
    f.ui->isChipsTransferAllowed = true;
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
    f.login().OnLoginButtonTap();
    f.Answer(R"([{"status":"success","result":{"playerId":"p-1","isCash":true}}])");
    EXPECT_TRUE(f.ui->IsMultipleTableAllowed);
    EXPECT_FALSE(f.ui->isChipsTransferAllowed);
    EXPECT_TRUE(f.ui->assetOfGame.SavedLoginData.isInAppPurchaseAllowed);
    EXPECT_EQ(f.ui->currencyType, UIManager::CurrencyType::cash);
}

TEST(LoginPage, OwnPictureIsDownloadedOnlyFromTheServer)
{
    // The base address is shared by the whole program. The loop below uses only EXPECT checks,
    // which do not return from the test, so a failing row still reaches the line that restores it.
    const QString previousBase = Constants::PokerAPI::BaseUrl;
    Constants::PokerAPI::BaseUrl = QStringLiteral("http://127.0.0.1:3000");
    // The first path is joined to the base address. The second also begins with a slash, but by
    // the URL rules two slashes name another host, so looking at the first character alone is not
    // enough. The others are a full web address, a local file and a path that climbs out of the
    // uploads folder.
    struct Case {
        const char* path;
        QString download; // empty: refused, the built-in picture is shown
    } cases[] = {
        {"/uploads/p-1.png", QStringLiteral("http://127.0.0.1:3000/uploads/p-1.png")},
        {"//evil.example/p.png", {}},
        {"https://evil.example/p.png", {}},
        {"file:///etc/passwd", {}},
        {"/uploads/../../secret", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LoginFixture f;
        f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
        f.login().OnLoginButtonTap();
        // Plain concatenation gives valid JSON because none of the paths holds a quote or a
        // backslash; a row with one of these would need escaping.
        const QByteArray answer = QByteArray(R"([{"status":"success","result":{"profilePic":2,"profilePicUrl":")")
                                  + c.path + R"("}}])";
        f.channel.sent.back().ack(QJsonDocument::fromJson(answer).array());
        // The two ways exclude each other: a refused path sets picture 2 and downloads nothing,
        // while an accepted one starts the download and leaves the numbered picture unset.
        if (c.download.isEmpty()) {
            EXPECT_TRUE(f.downloads.isEmpty());
            EXPECT_EQ(f.profilePics, QList<int>{2});
        } else {
            EXPECT_EQ(f.downloads, QStringList{c.download});
            EXPECT_TRUE(f.profilePics.isEmpty());
        }
        f.NextFrame();
        EXPECT_TRUE(f.gameSelection.shown()) << "the login goes on either way";
    }
    Constants::PokerAPI::BaseUrl = previousBase;
}

TEST(LoginPage, AlreadyLoggedInAsksAndLoginSendsAForcedLogin)
{
    LoginFixture f;
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
    f.login().OnLoginButtonTap();
    // "alreadyLogin" works as a code and not as text for the player: the dialog shows a fixed
    // question in its place, with two named buttons and no OK button.
    f.Answer(R"([{"status":"fail","message":"alreadyLogin","result":{}}])");
    EXPECT_FALSE(f.loaderShown());
    ASSERT_TRUE(f.dialog().visible());
    EXPECT_EQ(f.dialog().txtTitle(),
              QStringLiteral("Same player is already logged in from another device, are you sure you want to login?"));
    EXPECT_EQ(f.dialog().txtAffirmativeButton(), QStringLiteral("Login"));
    EXPECT_EQ(f.dialog().txtNegativeButton(), QStringLiteral("Cancel"));
    EXPECT_FALSE(f.dialog().okVisible());

    f.dialog().OnAffirmativeButtonTap();
    EXPECT_FALSE(f.dialog().visible());
    // The first request is the plain login and the second the forced one, sent by the dialog's
    // button without another tap on the page.
    ASSERT_EQ(f.channel.sent.size(), 2u);
    EXPECT_EQ(f.channel.sent[1].event, QStringLiteral("LoginPlayer"));
    // Here the default of toBool is false, so a request that lacks the flag fails the check.
    EXPECT_TRUE(f.channel.sent[1].payload.value("forceLogin").toBool());
    EXPECT_TRUE(f.loaderShown());

    // Cancel only closes the dialog.
    f.Answer(R"([{"status":"fail","message":"alreadyLogin"}])");
    // The forced login was refused in the same way, which raised the question again. This reply
    // has no result object at all, so the question must not depend on one.
    f.dialog().OnNegativeButtonTap();
    EXPECT_FALSE(f.dialog().visible());
    EXPECT_EQ(f.channel.sent.size(), 2u);
}

TEST(LoginPage, UpdateRequiredOpensTheStoreOrQuits)
{
    LoginFixture f;
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
    f.login().OnLoginButtonTap();
    f.Answer(R"([{"status":"fail","message":"updateApp",
                  "result":{"storeUrl":"https://store.example/app/quillmark"}}])");
    ASSERT_TRUE(f.dialog().visible());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Please update the game from app store"));
    EXPECT_EQ(f.dialog().txtAffirmativeButton(), QStringLiteral("Update"));
    EXPECT_EQ(f.dialog().txtNegativeButton(), QStringLiteral("Exit Game"));

    f.dialog().OnAffirmativeButtonTap();
    EXPECT_EQ(f.opened, QStringList{QStringLiteral("https://store.example/app/quillmark")});
    // Opening the store does not answer the dialog, so the player can still choose Exit Game from
    // it, as the next tap does.
    EXPECT_TRUE(f.dialog().visible()) << "the dialog stays";
    EXPECT_EQ(f.quits, 0);
    f.dialog().OnNegativeButtonTap();
    EXPECT_EQ(f.quits, 1);

    // An address that is not a web or store page is not opened.
    LoginFixture g;
    g.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
    g.login().OnLoginButtonTap();
    g.Answer(R"([{"status":"fail","message":"updateApp","result":{"storeUrl":"file:///etc/passwd"}}])");
    g.dialog().OnAffirmativeButtonTap();
    // The button itself still works as before; only the address is refused, because its scheme is
    // file.
    EXPECT_TRUE(g.opened.isEmpty());
}

TEST(LoginPage, FailureShowsTheServerMessageAndKeepsTheFields)
{
    // An empty "shown" stands for two different replies, one with an empty message and one with no
    // message field. Both must end the loader without raising a blank dialog.
    struct Case {
        const char* answer;
        QString shown; // empty: no dialog
    } cases[] = {
        {R"([{"status":"fail","message":"Invalid username or password."}])", QStringLiteral("Invalid username or password.")},
        // The practice server's refusals: an empty text where a success has the record.
        {R"([{"status":"failed","result":"","message":"Invalid username or password.","statusCode":"400"}])",
         QStringLiteral("Invalid username or password.")},
        {R"([{"status":"failed","result":"","message":"Too many failed attempts. Try again in a minute.","statusCode":"400"}])",
         QStringLiteral("Too many failed attempts. Try again in a minute.")},
        {R"([{"status":"fail","message":""}])", {}},
        {R"([{"status":"fail"}])", {}},
        // A malformed answer is reported, never half applied.
        {R"([{"status":"success","result":{"chips":"lots","playerId":"p-9"}}])", M::SomethingWentWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        LoginFixture f;
        f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"));
        f.login().OnLoginButtonTap();
        f.Answer(c.answer);
        EXPECT_FALSE(f.loaderShown());
        EXPECT_EQ(f.dialog().visible(), !c.shown.isEmpty());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(f.dialog().txtTitle(), c.shown);
        }
        EXPECT_EQ(f.login().LoginUsername(), QStringLiteral("bob"));
        EXPECT_EQ(f.login().LoginPassword(), QStringLiteral("secret1"));
        // The malformed row has a usable playerId next to the text "lots" for chips. PlayerId must
        // stay empty even so, which shows that the good fields of a bad record are not kept.
        EXPECT_TRUE(f.ui->assetOfGame.SavedLoginData.PlayerId.isEmpty());
        // A successful login swaps the screens a frame later, so one frame has to pass before a
        // panel that is still shown proves anything.
        f.NextFrame();
        EXPECT_TRUE(f.panel->shown());
        EXPECT_FALSE(f.gameSelection.shown());
    }
}

// A second tap (or Enter) before the answer sends nothing; the answer opens the button again.
TEST(LoginRegisterScreen, ASecondTapBeforeTheAnswerSendsNothing)
{
    // "fill" opens the page and types valid values, while "tap" only presses its send button.
    // Keeping them apart lets the steps below repeat a tap without touching the fields.
    const struct {
        const char* page;
        std::function<void(LoginFixture&)> fill;
        std::function<void(LoginFixture&)> tap;
        const char* event;
        const char* refusal;
    } cases[] = {
        {"login", [](LoginFixture& f) { f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1")); },
         [](LoginFixture& f) { f.login().OnLoginButtonTap(); }, "LoginPlayer",
         R"([{"status":"failed","result":"","message":"Invalid username or password."}])"},
        {"registration",
         [](LoginFixture& f) {
             f.login().OnRegisterButtonTap();
             RegisterPanel& r = f.registration();
             r.setInputFieldName(QStringLiteral("Bob Smith"));
             r.setInputFieldUsername(QStringLiteral("bob"));
             r.setInputFieldEmail(QStringLiteral("bob@example.com"));
             r.setInputFieldPassword(QStringLiteral("secret1"));
             r.setInputFieldConfirmPassword(QStringLiteral("secret1"));
         },
         [](LoginFixture& f) { f.registration().OnRegisterButtonTap(); }, "RegisterPlayer",
         R"([{"status":"failed","result":"","message":"This username is taken."}])"},
        {"recovery",
         [](LoginFixture& f) {
             f.login().OnForgotPasswordButtonTap();
             f.recovery().setValidEmail(QStringLiteral("bob@example.com"));
         },
         [](LoginFixture& f) { f.recovery().OnSubmitButtonTap(); }, "playerForgotPassword",
         R"([{"status":"failed","result":"","message":"Try again later."}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        LoginFixture f;
        c.fill(f);
        c.tap(f);
        c.tap(f);
        // Two taps and one request: the second tap came while the first was still waiting for its
        // answer.
        ASSERT_EQ(f.channel.sent.size(), 1u);
        EXPECT_EQ(f.channel.sent[0].event, QString::fromLatin1(c.event));
        f.Answer(c.refusal);
        EXPECT_TRUE(f.dialog().visible());
        f.dialog().OnOkButtonTap();
        // No refill is needed, since a refusal leaves the page open with its fields as they were.
        c.tap(f);
        EXPECT_EQ(f.channel.sent.size(), 2u) << "answered: the next tap sends";

        // An answer that never comes (the loader's timeout resets the app) leaves no dead button.
        f.ui->Reset();
        // The reset went back to the login page, so the page is opened and filled anew. The second
        // request is still unanswered, and the count reaches three only if the reset also ended
        // the waiting for it.
        c.fill(f);
        c.tap(f);
        EXPECT_EQ(f.channel.sent.size(), 3u);
    }
}

TEST(LoginPage, RememberMeDecidesWhatTheNextShowingAndTheNextStartFill)
{
    LoginFixture f;
    // Remember-me on: a reset shows the remembered fields.
    f.TypeLogin(QStringLiteral("Bob"), QStringLiteral("secret1"), true);
    f.login().OnLoginButtonTap();
    f.Answer(kSuccess);
    f.NextFrame();
    f.ui->Reset();
    EXPECT_TRUE(f.login().shown());
    EXPECT_TRUE(f.login().RememberMe());
    // "Bob" was typed, but the field had lower-cased it before it was remembered.
    EXPECT_EQ(f.login().LoginUsername(), QStringLiteral("bob"));
    EXPECT_EQ(f.login().LoginPassword(), QStringLiteral("secret1"));
    EXPECT_FALSE(f.loaderShown());

    // Remember-me off: empty fields, although the password is still held.
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"), false);
    f.login().OnLoginButtonTap();
    f.Answer(kSuccess);
    f.NextFrame();
    f.ui->Reset();
    // The same fixture already went through a login with remember-me on, so the second login has
    // to replace that choice and not merely start without one.
    EXPECT_FALSE(f.login().RememberMe());
    EXPECT_EQ(f.login().LoginUsername(), QString());
    EXPECT_EQ(f.login().LoginPassword(), QString());
}

TEST(LoginPage, TheNextStartFillsTheFieldsOnlyWithRememberMe)
{
    for (bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        LoginFixture f;
        // A save file as an older client wrote it, password included.
        LocalSaveData record{QStringLiteral("Bob"), QStringLiteral("secret1"), remember};
        QFile file(f.save->FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(record.Encode());
        // Closing writes out what is buffered, so that the Build below reads the complete record.
        file.close();
        // Builds the screen a second time to act as a new start: the one made with the fixture
        // came up before this file was written.
        f.Build();
        EXPECT_EQ(f.login().RememberMe(), remember);
        // The name keeps its capital here: filling from the file does not lower-case it, unlike
        // typing into the field.
        EXPECT_EQ(f.login().LoginUsername(), remember ? QStringLiteral("Bob") : QString());
        EXPECT_EQ(f.login().LoginPassword(), remember ? QStringLiteral("secret1") : QString());
    }
}

TEST(LoginPage, BackKeyQuitsOnTheNextFrameUnlessTheLoaderIsShown)
{
    LoginFixture f;
    f.ui->DisplayLoader(QStringLiteral("Reconnecting..."));
    f.login().OnBackKeyPressed();
    // Half a second is far longer than the quit takes in the second part of this test, so a quit
    // that was merely delayed would show up too.
    f.scheduler.Advance(0.5);
    EXPECT_EQ(f.quits, 0);
    EXPECT_EQ(f.ui->loader()->txtMessage(), QStringLiteral("Reconnecting..."));

    f.ui->HideLoader();
    f.login().OnBackKeyPressed();
    // The quit has two steps: the next frame puts up a loader without text, and the quit itself
    // follows within a further 0.1 seconds. Checking the empty text tells this loader from the
    // earlier "Reconnecting..." one.
    f.NextFrame();
    EXPECT_TRUE(f.loaderShown());
    EXPECT_EQ(f.ui->loader()->txtMessage(), QString());
    f.scheduler.Advance(0.1);
    EXPECT_EQ(f.quits, 1);

    // Not on the other pages.
    LoginFixture g;
    g.login().OnRegisterButtonTap();
    // The key is sent to the login page's presenter although registration is showing, so that
    // presenter has to check for itself that its page is up.
    g.login().OnBackKeyPressed();
    g.scheduler.Advance(0.1);
    EXPECT_EQ(g.quits, 0);
    EXPECT_FALSE(g.loaderShown());
}

// --- Screen and pages -----------------------------------------------------------------------

TEST(LoginRegisterScreen, ShowsOnePageAtATimeAndTheVersionWhileShown)
{
    LoginFixture f;
    EXPECT_TRUE(f.panel->txtAppVersionVisible());
    EXPECT_EQ(f.panel->txtAppVersion(), Utility::Instance().GetApplicationVersionWithOS());
    EXPECT_EQ(f.login().txtNewToPokerText(), QStringLiteral("New To " QM_PRODUCT_NAME "?"));
    // Reads all three flags anew on each call. Comparing them together catches two pages shown at
    // once, which a check of the expected page alone would miss.
    auto pages = [&] {
        return std::tuple{f.login().shown(), f.registration().shown(), f.recovery().shown()};
    };
    EXPECT_EQ(pages(), std::tuple(true, false, false));
    f.login().OnRegisterButtonTap();
    EXPECT_EQ(pages(), std::tuple(false, true, false));
    f.registration().OnCancelButtonTap();
    EXPECT_EQ(pages(), std::tuple(true, false, false));
    f.login().OnForgotPasswordButtonTap();
    EXPECT_EQ(pages(), std::tuple(false, false, true));
    // A reset from any page comes back to the login page.
    f.ui->Reset();
    EXPECT_EQ(pages(), std::tuple(true, false, false));
    EXPECT_TRUE(f.panel->ShowLoader());
    // ShowLoader depends on this counter: it is true right after a reset and false once the
    // counter stands at 2.
    f.panel->loginPageFocusCounter = 2;
    EXPECT_FALSE(f.panel->ShowLoader());
}

TEST(RegisterPage, ValidatesInOrderAndClearsTheLineAfterASecondAndAHalf)
{
    // Some rows break several fields and expect only the earliest one: the second lacks a user
    // name, has a bad email and no password, and must report the user name. The last pair differs
    // only in the case of the S, so the passwords are compared case-sensitively.
    struct Case {
        const char *name, *user, *email, *password, *confirm;
        QString line;
    } cases[] = {
        {"", "", "", "", "", M::Register::FirstNameEmpty},
        {"Bob", "", "bad", "", "", M::Register::UsernameEmpty},
        {"Bob", "bob", "", "", "", M::Register::EmailInvalid},
        {"Bob", "bob", "bob@host", "secret1", "secret1", M::Register::EmailInvalid},
        {"Bob", "bob", "bob@host.com", "", "", M::Register::PasswordEmpty},
        {"Bob", "bob", "bob@host.com", "12345", "", M::Register::MinPasswordLength},
        {"Bob", "bob", "bob@host.com", "123456", "", M::Register::ConfirmPasswordEmpty},
        {"Bob", "bob", "bob@host.com", "Secret1", "secret1", M::Register::PasswordNotMatched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        LoginFixture f;
        f.login().OnRegisterButtonTap();
        RegisterPanel& r = f.registration();
        r.setInputFieldName(QString::fromUtf8(c.name));
        r.setInputFieldUsername(QString::fromUtf8(c.user));
        r.setInputFieldEmail(QString::fromUtf8(c.email));
        r.setInputFieldPassword(QString::fromUtf8(c.password));
        r.setInputFieldConfirmPassword(QString::fromUtf8(c.confirm));
        r.OnRegisterButtonTap();
        EXPECT_EQ(r.TxtError(), c.line);
        EXPECT_TRUE(f.channel.sent.empty());
        EXPECT_FALSE(f.loaderShown());
        // The line must survive 1.2 seconds and be gone at 1.2 + 0.2 = 1.4, so clearing it too
        // early fails as surely as clearing it too late.
        f.scheduler.Advance(1.2);
        EXPECT_EQ(r.TxtError(), c.line);
        f.scheduler.Advance(0.2);
        EXPECT_EQ(r.TxtError(), QString());
    }
}

TEST(RegisterPage, SendsTheAccountAndReturnsToLoginOnSuccess)
{
    LoginFixture f;
    f.login().OnRegisterButtonTap();
    RegisterPanel& r = f.registration();
    r.setInputFieldName(QStringLiteral("Bob Smith"));
    r.setInputFieldUsername(QStringLiteral("BobS"));
    // A dot, a hyphen and a two-part ending in one address, all of which the email check has to
    // let through.
    r.setInputFieldEmail(QStringLiteral("bob.smith@mail-host.co.uk"));
    r.setInputFieldPassword(QStringLiteral("secret1"));
    r.setInputFieldConfirmPassword(QStringLiteral("secret1"));
    EXPECT_EQ(r.inputFieldUsername(), QStringLiteral("bobs"));
    r.OnRegisterButtonTap();
    EXPECT_TRUE(f.loaderShown());
    ASSERT_EQ(f.channel.sent.size(), 1u);
    // p refers to an entry inside channel.sent, so it is read only before the next tap, which
    // appends a request and may move the stored ones.
    const QJsonObject& p = f.channel.sent[0].payload;
    EXPECT_EQ(f.channel.sent[0].event, QStringLiteral("RegisterPlayer"));
    EXPECT_EQ(p.value("name").toString(), QStringLiteral("Bob Smith"));
    EXPECT_EQ(p.value("username").toString(), QStringLiteral("bobs"));
    EXPECT_EQ(p.value("email").toString(), QStringLiteral("bob.smith@mail-host.co.uk"));

    // A refusal keeps the page and the fields.
    f.Answer(R"([{"status":"fail","message":"Username already exists."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Username already exists."));
    EXPECT_TRUE(r.shown());
    EXPECT_EQ(r.inputFieldName(), QStringLiteral("Bob Smith"));

    f.dialog().OnOkButtonTap();
    // Sends again without retyping, which works only because the refusal kept the password fields
    // too and opened the button again.
    r.OnRegisterButtonTap();
    f.Answer(R"([{"status":"success","message":"Registered successfully.","result":{"id":7}}])");
    EXPECT_FALSE(f.loaderShown());
    // The success message of the reply is not shown: the return to the login page is the only
    // sign, whereas recovery does show its message.
    EXPECT_FALSE(f.dialog().visible());
    EXPECT_TRUE(f.login().shown());
    EXPECT_FALSE(r.shown());
    EXPECT_TRUE(f.ui->assetOfGame.SavedLoginData.PlayerId.isEmpty()) << "registration does not log in";

    // Shown again, the page starts empty.
    f.login().OnRegisterButtonTap();
    // r still points to the same presenter; it is the showing of the page that clears its fields.
    EXPECT_EQ(r.inputFieldName(), QString());
    EXPECT_EQ(r.inputFieldPassword(), QString());
}

TEST(RegisterPage, WithoutNetworkNothingIsCheckedOrSent)
{
    LoginFixture f;
    f.online = false;
    f.login().OnRegisterButtonTap();
    f.registration().OnRegisterButtonTap();
    // All fields are empty, which online would give the first-name line. Here the network is
    // tested before the fields, the reverse of the login page's order.
    EXPECT_EQ(f.registration().TxtError(), QString());
    EXPECT_EQ(f.dialog().txtTitle(), M::NoInternetConnection);
    EXPECT_FALSE(f.loaderShown());
    EXPECT_TRUE(f.channel.sent.empty());
}

TEST(EmailTest, AcceptsWordCharactersOfAnyScriptAndTwoOrThreeLetterEndings)
{
    // The part after the last dot must have two or three letters, so "host.io" passes while
    // "host.c" and "host.info" do not. The newline row matters because a plain $ in a Qt regular
    // expression also matches just before a final newline. The escaped bytes are UTF-8. A hex
    // escape swallows every hex digit after it, so a new row must not put a letter from a to f
    // directly behind one.
    struct Case {
        const char* email;
        bool valid;
    } cases[] = {
        {"first.last-name@my-host.com", true},
        {"a_b@host.org", true},
        {"user@host.com.au", true},
        {"user@host.co.uk", true},
        {"jos\xc3\xa9@ex\xc3\xa4mple.de", true}, // letters of other scripts
        {"\xe7\x8e\x8b@\xe4\xbe\x8b\xe5\xad\x90.com", true},
        {"user123@host.io", true},
        {"", false},
        {"user@host", false},      // no ending
        {"user@host.c", false},    // one-letter ending
        {"user@host.info", false}, // four-letter ending
        {"user@host.com.", false},
        {"@host.com", false},
        {"us er@host.com", false},
        {"user@host.com\n", false}, // the whole text must match
        {"user@@host.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.email)), c.valid) << c.email;
}

TEST(RecoveryPage, InvalidEmailShowsForASecondAndAHalfAndSendsNothing)
{
    LoginFixture f;
    f.login().OnForgotPasswordButtonTap();
    f.recovery().setValidEmail(QStringLiteral("bob@host"));
    f.recovery().OnSubmitButtonTap();
    EXPECT_EQ(f.recovery().ErrorText(), M::Register::EmailInvalid);
    EXPECT_TRUE(f.channel.sent.empty());
    f.scheduler.Advance(1.4);
    EXPECT_EQ(f.recovery().ErrorText(), QString());

    f.online = false;
    // This address is valid, so the tap passes the email check and is stopped by the missing
    // network alone.
    f.recovery().setValidEmail(QStringLiteral("bob@host.com"));
    f.recovery().OnSubmitButtonTap();
    EXPECT_EQ(f.dialog().txtTitle(), M::NoInternetConnection);
    EXPECT_TRUE(f.channel.sent.empty());
}

TEST(RecoveryPage, SuccessClearsTheRememberedPasswordInMemoryOnly)
{
    LoginFixture f;
    // Logged in once with remember-me: the password is remembered in memory and the record.
    f.TypeLogin(QStringLiteral("bob"), QStringLiteral("secret1"), true);
    f.login().OnLoginButtonTap();
    f.Answer(kSuccess);
    f.NextFrame();
    f.ui->Reset();

    f.login().OnForgotPasswordButtonTap();
    f.recovery().setValidEmail(QStringLiteral("bob@example.com"));
    f.recovery().OnSubmitButtonTap();
    EXPECT_FALSE(f.loaderShown()) << "recovery shows no loader";
    // The count includes the login at the top of the test, so the recovery request is at index 1.
    ASSERT_EQ(f.channel.sent.size(), 2u);
    EXPECT_EQ(f.channel.sent[1].event, QStringLiteral("playerForgotPassword"));
    EXPECT_EQ(f.channel.sent[1].payload.value("email").toString(), QStringLiteral("bob@example.com"));

    // A refusal is shown and changes nothing.
    f.Answer(R"([{"status":"fail","message":"Email not registered."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Email not registered."));
    EXPECT_TRUE(f.recovery().shown());
    EXPECT_EQ(f.ui->assetOfGame.SavedLoginData.password, QStringLiteral("secret1"));

    f.recovery().OnSubmitButtonTap();
    f.Answer(R"([{"status":"success","message":"Please check your mail."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Please check your mail."));
    EXPECT_TRUE(f.login().shown());
    EXPECT_EQ(f.recovery().ValidEmail(), QString());
    // Recovery clears only the login data held in memory. The two checks that follow set this
    // apart from the save record, which is left alone, and from the login page, which had been
    // filled with "secret1" by the reset and must now be empty.
    EXPECT_EQ(f.ui->assetOfGame.SavedLoginData.password, QString());
    EXPECT_EQ(f.save->Record().password, QStringLiteral("secret1")) << "the save record keeps its copy";
    EXPECT_EQ(f.login().LoginPassword(), QString()) << "the login page shows what is remembered now";
}

TEST(LoginPage, ThePasswordNeverReachesTheLog)
{
    QStringList lines;
    Log::Sink previous = Log::SetSink([&](const QString& l) { lines << l; });
    {
        // The inner block destroys the fixture while the sink is still in place, so lines written
        // during its teardown are examined as well.
        LoginFixture f;
        f.TypeLogin(QStringLiteral("bob"), QStringLiteral("pw-Zq81x"), true);
        f.login().OnLoginButtonTap();
        f.Answer(kSuccess);
        // No frame has run since the answer, so the login panel is still up and the registration
        // page can be used in the same fixture.
        f.login().OnRegisterButtonTap();
        f.registration().setInputFieldName(QStringLiteral("Bob"));
        f.registration().setInputFieldUsername(QStringLiteral("bob"));
        f.registration().setInputFieldEmail(QStringLiteral("bob@host.com"));
        f.registration().setInputFieldPassword(QStringLiteral("pw-Zq81x"));
        f.registration().setInputFieldConfirmPassword(QStringLiteral("pw-Zq81x"));
        f.registration().OnRegisterButtonTap();
        f.Answer(R"([{"status":"success","message":""}])");
    }
    // The sink holds a reference to the local list, so it must be taken out before this test
    // returns.
    Log::SetSink(std::move(previous));
    // Without a single captured line the loop below would pass without having checked anything.
    EXPECT_FALSE(lines.isEmpty());
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains(QStringLiteral("pw-Zq81x"))) << l.toStdString();
}

} // namespace
