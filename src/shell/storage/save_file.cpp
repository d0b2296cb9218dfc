/*
 * Converts the remembered login to and from its binary form and splits it between two places: the
 * file holds the user name and flag, the credential store holds the password. LoadGame() joins the
 * two into m_record and the shared login. Saving goes the other way, with SyncPassword() bringing
 * the store up to date and WriteFile() writing a copy without the password. The shared State
 * remembers what the store is believed to hold, so unchanged passwords cause no store traffic.
 * LoadGame() has to run first, because SaveGame() does nothing until the file exists.
 */
#include "shell/storage/save_file.h"

#include "core/log.h"
#include "shell/platform/credential_store.h"
#include "shell/storage/nrbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>


namespace {

// Object ids must be unique within one stream. The root id appears in both the header and the
// class record, which is how a reader finds the root; the library id ties the class to its library
// record.
constexpr qint32 kRootId = 1;
constexpr qint32 kHeaderId = -1;
constexpr qint32 kLibraryId = 2;
constexpr qint32 kFirstStringId = 3;

const QString kUsername = QStringLiteral("Username");
const QString kPassword = QStringLiteral("password");
const QString kRememberMe = QStringLiteral("isRememberMe");

// A text member: null, or a string. Any other kind of value is damage.
bool TakeText(const Nrbf::ClassObject& object, const QString& name, std::optional<QString>& out)
{
    // A missing member and a null one both clear `out` and succeed. False is kept for a value of
    // the wrong kind, which makes Decode() reject the whole file.
    const Nrbf::Value* v = object.Find(name);
    if (!v || v->kind == Nrbf::Value::Kind::Null) {
        out.reset();
        return true;
    }
    if (v->kind != Nrbf::Value::Kind::Text)
        return false;
    out = v->text;
    return true;
}

} // namespace

QByteArray LocalSaveData::Encode() const
{
    using Nrbf::BinaryType;
    Nrbf::Writer w;
    w.Header(kRootId, kHeaderId);
    w.Library(kLibraryId, QLatin1StringView(SaveLoad::kLibraryName).toString());
    // The declaration fixes the order of the values: they carry no names of their own, so the
    // records written below must follow this same sequence.
    w.ClassWithMembersAndTypes(kRootId, u"LocalSaveData",
                               {{kUsername, BinaryType::String},
                                {kPassword, BinaryType::String},
                                {kRememberMe, BinaryType::Primitive, Nrbf::PrimitiveType::Boolean}},
                               kLibraryId);
    // Each string is an object of its own; ids follow on from the root's, in member order.
    qint32 nextId = kFirstStringId;
    // With both texts present they get ids 3 and 4. With a null user name the password gets 3,
    // since a null record takes no id.
    for (const std::optional<QString>* text : {&Username, &password}) {
        if (*text)
            w.String(nextId++, **text);
        else
            w.Null();
    }
    w.Boolean(isRememberMe);
    w.MessageEnd();
    return w.Bytes();
}

std::optional<LocalSaveData> LocalSaveData::Decode(QByteArrayView bytes)
{
    const std::optional<Nrbf::ClassObject> object = Nrbf::ReadRootClass(bytes);
    if (!object)
        return std::nullopt;
    LocalSaveData record;
    if (!TakeText(*object, kUsername, record.Username) || !TakeText(*object, kPassword, record.password))
        return std::nullopt;
    // An absent flag leaves the default false, but a flag of another kind counts as damage, as
    // with the texts.
    if (const Nrbf::Value* v = object->Find(kRememberMe)) {
        if (v->kind != Nrbf::Value::Kind::Boolean)
            return std::nullopt;
        record.isRememberMe = v->boolean;
    }
    return record;
}

// What the credential store holds, as far as this object knows, and whether the store's absence
// has been reported. Pending store callbacks hold it weakly.
struct SaveLoad::State {
    std::optional<QString> stored; // the stored password; empty text: nothing stored; none: unknown
    bool unavailableReported = false;

