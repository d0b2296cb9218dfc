// Record decoding from the frame text (the UTF-8 bytes of a packet's argument array):
//
//   ViaDocument  QJsonDocument::fromJson, then Json::DecodePacket over the QJsonArray (the
//                QJsonObject decoder, as the Socket.IO client decodes today)
//   ViaText      Json::DecodePacketText straight from the bytes (the text decoder)
//   ViaSimdjson  simdjson's on-demand API driven by the same field lists, the frame copied into
//                simdjson's padded buffer first (a received frame has no padding); InPlace: the
//                copy left out. Built when simdjson is installed. It checks less than the other
//                two: skipped values are not validated and the error rules are not kept.
//
// Records: "playerInfoList" for nine seats mid-hand, and a lobby answer of 5,000 rooms.
//
//   cmake --build build --target decode_bench && build/bench/decode/decode_bench
//
// Each benchmark is repeated; the median per decode is the figure to read.
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/json/identical.h"
#include "core/records/player_info.h"
#include "core/records/room.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#ifdef QM_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

// Nine seats as the practice server sends them in a running hand.
QByteArray PlayerInfoListFrame()
{
    // Seat i takes cards 2i and 2i+1, so nine seats use the 18 entries exactly once; seat 8 gets
    // "JS" and "TD". A tenth seat would read past the end of the array.
    static const char* const cards[] = {"AS", "KD", "QH", "JC", "TS", "9D", "8H", "7C", "6S",
                                        "5D", "4H", "3C", "2S", "AD", "KH", "QC", "JS", "TD"};
    QStringList seats;
    for (int i = 0; i < 9; ++i) {
        // The ids count up from one base, so seat 0 is 9f70cc24fc1ba284578a72b. The packet text
        // below spells out the ids of seats 0 to 3 as dealer, small blind, big blind and side pot
        // player; changing the base means changing those too.
        const QString id = QStringLiteral("%1fc1ba284578a72b").arg(0x9f70cc24 + i, 8, 16);
        // Each arg() call replaces the lowest-numbered marker left, wherever it occurs, so the
        // calls must stay in marker order. Chips fall by 37.5 a seat (1000, 962.5, 925), which
        // puts both whole and fractional numbers in the frame.
        seats << QStringLiteral(
                     R"({"id":"%1","username":"player_%2","chips":%3,"betAmount":%4,"folded":%5,)"
                     R"("allIn":false,"talked":true,"idealPlayer":false,"seatIndex":%2,"cards":["%6","%7"],)"
                     R"("status":"Playing","avatar":%8,"fb_avatar":"","token":"","videoId":"",)"
                     R"("player":{"id":"%1","username":"player_%2"},)"
                     R"("waitForBigBlindData":{"waitForBigBlindCheckbox":false,"waitForBigBlindCheckboxValue":false},)"
                     R"("uid":"%9","videoCallStatus":1,"profilePicUrl":""})")
                     .arg(id)
                     .arg(i)
                     .arg(1000 - 37.5 * i)
                     .arg(i % 3 == 0 ? 20 : 0)
                     .arg(i % 4 == 1 ? "true" : "false")
                     .arg(QLatin1String(cards[2 * i]))
                     .arg(QLatin1String(cards[2 * i + 1]))
                     .arg(i % 8)
                     .arg(4000 + i);
    }
    return QStringLiteral(
               R"(["playerInfoList",{"playerInfo":[%1],"dealerPlayerId":"9f70cc24fc1ba284578a72b",)"
               R"("smallBlindPlayerId":"9f70cc25fc1ba284578a72b","bigBlindPlayerId":"9f70cc26fc1ba284578a72b",)"
               R"("roomId":"room-1","PlayerSidePot":{"sidePot":[{"sidePotPlayerID":"9f70cc27fc1ba284578a72b",)"
               R"("sidePotAmount":120,"sidePotPlayerSeatIndex":3}],"mainPot":340.5}}])")
        .arg(seats.join(u','))
        .toUtf8();
}

