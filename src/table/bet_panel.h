#pragma once
// BetPanel: the action buttons of the logged-in player's own turn.
//
// The table screen opens it once per turn with exactly what the server offered ("OnTurnTimer"):
// which of fold, check, call, bet, raise and all-in are allowed, the call and all-in amounts and
// the range of a bet or raise. The player picks an amount on a single-precision slider (clamped
// to the offered range; values strictly between the ends snap to a multiple of the small blind),
// with plus/minus steps of one small blind and quick amounts (x2, x3, x5, half pot, two thirds of
// the pot, pot, all-in raise). One tap sends one "PlayerAction" and closes the panel at once;
// whatever the server answers, the answer clears the table's turn flag
// (TableState::BetPanelOpened) so that the next turn event may open the panel again. The panel never decides on its own that it is
// the player's turn, and it never checks the server's offers.
#include "core/json/decode.h"
#include "core/records/pots.h"
#include "core/records/room.h"
#include "core/vocabulary.h"
#include "shell/screen.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PokerPlayer;
class PreBetButtonsPanel;
class UIManager;

// The offers of a turn: the "buttonAction" entry of "OnTurnTimer".
struct ButtonAction {
    bool allIn = false;
    bool check = false;
    bool call = false;
    bool raise = false;
    bool bet = false;
    double minRaise = 0;
    double maxRaise = 0;
    double callAmount = 0;
    double allInAmount = 0;
    double betAmount = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"allIn", &ButtonAction::allIn},
        Json::Field{"check", &ButtonAction::check},
        Json::Field{"call", &ButtonAction::call},
        Json::Field{"raise", &ButtonAction::raise},
        Json::Field{"bet", &ButtonAction::bet},
        Json::Field{"minRaise", &ButtonAction::minRaise},
        Json::Field{"maxRaise", &ButtonAction::maxRaise},
        Json::Field{"callAmount", &ButtonAction::callAmount},
        Json::Field{"allInAmount", &ButtonAction::allInAmount},
        Json::Field{"betAmount", &ButtonAction::betAmount},
    };
};

// Pushed "OnTurnTimer": whose turn it is, the time left and, for the logged-in player's turn,
// the offers.
struct OnTurnTimer {
    QString playerId;
    float timer = 0;    // seconds left
    float maxTimer = 0; // length of the turn in seconds
    QString roomId;
    ::ButtonAction buttonAction;
    bool isLimitGame = false;

    static constexpr auto fields = std::tuple{
        Json::Field{"playerId", &OnTurnTimer::playerId},
        Json::Field{"timer", &OnTurnTimer::timer},
        Json::Field{"maxTimer", &OnTurnTimer::maxTimer},
        Json::Field{"roomId", &OnTurnTimer::roomId},
        Json::Field{"buttonAction", &OnTurnTimer::buttonAction},
        Json::Field{"isLimitGame", &OnTurnTimer::isLimitGame},
    };
};

class BetPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // Figures.
    Q_PROPERTY(QString txtCallAmount READ txtCallAmount NOTIFY changed)
    Q_PROPERTY(QString txtRaiseSlider READ txtRaiseSlider NOTIFY changed)
    Q_PROPERTY(QString txtRaiseValue READ txtRaiseValue NOTIFY changed)
    Q_PROPERTY(QString txtBetValue READ txtBetValue NOTIFY changed)
    // The slider.
    Q_PROPERTY(float sliderMin READ sliderMin NOTIFY changed)
    Q_PROPERTY(float sliderMax READ sliderMax NOTIFY changed)
    Q_PROPERTY(float sliderValue READ sliderValue WRITE setSliderValue NOTIFY changed)
    Q_PROPERTY(bool minusInteractable READ minusInteractable NOTIFY changed)
    Q_PROPERTY(bool plusInteractable READ plusInteractable NOTIFY changed)
    // Which buttons and areas are shown.
    Q_PROPERTY(bool btnCallShown READ btnCallShown NOTIFY changed)
    Q_PROPERTY(bool btnCheckShown READ btnCheckShown NOTIFY changed)
    Q_PROPERTY(bool btnRaiseShown READ btnRaiseShown NOTIFY changed)
    Q_PROPERTY(bool btnBetShown READ btnBetShown NOTIFY changed)
    Q_PROPERTY(bool allInButtonShown READ allInButtonShown NOTIFY changed)
    Q_PROPERTY(bool btnMoreTimeShown READ btnMoreTimeShown NOTIFY changed)
    Q_PROPERTY(bool panelBetOptionsShown READ panelBetOptionsShown NOTIFY changed)
    // Button labels.
    Q_PROPERTY(QString foldLabel READ foldLabel CONSTANT)
    Q_PROPERTY(QString checkLabel READ checkLabel CONSTANT)
    Q_PROPERTY(QString callLabel READ callLabel CONSTANT)
    Q_PROPERTY(QString betLabel READ betLabel CONSTANT)
    Q_PROPERTY(QString raiseLabel READ raiseLabel CONSTANT)
    Q_PROPERTY(QString allInLabel READ allInLabel CONSTANT)
    Q_PROPERTY(QString moreTimeLabel READ moreTimeLabel CONSTANT)
    Q_PROPERTY(QString x2Label READ x2Label CONSTANT)
    Q_PROPERTY(QString x3Label READ x3Label CONSTANT)
    Q_PROPERTY(QString x5Label READ x5Label CONSTANT)
    Q_PROPERTY(QString halfPotLabel READ halfPotLabel CONSTANT)
    Q_PROPERTY(QString twoThirdsPotLabel READ twoThirdsPotLabel CONSTANT)
    Q_PROPERTY(QString potLabel READ potLabel CONSTANT)
    Q_PROPERTY(QString allInRaiseLabel READ allInRaiseLabel CONSTANT)

