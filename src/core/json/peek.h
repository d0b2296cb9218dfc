#pragma once
// One member of a packet's record, read from the packet's JSON text without decoding the record:
// for the checks that come before a decode (whose room a pushed record is for, whether a key was
// sent at all), which a decoded record cannot answer (absent and empty decode alike).
//
// The packet is the arguments' array text, as Json::Args holds it; its record is the last
// element, as for DecodePacket. Of a key given twice the last counts, as in a parsed QJsonObject.
#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace Json {

struct MemberPeek {
    enum class Kind {
        Absent, // no such key, or the last element is not an object, or the text is broken
        Null,
        Text,
        Object,
        Other // a number, true or false, an array
    };
    bool lastIsObject = false;
    Kind kind = Kind::Absent;
    QString text; // the value of a Text member
};

// `key` is ASCII.
MemberPeek PeekLastMember(QByteArrayView arrayText, const char* key, std::size_t keySize);

template <std::size_t N>
MemberPeek PeekLastMember(QByteArrayView arrayText, const char (&key)[N])
{
    return PeekLastMember(arrayText, key, N - 1);
}

} // namespace Json
