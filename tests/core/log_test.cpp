/*
 * Checks which lines the log writes, when it writes them and which values it masks. Lines go
 * either to an installed sink, which CapturedLog collects, or to Qt's logging category, which
 * CategoryOutput catches through a message handler. The secret payloads run through both routes,
 * so masking is tested on each. Sink, filter rules and message handler belong to the whole
 * process, so CategoryOutput must live in a narrow scope and end before the next one starts.
 */
#include "core/log.h"
#include "support/recording_channel.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

namespace {

// Catches what reaches Qt's message output, with no sink installed and the category's debug
// output set by filter rules, as a run without a test sink writes its log.
class CategoryOutput {
public:
    explicit CategoryOutput(bool debugOn)
    {
        // Removes the sink so that lines go on to the category, and keeps the old one for the
        // destructor.
        previousSink_ = Log::SetSink({});
        QLoggingCategory::setFilterRules(debugOn ? QStringLiteral("quillmark.debug=true") : QStringLiteral("quillmark.debug=false"));
        // Set before the handler is installed, since the handler finds its object only through
        // this pointer.
        current_ = this;
        previousHandler_ = qInstallMessageHandler(&CategoryOutput::Handle);
    }
    // Takes the handler out before clearing the pointer it uses. The filter rules are emptied, not
    // put back to earlier ones.
    ~CategoryOutput()
    {
        qInstallMessageHandler(previousHandler_);
        current_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
        Log::SetSink(std::move(previousSink_));
    }
    // "debug: <line>" or "warning: <line>", lines of the "quillmark" category only.
    QStringList lines;

    // The run's own switches decide otherwise.
    static bool Overridden()
    {
        // Qt applies QT_LOGGING_RULES after the rules set in code, so they could not be relied on.
        // A variable counts as soon as it is set, even to an empty value.
        return qEnvironmentVariableIsSet("QUILLMARK_DEBUG_LOG") || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Other categories are dropped, so messages from Qt itself don't disturb the line counts.
        // qstrcmp also copes with a null category.
        if (!current_ || qstrcmp(context.category, "quillmark") != 0)
            return;
        const char* kind = type == QtDebugMsg ? "debug: " : type == QtWarningMsg ? "warning: "
                                                                                 : "other: ";
        current_->lines << QString::fromLatin1(kind) + message;
    }
    // A message handler is a plain function pointer without user data, so the object is reached
    // through this static; only one can collect at a time.
    static inline CategoryOutput* current_ = nullptr;
    Log::Sink previousSink_;
    QtMessageHandler previousHandler_ = nullptr;
};

// Off, nothing of a debug line is written (and a caller that asks Enabled() builds nothing);
// failures are written all the same; on, every line is; a test sink reads every line whatever the
// category says.
TEST(Log, DebugLinesAreWrittenOnlyWhileSwitchedOnAndFailuresAlways)
{
    if (CategoryOutput::Overridden())
        GTEST_SKIP() << "the log is switched by this run's environment";
    {
        // The braces end this object's life before the next one switches debug output on.
        CategoryOutput off(false);
        EXPECT_FALSE(Log::Enabled());
        Log::Debug(QStringLiteral("a debug line"));
        Log::Request(u"GetStacks", QStringLiteral("{}"));
        Log::Received(u"PlayerAction", QStringLiteral("[{}]"));
        Log::Error(u"OnPlayerActionReceived", QStringLiteral("playerId: expected string"));
        // Of the four calls only the error gets through: requests and received packets are debug
        // lines too.
        EXPECT_EQ(off.lines, QStringList{QStringLiteral("warning: Error at !! OnPlayerActionReceived : playerId: expected string")});
        CapturedLog sink;
        // An installed sink makes Enabled() true although the category's debug output is still
        // off.
        EXPECT_TRUE(Log::Enabled());
        Log::Debug(QStringLiteral("read by the sink"));
        EXPECT_EQ(sink.lines, QStringList{QStringLiteral("read by the sink")});
    }
    {
        CategoryOutput on(true);
        EXPECT_TRUE(Log::Enabled());
        Log::Debug(QStringLiteral("a debug line"));
        Log::Request(u"GetStacks", QStringLiteral("{}"));
        EXPECT_EQ(on.lines, (QStringList{QStringLiteral("debug: a debug line"), QStringLiteral("debug: Emit GetStacks : {}")}));
    }
}

TEST(Log, RequestLineHasThePrefixEventAndPayload)
{
    CapturedLog log;
    Log::Request(u"GetStacks", QStringLiteral(R"({"playerId":"p1","productName":"Q"})"));
    // Stops the test if the line is missing, because indexing an empty list below would be out of
    // range.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], QStringLiteral(R"(Emit GetStacks : {"playerId":"p1","productName":"Q"})"));
}

TEST(Log, ErrorLinesNameTheOperation)
{
    CapturedLog log;
    Log::Error(u"OnPlayerActionReceived");
    // Without a detail the line ends after the operation, with no colon. value(0) gives an empty
    // string if nothing was logged, so the check fails cleanly.
    EXPECT_EQ(log.lines.value(0), QStringLiteral("Error at !! OnPlayerActionReceived"));
}

struct SecretCase {
    const char* payload;
    const char* secret; // must not appear in the line
};

// Each payload runs once through both tests below, so a new SecretCase is tested on the sink and
// on the category.
class PasswordsNeverReachTheLog : public ::testing::TestWithParam<SecretCase> {};

TEST_P(PasswordsNeverReachTheLog, InRequestAndReceivedLines)
{
    const SecretCase c = GetParam();
    CapturedLog log;
    Log::Request(u"LoginPlayer", QString::fromUtf8(c.payload));
    Log::Received(u"ack", QString::fromUtf8(c.payload));
    // Without this count an empty log would pass, as the loop would check nothing.
    ASSERT_EQ(log.lines.size(), 2);
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QString::fromUtf8(c.secret))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("******"))) << line.toStdString();
    }
}

