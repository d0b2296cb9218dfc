#pragma once
// BuyinPanel: the buy-in dialog and the table's chip-buying flows.
//
// One dialog serves the first buy-in (taking a seat, "JoinRoom") and the top-up of a seated
// player at a cash table ("PlayerAddChips"). Its slider runs between the server's limits in
// single precision and snaps values strictly between the ends to a multiple of the small blind.
// The presenter also carries the table screen's side of chip buying: asking for the limits,
// the pushed "OnOpenBuyInPanel", "OnReBuyIn" and "OnCloseReBuyIn", and the tournament re-buy
// confirmation, which needs no slider.
//
// The server decides every limit; the dialog only refuses limits that make no sense.
#include "core/records/room.h"
#include "shell/screen.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class UIManager;


class BuyinPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtTotalChips READ txtTotalChips NOTIFY changed)
    Q_PROPERTY(QString txtSliderSelectedChips READ txtSliderSelectedChips NOTIFY changed)
    Q_PROPERTY(QString txtMinBuyin READ txtMinBuyin NOTIFY changed)
    Q_PROPERTY(QString txtMaxBuyin READ txtMaxBuyin NOTIFY changed)
    Q_PROPERTY(float sliderMin READ sliderMin NOTIFY changed)
    Q_PROPERTY(float sliderMax READ sliderMax NOTIFY changed)
    Q_PROPERTY(float sliderValue READ sliderValue WRITE setSliderValue NOTIFY changed)
    Q_PROPERTY(bool toggleBuyin READ toggleBuyin WRITE setToggleBuyin NOTIFY changed)
    Q_PROPERTY(bool isRebuyIn READ isRebuyIn NOTIFY changed)

