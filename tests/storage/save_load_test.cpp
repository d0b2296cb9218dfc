// The save file's life cycle: first start, saves after login and logout, restarts, damaged and
// old files, and where the remembered password goes.
#include "shell/storage/save_file.h"
#include "storage_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The entry under which SaveLoad keeps the password. The tests look it up in the store directly,
// without going through SaveLoad.
const QString kKey = QString::fromLatin1(SaveLoad::kCredentialKey);
const QString kUnavailable = QStringLiteral("Credential store not available");

// A text that is present but empty, as opposed to std::nullopt, which the file holds as a null
// member.
QString Empty()
{
    return QString(QLatin1StringView(""));
}

// Every test gets its own temporary folder, in-memory store and log. Several SaveLoad objects in
// one test share them, which is how a restart of the app is played out.
class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Two levels that SetUp leaves uncreated, so that a first start has to make them and a save
    // that should do nothing can be checked for leaving no folder behind.
    QString Folder() const { return dir.path() + QStringLiteral("/data/app"); }
    QString FilePath() const { return Folder() + QStringLiteral("/QuillmarkSavedData.dat"); }

    QByteArray FileBytes() const
    {
        QFile f(FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void PutFile(const QByteArray& bytes) const
    {
        // QFile does not create folders, and these tests write the file before any SaveLoad has
        // run.
        QDir().mkpath(Folder());
        QFile f(FilePath());
        // Truncating matters where files of different lengths follow one another: no tail of a
        // longer one may remain. The data is flushed when f goes out of scope, before the caller
        // loads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A new run of the app: fresh in-memory records, then the start-up load; `restartedRecord`
    // is the save record it loaded.
    LoginSaved Restart(CredentialStore* withStore)
    {
        // Declared before the saver, which fills it in during LoadGame, so it outlives the saver.
        LoginSaved login;
        SaveLoad saver(login, withStore, Folder());
        saver.LoadGame();
        // Taken straight after LoadGame with nothing run in between, so a password from the store
        // must already have arrived by then, even when the store answers late.
        restartedRecord = saver.Record();
        return login;
    }

    // The login flow's save: the record as the login screen gives it.
    void SaveLogin(SaveLoad& saver, const QString& user, const QString& password, bool remember)
    {
        saver.Save({user, password, remember});
    }

    LocalSaveData restartedRecord;

    QTemporaryDir dir;
    // Stands in for the system's store and outlives each SaveLoad in a test. Tests set `available`
    // and `deferred` to choose how it behaves, and read `entries` and `operations` to see what was
    // done to it.
    MemoryCredentialStore store;
    LogCatcher log;
};

TEST_F(SaveLoadTest, FirstStartCreatesTheFileWithAnEmptyRecord)
{
    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    saver.LoadGame();

    EXPECT_EQ(saver.FilePath(), FilePath());
    EXPECT_EQ(log.Count(QStringLiteral("File Does Not Exist")), 1);
    // A first start writes null texts, not empty ones. An empty password in the file has a meaning
    // of its own: one is kept elsewhere.
    EXPECT_EQ(LocalSaveData::Decode(FileBytes()), LocalSaveData{});
    EXPECT_EQ(login, LoginSaved{});
    EXPECT_EQ(saver.Record(), LocalSaveData{});

    // The next start finds the file and says nothing about it.
    log.lines.clear();
    EXPECT_EQ(Restart(&store), LoginSaved{});
    EXPECT_EQ(log.Count(QStringLiteral("File Does Not Exist")), 0);
}

TEST_F(SaveLoadTest, WhatAnInterruptedSaveLeftBesideTheFileIsRemovedAtStart)
{
    {
        LoginSaved login;
        SaveLoad saver(login, &store, Folder());
        saver.LoadGame();
        SaveLogin(saver, QStringLiteral("alice"), QStringLiteral("secret-pw"), true);
    }
    // A save writes the new record to "<file>.XXXXXX" and renames it over the file; killed in
    // between, the copy stays (whole, or cut short). Names that only look alike are not ours.
    const QByteArray newer = LocalSaveData{QStringLiteral("bob"), Empty(), false}.Encode();
    // A leftover has the file's full name, a dot and exactly six letters or digits. The other
    // names each miss by one thing: three or seven characters, a dash among the six, no dot before
    // them, or a different file name.
    const QStringList stale = {QStringLiteral("QuillmarkSavedData.dat.GWqleD"), QStringLiteral("QuillmarkSavedData.dat.a1B2c3")};
    const QStringList others = {QStringLiteral("QuillmarkSavedData.dat.bak"), QStringLiteral("QuillmarkSavedData.dat.GWqleD7"),
                                QStringLiteral("QuillmarkSavedData.dat.ab-cd1"), QStringLiteral("QuillmarkSavedData.datxGWqleD"),
                                QStringLiteral("Other.dat.GWqleD")};
    for (const QString& name : stale + others) {
        QFile f(Folder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One leftover is a complete, readable record for bob and the other is cut to 20 bytes,
        // which ends inside the library record. Both must go: being readable does not make a
        // leftover the current save.
        f.write(name == stale[1] ? newer.left(20) : newer);
    }

    const LoginSaved login = Restart(&store);
    EXPECT_EQ(login.Username, QStringLiteral("alice")); // the file as last renamed
    EXPECT_EQ(login.password, QStringLiteral("secret-pw"));
    const QStringList left = QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : stale)
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("QuillmarkSavedData.dat")));
    EXPECT_EQ(log.Count(QStringLiteral("Removed a save file left unfinished")), 2);
}

