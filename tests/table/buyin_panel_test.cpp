// The buy-in dialog and the table's chip-buying flows, driven through the real request layer over
// a recording channel. Acknowledgements and pushed events are fed as the JSON the server sends.
#include "table/buyin_panel.h"

#include "core/constants.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Parses the text of a pushed packet, an array of the event name and then its payload object. Text
// that does not parse is recorded as a failure and gives an empty array.
QJsonArray Packet(const char* json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.array();
}

// These fragments hold no outer commas or braces: they are joined to the neighbouring literals by
// string concatenation, so the expected requests are compared as exact text, key order and number
// format included.
#define PLAYER R"("playerId":"p-1")"
#define PRODUCT R"("productName":"Quillmark Poker")"
#define LOCATION R"("latitude":51.5,"longitude":-0.125)"

// Wires a real BuyinPanel to the real request layer, with a recording channel in place of the
// socket. A test acts on the panel, reads the recorded request, then answers it by hand, so the
// state between a request and its answer can be checked too. The player is "p-1" with 1000 chips,
// at "room-9" with a small blind of 5.
class Buyin : public ::testing::Test {
protected:
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    RecordingChannel channel;
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    Screen table{clock};
    RoomsListing::Room room;
    TableState state; // the table screen's, holding `room`

    // What the table screen was told: each change of the joined flag, the sit-out toggles
    // switched off, the video call joined.
    std::vector<bool> hasJoin;
    int sitOutTogglesOff = 0;
    int videoJoins = 0;
    // Counts only the switching off of the sit-out toggles; the other table controls do nothing
    // here. The counter is a fixture member declared before this object, so the reference is valid
    // from the start.
    struct Turn final : TurnControls {
        int& off;
        explicit Turn(int& o) : off(o) {}
        void OpenBetPanel(const OnTurnTimer&) override {}
        void HideBetPanel() override {}
        bool BetPanelShown() const override { return false; }
        void ClearPreSelections() override {}
        void ShowPreBetPanel() override {}
        void HidePreBetPanel() override {}
        void ResetToggles() override {}
        void SetPrebetOptions(const DefaultButtons&) override {}
        void SetSitOutTogglesShown(bool) override {}
        void TurnOffSitOutToggles() override { ++off; }
    } turn{sitOutTogglesOff};
    // Overrides Join alone, so a test can tell whether a seat was followed by joining the call,
    // and how many times.
    struct Video final : TableVideo {
        int& joins;
        explicit Video(int& j) : joins(j) {}
        void Join() override { ++joins; }
    } video{videoJoins};
    // The balance kept where the app keeps it, with each change its views are told of.
    std::vector<double> balanceTold;
    // Both ways of changing the balance end in SetBalance, so each change is noted once and with
    // the resulting total. Taking 250 from 1000 is noted as 750, not as -250.
    struct SavedBalance final : Wallet {
        Buyin& t;
        explicit SavedBalance(Buyin& test) : t(test) {}
        QString OwnPlayerId() const override { return t.ui.assetOfGame.SavedLoginData.PlayerId; }
        double Balance() const override { return t.ui.assetOfGame.SavedLoginData.chips; }
        void AddToBalance(double chips) override { SetBalance(Balance() + chips); }
        void SetBalance(double chips) override
        {
            t.ui.assetOfGame.SavedLoginData.chips = chips;
            t.balanceTold.push_back(chips);
        }
    } wallet{*this};

    // Declared last so that it is destroyed first, while the shell, state and doubles it was built
    // with still exist.
    std::unique_ptr<BuyinPanel> panel;

