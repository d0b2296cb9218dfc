// The login screen of the app's QML module over the real presenters, offscreen: the fields show and edit the
// presenters' values, the pages follow the presenter, and screenshots go to
// <build>/screenshots/account/ for review.
#include "login_fixture.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The shell's layering as the app has it: the screen, then the loader, then the dialog in front.
constexpr char kStage[] = R"(
import QtQuick
import QtQuick.Window
import Quillmark.Views
import Quillmark.Shell as Shell
import Quillmark.Account as Account
Window {
    id: stage
    required property Account.LoginRegisterPanel loginRegisterPanel
    required property Shell.UIManager ui
    width: 1280; height: 720; visible: true; color: "black"
    LoginScreen { panel: stage.loginRegisterPanel }
    LoaderOverlay { loader: stage.ui.loader }
    MessageDialog { dialog: stage.ui.messagePanel }
}
)";

// Shows the QML stage over the presenters of a LoginFixture, so a test can act on one side and
// look at the other. SetUp must succeed before a helper is used, as they all go through window.
class LoginScreenView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before setData, which compiles the stage and looks up its imports along this
        // path.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kStage, QUrl(QStringLiteral("qrc:/login_stage.qml")));
        // Both properties are declared as required in kStage, so they have to be supplied at
        // creation; without them no object is made.
        object.reset(component.createWithInitialProperties({
            {QStringLiteral("loginRegisterPanel"), QVariant::fromValue(f.panel.get())},
            {QStringLiteral("ui"), QVariant::fromValue(f.ui.get())},
        }));
        ASSERT_TRUE(object) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    }

    // Searches all descendants by objectName and gives null when there is none, so callers check
    // the result before using it.
    QQuickItem* Find(const char* name)
    {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // The page cards fade; wait until the named one is fully in and the others are gone.
    void WaitForPage(const char* name)
    {
        QQuickItem* page = Find(name);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(page) << name;
        // qWaitFor keeps processing events while it polls, which lets the fades run. Ten seconds
        // is just the upper limit; it returns as soon as the condition holds.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const char* other : {"loginPage", "registerPage", "recoveryPage"})
                if (Find(other) != page && Find(other)->isVisible())
                    return false;
            return page->opacity() == 1.0;
        },
                                    10000));
    }
    // The text input inside a FormField.
    QQuickItem* Input(const char* field)
    {
        QQuickItem* item = Find(field);
        return item ? item->property("input").value<QQuickItem*>() : nullptr;
    }
    void Shot(const QString& name)
    {
        const QString dir = QStringLiteral(QM_BINARY_DIR "/screenshots/account");
        QDir().mkpath(dir);
        // Let the short fades and switch animations settle; nothing is asserted on time.
        QTest::qWait(400);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        // Equal sizes presuppose a device pixel ratio of 1, because grabWindow returns device
        // pixels.
        EXPECT_EQ(image.size(), window->size());
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name));
    }

    // Members are destroyed in reverse order: first the QML objects, then the engine, then the
    // presenters they refer to. Keep the fixture declared first.
    LoginFixture f;
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    // Points to the same object that the member above owns, so it must not be deleted separately.
    QQuickWindow* window = nullptr;
};

TEST_F(LoginScreenView, TypedUserNameIsLowerCasedAndTheLineShowsTheFailure)
{
    WaitForPage("loginPage");
    QQuickItem* user = Input("LoginUsername");
    ASSERT_TRUE(user);
    // Key events sent to the window go to the item with focus.
    user->forceActiveFocus();
    for (char c : {'B', 'o', 'B'})
        QTest::keyClick(window, c);
    // Checks both directions: the typed text reached the presenter in lower case, and the input
    // then took over the presenter's value.
    EXPECT_EQ(f.login().LoginUsername(), QStringLiteral("bob"));
    EXPECT_EQ(user->property("text").toString(), QStringLiteral("bob"));

    f.login().OnLoginButtonTap();
    QQuickItem* line = Find("txtMessage");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("text").toString(), Constants::Messages::Login::PasswordEmpty);

    // A reset empties the field the player typed into.
    f.ui->Reset();
    // Nobody has logged in during this test, so the reset has no remembered name to fill in.
    EXPECT_EQ(user->property("text").toString(), QString());
    EXPECT_EQ(Find("txtAppVersion")->property("text").toString(), f.panel->txtAppVersion());
}

TEST_F(LoginScreenView, Screenshots)
{
    WaitForPage("loginPage");
    f.TypeLogin(QStringLiteral("river_queen"), QStringLiteral("secret1"), true);
    Shot(QStringLiteral("login.png"));

    f.login().OnRegisterButtonTap();
    WaitForPage("registerPage");
    f.registration().setInputFieldName(QStringLiteral("Ada Lovelace"));
    f.registration().setInputFieldUsername(QStringLiteral("ada"));
    // The address has no ending and is therefore invalid. The email is checked before the
    // passwords, so these can stay empty and the email line still appears.
    f.registration().setInputFieldEmail(QStringLiteral("ada@engine"));
    f.registration().OnRegisterButtonTap();
    ASSERT_EQ(Find("TxtError")->property("text").toString(), Constants::Messages::Register::EmailInvalid);
    Shot(QStringLiteral("login_register_error.png"));

    f.login().OnForgotPasswordButtonTap();
    WaitForPage("recoveryPage");
    Shot(QStringLiteral("login_recovery.png"));

    f.registration().OnCancelButtonTap();
    WaitForPage("loginPage");
    f.TypeLogin(QStringLiteral("river_queen"), QStringLiteral("secret1"));
    f.login().OnLoginButtonTap();
    f.Answer(R"([{"status":"fail","message":"alreadyLogin"}])");
    ASSERT_TRUE(f.dialog().visible());
    Shot(QStringLiteral("login_dialog.png"));

    // The dialog lies in front of the loader, so it has to be closed before the loader can be
    // photographed.
    f.dialog().OnNegativeButtonTap();
    f.ui->DisplayLoader(QStringLiteral("Reconnecting..."));
    Shot(QStringLiteral("login_loader.png"));
}

TEST_F(LoginScreenView, PagesFitOtherPhoneSizes)
{
    WaitForPage("loginPage");
    // The shapes run from 1560 / 720, about 2.17 to 1, to 800 / 600, about 1.33 to 1.
    const QSize sizes[] = {{1560, 720}, {960, 540}, {1280, 800}, {800, 600}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        // A resize can take effect later, so the content must have the new size before any page is
        // measured.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); }, 10000));
        // All three pages are measured, although only the login page is showing.
        for (const char* name : {"loginPage", "registerPage", "recoveryPage"}) {
            QQuickItem* page = Find(name);
            // Mapping to the scene takes scaling and position into account, so the page is
            // measured as it appears in the window.
            const QRectF onScreen = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(onScreen))
                << name << " at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x"
                << onScreen.height();
        }
    }
    // The loop ended at 800 by 600, so the wide size is set again for the picture.
    window->resize(1560, 720);
    Shot(QStringLiteral("login_wide.png"));
}

} // namespace