// LoadGame has to come before Save, since it is what creates the file on a first start. Without
// it, Save touches neither the disk nor the store, so no password is stored without a record that
// goes with it.
TEST_F(SaveLoadTest, SaveWithoutAFileWritesNothing)
{
    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    SaveLogin(saver, QStringLiteral("alice"), QStringLiteral("secret-pw"), true);

    EXPECT_FALSE(QFile::exists(FilePath()));
    EXPECT_FALSE(QDir(Folder()).exists());
    EXPECT_TRUE(store.entries.isEmpty());
}

TEST_F(SaveLoadTest, RememberedLoginComesBackAfterARestart)
{
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "store answers later" : "store answers at once");
        store.deferred = deferred;
        // Sends the second pass through a first start again, so that it does not just find the
        // record saved by the first pass.
        QFile::remove(FilePath());
        LoginSaved login;
        SaveLoad saver(login, &store, Folder());
        saver.LoadGame();
        SaveLogin(saver, QStringLiteral("Alice"), QStringLiteral(u"s\u00e9cret-pw"), true);

        const LoginSaved next = Restart(&store);
        EXPECT_EQ(next.Username, QStringLiteral("Alice")); // as typed, case kept
        EXPECT_EQ(next.password, QStringLiteral(u"s\u00e9cret-pw"));
        EXPECT_TRUE(next.isRememberMe);
        EXPECT_EQ(restartedRecord,
                  (LocalSaveData{QStringLiteral("Alice"), QStringLiteral(u"s\u00e9cret-pw"), true}));
    }
}

TEST_F(SaveLoadTest, PasswordNeverReachesTheFile)
{
    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    saver.LoadGame();
    // The last two characters lie outside ASCII, so the UTF-8 and UTF-16 forms differ and each has
    // to be searched for. The plain "hunter2" below catches the password's start whatever was done
    // to those two.
    const QString secret = QStringLiteral(u"hunter2-\u00fc\u00df");
    SaveLogin(saver, QStringLiteral("bob"), secret, false);

    const QByteArray bytes = FileBytes();
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    // fromRawData makes no copy, so `secret` must stay alive and unchanged during the search. Each
    // of its 10 UTF-16 units takes two bytes, which makes 20.
    EXPECT_FALSE(bytes.contains(QByteArray::fromRawData(reinterpret_cast<const char*>(secret.utf16()),
                                                        secret.size() * 2)));
    EXPECT_FALSE(bytes.contains("hunter2"));
    // The member is the empty text, not null: it says a password is kept elsewhere.
    EXPECT_EQ(LocalSaveData::Decode(bytes), (LocalSaveData{QStringLiteral("bob"), Empty(), false}));
    EXPECT_EQ(store.entries.value(kKey), secret);
    for (const QString& line : log.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("hunter2")));

    // Remember-me off: the record keeps user name and password; the login screen decides.
    const LoginSaved next = Restart(&store);
    EXPECT_FALSE(next.isRememberMe);
    EXPECT_EQ(next.Username, QStringLiteral("bob"));
    EXPECT_EQ(next.password, secret);
}

