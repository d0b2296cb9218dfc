// Around the hand on the table screen: the chat, the show-cards button, cards shown by others,
// sitting out and coming back, the wait-for-big-blind toggle and the server's notices. Pushed
// events go through the screen's gate as the server sends them, with the manual clock.
#include "table/table_chat.h"
#include "table/table_extras.h"

#include "core/constants.h"
#include "table/game_panel.h"
#include "support/table_world.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the chat, the extras and the game panel around an offline table, feeds them JSON records
// and reads back what they show and what they send. A test opens the table, pushes a player list
// to seat people, then pushes further events through the panel's Dispatch. Taps go straight to the
// presenters, and whatever they send is recorded on the channel, where Answer plays the server's
// reply to the latest emission. Time passes only when the clock is advanced, so timed hides are
// checked just before and just after they are due.
QJsonArray Packet(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.array();
}

// The extra text is spliced in before the closing brace, so it must begin with a comma to keep the
// JSON valid. The last call fills two places at once: the name goes to %3 and the extra to %4, and
// a percent sign inside the name is not taken for a place.
QString Entry(const char* id, int seat, const char* name, const char* extra = "")
{
    return QStringLiteral(R"({"id":"%1","seatIndex":%2,"username":"%3","chips":100,"betAmount":0,)"
                          R"("status":"Playing","avatar":1%4})")
        .arg(QLatin1String(id))
        .arg(seat)
        .arg(QLatin1String(name), QLatin1String(extra));
}

RoomsListing::Room Room(const char* format = "cash")
{
    RoomsListing::Room r;
    // Records must carry this id to count as this table's; the tests use R2 for a table elsewhere.
    r.roomId = QStringLiteral("R1");
    r.roomName = QStringLiteral("Table R1");
    r.namespaceString = QStringLiteral("table_1");
    r.pokerGameFormat = QLatin1String(format);
    r.pokerGameType = QStringLiteral("texas");
    // Any format other than cash makes the room a tournament, which is how one argument switches
    // both fields together.
    r.isTournament = QLatin1String(format) != u"cash";
    r.maxPlayers = 6;
    r.minBuyIn = 100;
    r.maxBuyIn = 1000;
    r.smallBlind = 1;
    r.bigBlind = 2;
    return r;
}

// The offline base supplies the ui, clock, channel, requests and state that the presenters share.
// The told member stands for everything outside the screen and records in its calls list what the
// panel asks of it.
class AroundTheHand : public ::testing::Test, protected qm::test::OfflineTable {
protected:
    qm::test::TableOutside told;
    std::unique_ptr<GamePanel> panel;
    std::unique_ptr<TableChat> chat;
    std::unique_ptr<TableExtras> extras;

    void SetUp() override
    {
        ui.SocketGameManager = &requests;
        // The panel comes first because the chat and the extras are both constructed with a
        // reference to it.
        panel = std::make_unique<GamePanel>(ui, connection, requests, state, told.wallet, told.row, told.turn,
                                            told.pictures, told.video);
        chat = std::make_unique<TableChat>(ui, *panel, state, requests);
        extras = std::make_unique<TableExtras>(ui, clock, *panel, state, told.wallet, requests);
        ui.SetScreens(nullptr, nullptr, &lobbyScreen, panel.get());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of construction, so neither presenter outlives the panel
        // it refers to.
        extras.reset();
        chat.reset();
        panel.reset();
    }