// The lobby answer of bench/lobby: 5,000 cash tables.
QByteArray LobbyAnswer(int rooms)
{
    QStringList parts;
    parts.reserve(rooms);
    for (int i = 0; i < rooms; ++i) {
        // Worked example, i = 7: blinds 8 and 16, stake "8/16", playerCount 7, minBuyIn 320,
        // maxBuyIn 1600, isPasswordProtected true. The blinds repeat after 50 rooms, while the ids
        // and names stay distinct.
        parts << QStringLiteral(
                     R"({"tournamentId":"","roomId":"room-0-%1","roomName":"Table %1","status":"Running",)"
                     R"("stake":"%2/%3","currencyType":"cash","type":"no_limit","playerCount":%4,"maxPlayers":9,)"
                     R"("pot":0,"minBuyIn":%5,"maxBuyIn":%6,"gameLimit":"No_Limit","isLimitGame":false,)"
                     R"("smallBlind":%2,"bigBlind":%3,"isTournament":false,"isPasswordProtected":%7,)"
                     R"("isGPSRestriction":false,"isIPAddressRestriction":false,"namespaceString":"/room-%1",)"
                     R"("pokerGameType":"texas","pokerGameFormat":"cash","tableNumber":"%1","name":""})")
                     .arg(i)
                     .arg(i % 50 + 1)
                     .arg(2 * (i % 50 + 1))
                     .arg(i % 10)
                     .arg(40 * (i % 50 + 1))
                     .arg(200 * (i % 50 + 1))
                     .arg(i % 7 == 0 ? "true" : "false");
    }
    return QStringLiteral(R"([{"result":[%1],"message":"","status":"success","statusCode":"200"}])")
        .arg(parts.join(u','))
        .toUtf8();
}

// Index 0 is the player list and any other value the lobby answer. The returned reference stays
// valid until the program's static objects are destroyed.
const QByteArray& Frame(int which)
{
    // Both frames are built on the first call, whichever is asked for. CheckSame makes that call
    // before any benchmark runs, so building them is not timed.
    static const QByteArray players = PlayerInfoListFrame();
    static const QByteArray lobby = LobbyAnswer(5000);
    return which == 0 ? players : lobby;
}

template <class T>
Json::Decoded<T> DecodeViaDocument(const QByteArray& text)
{
    // On malformed text fromJson gives a null document whose array() is empty, so a parse error
    // reaches DecodePacket as an empty array. The document is destroyed on return, which puts its
    // teardown inside the timed work.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return Json::DecodePacket<T>(doc.array());
}

#ifdef QM_BENCH_SIMDJSON
namespace viaSimdjson {

using simdjson::ondemand::value;

// The read overloads return true on success, whereas simdjson's get() returns an error code that
// is non-zero on failure, hence the inverted tests.
bool read(value v, QString& out)
{
    std::string_view s;
    if (v.get_string().get(s))
        return false;
    // The view points into the parser's own string buffer, which the next iterate() reuses, so the
    // text has to be copied out here.
    out = QString::fromUtf8(s.data(), qsizetype(s.size()));
    return true;
}
bool read(value v, int& out)
{
    int64_t n = 0;
    // The number is read as 64 bits and then checked against int, so 2147483648 fails instead of
    // wrapping. Text with a decimal point, such as 20.0, is refused by get_int64.
    if (v.get_int64().get(n) || n < INT_MIN || n > INT_MAX)
        return false;
    out = int(n);
    return true;
}
bool read(value v, double& out)
{
    // get_double also accepts integer text, so 1000 and 962.5 both go through here.
    return !v.get_double().get(out);
}
[[maybe_unused]] bool read(value v, float& out)
{
    double d = 0;
    if (v.get_double().get(d))
        return false;
    out = float(d);
    return true;
}
bool read(value v, bool& out)
{
    return !v.get_bool().get(out);
}
// Records may hold lists and lists may hold records, so the two templates call each other. Both
// are declared before readField because its unqualified read() call finds this namespace's
// overloads by ordinary lookup at the point where it is written.
template <Json::Record T>
bool read(value v, T& out);
template <class X>
bool read(value v, QList<X>& out);

template <Json::Record T, std::size_t I>
bool readField(value v, T& out)
{
    bool null = false;
    if (!v.is_null().get(null) && null)
        return true;
    return read(v, out.*(std::get<I>(T::fields).member));
}

template <Json::Record T>
bool read(value v, T& out)
{
    using Table = Json::detail::FieldTable<T>;
    // std::get needs a compile-time index, but the field is known only once the key is read. This
    // table holds one readField instance per field, in field list order, so the index from
    // Table::find selects the reader directly.
    static constexpr auto readers = []<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<bool (*)(value, T&), Table::N>{&readField<T, I>...};
    }
    (std::make_index_sequence<Table::N>{});
    simdjson::ondemand::object object;
    if (v.get_object().get(object))
        return false;
    // The hint is the position after the last matched field, so keys that arrive in field list
    // order are looked up where they are expected. It can reach Table::N after the last field, and
    // an unknown key leaves it unchanged.
    std::size_t hint = 0;
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key))
            return false;
        const Json::detail::TextReader::Key k{key.data(), qsizetype(key.size()), false};
        const int i = Table::find(k, hint);
        // The value of an unknown key is left unread; advancing the loop steps over it.
        if (i < 0)
            continue;
        hint = std::size_t(i) + 1;
        if (!readers[std::size_t(i)](field.value(), out))
            return false;
    }
    return true;
}

