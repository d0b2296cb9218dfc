#pragma once
// Card codes and the card image set.
//
// A card code is exactly two characters: the rank ("2"-"9", "T", "J", "Q", "K", "A", upper
// case only) then the suit ("S", "D", "C", "H", either case). "BC" is a face-down card.
// Anything else (shorter, longer, padded, a bad rank or suit) is not a card: every lookup
// returns no value and the caller stops drawing.
//
// The card image set is one shared set of four suit lists of 13 images ordered two to ace,
// plus the back image. A CardImage names one entry of it; ImageSource() gives the resource
// address of that picture.
#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

#include "core/vocabulary.h"

// One entry of the card image set.
struct CardImage {
    // The lists of the set; BackCard is the single back image.
    enum class List : std::int32_t {
        spadesCardsList,
        diamondsCardsList,
        heartsCardsList,
        clubsCardsList,
        BackCard,
    };

    List list = List::BackCard;
    // Position within a suit list, equal to the PokerCardRank value (0 = two, 12 = ace);
    // 0 for the back.
    int position = 0;

    [[nodiscard]] bool isBack() const { return list == List::BackCard; }
    friend bool operator==(const CardImage&, const CardImage&) = default;
};

// A parsed face-up card.
struct CardCode {
    PokerCardRank rank;
    PokerCardSuit suit;
    friend bool operator==(const CardCode&, const CardCode&) = default;
};

namespace Cards {

// The back image's code.
inline constexpr char16_t kBackCode[] = u"BC";

// Rank index of a rank character: "A" 12, "K" 11, "Q" 10, "J" 9, "T" 8, digit d gives d - 2.
// No value for anything else ("0", "1", lower-case letters...).
[[nodiscard]] std::optional<int> GetCardRank(QChar rank);

// Suit of a suit character, either case; no value for anything else.
[[nodiscard]] std::optional<PokerCardSuit> GetCardSuit(QChar suit);

// Parses a face-up card code. "BC" is not a face-up card and gives no value here.
[[nodiscard]] std::optional<CardCode> ParseCardCode(QStringView code);

[[nodiscard]] bool IsBackCode(QStringView code);

// The image for a code: "BC" gives the back; a face-up code gives its suit list and rank
// position; a malformed code gives no value.
[[nodiscard]] std::optional<CardImage> GetCard(QStringView code);

// The canonical code of an image ("AS", "TD", "BC").
[[nodiscard]] QString CodeOf(const CardImage& image);

// Resource address of the picture of an image, e.g. "qrc:/assets/cards/AS.svg".
[[nodiscard]] QString ImageSource(const CardImage& image);

// What a screen reader says for an image: "Ace of spades", "Ten of hearts", "Face-down card".
[[nodiscard]] QString SpokenName(const CardImage& image);

} // namespace Cards