    void Open(const RoomsListing::Room& room = Room())
    {
        // The room must be set before the panel is shown. Advancing by the subscribe delay then
        // lets the work the panel puts off by that long run before a test pushes its first event.
        panel->SetRoomDataAndPlay(room);
        panel->Show();
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
    }
    // The player list: the logged-in player ("me") at seat 0 unless only watching, and two others.
    void Seat(bool seated = true, const char* ownExtra = "")
    {
        // Each call sends the whole list again, so Seat(false) followed by Seat(true) turns a
        // watcher into a seated player. The own entry is appended last although it has seat 0:
        // seats come from seatIndex, not from the order of the list.
        QStringList entries = {Entry("b1", 1, "anna"), Entry("b2", 2, "bartholomew")};
        if (seated)
            entries << Entry("me", 0, "myself", ownExtra);
        Push("playerInfoList", QStringLiteral(R"({"playerInfo":[%1],"roomId":"R1","dealerPlayerId":""})")
                                   .arg(entries.join(QLatin1Char(','))));
    }
    void Push(const char* event, const QString& record)
    {
        // An event's arguments arrive as an array, so the single record is wrapped in brackets.
        // Without them Packet would return an empty array for a valid object.
        panel->Dispatch(QLatin1String(event), Packet(QLatin1Char('[') + record + QLatin1Char(']')));
    }
    void Chat(const char* from, const char* text, const char* room = "R1")
    {
        Push("Chat", QStringLiteral(R"({"playerId":"%1","roomId":"%2","message":"%3"})")
                         .arg(QLatin1String(from), QLatin1String(room), QLatin1String(text)));
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < chat->lines()->count(); ++i)
            lines << chat->lines()->at(i);
        return lines;
    }
    void Answer(const char* event, const char* ack)
    {
        // The assertion leaves only this helper, not the test, but it keeps the next line from
        // following a null pointer when nothing was sent.
        ASSERT_TRUE(channel.Last(QLatin1String(event))) << event;
        channel.Last(QLatin1String(event))->ack(Packet(QLatin1String(ack)));
    }
    // Counts from the start of the test and is not reset by hiding the panel, so loops compare
    // with a count taken beforehand.
    int Sent(const char* event) const { return channel.Count(QLatin1String(event)); }
    QString Args(const char* event) const
    {
        const Emitted* last = channel.Last(QLatin1String(event));
        // With nothing sent the result is an empty string, so a contains check fails normally
        // instead of crashing.
        return last ? last->args : QString();
    }
    QString Dialog() { return ui.messagePanel()->txtTitle(); }
    // The id must be on a seat at the time of the call, since the looked-up pointer is
    // dereferenced straight away.
    PokerPlayer& SeatOf(const char* id) { return *panel->seats()->GetPlayerById(QLatin1String(id)); }
};

// --- Chat ------------------------------------------------------------------------------------------

TEST_F(AroundTheHand, AChatLineNamesTheSenderAsItsSeatShowsItOrNobody)
{
    Open();
    Seat();
    // Anna had a seat and a known name before this, so her later line shows that the name is
    // looked up when the line arrives, not remembered.
    Push("PlayerLeft", QStringLiteral(R"({"playerId":"b1","roomId":"R1"})"));
    Chat("b2", "nice hand");            // a long name is shortened as on the seat
    Chat("watcher", "who is winning?"); // nobody's seat
    Chat("b1", "bye");                  // left the table before the line came
    Chat("me", "thanks");
    // The eleven letters of bartholomew become the first eight and two dots, while myself fits
    // whole. A sender without a seat leaves the name empty, and the line then starts with the
    // separator.
    EXPECT_EQ(Lines(), (QStringList{"bartholo.. : nice hand", " : who is winning?", " : bye", "myself : thanks"}));
}

TEST_F(AroundTheHand, AChatLineMustNameThisTableAndTheTableTheRequestsGoTo)
{
    struct Case {
        const char* room;
        // An empty room id is refused here, unlike in a server notice, where it is accepted.
        bool shown;
    } cases[] = {{"R1", true}, {"", false}, {"R2", false}};
    Open();
    Seat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const int before = chat->lines()->count();
        Chat("b1", "hello", c.room);
        EXPECT_EQ(chat->lines()->count(), before + (c.shown ? 1 : 0));
    }
}

TEST_F(AroundTheHand, TheChatPanelOpensOnALineOnlyForASeatedPlayer)
{
    Open();
    Seat(false); // watching
    Chat("b1", "hi");
    // A watcher's line is still stored; only the opening of the panel depends on having a seat.
    EXPECT_EQ(Lines(), QStringList{"anna : hi"});
    EXPECT_FALSE(chat->panelShown());
    chat->OnChatButtonTap(); // the button works only for a seated player
    EXPECT_FALSE(chat->panelShown());

    Seat(true);
    Chat("b1", "welcome");
    EXPECT_TRUE(chat->panelShown());
    chat->OnChatButtonTap();
    EXPECT_FALSE(chat->panelShown());
    Chat("b2", "gl"); // a new line opens it again
    EXPECT_TRUE(chat->panelShown());

    // Leaving the seat closes the panel; the lines stay for this showing only.
    Push("PlayerLeft", QStringLiteral(R"({"playerId":"me","roomId":"R1"})"));
    EXPECT_FALSE(chat->panelShown());
    // The three lines are hi, welcome and gl: the one received while watching was kept when the
    // player sat down.
    EXPECT_EQ(chat->lines()->count(), 3);
    panel->Hide();
    EXPECT_EQ(chat->lines()->count(), 0);
    Open();
    Seat();
    Chat("b1", "again");
    panel->Hide();
    panel->Show();
    EXPECT_EQ(chat->lines()->count(), 0);
}

