// The real credential store (QtKeychain over the Secret Service): what is written can be read
// back, across app restarts, and a machine without a reachable store keeps no password.
//
// scripts/test.sh runs the suites inside a private D-Bus session with an unlocked keyring and
// sets QM_TEST_TMP; there the store must work. Run by hand without such a session, the tests
// that need it are skipped.
#include "shell/platform/credential_store.h"
#include "shell/storage/save_file.h"
#include "storage_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000; // generous: the machine is shared

using Status = CredentialStore::Status;

QString UniqueService()
{
    return QStringLiteral("QuillmarkTest-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate());
}

CredentialStore::Result ReadNow(CredentialStore& store, const QString& key)
{
    return WaitForResult([&](CredentialStore::Callback done) { store.Read(key, done); }, kWaitMs);
}
CredentialStore::Result WriteNow(CredentialStore& store, const QString& key, const QString& value)
{
    return WaitForResult([&](CredentialStore::Callback done) { store.Write(key, value, done); }, kWaitMs);
}
CredentialStore::Result RemoveNow(CredentialStore& store, const QString& key)
{
    return WaitForResult([&](CredentialStore::Callback done) { store.Remove(key, done); }, kWaitMs);
}

// Skips the test when no store is reachable outside the test command's session.
#define REQUIRE_KEYRING(store)                                                                    \
    do {                                                                                          \
        const CredentialStore::Result probe = ReadNow(store, QStringLiteral("probe"));            \
        if (probe.status == Status::Unavailable) {                                                \
            if (qEnvironmentVariableIsSet("QM_TEST_TMP"))                                         \
                FAIL() << "credential store unreachable: " << probe.error.toStdString();          \
            GTEST_SKIP() << "no credential store in this session: " << probe.error.toStdString(); \
        }                                                                                         \
    } while (0)

TEST(KeychainCredentialStore, WritesReadsReplacesAndRemoves)
{
    KeychainCredentialStore store(UniqueService());
    REQUIRE_KEYRING(store);
    const QString key = QStringLiteral("remembered-password");

    EXPECT_EQ(ReadNow(store, key).status, Status::NotFound);
    ASSERT_EQ(WriteNow(store, key, QStringLiteral(u"first \u00e9 secret")).status, Status::Ok);
    CredentialStore::Result r = ReadNow(store, key);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.value, QStringLiteral(u"first \u00e9 secret"));

    ASSERT_EQ(WriteNow(store, key, QStringLiteral("second")).status, Status::Ok);
    EXPECT_EQ(ReadNow(store, key).value, QStringLiteral("second"));
    // Another service's entry under the same key is a different secret.
    KeychainCredentialStore other(UniqueService());
    EXPECT_EQ(ReadNow(other, key).status, Status::NotFound);

    EXPECT_EQ(RemoveNow(store, key).status, Status::Ok);
    EXPECT_EQ(ReadNow(store, key).status, Status::NotFound);
    EXPECT_NE(RemoveNow(store, key).status, Status::Unavailable);
}

TEST(KeychainCredentialStore, RememberedPasswordSurvivesARestart)
{
    KeychainCredentialStore store(UniqueService());
    REQUIRE_KEYRING(store);
    QTemporaryDir dir;
    LogCatcher log;

    {
        LoginSaved login;
        SaveLoad saver(login, &store, dir.path());
        saver.LoadGame();
        saver.Save({QStringLiteral("hana"), QStringLiteral("keyring-pw-77"), true}); // the store finishes on its own
    }
    LoginSaved login;
    SaveLoad(login, &store, dir.path()).LoadGame();
    EXPECT_EQ(login.Username, QStringLiteral("hana"));
    EXPECT_EQ(login.password, QStringLiteral("keyring-pw-77"));
    EXPECT_EQ(log.Count(QStringLiteral("Credential store not available")), 0);

    QFile f(dir.path() + QStringLiteral("/QuillmarkSavedData.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("keyring-pw-77"));

    // Logout clears it from the keyring as well.
    SaveLoad(login, &store, dir.path()).Save({QString(QLatin1StringView("")), QString(QLatin1StringView("")), false});
    EXPECT_EQ(ReadNow(store, QString::fromLatin1(SaveLoad::kCredentialKey)).status, Status::NotFound);
}

// Runs in a child process whose session bus address leads nowhere (started by the test below).
TEST(KeychainUnreachableChild, KeepsNoPasswordAndSaysSoOnce)
{
    if (!qEnvironmentVariableIsSet("QM_STORAGE_UNREACHABLE_CHILD"))
        GTEST_SKIP() << "runs only as the child of KeychainCredentialStore.UnreachableStore";
    KeychainCredentialStore store(UniqueService());
    QTemporaryDir dir;
    LogCatcher log;

    LoginSaved login;
    SaveLoad saver(login, &store, dir.path());
    saver.SetStoreTimeoutMs(kWaitMs);
    saver.LoadGame();
    saver.Save({QStringLiteral("ivo"), QStringLiteral("lost-pw-1"), true});
    saver.Save({QStringLiteral("ivo"), QStringLiteral("lost-pw-2"), true});
    // Let the store's answers arrive.
    EXPECT_EQ(ReadNow(store, QStringLiteral("probe")).status, Status::Unavailable);

    LoginSaved next;
    SaveLoad restarted(next, &store, dir.path());
    restarted.SetStoreTimeoutMs(kWaitMs);
    restarted.LoadGame();
    EXPECT_EQ(next.Username, QStringLiteral("ivo"));
    EXPECT_TRUE(next.password.isEmpty());

    EXPECT_EQ(log.Count(QStringLiteral("Credential store not available")), 2); // once per run
    for (const QString& line : log.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("lost-pw")));
}

TEST(KeychainCredentialStore, UnreachableStore)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QM_STORAGE_UNREACHABLE_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/quillmark-test-bus"));
    env.remove(QStringLiteral("DISPLAY")); // no X11 autolaunch of a bus either
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeychainUnreachableChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