public:
    static inline const QString kFold = QStringLiteral("FOLD");
    static inline const QString kCheck = QStringLiteral("CHECK");
    static inline const QString kCall = QStringLiteral("CALL");
    static inline const QString kBet = QStringLiteral("BET");
    static inline const QString kRaise = QStringLiteral("RAISE TO");
    static inline const QString kAllIn = QStringLiteral("ALL IN");
    static inline const QString kMoreTime = QStringLiteral("+ TIME");
    static inline const QString kX2 = QStringLiteral("2x");
    static inline const QString kX3 = QStringLiteral("3x");
    static inline const QString kX5 = QStringLiteral("5x");
    static inline const QString kHalfPot = QStringLiteral("1/2 POT");
    static inline const QString kTwoThirdsPot = QStringLiteral("2/3 POT");
    static inline const QString kPot = QStringLiteral("POT");
    static inline const QString kAllInRaise = QStringLiteral("MAX");
    // Two thirds in single precision, multiplied with the pot in double precision.
    static constexpr double kTwoThirds = double(2.0f / 3.0f);
    // Asked before a fold where checking is free (the preference "ConfirmFold", on unless
    // switched off); the dialog offers the check instead.
    static inline const QString kFoldWhenCheckIsFree =
        QStringLiteral("Checking is free. Do you really want to fold?");
    static inline const QString kFoldAnyway = QStringLiteral("Fold");
    static inline const QString kCheckInstead = QStringLiteral("Check");

    // `table` gives the room (the small blind steps and snaps the slider), the pots (the pot
    // buttons) and the turn flag the action's answer clears; `seat` the player's own seat (its
    // bet this round and its stack); the pre-action panel is hidden while this one is open.
    BetPanel(UIManager& ui, TableState& table, OwnSeat& seat, PreBetButtonsPanel& preBet, TableSounds& sounds,
             QObject* parent = nullptr);

    // --- Opening -----------------------------------------------------------------------------
    // Opens the panel for the player's turn with exactly the server's offers (`Timer` is not
    // used). An open panel stays open with its slider value clamped to the new range.
    void OpenBetPanelTurn(double callamount, double betamount, double minRaise, double maxraise,
                          double allinamount, bool IscallButton, bool IsBetButton, bool IscheckButton,
                          bool IsRaiseButton, bool IsAllButton, float Timer, bool isLimitGame);
    // The same from a decoded turn record.
    void OpenBetPanelTurn(const OnTurnTimer& turn);

    // Stops the own seat's turn timer, hides the pre-action panel and hides this panel.
    Q_INVOKABLE void HideBetPanel();

    // The pre-selection state the table screen clears when the own action arrives and at the
    // end of a round or hand. Nothing reads it to act: pre-selections go to the server from the
    // pre-action panel as they are chosen.
    bool IsPreCheckSelected = false;
    bool IsPreCallSelected = false;
    bool IsPreCallAnySelected = false;
    bool IsPreFoldSelected = false;
    double PreCallSelectedAmount = 0;
    void ClearPreSelections()
    {
        IsPreCheckSelected = IsPreCallSelected = IsPreCallAnySelected = IsPreFoldSelected = false;
        PreCallSelectedAmount = 0;
    }

    // Shows the extra-time button after `time` seconds (on the Scheduler; hiding the panel
    // cancels the wait). 0 does nothing.
    void EnableExtraTimeButton(float time);

    // --- Amounts -----------------------------------------------------------------------------
    double CallAmount() const { return _callAmount; }
    // Stores the amount, writes txtCallAmount and shows Call for a positive amount, Check
    // otherwise.
    void SetCallAmount(double amount);
    double AllinAmount = 0;
    // The bet the x2, x3 and x5 buttons multiply: what the table has reached this round (the
    // own bet plus the call), or the big blind when nobody has bet; each sets the raise to that
    // many times it. maxAmount is the amount of the all-in-raise button.
    double minSliderAmount = 0;
    double maxAmount = 0;

    // --- Taps --------------------------------------------------------------------------------
    // Actions: each sends one "PlayerAction" and closes the panel. A tap on a hidden panel does
    // nothing, so a double tap cannot act twice. Fold asks first where checking is free (see
    // kFoldWhenCheckIsFree); the question goes with the turn it was asked in.
    Q_INVOKABLE void OnFoldButtonTap();
    Q_INVOKABLE void OnCheckButtonTap();
    Q_INVOKABLE void OnCallButtonTap();
    Q_INVOKABLE void OnBetButtonTap();
    Q_INVOKABLE void OnRaiseButtonTap();
    Q_INVOKABLE void OnAllinButtonTap();
    // Sends "ExtraTimer"; its answer hides the button until the next turn (a refusal also shows
    // the server's message).
    Q_INVOKABLE void OnMoreTimeButtonTap();
    // The slider's steps and quick amounts.
    Q_INVOKABLE void OnRaiseSliderPlusButtonTap();
    Q_INVOKABLE void OnRaiseSliderMinusButtonTap();
    Q_INVOKABLE void OnX2ButtonTap();
    Q_INVOKABLE void OnX3ButtonTap();
    Q_INVOKABLE void OnX5ButtonTap();
    Q_INVOKABLE void On1By2PotRaiseButtonTap();
    Q_INVOKABLE void On2By3PotRaiseButtonTap();
    Q_INVOKABLE void OnRaiseToPotValueButtonTap();
    Q_INVOKABLE void OnRaiseToAllInButtonTap();
    // Snaps a value strictly inside the range to the small blind and updates the figures and
    // the step buttons. Nothing while the panel is hidden.
    Q_INVOKABLE void OnRaiseSliderValueChanged();

    // --- View state --------------------------------------------------------------------------
    QString txtCallAmount() const { return txtCallAmount_; }
    QString txtRaiseSlider() const { return txtRaiseSlider_; }
    QString txtRaiseValue() const { return txtRaiseValue_; }
    QString txtBetValue() const { return txtBetValue_; }
    float sliderMin() const { return sliderMin_; }
    float sliderMax() const { return sliderMax_; }
    float sliderValue() const { return sliderValue_; }
    // The slider as dragged: clamped into [min, max]; a change runs the value-changed handler.
    void setSliderValue(float value);
    bool minusInteractable() const { return minusInteractable_; }
    bool plusInteractable() const { return plusInteractable_; }
    bool btnCallShown() const { return btnCall_; }
    bool btnCheckShown() const { return btnCheck_; }
    bool btnRaiseShown() const { return btnRaise_; }
    bool btnBetShown() const { return btnBet_; }
    bool allInButtonShown() const { return allInButton_; }
    bool btnMoreTimeShown() const { return btnMoreTime_; }
    bool panelBetOptionsShown() const { return panelBetOptions_; }

    QString foldLabel() const { return kFold; }
    QString checkLabel() const { return kCheck; }
    QString callLabel() const { return kCall; }
    QString betLabel() const { return kBet; }
    QString raiseLabel() const { return kRaise; }
    QString allInLabel() const { return kAllIn; }
    QString moreTimeLabel() const { return kMoreTime; }
    QString x2Label() const { return kX2; }
    QString x3Label() const { return kX3; }
    QString x5Label() const { return kX5; }
    QString halfPotLabel() const { return kHalfPot; }
    QString twoThirdsPotLabel() const { return kTwoThirdsPot; }
    QString potLabel() const { return kPot; }
    QString allInRaiseLabel() const { return kAllInRaise; }

    // Acknowledgements.
    void OnPlayerActionDone(const QJsonArray& ack);
    void OnExtraTimerDone(const QJsonArray& ack);