TEST_F(AroundTheHand, AChatRecordThatDoesNotReadSaysSomethingWentWrong)
{
    Open();
    Seat();
    // The loader is raised by hand so that finding it hidden afterwards proves the failed read
    // took it down.
    ui.DisplayLoader(QString());
    // The JSON itself is valid; it is the number where the message text belongs that makes the
    // record unreadable.
    Push("Chat", QStringLiteral(R"({"playerId":"b1","roomId":"R1","message":7})"));
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Dialog(), Constants::Messages::SomethingWentWrong);
    EXPECT_EQ(chat->lines()->count(), 0);
}

TEST_F(AroundTheHand, SendingAChatLineClearsTheInputOnlyWhenTheServerTookIt)
{
    Open();
    Seat();
    chat->OnChatButtonEnding(); // empty input
    EXPECT_EQ(Sent("Chat"), 0);

    chat->setInputText(QStringLiteral("raise it"));
    chat->OnChatButtonEnding();
    ASSERT_EQ(Sent("Chat"), 1);
    EXPECT_TRUE(Args("Chat").contains(R"("roomId":"R1","message":"raise it")")) << Args("Chat").toStdString();
    EXPECT_TRUE(Args("Chat").contains(R"("playerId":"me")")) << Args("Chat").toStdString();

    struct Case {
        const char* ack;
        QString input;  // the input after the answer
        // The success case has to stay last: it empties the input, while both failures must find
        // the typed text still there. An empty dialog means the title is not checked.
        QString dialog; // the message shown
    } cases[] = {
        {R"([{"status":"failed","message":"The message is too long."}])", "raise it", "The message is too long."},
        {R"([{"status":7}])", "raise it", Constants::Messages::SomethingWentWrong},
        {R"([{"status":"success","message":""}])", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ack);
        // Clears the previous case's message and raises the loader again, so no case can pass on
        // what the one before left behind.
        ui.messagePanel()->Hide();
        ui.DisplayLoader(QString());
        // Nothing is sent between the cases, so the same emission is answered three times.
        Answer("Chat", c.ack);
        EXPECT_FALSE(ui.loader()->visible());
        EXPECT_EQ(chat->inputText(), c.input);
        if (!c.dialog.isEmpty()) {
            EXPECT_EQ(Dialog(), c.dialog);
        }
    }
}

TEST_F(AroundTheHand, AQuickPhraseIsSentAsItIsAndKeepsWhatIsBeingTyped)
{
    Open();
    Seat();
    chat->setInputText(QStringLiteral("half a sent"));
    chat->OnQuickChatTap(1);
    // The list's size is one past its last index, so this tap must send nothing and the count
    // below stays at one.
    chat->OnQuickChatTap(int(TableChat::QuickPhrases().size())); // no such phrase
    ASSERT_EQ(Sent("Chat"), 1);
    EXPECT_TRUE(Args("Chat").contains(QStringLiteral(R"("message":"%1")").arg(TableChat::QuickPhrases()[1])));
    Answer("Chat", R"([{"status":"success","message":""}])");
    EXPECT_EQ(chat->inputText(), QStringLiteral("half a sent"));
}

// --- Show cards ----------------------------------------------------------------------------------

QString Offer(const char* ids, double seconds = 5, const char* game = "G9")
{
    // The ids go into the array as raw JSON, so the caller supplies the quotes and commas; an
    // empty string gives an empty list. The first call fills the first two places and leaves the
    // third for the seconds.
    return QStringLiteral(R"({"roomId":"R1","gameId":"%1","playerIdList":[%2],"buttonActiveTime":%3})")
        .arg(QLatin1String(game), QLatin1String(ids))
        .arg(seconds);
}