    void SetUp() override
    {
        qm::test::FieldContext& c = requestContext;
        // The id is looked up when the callback runs, so it does not matter that the player's id
        // is filled in only after the request layer is made.
        c.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
        c.tableId = [this] { return state.TableId(); };
        c.fcmRegistrationToken = [] { return QString(); };
        c.deviceId = [] { return QStringLiteral("dev-1"); };
        c.timezone = [] { return QString(); };
        c.location = [] { return std::pair<double, double>{51.5, -0.125}; };
        c.tableNamespace = [] { return QStringLiteral("/room-9"); };
        c.networkReachable = [] { return true; };
        c.showMessage = [this](const QString& m) { ui.DisplayMessagePanel(m); };
        c.productName = QStringLiteral("Quillmark Poker");
        requests = std::make_unique<SocketGamemanager>(channel, c);
        ui.SocketGameManager = requests.get();
        ui.assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p-1");
        ui.assetOfGame.SavedLoginData.chips = 1000;
        ui.GameScreeen = &table;
        // The table has to be on view: invitations, re-buy offers and late top-up answers are
        // ignored while it is hidden, as the tests below check.
        table.Show();

        room.roomId = QStringLiteral("room-9");
        room.smallBlind = 5;
        room.gameLimit = QStringLiteral("no_limit");
        state.SetRoom(room);
        // The request context takes its table id from the state, so this is the "room-9" that
        // appears in the expected requests.
        state.SetTableId(room.roomId);

        // Records the value at each change signal rather than the final flag, so an empty list
        // proves that the flag never changed, and a single true that it was set just once.
        QObject::connect(&state, &TableState::joinedChanged, [this] { hasJoin.push_back(state.Joined()); });
        panel = std::make_unique<BuyinPanel>(ui, state, turn, video, wallet);
    }

    std::vector<const Emitted*> Sent(const char* event) const { return channel.Sent(QLatin1String(event)); }
    std::string Args(const char* event) const { return channel.LastArgs(QLatin1String(event)); }
    // Answers the latest request of that event. It returns void because ASSERT_TRUE may only be
    // used in a function that does. The recorded callback stays in the channel, so one request can
    // be answered several times.
    void Answer(const char* event, const char* json)
    {
        ASSERT_TRUE(channel.Answer(QLatin1String(event), QByteArray(json))) << "no " << event << " was sent";
    }

    UtilityMessagePanel& dialog() { return *ui.messagePanel(); }
    // An empty text stands for a hidden dialog, so one comparison checks both that a message is up
    // and what it says.
    QString Shown() { return dialog().visible() ? dialog().txtTitle() : QString(); }

    // What a closed panel shows: labels without their amounts and a slider from 0 to 1 standing at
    // 0. The selected amount is not part of this reset; it outlives the closing.
    void ExpectHiddenTexts()
    {
        EXPECT_EQ(panel->txtTotalChips(), QStringLiteral("Total chips  : "));
        EXPECT_EQ(panel->txtMinBuyin(), QStringLiteral("MIN\n "));
        EXPECT_EQ(panel->txtMaxBuyin(), QStringLiteral("MAX\n "));
        EXPECT_EQ(panel->txtSliderSelectedChips(), QString());
        EXPECT_EQ(panel->sliderMin(), 0.0f);
        EXPECT_EQ(panel->sliderMax(), 1.0f);
        EXPECT_EQ(panel->sliderValue(), 0.0f);
    }
};

// --- Slider ---------------------------------------------------------------------------------------

struct SliderCase {
    // Printed through SCOPED_TRACE, so a failure in the loop names its row.
    const char* name;
    double min, max, smallBlind;
    float drag;
    float value;      // where the slider settles
    const char* text; // the selected-amount text
    // Held as a double because the amount sent must be the decimal the player sees, not the
    // widened float.
    double amount;    // the amount that would be sent
};

