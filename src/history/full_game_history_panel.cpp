/*
 * Turns one recorded game into the rows and sections the sheet displays. SetData clears the
 * previous fill, keeps a copy of the record, shows the screen and then builds header, players,
 * winners, events and community cards in that order, so an unreadable action leaves the earlier
 * parts standing. The row objects work out their texts, colours and pictures once, in their
 * constructors, while the street sections live as long as the panel and are reset for reuse. The
 * copied record later feeds the table replay.
 */
#include "history/full_game_history_panel.h"

#include "core/format.h"
#include "core/log.h"
#include "history/history_cards.h"
#include "shell/ui_manager.h"

namespace {

// A card list as pictures; a malformed code is logged and ends the list there.
QStringList CardsOf(const QStringList& codes, const char16_t* where)
{
    bool complete = true;
    QString bad;
    const QStringList sources = HistoryCards::Sources(codes, &complete, &bad);
    if (!complete)
        Log::Error(where, QStringLiteral("not a card: ") + bad);
    return sources;
}

// An amount as plain decimal text when above 0, else empty.
QString BetText(double amount)
{
    return amount > 0 ? MyExtension::PlainNumber(amount) : QString();
}

} // namespace

PlayerNameWithCardsRowObject::PlayerNameWithCardsRowObject(const GameHistory::Player& player)
    : name_(player.playerName), cards_(CardsOf(player.cards, u"PlayerNameWithCardsRowObject"))
{
}

PlayerWinnerRowObject::PlayerWinnerRowObject(const GameHistory::Winner& winner)
    : winner_(winner),
      name_(winner.playerName),
      amount_(MyExtension::PlainNumber(winner.winningAmount)),
      cards_(CardsOf(winner.winningHands, u"PlayerWinnerRowObject"))
{
}

HandEventRowObject::HandEventRowObject(const GameHistory::HandsEvent& event, std::optional<int> action,
                                       const QColor& streetColour)
    : event_(event), line_(streetColour), actionColour_(colorText), bet_(BetText(event.betAmount)),
      cards_(CardsOf(event.cards, u"HandEventRowObject"))
{
    // An event without an action number still makes a full row: the bet and cards set above are
    // kept, the colour stays colorText and the text is the word null.
    if (!action) {
        action_ = QStringLiteral("null");
        return;
    }
    action_ = Utility::Instance().GetActionName(*action);
    // Only these four numbers recolour the text: 3 is drawn in colorBet, while 2 or 6 keeps
    // colorText.
    switch (*action) {
    case 0: actionColour_ = colorSmallBlind; break;
    case 1: actionColour_ = colorBigBlind; break;
    case 3: actionColour_ = colorBet; break;
    case 4: actionColour_ = colorCall; break;
    default: break;
    }
}

StreetSection::StreetSection(QString title, QColor colour, QObject* parent)
    : QObject(parent), title_(std::move(title)), colour_(colour)
{
}

void StreetSection::Reset()
{
    rows_.Clear();
    // Read before the fields are cleared, so a section already hidden and without cards emits
    // nothing. The rows don't count here, as events is a CONSTANT property that changed() does not
    // announce.
    const bool was = shown_ || !cards_.isEmpty();
    shown_ = false;
    cards_.clear();
    if (was)
        emit changed();
}

void StreetSection::SetShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    emit changed();
}

void StreetSection::SetCards(const QStringList& sources)
{
    if (sources == cards_)
        return;
    cards_ = sources;
    emit changed();
}

