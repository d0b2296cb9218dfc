/*
 * Checks how a picture path is joined to the server's base address, and what a download hands to
 * its callbacks. The joining is a plain table of cases; the downloads are real requests to a small
 * HTTP server on the loopback interface. That server lives in the test's own thread, so it answers
 * only while qWaitFor turns the event loop. Whatever is asserted before the wait is therefore the
 * work DownloadImage did inside the call.
 */
#include "shell/image_download.h"

#include "net/connection_ui.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ResolveCase {
    const char* base;
    const char* path;
    const char* expected; // empty: refused
};

class PicturePaths : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(PicturePaths, StayOnTheServersHost)
{
    const ResolveCase c = GetParam();
    const auto url = ResolveServerPicture(QString::fromUtf8(c.base), QString::fromUtf8(c.path));
    if (*c.expected == 0)
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
    else
        EXPECT_EQ(url.value_or(QUrl()).toString().toStdString(), std::string(c.expected));
}

// A path opening with two slashes names a new host under the URL rules, and "%2e%2e" is ".."
// percent-encoded, so both are refused although they show neither a scheme nor plain dots. The
// joined cases also fix the slash: it is added when both sides lack it and not doubled when both
// have it.
INSTANTIATE_TEST_SUITE_P(Cases, PicturePaths, ::testing::Values(ResolveCase{"http://127.0.0.1:3000", "/pictures/p-7.png", "http://127.0.0.1:3000/pictures/p-7.png"}, ResolveCase{"https://game.example", "pictures/a.png", "https://game.example/pictures/a.png"}, ResolveCase{"http://127.0.0.1:3000/", "/a.png?v=2", "http://127.0.0.1:3000/a.png?v=2"}, ResolveCase{"http://127.0.0.1:3000", "//evil.example/a.png", ""}, ResolveCase{"http://127.0.0.1:3000", "http://evil.example/a.png", ""}, ResolveCase{"http://127.0.0.1:3000", "file:///etc/passwd", ""}, ResolveCase{"http://127.0.0.1:3000", "/../../etc/passwd", ""}, ResolveCase{"http://127.0.0.1:3000", "/pictures/%2e%2e/secret", ""},
                                                                // Joined after a slash, an "@" stays in the path instead of becoming user information.
                                                                ResolveCase{"http://127.0.0.1:3000", "@evil.example/a.png", "http://127.0.0.1:3000/@evil.example/a.png"}, ResolveCase{"http://127.0.0.1:3000", "\\\\evil\\a.png", ""}, ResolveCase{"http://127.0.0.1:3000", "", ""}, ResolveCase{"", "/a.png", ""}));

// A one-request-per-connection HTTP server: /ok.png gives a picture, /junk gives bytes that
// are no picture, anything else 404.
class PictureServer : public QTcpServer {
public:
    PictureServer()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains the queue until it returns null, so connections that arrived together are all
            // served.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    // A request begins "GET /ok.png HTTP/1.1", so the second part split at spaces
                    // is the path. With no second part, value(1) gives an empty array and the
                    // answer stays 404.
                    const QByteArray path = request.split(' ').value(1);
                    QByteArray body = "not found", status = "404 Not Found";
                    if (path == "/ok.png") {
                        body = png_;
                        status = "200 OK";
                    }
                    if (path == "/junk") {
                        body = "<html>nope</html>";
                        status = "200 OK";
                    }
                    s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                             + "\r\nConnection: close\r\n\r\n" + body);
                    // Qt closes the socket only after the bytes still waiting have been written,
                    // so the reply is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
        // With no port given the system picks a free one; Url() reads it back through
        // serverPort(), so tests running side by side do not clash.
        listen(QHostAddress::LocalHost);
    }
    QUrl Url(const char* path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path)); }

private:
    QByteArray png_;
};

struct Ui : ConnectionUi {
    int loaderShown = 0;
    void DisplayLoader(const QString&) override { ++loaderShown; }
    void HideLoader() override {}
    void DisplayMessagePanel(const QString&, std::function<void()>) override {}
    void HidePopup() override {}
    bool HasInternetConnection() override { return true; }
};

TEST(DownloadImage, APictureArrivesTheLoaderShowsAndTheSpinnerComesAndGoes)
{
    PictureServer server;
    Ui ui;
    ImageDownloader downloader(ui);
    QImage got;
    QByteArray raw;
    QList<bool> spinner;
    bool done = false;
    downloader.DownloadImage(
        server.Url("/ok.png"), [&](const QImage& i) { got = i; done = true; }, true,
        [&](bool on) { spinner << on; }, [&](const QByteArray& d) { raw = d; });
    // No event has been processed yet, so the loader and the spinner must have come on within the
    // call itself.
    EXPECT_EQ(ui.loaderShown, 1);
    EXPECT_EQ(spinner, QList<bool>{true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_EQ(got.size(), QSize(4, 3));
    EXPECT_FALSE(raw.isEmpty());
    EXPECT_EQ(spinner, (QList<bool>{true, false}));
}

TEST(DownloadImage, FailuresGiveTheDefaultPicture)
{
    PictureServer server;
    Ui ui;
    ImageDownloader downloader(ui);
    QImage fallback(2, 2, QImage::Format_RGB32);
    fallback.fill(Qt::blue);
    downloader.SetDefaultPicture(fallback);
    // One failure at each stage: the server answers 404, it answers 200 with bytes that do not
    // decode, and a port where no server is expected to answer.
    for (const QUrl& url : {server.Url("/missing.png"), server.Url("/junk"), QUrl(QStringLiteral("http://127.0.0.1:1/x.png"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        QImage got;
        bool done = false;
        // Starts out non-empty, so an empty value afterwards shows that the callback ran and was
        // given no bytes.
        QByteArray raw = "unset";
        downloader.DownloadImage(
            url, [&](const QImage& i) { got = i; done = true; }, false, {},
            [&](const QByteArray& d) { raw = d; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        EXPECT_EQ(got, fallback);
        // For /junk a body did arrive, so its raw bytes are left unchecked.
        if (url.path() != u"/junk") {
            EXPECT_TRUE(raw.isEmpty());
        }
    }
}

} // namespace