template <class X>
bool read(value v, QList<X>& out)
{
    simdjson::ondemand::array array;
    if (v.get_array().get(array))
        return false;
    // If the same key occurs twice in an object, the later list replaces the earlier one instead
    // of being appended to it.
    out.clear();
    for (auto element : array) {
        // The item is added before its value is looked at, so a null element stays in the list as
        // a default X and later elements keep their positions: [null, 5] gives two items. On
        // failure the partly filled list is left in out.
        X& item = out.emplace_back();
        value e;
        if (element.get(e))
            return false;
        bool null = false;
        if (!e.is_null().get(null) && null)
            continue;
        if (!read(e, item))
            return false;
    }
    return true;
}

// The packet's last element, decoded as each object element comes.
template <class T>
bool DecodePacket(simdjson::ondemand::parser& parser, simdjson::padded_string_view text, T& out)
{
    simdjson::ondemand::document doc;
    if (parser.iterate(text).get(doc))
        return false;
    simdjson::ondemand::array array;
    if (doc.get_array().get(array))
        return false;
    // On-demand parsing moves forward, so the last element is not known until the loop ends. For
    // ["playerInfoList", {...}] the flag goes false, then true. An empty array, or an object
    // followed by a string, returns false, even though out may have been written. A bad object
    // fails the packet even when it is not the last element.
    bool lastIsObject = false;
    for (auto element : array) {
        value e;
        if (element.get(e))
            return false;
        simdjson::ondemand::json_type type;
        // type() looks at the value without consuming it, so read() can still open it as an
        // object.
        if (e.type().get(type))
            return false;
        lastIsObject = type == simdjson::ondemand::json_type::object;
        if (lastIsObject) {
            // Starting from a fresh T keeps fields of an earlier object in the packet from showing
            // through where this one lacks them.
            out = T{};
            if (!read(e, out))
                return false;
        }
    }
    return lastIsObject;
}

} // namespace viaSimdjson
#endif

template <class T>
void ViaDocument(benchmark::State& state, int which)
{
    const QByteArray& text = Frame(which);
    for (auto _ : state) {
        // The result lives inside the loop, so freeing the decoded record is timed along with
        // making it. Passing ok() to DoNotOptimize keeps the compiler from dropping the decode as
        // unused.
        auto d = DecodeViaDocument<T>(text);
        benchmark::DoNotOptimize(d.ok());
    }
}

template <class T>
void ViaText(benchmark::State& state, int which)
{
    const QByteArray& text = Frame(which);
    for (auto _ : state) {
        auto d = Json::DecodePacketText<T>(text);
        benchmark::DoNotOptimize(d.ok());
    }
}

