/*
 * Checks how two-character card codes become images, spoken names and picture paths, and how an
 * image turns back into its code. Rank lookup comes first, because a picture's position in its
 * suit's list is the rank index. A table of good and broken codes then goes through both Cards and
 * Utility, which must agree. A sweep over every rank and suit finally shows that no two faces
 * share an image or a name.
 */
#include "core/cards.h"
#include "core/format.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Turns text into std::string so that a failed comparison prints readably.
std::string S(const QString& text) { return text.toStdString(); }

using List = CardImage::List;

// The index is the distance from the two: digits 2 to 9 give 0 to 7, then T, J, Q, K and A give 8
// to 12. Anything else has no index, lower-case letters included.
TEST(CardRank, DigitsAndUpperCaseLettersOnly)
{
    const struct {
        char16_t rank;
        std::optional<int> index;
    } cases[] = {
        {u'2', 0},
        {u'3', 1},
        {u'4', 2},
        {u'5', 3},
        {u'6', 4},
        {u'7', 5},
        {u'8', 6},
        {u'9', 7},
        {u'T', 8},
        {u'J', 9},
        {u'Q', 10},
        {u'K', 11},
        {u'A', 12},
        {u'0', std::nullopt},
        {u'1', std::nullopt},
        {u't', std::nullopt},
        {u'a', std::nullopt},
        {u'k', std::nullopt},
        {u'X', std::nullopt},
        {u' ', std::nullopt},
        {u'B', std::nullopt},
    };
    // The cast to char for the failure message loses nothing, as each rank in the table is plain
    // ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(Cards::GetCardRank(QChar(c.rank)), c.index) << char(c.rank);
}

TEST(CardCode, LooksUpTheImage)
{
    const struct {
        const char16_t* code;
        std::optional<CardImage> image;
    } cases[] = {
        {u"AS", CardImage{List::spadesCardsList, 12}},
        {u"2H", CardImage{List::heartsCardsList, 0}},
        {u"TD", CardImage{List::diamondsCardsList, 8}},
        {u"Ah", CardImage{List::heartsCardsList, 12}}, // suits in either case
        {u"Qc", CardImage{List::clubsCardsList, 10}},
        {u"9s", CardImage{List::spadesCardsList, 7}},
        {u"Kd", CardImage{List::diamondsCardsList, 11}},
        {u"BC", CardImage{List::BackCard, 0}},
        // Broken codes choose no image.
        {u"ah", std::nullopt}, // ranks are upper case only
        {u"1S", std::nullopt},
        {u"0H", std::nullopt},
        {u"AX", std::nullopt},
        {u"A0", std::nullopt}, // a digit is not a suit
        {u"A", std::nullopt},
        {u"", std::nullopt},
        {u"ASX", std::nullopt},
        {u"10H", std::nullopt}, // exactly two characters
        {u" AS", std::nullopt},
        {u"AS ", std::nullopt},
        {u"bc", std::nullopt},
        {u"Bc", std::nullopt},
        {u"CB", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(Cards::GetCard(code), c.image) << S(code);
        // Utility must give the same answer as Cards for each code, the empty result for broken
        // ones included.
        EXPECT_EQ(Utility::Instance().GetCard(code), c.image) << S(code);
    }
}

TEST(CardCode, FiftyTwoDistinctFacesAndTheirPictures)
{
    // Pairs of list and position; 52 different pairs at the end mean that no two codes chose the
    // same picture.
    std::set<std::pair<int, int>> seen;
    for (QChar suit : QStringLiteral("SDCH")) {
        for (QChar rank : QStringLiteral("23456789TJQKA")) {
            const QString code = QString(rank) + suit;
            const auto image = Cards::GetCard(code);
            // Must stop the test on a miss, because the lines below dereference the image.
            ASSERT_TRUE(image) << S(code);
            EXPECT_FALSE(image->isBack());
            EXPECT_EQ(image->position, *Cards::GetCardRank(rank));
            seen.insert({int(image->list), image->position});
            EXPECT_EQ(S(Cards::CodeOf(*image)), S(code));
            // Lower-cases the whole code, then puts the rank back: AS becomes as, then As. The
            // suit's case must not change the image.
            EXPECT_EQ(Cards::GetCard(code.toLower().replace(0, 1, rank)), image);
        }
    }
    EXPECT_EQ(seen.size(), 52u);

    // Each face has a name of its own for a screen reader.
    std::set<QString> names;
    for (QChar suit : QStringLiteral("SDCH"))
        for (QChar rank : QStringLiteral("23456789TJQKA"))
            names.insert(Cards::SpokenName(*Cards::GetCard(QString(rank) + suit)));
    EXPECT_EQ(names.size(), 52u);
    EXPECT_EQ(S(Cards::SpokenName(*Cards::GetCard(u"AS"))), "Ace of spades");
    EXPECT_EQ(S(Cards::SpokenName(*Cards::GetCard(u"Td"))), "Ten of diamonds");
    EXPECT_EQ(S(Cards::SpokenName(*Cards::GetCard(u"2C"))), "Two of clubs");
    EXPECT_EQ(S(Cards::SpokenName(*Cards::GetCard(u"BC"))), "Face-down card");

    EXPECT_EQ(S(Cards::ImageSource(*Cards::GetCard(u"AS"))), "qrc:/assets/cards/AS.svg");
    // The path is built from the image, not from the code as typed, so the lower-case suit in Th
    // still leads to TH.svg.
    EXPECT_EQ(S(Cards::ImageSource(*Cards::GetCard(u"Th"))), "qrc:/assets/cards/TH.svg");
    EXPECT_EQ(S(Cards::ImageSource(*Cards::GetCard(u"BC"))), "qrc:/assets/cards/BC.svg");
}

TEST(CardCode, ParsesRankAndSuit)
{
    EXPECT_EQ(Cards::ParseCardCode(u"Ah"), (CardCode{PokerCardRank::ace, PokerCardSuit::H}));
    EXPECT_EQ(Cards::ParseCardCode(u"2c"), (CardCode{PokerCardRank::two, PokerCardSuit::C}));
    EXPECT_EQ(Cards::ParseCardCode(u"BC"), std::nullopt); // the back is not a face
    EXPECT_TRUE(Cards::IsBackCode(u"BC"));
    EXPECT_FALSE(Cards::IsBackCode(u"bc"));
}

} // namespace
