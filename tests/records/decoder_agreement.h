#pragma once
// Whether the text decoder (decode_text.h) and the QJsonObject decoder (decode.h) give one
// outcome for a text: success or failure alike, the same failure message, identical records.
// Used by the differential tests and by the record fuzzer.
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/json/identical.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace DecoderAgreement {

template <class T>
QString Describe(const Json::Decoded<T>& d)
{
    return d.ok() ? QStringLiteral("decoded") : QStringLiteral("failed with \"%1\"").arg(d.error());
}

// Empty when the two outcomes agree; otherwise what differs.
template <class T>
QString Compare(const char* how, const Json::Decoded<T>& viaDocument, const Json::Decoded<T>& viaText)
{
    if (viaDocument.ok() != viaText.ok() || viaDocument.error() != viaText.error())
        return QStringLiteral("%1: QJsonObject decoder %2, text decoder %3")
            .arg(QLatin1String(how), Describe(viaDocument), Describe(viaText));
    if (const auto where = Json::FirstDifference(viaDocument.value(), viaText.value()))
        return QStringLiteral("%1: the records differ at %2").arg(QLatin1String(how), *where);
    return {};
}

// Empty when both decoders agree on `text`, read as a packet (DecodePacket / DecodePacketText)
// and as one object (DecodeObjectText / DecodeText); otherwise the first disagreement.
template <class T>
QString Disagreement(QByteArrayView text)
{
    const QByteArray bytes = text.toByteArray();
    QString d = Compare("packet", Json::DecodePacket<T>(bytes), Json::DecodePacketText<T>(text));
    if (d.isEmpty())
        d = Compare("object", Json::DecodeObjectText<T>(bytes), Json::DecodeText<T>(text));
    return d;
}

} // namespace DecoderAgreement