signals:
    void changed();

protected:
    void OnHidden() override;

private:
    // The slider's assignment rule: below min becomes min, else above max becomes max; the
    // value already held changes nothing. Returns whether the value changed.
    bool AssignSliderValue(float value);
    void SetSliderMin(float min);
    void SetSliderMax(float max);
    // Assigns an amount to the slider (a quick button): clamped, then snapped by the handler.
    void AssignAmount(double amount);
    void RaiseToTimesTheBet(int n);
    void SendAction(double betAmount, PokerPlayerAction action, bool hasRaised);
    // The slider value as an amount, at most the chips the player has at the table.
    double BetOrRaiseAmount() const;
    void ResetControls();
    float SmallBlind() const;
    PokerPlayer* OwnPlayer() const;
    void PlayAttention();
    void Vibrate();
    bool ConfirmFold() const;
    bool FoldQuestionShown() const;

    UIManager& ui_;
    TableState& table_;
    OwnSeat& seat_;
    PreBetButtonsPanel& preBet_;
    TableSounds& sounds_;

    QString txtCallAmount_;
    QString txtRaiseSlider_;
    QString txtRaiseValue_;
    QString txtBetValue_;
    float sliderMin_ = 0;
    float sliderMax_ = 1;
    float sliderValue_ = 0;
    bool minusInteractable_ = false;
    bool plusInteractable_ = true;
    bool btnCall_ = false;
    bool btnCheck_ = false;
    bool btnRaise_ = false;
    bool btnBet_ = false;
    bool allInButton_ = false;
    bool btnMoreTime_ = true;
    bool panelBetOptions_ = false;
    double _callAmount = 0;
    bool snapping_ = false;
    bool extraTimeAsked_ = false;
    // Counts the turns the panel was opened for: an answer to the fold question counts only
    // for the turn it was asked in.
    int turn_ = 0;
};
