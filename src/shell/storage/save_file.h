#pragma once
// The save file: the remembered login (user name, password, remember-me), one LocalSaveData
// object in the binary object format [MS-NRBF], in "QuillmarkSavedData.dat" in the app's
// private data folder.
//
// The password never reaches the file. Whenever the record holds a password, the file's
// password member is the empty text and the password itself lives in the credential store
// under kCredentialKey; a cleared password deletes it there. A file written by an older client
// with the password in it is still read, and its password is moved to the store at once (the
// file is rewritten without it) when the store is reachable.
//
// Threading: everything runs on the main thread. LoadGame() is complete when it returns: it
// waits for the credential store's answer in a local event loop (at most StoreTimeoutMs()), so
// call it where that is harmless, at start-up before the login screen shows its fields and
// before the connection opens. SaveGame() never waits: it writes the file at once and hands the
// password to the store, which finishes on its own; store operations keep their order.
//
// Where no credential store is reachable the password is kept only in memory for the session,
// and one log line says so (once per SaveLoad).
#include "shell/storage/login_saved.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

class CredentialStore;

// The save record. Texts may be null (absent) as well as empty.
struct LocalSaveData {
    std::optional<QString> Username;
    std::optional<QString> password;
    bool isRememberMe = false;

    bool operator==(const LocalSaveData&) const = default;

    // The record's file form: exactly these three members, texts as given (null or text).
    QByteArray Encode() const;
    // Reads a file's bytes; nothing when the bytes are damaged. Members are taken by name, so
    // their order does not matter; a missing member stays empty.
    static std::optional<LocalSaveData> Decode(QByteArrayView bytes);
};

class SaveLoad {
public:
    static constexpr char kFileName[] = "QuillmarkSavedData.dat";
    static constexpr char kCredentialKey[] = "remembered-password";
    // The code module named in the file's library record.
    static constexpr char kLibraryName[] =
        "Quillmark, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // A save file is a few hundred bytes; anything larger than this is not read.
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    // The app's private data folder (QStandardPaths::AppDataLocation).
    static QString DefaultFolder();

    // `login` receives the loaded members; `store` keeps the password and may be null (no store
    // on this device). Both must outlive this object.
    SaveLoad(LoginSaved& login, CredentialStore* store, QString folder = DefaultFolder());
    ~SaveLoad();

    // Start-up. First removes what an interrupted save left beside the file (its temporary
    // copy, written before the rename that replaces the file). Without a save file: logs
    // "File Does Not Exist" and creates it with the current record (empty at that point). With
    // one: reads it into the record (Record()) and into the saved login's Username, password
    // and isRememberMe; a damaged or unreadable file reads as the empty record and is replaced
    // at the next save.
    void LoadGame();

    // The save record as last loaded or saved; this object is its one owner.
    const LocalSaveData& Record() const { return m_record; }
    // Makes `record` the save record and saves it (SaveGame).
    void Save(const LocalSaveData& record);

    // Rewrites the file with the record when the file exists; does nothing when it does not.
    // The password goes to the credential store when it changed, and is deleted there when it
    // was cleared.
    void SaveGame();

    QString FilePath() const;
    QString Folder() const { return m_folder; }

    int StoreTimeoutMs() const { return m_storeTimeoutMs; }
    void SetStoreTimeoutMs(int ms) { m_storeTimeoutMs = ms; }

private:
    struct State;

    bool WriteFile(const LocalSaveData& record);
    void RemoveStaleTemporaries();
    void SyncPassword(const std::optional<QString>& password);

    LoginSaved& m_login;
    LocalSaveData m_record;
    CredentialStore* m_store;
    QString m_folder;
    int m_storeTimeoutMs = 10000;
    // Shared with the store's pending callbacks, which may outlive this object.
    std::shared_ptr<State> m_state;
};
