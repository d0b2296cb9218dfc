/*
 * Loads a picture file through Qt's image plugins, turning failures into a null image and a log
 * line, and lists the matching file name patterns.
 */
#include "shell/platform/image_picker.h"

#include "core/log.h"

#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

QImage PictureFiles::Read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        Log::Debug(QStringLiteral("Image picker: not a readable picture file"));
        return {};
    }
    QImageReader reader(path);
    // Must be set before read(), which applies the orientation; by default the reader leaves the
    // pixels as stored.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        Log::Debug(QStringLiteral("Image picker: the file is not a picture: ") + reader.errorString());
    return picture;
}

QStringList PictureFiles::Patterns()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}
