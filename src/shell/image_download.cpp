/*
 * Builds picture addresses that stay on the game server and fetches pictures from a given address.
 * A download passes its result to the callbacks in a fixed order: raw bytes, spinner off, then the
 * decoded image or the default picture. Failures travel the same path with empty data.
 */
#include "shell/image_download.h"

#include "core/log.h"
#include "net/connection_ui.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

std::optional<QUrl> ResolveServerPicture(const QString& baseUrl, const QString& path)
{
    const QUrl base(baseUrl);
    if (!base.isValid() || base.host().isEmpty() || (base.scheme() != u"http" && base.scheme() != u"https"))
        return std::nullopt;
    const QUrl relative(path, QUrl::StrictMode);
    // A path only: no scheme, no host ("//other.host/x"), nothing a reader could take elsewhere.
    if (path.isEmpty() || !relative.isValid() || !relative.scheme().isEmpty() || !relative.host().isEmpty()
        || path.startsWith(u"//") || path.contains(u'\\'))
        return std::nullopt;
    // Decoded before the split, so that an escaped separator cannot hide a climb: "a/..%2Fb"
    // becomes "a/../b" and is refused.
    const QString decoded = relative.path(QUrl::FullyDecoded);
    if (decoded.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    QString joined = base.toString();
    while (joined.endsWith(u'/'))
        joined.chop(1);
    if (!path.startsWith(u'/'))
        joined += u'/';
    const QUrl url(joined + path);
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port())
        return std::nullopt;
    return url;
}

ImageDownloader::ImageDownloader(ConnectionUi& ui, QObject* parent)
    : QObject(parent), ui_(ui), network_(new QNetworkAccessManager(this))
{
}

void ImageDownloader::DownloadImage(const QUrl& url, std::function<void(const QImage&)> spriteGettingAction,
                                    bool displayLoader, std::function<void(bool)> spinner,
                                    std::function<void(const QByteArray&)> textureGettingAction)
{
    // Settled now because spinner is moved into the handler below, and calling an empty
    // std::function would throw.
    const bool withSpinner = displayLoader && spinner;
    if (withSpinner)
        spinner(true);
    ui_.DisplayLoader(QString());

    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // An address that came from ResolveServerPicture therefore keeps its scheme, host and port
    // through redirects too.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    // A picture larger than any avatar is refused before it fills memory.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the received count has to be checked as
        // well. Aborting ends in the finished handler as an error, which yields the default
        // picture.
        if (received > kMaxPictureBytes || total > kMaxPictureBytes)
            reply->abort();
    });
    QPointer<ImageDownloader> self(this);
    connect(reply, &QNetworkReply::finished, this,
            [self, reply, withSpinner, spinner = std::move(spinner), sprite = std::move(spriteGettingAction),
             texture = std::move(textureGettingAction)] {
                reply->deleteLater();
                const bool ok = reply->error() == QNetworkReply::NoError;
                const QByteArray data = ok ? reply->readAll() : QByteArray();
                if (!ok)
                    Log::Debug(QStringLiteral("DownloadImage failed: ") + reply->url().toString()
                               + QStringLiteral(" : ") + reply->errorString());
                if (texture)
                    texture(data);
                if (withSpinner)
                    spinner(false);
                QImage image;
                if (!data.isEmpty())
                    image.loadFromData(data);
                // Empty data and bytes that do not decode both leave the image null. The guard is
                // tested again because a callback above may have deleted the downloader.
                if (sprite)
                    sprite(image.isNull() && self ? self->defaultPicture_ : image);
            });
}
