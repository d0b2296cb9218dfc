// The password, user-name and chip-transfer dialogs: their checks in order (a failure sends
// nothing), what they send, what changes only after "success" (the remembered password, the
// saved and shown name, the balance everywhere through the refresh), a second tap while the
// request is out, and the passwords kept out of the log.
#include "account_fixture.h"

#include <QFile>

namespace {

using namespace account_test;

// The channel finds requests by comparing these strings exactly. A misspelled one would make Count
// return 0, and a "sends nothing" check would then pass without testing anything.
const QString kChangePassword = QStringLiteral("playerChangePassword");
const QString kChangeUsername = QStringLiteral("ChangeUsername");
const QString kTransfer = QStringLiteral("TransferChips");
const QString kProfile = QStringLiteral("Playerprofile");

// --- Password --------------------------------------------------------------------------------

TEST(ChangePassword, ChecksItsFieldsInOrderAndSendsNothingOnAFailure)
{
    // Rows with more than one fault pin the order of the checks. With all three fields empty the
    // current password is reported, and an empty new password beside a good confirmation is
    // reported as empty, not as too short. The length rule covers the new password and the
    // confirmation alike: five characters in either one give the same message.
    const struct {
        const char *current, *fresh, *confirmation, *message;
    } cases[] = {
        {"", "", "", "Password is empty."},
        {"", "abcdef", "abcdef", "Password is empty."},
        {"old-secret", "", "", "New password is empty."},
        {"old-secret", "", "abcdef", "New password is empty."},
        {"old-secret", "abcdef", "", "Confirm password is empty."},
        {"old-secret", "abcde", "abcdef", "Password must be at least 6 characters."},
        {"old-secret", "abcdef", "abcde", "Password must be at least 6 characters."},
        {"x", "abcde", "abcde", "Password must be at least 6 characters."}, // the current one is not measured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new fixture per row keeps the count at zero to start with and leaves no message from
        // the row before.
        AccountFixture f;
        f.OpenProfile();
        // The argument opens the dialog with true and closes it with false.
        f.profile().ChangePasswordBtnTap(true);
        f.password().setOldPassword(QString::fromUtf8(c.current));
        f.password().setNewPassword(QString::fromUtf8(c.fresh));
        f.password().setConfirmPassword(QString::fromUtf8(c.confirmation));
        f.password().UpdatePasswordBtnTap();
        EXPECT_EQ(f.password().txtMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.channel.Count(kChangePassword), 0);
        EXPECT_TRUE(f.password().shown());
    }
}

// The dialog does not compare the new password with its confirmation. Six characters in each are
// enough to send, and both go out under their own keys.
TEST(ChangePassword, TwoDifferentEntriesOfSixAreSentForTheServerToJudge)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangePasswordBtnTap(true);
    f.password().setOldPassword(QStringLiteral("old-secret"));
    f.password().setNewPassword(QStringLiteral("abcdef"));
    f.password().setConfirmPassword(QStringLiteral("ghijkl"));
    f.password().UpdatePasswordBtnTap();
    EXPECT_EQ(f.password().txtMessage(), QString());
    // The pointer leads into the channel's vector, which may move its elements at the next Emit.
    // The arguments are therefore read before the answer is given, since an answer may cause more
    // requests.
    const Emitted* sent = f.channel.Last(kChangePassword);
    ASSERT_NE(sent, nullptr);
    // The whole JSON text is compared, so the key names, their order and the single object inside
    // an array are all fixed by this test.
    EXPECT_EQ(sent->args.toStdString(),
              R"([{"playerId":"p-1","newPassword":"abcdef","verifyNewPassword":"ghijkl",)"
              R"("oldPassword":"old-secret","productName":"Quillmark Poker"}])");

    // The server's refusal: shown, the dialog stays open, nothing remembered changes.
    f.channel.Answer(kChangePassword, R"([{"status":"failed","result":null,"message":"Password not matched."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Password not matched."));
    EXPECT_TRUE(f.password().shown());
    // The session's copy and the credential store's entry are separate, so both are checked for
    // the old value.
    EXPECT_EQ(f.saved().password, QStringLiteral("old-secret"));
    EXPECT_EQ(f.store.entries.value(kCredentialKey), QStringLiteral("old-secret"));
}