TEST_F(AroundTheHand, AShowCardsOfferToOthersChangesNothing)
{
    Open();
    Seat();
    // Differs from the G9 that Offer carries, so the check below would notice an offer to others
    // overwriting it.
    state.SetPreviousGameId(QStringLiteral("G8"));
    Push("DisplayShowCardButton", Offer(R"("b1","b2")"));
    Push("DisplayShowCardButton", Offer(""));
    Push("DisplayShowCardButton", QStringLiteral(R"({"roomId":"R1","playerIdList":"me"})")); // does not read
    EXPECT_FALSE(extras->showCardsShown());
    EXPECT_EQ(state.PreviousGameId(), QStringLiteral("G8"));
    extras->OnShowCardButtonTap();
    EXPECT_EQ(Sent("ShowMyCards"), 0);
}

TEST_F(AroundTheHand, TheShowCardsButtonHidesAfterItsTimeAndAShowingCancelsThePendingHide)
{
    Open();
    Seat();
    Push("DisplayShowCardButton", Offer(R"("b1","me")", 5));
    EXPECT_TRUE(extras->showCardsShown());
    EXPECT_TRUE(extras->showCardsInteractable());
    // The offer's game id is stored as the previous game, and ShowMyCards later sends that same
    // id.
    EXPECT_EQ(state.PreviousGameId(), QStringLiteral("G9"));
    clock.Advance(4.9);
    EXPECT_TRUE(extras->showCardsShown());
    clock.Advance(0.2);
    EXPECT_FALSE(extras->showCardsShown());

    // Shown again: the earlier hide is gone with the button, so a new offer gets its full time.
    Push("DisplayShowCardButton", Offer(R"("me")", 5));
    // Two of the five seconds pass before the panel is hidden. A hide left pending would be due
    // three seconds later, within the four seconds that the new button is required to survive
    // below.
    clock.Advance(2);
    panel->Hide();
    EXPECT_FALSE(extras->showCardsShown());
    Open();
    Seat();
    Push("DisplayShowCardButton", Offer(R"("me")", 5));
    clock.Advance(4);
    EXPECT_TRUE(extras->showCardsShown());
    clock.Advance(1.1);
    EXPECT_FALSE(extras->showCardsShown());
}

TEST_F(AroundTheHand, ShowMyCardsIsAnsweredByItsResultNotItsStatus)
{
    struct Case {
        const char* ack;
        // The result field alone decides: success hides the button and makes it tappable again for
        // the next offer, whatever the status says. A failed or unreadable result leaves it
        // standing but dead to taps until its time runs out.
        bool shown;        // the button after the answer
        bool interactable; // and whether it takes a tap
    } cases[] = {
        {R"([{"status":"success","result":"failed","message":""}])", true, false},
        {R"([{"status":"failed","result":"success","message":""}])", false, true},
        {R"([{"status":"success","result":"success","message":""}])", false, true},
        {R"([{"result":[]}])", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ack);
        Open();
        Seat();
        // A failed case leaves the button not taking taps, so each new offer has to enable it
        // again or the tap below would send nothing.
        Push("DisplayShowCardButton", Offer(R"("me")", 5, "G9"));
        const int before = Sent("ShowMyCards");
        extras->OnShowCardButtonTap();
        extras->OnShowCardButtonTap(); // a second tap while the first is out
        ASSERT_EQ(Sent("ShowMyCards"), before + 1);
        EXPECT_TRUE(Args("ShowMyCards").contains(R"("roomId":"R1","gameId":"G9")")) << Args("ShowMyCards").toStdString();
        EXPECT_TRUE(extras->showCardsShown());
        EXPECT_FALSE(extras->showCardsInteractable());
        Answer("ShowMyCards", c.ack);
        EXPECT_EQ(extras->showCardsShown(), c.shown);
        EXPECT_EQ(extras->showCardsInteractable(), c.interactable);
        clock.Advance(5.1); // the timed hide takes a button left standing
        EXPECT_FALSE(extras->showCardsShown());
        panel->Hide();
    }
}

