#pragma once
// PreBetButtonsPanel: the choices a seated player makes while another player is acting.
//
// Three choices for the player's own next turn (fold to any bet, check, call any bet) and two
// sit-out choices (the next hand, the next big blind). The client never carries them out: each
// change the player makes is sent to the server at once, the server remembers it and acts when
// the turn comes, and it reports the remembered choices in the room snapshot, from which
// SetPrebetOptions restores them. Changes made by the table screen (SetPrebetOptions,
// ResetToggles, turning the sit-out choices off) are not sent: they follow what the server
// already holds. The table screen decides when the panel and its sit-out toggles are shown.
#include "core/records/room.h"
#include "core/records/snapshot.h"
#include "shell/screen.h"
#include "table/table_state.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class UIManager;

// What the pre-action panel needs from the table screen.

class PreBetButtonsPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool toggleFoldToAnyBet READ toggleFoldToAnyBet NOTIFY changed)
    Q_PROPERTY(bool toggleSitOutNextHand READ toggleSitOutNextHand NOTIFY changed)
    Q_PROPERTY(bool toggleSitOutNextBigBlind READ toggleSitOutNextBigBlind NOTIFY changed)
    Q_PROPERTY(bool toggleCheck READ toggleCheck NOTIFY changed)
    Q_PROPERTY(bool toggleCallAny READ toggleCallAny NOTIFY changed)
    Q_PROPERTY(bool sitOutTogglesShown READ sitOutTogglesShown NOTIFY changed)
    Q_PROPERTY(QString nextTurnLabel READ nextTurnLabel CONSTANT)
    Q_PROPERTY(QString foldToAnyBetLabel READ foldToAnyBetLabel CONSTANT)
    Q_PROPERTY(QString checkLabel READ checkLabel CONSTANT)
    Q_PROPERTY(QString callAnyLabel READ callAnyLabel CONSTANT)
    Q_PROPERTY(QString sitOutNextHandLabel READ sitOutNextHandLabel CONSTANT)
    Q_PROPERTY(QString sitOutNextBigBlindLabel READ sitOutNextBigBlindLabel CONSTANT)

public:
    // The options of "DefaultActionSelection".
    static inline const QString kIsFold = QStringLiteral("isFold");
    static inline const QString kRemoveIsFold = QStringLiteral("removeIsFold");
    static inline const QString kIsCheck = QStringLiteral("isCheck");
    static inline const QString kRemoveIsCheck = QStringLiteral("removeIsCheck");
    static inline const QString kIsCall = QStringLiteral("isCall");
    static inline const QString kRemoveIsCall = QStringLiteral("removeIsCall");

    static inline const QString kNextTurnLabel = QStringLiteral("On my turn");
    static inline const QString kFoldToAnyBetLabel = QStringLiteral("Fold to any bet");
    static inline const QString kCheckLabel = QStringLiteral("Check");
    static inline const QString kCallAnyLabel = QStringLiteral("Call any");
    static inline const QString kSitOutNextHandLabel = QStringLiteral("Sit out next hand");
    static inline const QString kSitOutNextBigBlindLabel = QStringLiteral("Sit out next big blind");

    // `table` gives the room whose id goes with every request.
    PreBetButtonsPanel(UIManager& ui, const TableState& table, QObject* parent = nullptr);

    bool toggleFoldToAnyBet() const { return toggleFoldToAnyBet_; }
    bool toggleSitOutNextHand() const { return toggleSitOutNextHand_; }
    bool toggleSitOutNextBigBlind() const { return toggleSitOutNextBigBlind_; }
    bool toggleCheck() const { return toggleCheck_; }
    bool toggleCallAny() const { return toggleCallAny_; }
    bool sitOutTogglesShown() const { return sitOutTogglesShown_; }

    QString nextTurnLabel() const { return kNextTurnLabel; }
    QString foldToAnyBetLabel() const { return kFoldToAnyBetLabel; }
    QString checkLabel() const { return kCheckLabel; }
    QString callAnyLabel() const { return kCallAnyLabel; }
    QString sitOutNextHandLabel() const { return kSitOutNextHandLabel; }
    QString sitOutNextBigBlindLabel() const { return kSitOutNextBigBlindLabel; }

    // --- The player's changes ------------------------------------------------------------------
    // Each sets its toggle to `on` and sends the choice; setting the state it already has sends
    // nothing. Changes on a hidden panel (or hidden sit-out toggles) are ignored.
    Q_INVOKABLE void SetFoldToAnyBetByPlayer(bool on);
    Q_INVOKABLE void SetCheckByPlayer(bool on);
    Q_INVOKABLE void SetCallAnyByPlayer(bool on);
    Q_INVOKABLE void SetSitOutNextHandByPlayer(bool on);
    Q_INVOKABLE void SetSitOutNextBigBlindByPlayer(bool on);

    // The change handlers: each sends its toggle's current state.
    void OnPresetFoldButtonTap();
    void OnPresetCheckButtonTap();
    void OnPresetCallButtonTap();
    void OnSitOutNextHandButtonTap();
    void OnSitOutNextBigBlind();

    // --- The table screen's changes (not sent) -------------------------------------------------
    // The choices the server remembers, from the room snapshot.
    void SetPrebetOptions(const DefaultButtons& defaultButtons);
    // The player's own action was reported, or the game was reset: check, call any and fold to
    // any bet go off; the sit-out choices stay.
    void ResetToggles();
    // A successful buy-in, or the server's report that the player is back.
    void TurnOffSitOutToggles();
    void SetSitOutTogglesShown(bool shown);
    void HideSitOutToggles() { SetSitOutTogglesShown(false); }
    void ShowSitOutToggles() { SetSitOutTogglesShown(true); }

signals:
    void changed();

private:
    QString RoomId() const;
    void SendOption(const QString& option);
    // Applies a player's change to a toggle; false when there is nothing to send.
    bool PlayerChange(bool& toggle, bool on, bool allowed);

    UIManager& ui_;
    const TableState& table_;

    bool toggleFoldToAnyBet_ = false;
    bool toggleSitOutNextHand_ = false;
    bool toggleSitOutNextBigBlind_ = false;
    bool toggleCheck_ = false;
    bool toggleCallAny_ = false;
    bool sitOutTogglesShown_ = false;
};