// A value strictly inside the range goes to the nearest multiple of the small blind, and the
// result is clamped again. With a blind of 10 and a range of 101 to 999, 996 is 99.6 steps, rounds
// to 100 steps or 1000, and ends at 999; 104 rounds to 100 and ends at 101. The two ends are
// exempt from snapping: 106 stays 106 although the nearest multiple is 110.
TEST_F(Buyin, SliderClampsAndSnapsInsideTheRangeOnly)
{
    // Halves of a step go to the even count: 102.5 / 5 = 20.5 gives 20 steps or 100, 107.5 / 5 =
    // 21.5 gives 22 steps or 110, and 6.25 / 2.5 = 2.5 gives 2 steps or 5. A zero small blind has
    // no step, so the value is only clamped.
    const SliderCase cases[] = {
        {"opens at the minimum", 100, 1000, 5, 100, 100, "100.00", 100},
        {"halves go to the even multiple (20.5 -> 20)", 100, 1000, 5, 102.5f, 100, "100.00", 100},
        {"halves go to the even multiple (21.5 -> 22)", 100, 1000, 5, 107.5f, 110, "110.00", 110},
        {"nearest multiple", 100, 1000, 5, 253, 255, "255.00", 255},
        {"the maximum is kept", 100, 1000, 5, 1000, 1000, "1,000.00", 1000},
        {"above the maximum clamps", 100, 1000, 5, 5000, 1000, "1,000.00", 1000},
        {"below the minimum clamps", 100, 1000, 5, 20, 100, "100.00", 100},
        {"a minimum that is no multiple stays", 106, 994, 10, 106, 106, "106.00", 106},
        {"a maximum that is no multiple stays", 106, 994, 10, 994, 994, "994.00", 994},
        {"a snap past the end is clamped", 101, 999, 10, 996, 999, "999.00", 999},
        {"a snap below the start is clamped", 101, 999, 10, 104, 101, "101.00", 101},
        {"no snapping with a zero small blind", 100, 1000, 0, 102.5f, 102.5f, "102.50", 102.5},
        {"halves of a fractional step", 1, 100, 2.5, 6.25f, 5, "5.00", 5},
        {"the amount is the float's decimal text", 0.1, 10, 0.1, 0.3f, 0.3f, "0.30", 0.3},
        {"an unsnapped float keeps seven digits", 0.1, 10, 0, 1.7f, 1.7f, "1.70", 1.7},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        room.smallBlind = c.smallBlind;
        // The small blind is no argument of OpenBuyinPanel, so each row's step reaches the panel
        // through the room held in the state, and must be there before the slider moves.
        state.SetRoom(room);
        panel->OpenBuyinPanel(c.min, c.max, room.gameLimit, 2);
        ASSERT_TRUE(panel->shown());
        panel->setSliderValue(c.drag);
        EXPECT_EQ(panel->sliderValue(), c.value);
        EXPECT_EQ(panel->txtSliderSelectedChips(), QString::fromUtf8(c.text));
        // Exactly the double, not the float's binary neighbour (0.3f is 0.300000011920929).
        EXPECT_EQ(panel->selectedBuyinAmount(), c.amount);
        panel->OnCloseButtonTap();
    }
}

TEST_F(Buyin, PlusAndMinusStepBySmallBlindWithinTheEnds)
{
    // The opening value is already the minimum, so a step down to 95 is held at 100. The maximum
    // of 1002 is no multiple of 5: a step up from 1000 would give 1005 and stops at 1002.
    panel->OpenBuyinPanel(100, 1002, room.gameLimit, 0);
    panel->OnMinusBuyinButtonTap();
    EXPECT_EQ(panel->sliderValue(), 100.0f);
    panel->OnPlusBuyinButtonTap();
    EXPECT_EQ(panel->sliderValue(), 105.0f);
    EXPECT_EQ(panel->selectedBuyinAmount(), 105.0);
    panel->setSliderValue(1000);
    panel->OnPlusBuyinButtonTap();
    EXPECT_EQ(panel->sliderValue(), 1002.0f); // at most the maximum
    EXPECT_EQ(panel->txtSliderSelectedChips(), QStringLiteral("1,002.00"));

    // A minimum that is no multiple: the step down from 105 lands on it, not below.
    panel->OpenBuyinPanel(101, 1000, room.gameLimit, 0);
    panel->setSliderValue(105);
    panel->OnMinusBuyinButtonTap();
    EXPECT_EQ(panel->sliderValue(), 101.0f);
}

// --- First buy-in ---------------------------------------------------------------------------------