TEST_F(AroundTheHand, CardsShownByAPlayerStayOnTheirSeatForTheTimeGiven)
{
    Open();
    Seat();
    Push("ShowCardResult", QStringLiteral(R"({"roomId":"R1","playerId":"b1","cards":["AS","KD"],"cardActiveTime":3})"));
    // Nobody with this id has a seat, so the cards have nowhere to go and must not land on another
    // seat.
    Push("ShowCardResult", QStringLiteral(R"({"roomId":"R1","playerId":"watcher","cards":["2C","3C"],"cardActiveTime":3})"));
    Push("ShowCardResult", QStringLiteral(R"({"roomId":"R1","playerId":"b2","cards":"AS"})")); // ignored
    PokerCard& first = SeatOf("b1").ShowCard(0);
    EXPECT_TRUE(first.shown());
    EXPECT_TRUE(SeatOf("b1").ShowCard(1).shown());
    // Two cards were sent, so the third place stays empty.
    EXPECT_FALSE(SeatOf("b1").ShowCard(2).shown());
    for (const char* other : {"b2", "me"})
        EXPECT_FALSE(SeatOf(other).ShowCard(0).shown()) << other;
    // Stops at 2.9 of the 3 seconds; the next step reaches 3.1, so the hide must fall between
    // them.
    clock.Advance(2.9);
    EXPECT_TRUE(first.shown());
    clock.Advance(0.2);
    EXPECT_FALSE(first.shown());
}

// --- Sitting out and coming back -----------------------------------------------------------------

TEST_F(AroundTheHand, IdleDimsOnlyThatSeatAndForTheOwnPlayerSwapsTheControlsForIAmBack)
{
    Open();
    Seat();
    const auto idle = [this](const char* who, bool status) {
        Push("onIdealPlayer", QStringLiteral(R"({"roomId":"R1","playerId":"%1","status":%2})")
                                  .arg(QLatin1String(who), status ? QStringLiteral("true") : QStringLiteral("false")));
    };
    // Drops the calls made while seating, so the lists compared below hold only what the idle
    // events cause.
    told.calls.clear();
    idle("b1", true);
    EXPECT_DOUBLE_EQ(SeatOf("b1").opacity(), 0.4);
    for (const char* other : {"b2", "me"})
        EXPECT_DOUBLE_EQ(SeatOf(other).opacity(), 1.0) << other;
    EXPECT_FALSE(panel->iAmBackShown());
    EXPECT_TRUE(told.calls.isEmpty()) << told.calls.join(u' ').toStdString();

    idle("me", true);
    EXPECT_DOUBLE_EQ(SeatOf("me").opacity(), 0.4);
    EXPECT_TRUE(panel->iAmBackShown());
    EXPECT_EQ(told.calls, (QStringList{"hide-bet", "hide-prebet", "sitout:0"}));

    told.calls.clear();
    panel->OnIAmBackButtonTap();
    // The first tap already hid the button, so the second must not send another request.
    panel->OnIAmBackButtonTap();
    EXPECT_EQ(Sent("PlayerOnline"), 1);
    EXPECT_FALSE(panel->iAmBackShown());
    EXPECT_DOUBLE_EQ(SeatOf("me").opacity(), 0.4); // until the server says so
    Answer("PlayerOnline", R"([{"status":"success","message":""}])");
    EXPECT_TRUE(told.calls.contains(QStringLiteral("join-video")));

    told.calls.clear();
    idle("me", false);
    EXPECT_DOUBLE_EQ(SeatOf("me").opacity(), 1.0);
    EXPECT_EQ(told.calls, (QStringList{"hide-bet", "sitout-off"}));
    // Coming back restores one seat only; Anna is still idle and stays dimmed.
    EXPECT_DOUBLE_EQ(SeatOf("b1").opacity(), 0.4);
}

// A seat given up while its last action still shows: whoever sits there next is named, not
// labelled with the action of the player before.
TEST_F(AroundTheHand, ASeatTakenAfterAFoldShowsTheNewPlayersName)
{
    Open();
    Seat();
    // The clock is not advanced after this, so the fold label is still up when the seat is given
    // up.
    SeatOf("b1").PlayerActionAnimation(QStringLiteral("FOLD"));
    Push("PlayerLeft", QStringLiteral(R"({"playerId":"b1","roomId":"R1"})"));
    // Carol gets seat index 1, the one Anna just left, so she is drawn on the seat view that was
    // showing the fold.
    Push("playerInfoList", QStringLiteral(R"({"playerInfo":[%1,%2],"roomId":"R1","dealerPlayerId":""})")
                               .arg(Entry("me", 0, "myself"), Entry("c1", 1, "carol")));
    PokerPlayer& carol = SeatOf("c1");
    EXPECT_EQ(carol.txtUsername(), QStringLiteral("carol"));
    EXPECT_TRUE(carol.usernameShown());
    EXPECT_FALSE(carol.actionShown());
}