TEST(ChangePassword, SuccessMakesTheConfirmationTheRememberedPasswordInTheCredentialStoreOnly)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangePasswordBtnTap(true);
    f.password().setOldPassword(QStringLiteral("old-secret"));
    f.password().setNewPassword(QStringLiteral("new-secret-1"));
    f.password().setConfirmPassword(QStringLiteral("new-secret-1"));
    f.password().UpdatePasswordBtnTap();
    // The test raises the loader by hand. The check after the answer then shows that the answer
    // took it down, not that it was never up.
    f.ui.DisplayLoader(QString());
    f.channel.Answer(kChangePassword, R"([{"status":"success","result":"","message":"Your password has been changed."}])");

    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Your password has been changed."));
    EXPECT_FALSE(f.password().shown());
    EXPECT_EQ(f.saved().password, QStringLiteral("new-secret-1"));
    EXPECT_EQ(f.store.entries.value(kCredentialKey), QStringLiteral("new-secret-1"));
    // The next start fills the login with the new password; the file never holds it.
    EXPECT_EQ(f.Reloaded().password, QStringLiteral("new-secret-1"));
    // Reloaded builds a new SaveLoad over the same folder and store, so it reads what was written
    // and not the session's memory. The name must survive a change of password.
    EXPECT_EQ(f.Reloaded().Username, QStringLiteral("bob"));
    QFile file(f.save->FilePath());
    // This has to be an ASSERT: a file that failed to open would read as empty, and the check that
    // the password is absent would pass for the wrong reason.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("new-secret-1"));

    // The dialog opens empty again.
    f.profile().ChangePasswordBtnTap(true);
    EXPECT_EQ(f.password().oldPassword(), QString());
    EXPECT_EQ(f.password().newPassword(), QString());
    EXPECT_EQ(f.password().confirmPassword(), QString());
}

TEST(ChangePassword, WithoutRememberMeOnlyTheSessionsCopyChanges)
{
    AccountFixture f;
    // The flag changes in the session data after the fixture has already saved the record with
    // remember-me on.
    f.saved().isRememberMe = false;
    f.OpenProfile();
    f.profile().ChangePasswordBtnTap(true);
    f.password().setOldPassword(QStringLiteral("old-secret"));
    f.password().setNewPassword(QStringLiteral("new-secret-1"));
    f.password().setConfirmPassword(QStringLiteral("new-secret-1"));
    f.password().UpdatePasswordBtnTap();
    // Taken just before the answer, so the comparison covers what the answer causes and leaves out
    // whatever the fixture's setup did with the store.
    const int storeOperations = f.store.operations;
    f.channel.Answer(kChangePassword, R"([{"status":"success","result":"","message":"Changed."}])");
    EXPECT_EQ(f.saved().password, QStringLiteral("new-secret-1"));
    EXPECT_EQ(f.store.operations, storeOperations);
}

TEST(ChangePassword, ASecondTapWhileTheChangeIsOutSendsNothing)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangePasswordBtnTap(true);
    f.password().setOldPassword(QStringLiteral("old-secret"));
    f.password().setNewPassword(QStringLiteral("new-secret-1"));
    f.password().setConfirmPassword(QStringLiteral("new-secret-1"));
    f.password().UpdatePasswordBtnTap();
    // No answer has come in between, so the first request is still out and the count must stay at
    // 1.
    f.password().UpdatePasswordBtnTap();
    EXPECT_EQ(f.channel.Count(kChangePassword), 1);

    // Refused: the player may try again at once.
    f.channel.Answer(kChangePassword, R"([{"status":"failed","message":"Your current password is incorrect."}])");
    // The fields still hold their entries after a refusal, so the tap sends again without
    // refilling them. This second request is left unanswered on purpose for the step below.
    f.password().UpdatePasswordBtnTap();
    EXPECT_EQ(f.channel.Count(kChangePassword), 2);

    // An answer that never comes does not keep the button dead past a new opening.
    f.profile().ChangePasswordBtnTap(false);
    f.profile().ChangePasswordBtnTap(true);
    // Opening the dialog empties its fields. Without filling them again the tap would stop at the
    // first check, and the count would stay at 2 whatever the state of the button.
    f.password().setOldPassword(QStringLiteral("old-secret"));
    f.password().setNewPassword(QStringLiteral("new-secret-1"));
    f.password().setConfirmPassword(QStringLiteral("new-secret-1"));
    f.password().UpdatePasswordBtnTap();
    EXPECT_EQ(f.channel.Count(kChangePassword), 3);
}

