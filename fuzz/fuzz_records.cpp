// Feeds arbitrary bytes to the packet decoding of the records the server pushes and answers
// with. Malformed, truncated or mistyped input must come back as a failure value: no crash, no
// leak, no undefined behaviour. A success must carry no error text, a failure must carry one.
// The text decoder (decode_text.h) and the QJsonObject decoder must agree on every input: the
// same success or failure, the same message, identical records; a disagreement is printed and
// aborts.
// Seeds: fuzz/corpus/fuzz_records, the practice server's own answers and pushes (recorded by
// fuzz/record_seeds.js, which also writes the dictionary fuzz/fuzz_records.dict).
#include "account/player_login_response.h"
#include "core/json/decode.h"
#include "core/records/all.h"
#include "decoder_agreement.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

template <class T>
void agree(const char* how, const Json::Decoded<T>& viaDocument, const Json::Decoded<T>& viaText,
           const QByteArray& text)
{
    const QString d = DecoderAgreement::Compare(how, viaDocument, viaText);
    if (d.isEmpty())
        return;
    std::fprintf(stderr, "decoders disagree: %s\ntext: %s\n", qPrintable(d), text.left(2000).constData());
    std::abort();
}

template <class T>
void decodeBoth(const QByteArray& text, const QJsonArray* array)
{
    const Json::Decoded<T> fromText = Json::DecodePacket<T>(text);
    if (fromText.ok() != fromText.error().isEmpty())
        std::abort();
    if (array) {
        const Json::Decoded<T> fromArray = Json::DecodePacket<T>(*array);
        if (fromArray.ok() != fromText.ok() || fromArray.error() != fromText.error())
            std::abort();
    }
    const Json::Decoded<T> fromObject = Json::DecodeObjectText<T>(text);
    if (fromObject.ok() != fromObject.error().isEmpty())
        std::abort();

    agree("packet", fromText, Json::DecodePacketText<T>(text), text);
    agree("object", fromObject, Json::DecodeText<T>(text), text);
}

void decodeAll(const QByteArray& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    const QJsonArray array = doc.array();
    const QJsonArray* parsed = doc.isArray() ? &array : nullptr;

    decodeBoth<PokerEventResponse<>>(text, parsed);
    decodeBoth<PokerEventResponse<Profile>>(text, parsed);
    decodeBoth<PokerEventListResponse<RoomsListing::Room>>(text, parsed);
    decodeBoth<RoomsListing>(text, parsed);
    decodeBoth<StacksUpdate>(text, parsed);
    decodeBoth<PlayerInfoList>(text, parsed);
    decodeBoth<PlayerCardsAll>(text, parsed);
    decodeBoth<PokerPlayerCards>(text, parsed);
    decodeBoth<PlayerAction>(text, parsed);
    decodeBoth<RoundComplete>(text, parsed);
    decodeBoth<PokerGameWinner>(text, parsed);
    decodeBoth<OnBlindLevelsData>(text, parsed);
    decodeBoth<IAmBack>(text, parsed);
    decodeBoth<MaintenaceResponse>(text, parsed);
    decodeBoth<AdminNotificationResponse>(text, parsed);
    decodeBoth<PokerGameHistory>(text, parsed);
    decodeBoth<ResetGame>(text, parsed);
    decodeBoth<PlayerSidePot>(text, parsed);
    decodeBoth<WaitForBigBlindData>(text, parsed);
    decodeBoth<PokerEventResponse<PlayerLoginResponse>>(text, parsed);
}

// Every key of the decoded records, gathered from their field tables.
template <class T>
void addKeys(QList<QByteArray>& keys)
{
    std::apply([&](const auto&... f) { (keys.append(QByteArray(f.key, qsizetype(f.keySize))), ...); },
               T::fields);
}

const QList<QByteArray>& tokens()
{
    static const QList<QByteArray> list = [] {
        QList<QByteArray> t{"{", "}", "[", "]", ",", ":", "null", "true", "false", "0", "-1",
                            "3.0", "2.5", "1e309", "2147483648", "\"x\"", "\"success\"", "\"\"",
                            "\"Event\"",
                            // Where a text reader and Qt's parser could part: numbers at the
                            // limits, escapes, non-ASCII text, a key spelt with an escape.
                            "-0", "1e-400", "5e-324", ".5", "1.", "1e2", "9007199254740993",
                            "\"\\u00e9\\ud800\"", "\"\\x\\n\"", "\"caf\xc3\xa9\"",
                            "\"room\\u0049d\""};
        QList<QByteArray> keys;
        addKeys<RoomsListing>(keys);
        addKeys<RoomsListing::Room>(keys);
        addKeys<StacksUpdateResult>(keys);
        addKeys<PlayerInfoList>(keys);
        addKeys<PlayerInfoList::PlayerInfos>(keys);
        addKeys<WaitForBigBlindData>(keys);
        addKeys<PlayerSidePot>(keys);
        addKeys<PlayerSidePot::SidePot>(keys);
        addKeys<PlayerAction>(keys);
        addKeys<PlayerAction::PA>(keys);
        addKeys<PokerGameWinner>(keys);
        addKeys<PokerGameWinner::Wnr>(keys);
        addKeys<PlayerCardsAll>(keys);
        addKeys<PlayerCards>(keys);
        addKeys<PokerPlayerCards>(keys);
        addKeys<OnBlindLevelsData>(keys);
        addKeys<PokerGameHistory>(keys);
        addKeys<PokerGameHistory::GA>(keys);
        addKeys<DefaultButtons>(keys);
        addKeys<PlayerLoginResponse>(keys);
        for (const QByteArray& k : keys)
            t.append('"' + k + '"');
        return t;
    }();
    return list;
}

// Reads each byte as one JSON token (a bracket, a value or a record key), so that short inputs
// become packets that reach deep into the records.
QByteArray tokenText(const uint8_t* data, size_t size)
{
    const QList<QByteArray>& t = tokens();
    QByteArray text;
    for (size_t i = 0; i < size; ++i)
        text += t[data[i] % t.size()];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    decodeAll(text);
    // The same bytes as the members of a pushed event's object, so that mutations reach the
    // record fields without first having to build the packet around them.
    decodeAll(QByteArray("[\"Event\",{") + text + QByteArray("}]"));
    const QByteArray tokenized = tokenText(data, size);
    decodeAll(tokenized);
    decodeAll(QByteArray("[\"Event\",{") + tokenized + QByteArray("}]"));
    return 0;
}