TEST_F(SaveLoadTest, LogoutClearsTheRecordAndTheStoredPassword)
{
    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    saver.LoadGame();
    SaveLogin(saver, QStringLiteral("carol"), QStringLiteral("pass-1234"), true);
    ASSERT_TRUE(store.entries.contains(kKey));

    // A logout is an ordinary save with empty texts and the flag off. The empty password removes
    // the store's entry instead of writing an empty one.
    SaveLogin(saver, Empty(), Empty(), false);
    EXPECT_FALSE(store.entries.contains(kKey));
    EXPECT_EQ(Restart(&store), LoginSaved{});
}

TEST_F(SaveLoadTest, ChangedPasswordReplacesTheStoredOneAndAnUnchangedOneIsNotRewritten)
{
    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    saver.LoadGame();
    SaveLogin(saver, QStringLiteral("dan"), QStringLiteral("first-pw"), true);
    // The next save changes only the user name. An unchanged count shows that the store is not
    // called at all, so SaveLoad has to know which password it last stored.
    const int afterFirst = store.operations;
    SaveLogin(saver, QStringLiteral("dan2"), QStringLiteral("first-pw"), true); // user name change
    EXPECT_EQ(store.operations, afterFirst);
    SaveLogin(saver, QStringLiteral("dan2"), QStringLiteral("second-pw"), true);
    EXPECT_EQ(store.entries.value(kKey), QStringLiteral("second-pw"));
    EXPECT_EQ(Restart(&store).password, QStringLiteral("second-pw"));
}

TEST_F(SaveLoadTest, FileFromAnOlderClientWithThePasswordIsReadAndTheSecretMoved)
{
    PutFile(LocalSaveData{QStringLiteral("erin"), QStringLiteral("plain-pw"), true}.Encode());

    LoginSaved login;
    SaveLoad saver(login, &store, Folder());
    saver.LoadGame();
    EXPECT_EQ(login.Username, QStringLiteral("erin"));
    EXPECT_EQ(login.password, QStringLiteral("plain-pw"));
    EXPECT_TRUE(login.isRememberMe);
    // The record in memory keeps the password although the file, rewritten during this load, no
    // longer has it.
    EXPECT_EQ(saver.Record().password, QStringLiteral("plain-pw"));

    EXPECT_EQ(store.entries.value(kKey), QStringLiteral("plain-pw"));
    EXPECT_FALSE(FileBytes().contains("plain-pw"));
    // The file has no password left to offer, so this one can only have come from the store.
    EXPECT_EQ(Restart(&store).password, QStringLiteral("plain-pw"));
}

TEST_F(SaveLoadTest, OlderFileStaysAsItIsWhileNoStoreCanTakeThePassword)
{
    const QByteArray old = LocalSaveData{QStringLiteral("erin"), QStringLiteral("plain-pw"), true}.Encode();
    PutFile(old);
    store.available = false;

    LoginSaved login;
    SaveLoad(login, &store, Folder()).LoadGame();
    EXPECT_EQ(login.password, QStringLiteral("plain-pw"));
    // Compared byte for byte: the password may leave the file only once a store has taken it.
    // Blanking it here would destroy the only copy that lasts.
    EXPECT_EQ(FileBytes(), old);
    EXPECT_EQ(log.Count(kUnavailable), 1);
}

