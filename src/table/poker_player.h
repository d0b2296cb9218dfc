#pragma once
// PokerPlayer: the state of one seat view of the table screen. It has no game logic: the
// table screen (and the seat arithmetic in seats.h) writes the server's data into it, and
// its QML view draws what it holds: the avatar, name or action label, chips, bet marker,
// dealer button, turn-timer ring, the seat's cards and the winner highlight.
//
// Timed parts run on the Scheduler with the seat as owner: the action label hides itself
// PlayeractionDisplayTime seconds after it appears, shown cards close after their time, the
// winner highlight resets after 2 s. The turn-timer ring keeps no timer: the view runs it as one
// animation from the fill at the turn's start to full, and the seat works out the fill and the
// time left from the clock when asked. Hiding the seat cancels all of it.
#include <QImage>
#include <QJsonArray>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/records/player_info.h"
#include "core/records/room.h"
#include "core/vocabulary.h"
#include "shell/scheduler.h"
#include "table/poker_card.h"

class TableState;

class PokerPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString PlayerId READ PlayerId NOTIFY playerIdChanged FINAL)
    Q_PROPERTY(int SeatIndex READ SeatIndex NOTIFY seatIndexChanged FINAL)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged FINAL)
    Q_PROPERTY(QString txtUsername READ txtUsername NOTIFY txtUsernameChanged FINAL)
    Q_PROPERTY(bool usernameShown READ usernameShown NOTIFY usernameShownChanged FINAL)
    Q_PROPERTY(QString txtChips READ txtChips NOTIFY txtChipsChanged FINAL)
    Q_PROPERTY(QString txtPotAmount READ txtPotAmount NOTIFY txtPotAmountChanged FINAL)
    Q_PROPERTY(bool betMarkerShown READ betMarkerShown NOTIFY betMarkerShownChanged FINAL)
    Q_PROPERTY(bool actionShown READ actionShown NOTIFY actionShownChanged FINAL)
    Q_PROPERTY(QString txtAction READ txtAction NOTIFY txtActionChanged FINAL)
    Q_PROPERTY(bool dealerShown READ dealerShown NOTIFY dealerShownChanged FINAL)
    Q_PROPERTY(bool turnTimerShown READ turnTimerShown NOTIFY turnTimerShownChanged FINAL)
    // The ring's run: while `ringRunning` the view fills it from ringFillNow() to full over
    // ringSecondsLeftNow() seconds; `ringSerial` counts the runs (a renewed turn restarts it).
    // Stopped, it rests at ringFillNow().
    Q_PROPERTY(bool ringRunning READ ringRunning NOTIFY ringChanged FINAL)
    Q_PROPERTY(int ringSerial READ ringSerial NOTIFY ringChanged FINAL)
    Q_PROPERTY(bool winnerOn READ winnerOn NOTIFY winnerOnChanged FINAL)
    Q_PROPERTY(int avatar READ avatar NOTIFY avatarChanged FINAL)
    Q_PROPERTY(int defaultVideoPicture READ defaultVideoPicture NOTIFY defaultVideoPictureChanged FINAL)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY pictureSourceChanged FINAL)
    // The card layout for the view: how many cards are placed, and the extent of the placed
    // open cards and face-down cards (seat units, y upwards). Each card's own place is on the
    // card (PokerCard::layoutX, layoutY).
    Q_PROPERTY(int placedCards READ placedCards NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double cardsMinX READ cardsMinX NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double cardsMaxX READ cardsMaxX NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double cardsMidY READ cardsMidY NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double hiddenMinX READ hiddenMinX NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double hiddenMaxX READ hiddenMaxX NOTIFY layoutChanged FINAL)
    // What a screen reader says for the seat: the player's name, stack and state
    // ("dora, 98.50 chips, all in, dealer, to act").
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleNameChanged FINAL)

