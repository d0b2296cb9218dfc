// The betting panel opened from turn pushes as the server writes them, driven by taps, with the
// requests read as the socket would receive them and the answers fed back as JSON.
#include "betting_fixture.h"
#include "core/format.h"

#include <functional>

namespace {

using Bet = BettingTest;

// --- Opening with the server's offers -------------------------------------------------------------

TEST_F(Bet, OpensWithExactlyTheOfferedButtonsAndTheMinimumRaise)
{
    struct Case {
        const char* name;
        const char* offers;
        bool limit;
        double ownBet;
        bool call, check, raise, bet, allIn, options;
        const char* txtCall;
        const char* txtSlider;
        const char* txtRaise;
        const char* txtBet;
        bool minus, plus;
    };
    const Case cases[] = {
        {"facing a bet",
         R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":80,"maxRaise":2000,"callAmount":40,"allInAmount":2000,"betAmount":0})",
         false, 20, true, false, true, false, true, true, "40.00", "80.00", "100.00", "80.00", false, true},
        {"nothing to call",
         R"({"allIn":true,"check":true,"call":false,"raise":false,"bet":true,"minRaise":20,"maxRaise":1500,"callAmount":0,"allInAmount":1500,"betAmount":20})",
         false, 0, false, true, false, true, true, true, "0.00", "20.00", "20.00", "20.00", false, true},
        {"a limit game hides the sizing area, not the bet button",
         R"({"allIn":false,"check":true,"call":false,"raise":false,"bet":true,"minRaise":20,"maxRaise":20,"callAmount":0,"allInAmount":900,"betAmount":20})",
         true, 0, false, true, false, true, false, false, "0.00", "20.00", "20.00", "20.00", false, false},
        {"a call of zero still shows Call when it is offered",
         R"({"allIn":false,"check":false,"call":true,"raise":false,"bet":false,"minRaise":0,"maxRaise":0,"callAmount":0,"allInAmount":0,"betAmount":0})",
         false, 0, true, false, false, false, false, false, "0.00", "0.00", "", "", false, false},
        {"the bet button shows the minimum raise, not the offered bet amount",
         R"({"allIn":false,"check":true,"call":false,"raise":false,"bet":true,"minRaise":30,"maxRaise":800,"callAmount":0,"allInAmount":800,"betAmount":55})",
         false, 0, false, true, false, true, false, true, "0.00", "30.00", "30.00", "30.00", false, true},
        {"only call or fold when the stack covers no raise",
         R"({"allIn":true,"check":false,"call":true,"raise":false,"bet":false,"minRaise":0,"maxRaise":0,"callAmount":1250.5,"allInAmount":300,"betAmount":0})",
         false, 50, true, false, false, false, true, false, "1,250.50", "0.00", "50.00", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own->SetBetAmount(c.ownBet);
        Turn(c.offers, c.limit);
        ASSERT_TRUE(bet->shown());
        EXPECT_EQ(bet->btnCallShown(), c.call);
        EXPECT_EQ(bet->btnCheckShown(), c.check);
        EXPECT_EQ(bet->btnRaiseShown(), c.raise);
        EXPECT_EQ(bet->btnBetShown(), c.bet);
        EXPECT_EQ(bet->allInButtonShown(), c.allIn);
        EXPECT_EQ(bet->panelBetOptionsShown(), c.options);
        EXPECT_EQ(bet->txtCallAmount(), QString::fromUtf8(c.txtCall));
        EXPECT_EQ(bet->txtRaiseSlider(), QString::fromUtf8(c.txtSlider));
        EXPECT_EQ(bet->txtRaiseValue(), QString::fromUtf8(c.txtRaise));
        EXPECT_EQ(bet->txtBetValue(), QString::fromUtf8(c.txtBet));
        EXPECT_EQ(bet->minusInteractable(), c.minus);
        EXPECT_EQ(bet->plusInteractable(), c.plus);
        bet->Hide();
    }
}

TEST_F(Bet, CallAmountAloneChoosesBetweenCallAndCheck)
{
    const std::pair<double, bool> amounts[] = {{40, true}, {0.01, true}, {0, false}, {-5, false}};
    for (const auto& [amount, call] : amounts) {
        SCOPED_TRACE(amount);
        bet->SetCallAmount(amount);
        EXPECT_EQ(bet->btnCallShown(), call);
        EXPECT_EQ(bet->btnCheckShown(), !call);
        EXPECT_EQ(bet->CallAmount(), amount);
    }
    EXPECT_EQ(bet->txtCallAmount(), QStringLiteral("-5.00"));
}

TEST_F(Bet, OpeningSignalsTheTurnAndHidesThePreActionPanel)
{
    prebet->Show();
    BetTurn(20, 1000);
    EXPECT_FALSE(prebet->shown());
    EXPECT_EQ(attentionSounds, 1);
    EXPECT_EQ(vibrations, 2); // one with the sound, one more as the panel appears

    // The same turn offered again while the panel is open: the sound and one vibration only,
    // and the pre-action panel hidden again.
    bet->setSliderValue(500);
    prebet->Show();
    BetTurn(20, 1000);
    EXPECT_EQ(attentionSounds, 2);
    EXPECT_EQ(vibrations, 3);
    EXPECT_FALSE(prebet->shown());
    EXPECT_EQ(bet->sliderValue(), 500.0f); // an open panel keeps its value
    EXPECT_TRUE(channel.sent.empty());     // opening sends nothing
}

TEST_F(Bet, AnOpenPanelClampsItsValueToTheNewRangeAndClosingResetsIt)
{
    BetTurn(20, 1000);
    bet->setSliderValue(500);
    BetTurn(20, 400);
    EXPECT_EQ(bet->sliderValue(), 400.0f);
    EXPECT_FALSE(bet->plusInteractable());
    EXPECT_TRUE(bet->minusInteractable());
    BetTurn(600, 2000);
    EXPECT_EQ(bet->sliderValue(), 600.0f);
    EXPECT_EQ(bet->txtBetValue(), QStringLiteral("600.00"));

    bet->Hide();
    EXPECT_FALSE(bet->btnCallShown() || bet->btnCheckShown() || bet->btnRaiseShown() || bet->btnBetShown()
                 || bet->allInButtonShown());
    EXPECT_EQ(bet->sliderMin(), 0.0f);
    EXPECT_EQ(bet->sliderMax(), 1.0f);
    EXPECT_EQ(bet->sliderValue(), 0.0f);
    EXPECT_EQ(bet->txtRaiseSlider(), QString());
    EXPECT_EQ(bet->txtRaiseValue(), QString());
    EXPECT_EQ(bet->txtBetValue(), QString());
    EXPECT_FALSE(bet->minusInteractable());

    // A hidden panel ignores the slider and its buttons.
    bet->setSliderValue(0.5f);
    bet->OnRaiseSliderPlusButtonTap();
    bet->OnRaiseToPotValueButtonTap();
    EXPECT_EQ(bet->txtRaiseSlider(), QString());

    // Nothing of the last turn survives: the next one starts at its own minimum.
    BetTurn(40, 900);
    EXPECT_EQ(bet->sliderValue(), 40.0f);
    EXPECT_EQ(bet->txtRaiseSlider(), QStringLiteral("40.00"));
}

// --- The slider -----------------------------------------------------------------------------------

TEST_F(Bet, SliderSnapsToTheSmallBlindStrictlyInsideTheRange)
{
    struct Case {
        const char* name;
        double min, max, smallBlind;
        float drag;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"nearest multiple", 20, 1000, 10, 57, 60, "60.00"},
        {"5.5 rounds to the even 6", 20, 1000, 10, 55, 60, "60.00"},
        {"4.5 rounds to the even 4", 20, 1000, 10, 45, 40, "40.00"},
        {"the maximum is not snapped", 20, 1000, 10, 1000, 1000, "1,000.00"},
        {"beyond the maximum clamps", 20, 1000, 10, 1200, 1000, "1,000.00"},
        {"below the minimum clamps", 20, 1000, 10, 3, 20, "20.00"},
        {"a maximum that is no multiple stays", 15, 995, 10, 995, 995, "995.00"},
        {"a snap past the maximum is clamped to it", 21, 999, 10, 998, 999, "999.00"},
        {"a snap below the minimum is clamped to it", 21, 999, 10, 22, 21, "21.00"},
        {"no snapping with a zero small blind", 20, 1000, 0, 57.5f, 57.5f, "57.50"},
        {"halves of a fractional step", 1, 100, 2.5, 6.25f, 5, "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSmallBlind(c.smallBlind);
        BetTurn(c.min, c.max);
        bet->setSliderValue(c.drag);
        EXPECT_EQ(bet->sliderValue(), c.value);
        EXPECT_EQ(bet->txtRaiseSlider(), QString::fromUtf8(c.text));
        EXPECT_EQ(bet->txtBetValue(), QString::fromUtf8(c.text));
        bet->Hide();
    }

    // The minimum itself is not snapped either.
    SetSmallBlind(10);
    BetTurn(15, 1000);
    bet->setSliderValue(500);
    bet->setSliderValue(15);
    EXPECT_EQ(bet->sliderValue(), 15.0f);
    EXPECT_EQ(bet->txtRaiseSlider(), QStringLiteral("15.00"));
}

TEST_F(Bet, StepButtonsMoveOneSmallBlindWithinTheEnds)
{
    BetTurn(15, 1000);
    EXPECT_FALSE(bet->minusInteractable());
    bet->OnRaiseSliderPlusButtonTap(); // 25, which snaps to the even 20
    EXPECT_EQ(bet->sliderValue(), 20.0f);
    bet->OnRaiseSliderPlusButtonTap();
    EXPECT_EQ(bet->sliderValue(), 30.0f);
    bet->OnRaiseSliderMinusButtonTap();
    bet->OnRaiseSliderMinusButtonTap(); // 10 is below the minimum
    EXPECT_EQ(bet->sliderValue(), 15.0f);
    EXPECT_FALSE(bet->minusInteractable());
    EXPECT_TRUE(bet->plusInteractable());

    bet->Hide();
    BetTurn(20, 995);
    bet->setSliderValue(990);
    bet->OnRaiseSliderPlusButtonTap();
    EXPECT_EQ(bet->sliderValue(), 995.0f);
    EXPECT_FALSE(bet->plusInteractable());
    bet->OnRaiseSliderPlusButtonTap();
    EXPECT_EQ(bet->sliderValue(), 995.0f);

    // One amount only: neither step works, and a bet sends that amount.
    bet->Hide();
    BetTurn(500, 500);
    EXPECT_FALSE(bet->minusInteractable());
    EXPECT_FALSE(bet->plusInteractable());
    bet->OnRaiseSliderPlusButtonTap();
    bet->OnRaiseSliderMinusButtonTap();
    EXPECT_EQ(bet->sliderValue(), 500.0f);
    bet->OnBetButtonTap();
    EXPECT_EQ(Args("PlayerAction"),
              "[{" PLAYER R"(,"betAmount":"500","action":3,"roomId":"room-9","hasRaised":true,)" PRODUCT "}]");
}

TEST_F(Bet, QuickAmountsAreClampedAndSnapped)
{
    // Blinds 10/20.
    const char* facingForty =
        R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":80,"maxRaise":1000,"callAmount":40,"allInAmount":1000,"betAmount":0})";
    const char* nothingToCall =
        R"({"allIn":true,"check":true,"call":false,"raise":false,"bet":true,"minRaise":20,"maxRaise":1000,"callAmount":0,"allInAmount":1000,"betAmount":20})";
    // The small blind (10 in) facing the big blind: a raise to 40 adds at least 30.
    const char* smallBlindFacingBig =
        R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":30,"maxRaise":1000,"callAmount":10,"allInAmount":1000,"betAmount":0})";
    // The big blind (20 in) with nothing to call: a raise to 40 adds at least 20.
    const char* bigBlindsOption =
        R"({"allIn":true,"check":true,"call":false,"raise":true,"bet":false,"minRaise":20,"maxRaise":1000,"callAmount":0,"allInAmount":1000,"betAmount":0})";
    struct Case {
        const char* name;
        const char* offers;
        double ownBet;
        double pot;
        void (BetPanel::*tap)();
        float value; // the chips the slider adds now
    };
    const Case cases[] = {
        {"half of 90 is 45, which snaps to 40", nothingToCall, 0, 90, &BetPanel::On1By2PotRaiseButtonTap, 40},
        {"two thirds of 90", nothingToCall, 0, 90, &BetPanel::On2By3PotRaiseButtonTap, 60},
        {"two thirds of 100 snaps to 70", nothingToCall, 0, 100, &BetPanel::On2By3PotRaiseButtonTap, 70},
        {"the pot", nothingToCall, 0, 90, &BetPanel::OnRaiseToPotValueButtonTap, 90},
        {"an empty pot clamps to the minimum", nothingToCall, 0, 0, &BetPanel::OnRaiseToPotValueButtonTap, 20},
        {"half an empty pot clamps to the minimum", nothingToCall, 0, 0, &BetPanel::On1By2PotRaiseButtonTap, 20},
        {"a pot above the offer clamps to the maximum", nothingToCall, 0, 2500, &BetPanel::OnRaiseToPotValueButtonTap, 1000},
        {"all-in raise takes the largest raise", nothingToCall, 0, 0, &BetPanel::OnRaiseToAllInButtonTap, 1000},
        // xN raises to N times the bet the table has reached: the own bet and the call, or the
        // big blind while nobody has bet.
        {"x3 with nothing bet: three big blinds", nothingToCall, 0, 0, &BetPanel::OnX3ButtonTap, 60},
        {"x5 with nothing bet", nothingToCall, 0, 0, &BetPanel::OnX5ButtonTap, 100},
        {"x2 of a bet of 40 is the minimum raise", facingForty, 0, 0, &BetPanel::OnX2ButtonTap, 80},
        {"x3 of a bet of 40", facingForty, 0, 0, &BetPanel::OnX3ButtonTap, 120},
        {"x5 of a bet of 40", facingForty, 0, 0, &BetPanel::OnX5ButtonTap, 200},
        {"the small blind's x3: to 60, adding 50", smallBlindFacingBig, 10, 0, &BetPanel::OnX3ButtonTap, 50},
        {"the small blind's x5: to 100", smallBlindFacingBig, 10, 0, &BetPanel::OnX5ButtonTap, 90},
        {"the big blind's x3: to 60, adding 40", bigBlindsOption, 20, 0, &BetPanel::OnX3ButtonTap, 40},
        {"the big blind's x5: to 100", bigBlindsOption, 20, 0, &BetPanel::OnX5ButtonTap, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMainPot(c.pot);
        own->SetBetAmount(c.ownBet);
        Turn(c.offers);
        bet->setSliderValue(500); // the quick amount replaces whatever was chosen
        (bet.get()->*c.tap)();
        EXPECT_EQ(bet->sliderValue(), c.value);
        EXPECT_EQ(bet->txtRaiseValue(), MyExtension::ConvertToCommaSeparatedValue(c.value + c.ownBet));
        bet->Hide();
    }
}

// --- Acting ---------------------------------------------------------------------------------------

TEST_F(Bet, EachActionSendsOneRequestAndClosesAtOnce)
{
    const char* offers =
        R"({"allIn":true,"check":true,"call":true,"raise":true,"bet":true,"minRaise":80,"maxRaise":5000,"callAmount":40,"allInAmount":520,"betAmount":0})";
    struct Case {
        const char* name;
        void (BetPanel::*tap)();
        float slider;
        const char* amount;
        int action;
        const char* hasRaised;
    };
    const Case cases[] = {
        {"fold", &BetPanel::OnFoldButtonTap, 300, "0", 6, "false"},
        {"check", &BetPanel::OnCheckButtonTap, 300, "0", 2, "false"},
        {"call", &BetPanel::OnCallButtonTap, 300, "40", 4, "false"},
        {"bet: the slider value", &BetPanel::OnBetButtonTap, 300, "300", 3, "true"},
        {"raise: the chips added now, not the raise-to figure", &BetPanel::OnRaiseButtonTap, 300, "300", 3, "true"},
        {"raise beyond the stack sends the stack", &BetPanel::OnRaiseButtonTap, 800, "500", 3, "true"},
        {"bet beyond the stack sends the stack", &BetPanel::OnBetButtonTap, 2000, "500", 3, "true"},
        {"all-in", &BetPanel::OnAllinButtonTap, 300, "520", 8, "false"},
    };
    own->SetBuyInAmount(500);
    own->SetBetAmount(20);
    preferences.SetInt(QString::fromLatin1(Preferences::kConfirmFold), 0); // the fold goes out at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channel.sent.clear();
        prebet->Show();
        own->OpenTimer();
        Turn(offers);
        bet->setSliderValue(c.slider);
        if (c.slider == 300) {
            EXPECT_EQ(bet->txtRaiseValue(), QStringLiteral("320.00"));
        }

        (bet.get()->*c.tap)();
        (bet.get()->*c.tap)(); // a second tap on the closed panel sends nothing
        ASSERT_EQ(Sent("PlayerAction").size(), 1u);
        EXPECT_EQ(Args("PlayerAction"), "[{" PLAYER R"(,"betAmount":")" + std::string(c.amount) + R"(","action":)"
                                            + std::to_string(c.action) + R"(,"roomId":"room-9","hasRaised":)"
                                            + c.hasRaised + "," PRODUCT "}]");
        EXPECT_EQ(Sent("PlayerAction")[0]->route.kind, RequestRoute::Kind::Table);
        EXPECT_FALSE(bet->shown());
        EXPECT_FALSE(prebet->shown());
        EXPECT_FALSE(own->turnTimerShown());
        EXPECT_TRUE(table.BetPanelOpened()); // not cleared before the server answers
    }
}

TEST_F(Bet, EveryActionAnswerClearsTheTurnFlag)
{
    const char* answers[] = {
        R"([{"status":"success","message":""}])",
        R"([{"status":"fail","message":"Not your turn"}])", // a refusal too: the next turn reopens
        R"([{"status":["success"]}])",                      // unreadable
        R"([])",
    };
    CapturedLog log;
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        BetTurn(20, 1000);
        bet->OnCheckButtonTap();
        ASSERT_TRUE(table.BetPanelOpened());
        Answer("PlayerAction", answer);
        EXPECT_FALSE(table.BetPanelOpened());
        EXPECT_FALSE(bet->shown());
    }
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! OnPlayerActionDone")));
    EXPECT_EQ(ui.messagePanel()->visible(), false); // nothing is shown to the player

    // The answer still reaches the table screen when the panel is gone.
    BetTurn(20, 1000);
    bet->OnCheckButtonTap();
    ASSERT_TRUE(table.BetPanelOpened());
    bet.reset();
    Answer("PlayerAction", R"([{"status":"success"}])");
    EXPECT_FALSE(table.BetPanelOpened());
}

TEST_F(Bet, WithoutAnOwnSeatTheChosenAmountIsSent)
{
    seated = false;
    BetTurn(20, 1000);
    bet->setSliderValue(800);
    EXPECT_EQ(bet->txtRaiseValue(), QStringLiteral("800.00"));
    bet->OnBetButtonTap();
    EXPECT_EQ(Args("PlayerAction"),
              "[{" PLAYER R"(,"betAmount":"800","action":3,"roomId":"room-9","hasRaised":true,)" PRODUCT "}]");
    EXPECT_FALSE(bet->shown());
}

// --- Extra time -----------------------------------------------------------------------------------

TEST_F(Bet, ExtraTimeIsAskedOnceATurnAndOfferedAgainAtTheNext)
{
    BetTurn(20, 1000);
    ASSERT_TRUE(bet->btnMoreTimeShown());
    bet->OnMoreTimeButtonTap();
    bet->OnMoreTimeButtonTap(); // still waiting for the answer
    ASSERT_EQ(Sent("ExtraTimer").size(), 1u);
    EXPECT_EQ(Args("ExtraTimer"), "[{" PLAYER R"(,"roomId":"room-9",)" PRODUCT "}]");
    EXPECT_EQ(Sent("ExtraTimer")[0]->route.kind, RequestRoute::Kind::Table);
    EXPECT_TRUE(bet->shown()); // asking for time is no action

    // The answer hides the button for the rest of this turn; a refusal says why.
    Answer("ExtraTimer", R"([{"status":"fail","message":"Your time bank is used up."}])");
    EXPECT_FALSE(bet->btnMoreTimeShown());
    EXPECT_EQ(ui.messagePanel()->txtTitle(), QStringLiteral("Your time bank is used up."));
    bet->OnMoreTimeButtonTap();
    EXPECT_EQ(Sent("ExtraTimer").size(), 1u);
    ui.HidePopup();

    // The server's renewed turn (the time added) keeps the open panel as it is.
    BetTurn(20, 1000);
    EXPECT_FALSE(bet->btnMoreTimeShown());

    // Every later turn offers it again, at any table.
    for (int turn = 0; turn < 3; ++turn) {
        bet->OnCheckButtonTap();
        BetTurn(20, 1000);
        ASSERT_TRUE(bet->btnMoreTimeShown()) << turn;
        bet->OnMoreTimeButtonTap();
        Answer("ExtraTimer", R"([{"status":"success"}])");
        EXPECT_FALSE(bet->btnMoreTimeShown()) << turn;
        EXPECT_FALSE(ui.messagePanel()->visible()) << turn;
    }
    EXPECT_EQ(Sent("ExtraTimer").size(), 4u);
}

// A fold where checking is free asks first (a setting, on by default); the question belongs to
// its turn.
TEST_F(Bet, FoldingWhereCheckingIsFreeAsksFirst)
{
    UtilityMessagePanel& dialog = *ui.messagePanel();
    const struct {
        const char* name;
        void (UtilityMessagePanel::*answer)();
        int action; // sent, or -1 for nothing
    } answers[] = {
        {"check instead", &UtilityMessagePanel::OnAffirmativeButtonTap, 2},
        {"fold anyway", &UtilityMessagePanel::OnNegativeButtonTap, 6},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        channel.sent.clear();
        BetTurn(20, 1000);
        bet->OnFoldButtonTap();
        EXPECT_TRUE(Sent("PlayerAction").empty());
        ASSERT_TRUE(dialog.visible());
        EXPECT_EQ(dialog.txtTitle(), BetPanel::kFoldWhenCheckIsFree);
        EXPECT_EQ(dialog.txtAffirmativeButton(), QStringLiteral("Check"));
        EXPECT_EQ(dialog.txtNegativeButton(), QStringLiteral("Fold"));
        EXPECT_TRUE(bet->shown()); // the turn goes on while the player decides
        (dialog.*a.answer)();
        EXPECT_FALSE(dialog.visible());
        ASSERT_EQ(Sent("PlayerAction").size(), 1u);
        EXPECT_NE(Args("PlayerAction").find("\"action\":" + std::to_string(a.action) + ","), std::string::npos)
            << Args("PlayerAction");
        EXPECT_FALSE(bet->shown());
    }

    // Facing a bet there is nothing to lose by asking nothing: the fold goes out at once.
    channel.sent.clear();
    Turn(R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":80,"maxRaise":900,"callAmount":40,"allInAmount":900,"betAmount":0})");
    bet->OnFoldButtonTap();
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(Sent("PlayerAction").size(), 1u);

    // The turn ends while the question is open: the question goes with it, and an answer
    // that still arrives acts for no later turn.
    channel.sent.clear();
    BetTurn(20, 1000);
    bet->OnFoldButtonTap();
    ASSERT_TRUE(dialog.visible());
    bet->Hide(); // the server moved on (a timeout, the end of the round)
    EXPECT_FALSE(dialog.visible());
    BetTurn(20, 1000);
    dialog.OnNegativeButtonTap();
    EXPECT_TRUE(Sent("PlayerAction").empty());
    EXPECT_TRUE(bet->shown());

    // Switched off, folding is one tap.
    preferences.SetInt(QString::fromLatin1(Preferences::kConfirmFold), 0);
    bet->OnFoldButtonTap();
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(Sent("PlayerAction").size(), 1u);
}

} // namespace
