/*
 * Runs a scripted Node peer and steers it over a control connection of its own, separate from the
 * app's. Start must succeed before the other calls, since it makes the manager that Ask sends
 * through; Push, Answer and Frames all go through Ask, which runs the event loop until the
 * acknowledgement arrives.
 */
#include "support/scripted_server.h"

#include "net/socketio/socket.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace qm::test {

bool WaitForEvents(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

ScriptedServer::~ScriptedServer() = default;

bool ScriptedServer::Start(std::string* why)
{
    // The peer has to be running before the manager is made, because the manager is given the
    // peer's url.
    if (!peer_.start(QStringLiteral("game_peer.js"))) {
        *why = peer_.errorText().toStdString();
        return false;
    }
    sio::Options o;
    o.query = {{QStringLiteral("control"), QStringLiteral("1")}};
    o.logPackets = false;
    control_ = std::make_unique<sio::Manager>(peer_.url(), o);
    if (!WaitForEvents([&] { return control_->socket(QStringLiteral("/control"))->connected(); })) {
        *why = "the control connection did not open";
        return false;
    }
    return true;
}

QJsonArray ScriptedServer::Ask(const QString& event, QJsonArray args)
{
    QJsonArray answer;
    bool done = false;
    control_->socket(QStringLiteral("/control"))->emitEvent(event, args, [&](const QJsonArray& a) {
        answer = a;
        done = true;
    });
    // A missing answer is recorded as a test failure, but the caller goes on with the empty array.
    EXPECT_TRUE(WaitForEvents([&] { return done; })) << event.toStdString();
    return answer;
}

void ScriptedServer::Push(const QString& nsp, const QString& event, const QString& objectJson)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(objectJson.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << objectJson.toStdString();
    Ask(QStringLiteral("push"), QJsonArray{nsp, event, doc.object()});
}

void ScriptedServer::Answer(const QString& event, const QString& argsJson)
{
    Ask(QStringLiteral("answer"), QJsonArray{event, QJsonDocument::fromJson(argsJson.toUtf8()).array()});
}

QStringList ScriptedServer::Frames()
{
    QStringList out;
    // An empty answer yields an undefined element, which converts to an empty array and so to no
    // frames.
    for (const QJsonValue& v : Ask(QStringLiteral("frames")).at(0).toArray())
        out << v.toString();
    return out;
}

} // namespace qm::test