// --- Waiting for the big blind -------------------------------------------------------------------

TEST_F(AroundTheHand, TheWaitForBigBlindToggleIsOfferedAtCashTablesFromTheOwnEntry)
{
    // Begins with a comma because Entry splices it into the player's record. The first flag says
    // whether the toggle is offered, the second whether it is on.
    const char* offered = R"(,"waitForBigBlindData":{"waitForBigBlindCheckbox":true,"waitForBigBlindCheckboxValue":true})";
    struct Case {
        const char* format;
        const char* ownExtra;
        bool shown;
        // The second case sends a value of true with the offer off and expects false: the value
        // counts only when the toggle is offered.
        bool value;
    } cases[] = {
        {"cash", offered, true, true},
        {"cash", R"(,"waitForBigBlindData":{"waitForBigBlindCheckbox":false,"waitForBigBlindCheckboxValue":true})", false, false},
        {"tournament", offered, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + c.ownExtra);
        Open(Room(c.format));
        told.calls.clear();
        Seat(true, c.ownExtra);
        EXPECT_EQ(panel->waitForBigBlindShown(), c.shown);
        EXPECT_EQ(panel->waitForBigBlindValue(), c.value);
        if (c.shown) {
            EXPECT_TRUE(told.calls.contains(QStringLiteral("sitout:0")));
        }
        panel->Hide();
    }

    // Withdrawn when the player leaves the seat and when the screen is shown again.
    Open();
    Seat(true, offered);
    Push("PlayerLeft", QStringLiteral(R"({"playerId":"me","roomId":"R1"})"));
    EXPECT_FALSE(panel->waitForBigBlindShown());
    // The player sits down again to bring the toggle back, so that its absence after the next
    // showing comes from the hide and show and not from the earlier leaving.
    Seat(true, offered);
    panel->Hide();
    panel->Show();
    EXPECT_FALSE(panel->waitForBigBlindShown());
}

TEST_F(AroundTheHand, TappingTheWaitForBigBlindToggleSendsTheChoice)
{
    Open();
    extras->WaitForBigBlindCheckboxTap(true); // not offered
    EXPECT_EQ(Sent("WaitForBigBlindEvent"), 0);

    Seat(true, R"(,"waitForBigBlindData":{"waitForBigBlindCheckbox":true,"waitForBigBlindCheckboxValue":false})");
    extras->WaitForBigBlindCheckboxTap(true);
    ASSERT_EQ(Sent("WaitForBigBlindEvent"), 1);
    EXPECT_TRUE(Args("WaitForBigBlindEvent").contains(R"("roomId":"R1","checkboxValue":true)"))
        << Args("WaitForBigBlindEvent").toStdString();
    // The choice shows at once, before the server has answered.
    EXPECT_TRUE(panel->waitForBigBlindValue());
    Answer("WaitForBigBlindEvent", R"([{"status":"success","message":""}])");
    // A success is silent; only the refusal below puts its text in the message panel.
    EXPECT_FALSE(ui.messagePanel()->visible());

    extras->WaitForBigBlindCheckboxTap(false);
    EXPECT_TRUE(Args("WaitForBigBlindEvent").contains(R"("checkboxValue":false)"));
    Answer("WaitForBigBlindEvent", R"([{"status":"failed","message":"You are not seated at this table."}])");
    EXPECT_EQ(Dialog(), QStringLiteral("You are not seated at this table."));
}

// --- Notices -------------------------------------------------------------------------------------

TEST_F(AroundTheHand, AServerNoticeOfThisTableGoesToTheMessagePanel)
{
    Open();
    Push("GamePopupNotification", QStringLiteral(R"({"roomId":"R2","message":"elsewhere"})"));
    EXPECT_FALSE(ui.messagePanel()->visible());
    // An empty room id counts as addressed to this table, whereas a notice naming another table is
    // dropped.
    Push("GamePopupNotification", QStringLiteral(R"({"roomId":"","message":"The table closes in 5 minutes."})"));
    EXPECT_EQ(Dialog(), QStringLiteral("The table closes in 5 minutes."));
}

} // namespace