TEST_F(Buyin, FirstBuyinSeatsThePlayerAndTakesTheChips)
{
    // The seat number is not sent with the limits request. The panel keeps it until the answer
    // opens the dialog, and it goes out later as seatIndex in JoinRoom.
    panel->GetBuyinsAndPlayerchips(3);
    EXPECT_EQ(Args("GetBuyinsAndPlayerchips"),
              "[{" PLAYER R"(,"roomId":"room-9",)" LOCATION "," PRODUCT "}]");
    // The limits are asked for on the root route, while taking the seat goes out on the table's
    // route.
    EXPECT_EQ(Sent("GetBuyinsAndPlayerchips")[0]->route.kind, RequestRoute::Kind::Root);
    Answer("GetBuyinsAndPlayerchips",
           R"([{"status":"success","result":{"playerChips":1000,"minBuyIn":100,"maxBuyIn":1000},"message":""}])");

    ASSERT_TRUE(panel->shown());
    EXPECT_FALSE(panel->isRebuyIn());
    EXPECT_EQ(panel->txtTotalChips(), QStringLiteral("Total chips  : 1,000.00"));
    EXPECT_EQ(panel->txtMinBuyin(), QStringLiteral("MIN\n100.00"));
    // The maximum is written plainly, without the grouping and the two decimals that the total and
    // the minimum have.
    EXPECT_EQ(panel->txtMaxBuyin(), QStringLiteral("MAX\n1000"));
    EXPECT_EQ(panel->txtSliderSelectedChips(), QStringLiteral("100.00"));
    EXPECT_EQ(panel->selectedSeatIndex(), 3);

    panel->setSliderValue(250);
    panel->OnSelectBuyinButtonTap();
    EXPECT_FALSE(panel->shown());
    ExpectHiddenTexts();
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_EQ(ui.loader()->txtMessage(), QString());
    EXPECT_EQ(panel->lastBuyinAmount(), 250.0);
    EXPECT_EQ(panel->selectedBuyinAmount(), 250.0); // kept while hidden
    // The first buy-in sends its chips as a JSON text ("250"), unlike the top-up, which sends a
    // number.
    EXPECT_EQ(Args("JoinRoom"),
              R"([{"roomId":"room-9",)" PLAYER R"(,"chips":"250","seatIndex":3,)" LOCATION "," PRODUCT "}]");
    EXPECT_EQ(Sent("JoinRoom")[0]->route.kind, RequestRoute::Kind::Table);
    EXPECT_TRUE(Sent("PlayerAddChips").empty());

    // A second tap on the hidden dialog sends nothing more.
    panel->OnSelectBuyinButtonTap();
    EXPECT_EQ(Sent("JoinRoom").size(), 1u);

    // Only this success seats the player: the joined flag, the toggles, the video call and the
    // balance all wait for it. The balance becomes 1000 - 250 = 750.
    Answer("JoinRoom", R"([{"status":"success","result":"","message":"Joined"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 750.0);
    // The server's figure, then the buy-in taken from it: the balance's views hear of both.
    EXPECT_EQ(balanceTold, (std::vector<double>{1000, 750}));
    EXPECT_EQ(hasJoin, std::vector<bool>{true});
    EXPECT_EQ(sitOutTogglesOff, 1);
    EXPECT_EQ(videoJoins, 1);
    EXPECT_EQ(Shown(), QString());
}

TEST_F(Buyin, RefusedJoinLeavesThePlayerUnseatedWithTheChipTotal)
{
    panel->OpenBuyinPanel(100, 1000, room.gameLimit, 1);
    panel->setSliderValue(400);
    panel->OnSelectBuyinButtonTap();
    // The dialog opened again before the answer: the answer is about the 400 that was sent.
    panel->OpenBuyinPanel(100, 1000, room.gameLimit, 1);
    Answer("JoinRoom", R"([{"status":"fail","message":"Seat already taken"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Shown(), QStringLiteral("Seat already taken"));
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);
    EXPECT_FALSE(state.Joined());
    EXPECT_EQ(hasJoin, std::vector<bool>{});
    EXPECT_EQ(sitOutTogglesOff, 0);
    EXPECT_EQ(videoJoins, 0);

    dialog().Hide();
    // The reopened dialog still stands at its minimum, as the refusal did not close it. This tap
    // therefore buys 100, not the earlier 400, and the success leaves 1000 - 100 = 900.
    panel->OnSelectBuyinButtonTap();
    Answer("JoinRoom", R"([{"status":"success","message":""}])");
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 900.0);
}

