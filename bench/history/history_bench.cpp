// A page of 100 past games from the "playerGameHistory" answer's text:
//   rows    text -> acknowledgement arguments -> record -> the list's 100 rows (the presenter)
//   drawn   the same, then the list screen (HandHistoryScreen.qml, the app's own) drawn in a
//           window: the rows on view made and a frame rendered and swapped
//   frame   of that, the frame's own work: from the frame's start (afterAnimating) to its end
//           (afterRendering): the rows on view laid out and made, the scene graph synchronised
//           and rendered. The offscreen platform paces frames itself, so `drawn` also holds the
//           wait for its next tick; rows + frame is the work the page costs.
// Each figure is the median (and the 90th percentile) over the runs, in ms.
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/bench/history/history_bench [runs [shot.png]]
#include "history/full_game_history_panel.h"
#include "history/game_hand_history_panel.h"
#include "net/socket_game_manager.h"
#include "shell/scheduler.h"
#include "shell/ui_manager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Keeps the latest request's acknowledgement to answer it when the run says so.
struct HeldChannel final : RequestChannel {
    AckCallback ack;
    void Emit(const RequestRoute&, const QString&, const QByteArray&, AckCallback a) override { ack = std::move(a); }
};

struct Context final : RequestContext {
    QString PlayerId() const override { return QStringLiteral("p-1"); }
};

// 100 rows as the practice server writes them: own cards, a five-card winning hand, an amount.
QByteArray PageText()
{
    static const char* ranks = "23456789TJQKA";
    static const char* suits = "SHDC";
    const auto card = [](int i) { return QStringLiteral("\"%1%2\"").arg(QChar::fromLatin1(ranks[i % 13])).arg(QChar::fromLatin1(suits[(i / 13) % 4])); };
    QStringList rows;
    for (int i = 0; i < 100; ++i) {
        rows << QStringLiteral(R"({"gameId":"%1-4f6b-9a1e-%2","dateTime":"25/12/2026 08:%3 UTC","gameName":"Full Ring #3-%4",)"
                               R"("handCards":[%5,%6],"winner":{"winningAmount":%7,"winningHands":[%8,%9,%10,%11,%12]}})")
                    .arg(1000000 + i)
                    .arg(i)
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(card(i))
                    .arg(card(i + 17))
                    .arg(i % 3 == 0 ? 0.0 : 12.5 * i)
                    .arg(card(i + 3))
                    .arg(card(i + 5))
                    .arg(card(i + 7))
                    .arg(card(i + 11))
                    .arg(card(i + 29));
    }
    return QStringLiteral(R"([{"status":"success","result":{"gamesHistoryList":[%1],"recordsTotal":1000,"currentPage":1,)"
                          R"("totalPages":100,"resultPerPage":100},"message":""}])")
        .arg(rows.join(QLatin1Char(',')))
        .toUtf8();
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(p * double(v.size() - 1))];
}

void Print(const char* name, const std::vector<double>& ms)
{
    std::printf("%-8s runs %4zu   median %8.3f ms   p90 %8.3f ms\n", name, ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.9));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const QString shot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    Scheduler scheduler(Scheduler::Clock::Manual);
    UIManager ui(scheduler);
    HeldChannel channel;
    Context context;
    SocketGamemanager requests(channel, context);
    ui.SocketGameManager = &requests;
    FullGameHistoryPanel sheet(ui);
    GameHandHistoryPanel list(ui, sheet);
    const QByteArray text = PageText();

    // Answers the page asked for from its text, as the connection hands it over.
    const auto answer = [&] {
        list.CallGameHandHistoryEvent(1);
        AckCallback ack = std::move(channel.ack);
        ack(QJsonDocument::fromJson(text).array());
    };

    std::vector<double> rows;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        answer();
        rows.push_back(double(t.nsecsElapsed()) / 1e6);
        if (list.rows().count() != 100) {
            std::fprintf(stderr, "expected 100 rows, got %d\n", list.rows().count());
            return 1;
        }
    }
    Print("rows", rows);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(&list)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 720);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillmark/Views/HandHistoryScreen.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    list.Show();
    view.show();

    std::vector<double> drawn, frame;
    QElapsedTimer clock;
    clock.start();
    qint64 syncStart = -2; // -1: the next frame is timed
    QObject::connect(
        &view, &QQuickWindow::afterAnimating, &view, [&] {
            if (syncStart == -1)
                syncStart = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::afterRendering, &view, [&] {
            if (syncStart >= 0)
                frame.push_back(double(clock.nsecsElapsed() - syncStart) / 1e6);
            syncStart = -2; // until the next run
        },
        Qt::DirectConnection);
    for (int i = 0; i < runs; ++i) {
        QEventLoop loop;
        QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, &loop, [&] {
            QElapsedTimer t;
            t.start();
            syncStart = -1;
            answer();
            view.update();
            QObject::connect(
                &view, &QQuickWindow::frameSwapped, &loop, [&drawn, t] { drawn.push_back(double(t.nsecsElapsed()) / 1e6); },
                Qt::SingleShotConnection);
        });
        loop.exec();
        // Let the frame after the swap settle before the next run.
        QEventLoop settle;
        QTimer::singleShot(5, &settle, &QEventLoop::quit);
        settle.exec();
        syncStart = -2;
    }
    Print("drawn", drawn);
    Print("frame", frame);
    if (!shot.isEmpty())
        view.grabWindow().save(shot);
    return 0;
}
