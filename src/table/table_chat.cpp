/*
 * Keeps the table's chat: a list model of finished text lines, the panel's open state and the
 * input text. Lines come from the "Chat" event, which this code handles; sending goes through the
 * socket requests and is settled by an acknowledgement. A sent text is not added to the lines on
 * sending. Being seated governs the button and the panel, while the lines are cleared whenever the
 * screen is shown or hidden.
 */
#include "table/table_chat.h"

#include <QPointer>

#include "core/constants.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "table/game_panel.h"
#include "table/table_state.h"

// --- The lines ---------------------------------------------------------------------------------

void ChatLines::Append(const QString& line)
{
    // The old count is the new line's row. The model must announce the row before the list grows,
    // or attached views lose step with it.
    const int row = count();
    beginInsertRows({}, row, row);
    lines_ << line;
    endInsertRows();
    emit countChanged();
}

void ChatLines::Clear()
{
    if (lines_.isEmpty())
        return;
    beginResetModel();
    lines_.clear();
    endResetModel();
    emit countChanged();
}

QVariant ChatLines::data(const QModelIndex& index, int role) const
{
    if (role != TextRole || !index.isValid() || index.row() >= count())
        return {};
    return lines_[index.row()];
}

// --- The chat ----------------------------------------------------------------------------------

const QStringList& TableChat::QuickPhrases()
{
    static const QStringList phrases = {
        QStringLiteral("Good luck!"),
        QStringLiteral("Nice hand!"),
        QStringLiteral("Well played"),
        QStringLiteral("Thanks"),
        QStringLiteral("Hurry up, please"),
        QStringLiteral("Good game"),
    };
    return phrases;
}

TableChat::TableChat(UIManager& ui, GamePanel& screen, TableState& state, SocketGamemanager& requests,
                     QObject* parent)
    : QObject(parent), ui_(ui), screen_(screen), state_(state), requests_(requests)
{
    screen_.SetEventHandler(QStringLiteral("Chat"), [this](const QJsonArray& packet) { OnChatMessageReceived(packet); });
    // Lines belong to one showing of the screen.
    connect(&screen_, &Screen::shownChanged, this, [this] { lines_.Clear(); });
    // A player who is no longer seated has the panel closed and the button off.
    connect(&state_, &TableState::joinedChanged, this, [this] {
        // Taking a seat only enables the button; the panel then opens on a tap or with the first
        // message.
        if (!state_.Joined())
            SetPanelShown(false);
        emit buttonInteractableChanged();
    });
}

bool TableChat::buttonInteractable() const { return state_.Joined(); }

void TableChat::setInputText(const QString& text)
{
    if (input_ == text)
        return;
    input_ = text;
    emit inputTextChanged();
}

void TableChat::SetPanelShown(bool shown)
{
    if (panelShown_ == shown)
        return;
    panelShown_ = shown;
    emit panelShownChanged();
}

// Only players on shown seats are found; for anyone else the name is empty.
QString TableChat::GetPlayerNameById(const QString& playerId) const
{
    const PokerPlayer* seat = screen_.seats()->GetPlayerById(playerId);
    return seat ? seat->txtUsername() : QString();
}

void TableChat::OnChatMessageReceived(const QJsonArray& packet)
{
    // Done before decoding, so the loader also goes when the packet turns out to be unreadable.
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<Chatdata>(packet);
    if (!decoded.ok()) {
        Log::Error(u"OnChatMessageReceived", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const Chatdata& line = decoded.value();
    // A message opens the panel for a seated player only; for a watcher the line is still stored.
    if (!panelShown_ && state_.Joined())
        SetPanelShown(true);
    // The name is fixed in the text on arrival, as in "Ann : hi", so the line keeps it after the
    // player leaves. An unknown sender gives " : hi".
    lines_.Append(GetPlayerNameById(line.playerId) + QStringLiteral(" : ") + line.message);
}

void TableChat::OnChatButtonTap()
{
    if (buttonInteractable())
        SetPanelShown(!panelShown_);
}

// The text stays in the input until the server accepts it, so a failed send can be repeated.
void TableChat::OnChatButtonEnding()
{
    if (input_.isEmpty())
        return;
    Send(input_, true);
}

void TableChat::OnQuickChatTap(int index)
{
    if (index < 0 || index >= QuickPhrases().size())
        return;
    Send(QuickPhrases()[index], false);
}

// The acknowledgement may arrive after the chat is destroyed; the guarded pointer is then null and
// the answer is dropped.
void TableChat::Send(const QString& text, bool clearInput)
{
    QPointer<TableChat> self(this);
    requests_.SendChat(text, [self, clearInput](const QJsonArray& ack) {
        if (self)
            self->OnSendChatDone(ack, clearInput);
    });
}

void TableChat::OnSendChatDone(const QJsonArray& ack, bool clearInput)
{
    ui_.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnSendChatDone", answer.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    // A refusal shows the server's own message, while an unreadable answer above gets the general
    // one.
    if (!answer.value().isSuccess()) {
        ui_.DisplayMessagePanel(answer.value().message);
        return;
    }
    // Quick phrases pass false, so a half-typed message survives sending one.
    if (clearInput)
        setInputText(QString());
}
