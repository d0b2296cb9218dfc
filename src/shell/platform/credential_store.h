#pragma once
// The platform's protected credential store: secrets kept encrypted at rest and readable only
// by this app (on the desktop, the Secret Service through QtKeychain).
//
// Every operation is asynchronous, runs on the main thread and reports through its callback
// exactly once (a store may also report at once, inside the call). Operations on one store run
// in the order they were started, so a write followed by a read returns the written value.
//
// Code that must have a result before it goes on (the save file at start-up, before the login
// screen shows its fields) uses WaitForResult(), which runs a local event loop for at most a
// given time. Use it only where re-entering the event loop is harmless.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class CredentialStore {
public:
    enum class Status {
        Ok,          // done; for a read, value holds the secret
        NotFound,    // the store works but holds nothing under the key
        Unavailable, // no store reachable, access refused, or no answer in time
    };
    struct Result {
        Status status = Status::Unavailable;
        QString value; // the secret read; empty for other operations
        QString error; // why, when not Ok (never contains the secret)
    };
    using Callback = std::function<void(const Result&)>;

    virtual ~CredentialStore() = default;

    virtual void Read(const QString& key, Callback done) = 0;
    virtual void Write(const QString& key, const QString& secret, Callback done) = 0;
    // Deleting a key that holds nothing reports NotFound or Ok.
    virtual void Remove(const QString& key, Callback done) = 0;
};

// Starts one operation through `start` and waits for its result in a local event loop, at most
// timeoutMs milliseconds. No answer in time is Unavailable; a late answer is dropped. User
// input waits meanwhile; other events (timers, sockets) are handled inside the wait.
CredentialStore::Result WaitForResult(const std::function<void(CredentialStore::Callback)>& start,
                                      int timeoutMs);

// The desktop store: QtKeychain with the given service name. Plain-text fallbacks are off, so a
// machine without a keyring has no store rather than a password in a settings file.
class KeychainCredentialStore final : public CredentialStore {
public:
    static constexpr char kDefaultService[] = "Quillmark";

    explicit KeychainCredentialStore(QString service = QString::fromLatin1(kDefaultService));
    ~KeychainCredentialStore() override;

    void Read(const QString& key, Callback done) override;
    void Write(const QString& key, const QString& secret, Callback done) override;
    void Remove(const QString& key, Callback done) override;

    QString Service() const { return m_service; }

private:
    QString m_service;
    // Receives the jobs' finished signals; destroying the store drops pending callbacks.
    std::unique_ptr<QObject> m_context;
};
