#include "core/log.h"
#include "support/recording_channel.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(Log, RequestLineHasThePrefixEventAndPayload)
{
    CapturedLog log;
    Log::Request(u"GetStacks", QStringLiteral(R"({"playerId":"p1","productName":"Q"})"));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], QStringLiteral(R"(Emit GetStacks : {"playerId":"p1","productName":"Q"})"));
}

TEST(Log, ErrorLinesNameTheOperation)
{
    CapturedLog log;
    Log::Error(u"OnPlayerActionReceived");
    EXPECT_EQ(log.lines.value(0), QStringLiteral("Error at !! OnPlayerActionReceived"));
}

struct SecretCase {
    const char* payload;
    const char* secret; // must not appear in the line
};

class PasswordsNeverReachTheLog : public ::testing::TestWithParam<SecretCase> {};

TEST_P(PasswordsNeverReachTheLog, InRequestAndReceivedLines)
{
    const SecretCase c = GetParam();
    CapturedLog log;
    Log::Request(u"LoginPlayer", QString::fromUtf8(c.payload));
    Log::Received(u"ack", QString::fromUtf8(c.payload));
    ASSERT_EQ(log.lines.size(), 2);
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QString::fromUtf8(c.secret))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("******"))) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, PasswordsNeverReachTheLog, ::testing::Values(SecretCase{R"({"username":"ann","password":"hunter22","forceLogin":false})", "hunter22"}, SecretCase{R"({"playerId":"p","newPassword":"n3wpass","verifyNewPassword":"n3wpass","oldPassword":"0ldpass"})", "pass"}, SecretCase{R"({"password" : "with \"quote\" inside"})", "inside"}, SecretCase{R"({"password":"back\\slash","x":1})", "slash"}, SecretCase{R"({"password":123456})", "123456"}, SecretCase{R"(["ack",{"nested":{"password":"deep-secret"}}])", "deep"}, SecretCase{R"({"password":"unterminated)", "unterminated"}, SecretCase{R"({"password":"caf\u00e9-ünï"})", "ünï"}));

TEST(Log, NonSecretKeysThatMerelyContainTheWordAreKept)
{
    EXPECT_EQ(Log::MaskSecrets(QStringLiteral(R"({"passwordHint":"blue","isPasswordProtected":true})")),
              QStringLiteral(R"({"passwordHint":"blue","isPasswordProtected":true})"));
}

// A key is masked in log lines exactly when IsSecretKey names it a secret.
TEST(Log, TheMaskedKeysAreTheSecretKeys)
{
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
        const QString payload = QStringLiteral(R"({"%1":"v4lue-of-it"})").arg(key);
        const QString masked = QStringLiteral(R"({"%1":"******"})").arg(key);
        EXPECT_EQ(Log::IsSecretKey(key), c.secret) << c.key;
        EXPECT_EQ(Log::MaskSecrets(payload), c.secret ? masked : payload) << c.key;
    }
}

} // namespace
