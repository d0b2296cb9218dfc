#pragma once
// TableExtras: what the table screen offers around the hand besides the chat.
//
// - The show-cards button. After a hand the server names the players who may show their cards
//   ("DisplayShowCardButton"); for the logged-in player the button shows for the time given and
//   remembers that hand as the previous one. A tap asks the server to show the cards
//   ("ShowMyCards"); the server's answer says whether it did in its `result`, not its `status`.
//   Every pending hide belongs to this presenter and goes when the screen is shown or hidden.
// - Cards other players show ("ShowCardResult"): drawn on their seat for the time given.
// - The wait-for-big-blind toggle: the table screen (GamePanel) says whether it is offered and
//   its state, from the player list and the hand; a tap here sends the player's choice.
//
// The handlers are registered on the table screen's gate (GamePanel::SetEventHandler): they run
// only while the screen is shown and for a record of this table.
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "core/json/decode.h"

class GamePanel;
class Scheduler;
class SocketGamemanager;
class TableState;
class UIManager;
class Wallet;

// "DisplayShowCardButton": the hand whose cards may be shown, by whom, and for how long.
struct DisplayShowCardResult {
    QString roomId;
    QString gameId;
    QStringList playerIdList;
    float buttonActiveTime = 0; // seconds

    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &DisplayShowCardResult::roomId},
        Json::Field{"gameId", &DisplayShowCardResult::gameId},
        Json::Field{"playerIdList", &DisplayShowCardResult::playerIdList},
        Json::Field{"buttonActiveTime", &DisplayShowCardResult::buttonActiveTime},
    };
};

class TableExtras : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool showCardsShown READ showCardsShown NOTIFY showCardsChanged)
    Q_PROPERTY(bool showCardsInteractable READ showCardsInteractable NOTIFY showCardsChanged)

public:
    TableExtras(UIManager& ui, Scheduler& scheduler, GamePanel& screen, TableState& state, Wallet& wallet,
                SocketGamemanager& requests, QObject* parent = nullptr);
    ~TableExtras() override;

    bool showCardsShown() const { return showCardsShown_; }
    bool showCardsInteractable() const { return showCardsInteractable_; }

    // "DisplayShowCardButton" and "ShowCardResult", after the screen's gate.
    void OnDisplayShowCardButtonReceived(const QJsonArray& packet);
    void OnShowCardResultReceived(const QJsonArray& packet);
    // The show-cards button's timed hide.
    void HideShowCard();

    // The show-cards button: "ShowMyCards" for the previous hand.
    Q_INVOKABLE void OnShowCardButtonTap();
    // The wait-for-big-blind toggle turned to `checked` by the player: "WaitForBigBlindEvent".
    Q_INVOKABLE void WaitForBigBlindCheckboxTap(bool checked);

signals:
    void showCardsChanged();

private:
    void SetShowCards(bool shown, bool interactable);
    void OnShowMyCardsDone(const QJsonArray& ack);

    UIManager& ui_;
    Scheduler& scheduler_;
    GamePanel& screen_;
    TableState& state_;
    Wallet& wallet_;
    SocketGamemanager& requests_;
    bool showCardsShown_ = false;
    bool showCardsInteractable_ = false;
};