public:
    static constexpr double kWinnerSeconds = 2.0;

    explicit PokerPlayer(Scheduler& scheduler, QObject* parent = nullptr);
    ~PokerPlayer() override;

    // Collects the seat's changes while it lives: when the outermost one ends, every property
    // whose value differs from the one it had at the start raises its signal, once. Each
    // operation of the seat opens one; a caller applying a whole record to the seat opens one
    // around it, so the view re-reads each changed property once per record.
    class Changes {
    public:
        explicit Changes(PokerPlayer& seat);
        ~Changes();
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;

    private:
        PokerPlayer& seat_;
    };

    // --- Showing ---------------------------------------------------------------------------
    // Seats a player in the view: the card layout for the game type is applied (`texas`:
    // Hold'em, two cards; otherwise four), leftover state is reset (ResetData), the ring is
    // closed and shown cards are closed.
    void Show(bool texas = true);
    // Hides the view: cards emptied, status None, ring closed, every pending timer cancelled.
    void Hide();
    bool shown() const { return shown_; }

    // Empties the seat after its player left: hidden, no playerInfo, no PlayerId, status None.
    void Empty();
    // The table's reset of a seat: name, chips and bet texts empty, no PlayerId, the action
    // label and the dealer marker hidden, the seat hidden.
    void ClearLabels();

    // --- Card layout ---------------------------------------------------------------------------
    // Which of the two card layouts the seat uses (a layout setting per seat).
    bool isLeftProfilePanel = false;
    // Places Card1..Card4 (and ShowCard1..4 at the same places) and HiddenCard1..4 in the
    // seat's local layout units, y upwards. In "texas" only the first two of each are placed.
    void ApplyCardLayout(bool texas);
    int placedCards() const { return placedCards_; }
    QPointF CardPosition(int i) const { return cardPositions_[size_t(i)]; }
    QPointF HiddenCardPosition(int i) const { return hiddenPositions_[size_t(i)]; }
    QPointF ShowCardPosition(int i) const { return CardPosition(i); }
    double cardsMinX() const { return cardsMinX_; }
    double cardsMaxX() const { return cardsMaxX_; }
    double cardsMidY() const { return cardsMidY_; }
    double hiddenMinX() const { return hiddenMinX_; }
    double hiddenMaxX() const { return hiddenMaxX_; }

    // --- Player data -----------------------------------------------------------------------
    QString PlayerId() const { return playerId_; }
    void SetPlayerId(const QString& id);
    int SeatIndex() const { return seatIndex_; }
    void SetSeatIndex(int seatIndex);
    const PlayerInfoList::PlayerInfos& playerInfo() const { return playerInfo_; }
    void SetPlayerInfo(const PlayerInfoList::PlayerInfos& info);
    PlayerStatus status() const { return status_; }
    void SetStatus(PlayerStatus status);
    bool isDealer() const { return isDealer_; }
    void SetDealer(bool dealer);
    bool dealerShown() const { return dealerShown_; }
    void SetDealerShown(bool shown);
    QStringList cards() const { return cards_; }
    void SetCards(const QStringList& cards);

    // Chips put in during the current betting round; the bet marker and its text are shown
    // exactly when the amount is positive.
    double BetAmount() const { return betAmount_; }
    void SetBetAmount(double amount);
    // Chips at the table, never negative.
    double BuyInAmount() const { return buyInAmount_; }
    void SetBuyInAmount(double amount);

    double opacity() const { return opacity_; }
    void SetOpacity(double opacity);

    QString accessibleName() const;
    QString txtUsername() const { return txtUsername_; }
    void SetUsernameText(const QString& text);
    bool usernameShown() const { return usernameShown_; }
    QString txtChips() const { return txtChips_; }
    QString txtPotAmount() const { return txtPotAmount_; }
    bool betMarkerShown() const { return betMarkerShown_; }

    // Picture: an avatar number, or (avatar -1) a downloaded picture.
    int avatar() const { return avatar_; }
    void SetAvatar(int avatar);
    const QImage& picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    int defaultVideoPicture() const { return defaultVideoPicture_; }
    // The address the view draws the picture from: the built-in avatar's resource, or, for a
    // downloaded picture, "image://seat/<pictureKey>/<generation>" (a new address per picture,
    // so the view reloads it). The app serves those addresses from the seat's picture().
    QString pictureKey;
    QString pictureSource() const;

    // The avatar was tapped: the table screen's folded-card review.
    Q_INVOKABLE void CallFoldedCardAPI() { emit avatarTapped(); }
    void SetDefaultVideoPicture(int avatar);

    // --- Action label ------------------------------------------------------------------------
    // Replaces the name with `text` for PlayeractionDisplayTime seconds.
    void PlayerActionAnimation(const QString& text);
    void CloseAction();
    bool actionShown() const { return actionShown_; }
    QString txtAction() const { return txtAction_; }

    // --- Turn-timer ring ---------------------------------------------------------------------
    void OpenTimer();
    // Time left and turn length in seconds; the ring fills as the time runs out.
    void StartTimer(double timer, double maxTimer);
    void CloseTimer();
    void StopTurnTimerAnimation();
    void SetLastActionPerformed(int action, double betAmount, bool hasRaised);
    bool turnTimerShown() const { return turnTimerShown_; }
    bool isTimerOn() const { return isTimerOn_; }
    // The ring's fill now, 0 at a turn's start to 1 when its time is up.
    double ringFill() const;
    // The seconds the running turn has left now (0 once it is up).
    double timer() const;
    bool ringRunning() const { return ringRunning_; }
    int ringSerial() const { return ringSerial_; }
    // For the view, read when it (re)starts the ring's animation: where the ring is now and how
    // long it still has to fill (0 while it rests).
    Q_INVOKABLE double ringFillNow() const { return ringFill(); }
    Q_INVOKABLE double ringSecondsLeftNow() const { return ringRunning_ ? timer() : 0.0; }

    // --- Cards -------------------------------------------------------------------------------
    // Index 0..3 stands for Card1..Card4 (and the hidden and shown sets likewise).
    PokerCard& Card(int i) { return *openCards_[i]; }
    PokerCard& HiddenCard(int i) { return *hiddenCards_[i]; }
    PokerCard& ShowCard(int i) { return *showCards_[i]; }
    // The same for the view; null outside 0..3.
    Q_INVOKABLE PokerCard* card(int i) const { return i >= 0 && i < 4 ? openCards_[size_t(i)].get() : nullptr; }
    Q_INVOKABLE PokerCard* hiddenCard(int i) const { return i >= 0 && i < 4 ? hiddenCards_[size_t(i)].get() : nullptr; }
    Q_INVOKABLE PokerCard* showCard(int i) const { return i >= 0 && i < 4 ? showCards_[size_t(i)].get() : nullptr; }
    int placedCardCount() const { return placedCards_; }
    QPointF cardPoint(int i) const { return i >= 0 && i < 4 ? cardPositions_[size_t(i)] : QPointF(); }
    QPointF hiddenCardPoint(int i) const { return i >= 0 && i < 4 ? hiddenPositions_[size_t(i)] : QPointF(); }

    // Folding: every open and hidden card to the back, closed, full opacity, hidden.
    void MoveCardsToDealer();
    void CloseAllOpenCards();
    void CloseAllHiddenCards();
    void ResetImageAllHiddenCards();
    void CloseShowCards();
    // Reveals two (or, with exactly four codes, four) cards face up for `seconds`.
    void OpenShowCards(const QStringList& cards, double seconds);

    // --- Winner highlight ----------------------------------------------------------------------
    void IsAnimationOn(bool on);
    void CloseAnimation();
    bool winnerOn() const { return winnerOn_; }

    // The reset applied when a player is seated in the view.
    void ResetData();

    // --- Pushed events followed by each shown seat ---------------------------------------------
    // Each takes the packet as received (its last element is the record) and `room`, the table
    // screen's current room; a hidden seat ignores them, and so does every handler for a record
    // naming another room (an empty roomId means this table).
    //
    // "PlayerCards": the blinds go into the table's room record; this seat's entry gives its
    // cards, Playing and its stack.
    void OnPlayerCardsReceived(const QJsonArray& packet, TableState& table);
    // "RoundComplete": a seat with a bet sends it to the pot (transferBetAmountToPot), then the
    // ring stops.
    void OnRoundCompleteReceived(const QJsonArray& packet, const RoomsListing::Room& room);
    // "GameFinished": the ring stops.
    void OnGameFinishedReceived(const QJsonArray& packet, const RoomsListing::Room& room);
    // "ResetGame": no bet, every open and hidden card closed and hidden, no winner highlight.
    void OnResetGameReceived(const QJsonArray& packet, const RoomsListing::Room& room);
    // "GameStarted": the back picture on every open and hidden card (visibility kept); ignored
    // only when it carries another room's roomId.
    void OnGameStartedReceived(const QJsonArray& packet, const RoomsListing::Room& room);

