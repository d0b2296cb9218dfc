// quillmark-sio: a command-line Socket.IO 4 client for debugging a game server.
//
//   quillmark-sio [--query KEY=VALUE]... [--timeout SECONDS] [--reconnection-attempts N] URL STEP...
//
// Steps run one after another:
//   emit NAMESPACE EVENT JSON   send EVENT with JSON as its one argument, wait for the answer
//   send NAMESPACE EVENT JSON   send without asking for an answer
//   listen NAMESPACE EVENT      from now on print every arrival of EVENT on NAMESPACE
//   wait SECONDS                keep listening for that long
// It joins the root namespace and every namespace the steps name. Everything it sees is
// printed as one JSON object per line on standard output. After the last step it listens for
// --timeout seconds (default 5), then exits 0. The same timeout bounds each connection
// attempt, the wait of a step for its namespace, and the wait for an acknowledgement.
// Exit code 2: bad arguments (a usage line on standard error); 1: the root namespace could not
// be joined within --timeout seconds (or the server refused it).
#include "core/log.h"
#include "net/socketio/manager.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: quillmark-sio [--query KEY=VALUE]... [--timeout SECONDS] [--reconnection-attempts N] URL STEP...\n"
    "  STEP: emit NAMESPACE EVENT JSON | send NAMESPACE EVENT JSON | listen NAMESPACE EVENT | wait SECONDS\n";

struct Step {
    enum Kind {
        Emit,
        Send,
        Listen,
        Wait
    } kind;
    QString nsp;
    QString event;
    QJsonValue arg;
    double seconds = 0;
};

struct Args {
    QList<QPair<QString, QString>> query;
    double timeout = 5;
    qint64 reconnectionAttempts = -1;
    QUrl url;
    std::vector<Step> steps;
};

std::optional<double> Seconds(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 86400)
        return std::nullopt;
    return v;
}

