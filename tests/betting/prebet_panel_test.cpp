// The pre-action panel: each change the player makes goes to the server at once; the table
// screen's own changes (the snapshot's remembered choices, the resets) are not sent.
#include "betting_fixture.h"

namespace {

// Shows the panel and its sit-out toggles before each test, because a hidden toggle ignores the
// player's change and sends nothing.
class PreBet : public BettingTest {
protected:
    void SetUp() override
    {
        BettingTest::SetUp();
        prebet->Show();
        prebet->ShowSitOutToggles();
    }
    // Every request sent, as "<event> <arguments>".
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (const auto& e : channel.sent)
            out.push_back(e.event.toStdString() + " " + e.args.toStdString());
        return out;
    }
    // PLAYER and PRODUCT are string literals that the compiler joins to their neighbours.
    // Option("isCall") yields the event name, a space and an argument array holding
    // "option":"isCall".
    static std::string Option(const char* option)
    {
        return std::string("DefaultActionSelection [{" PLAYER R"(,"roomId":"room-9","option":")") + option
               + "\"," PRODUCT "}]";
    }
    // Switching off sends the same event with actionValue false, as a bare JSON boolean, whereas
    // the action choices use a separate option name such as removeIsCall.
    static std::string SitOut(const char* event, bool value)
    {
        return std::string(event) + " [{" PLAYER R"(,"roomId":"room-9","actionValue":)" + (value ? "true" : "false")
               + "," PRODUCT "}]";
    }
};

