#include "core/json/args.h"

#include <QJsonDocument>

namespace Json {

Args::Args()
    : buffer_(QByteArrayLiteral("[]")), haveText_(true), haveArray_(true)
{
}

Args::Args(QByteArray buffer, qsizetype offset)
    : buffer_(std::move(buffer)), offset_(offset), haveText_(true)
{
}

Args::Args(QJsonArray array)
    : array_(std::move(array)), haveArray_(true)
{
}

QByteArrayView Args::text() const
{
    if (!haveText_) {
        buffer_ = QJsonDocument(array_).toJson(QJsonDocument::Compact);
        offset_ = 0;
        haveText_ = true;
    }
    return QByteArrayView(buffer_).sliced(offset_);
}

const QJsonArray& Args::array() const
{
    if (!haveArray_) {
        // The text was read whole by the packet codec; a text that does not parse (which it
        // cannot be) would give no arguments rather than a crash.
        array_ = QJsonDocument::fromJson(QByteArray::fromRawData(buffer_.constData() + offset_, buffer_.size() - offset_)).array();
        haveArray_ = true;
    }
    return array_;
}

bool Args::arrayBuilt() const
{
    return haveArray_;
}

} // namespace Json
