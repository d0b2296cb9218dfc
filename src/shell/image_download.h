#pragma once
// Picture downloads (profile pictures): an HTTP GET on the main thread, with the loader and a
// small spinner over the picture being fetched; a failed download gives the default picture,
// so callers never see an error.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class ConnectionUi;

// The address of a server-given picture path: the base URL followed by the path. No value
// when the path is absolute, names another scheme, host or port, or climbs out with "..":
// server data can only point at the server's own pictures.
std::optional<QUrl> ResolveServerPicture(const QString& baseUrl, const QString& path);

class ImageDownloader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;
    static constexpr int kTimeoutMs = 30000;

    explicit ImageDownloader(ConnectionUi& ui, QObject* parent = nullptr);

    // The picture given when a download fails or brings no picture.
    void SetDefaultPicture(QImage picture) { defaultPicture_ = std::move(picture); }
    const QImage& DefaultPicture() const { return defaultPicture_; }

    // `spinner(true/false)` shows and removes the small spinner when `displayLoader` is set.
    // The shell's loader is shown with an empty text and left up: the flow that asked for the
    // picture hides it with its own next step.
    void DownloadImage(const QUrl& url, std::function<void(const QImage&)> spriteGettingAction,
                       bool displayLoader = false, std::function<void(bool)> spinner = {},
                       std::function<void(const QByteArray&)> textureGettingAction = {});

private:
    ConnectionUi& ui_;
    QNetworkAccessManager* network_;
    QImage defaultPicture_;
};
