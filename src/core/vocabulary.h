#pragma once
// The game vocabulary shared with the server: the enumerations, their member names, and the
// conversions between a value and its text.
//
// Every enumeration is scoped (several share member names: `Fold`, `Allin`, `cash`) with a
// 32-bit integer underneath. Member names are spelled exactly as they travel to and from the
// server, including the unusual ones (`Touranment`, `Ideal`, `hyper_turbo`, `No_Limit`).
//
// Conversions:
//   MyExtension::ToEnum<E>(text)  server text -> value, std::optional (empty on failure)
//   MyExtension::EnumName(value)  value -> its member name exactly ("" when no member has it)
//   ToServerText(value)           value -> the text sent to the server for enumerations that
//                                 travel as names (LimitType is lower-cased)
//   ToInt(value)                  value -> the integer sent for enumerations that travel as numbers
//
// `MyExtension` itself is declared in core/format.h; it takes the conversions from
// `VocabularyConversions` below, so `MyExtension::ToEnum<PlayerStatus>(...)` works there and
// `VocabularyConversions::ToEnum<...>` works with this header alone.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

enum class PokerCardSuit : std::int32_t {
    S = 0,
    D = 1,
    C = 2,
    H = 3
};

enum class PokerCardRank : std::int32_t {
    two = 0,
    three = 1,
    four = 2,
    five = 3,
    six = 4,
    seven = 5,
    eight = 6,
    nine = 7,
    ten = 8,
    jack = 9,
    queen = 10,
    king = 11,
    ace = 12
};

enum class PokerGameRound : std::int32_t {
    Preflop = 0,
    Flop = 1,
    Turn = 2,
    River = 3,
    Showdown = 4
};

// There is no member with value 5; the server never sends it.
enum class PokerPlayerAction : std::int32_t {
    SmallBlind = 0,
    BigBlind = 1,
    Check = 2,
    Bet = 3,
    Call = 4,
    Fold = 6,
    Timeout = 7,
    Allin = 8
};

enum class PokerHandRank : std::int32_t {
    HighCard = 1,
    OnePair = 2,
    TwoPair = 3,
    ThreeOfAKind = 4,
    Straight = 5,
    Flush = 6,
    FullHouse = 7,
    FourOfAKind = 8,
    StraightFlush = 9,
    RoyalFlush = 10
};

// `Ideal` is a player who sits out.
enum class PlayerStatus : std::int32_t {
    None = 0,
    Subscribed = 1,
    Waiting = 2,
    Playing = 3,
    Fold = 4,
    Allin = 5,
    Ideal = 6
};

// Never sent; derived from a room's `pokerGameFormat` (Utility::GetGameFormatFromString).
enum class GameType : std::int32_t {
    cash = 0,
    sng = 1,
    Touranment = 2
};

enum class GameSpeed : std::int32_t {
    regular = 0,
    turbo = 1,
    hyper_turbo = 2
};

// Travels lower-cased ("all", "limit", "no_limit", "pot_limit").
enum class LimitType : std::int32_t {
    All = 0,
    Limit = 1,
    No_Limit = 2,
    Pot_Limit = 3
};

enum class PokerGameType : std::int32_t {
    all = 0,
    texas = 1,
    omaha = 2
};

// The currency of the lobby search. It belongs to the shell's UIManager, which declares
// `using CurrencyType = UIManagerCurrencyType;`; it lives here so that the core and the
// request layer can name it without depending on the shell. `count` is never set.
enum class UIManagerCurrencyType : std::int32_t {
    cash = 0,
    coin = 1,
    count = 2
};

// Travels as an integer.
enum class VideoCallStatusEnum : std::int32_t {
    on = 0,
    off = 1
};

// Member tables: each enumeration's members with their names, in declaration order.
template <class E>
struct EnumMember {
    E value;
    std::u16string_view name;
};

template <class E>
struct EnumMembers; // specialised for every enumeration of the vocabulary

#define QM_ENUM_MEMBERS(E, ...)                                       \
    template <>                                                       \
    struct EnumMembers<E> {                                           \
        using M = EnumMember<E>;                                      \
        static constexpr auto list = std::to_array<M>({__VA_ARGS__}); \
    };

QM_ENUM_MEMBERS(PokerCardSuit, {PokerCardSuit::S, u"S"}, {PokerCardSuit::D, u"D"},
                {PokerCardSuit::C, u"C"}, {PokerCardSuit::H, u"H"})
QM_ENUM_MEMBERS(PokerCardRank, {PokerCardRank::two, u"two"}, {PokerCardRank::three, u"three"},
                {PokerCardRank::four, u"four"}, {PokerCardRank::five, u"five"},
                {PokerCardRank::six, u"six"}, {PokerCardRank::seven, u"seven"},
                {PokerCardRank::eight, u"eight"}, {PokerCardRank::nine, u"nine"},
                {PokerCardRank::ten, u"ten"}, {PokerCardRank::jack, u"jack"},
                {PokerCardRank::queen, u"queen"}, {PokerCardRank::king, u"king"},
                {PokerCardRank::ace, u"ace"})
QM_ENUM_MEMBERS(PokerGameRound, {PokerGameRound::Preflop, u"Preflop"},
                {PokerGameRound::Flop, u"Flop"}, {PokerGameRound::Turn, u"Turn"},
                {PokerGameRound::River, u"River"}, {PokerGameRound::Showdown, u"Showdown"})
