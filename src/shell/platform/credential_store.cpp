#include "shell/platform/credential_store.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <qt6keychain/keychain.h>

CredentialStore::Result WaitForResult(const std::function<void(CredentialStore::Callback)>& start,
                                      int timeoutMs)
{
    // The callback may run after this function has returned (a late answer), so it holds the
    // result slot by shared pointer and reaches the loop only through a guarded pointer.
    auto result = std::make_shared<std::optional<CredentialStore::Result>>();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    start([result, guard](const CredentialStore::Result& r) {
        if (result->has_value())
            return;
        *result = r;
        if (guard)
            guard->quit();
    });
    if (!result->has_value()) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // Taps wait until the answer is in; timers and sockets keep running.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!result->has_value()) {
        // Mark the slot as answered so that a late callback changes nothing.
        *result = CredentialStore::Result{CredentialStore::Status::Unavailable, {}, QStringLiteral("no answer from the credential store")};
    }
    return **result;
}

namespace {

CredentialStore::Result ResultOf(QKeychain::Job* job, QString value = {})
{
    switch (job->error()) {
    case QKeychain::NoError:
        return {CredentialStore::Status::Ok, std::move(value), {}};
    case QKeychain::EntryNotFound:
        return {CredentialStore::Status::NotFound, {}, job->errorString()};
    default:
        return {CredentialStore::Status::Unavailable, {}, job->errorString()};
    }
}

// Connects the job's end to `done` through the store's context object and starts it. The job
// deletes itself after finishing.
template <typename JobT, typename Extract>
void Run(JobT* job, QObject* context, CredentialStore::Callback done, Extract extract)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [done = std::move(done), extract](QKeychain::Job* finished) {
                         if (done)
                             done(extract(static_cast<JobT*>(finished)));
                     });
    job->start();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)), m_context(std::make_unique<QObject>())
{
}

KeychainCredentialStore::~KeychainCredentialStore() = default;

void KeychainCredentialStore::Read(const QString& key, Callback done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    Run(job, m_context.get(), std::move(done), [](QKeychain::ReadPasswordJob* j) {
        return ResultOf(j, j->error() == QKeychain::NoError ? j->textData() : QString());
    });
}

void KeychainCredentialStore::Write(const QString& key, const QString& secret, Callback done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    Run(job, m_context.get(), std::move(done),
        [](QKeychain::WritePasswordJob* j) { return ResultOf(j); });
}

void KeychainCredentialStore::Remove(const QString& key, Callback done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    Run(job, m_context.get(), std::move(done),
        [](QKeychain::DeletePasswordJob* j) { return ResultOf(j); });
}
