#pragma once
// The practice server (server/src/index.js) as a peer for end-to-end tests: started on
// 127.0.0.1 with a free port and an in-memory database, stopped when this object goes.
//
// For fault journeys it can be killed (SIGKILL, no settling), started again on the same port
// with the same arguments (a database file given with --db keeps the accounts and the chips
// left on tables), and frozen and thawed (SIGSTOP, SIGCONT).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qm::test {

class PracticeServer {
public:
    ~PracticeServer();
    // Starts the server with `extraArgs` after the defaults (--port 0 --db :memory:; a --port
    // or --db among them wins) and waits for its ready line. False (with errorText()) when it
    // did not come up. `environment` adds NAME=VALUE entries to the server's environment.
    bool Start(const QStringList& extraArgs = {}, const QStringList& environment = {});
    // SIGTERM: the server settles its tables and stops.
    void Stop();
    // SIGKILL: the process ends at once, as in a crash; waits until it has.
    void Kill();
    // Starts the server again after Kill() or Stop(), with the same arguments and environment
    // and on the same port, so that clients find it where it was.
    bool Restart();
    // SIGSTOP and SIGCONT: the process stands still, sockets open, answering nothing.
    void Freeze();
    void Thaw();
    bool Running() const;
    // "http://127.0.0.1:PORT"
    QString BaseUrl() const { return baseUrl_; }
    int Port() const { return port_; }
    QString errorText() const { return error_; }
    // Everything the server wrote to standard error so far (its log), over every start.
    QString Log();

    // What a player owns in a database file, in chips: the balance and the chips on tables
    // (which the server gives back at its next start). Read while the server is stopped or
    // running; nothing when the file or the player is not there.
    static std::optional<double> StoredChips(const QString& databaseFile, const QString& username);

private:
    bool Launch(const QStringList& args);

    std::unique_ptr<QProcess> process_;
    QStringList args_;
    QStringList environment_;
    QString baseUrl_;
    int port_ = 0;
    QString error_;
    QByteArray stderr_;
};

} // namespace qm::test