QM_ENUM_MEMBERS(PokerPlayerAction, {PokerPlayerAction::SmallBlind, u"SmallBlind"},
                {PokerPlayerAction::BigBlind, u"BigBlind"}, {PokerPlayerAction::Check, u"Check"},
                {PokerPlayerAction::Bet, u"Bet"}, {PokerPlayerAction::Call, u"Call"},
                {PokerPlayerAction::Fold, u"Fold"}, {PokerPlayerAction::Timeout, u"Timeout"},
                {PokerPlayerAction::Allin, u"Allin"})
QM_ENUM_MEMBERS(PokerHandRank, {PokerHandRank::HighCard, u"HighCard"},
                {PokerHandRank::OnePair, u"OnePair"}, {PokerHandRank::TwoPair, u"TwoPair"},
                {PokerHandRank::ThreeOfAKind, u"ThreeOfAKind"},
                {PokerHandRank::Straight, u"Straight"}, {PokerHandRank::Flush, u"Flush"},
                {PokerHandRank::FullHouse, u"FullHouse"},
                {PokerHandRank::FourOfAKind, u"FourOfAKind"},
                {PokerHandRank::StraightFlush, u"StraightFlush"},
                {PokerHandRank::RoyalFlush, u"RoyalFlush"})
QM_ENUM_MEMBERS(PlayerStatus, {PlayerStatus::None, u"None"},
                {PlayerStatus::Subscribed, u"Subscribed"}, {PlayerStatus::Waiting, u"Waiting"},
                {PlayerStatus::Playing, u"Playing"}, {PlayerStatus::Fold, u"Fold"},
                {PlayerStatus::Allin, u"Allin"}, {PlayerStatus::Ideal, u"Ideal"})
QM_ENUM_MEMBERS(GameType, {GameType::cash, u"cash"}, {GameType::sng, u"sng"},
                {GameType::Touranment, u"Touranment"})
QM_ENUM_MEMBERS(GameSpeed, {GameSpeed::regular, u"regular"}, {GameSpeed::turbo, u"turbo"},
                {GameSpeed::hyper_turbo, u"hyper_turbo"})
QM_ENUM_MEMBERS(LimitType, {LimitType::All, u"All"}, {LimitType::Limit, u"Limit"},
                {LimitType::No_Limit, u"No_Limit"}, {LimitType::Pot_Limit, u"Pot_Limit"})
QM_ENUM_MEMBERS(PokerGameType, {PokerGameType::all, u"all"}, {PokerGameType::texas, u"texas"},
                {PokerGameType::omaha, u"omaha"})
QM_ENUM_MEMBERS(UIManagerCurrencyType, {UIManagerCurrencyType::cash, u"cash"},
                {UIManagerCurrencyType::coin, u"coin"}, {UIManagerCurrencyType::count, u"count"})
QM_ENUM_MEMBERS(VideoCallStatusEnum, {VideoCallStatusEnum::on, u"on"},
                {VideoCallStatusEnum::off, u"off"})

#undef QM_ENUM_MEMBERS

template <class E>
concept VocabularyEnum = std::is_enum_v<E> && requires
{
    EnumMembers<E>::list;
};

namespace vocabulary_detail {
// Parses an optionally signed run of ASCII digits that fits in 32 bits; nothing else.
std::optional<std::int32_t> ParseWholeNumber(QStringView text);
// The text with surrounding blanks (white space) removed.
QStringView TrimBlanks(QStringView text);
// ASCII letters compared without regard to case; every other character exactly.
bool EqualsIgnoringCase(QStringView a, std::u16string_view b);
} // namespace vocabulary_detail

struct VocabularyConversions {
    // Server text -> value. Surrounding blanks are ignored; a member name matches without
    // regard to letter case; a whole decimal number gives that number as the value, whether
    // or not a member has it. Anything else, the empty text included, gives no value: the
    // caller treats that as a malformed event.
    template <VocabularyEnum E>
    [[nodiscard]] static std::optional<E> ToEnum(QStringView text)
    {
        const QStringView trimmed = vocabulary_detail::TrimBlanks(text);
        if (trimmed.isEmpty())
            return std::nullopt;
        for (const auto& member : EnumMembers<E>::list) {
            if (vocabulary_detail::EqualsIgnoringCase(trimmed, member.name))
                return member.value;
        }
        if (const auto number = vocabulary_detail::ParseWholeNumber(trimmed))
            return static_cast<E>(*number);
        return std::nullopt;
    }

    // The member name exactly as declared; the empty text for a value no member has.
    template <VocabularyEnum E>
    [[nodiscard]] static QString EnumName(E value)
    {
        for (const auto& member : EnumMembers<E>::list) {
            if (member.value == value)
                return QString::fromUtf16(member.name.data(), qsizetype(member.name.size()));
        }
        return QString();
    }
};

// Texts sent for the enumerations that travel as names.
[[nodiscard]] QString ToServerText(GameSpeed value);
[[nodiscard]] QString ToServerText(LimitType value); // lower-cased: "no_limit"
[[nodiscard]] QString ToServerText(PokerGameType value);
[[nodiscard]] QString ToServerText(UIManagerCurrencyType value);

// The integer sent for the enumerations that travel as numbers (PokerPlayerAction,
// VideoCallStatusEnum, and PokerGameRound inside hand-history records).
template <VocabularyEnum E>
[[nodiscard]] constexpr std::int32_t ToInt(E value)
{
    return static_cast<std::int32_t>(value);
}