std::optional<QJsonValue> JsonArg(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

// Returns an error text, empty when the command line is good.
QString Parse(const QStringList& argv, Args* out)
{
    int i = 0;
    auto value = [&](const QString& option) -> std::optional<QString> {
        if (i + 1 >= argv.size())
            return std::nullopt;
        Q_UNUSED(option);
        return argv[++i];
    };
    for (; i < argv.size() && argv[i].startsWith(QLatin1String("--")); ++i) {
        const QString option = argv[i];
        const std::optional<QString> v = value(option);
        if (!v)
            return option + QStringLiteral(" needs a value");
        if (option == QLatin1String("--query")) {
            const qsizetype eq = v->indexOf(u'=');
            if (eq <= 0)
                return QStringLiteral("--query needs KEY=VALUE");
            out->query.append({v->left(eq), v->mid(eq + 1)});
        } else if (option == QLatin1String("--timeout")) {
            const std::optional<double> s = Seconds(*v);
            if (!s || *s <= 0)
                return QStringLiteral("--timeout needs a positive number of seconds");
            out->timeout = *s;
        } else if (option == QLatin1String("--reconnection-attempts")) {
            bool ok = false;
            const qint64 n = v->toLongLong(&ok);
            if (!ok || n < 0)
                return QStringLiteral("--reconnection-attempts needs a whole number");
            out->reconnectionAttempts = n;
        } else {
            return QStringLiteral("unknown option ") + option;
        }
    }
    if (i >= argv.size())
        return QStringLiteral("URL missing");
    out->url = QUrl(argv[i++], QUrl::StrictMode);
    const QString scheme = out->url.scheme().toLower();
    if (!out->url.isValid() || out->url.host().isEmpty()
        || !QStringList{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"), QStringLiteral("wss")}.contains(scheme))
        return QStringLiteral("URL must be http://, https://, ws:// or wss:// with a host");

    while (i < argv.size()) {
        const QString verb = argv[i++];
        auto take = [&](int n) { return i + n <= argv.size(); };
        Step step{Step::Wait, {}, {}, {}, 0};
        if (verb == QLatin1String("emit") || verb == QLatin1String("send")) {
            if (!take(3))
                return verb + QStringLiteral(" needs NAMESPACE EVENT JSON");
            step.kind = verb == QLatin1String("emit") ? Step::Emit : Step::Send;
            step.nsp = argv[i++];
            step.event = argv[i++];
            const std::optional<QJsonValue> arg = JsonArg(argv[i++]);
            if (!arg)
                return QStringLiteral("not valid JSON: ") + argv[i - 1];
            step.arg = *arg;
        } else if (verb == QLatin1String("listen")) {
            if (!take(2))
                return QStringLiteral("listen needs NAMESPACE EVENT");
            step.kind = Step::Listen;
            step.nsp = argv[i++];
            step.event = argv[i++];
        } else if (verb == QLatin1String("wait")) {
            if (!take(1))
                return QStringLiteral("wait needs SECONDS");
            const std::optional<double> s = Seconds(argv[i++]);
            if (!s)
                return QStringLiteral("wait needs a number of seconds");
            step.seconds = *s;
        } else {
            return QStringLiteral("unknown step ") + verb;
        }
        if (step.kind != Step::Wait) {
            if (!step.nsp.startsWith(u'/'))
                return QStringLiteral("a namespace starts with /: ") + step.nsp;
            if (step.event.isEmpty() || sio::Socket::IsReservedEvent(step.event))
                return QStringLiteral("not a usable event name: ") + step.event;
        }
        out->steps.push_back(step);
    }
    return {};
}

// One output line: a JSON object with its keys in the order given.
class Line {
public:
    explicit Line(const char* type) { add("type", QString::fromLatin1(type)); }
    Line& add(const char* key, const QJsonValue& value)
    {
        text_ += text_.isEmpty() ? "{" : ",";
        text_ += Json(QString::fromLatin1(key)) + ':' + Json(value);
        return *this;
    }
    void print()
    {
        text_ += "}\n";
        std::fwrite(text_.constData(), 1, size_t(text_.size()), stdout);
        std::fflush(stdout);
    }

private:
    static QByteArray Json(const QJsonValue& v)
    {
        if (v.isArray())
            return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
        const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    QByteArray text_;
};

class Tool : public QObject {
public:
    explicit Tool(Args args)
        : args_(std::move(args))
    {
        sio::Options options;
        options.query = args_.query;
        options.reconnectionAttempts = args_.reconnectionAttempts;
        options.timeout = qMax(1, int(args_.timeout * 1000)); // per connection attempt
        options.logPackets = false;
        manager_ = new sio::Manager(args_.url, options, this);
        manager_->on(QStringLiteral("reconnect_attempt"), [](const QJsonArray& a) { Line("reconnect_attempt").add("attempt", a.at(0)).print(); });
        manager_->on(QStringLiteral("reconnect"), [](const QJsonArray&) { Line("reconnect").print(); });
        manager_->on(QStringLiteral("reconnect_failed"), [this](const QJsonArray&) {
            Line("reconnect_failed").print();
            if (!everConnected_)
                finish(1);
        });
        manager_->on(QStringLiteral("error"), [](const QJsonArray& a) { Line("error").add("message", a.at(0)).print(); });

        bind(QStringLiteral("/"));
        for (const Step& step : args_.steps) {
            if (step.kind != Step::Wait)
                bind(step.nsp);
        }
        sio::Socket* root = manager_->socket();
        root->on(QStringLiteral("connect"), [this](const QJsonArray&) {
            if (!everConnected_) {
                everConnected_ = true;
                runNext();
            }
        });
        root->on(QStringLiteral("connect_error"), [this](const QJsonArray&) {
            if (!everConnected_ && manager_->isOpen())
                finish(1); // the server refused the root namespace
        });
        // The root namespace must be joined within the timeout.
        QTimer::singleShot(int(args_.timeout * 1000), this, [this] {
            if (!everConnected_) {
                Line("error").add("message", QStringLiteral("could not connect to ") + args_.url.toString()).print();
                finish(1);
            }
        });
    }

    int exitCode() const { return exitCode_; }

private:
    void bind(const QString& nsp)
    {
        if (sockets_.contains(nsp))
            return;
        sio::Socket* s = manager_->socket(nsp);
        sockets_.insert(nsp, s);
        s->on(QStringLiteral("connect"), [nsp](const QJsonArray&) { Line("connect").add("ns", nsp).print(); });
        s->on(QStringLiteral("disconnect"), [nsp](const QJsonArray& a) { Line("disconnect").add("ns", nsp).add("reason", a.at(0)).print(); });
        s->on(QStringLiteral("connect_error"), [this, nsp](const QJsonArray& a) {
            // Failed connection attempts are reported once, as "error", by the Manager;
            // here only a server's refusal of the namespace.
            if (manager_->isOpen())
                Line("connect_error").add("ns", nsp).add("message", a.at(0).toObject().value(QStringLiteral("message"))).print();
        });
    }

    void runNext()
    {
        if (done_)
            return;
        if (next_ >= args_.steps.size()) {
            QTimer::singleShot(int(args_.timeout * 1000), this, [this] { finish(0); });
            return;
        }
        const Step step = args_.steps[next_++];
        // The sockets made at the start: asking the Manager again would join a refused
        // namespace once more.
        sio::Socket* s = step.kind == Step::Wait ? nullptr : sockets_.value(step.nsp);
        switch (step.kind) {
        case Step::Wait:
            QTimer::singleShot(int(step.seconds * 1000), this, [this] { runNext(); });
            return;
        case Step::Listen: {
            const QString nsp = step.nsp;
            const QString event = step.event;
            s->on(event, [nsp, event](const QJsonArray& a) { Line("event").add("ns", nsp).add("event", event).add("args", a).print(); });
            runNext();
            return;
        }
        case Step::Emit:
        case Step::Send:
            whenConnected(s, step);
            return;
        }
    }

    // Sends once the namespace is connected, waiting up to the timeout for it.
    void whenConnected(sio::Socket* s, const Step& step)
    {
        if (s->connected()) {
            sendStep(s, step);
            return;
        }
        auto waited = std::make_shared<bool>(false);
        const auto id = std::make_shared<sio::Socket::ListenerId>(0);
        *id = s->on(QStringLiteral("connect"), [this, s, step, waited, id](const QJsonArray&) {
            if (*waited)
                return;
            *waited = true;
            s->off(*id);
            sendStep(s, step);
        });
        QTimer::singleShot(int(args_.timeout * 1000), this, [this, s, step, waited, id] {
            if (*waited)
                return;
            *waited = true;
            s->off(*id);
            Line("error").add("message", QStringLiteral("%1 is not connected; %2 not sent").arg(step.nsp, step.event)).print();
            runNext();
        });
    }

    void sendStep(sio::Socket* s, const Step& step)
    {
        if (step.kind == Step::Send) {
            s->emitEvent(step.event, QJsonArray{step.arg});
            runNext();
            return;
        }
        auto answered = std::make_shared<bool>(false);
        const QString nsp = step.nsp;
        const QString event = step.event;
        s->emitEvent(event, QJsonArray{step.arg}, [this, nsp, event, answered](const QJsonArray& a) {
            Line("ack").add("ns", nsp).add("event", event).add("args", a).print();
            if (!*answered) {
                *answered = true;
                runNext();
            }
        });
        QTimer::singleShot(int(args_.timeout * 1000), this, [this, event, answered] {
            if (*answered)
                return;
            *answered = true;
            Line("error").add("message", QStringLiteral("no acknowledgement for %1").arg(event)).print();
            runNext();
        });
    }

    void finish(int code)
    {
        if (done_)
            return;
        done_ = true;
        exitCode_ = code;
        QCoreApplication::exit(code);
    }

    Args args_;
    sio::Manager* manager_ = nullptr;
    QHash<QString, sio::Socket*> sockets_;
    size_t next_ = 0;
    bool everConnected_ = false;
    bool done_ = false;
    int exitCode_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argList = app.arguments().mid(1);
    if (argList.contains(QStringLiteral("--help")) || argList.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Args args;
    const QString error = Parse(argList, &args);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quillmark-sio: %s\n%s", qPrintable(error), kUsage);
        return 2;
    }
    // Library diagnostics go to standard error, never into the JSON lines.
    Log::SetSink([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    Tool tool(std::move(args));
    return app.exec();
}
