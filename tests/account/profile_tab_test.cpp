// The account panel's tabs and the profile tab: what a showing asks, what the answer fills in
// (and what a refusal leaves alone), the picture, the buttons that depend on the player's
// rights, and which dialogs may open.
#include "account_fixture.h"

namespace {

using namespace account_test;

// The request name shared by the profile tab, which sends it when shown, and the background
// refresh in the last test.
const QString kProfile = QStringLiteral("Playerprofile");

// Each tab sends its own request when it is shown, so the counts on the channel tell a real
// showing from a mere change of the selected number.
TEST(AccountPanel, OpensOnTheProfileTabAndShowsOneTabAtATime)
{
    AccountFixture f;
    f.account->Show();
    EXPECT_EQ(f.account->selectedTab(), MyAccountPanel::kProfileTab);
    EXPECT_TRUE(f.profile().shown());
    EXPECT_EQ(f.channel.Count(kProfile), 1);

    f.account->SelectedOptionButtonTap(MyAccountPanel::kStatisticsTab);
    EXPECT_FALSE(f.profile().shown());
    EXPECT_TRUE(f.account->statistics()->shown());
    EXPECT_EQ(f.channel.Count(QStringLiteral("Leaderboard")), 1);

    f.account->SelectedOptionButtonTap(MyAccountPanel::kPurchaseHistoryTab);
    EXPECT_FALSE(f.account->statistics()->shown());
    EXPECT_TRUE(f.account->purchaseHistory()->shown());

    // Selecting the tab on view shows it afresh: it asks again.
    f.account->SelectedOptionButtonTap(MyAccountPanel::kPurchaseHistoryTab);
    EXPECT_EQ(f.channel.Count(QStringLiteral("purchaseHistory")), 2);

    // 7 belongs to no tab: the one on view is hidden, none takes its place, and the selection
    // reads -1.
    f.account->SelectedOptionButtonTap(7);
    EXPECT_EQ(f.account->selectedTab(), -1);
    EXPECT_FALSE(f.account->purchaseHistory()->shown());

    // Leaves a shown tab for Hide() to close; after the unknown number above there was none.
    f.account->SelectedOptionButtonTap(MyAccountPanel::kProfileTab);
    f.account->Hide();
    EXPECT_FALSE(f.profile().shown());
    EXPECT_FALSE(f.account->statistics()->shown());
    EXPECT_FALSE(f.account->purchaseHistory()->shown());

    // The next opening starts on the profile tab again.
    f.account->Show();
    EXPECT_EQ(f.account->selectedTab(), MyAccountPanel::kProfileTab);
    EXPECT_TRUE(f.profile().shown());
}

TEST(ProfileTab, TheAnswerFillsTheTabAndTheSavedBalance)
{
    AccountFixture f;
    f.account->Show();
    // Compared as JSON objects, so the order of the keys does not matter here.
    EXPECT_EQ(f.channel.Payload(kProfile), QJsonDocument::fromJson(
                                               R"({"playerId":"p-1","productName":"Quillmark Poker"})")
                                               .object());
    // Raised by hand so that the check below proves the answer takes the loader down.
    f.ui.DisplayLoader(QString());
    f.channel.Answer(kProfile, R"([{"status":"success","result":{"playerId":"p-1","email":"bob@example.com",)"
                               R"("username":"bob","avatar":3,"chips":1234567.5},"message":""}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.profile().txtUsername(), QStringLiteral("bob"));
    EXPECT_EQ(f.profile().txtEmail(), QStringLiteral("bob@example.com"));
    EXPECT_TRUE(f.profile().emailRowVisible());
    EXPECT_EQ(f.profile().txtBalance(), QStringLiteral("Balance : 1,234,567.50"));
    // The balance is saved as the plain number, not the formatted text. 1234567.5 has an exact
    // binary form, so comparing for equality is sound.
    EXPECT_EQ(f.saved().chips, 1234567.5);
    EXPECT_EQ(f.profile().pictureSource(), UIManager::AvatarSource(3));
    EXPECT_FALSE(f.dialog().visible());

    // Shown again: the e-mail row is hidden until the answer says there is an address.
    f.account->Hide();
    f.account->Show();
    EXPECT_FALSE(f.profile().emailRowVisible());
    // This answer has no avatar, playerId or message and still counts as a success. The empty
    // address keeps the row hidden, and a whole 5 is shown with two decimals.
    f.channel.Answer(kProfile, R"([{"status":"success","result":{"username":"bob","email":"","chips":5}}])");
    EXPECT_FALSE(f.profile().emailRowVisible());
    EXPECT_EQ(f.profile().txtBalance(), QStringLiteral("Balance : 5.00"));
}

// An answer is applied whole or not at all: "lots" for the chips also keeps the valid name "eve"
// off the tab. A status other than the exact lower-case word is no success either, and without a
// message it opens no dialog.
TEST(ProfileTab, ARefusalOrAnUnreadableAnswerKeepsThePreviousTexts)
{
    struct Case {
        const char* answer;
        // Null when the answer must open no dialog.
        const char* shown;
    };
    const Case cases[] = {
        {R"([{"status":"failed","result":null,"message":"Please log in first."}])", "Please log in first."},
        {R"([{"status":"Success","result":{"username":"eve","chips":1}}])", nullptr}, // not the success word
        {R"([{"status":"success","result":{"username":"eve","chips":"lots"}}])", "Something went wrong."},
        {R"(["no object"])", "Something went wrong."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        AccountFixture f;
        f.OpenProfile();
        // OpenProfile has already filled in "bob" and 1,000; hiding and showing again makes the
        // tab ask once more, so the bad answer meets texts it could overwrite.
        f.account->Hide();
        f.account->Show();
        f.ui.DisplayLoader(QString());
        f.channel.Answer(kProfile, c.answer);
        EXPECT_FALSE(f.loaderShown());
        EXPECT_EQ(f.profile().txtUsername(), QStringLiteral("bob"));
        EXPECT_EQ(f.profile().txtBalance(), QStringLiteral("Balance : 1,000.00"));
        EXPECT_EQ(f.saved().chips, 1000);
        EXPECT_EQ(f.dialog().visible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(f.dialog().txtTitle(), QString::fromUtf8(c.shown));
        }
    }
}

TEST(ProfileTab, ThePictureIsTheServersBuiltInOneOrTheFirstForANumberOutsideTheSet)
{
    const struct {
        int avatar;
        int shown;
    } cases[] = {{0, 0}, {7, 7}, {8, 0}, {99, 0}, {-1, 0}, {-5, 0}};
    // The cases 7 and 8 are the two sides of the edge only while the set has eight pictures. If
    // its size changes, the build stops here instead of the table testing the wrong numbers.
    static_assert(UIManager::kBuiltInAvatarCount == 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.avatar);
        AccountFixture f;
        f.account->Show();
        f.channel.Answer(kProfile, QStringLiteral(R"([{"status":"success","result":{"username":"bob","avatar":%1}}])")
                                       .arg(c.avatar)
                                       .toUtf8()
                                       .constData());
        EXPECT_EQ(f.profile().pictureSource(), UIManager::AvatarSource(c.shown));
    }
}

// The shell's picture wins over the answer: with an own picture set, the server's 4 is ignored. A
// later change in the shell reaches the tab without a new request.
TEST(ProfileTab, ThePlayersOwnPictureStaysWhenTheAnswerNamesTheBuiltInChoice)
{
    AccountFixture f;
    QImage own(10, 10, QImage::Format_RGB32);
    own.fill(Qt::blue);
    f.ui.SetCustomProfilePicAsProfilePic(own);
    // Taken before the tab is shown, so a source altered by the answer could not pass as the
    // expected one.
    const QString ownSource = f.ui.profilePicSource();
    f.account->Show();
    EXPECT_EQ(f.profile().pictureSource(), ownSource);
    f.channel.Answer(kProfile, R"([{"status":"success","result":{"username":"bob","avatar":4}}])");
    EXPECT_EQ(f.profile().pictureSource(), ownSource);

    // The shell's picture changes: the tab follows.
    f.ui.SetProfilePic(5);
    EXPECT_EQ(f.profile().pictureSource(), UIManager::AvatarSource(5));
}

// Adding chips needs in-app purchase and a player who is not on cash: the second row has the
// purchase right and still hides the button. The transfer button matches transferAllowed in each
// row.
TEST(ProfileTab, TheAddChipsAndTransferButtonsFollowThePlayersRights)
{
    const struct {
        bool isCash, inAppPurchase, transferAllowed;
        bool addChips, transfer;
    } cases[] = {
        {false, true, true, true, true},
        {true, true, false, false, false},
        {false, false, true, false, true},
        {true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isCash << c.inAppPurchase << c.transferAllowed);
        AccountFixture f;
        // The rights are set before Show(), so the buttons are checked as the tab first presents
        // them.
        f.saved().isCash = c.isCash;
        f.saved().isInAppPurchaseAllowed = c.inAppPurchase;
        f.ui.isChipsTransferAllowed = c.transferAllowed;
        f.account->Show();
        EXPECT_EQ(f.profile().addChipsButtonVisible(), c.addChips);
        EXPECT_EQ(f.profile().transferChipsButtonVisible(), c.transfer);
        // The transfer dialog is reachable only with the right.
        f.profile().TransferChips(true);
        // TransferChips(true) is called even where the button is hidden: the call itself must
        // refuse, not just the button.
        EXPECT_EQ(f.transfer().shown(), c.transfer);
    }
}

// The four dialogs can be open together, and dialogOpen sums them up: true while at least one is
// shown. Selecting the profile tab again shows it afresh and closes them all.
TEST(ProfileTab, ShowingTheTabClosesItsDialogs)
{
    AccountFixture f;
    f.OpenProfile();
    int openChanges = 0;
    // Counts the signal, which must come only when the sum changes: four openings and four
    // closings make 2 signals, not 8.
    QObject::connect(&f.profile(), &ProfileScreenPanel::dialogOpenChanged, [&] { ++openChanges; });
    f.profile().ChangeAvatarBtnTap(true);
    f.profile().ChangePasswordBtnTap(true);
    f.profile().ChangeUsernameBtnTap(true);
    f.profile().TransferChips(true);
    EXPECT_TRUE(f.avatar().shown() && f.password().shown() && f.username().shown() && f.transfer().shown());
    EXPECT_TRUE(f.profile().dialogOpen());
    f.account->SelectedOptionButtonTap(MyAccountPanel::kProfileTab);
    EXPECT_FALSE(f.avatar().shown() || f.password().shown() || f.username().shown() || f.transfer().shown());
    EXPECT_FALSE(f.profile().dialogOpen());
    EXPECT_EQ(openChanges, 2); // open with the first dialog, closed with the last

    f.profile().ChangePasswordBtnTap(true);
    EXPECT_TRUE(f.profile().dialogOpen());
    f.profile().ChangePasswordBtnTap(false);
    EXPECT_FALSE(f.password().shown());
    EXPECT_FALSE(f.profile().dialogOpen());
}

// While the shell's picture is loading, ChangeAvatarBtnTap does nothing in either direction. The
// refused tap is not remembered: after ProfilePicLoaded the chooser needs a second one.
TEST(ProfileTab, ThePictureChooserWaitsForTheLoginsPicture)
{
    AccountFixture f;
    f.OpenProfile();
    f.ui.SetLoaidngOnProfilePic(); // the login's download is running
    f.profile().ChangeAvatarBtnTap(true);
    EXPECT_FALSE(f.avatar().shown());

    f.ui.ProfilePicLoaded();
    f.profile().ChangeAvatarBtnTap(true);
    EXPECT_TRUE(f.avatar().shown());
    // Nor does it close while a picture is loading.
    f.ui.SetLoaidngOnProfilePic();
    f.profile().ChangeAvatarBtnTap(false);
    EXPECT_TRUE(f.avatar().shown());
}

TEST(ProfileTab, TheBackgroundRefreshWritesTheBalanceAndTheName)
{
    AccountFixture f;
    f.OpenProfile();
    // The tab stays on view and is not shown again, so the new name and balance can only come from
    // the refresher's own request.
    f.refresher.RefreshNow();
    f.channel.Answer(kProfile, R"([{"status":"success","result":{"username":"robert","chips":2500}}])");
    EXPECT_EQ(f.profile().txtBalance(), QStringLiteral("Balance : 2,500.00"));
    EXPECT_EQ(f.profile().txtUsername(), QStringLiteral("robert"));
}

} // namespace
