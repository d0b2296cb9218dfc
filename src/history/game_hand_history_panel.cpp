/*
 * Fetches pages of past games and, for a tapped row, that game's full record. Both requests follow
 * one path: raise the loader, take a serial, hand the socket manager a callback, and let the
 * matching Done method discard a stale answer, lower the loader, decode, and either report a
 * failure or pass the result on. List answers refill the rows and the page bar; record answers go
 * to the sheet. The two kinds of request are counted separately, so neither makes the other stale.
 */
#include "history/game_hand_history_panel.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "history/full_game_history_panel.h"
#include "history/history_cards.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>

HistoryRowObject::HistoryRowObject(GameHandHistoryPanel& owner, const GameHistoryList& history)
    : owner_(owner), history_(history)
{
    // The drawing stops at a malformed card: the winning hand and the amount come after the
    // player's own cards.
    bool complete = true;
    QString bad;
    playerCards_ = HistoryCards::Sources(history.handCards, &complete, &bad);
    if (complete)
        bestCards_ = HistoryCards::Sources(history.winner.winningHands, &complete, &bad);
    if (!complete) {
        Log::Error(u"HistoryRowObject.SetData", QStringLiteral("not a card: ") + bad);
        return;
    }
    if (history.winner.winningAmount > 0)
        winningAmount_ = MyExtension::PlainNumber(history.winner.winningAmount);
}

void HistoryRowObject::OpenFullGameHistory()
{
    // The owner makes the request because this row may be deleted by a refill before the answer
    // arrives.
    owner_.OpenFullGameHistory(history_.gameId);
}

// The sheet is only referenced, so it must outlive this panel.
GameHandHistoryPanel::GameHandHistoryPanel(UIManager& ui, FullGameHistoryPanel& sheet, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), sheet_(sheet)
{
    connect(&pagination_, &PaginationPanel::pageSelected, this, &GameHandHistoryPanel::PaginationUpdateCall);
}

GameHandHistoryPanel::~GameHandHistoryPanel() = default;

void GameHandHistoryPanel::OnShown()
{
    // Stays hidden until a successful answer supplies the page counts.
    pagination_.SetShown(false);
    emit scrollToTop();
    CallGameHandHistoryEvent(1);
}

void GameHandHistoryPanel::OnHidden()
{
    // Answers still on their way are for a screen no longer shown.
    ++listSerial_;
    ++recordSerial_;
    // The Done methods return early for the answers just made stale and never reach their
    // HideLoader, so the loader has to come down here.
    if (listWaiting_ || recordWaiting_) {
        listWaiting_ = recordWaiting_ = false;
        ui_.HideLoader();
    }
    ResetPanel();
    pagination_.SetShown(false);
}

void GameHandHistoryPanel::ResetPanel()
{
    // With no rows, nothing in this list can have opened the sheet, so it is left as it is.
    if (rows_.count() > 0)
        sheet_.ClosePanel();
    rows_.Clear();
}

void GameHandHistoryPanel::CallGameHandHistoryEvent(int pageNo)
{
    // Checked before the loader goes up, since without a request no answer would ever lower it.
    if (!ui_.SocketGameManager)
        return;
    ui_.DisplayLoader(QString());
    listWaiting_ = true;
    // The callback carries its own copy: if page 2 took serial 5 and page 3 then took 6, the late
    // answer holding 5 no longer matches listSerial_.
    const quint64 serial = ++listSerial_;
    // Becomes null when the panel is destroyed, so a late answer does not call into a deleted
    // object.
    QPointer<GameHandHistoryPanel> self(this);
    ui_.SocketGameManager->GameHistoryList(pageNo, [self, serial](const QJsonArray& args) {
        if (self)
            self->OnGameHistoryListDone(args, serial);
    });
}

void GameHandHistoryPanel::PaginationUpdateCall()
{
    ResetPanel();
    CallGameHandHistoryEvent(pagination_.selectedPage());
}

void GameHandHistoryPanel::OnGameHistoryListDone(const QJsonArray& args, quint64 serial)
{
    if (serial != listSerial_)
        return; // a newer page was asked for, or the screen was hidden
    // Done before decoding, so that each return below leaves with the loader down.
    listWaiting_ = false;
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<GameHandHistoryResult>>(args);
    // A packet that does not decode is logged and gets the general message, while a refusal shows
    // the message it carries. Both leave the rows and the page bar as they were.
    if (!decoded.ok()) {
        Log::Error(u"OnGameHistoryListDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    if (!decoded->isSuccess()) {
        ui_.DisplayMessagePanel(decoded->message);
        return;
    }
    const GameHandHistoryResult& page = decoded->result;
    ResetPanel(); // a refill never stacks two pages
    std::vector<std::unique_ptr<HistoryRowObject>> rows;
    rows.reserve(size_t(page.gamesHistoryList.size()));
    for (const GameHistoryList& game : page.gamesHistoryList)
        rows.push_back(std::make_unique<HistoryRowObject>(*this, game));
    rows_.Append(std::move(rows));
    // The bar follows the page number in the answer, not the one requested.
    pagination_.SetData(page.currentPage, page.recordsTotal, page.resultPerPage);
    pagination_.SetShown(true);
}

void GameHandHistoryPanel::OpenFullGameHistory(const QString& gameId)
{
    if (!ui_.SocketGameManager)
        return;
    ui_.DisplayLoader(QString());
    recordWaiting_ = true;
    const quint64 serial = ++recordSerial_;
    QPointer<GameHandHistoryPanel> self(this);
    ui_.SocketGameManager->GameHistory(gameId, [self, serial](const QJsonArray& args) {
        if (self)
            self->OnGameHistoryDone(args, serial);
    });
}

void GameHandHistoryPanel::OnGameHistoryDone(const QJsonArray& args, quint64 serial)
{
    if (serial != recordSerial_)
        return; // another row was tapped since, or the screen was hidden
    recordWaiting_ = false;
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<FullGameHistoryResult>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnGameHistoryDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    if (!decoded->isSuccess()) {
        ui_.DisplayMessagePanel(decoded->message);
        return;
    }
    sheet_.SetData(decoded->result.gameHistory);
}