FullGameHistoryPanel::FullGameHistoryPanel(UIManager& ui, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), replay_(ui.scheduler())
{
    // Each section is stored under its Street value, the index by which section() and SetData find
    // it. No QObject parent is passed, so the array is the sole owner.
    sections_[PreFlop] = std::make_unique<StreetSection>(QStringLiteral("Pre-Flop"), colorPreFlop);
    sections_[Flop] = std::make_unique<StreetSection>(QStringLiteral("Flop"), colorFlop);
    sections_[Turn] = std::make_unique<StreetSection>(QStringLiteral("Turn"), colorTurn);
    sections_[River] = std::make_unique<StreetSection>(QStringLiteral("River"), colorRiver);
    sections_[ShowDown] = std::make_unique<StreetSection>(QStringLiteral("Showdown"), colorShowDown);
}

FullGameHistoryPanel::~FullGameHistoryPanel() = default;

// Leaves record_, the headers and winnersShown_ alone; SetData overwrites them before it emits
// filled().
void FullGameHistoryPanel::Reset()
{
    emit scrollToTop();
    for (auto& section : sections_)
        section->Reset();
    players_.Clear();
    winners_.Clear();
}

void FullGameHistoryPanel::SetData(const GameHistory& fullHistory)
{
    Reset();
    // The replay button needs the record later, when the caller's may be gone: the history list
    // passes a local decoding result.
    record_ = fullHistory;
    Show();

    header1_ = fullHistory.gameName + QStringLiteral(", ") + fullHistory.stack;
    header2_ = QStringLiteral("Hand Started : ") + fullHistory.dataTime + QStringLiteral(" - Game id: ") + fullHistory.gameId;

    for (const GameHistory::Player& player : fullHistory.players)
        players_.Append(std::make_unique<PlayerNameWithCardsRowObject>(player));
    winnersShown_ = !fullHistory.winners.isEmpty();
    for (const GameHistory::Winner& winner : fullHistory.winners)
        winners_.Append(std::make_unique<PlayerWinnerRowObject>(winner));
    // Must follow the header, record_ and winnersShown_, which the notified properties read, and
    // precede the event loop, whose early return would skip it.
    emit filled();

    // Same order as enum Street, so an index found here is also a slot in sections_: "Turn" gives
    // 2.
    static const QStringList rounds = {
        QStringLiteral("Preflop"),
        QStringLiteral("Flop"),
        QStringLiteral("Turn"),
        QStringLiteral("River"),
        QStringLiteral("ShowDown"),
    };
    for (const GameHistory::HandsEvent& event : fullHistory.handsEvents) {
        const auto street = rounds.indexOf(event.gameRound); // exact: "showdown" is no street
        if (street < 0)
            continue;
        std::optional<int> action;
        if (event.playerAction != QLatin1String("null")) {
            bool ok = false;
            action = event.playerAction.toInt(&ok);
            if (!ok) {
                // The replay stops here: no later event and no community card is drawn.
                Log::Error(u"FullGameHistoryPanel.SetData", QStringLiteral("not an action: ") + event.playerAction);
                return;
            }
        }
        StreetSection& section = *sections_[size_t(street)];
        section.SetShown(true);
        section.AddEvent(std::make_unique<HandEventRowObject>(event, action, section.color()));
    }

    // A street can have cards without a recorded action, for example when everyone is already
    // all-in, so the cards also make their section visible.
    const std::array<std::pair<Street, const QStringList*>, 3> board = {{
        {Flop, &fullHistory.tableCards.Flop},
        {Turn, &fullHistory.tableCards.Turn},
        {River, &fullHistory.tableCards.River},
    }};
    for (const auto& [street, cards] : board) {
        if (cards->isEmpty())
            continue;
        sections_[size_t(street)]->SetShown(true);
        sections_[size_t(street)]->SetCards(CardsOf(*cards, u"FullGameHistoryPanel.tableCards"));
    }
}

void FullGameHistoryPanel::OnReplayOnTableButtonTap()
{
    // Also covers a tap before the first SetData, when record_ has no players.
    if (!replayAvailable())
        return;
    replay_.Open(record_, ui_.assetOfGame.SavedLoginData.PlayerId);
}

void FullGameHistoryPanel::OnHidden()
{
    replay_.Hide();
}