    void ReportUnavailable(const QString& why)
    {
        if (unavailableReported)
            return;
        unavailableReported = true;
        Log::Debug(QStringLiteral("Credential store not available, the password is kept for this "
                                  "session only: ")
                   + why);
    }
};

QString SaveLoad::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// State sits behind a shared_ptr so that store callbacks can hold a weak_ptr to it and notice when
// this object has gone.
SaveLoad::SaveLoad(LoginSaved& login, CredentialStore* store, QString folder)
    : m_login(login), m_store(store), m_folder(std::move(folder)), m_state(std::make_shared<State>())
{
}

SaveLoad::~SaveLoad() = default;

QString SaveLoad::FilePath() const
{
    return m_folder + QLatin1Char('/') + QLatin1StringView(kFileName);
}

void SaveLoad::RemoveStaleTemporaries()
{
    // QSaveFile writes "<name>.XXXXXX" (six letters or digits) and renames it over the file; a
    // process killed between the two leaves it behind, the file itself whole.
    static const QRegularExpression temporary(
        QStringLiteral("^") + QRegularExpression::escape(QLatin1StringView(kFileName)) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir folder(m_folder);
    // The wildcard only narrows the listing and the expression below decides.
    // "QuillmarkSavedData.dat.aB3xY9" is removed, while "QuillmarkSavedData.dat.bak" has three
    // characters after the dot and stays. Hidden files are not listed unless asked for.
    const QStringList names = folder.entryList(QStringList{QLatin1StringView(kFileName) + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (folder.remove(name))
            Log::Debug(QStringLiteral("Removed a save file left unfinished: ") + name);
    }
}

void SaveLoad::LoadGame()
{
    RemoveStaleTemporaries();
    const QString path = FilePath();
    if (!QFileInfo::exists(path)) {
        Log::Debug(QStringLiteral("File Does Not Exist"));
        // The file has to be created here, because SaveGame() skips a missing file and later saves
        // would otherwise never be written.
        WriteFile(m_record);
        // A password left in the store by an earlier installation has no file to belong to.
        SyncPassword(m_record.password);
        return;
    }

    LocalSaveData record;
    bool readOk = false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Reading one byte past the limit tells a full file from an oversized one: 65536 bytes are
        // accepted, while 65537 mean the file is too large and it is treated as unreadable.
        const QByteArray bytes = file.read(kMaxFileSize + 1);
        file.close();
        if (bytes.size() <= kMaxFileSize) {
            if (std::optional<LocalSaveData> decoded = LocalSaveData::Decode(bytes)) {
                record = std::move(*decoded);
                readOk = true;
            }
        }
    }
    if (!readOk)
        Log::Debug(QStringLiteral("Save file could not be read, starting with an empty record"));

    const QString key = QLatin1StringView(kCredentialKey).toString();
    // Takes the place of the store's answer when m_store is null, so both branches below handle a
    // single result type.
    const auto unavailable = CredentialStore::Result{
        CredentialStore::Status::Unavailable, {}, QStringLiteral("no credential store on this device")};
    if (record.password && !record.password->isEmpty()) {
        // Written by an older client: the file holds the password itself. It is the remembered
        // password; move it into the store and take it out of the file.
        const QString secret = *record.password;
        // This waits for the answer, unlike SyncPassword(), because the file still holds the only
        // lasting copy of the password until the store confirms the write.
        const CredentialStore::Result r = m_store
                                              ? WaitForResult([&](CredentialStore::Callback done) { m_store->Write(key, secret, done); },
                                                              m_storeTimeoutMs)
                                              : unavailable;
        // Only a confirmed write lets WriteFile() blank the password on disk. After a failure or a
        // timeout the file stays as it was, and the password still reaches the record and the
        // login below.
        if (r.status == CredentialStore::Status::Ok) {
            m_state->stored = secret;
            WriteFile(record);
        } else {
            m_state->ReportUnavailable(r.error);
        }
    } else if (record.password) {
        // The empty text: a password, if any, is in the store.
        const CredentialStore::Result r = m_store
                                              ? WaitForResult([&](CredentialStore::Callback done) { m_store->Read(key, done); },
                                                              m_storeTimeoutMs)
                                              : unavailable;
        switch (r.status) {
        case CredentialStore::Status::Ok:
            record.password = r.value;
            m_state->stored = r.value;
            break;
        case CredentialStore::Status::NotFound:
            // Known to be empty, so a later save without a password need not ask the store to
            // remove anything.
            m_state->stored = QString();
            break;
        case CredentialStore::Status::Unavailable:
            m_state->ReportUnavailable(r.error);
            break;
        }
    }

    // The record keeps the real password in memory; only the copy on disk is blanked. A null text
    // stays null in the record but becomes empty in the login, whose fields are given plain
    // strings.
    m_record = record;
    m_login.Username = record.Username.value_or(QString());
    m_login.password = record.password.value_or(QString());
    m_login.isRememberMe = record.isRememberMe;
}

void SaveLoad::Save(const LocalSaveData& record)
{
    m_record = record;
    SaveGame();
}

void SaveLoad::SaveGame()
{
    if (!QFileInfo::exists(FilePath()))
        return;
    SyncPassword(m_record.password);
    WriteFile(m_record);
}

bool SaveLoad::WriteFile(const LocalSaveData& record)
{
    // Works on a copy so the caller's record, usually m_record itself, keeps its password. Null
    // stays null, and any other password becomes the empty text that sends the next LoadGame() to
    // the store.
    LocalSaveData onDisk = record;
    if (onDisk.password && !onDisk.password->isEmpty())
        onDisk.password = QString(QLatin1StringView(""));

    if (!QDir().mkpath(m_folder)) {
        Log::Debug(QStringLiteral("Save file could not be written: cannot create ") + m_folder);
        return false;
    }
    // Written to a temporary file in the same folder and renamed over the old one, so a crash
    // mid-write leaves the previous file whole.
    QSaveFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        Log::Debug(QStringLiteral("Save file could not be written: ") + file.errorString());
        return false;
    }
    file.write(onDisk.Encode());
    // QSaveFile remembers an earlier write error and commit() then fails, so the result of write()
    // needs no check of its own. Until commit() succeeds the old file stays in place.
    if (!file.commit()) {
        Log::Debug(QStringLiteral("Save file could not be written: ") + file.errorString());
        return false;
    }
    return true;
}

