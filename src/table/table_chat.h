#pragma once
// TableChat: the chat of the table in front.
//
// The server relays every "Chat" of the table to everyone at it, the sender included, so a line
// appears here only when the server pushes it: the sender's name as its seat shows it (shortened),
// " : " and the text. A sender without a shown seat (a watcher, a player who left) gives a line
// that starts with " : ". The panel opens by itself on a line while the player is seated; a
// watcher gets the line without the panel opening.
//
// The lines belong to one showing of the screen: they go when the screen is shown or hidden. The
// panel closes when the player is no longer seated.
//
// The handler of "Chat" is registered on the table screen's gate (GamePanel::SetEventHandler), so
// it runs only while the screen is shown and for a record of this table.
#include <QAbstractListModel>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "core/json/decode.h"

class GamePanel;
class SocketGamemanager;
class TableState;
class UIManager;

// A chat line pushed by the server ("Chat").
struct Chatdata {
    QString playerId;
    QString roomId;
    QString message;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerId", &Chatdata::playerId},
        Json::Field{"roomId", &Chatdata::roomId},
        Json::Field{"message", &Chatdata::message},
    };
};

// The chat lines, oldest first, each with the role `line`.
class ChatLines : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TextRole = Qt::UserRole + 1
    };
    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(lines_.size()); }
    const QString& at(int i) const { return lines_[i]; }
    void Append(const QString& line);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{TextRole, "line"}}; }

signals:
    void countChanged();

private:
    QStringList lines_;
};

class TableChat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(ChatLines* lines READ lines CONSTANT)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY panelShownChanged)
    Q_PROPERTY(bool buttonInteractable READ buttonInteractable NOTIFY buttonInteractableChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(QStringList quickPhrases READ quickPhrases CONSTANT)

public:
    // The phrases offered for one-tap chat.
    static const QStringList& QuickPhrases();

    TableChat(UIManager& ui, GamePanel& screen, TableState& state, SocketGamemanager& requests,
              QObject* parent = nullptr);

    ChatLines* lines() { return &lines_; }
    bool panelShown() const { return panelShown_; }
    // The chat button works while the player is seated here.
    bool buttonInteractable() const;
    const QString& inputText() const { return input_; }
    void setInputText(const QString& text);
    QStringList quickPhrases() const { return QuickPhrases(); }

    // "Chat", after the screen's gate.
    void OnChatMessageReceived(const QJsonArray& packet);
    // The name shown on the last shown seat of `playerId`; empty when no shown seat has it.
    QString GetPlayerNameById(const QString& playerId) const;

    // The chat button: the panel opens or closes.
    Q_INVOKABLE void OnChatButtonTap();
    // The input submitted (its return key or the send button): "Chat" with its text, nothing
    // when it is empty. The input is cleared once the server has taken the line.
    Q_INVOKABLE void OnChatButtonEnding();
    // A quick-chat phrase: sent as it is; the input keeps what the player was typing.
    Q_INVOKABLE void OnQuickChatTap(int index);

signals:
    void panelShownChanged();
    void buttonInteractableChanged();
    void inputTextChanged();

private:
    void SetPanelShown(bool shown);
    void Send(const QString& text, bool clearInput);
    void OnSendChatDone(const QJsonArray& ack, bool clearInput);

    UIManager& ui_;
    GamePanel& screen_;
    TableState& state_;
    SocketGamemanager& requests_;
    ChatLines lines_;
    bool panelShown_ = false;
    QString input_;
};