TEST_F(Buyin, FirstBuyinFailures)
{
    // The server refuses the limits request.
    panel->GetBuyinsAndPlayerchips(0);
    Answer("GetBuyinsAndPlayerchips", R"([{"status":"fail","message":"Room is full"}])");
    EXPECT_EQ(Shown(), QStringLiteral("Room is full"));
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);
    dialog().Hide();

    // Limits that make no sense.
    const std::pair<double, double> bad[] = {{0, 1000}, {100, 0}, {-5, 100}, {500, 100}};
    // A first buy-in needs a minimum and a maximum above zero, with the maximum not below the
    // minimum. The top-up rules differ: there a minimum of 0 is accepted, and a maximum of 0 means
    // that none is set.
    for (const auto& [min, max] : bad) {
        SCOPED_TRACE(min);
        panel->OpenBuyinPanel(min, max, room.gameLimit, 0);
        EXPECT_FALSE(panel->shown());
        EXPECT_EQ(Shown(), QStringLiteral("Something went wrong"));
        ExpectHiddenTexts();
        dialog().Hide();
    }

    // Closing sends nothing and keeps the chip total.
    panel->OpenBuyinPanel(100, 1000, room.gameLimit, 0);
    panel->setSliderValue(300);
    panel->OnCloseButtonTap();
    EXPECT_FALSE(panel->shown());
    ExpectHiddenTexts();
    EXPECT_TRUE(Sent("JoinRoom").empty());
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);
    // Closing keeps the slider's last amount as the selection, but the last buy-in stays 0 because
    // nothing was sent.
    EXPECT_EQ(panel->selectedBuyinAmount(), 300.0);
    EXPECT_EQ(panel->lastBuyinAmount(), 0.0);
}

// --- Top-up ---------------------------------------------------------------------------------------

TEST_F(Buyin, TopUpInvitationAsksForTheLimitsOnlyForThisRoom)
{
    // Two invitations that must be dropped: one for the right room while the table is hidden, and
    // one for another room while it is on view.
    table.Hide();
    panel->OnOpenBuyInPanelReceived(Packet(R"(["OnOpenBuyInPanel",{"roomId":"room-9"}])"));
    table.Show();
    panel->OnOpenBuyInPanelReceived(Packet(R"(["OnOpenBuyInPanel",{"roomId":"room-2"}])"));
    EXPECT_TRUE(Sent("GetPlayerReBuyInChips").empty());

    // An empty room id counts as the room on view, so this invitation and the next one both ask
    // for the limits, which makes two requests.
    panel->OnOpenBuyInPanelReceived(Packet(R"(["OnOpenBuyInPanel",{"roomId":""}])"));
    panel->OnOpenBuyInPanelReceived(Packet(R"(["OnOpenBuyInPanel",{"roomId":"room-9"}])"));
    ASSERT_EQ(Sent("GetPlayerReBuyInChips").size(), 2u);
    EXPECT_EQ(Args("GetPlayerReBuyInChips"), R"([{"roomId":"room-9",)" PLAYER "," PRODUCT "}]");
}

