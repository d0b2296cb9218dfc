#pragma once
// The practice server (server/src/index.js) as a peer for end-to-end tests: started on
// 127.0.0.1 with a free port and an in-memory database, stopped when this object goes.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace qm::test {

class PracticeServer {
public:
    ~PracticeServer();
    // Starts the server with `extraArgs` after the defaults (--port 0 --db :memory:) and waits
    // for its ready line. False (with errorText()) when it did not come up.
    // `environment` adds NAME=VALUE entries to the server's environment.
    bool Start(const QStringList& extraArgs = {}, const QStringList& environment = {});
    void Stop();
    // "http://127.0.0.1:PORT"
    QString BaseUrl() const { return baseUrl_; }
    QString errorText() const { return error_; }
    // Everything the server wrote to standard error so far (its log).
    QString Log();

private:
    std::unique_ptr<QProcess> process_;
    QString baseUrl_;
    QString error_;
    QByteArray stderr_;
};

} // namespace qm::test
