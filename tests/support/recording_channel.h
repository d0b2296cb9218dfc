#pragma once
// Test doubles shared by the suites: a request channel that keeps what the request layer
// hands over (as the socket would receive it), and a capture of the debug log.
#include "support/field_context.h"
#include "core/log.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

struct Emitted {
    RequestRoute route;
    QString event;
    QByteArray args;
    AckCallback ack;
};

struct RecordingChannel : RequestChannel {
    std::vector<Emitted> sent;
    void Emit(const RequestRoute& route, const QString& event, const QByteArray& args, AckCallback ack) override
    {
        sent.push_back({route, event, args, std::move(ack)});
    }

    // Every request of one event, oldest first.
    std::vector<const Emitted*> Sent(const QString& event) const
    {
        std::vector<const Emitted*> out;
        for (const auto& e : sent)
            if (e.event == event)
                out.push_back(&e);
        return out;
    }
    int Count(const QString& event) const { return int(Sent(event).size()); }
    // The latest request of one event, or null.
    const Emitted* Last(const QString& event) const
    {
        const auto all = Sent(event);
        return all.empty() ? nullptr : all.back();
    }
    // The arguments of the latest request of one event, as sent; empty when none was.
    std::string LastArgs(const QString& event) const
    {
        const Emitted* last = Last(event);
        return last ? last->args.toStdString() : std::string();
    }
    // Answers the latest request of `event` with `json`, the server's JSON array text; false
    // when no such request was sent. The callback is copied first: the answer's handler may
    // send more requests, which moves the recorded ones.
    bool Answer(const QString& event, const QByteArray& json)
    {
        const Emitted* last = Last(event);
        if (!last)
            return false;
        QJsonParseError error{};
        const QJsonDocument answer = QJsonDocument::fromJson(json, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        AckCallback ack = last->ack;
        ack(answer.array());
        return true;
    }
};

// The request context of the table suites: player "me" on "/table_1", a fixed device and
// location, messages to the shell's dialog.
inline qm::test::FieldContext TableRequestContext(UIManager& ui, std::function<QString()> tableId = {})
{
    qm::test::FieldContext c;
    c.tableId = std::move(tableId);
    c.playerId = [] { return QStringLiteral("me"); };
    c.fcmRegistrationToken = [] { return QString(); };
    c.deviceId = [] { return QStringLiteral("dev-1"); };
    c.timezone = [] { return QString(); };
    c.location = [] { return std::pair<double, double>{51.5, -0.125}; };
    c.tableNamespace = [] { return QStringLiteral("/table_1"); };
    c.networkReachable = [] { return true; };
    c.showMessage = [&ui](const QString& m) { ui.DisplayMessagePanel(m); };
    c.productName = QStringLiteral("Quillmark Poker");
    return c;
}

// Collects every debug log line while alive.
struct CapturedLog {
    QStringList lines;
    Log::Sink previous;
    CapturedLog()
    {
        previous = Log::SetSink([this](const QString& l) { lines << l; });
    }
    ~CapturedLog() { Log::SetSink(std::move(previous)); }
    bool Has(const QString& part) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); });
    }
    QStringList Matching(const QString& prefix) const
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};