TEST_F(Buyin, TopUpAddsTheSelectedChips)
{
    // The loader is put up first so that the test can see the answer take it down.
    ui.DisplayLoader(QString());
    panel->GetPlayerReBuyInChips();
    Answer("GetPlayerReBuyInChips",
           R"([{"status":"success","result":{"roomId":"room-9","minBuyIn":0,"maxBuyIn":1000,"playerChips":640.5},"message":""}])");
    EXPECT_FALSE(ui.loader()->visible());
    ASSERT_TRUE(panel->shown()); // a minimum of 0 is fine for a top-up
    EXPECT_TRUE(panel->isRebuyIn());
    EXPECT_EQ(panel->txtTotalChips(), QStringLiteral("Total chips  : 640.50"));
    EXPECT_EQ(panel->txtMinBuyin(), QStringLiteral("MIN\n0.00"));
    EXPECT_EQ(panel->txtMaxBuyin(), QStringLiteral("MAX\n1000"));

    panel->setSliderValue(152.5f); // 30.5 -> 30
    panel->OnSelectBuyinButtonTap();
    EXPECT_TRUE(ui.loader()->visible());
    // The top-up sends its chips as a number and leaves out the location and the seat.
    EXPECT_EQ(Args("PlayerAddChips"), R"([{"roomId":"room-9","chips":150,)" PLAYER "," PRODUCT "}]");
    EXPECT_TRUE(Sent("JoinRoom").empty());

    // An empty message shows nothing; any other one is shown, success or not.
    Answer("PlayerAddChips", R"([{"status":"success","message":""}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Shown(), QString());
    // Answers the same recorded request a second time, to try another message without going
    // through the dialog again.
    Answer("PlayerAddChips", R"([{"status":"success","message":"Chips added"}])");
    EXPECT_EQ(Shown(), QStringLiteral("Chips added"));
    EXPECT_EQ(hasJoin, std::vector<bool>{});
    // A top-up leaves the saved balance alone: neither the 640.5 reported with the limits nor the
    // 150 added changes it, and the joined flag is not touched.
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);
}

