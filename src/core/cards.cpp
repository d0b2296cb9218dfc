/*
 * Card codes of two characters, rank then suit, are turned into a picture list and a position, and
 * back again. Parsing is strict and returns an empty optional for bad input, while the functions
 * that take an image fall back to the face-down card. Ranks are numbered 0 for the two up to 12
 * for the ace, and every table here uses that order.
 */
#include "core/cards.h"

namespace Cards {

namespace {

// Indexed by rank, so it must mirror GetCardRank(): index 8 is T there and here.
constexpr char16_t kRankChars[] = u"23456789TJQKA";

CardImage::List ListOf(PokerCardSuit suit)
{
    switch (suit) {
    case PokerCardSuit::S: return CardImage::List::spadesCardsList;
    case PokerCardSuit::D: return CardImage::List::diamondsCardsList;
    case PokerCardSuit::C: return CardImage::List::clubsCardsList;
    case PokerCardSuit::H: return CardImage::List::heartsCardsList;
    }
    return CardImage::List::BackCard;
}

} // namespace

std::optional<int> GetCardRank(QChar rank)
{
    const char16_t c = rank.unicode();
    // Digits map by offset, so '7' gives 5. Rank letters must be upper case, unlike suits, which
    // are accepted in both cases.
    if (c >= u'2' && c <= u'9')
        return c - u'2';
    switch (c) {
    case u'T': return 8;
    case u'J': return 9;
    case u'Q': return 10;
    case u'K': return 11;
    case u'A': return 12;
    default: return std::nullopt;
    }
}

std::optional<PokerCardSuit> GetCardSuit(QChar suit)
{
    switch (suit.unicode()) {
    case u'S':
    case u's': return PokerCardSuit::S;
    case u'D':
    case u'd': return PokerCardSuit::D;
    case u'C':
    case u'c': return PokerCardSuit::C;
    case u'H':
    case u'h': return PokerCardSuit::H;
    default: return std::nullopt;
    }
}

std::optional<CardCode> ParseCardCode(QStringView code)
{
    // This also keeps the two index reads below in range. "10S" is refused for its length; a ten
    // is written T.
    if (code.size() != 2)
        return std::nullopt;
    const auto rank = GetCardRank(code[0]);
    const auto suit = GetCardSuit(code[1]);
    if (!rank || !suit)
        return std::nullopt;
    return CardCode{static_cast<PokerCardRank>(*rank), *suit};
}

bool IsBackCode(QStringView code)
{
    return code == QStringView(kBackCode);
}

std::optional<CardImage> GetCard(QStringView code)
{
    if (IsBackCode(code))
        return CardImage{};
    const auto card = ParseCardCode(code);
    if (!card)
        return std::nullopt;
    // "Qh" gives the hearts list at position 10. CodeOf() turns that back into "QH", so the suit's
    // case is normalised.
    return CardImage{ListOf(card->suit), static_cast<int>(card->rank)};
}

QString CodeOf(const CardImage& image)
{
    char16_t suit = 0;
    switch (image.list) {
    case CardImage::List::spadesCardsList: suit = u'S'; break;
    case CardImage::List::diamondsCardsList: suit = u'D'; break;
    case CardImage::List::heartsCardsList: suit = u'H'; break;
    case CardImage::List::clubsCardsList: suit = u'C'; break;
    case CardImage::List::BackCard: return QString::fromUtf16(kBackCode);
    }
    // Checked before indexing: position 13 would pick the string's terminator instead of a rank.
    if (image.position < 0 || image.position > 12)
        return QString::fromUtf16(kBackCode);
    const char16_t text[] = {kRankChars[image.position], suit};
    // The length is passed because the array has no terminating zero.
    return QString::fromUtf16(text, 2);
}

QString ImageSource(const CardImage& image)
{
    return QStringLiteral("qrc:/assets/cards/") + CodeOf(image) + QStringLiteral(".svg");
}

QString SpokenName(const CardImage& image)
{
    static const char* const ranks[] = {"Two", "Three", "Four", "Five", "Six", "Seven", "Eight",
                                        "Nine", "Ten", "Jack", "Queen", "King", "Ace"};
    const char* suit = nullptr;
    switch (image.list) {
    case CardImage::List::spadesCardsList: suit = "spades"; break;
    case CardImage::List::diamondsCardsList: suit = "diamonds"; break;
    case CardImage::List::heartsCardsList: suit = "hearts"; break;
    case CardImage::List::clubsCardsList: suit = "clubs"; break;
    case CardImage::List::BackCard: break;
    }
    // The back card leaves suit null, so it shares this answer with positions that have no rank
    // name.
    if (!suit || image.position < 0 || image.position > 12)
        return QStringLiteral("Face-down card");
    return QLatin1String(ranks[image.position]) + QStringLiteral(" of ") + QLatin1String(suit);
}

} // namespace Cards
