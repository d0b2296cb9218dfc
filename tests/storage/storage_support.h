#pragma once
// Helpers shared by the storage tests: a credential store that lives in memory, a log catcher,
// and hand-written byte fixtures.
#include "core/log.h"
#include "shell/platform/credential_store.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTimer>

// Bytes from hex text; spaces and line breaks are ignored.
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Collects every debug log line while it lives.
class LogCatcher {
public:
    LogCatcher()
    {
        m_previous = Log::SetSink([this](const QString& line) { lines.append(line); });
    }
    ~LogCatcher() { Log::SetSink(std::move(m_previous)); }

    qsizetype Count(const QString& part) const
    {
        qsizetype n = 0;
        for (const QString& l : lines)
            n += l.contains(part) ? 1 : 0;
        return n;
    }

    QStringList lines;

private:
    Log::Sink m_previous;
};

// A store in memory. When unavailable, every operation fails as a machine without a keyring
// does. With `deferred`, answers arrive through the event loop, as the real store's do.
class MemoryCredentialStore : public CredentialStore {
public:
    QMap<QString, QString> entries;
    bool available = true;
    bool deferred = false;
    int operations = 0;

    void Read(const QString& key, Callback done) override
    {
        Result r = Fail();
        if (available) {
            r = entries.contains(key) ? Result{Status::Ok, entries.value(key), {}}
                                      : Result{Status::NotFound, {}, QStringLiteral("not found")};
        }
        Finish(std::move(done), r);
    }
    void Write(const QString& key, const QString& secret, Callback done) override
    {
        if (available)
            entries.insert(key, secret);
        Finish(std::move(done), available ? Result{Status::Ok, {}, {}} : Fail());
    }
    void Remove(const QString& key, Callback done) override
    {
        Result r = Fail();
        if (available)
            r = entries.remove(key) ? Result{Status::Ok, {}, {}} : Result{Status::NotFound, {}, {}};
        Finish(std::move(done), r);
    }

private:
    static Result Fail() { return {Status::Unavailable, {}, QStringLiteral("no keyring")}; }
    void Finish(Callback done, const Result& r)
    {
        ++operations;
        if (!done)
            return;
        if (deferred)
            QTimer::singleShot(0, [done, r] { done(r); });
        else
            done(r);
    }
};