TEST_F(PreBet, EveryChangeOfThePlayerIsSentAtOnce)
{
    // Pointers to member functions let one loop drive all five toggles; on and off are the full
    // requests expected for each direction.
    struct Case {
        const char* name;
        void (PreBetButtonsPanel::*change)(bool);
        bool (PreBetButtonsPanel::*state)() const;
        std::string on, off;
    };
    const Case cases[] = {
        {"fold to any bet", &PreBetButtonsPanel::SetFoldToAnyBetByPlayer, &PreBetButtonsPanel::toggleFoldToAnyBet,
         Option("isFold"), Option("removeIsFold")},
        {"check", &PreBetButtonsPanel::SetCheckByPlayer, &PreBetButtonsPanel::toggleCheck, Option("isCheck"),
         Option("removeIsCheck")},
        {"call any", &PreBetButtonsPanel::SetCallAnyByPlayer, &PreBetButtonsPanel::toggleCallAny, Option("isCall"),
         Option("removeIsCall")},
        {"sit out next hand", &PreBetButtonsPanel::SetSitOutNextHandByPlayer,
         &PreBetButtonsPanel::toggleSitOutNextHand, SitOut("SitOutNextHand", true), SitOut("SitOutNextHand", false)},
        {"sit out next big blind", &PreBetButtonsPanel::SetSitOutNextBigBlindByPlayer,
         &PreBetButtonsPanel::toggleSitOutNextBigBlind, SitOut("SitOutNextBigBlind", true),
         SitOut("SitOutNextBigBlind", false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one channel, so requests left from the previous toggle would spoil the
        // comparison.
        channel.sent.clear();
        (prebet.get()->*c.change)(true);
        EXPECT_TRUE((prebet.get()->*c.state)());
        (prebet.get()->*c.change)(true); // no change, nothing to send
        (prebet.get()->*c.change)(false);
        EXPECT_FALSE((prebet.get()->*c.state)());
        // Three calls but two requests: the repeated true must add nothing between on and off.
        EXPECT_EQ(Requests(), (std::vector<std::string>{c.on, c.off}));
        for (const auto& e : channel.sent)
            EXPECT_EQ(e.route.kind, RequestRoute::Kind::Table);
    }
}

// The toggle keeps what the player chose even when the server refuses it: nothing is rolled back,
// and the refusal goes to the log instead of the message panel.
TEST_F(PreBet, AnswersChangeNoToggle)
{
    // Must exist before the answers arrive, or their log lines would not be captured.
    CapturedLog log;
    prebet->SetCheckByPlayer(true);
    prebet->SetSitOutNextHandByPlayer(true);
    Answer("DefaultActionSelection", R"([{"status":"fail","message":"Not seated"}])");
    Answer("SitOutNextHand", R"([{"status":"fail"}])");
    EXPECT_TRUE(prebet->toggleCheck());
    EXPECT_TRUE(prebet->toggleSitOutNextHand());
    EXPECT_TRUE(log.Has(QStringLiteral("Not seated")));
    EXPECT_FALSE(ui.messagePanel()->visible());
}

TEST_F(PreBet, TheTableScreensChangesAreNotSent)
{
    // A snapshot that remembers call any only.
    prebet->SetPrebetOptions(DefaultButtons{false, false, false, false, true});
    // The last field of DefaultButtons is the call any choice; the four false ones before it must
    // leave their toggles off.
    EXPECT_TRUE(prebet->toggleCallAny());
    EXPECT_FALSE(prebet->toggleCheck() || prebet->toggleFoldToAnyBet() || prebet->toggleSitOutNextHand()
                 || prebet->toggleSitOutNextBigBlind());

    // The snapshot's record as the server writes it.
    const auto remembered = Json::DecodePacket<DefaultButtons>(Packet(
        R"([{"sitOutNextHand":true,"sitOutNextBigBlind":true,"isFold":true,"isCheck":true,"isCall":false}])"));
    // Stops here if decoding failed, since value() below needs a decoded record.
    ASSERT_TRUE(remembered.ok());
    prebet->SetPrebetOptions(remembered.value());
    EXPECT_TRUE(prebet->toggleFoldToAnyBet() && prebet->toggleCheck() && prebet->toggleSitOutNextHand()
                && prebet->toggleSitOutNextBigBlind());
    // Call any was on from the first snapshot, so a new snapshot replaces the old choices and does
    // not merely add to them.
    EXPECT_FALSE(prebet->toggleCallAny());

    // The own action was reported: the action choices go off, the sit-out choices stay.
    prebet->ResetToggles();
    EXPECT_FALSE(prebet->toggleFoldToAnyBet() || prebet->toggleCheck() || prebet->toggleCallAny());
    EXPECT_TRUE(prebet->toggleSitOutNextHand() && prebet->toggleSitOutNextBigBlind());

    prebet->TurnOffSitOutToggles();
    EXPECT_FALSE(prebet->toggleSitOutNextHand() || prebet->toggleSitOutNextBigBlind());
    // Covers the whole test: two snapshots, the reset and the sit-out switch-off together sent
    // nothing.
    EXPECT_TRUE(channel.sent.empty());
}

TEST_F(PreBet, ChoicesSurviveHidingButAHiddenToggleTakesNoChange)
{
    prebet->SetCallAnyByPlayer(true);
    prebet->Hide();
    // The panel is hidden at this point, so the call changes neither the toggle nor the channel;
    // showing the panel again does not bring it back.
    prebet->SetCheckByPlayer(true);
    prebet->Show();
    EXPECT_TRUE(prebet->toggleCallAny());
    EXPECT_FALSE(prebet->toggleCheck());

    prebet->HideSitOutToggles();
    EXPECT_FALSE(prebet->sitOutTogglesShown());
    // The panel itself is visible here; hiding the sit-out toggles alone is enough to make both
    // calls do nothing.
    prebet->SetSitOutNextHandByPlayer(true);
    prebet->SetSitOutNextBigBlindByPlayer(true);
    EXPECT_FALSE(prebet->toggleSitOutNextHand() || prebet->toggleSitOutNextBigBlind());
    // Of the four player changes so far only the first met a visible toggle, so exactly one
    // request went out.
    EXPECT_EQ(Requests(), std::vector<std::string>{Option("isCall")});

    // The betting panel's own turn hides the pre-action panel; acting hides it too.
    BetTurn(20, 1000);
    EXPECT_FALSE(prebet->shown());
    // Shown again by hand, because the turn has already hidden it and the effect of the tap could
    // not be seen otherwise.
    prebet->Show();
    bet->OnCheckButtonTap();
    EXPECT_FALSE(prebet->shown());
    // The choice made at the start outlives every hide in between, including the one caused by
    // acting.
    EXPECT_TRUE(prebet->toggleCallAny());
}

} // namespace
