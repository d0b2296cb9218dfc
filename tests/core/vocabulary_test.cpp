/*
 * Pins the words and numbers shared with the server, so that a renamed member, a shifted value or
 * an edited text fails here. The enum tests walk each member list through two helpers, one giving
 * the names and one the values, and compare both with literals. The conversion tests go the other
 * way, from text to enum, through one checker that takes a table of inputs and expected numbers.
 * The last tests compare game format texts, event texts, messages and a few numbers with literals.
 * The tests share no state, so their order does not matter.
 */
#include "core/constants.h"
#include "core/format.h"
#include "core/vocabulary.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <vector>

namespace {

// A std::string compares directly with the literals below and prints as readable text when a check
// fails.
std::string S(const QString& text) { return text.toStdString(); }

// Every member name of E in value order, joined by blanks, and the values likewise.
template <class E>
std::string NamesOf()
{
    QStringList names;
    // Nothing is sorted here: the order is that of the member list itself, so a reordered list
    // fails the test as surely as a renamed member.
    for (const auto& m : EnumMembers<E>::list)
        names << MyExtension::EnumName(m.value);
    return S(names.join(u' '));
}
template <class E>
std::vector<int> ValuesOf()
{
    std::vector<int> values;
    // Same walk as in NamesOf, so the nth value belongs to the nth name and the two expectations
    // can be read side by side.
    for (const auto& m : EnumMembers<E>::list)
        values.push_back(ToInt(m.value));
    return values;
}

TEST(Vocabulary, MembersCarryTheServerNamesAndValues)
{
    EXPECT_EQ(NamesOf<PokerCardSuit>(), "S D C H");
    EXPECT_EQ(ValuesOf<PokerCardSuit>(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(NamesOf<PokerCardRank>(),
              "two three four five six seven eight nine ten jack queen king ace");
    // Ranks count from 0 at two, so a numbered card's value is its face minus 2: ten is 8, and ace
    // ends the list at 12.
    EXPECT_EQ(ValuesOf<PokerCardRank>(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(NamesOf<PokerGameRound>(), "Preflop Flop Turn River Showdown");
    EXPECT_EQ(ValuesOf<PokerGameRound>(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(NamesOf<PokerPlayerAction>(), "SmallBlind BigBlind Check Bet Call Fold Timeout Allin");
    // The values jump from Call = 4 to Fold = 6. Numbering the members without the gap would shift
    // Fold, Timeout and Allin by one.
    EXPECT_EQ(ValuesOf<PokerPlayerAction>(), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8}));
    EXPECT_EQ(NamesOf<PokerHandRank>(),
              "HighCard OnePair TwoPair ThreeOfAKind Straight Flush FullHouse FourOfAKind "
              "StraightFlush RoyalFlush");
    // Hand ranks start at 1, unlike the other enums here, so 0 belongs to no member.
    EXPECT_EQ(ValuesOf<PokerHandRank>(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(NamesOf<PlayerStatus>(), "None Subscribed Waiting Playing Fold Allin Ideal");
    EXPECT_EQ(ValuesOf<PlayerStatus>(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(NamesOf<GameType>(), "cash sng Touranment");
    EXPECT_EQ(ValuesOf<GameType>(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NamesOf<GameSpeed>(), "regular turbo hyper_turbo");
    EXPECT_EQ(ValuesOf<GameSpeed>(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NamesOf<LimitType>(), "All Limit No_Limit Pot_Limit");
    EXPECT_EQ(ValuesOf<LimitType>(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(NamesOf<PokerGameType>(), "all texas omaha");
    EXPECT_EQ(ValuesOf<PokerGameType>(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NamesOf<UIManagerCurrencyType>(), "cash coin count");
    EXPECT_EQ(ValuesOf<UIManagerCurrencyType>(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NamesOf<VideoCallStatusEnum>(), "on off");
    EXPECT_EQ(ValuesOf<VideoCallStatusEnum>(), (std::vector<int>{0, 1}));
}

TEST(Vocabulary, ValueWithoutMemberHasNoName)
{
    // 5 falls in the gap between Call and Fold, 42 lies past the last status. Both give empty text
    // rather than a neighbour's name.
    EXPECT_EQ(S(MyExtension::EnumName(static_cast<PokerPlayerAction>(5))), "");
    EXPECT_EQ(S(MyExtension::EnumName(static_cast<PlayerStatus>(42))), "");
}

TEST(Vocabulary, NamesSentToTheServer)
{
    // The limit types go out in lower case, so their member names, such as No_Limit, cannot stand
    // in for the sent text. The three other enums checked below have lower-case names already.
    EXPECT_EQ(S(ToServerText(LimitType::All)), "all");
    EXPECT_EQ(S(ToServerText(LimitType::Limit)), "limit");
    EXPECT_EQ(S(ToServerText(LimitType::No_Limit)), "no_limit");
    EXPECT_EQ(S(ToServerText(LimitType::Pot_Limit)), "pot_limit");
    EXPECT_EQ(S(ToServerText(GameSpeed::hyper_turbo)), "hyper_turbo");
    EXPECT_EQ(S(ToServerText(PokerGameType::omaha)), "omaha");
    EXPECT_EQ(S(ToServerText(UIManagerCurrencyType::coin)), "coin");
    EXPECT_EQ(ToInt(PokerPlayerAction::Allin), 8);
    EXPECT_EQ(ToInt(VideoCallStatusEnum::off), 1);
}

// The expected value is an int, not an enum member, so one table type serves every enum and can
// also expect numbers that have no member.
struct ToEnumCase {
    const char16_t* text;
    std::optional<int> value; // nullopt: the conversion must fail
};

template <class E>
void ExpectToEnum(const std::vector<ToEnumCase>& cases)
{
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<E> got = MyExtension::ToEnum<E>(text);
        // All cases fail at the same source lines; the trace tells which input it was.
        SCOPED_TRACE("text \"" + S(text) + "\"");
        // Must come before the values are read: once both sides agree, a filled `got` means
        // `c.value` is filled too. A failure leaves this function only, skipping the rest of its
        // table, while the calling test goes on.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (got) {
            EXPECT_EQ(ToInt(*got), *c.value);
        }
    }
}

TEST(ToEnum, NamesMatchWithoutRegardToCaseAndBlanks)
{
    // Blanks are dropped at the ends only, tabs and line breaks included: "\tPlaying\n" gives 3.
    ExpectToEnum<PlayerStatus>({
        {u"ideal", 6},
        {u"Ideal", 6},
        {u"IDEAL", 6},
        {u"fold", 4},
        {u"FOLD", 4},
        {u"Fold", 4},
        {u"None", 0},
        {u"\tPlaying\n", 3},
        {u"allin", 5},
    });
    ExpectToEnum<PokerGameRound>({
        {u" River ", 3},
        {u"preflop", 0},
        {u"SHOWDOWN", 4},
        {u"flop", 1},
        {u"Turn", 2},
    });
    ExpectToEnum<PokerCardSuit>({{u"S", 0}, {u"d", 1}, {u"c", 2}, {u"h", 3}});
    ExpectToEnum<PokerHandRank>({
        {u"royalflush", 10},
        {u"HighCard", 1},
        {u"threeofakind", 4},
    });
}

TEST(ToEnum, WholeNumbersGiveTheirValueEvenWithoutAMember)
{
    // A number is not checked against the member list: 0 and 42 are no hand ranks, yet both
    // convert. Callers can therefore receive a value for which EnumName gives empty text.
    ExpectToEnum<PokerHandRank>({{u"7", 7}, {u" 10 ", 10}, {u"0", 0}, {u"42", 42}});
    // A sign and leading zeros are accepted, and "007" is read as decimal 7.
    ExpectToEnum<PlayerStatus>({{u"-1", -1}, {u"+3", 3}, {u"007", 7}});
    // Both ends of the int range still convert. The lowest is written as a subtraction because
    // 2147483648 itself does not fit an int.
    ExpectToEnum<PokerGameRound>({{u"2147483647", 2147483647}, {u"-2147483648", -2147483647 - 1}});
}

TEST(ToEnum, EverythingElseFails)
{
    // Failure is nullopt, never a default member. A name must match whole: "Idea" is not Ideal,
    // and two names in one text are not combined.
    ExpectToEnum<PlayerStatus>({
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"Idea", std::nullopt},
        {u"Fold Call", std::nullopt},
        {u"Playing!", std::nullopt},
    });
    // "SD" holds two valid suits, but only a single full name counts.
    ExpectToEnum<PokerCardSuit>({
        {u"X", std::nullopt}, {u"SD", std::nullopt}, {u"\u017F", std::nullopt}, // long s, which Unicode case folding maps to "s"
    });
    // The whole text must be one decimal number in ASCII digits, so "3a" does not yield 3.
    // 2147483648 is one above the int maximum and fails instead of wrapping round.
    ExpectToEnum<PokerGameRound>({
        {u"1.5", std::nullopt}, {u"3a", std::nullopt}, {u"0x1", std::nullopt}, {u"1 2", std::nullopt}, {u"-", std::nullopt}, {u"2147483648", std::nullopt}, {u"99999999999999999999", std::nullopt}, {u"\u0663", std::nullopt}, // Arabic-Indic 3
    });
    // The blank inside the name is kept, so this differs from "HighCard", which converts to 1.
    ExpectToEnum<PokerHandRank>({{u"High Card", std::nullopt}});
}

// Stricter than ToEnum: neither case nor outer blanks are forgiven, and whatever is not an exact
// match becomes cash. A result of cash therefore does not tell a real "cash" from an unknown or
// empty text.
TEST(GameFormat, ComparesExactly)
{
    const struct {
        const char16_t* text;
        GameType expected;
    } cases[] = {
        {u"tournament", GameType::Touranment},
        {u"sng", GameType::sng},
        {u"Tournament", GameType::cash},
        {u"SNG", GameType::cash},
        {u" sng", GameType::cash},
        {u"cash", GameType::cash},
        {u"", GameType::cash},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::Instance().GetGameFormatFromString(c.text), c.expected)
            << S(QString::fromUtf16(c.text));
}

TEST(Constants, EventTextsThatDifferFromTheirNames)
{
    using namespace Constants::PokerEvents;
    // What counts is the text, not the constant's name: IAmBack travels as "onIdealPlayer".
    // Spelling and case are part of it, so tidying a word such as "OnSubscibePlayersCards" would
    // change the event.
    const struct {
        const QString& constant;
        const char* wire;
    } cases[] = {
        {Login, "LoginPlayer"},
        {Register, "RegisterPlayer"},
        {GetCheckRunningGame, "CheckRunningGame"},
        {GameHistoryList, "playerGameHistory"},
        {UnsubscribeRoom, "UnSubscribeRoom"},
        {PlayerInfoList, "playerInfoList"},
        {RoundStarted, "NewRoundStarted"},
        {OnSngTournamentFinished, "SngTournamentFinished"},
        {IAmBack, "onIdealPlayer"},
        {OnSubscibePlayersCards, "OnSubscibePlayersCards"},
        {PlayerLeavedReoomFromVideoCall, "PlayerLeavedReoomFromVideoCall"},
        {SOCKET_EVENT_OnTournamentStart, "OnTournamentStart"},
        {SOCKET_EVENT_OnSngTournamentStart, "OnSngTournamentStart"},
        // Aliases name the same event.
        {JoinSngTournament, "JoinTournament"},
        {JoinTournament, "JoinTournament"},
        {RegisterInTournament, "RegisterTournament"},
        {RegisterTournament, "RegisterTournament"},
        {ResetGamecall, "ResetGame"},
        {ResetGame, "ResetGame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(c.constant), c.wire);
}

TEST(Constants, FixedTextsAndNumbers)
{
    using namespace Constants;
    // Login and Register each have their own copies of the username and password messages, so both
    // are listed and a change to one alone shows up.
    const struct {
        const QString& constant;
        const char* text;
    } cases[] = {
        {MessageTitle::DefaultAffirmativeButtonTitle, "Yes"},
        {MessageTitle::DefaultNegativeButtonTitle, "No"},
        {MessageTitle::DefaultOkButtonTitle, "OK"},
        {Messages::NoInternetConnection, "Internet connection not available."},
        {Messages::DisconnectedServer, "Internet Connection is Low Or Server TimerOut"},
        {Messages::SomethingWentWrong, "Something went wrong."},
        {Messages::RegistredTournamentmessage, "Running Game! Click here."},
        {Messages::Login::UsernameEmpty, "Username is empty."},
        {Messages::Login::PasswordEmpty, "Password is empty."},
        {Messages::Login::MinPasswordLength, "Password must be at least 6 characters."},
        {Messages::Register::UsernameEmpty, "Username is empty."},
        {Messages::Register::PasswordEmpty, "Password is empty."},
        {Messages::Register::MinPasswordLength, "Password must be at least 6 characters."},
        {Messages::Register::FirstNameEmpty, "Name is empty."},
        {Messages::Register::EmailInvalid, "Email is invalid."},
        {Messages::Register::NewPasswordEmpty, "New password is empty."},
        {Messages::Register::ConfirmPasswordEmpty, "Confirm password is empty."},
        {Messages::Register::PasswordNotMatched, "Password not matched."},
        {Messages::TransferChips::ChipsAmountEmpty, "Chips amount is empty."},
        {Messages::Game::NotEnoughChipsToPlayThisTable,
         "You do not have enough chips to play in this table."},
        {PokerAPI::KeyStatusSuccess, "success"},
        {PokerAPI::KeyMessage, "message"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(c.constant), c.text);
    // The number stands apart from the two "at least 6 characters" messages above; changing it
    // means changing those texts as well.
    EXPECT_EQ(Messages::Login::PasswordLength, 6);
    EXPECT_DOUBLE_EQ(Poker::FoldCanvasAlpha, 0.4);
    EXPECT_DOUBLE_EQ(Poker::PlayeractionDisplayTime, 1.5);
    EXPECT_DOUBLE_EQ(Poker::RefreshTableInterval, 15.0);
}

} // namespace