public:
    static inline const QString kTotalChipsHead = QStringLiteral("Total chips  : ");
    static inline const QString kMinHead = QStringLiteral("MIN\n");
    static inline const QString kMaxHead = QStringLiteral("MAX\n");
    static inline const QString kBadLimits = QStringLiteral("Something went wrong");
    static inline const QString kCantAddChips = QStringLiteral("Can't add more chips");
    static inline const QString kRebuyQuestionHead = QStringLiteral("Do you want to Rebuy ");
    static inline const QString kRebuyQuestionTail = QStringLiteral(" chips");
    static inline const QString kRebuyLabel = QStringLiteral("Rebuy");
    static inline const QString kCancelLabel = QStringLiteral("Cancel");
    // The amount of the table screen's direct top-up, PlayerAddChips().
    static constexpr double kDirectTopUpChips = 1000;

    // `table` gives the room on the table screen: roomId, smallBlind, gameLimit.
    // A first buy-in the server accepts marks the player seated in `table`, turns off the
    // pre-action panel's sit-out toggles and joins the table's video call; a top-up answer that
    // arrives while the own turn is open waits (no dialog over the turn). All outlive the panel.
    BuyinPanel(UIManager& ui, TableState& table, TurnControls& turn, TableVideo& video, Wallet& wallet,
               QObject* parent = nullptr);

    QString txtTotalChips() const { return txtTotalChips_; }
    QString txtSliderSelectedChips() const { return txtSliderSelectedChips_; }
    QString txtMinBuyin() const { return txtMinBuyin_; }
    QString txtMaxBuyin() const { return txtMaxBuyin_; }
    float sliderMin() const { return sliderMin_; }
    float sliderMax() const { return sliderMax_; }
    float sliderValue() const { return sliderValue_; }
    bool toggleBuyin() const { return toggleBuyin_; }
    void setToggleBuyin(bool on);
    bool isRebuyIn() const { return isRebuyIn_; }
    int selectedSeatIndex() const { return _selectedSeatIndex; }
    double lastBuyinAmount() const { return _lastBuyinAmount; }
    double selectedBuyinAmount() const { return selectedBuyinAmount_; }

    // The slider as dragged by the view: the value is clamped into [min, max]; a change runs
    // OnBuyinSliderValueChanged.
    void setSliderValue(float value);

    // --- The dialog ----------------------------------------------------------------------------
    // Opens for a first buy-in at `seatIndex`, or shows "Something went wrong" unless
    // 0 < minBuyin <= maxBuyin. `gameLimit` is not used.
    void OpenBuyinPanel(double minBuyin, double maxBuyin, const QString& gameLimit, int seatIndex);
    // Opens for a top-up, or shows "Can't add more chips" unless 0 <= minBuyin <= maxBuyin and
    // maxBuyin > 0.
    void OpenReBuyinPanel(double minBuyin, double maxBuyin, double playerChips);

    // Snaps a value strictly inside the range to the small blind, then shows it and keeps it as
    // the selected amount. Nothing while the dialog is hidden.
    Q_INVOKABLE void OnBuyinSliderValueChanged();
    Q_INVOKABLE void OnPlusBuyinButtonTap();
    Q_INVOKABLE void OnMinusBuyinButtonTap();
    // Hides the dialog, shows the loader and sends "JoinRoom" (first buy-in) or "PlayerAddChips"
    // (top-up) with the selected amount.
    Q_INVOKABLE void OnSelectBuyinButtonTap();
    Q_INVOKABLE void OnCloseButtonTap();

    // --- The table screen's side ---------------------------------------------------------------
    // The seat tap: asks for the first buy-in's limits for the current room, then opens the
    // dialog for `seatIndex`.
    void GetBuyinsAndPlayerchips(int seatIndex);
    // The re-buy button and the pushed invitation: asks for the top-up's limits, then opens the
    // dialog.
    void GetPlayerReBuyInChips();
    // Sends a top-up of kDirectTopUpChips without the dialog.
    void PlayerAddChips();

    // Pushed events as received (the packet's last element is the record). The first two act
    // only while the table screen is shown and for the current room or an empty room id.
    void OnOpenBuyInPanelReceived(const QJsonArray& packet);
    void OnReBuyIn(const QJsonArray& packet);
    // Hides the re-buy confirmation, whatever the room.
    void OnCloseReBuyIn(const QJsonArray& packet = {});

    // Acknowledgements.
    void OnGetBuyinsAndPlayerchipsDone(int seatIndex, const QJsonArray& ack);
    void OnJoinRoomDone(double amount, const QJsonArray& ack);
    void OnGetPlayerReBuyInChipsDone(const QJsonArray& ack);
    void OnPlayerAddChipsDone(const QJsonArray& ack);
    void OnGetReBuyInChipsDone(const QString& tournamentId, const QJsonArray& ack);
    void OnPlayerReBuyInDone(const QJsonArray& ack);

signals:
    void changed();

protected:
    void OnHidden() override;

private:
    // The slider's assignment rules: a value below min becomes min, else one above max becomes
    // max; assigning the value already held changes nothing. Returns whether the value changed.
    bool AssignSliderValue(float value);
    void SetSliderRange(float min, float max);
    void ResetDialog();
    void ShowRange(double minBuyin, double maxBuyin, double totalChips);
    float SmallBlind() const;
    const RoomsListing::Room& CurrentRoom() const { return table_.room(); }
    bool TableShown() const;
    bool ForCurrentRoom(const QString& roomId) const;

    UIManager& ui_;
    TableState& table_;
    TurnControls& turn_;
    TableVideo& video_;
    // The player's balance: read for the dialog's range, changed by a buy-in and by the server's figure.
    Wallet& wallet_;

    QString txtTotalChips_;
    QString txtSliderSelectedChips_;
    QString txtMinBuyin_;
    QString txtMaxBuyin_;
    float sliderMin_ = 0;
    float sliderMax_ = 1;
    float sliderValue_ = 0;
    bool toggleBuyin_ = false;
    int _selectedSeatIndex = 0;
    double _lastBuyinAmount = 0;
    double selectedBuyinAmount_ = 0;
    bool isRebuyIn_ = false;
    bool snapping_ = false;
};