// A maximum of zero or less means no limit of its own, so the chip total takes its place: 800
// chips give a slider up to 800. With 50 chips and a minimum of 100 the range would be upside
// down, so the dialog is refused.
TEST_F(Buyin, TopUpLimits)
{
    struct Case {
        const char* name;
        const char* answer;
        double chipTotal;
        const char* message; // "" when the dialog opens
        // A refused row expects 1, the slider's maximum in a hidden panel.
        float max;
    };
    const Case cases[] = {
        {"no maximum: the chip total", R"({"minBuyIn":100,"maxBuyIn":0,"playerChips":800})", 800, "", 800},
        {"no maximum and a total below the minimum", R"({"minBuyIn":100,"maxBuyIn":-1,"playerChips":50})", 50,
         "Can't add more chips", 1},
        {"maximum below minimum", R"({"minBuyIn":500,"maxBuyIn":100,"playerChips":800})", 800, "Can't add more chips", 1},
        {"negative minimum", R"({"minBuyIn":-10,"maxBuyIn":100,"playerChips":800})", 800, "Can't add more chips", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.assetOfGame.SavedLoginData.chips = c.chipTotal;
        panel->GetPlayerReBuyInChips();
        const std::string json = std::string(R"([{"status":"success","result":)") + c.answer + "}]";
        Answer("GetPlayerReBuyInChips", json.c_str());
        EXPECT_EQ(Shown(), QString::fromUtf8(c.message));
        // The panel must be open exactly when the row expects no message.
        EXPECT_EQ(panel->shown(), *c.message == 0);
        EXPECT_EQ(panel->sliderMax(), c.max);
        dialog().Hide();
        // Puts the slider back to its hidden range, so the next row cannot pass on what this one
        // left.
        panel->Hide();
    }

    // A refusal shows the server's message after taking the loader down.
    ui.DisplayLoader(QString());
    panel->GetPlayerReBuyInChips();
    Answer("GetPlayerReBuyInChips", R"([{"status":"fail","message":"Not seated"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Shown(), QStringLiteral("Not seated"));
    EXPECT_FALSE(panel->shown());
    dialog().Hide();

    // An answer that arrives after the table was left is ignored.
    panel->GetPlayerReBuyInChips();
    // The request went out while the table was on view; hiding it before the answer makes that
    // answer stale.
    table.Hide();
    Answer("GetPlayerReBuyInChips",
           R"([{"status":"success","result":{"minBuyIn":100,"maxBuyIn":1000,"playerChips":800}}])");
    EXPECT_FALSE(panel->shown());
}

TEST_F(Buyin, OpeningForOneKindReplacesTheOther)
{
    // Leaves a top-up at 300 with a total of 800, so anything carried over into the first buy-in
    // would show: the slider must restart at 100, the total must be the saved 1000, and the tap
    // must send JoinRoom.
    panel->OpenReBuyinPanel(10, 500, 800);
    panel->setSliderValue(300);
    panel->OpenBuyinPanel(100, 1000, room.gameLimit, 4);
    EXPECT_FALSE(panel->isRebuyIn());
    EXPECT_EQ(panel->sliderValue(), 100.0f);
    EXPECT_EQ(panel->txtTotalChips(), QStringLiteral("Total chips  : 1,000.00"));
    panel->OnSelectBuyinButtonTap();
    EXPECT_EQ(Sent("JoinRoom").size(), 1u);
    EXPECT_TRUE(Sent("PlayerAddChips").empty());
}

TEST_F(Buyin, DirectTopUpSendsAThousandChips)
{
    ui.DisplayLoader(QString());
    // This path skips the dialog and its limits and sends a fixed 1000. Its answer only takes the
    // loader down; the message is not shown, unlike after a top-up chosen in the dialog.
    panel->PlayerAddChips();
    EXPECT_EQ(Args("PlayerAddChips"), R"([{"roomId":"room-9","chips":1000,)" PLAYER "," PRODUCT "}]");
    Answer("PlayerAddChips", R"([{"status":"success","message":"ignored"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Shown(), QString());
}

// --- Tournament re-buy ----------------------------------------------------------------------------

TEST_F(Buyin, TournamentRebuyIsConfirmedOnce)
{
    // An offer for another room is dropped before anything is asked. The matching one below first
    // fetches the price, and only the player's confirmation sends PlayerReBuyIn.
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"playerId":"p-1","tournamentId":"t-4","roomId":"room-7"}])"));
    EXPECT_TRUE(Sent("GetReBuyInChips").empty());

    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"playerId":"p-1","tournamentId":"t-4","roomId":"room-9"}])"));
    EXPECT_EQ(Args("GetReBuyInChips"),
              R"([{"roomId":"room-9","tournamentId":"t-4",)" PLAYER "," PRODUCT "}]");
    Answer("GetReBuyInChips", R"([{"status":"success","result":{"buyIn":5000},"message":""}])");
    EXPECT_EQ(Shown(), QStringLiteral("Do you want to Rebuy 5000 chips"));
    EXPECT_EQ(dialog().txtAffirmativeButton(), QStringLiteral("Rebuy"));
    EXPECT_EQ(dialog().txtNegativeButton(), QStringLiteral("Cancel"));

    dialog().OnAffirmativeButtonTap();
    dialog().OnAffirmativeButtonTap(); // a second tap while the answer is awaited buys nothing more
    ASSERT_EQ(Sent("PlayerReBuyIn").size(), 1u);
    // The confirmation carries the tournament id from the offer but, unlike the price request, no
    // product name.
    EXPECT_EQ(Args("PlayerReBuyIn"), R"([{"roomId":"room-9","tournamentId":"t-4",)" PLAYER "}]");
    EXPECT_TRUE(dialog().visible()); // until the server answers
    Answer("PlayerReBuyIn", R"([{"status":"success"}])");
    EXPECT_FALSE(dialog().visible());

    // Refusals say why instead of offering a re-buy of nothing, or closing without a word.
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"playerId":"p-1","tournamentId":"t-4","roomId":"room-9"}])"));
    Answer("GetReBuyInChips", R"([{"status":"fail","result":null,"message":"The re-buy period is over."}])");
    EXPECT_EQ(Shown(), QStringLiteral("The re-buy period is over."));
    // A refusal is a plain message: with the affirmative button gone, it cannot be mistaken for an
    // offer and confirmed.
    EXPECT_FALSE(dialog().affirmativeVisible());
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"playerId":"p-1","tournamentId":"t-4","roomId":"room-9"}])"));
    Answer("GetReBuyInChips", R"([{"status":"success","result":{"buyIn":5000},"message":""}])");
    // The earlier confirmation must not block this one: the guard against a second tap covers one
    // offer, not the panel's lifetime.
    dialog().OnAffirmativeButtonTap();
    Answer("PlayerReBuyIn", R"([{"status":"fail","result":"","message":"Not enough chips."}])");
    EXPECT_EQ(Shown(), QStringLiteral("Not enough chips."));
}

