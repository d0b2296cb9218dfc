// Remember-me through the real credential store (the Secret Service): the password typed at
// login fills the field at the next start and never reaches the save file.
//
// scripts/test.sh runs the suites in a private D-Bus session with an unlocked keyring and sets
// QM_TEST_TMP; there the store must work. By hand without such a session the test is skipped.
#include "login_fixture.h"

#include "shell/platform/credential_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

namespace {

constexpr int kWaitMs = 30000; // generous: the machine is shared

TEST(RememberedPassword, SurvivesARestartThroughTheCredentialStoreOnly)
{
    KeychainCredentialStore keychain(QStringLiteral("QuillmarkLoginTest-%1-%2")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(QRandomGenerator::global()->generate()));
    const auto probe = WaitForResult(
        [&](CredentialStore::Callback done) { keychain.Read(QStringLiteral("probe"), done); }, kWaitMs);
    if (probe.status == CredentialStore::Status::Unavailable) {
        if (qEnvironmentVariableIsSet("QM_TEST_TMP"))
            FAIL() << "credential store unreachable: " << probe.error.toStdString();
        GTEST_SKIP() << "no credential store in this session: " << probe.error.toStdString();
    }

    LoginFixture f;
    f.store = &keychain;
    f.Build();
    f.TypeLogin(QStringLiteral("Bob"), QStringLiteral("pw-7Hq2x"), true);
    f.login().OnLoginButtonTap();
    f.Answer(R"([{"status":"success","result":{"username":"bob","playerId":"p-1"}}])");
    f.NextFrame();
    ASSERT_TRUE(f.gameSelection.shown());

    f.Build(); // the next start
    EXPECT_TRUE(f.login().RememberMe());
    EXPECT_EQ(f.login().LoginUsername(), QStringLiteral("bob"));
    EXPECT_EQ(f.login().LoginPassword(), QStringLiteral("pw-7Hq2x"));
    QFile file(f.save->FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("pw-7Hq2x"));

    WaitForResult([&](CredentialStore::Callback done) { keychain.Remove(SaveLoad::kCredentialKey, done); },
                  kWaitMs);
}

} // namespace