signals:
    void shownChanged();
    void playerIdChanged();
    void seatIndexChanged();
    void opacityChanged();
    void txtUsernameChanged();
    void usernameShownChanged();
    void txtChipsChanged();
    void txtPotAmountChanged();
    void betMarkerShownChanged();
    void actionShownChanged();
    void txtActionChanged();
    void dealerShownChanged();
    void turnTimerShownChanged();
    void winnerOnChanged();
    void avatarChanged();
    void defaultVideoPictureChanged();
    void pictureSourceChanged();
    void layoutChanged();
    void accessibleNameChanged();
    // The round is over and this seat's bet goes into the pot, with the new main pot: the
    // table's flight (which copies the marker, clears BetAmount and lands the chips) takes it.
    // With nobody connected the bet is simply cleared.
    void betGoesToPot(double totalPotAmount);
    // The avatar was tapped (CallFoldedCardAPI).
    void avatarTapped();
    // The ring started, stopped or was set to rest elsewhere (its own signal: the rest of the
    // seat is not re-read for it).
    void ringChanged();

private:
    // What the view reads, as it was when the outermost Changes began.
    struct Observed {
        bool shown;
        QString playerId;
        int seatIndex;
        PlayerStatus status;
        double opacity;
        QString txtUsername;
        bool usernameShown;
        QString txtChips;
        QString txtPotAmount;
        bool betMarkerShown;
        bool actionShown;
        QString txtAction;
        bool dealerShown;
        bool turnTimerShown;
        bool winnerOn;
        int avatar;
        bool hasPicture;
        int pictureGeneration;
        QString pictureKey;
        int defaultVideoPicture;
        int placedCards;
        std::array<QPointF, 4> cardPositions;
        std::array<QPointF, 4> hiddenPositions;
        bool ringRunning;
        int ringSerial;
        double ringRest;
    };
    Observed Observe() const;
    void EmitChanges(const Observed& before);
    // Stops the ring where it is now, or (`fill`) at that fill.
    void RestRing(std::optional<double> fill = std::nullopt);

    Scheduler& scheduler_;
    std::array<std::unique_ptr<PokerCard>, 4> openCards_;
    std::array<std::unique_ptr<PokerCard>, 4> hiddenCards_;
    std::array<std::unique_ptr<PokerCard>, 4> showCards_;

    int placedCards_ = 2;
    std::array<QPointF, 4> cardPositions_{};
    std::array<QPointF, 4> hiddenPositions_{};
    double cardsMinX_ = 0;
    double cardsMaxX_ = 0;
    double cardsMidY_ = 0;
    double hiddenMinX_ = 0;
    double hiddenMaxX_ = 0;

    bool shown_ = false;
    QString playerId_;
    int seatIndex_ = 0;
    PlayerInfoList::PlayerInfos playerInfo_;
    PlayerStatus status_ = PlayerStatus::None;
    bool isDealer_ = false;
    bool dealerShown_ = false;
    QStringList cards_;
    double betAmount_ = 0;
    double buyInAmount_ = 0;
    double opacity_ = 1;
    QString txtUsername_;
    bool usernameShown_ = true;
    QString txtChips_;
    QString txtPotAmount_;
    bool betMarkerShown_ = false;
    int avatar_ = 0;
    QImage picture_;
    int defaultVideoPicture_ = 0;
    int pictureGeneration_ = 0;

    bool actionShown_ = false;
    QString txtAction_;
    Scheduler::Id actionTimer_ = 0;

    bool turnTimerShown_ = false;
    bool isTimerOn_ = false;
    bool ringRunning_ = false;
    int ringSerial_ = 0;
    double ringRest_ = 0; // the fill while the ring is stopped
    double maxTimer_ = 0;
    double turnStartedAt_ = 0;
    double turnLeftAtStart_ = 0;

    Scheduler::Id showCardsTimer_ = 0;
    bool winnerOn_ = false;
    Scheduler::Id winnerTimer_ = 0;

    int changesDepth_ = 0;
    Observed before_{};
    // The spoken name last announced, to tell whether a change of its parts changed it (unknown
    // after changes made while no view followed it).
    QString spokenName_;
    bool spokenNameKnown_ = false;
};