TEST_F(Buyin, TournamentRebuyCancelAndServerClose)
{
    // An offer without a room id is for the room on view.
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"playerId":"p-1","tournamentId":"t-4","roomId":""}])"));
    EXPECT_EQ(Args("GetReBuyInChips"), R"([{"roomId":"room-9","tournamentId":"t-4",)" PLAYER "," PRODUCT "}]");
    // A success without a result still opens the question, with the missing price read as 0.
    Answer("GetReBuyInChips", R"([{"status":"success","message":""}])");
    EXPECT_EQ(Shown(), QStringLiteral("Do you want to Rebuy 0 chips"));
    dialog().OnNegativeButtonTap();
    EXPECT_FALSE(dialog().visible());
    EXPECT_TRUE(Sent("PlayerReBuyIn").empty());

    // The server withdraws the offer, even with the table out of view.
    Answer("GetReBuyInChips", R"([{"status":"success","result":{"buyIn":12000000000}}])");
    EXPECT_EQ(Shown(), QStringLiteral("Do you want to Rebuy 12000000000 chips"));
    // Withdrawing an offer works with the table hidden, whereas making one does not; otherwise a
    // stale question would stay on screen.
    table.Hide();
    panel->OnCloseReBuyIn(Packet(R"(["OnCloseReBuyIn"])"));
    EXPECT_FALSE(dialog().visible());

    // With the table hidden, offers are ignored.
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"tournamentId":"t-5","roomId":"room-9"}])"));
    // The one request counted is from the first offer of this test, so the offer for "t-5" added
    // none.
    EXPECT_EQ(Sent("GetReBuyInChips").size(), 1u);
}

// --- Malformed input ------------------------------------------------------------------------------

TEST_F(Buyin, MalformedAnswersAndPushesAreLoggedAndChangeNothing)
{
    // Must exist before the first push, as it collects only the lines logged while it is alive;
    // its destructor puts the previous sink back.
    CapturedLog log;
    // A number where the server's ids are texts.
    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"tournamentId":7,"roomId":"room-9"}])"));
    panel->OnOpenBuyInPanelReceived(Packet(R"(["OnOpenBuyInPanel",{"roomId":9}])"));
    EXPECT_TRUE(Sent("GetReBuyInChips").empty());
    EXPECT_TRUE(Sent("GetPlayerReBuyInChips").empty());
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! OnReBuyIn")));
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! OnOpenBuyInPanelReceived")));

    // Limits that are texts open nothing, and a seat answer that cannot be read is no seat.
    panel->GetBuyinsAndPlayerchips(1);
    // The minimum is a text where a number is expected. The whole answer is dropped: the panel
    // stays closed and the balance keeps its 1000.
    Answer("GetBuyinsAndPlayerchips", R"([{"status":"success","result":{"minBuyIn":"100","maxBuyIn":1000}}])");
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);

    panel->OpenBuyinPanel(100, 1000, room.gameLimit, 1);
    panel->OnSelectBuyinButtonTap();
    // The status is an array instead of a text, so it cannot count as success. The loader must
    // still come down, or the table would stay covered, while the seat, the balance and the video
    // call remain as they were.
    Answer("JoinRoom", R"([{"status":["success"]}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_FALSE(state.Joined());
    EXPECT_EQ(hasJoin, std::vector<bool>{});
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1000.0);
    EXPECT_EQ(videoJoins, 0);

    panel->OnReBuyIn(Packet(R"(["OnReBuyIn",{"tournamentId":"t-4","roomId":"room-9"}])"));
    // A price sent as text is not converted, so no question appears, unlike the missing result
    // above, which reads as 0.
    Answer("GetReBuyInChips", R"([{"status":"success","result":{"buyIn":"5000"}}])");
    EXPECT_FALSE(dialog().visible());
}

} // namespace