TEST_F(SaveLoadTest, WithoutAStoreThePasswordLastsOnlyTheSessionAndThatIsLoggedOnce)
{
    // A null store pointer and a store that reports itself unreachable must lead to the same
    // outcome.
    for (bool noStoreAtAll : {false, true}) {
        SCOPED_TRACE(noStoreAtAll ? "no store object" : "store unreachable");
        QFile::remove(FilePath());
        // The single message is counted per SaveLoad, and each pass makes a new one, so the first
        // pass's lines must not be counted in the second.
        log.lines.clear();
        store.available = false;
        CredentialStore* s = noStoreAtAll ? nullptr : &store;

        LoginSaved login;
        SaveLoad saver(login, s, Folder());
        saver.LoadGame();
        SaveLogin(saver, QStringLiteral("fay"), QStringLiteral("pw-one-1"), true);
        login.password = QStringLiteral("pw-one-1"); // what the login flow keeps in memory
        SaveLogin(saver, QStringLiteral("fay"), QStringLiteral("pw-two-2"), true);
        // The logout in between must not bring the message back for the save that follows.
        SaveLogin(saver, Empty(), Empty(), false);
        SaveLogin(saver, QStringLiteral("fay"), QStringLiteral("pw-three"), true);

        // One message covers the load and all four saves. It is counted before Restart, whose new
        // SaveLoad may report the missing store again.
        EXPECT_EQ(log.Count(kUnavailable), 1);
        // The value set by hand above is still there after a changed password and a logout: Save
        // works on the record it is given and leaves the session's login alone.
        EXPECT_EQ(login.password, QStringLiteral("pw-one-1"));
        // All the passwords used here begin with "pw-", so one search covers them.
        EXPECT_FALSE(FileBytes().contains("pw-"));
        for (const QString& line : log.lines)
            EXPECT_FALSE(line.contains(QStringLiteral("pw-")));

        const LoginSaved next = Restart(s);
        EXPECT_EQ(next.Username, QStringLiteral("fay"));
        EXPECT_TRUE(next.isRememberMe);
        EXPECT_TRUE(next.password.isEmpty());
    }
}

TEST_F(SaveLoadTest, DamagedOrOversizedFileReadsAsEmptyAndIsReplacedAtTheNextSave)
{
    const QByteArray valid = LocalSaveData{QStringLiteral("gus"), Empty(), true}.Encode();
    // A record cut in half, text that was never a record, and a file larger than kMaxFileSize by
    // the length of a valid record. The last still begins and ends like a real one.
    const QByteArray damaged[] = {
        valid.left(valid.size() / 2),
        QByteArray("not a save file at all"),
        valid.left(valid.size() - 1) + QByteArray(SaveLoad::kMaxFileSize, 'x') + "\x0b",
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        PutFile(bytes);
        log.lines.clear();
        LoginSaved login;
        SaveLoad saver(login, &store, Folder());
        saver.LoadGame();
        EXPECT_EQ(login, LoginSaved{});
        EXPECT_EQ(saver.Record(), LocalSaveData{});
        EXPECT_EQ(log.Count(QStringLiteral("Save file could not be read")), 1);

        SaveLogin(saver, QStringLiteral("gus"), Empty(), true);
        // Save accepts an unreadable file as the one to replace. The exact match shows that
        // nothing of the old content is left, even where it was far longer than the new record.
        EXPECT_EQ(FileBytes(), valid);
    }
}

TEST_F(SaveLoadTest, FirstStartDropsAPasswordLeftInTheStoreByAnEarlierInstallation)
{
    // The store lies outside the app's folder, so its entry can outlast the save file. With no
    // file there is no record the password could belong to, and LoadGame removes it.
    store.entries.insert(kKey, QStringLiteral("orphan-pw"));
    LoginSaved login;
    SaveLoad(login, &store, Folder()).LoadGame();
    EXPECT_FALSE(store.entries.contains(kKey));
}

} // namespace