TEST(ChangePassword, NoPasswordReachesTheLog)
{
    // Declared before the fixture, so it is built first and destroyed last and spans the fixture's
    // whole life.
    CapturedLog log;
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangePasswordBtnTap(true);
    // The quote and the backslash are escaped in JSON, so the payload holds Old\"Qz7\\word.
    // Masking that looked for the typed text, or that stopped at the first quote, would leave Qz7
    // in the log.
    f.password().setOldPassword(QStringLiteral("Old\"Qz7\\word"));
    f.password().setNewPassword(QStringLiteral("n3w-pässword"));
    // Each field gets its own text, so a failure below tells which one leaked. The confirmation
    // differs from the new password, which does not stop the request.
    f.password().setConfirmPassword(QStringLiteral("c0nfirm-pass"));
    f.password().UpdatePasswordBtnTap();
    f.channel.Answer(kChangePassword, R"([{"status":"failed","message":"Password not matched."}])");
    // The transfer request carries a password too, under another key, so it goes through the same
    // check.
    f.profile().TransferChips(true);
    f.transfer().setReceiver(QStringLiteral("alice"));
    f.transfer().setChipsAmount(QStringLiteral("5"));
    f.transfer().setPassword(QStringLiteral("tr4nsfer-pass"));
    f.transfer().SubmitButtonTap();
    f.channel.Answer(kTransfer, R"([{"status":"failed","message":"Incorrect password."}])");

    // Both requests must have been logged once. Otherwise the search for the secrets would pass on
    // a log that has no requests in it.
    ASSERT_EQ(log.Matching(QStringLiteral("Emit playerChangePassword :")).size(), 1);
    ASSERT_EQ(log.Matching(QStringLiteral("Emit TransferChips :")).size(), 1);
    // Short pieces without quotes, backslashes or accented letters, so they match whether the log
    // holds the text escaped or plain.
    for (const char* secret : {"Qz7", "n3w-p", "c0nfirm", "tr4nsfer"}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log.Has(QString::fromUtf8(secret)));
    }
}

// --- User name -------------------------------------------------------------------------------

TEST(ChangeUsername, TheFieldIsLowerCasedAndAnEmptyOrUnchangedNameSendsNothing)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeUsernameBtnTap(true);
    f.username().UpdateUsernameBtnTap();
    EXPECT_EQ(f.username().txtMessage(), QStringLiteral("Username is empty."));
    EXPECT_TRUE(f.username().shown());

    // The current name, typed in capitals: lower-cased, the same, closed without a request.
    f.username().setNewUsername(QStringLiteral("BoB"));
    // The field itself already holds the lower-cased name before the tap.
    EXPECT_EQ(f.username().newUsername(), QStringLiteral("bob"));
    f.username().UpdateUsernameBtnTap();
    EXPECT_FALSE(f.username().shown());
    // Covers both taps above, the one on the empty field and the one with the unchanged name.
    EXPECT_EQ(f.channel.Count(kChangeUsername), 0);

    // Opening again clears the field and the message line.
    f.profile().ChangeUsernameBtnTap(true);
    EXPECT_EQ(f.username().newUsername(), QString());
    EXPECT_EQ(f.username().txtMessage(), QString());
}