// The same lines written to the category, switched on, as a developer's run writes them.
TEST_P(PasswordsNeverReachTheLog, InLinesWrittenToTheCategory)
{
    if (CategoryOutput::Overridden())
        GTEST_SKIP() << "the log is switched by this run's environment";
    const SecretCase c = GetParam();
    CategoryOutput output(true);
    Log::Request(u"LoginPlayer", QString::fromUtf8(c.payload));
    Log::Received(u"ack", QString::fromUtf8(c.payload));
    ASSERT_EQ(output.lines.size(), 2);
    for (const QString& line : output.lines) {
        EXPECT_FALSE(line.contains(QString::fromUtf8(c.secret))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("******"))) << line.toStdString();
    }
}

// The values are chosen to upset a simple search for the closing quote: escaped quotes and
// backslashes, a space before the colon, a bare number, a nested object, a missing end quote and
// non-ASCII letters. The search for "pass" is case-sensitive, so it finds the values and not the
// key names, which spell it with a capital P.
INSTANTIATE_TEST_SUITE_P(Payloads, PasswordsNeverReachTheLog, ::testing::Values(SecretCase{R"({"username":"ann","password":"hunter22","forceLogin":false})", "hunter22"}, SecretCase{R"({"playerId":"p","newPassword":"n3wpass","verifyNewPassword":"n3wpass","oldPassword":"0ldpass"})", "pass"}, SecretCase{R"({"password" : "with \"quote\" inside"})", "inside"}, SecretCase{R"({"password":"back\\slash","x":1})", "slash"}, SecretCase{R"({"password":123456})", "123456"}, SecretCase{R"(["ack",{"nested":{"password":"deep-secret"}}])", "deep"}, SecretCase{R"({"password":"unterminated)", "unterminated"}, SecretCase{R"({"password":"caf\u00e9-ünï"})", "ünï"}));

TEST(Log, NonSecretKeysThatMerelyContainTheWordAreKept)
{
    // Keys are matched whole, so the text must come back unchanged.
    EXPECT_EQ(Log::MaskSecrets(QStringLiteral(R"({"passwordHint":"blue","isPasswordProtected":true})")),
              QStringLiteral(R"({"passwordHint":"blue","isPasswordProtected":true})"));
}

// A key is masked in log lines exactly when IsSecretKey names it a secret.
TEST(Log, TheMaskedKeysAreTheSecretKeys)
{
    // The match is exact and case-sensitive: password is masked, Password and passwordHint are
    // not.
    const struct {
        const char* key;
        bool secret;
    } cases[] = {
        {"password", true},
        {"oldPassword", true},
        {"newPassword", true},
        {"verifyNewPassword", true},
        {"sessionToken", true},
        {"Password", false},
        {"passwordHint", false},
        {"session", false},
        {"sessionTokenAge", false},
        {"username", false},
    };
    for (const auto& c : cases) {
        const QString key = QLatin1String(c.key);
        // Payload and masked text are built from the same key, so masking may replace the value
        // and nothing else.
        const QString payload = QStringLiteral(R"({"%1":"v4lue-of-it"})").arg(key);
        const QString masked = QStringLiteral(R"({"%1":"******"})").arg(key);
        // Both functions are checked on the same key, so a name added to only one of them makes
        // the test fail.
        EXPECT_EQ(Log::IsSecretKey(key), c.secret) << c.key;
        EXPECT_EQ(Log::MaskSecrets(payload), c.secret ? masked : payload) << c.key;
    }
}

} // namespace