void SaveLoad::SyncPassword(const std::optional<QString>& password)
{
    // Null and empty both mean that no password should be stored, and both take the removal path
    // below.
    const QString secret = password.value_or(QString());
    const QString key = QLatin1StringView(kCredentialKey).toString();
    std::weak_ptr<State> weak = m_state;

    if (!secret.isEmpty()) {
        // Skips the store only when its content is known and equal. An unknown state always leads
        // to a write.
        if (m_state->stored && *m_state->stored == secret)
            return;
        if (!m_store) {
            m_state->ReportUnavailable(QStringLiteral("no credential store on this device"));
            return;
        }
        // Assumed stored before the answer arrives, so a second save with the same password in the
        // meantime queues no second write. The callback returns the state to unknown on failure,
        // which makes the next save try again.
        m_state->stored = secret;
        // Captures no `this`: the answer may come after this object is destroyed, when weak.lock()
        // yields null and the answer is dropped.
        m_store->Write(key, secret, [weak, secret](const CredentialStore::Result& r) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state)
                return;
            if (r.status == CredentialStore::Status::Ok) {
                state->stored = secret;
            } else {
                state->stored.reset();
                state->ReportUnavailable(r.error);
            }
        });
        return;
    }

    if (m_state->stored && m_state->stored->isEmpty())
        return;
    if (!m_store) {
        m_state->stored = QString(); // nothing can have been stored
        return;
    }
    m_state->stored = QString();
    m_store->Remove(key, [weak](const CredentialStore::Result& r) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        // NotFound is as good as Ok here, since either way nothing is left under the key. Only an
        // unreachable store leaves its content unknown.
        if (r.status == CredentialStore::Status::Unavailable) {
            state->stored.reset();
            state->ReportUnavailable(r.error);
        } else {
            state->stored = QString();
        }
    });
}