TEST(ChangeUsername, SuccessRenamesEverywhereAndWritesTheSaveFile)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeUsernameBtnTap(true);
    f.username().setNewUsername(QStringLiteral("Robert"));
    f.username().UpdateUsernameBtnTap();
    EXPECT_EQ(f.channel.Payload(kChangeUsername).value(u"newUsername").toString(), QStringLiteral("robert"));
    // If the handler read the field when the answer arrives, "typed-after" would end up in the
    // saved name, the header and the file.
    f.username().setNewUsername(QStringLiteral("typed-after")); // the answer is about the name sent

    f.ui.DisplayLoader(QString());
    f.channel.Answer(kChangeUsername, R"([{"status":"success","result":"","message":"Your username is now robert."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Your username is now robert."));
    EXPECT_FALSE(f.username().shown());
    EXPECT_EQ(f.saved().Username, QStringLiteral("robert"));
    // The header records each call, so equality with a one-item list also proves that it was told
    // exactly once.
    EXPECT_EQ(f.header.shown, QStringList{QStringLiteral("robert")});
    // No profile answer follows the rename, so this text cannot come from a refresh.
    EXPECT_EQ(f.profile().txtUsername(), QStringLiteral("robert"));
    const LocalSaveData record = f.Reloaded();
    EXPECT_EQ(record.Username, QStringLiteral("robert"));
    EXPECT_EQ(record.password, QStringLiteral("old-secret")); // the rest of the record as it was
    EXPECT_TRUE(record.isRememberMe);
}

TEST(ChangeUsername, ARefusalIsShownAndChangesNothing)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().ChangeUsernameBtnTap(true);
    f.username().setNewUsername(QStringLiteral("alice"));
    f.username().UpdateUsernameBtnTap();
    f.channel.Answer(kChangeUsername, R"([{"status":"failed","result":null,"message":"This username is taken."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("This username is taken."));
    // A refused name leaves the dialog open for another try, whereas a refused transfer closes its
    // own.
    EXPECT_TRUE(f.username().shown());
    EXPECT_EQ(f.saved().Username, QStringLiteral("bob"));
    EXPECT_TRUE(f.header.shown.isEmpty());
    EXPECT_EQ(f.Reloaded().Username, QStringLiteral("bob"));
}

// --- Chip transfer ---------------------------------------------------------------------------

void FillTransfer(AccountFixture& f, const char* receiver, const char* amount, const char* password)
{
    // The receiver is lower-cased on its way in: "BOB" is compared and sent as "bob".
    f.transfer().setReceiver(QString::fromUtf8(receiver));
    f.transfer().setChipsAmount(QString::fromUtf8(amount));
    f.transfer().setPassword(QString::fromUtf8(password));
}

TEST(TransferChips, ChecksItsFieldsInOrderAndSendsNothingOnAFailure)
{
    // Order again shows in rows with two faults: an amount of 0 with an empty password reports the
    // amount. "inf" and "nan" have rows of their own because number parsers may accept them as
    // doubles, unlike "ten". An empty password has no message of its own and gets the one about
    // length.
    const struct {
        const char *receiver, *amount, *password, *message;
    } cases[] = {
        {"", "", "", "Username is empty."},
        {"", "10", "secret", "Username is empty."},
        {"alice", "", "", "Chips amount is empty."},
        {"alice", "ten", "secret", "Chips amount is not a number."},
        {"alice", "inf", "secret", "Chips amount is not a number."},
        {"alice", "nan", "secret", "Chips amount is not a number."},
        {"alice", "0", "", "Chips amount should greater than 0"},
        {"alice", "-5", "secret", "Chips amount should greater than 0"},
        {"alice", "10", "", "Password must be at least 6 characters."},
        {"alice", "10", "12345", "Password must be at least 6 characters."},
        {"bob", "10", "secret", "You can not transfer chips to yourself."},
        {"BOB", "10", "secret", "You can not transfer chips to yourself."}, // lower-cased while typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AccountFixture f;
        f.OpenProfile();
        f.profile().TransferChips(true);
        FillTransfer(f, c.receiver, c.amount, c.password);
        f.transfer().SubmitButtonTap();
        EXPECT_EQ(f.transfer().txtMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.channel.Count(kTransfer), 0);
        // The loader goes up after the checks, so a failed one must not leave it covering the
        // dialog.
        EXPECT_FALSE(f.loaderShown());
        EXPECT_TRUE(f.transfer().shown());
    }
}