#ifdef QM_BENCH_SIMDJSON
template <class T>
void ViaSimdjson(benchmark::State& state, int which)
{
    const QByteArray& text = Frame(which);
    // The parser is kept across iterations so that its internal buffers are reused and not
    // allocated again for each decode.
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        // Made anew in each iteration on purpose: allocating, copying and freeing the padded
        // buffer are part of this figure.
        const simdjson::padded_string padded(text.constData(), size_t(text.size()));
        T out{};
        benchmark::DoNotOptimize(viaSimdjson::DecodePacket(parser, padded, out));
    }
}

template <class T>
void ViaSimdjsonInPlace(benchmark::State& state, int which)
{
    const QByteArray& text = Frame(which);
    QByteArray buffer = text;
    // Reserving detaches the buffer from the shared frame and gives it the spare bytes simdjson
    // may read past the end. The view must be taken after this, and the buffer left unchanged
    // while the view is in use, since a reallocation would leave it dangling.
    buffer.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    const simdjson::padded_string_view view(buffer.constData(), size_t(buffer.size()),
                                            size_t(buffer.capacity()));
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        T out{};
        benchmark::DoNotOptimize(viaSimdjson::DecodePacket(parser, view, out));
    }
}
#endif

// The decoders must agree on the frames measured, or the figures compare different work.
template <class T>
void CheckSame(int which, const char* what)
{
    const QByteArray& text = Frame(which);
    const auto viaDocument = DecodeViaDocument<T>(text);
    const auto viaText = Json::DecodePacketText<T>(text);
    // The order matters: value() is reached only when both decodes succeeded.
    bool same = viaDocument.ok() && viaText.ok() && Json::Identical(viaDocument.value(), viaText.value());
#ifdef QM_BENCH_SIMDJSON
    simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(text.constData(), size_t(text.size()));
    // This variable shares the namespace's name. Lookup before :: ignores variables, so
    // viaSimdjson::DecodePacket below still means the function.
    T viaSimdjson{};
    // Comparing with the document result is enough, because the text result has already been found
    // identical to it.
    same = same && viaSimdjson::DecodePacket(parser, padded, viaSimdjson)
           && Json::Identical(viaDocument.value(), viaSimdjson);
#endif
    if (!same) {
        std::fprintf(stderr, "decode_bench: the decoders differ on %s\n", what);
        std::exit(1);
    }
}

void Register()
{
    // The checks come first, so a disagreement ends the program with status 1 before any figure is
    // printed.
    CheckSame<PlayerInfoList>(0, "the player list");
    CheckSame<RoomsListing>(1, "the lobby answer");
    std::fprintf(stderr, "frames: playerInfoList (9 seats) %lld bytes, lobby (5,000 rooms) %lld bytes\n",
                 static_cast<long long>(Frame(0).size()), static_cast<long long>(Frame(1).size()));

    // With 11 repetitions the median is the sixth value in order, one actually measured and not an
    // average of two. Only the aggregates are reported, not the single repetitions.
    auto add = [](const char* name, void (*fn)(benchmark::State&, int), int which) {
        benchmark::RegisterBenchmark(name, fn, which)
            ->Repetitions(11)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kNanosecond);
    };
    add("PlayerInfoList9/ViaDocument", &ViaDocument<PlayerInfoList>, 0);
    add("PlayerInfoList9/ViaText", &ViaText<PlayerInfoList>, 0);
    add("Lobby5000/ViaDocument", &ViaDocument<RoomsListing>, 1);
    add("Lobby5000/ViaText", &ViaText<RoomsListing>, 1);
#ifdef QM_BENCH_SIMDJSON
    add("PlayerInfoList9/ViaSimdjson", &ViaSimdjson<PlayerInfoList>, 0);
    add("PlayerInfoList9/ViaSimdjsonInPlace", &ViaSimdjsonInPlace<PlayerInfoList>, 0);
    add("Lobby5000/ViaSimdjson", &ViaSimdjson<RoomsListing>, 1);
    add("Lobby5000/ViaSimdjsonInPlace", &ViaSimdjsonInPlace<RoomsListing>, 1);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Registration has to come before the run, which picks from the registered names using the
    // flags Initialize has read.
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