TEST(TransferChips, TheOwnNameIsCaughtOnlyAsSavedExactly)
{
    // A saved name with capitals never equals the lower-cased receiver: the server refuses it.
    AccountFixture f;
    // The profile answer in OpenProfile says "bob". It must leave this saved name alone, or the
    // receiver would match it and nothing would be sent.
    f.saved().Username = QStringLiteral("Bob");
    f.OpenProfile();
    f.profile().TransferChips(true);
    FillTransfer(f, "BOB", "10", "secret");
    f.transfer().SubmitButtonTap();
    EXPECT_EQ(f.transfer().txtMessage(), QString());
    EXPECT_EQ(f.channel.Count(kTransfer), 1);
}

TEST(TransferChips, SuccessRefreshesTheBalanceAtOnceAndCloses)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().TransferChips(true);
    FillTransfer(f, "Alice", "", "secret");
    f.transfer().SubmitButtonTap();
    EXPECT_EQ(f.transfer().txtMessage(), QStringLiteral("Chips amount is empty."));
    // Just the amount is filled in; the receiver and the password must have survived the failed
    // tap.
    f.transfer().setChipsAmount(QStringLiteral("12.5"));
    f.transfer().SubmitButtonTap();
    EXPECT_EQ(f.transfer().txtMessage(), QString()); // cleared once every check passes
    // Submitting raises the loader by itself here, so the test does not need to.
    EXPECT_TRUE(f.loaderShown());
    EXPECT_EQ(f.channel.Last(kTransfer)->args.toStdString(),
              R"([{"playerId":"p-1","password":"secret","receiver":"alice","chips":12.5,"productName":"Quillmark Poker"}])");

    // Opening the profile has already sent requests of this event, so the test looks at the
    // difference.
    const int profileRequests = f.channel.Count(kProfile);
    f.channel.Answer(kTransfer, R"([{"status":"success","result":"","message":"12.50 chips have been sent to alice."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("12.50 chips have been sent to alice."));
    EXPECT_FALSE(f.transfer().shown());
    // The refresh runs now, not at its next 12-second round.
    ASSERT_EQ(f.channel.Count(kProfile), profileRequests + 1);
    // The new balance is the server's figure, 1000 less the 12.5 sent. Answer takes the latest
    // request of the event, so without the ASSERT above it could answer the one from the opening
    // again.
    f.channel.Answer(kProfile, R"([{"status":"success","result":{"username":"bob","chips":987.5}}])");
    // 987.5 is exact in binary, so a plain comparison of doubles is enough.
    EXPECT_EQ(f.saved().chips, 987.5);
    // The label follows through the refresher's chipsChanged signal, which the fixture connects to
    // the profile tab, and shows two decimals.
    EXPECT_EQ(f.profile().txtBalance(), QStringLiteral("Balance : 987.50"));
}

TEST(TransferChips, ARefusalIsShownClosesAndRefreshesNothing)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().TransferChips(true);
    // 5000 is more than the 1000 the player holds, yet the dialog sends it: the balance is left to
    // the server to check.
    FillTransfer(f, "alice", "5000", "secret");
    f.transfer().SubmitButtonTap();
    const int profileRequests = f.channel.Count(kProfile);
    f.channel.Answer(kTransfer, R"([{"status":"failed","result":null,"message":"You do not have enough chips."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("You do not have enough chips."));
    EXPECT_FALSE(f.transfer().shown());
    EXPECT_EQ(f.channel.Count(kProfile), profileRequests);
    EXPECT_EQ(f.saved().chips, 1000);
}

TEST(TransferChips, ASecondTapWhileTheTransferIsOutSendsNoSecondTransfer)
{
    AccountFixture f;
    f.OpenProfile();
    f.profile().TransferChips(true);
    FillTransfer(f, "alice", "100", "secret");
    f.transfer().SubmitButtonTap();
    // A second request here would move the chips twice, so the tap must do nothing until the
    // answer is in.
    f.transfer().SubmitButtonTap();
    EXPECT_EQ(f.channel.Count(kTransfer), 1);

    f.channel.Answer(kTransfer, R"([{"status":"success","result":"","message":"Sent."}])");
    f.profile().TransferChips(true);
    FillTransfer(f, "alice", "100", "secret");
    f.transfer().SubmitButtonTap();
    // One from before the answer and one after it: the answer has freed the button for a new
    // transfer.
    EXPECT_EQ(f.channel.Count(kTransfer), 2);
}

} // namespace
