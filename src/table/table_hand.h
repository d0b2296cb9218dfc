#pragma once
// TableHand: the table screen following a hand, event by event.
//
// The server runs the hand; this presenter turns its pushes into what the players see: the
// dealer button and the blinds, cards flying from the dealer to each seat, the player's own
// cards turning face up, each action with its label, sound and flying chips, the community
// cards arriving street by street, the pots (main pot, side pots at their seats, total pot),
// chips returned, the cards shown down, the winners' shares flying from their pots, the turn
// ring with the betting and pre-action panels, and the table cleared for the next hand.
//
// It registers one handler per event with GamePanel::SetEventHandler, so every handler runs
// only while the screen is shown and after the event's room check. Timed sequences run on the
// Scheduler with the GamePanel as owner (hiding the screen cancels them); flights of single
// objects that must stop at a reset are owned by the transient-object list, whose Clear()
// cancels them. The pots and hand ids are the shared TableState's; the own turn's panels are
// reached through TurnControls, the sounds through TableSounds, the loader and message dialog
// through the UIManager. It lives as long as its GamePanel.
#include <QJsonArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/records/hand.h"
#include "core/records/pots.h"
#include "shell/scheduler.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/poker_player.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

class UIManager;

// "OnGameBoot": the dealer and the blinds of a new hand.
struct GameBoot {
    struct BlindPlayer {
        QString playerId;
        double chips = 0;       // posted
        double playerChips = 0; // stack after posting

        static constexpr auto fields = std::tuple{
            Json::Field{"playerId", &BlindPlayer::playerId},
            Json::Field{"chips", &BlindPlayer::chips},
            Json::Field{"playerChips", &BlindPlayer::playerChips},
        };
    };

    QString smallBlindPlayerId;
    double smallBlindChips = 0;
    double smallBlindPlayerChips = 0;
    QString bigBlindPlayerId;
    double bigBlindChips = 0;
    double bigBlindPlayerChips = 0;
    QString dealerPlayerId;
    QString roomId;
    double totalTablePotAmount = 0;
    QList<BlindPlayer> bigBlindPlayerList;

    static constexpr auto fields = std::tuple{
        Json::Field{"smallBlindPlayerId", &GameBoot::smallBlindPlayerId},
        Json::Field{"smallBlindChips", &GameBoot::smallBlindChips},
        Json::Field{"smallBlindPlayerChips", &GameBoot::smallBlindPlayerChips},
        Json::Field{"bigBlindPlayerId", &GameBoot::bigBlindPlayerId},
        Json::Field{"bigBlindChips", &GameBoot::bigBlindChips},
        Json::Field{"bigBlindPlayerChips", &GameBoot::bigBlindPlayerChips},
        Json::Field{"dealerPlayerId", &GameBoot::dealerPlayerId},
        Json::Field{"roomId", &GameBoot::roomId},
        Json::Field{"totalTablePotAmount", &GameBoot::totalTablePotAmount},
        Json::Field{"bigBlindPlayerList", &GameBoot::bigBlindPlayerList},
    };
};



class TableHand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString mainPotText READ mainPotText NOTIFY mainPotChanged FINAL)
    Q_PROPERTY(bool mainPotShown READ mainPotShown NOTIFY mainPotChanged FINAL)
    Q_PROPERTY(QPointF mainPotPoint READ mainPotPoint CONSTANT FINAL)
    Q_PROPERTY(QPointF totalPotPoint READ totalPotPoint CONSTANT FINAL)
    // The total pot label ("Pot: " and the chip format), shown while the total is above 0.
    Q_PROPERTY(QString totalPotText READ totalPotText NOTIFY totalPotChanged FINAL)
    Q_PROPERTY(bool totalPotShown READ totalPotShown NOTIFY totalPotChanged FINAL)
    // One entry per view slot: {slot, x, y, text, shown, z}. Each signal of the pots is raised
    // only when what it stands for changed, so that a record repeating the pots (every player
    // list carries them) neither re-reads the labels nor rebuilds the side pots' views.
    Q_PROPERTY(QVariantList sidePots READ sidePots NOTIFY sidePotsChanged FINAL)
    // Who won what with which hand, one line per winner ("dora wins 12.00 with Two Pair"),
    // shown on the felt from the result until the table is cleared; empty otherwise.
    Q_PROPERTY(QString winnersText READ winnersText NOTIFY winnersChanged FINAL)

public:
    // Timings of the sequences, in seconds.
    static constexpr double kDealFlightSeconds = 0.25;
    static constexpr double kDealGapSeconds = 0.1;
    static constexpr double kCommunityFlightSeconds = 1.0 / 3.0;
    static constexpr double kPotRedrawDelaySeconds = 0.7;
    static constexpr double kBetChipsFlightSeconds = 0.2;
    static constexpr double kBetChipsLifeSeconds = 0.23;
    static constexpr double kPotFlightSeconds = 0.5; // returned chips, winners' shares, bets into the pot
    static constexpr double kBetToPotShrinkSeconds = 0.25;
    static constexpr double kWinnersStartSeconds = 0.25;
    static constexpr double kWinnersEndSeconds = 3.0;
    static constexpr double kWinningLabelRiseSeconds = 2.0;
    static constexpr double kWinningLabelLingerSeconds = 1.0;
    // The attention sound plays on own turn events with this much time left or less.
    static constexpr double kAttentionSeconds = 4.0;
    // How far a winning-hand label rises, in table units.
    static constexpr double kWinningLabelRise = 40.0;
    inline static const QString kSomethingWentWrong = QStringLiteral("Something went wrong.");

    TableHand(GamePanel& panel, TableState& state, Scheduler& scheduler, TurnControls& turn, TableSounds& sounds,
              UIManager& ui, QObject* parent = nullptr);
    ~TableHand() override;

    // The events this presenter handles, as registered with the GamePanel.
    static const QStringList& Events();

    // --- Hand events (each takes the packet as received; its last element is the record) ----
    void OnGameStarted(const QJsonArray& packet);
    void OnGameBootReceived(const Json::Args& packet);
    void OnPlayersCardsDistributionReceived(const Json::Args& packet);
    void OnPlayerCardsReceived(const Json::Args& packet);
    void OnSubscibePlayersCardsReceived(const Json::Args& packet);
    void OnPlayerActionReceived(const Json::Args& packet);
    void OnRoundComplete(const Json::Args& packet);
    void OnGameFinished(const Json::Args& packet);
    void OnGameFinishedPlayersCardsReceived(const Json::Args& packet);
    void OnRevertPointReceived(const Json::Args& packet);
    void OnRevertPointFoldedReceived(const Json::Args& packet);
    void OnPokerResetGame(const Json::Args& packet);
    void OnTurnTimerRecieved(const Json::Args& packet);

    // --- Pots ------------------------------------------------------------------------------
    // Makes `pots` the table's pot record and redraws every pot display.
    void SetSidePotAmountNew(const PlayerSidePot& pots);
    // Redraws the pot displays from the table's current pot record.
    void DrawPots();
    // An empty pot record and no total pot (showing the screen, "ResetGame").
    void ResetPots();
    // Position in the side pot list of the first entry drawn at view slot `i`; 0 when none.
    int getPotIndexFromPlayerIndex(int i) const;
    // A player winning several shares shows the hand name once, with the first share.
    static void RemoveDuplicateGameWinType(PokerGameWinner& winners);
    // The winners' lines of a result: one per player in the order of their first share, the
    // shares added up, with the name of the hand when the server gives one.
    static QString WinnersText(const PokerGameWinner& winners);
    // Two decimals, halves to the even neighbour (0.125 -> 0.12, 0.375 -> 0.38).
    static double RoundPotAmount(double amount);

    // --- Sequences -------------------------------------------------------------------------
    void DistributeCards(const QList<PlayerCards>& playersCards);
    void DistributeTableCards(const QStringList& cards);
    void DisplayWinningAnimation(const PokerGameWinner& winners);
    // A seat's bet flying into the pot at the end of a round (the seat views' hook).
    void TransferBetAmountToPot(PokerPlayer& seat, double totalPotAmount);
    // Every community card back to full opacity.
    void ResetMatchedTableCards();

    // --- View state --------------------------------------------------------------------------
    QString mainPotText() const { return mainPotText_; }
    bool mainPotShown() const { return mainPotShown_; }
    QPointF mainPotPoint() const;
    QPointF totalPotPoint() const;
    QVariantList sidePots() const;
    QString winnersText() const { return winnersText_; }
    QString totalPotText() const;
    bool totalPotShown() const;
    Q_INVOKABLE QString sidePotText(int slot) const;
    Q_INVOKABLE bool sidePotShown(int slot) const;

    // Where a seat's chips label stands, in table units (end of the chip flights).
    QPointF ChipsLabelPoint(int slot) const;
    // Where a seat's card view `i` stands, in table units (end of a dealt card's flight).
    QPointF SeatCardPoint(int slot, int i, bool own) const;

signals:
    void mainPotChanged();
    void sidePotsChanged();
    void totalPotChanged();
    void winnersChanged();

private:
    struct SidePotLabel {
        QString text = QStringLiteral("0");
        bool shown = false;
        int z = 0;
        bool SameLook(const SidePotLabel& other) const { return text == other.text && shown == other.shown; }
    };

    // Tells a sequence begun before a "ResetGame" whether the table has been cleared under it
    // since: its chips and cards are gone then, and the pots are the next hand's.
    class ResetGuard {
    public:
        explicit ResetGuard(const int& resets) : resets_(&resets), at_(resets) {}
        bool Cleared() const { return *resets_ != at_; }

    private:
        const int* resets_;
        int at_;
    };
    ResetGuard Guard() const { return ResetGuard(resets_); }

    // Flies the transient object `id` for `seconds` to `place(item, 1)`, the object's state
    // now with `place` applied at the end of the flight; on the way its position, angle, scale
    // and opacity go in a straight interpolation (so `place` must be linear in a, as Along()
    // is). The view animates the flight; the sequence ends at its end time (the clock sleeps
    // until then), early when the object is removed or the table cleared. `*landed` (which must outlive the flight: a local of the awaiting sequence) becomes
    // true when it got there, false when the object was removed or the table cleared on the way.
    using Place = std::function<void(TransientObjects::Item& item, double a)>;
    Scheduler::Sequence Flight(int id, double seconds, Place place, ResetGuard guard, bool* landed);
    // The usual place of a flight: along the straight line from `from` to `to`.
    static Place Along(QPointF from, QPointF to);

    void Register(const QString& event, void (TableHand::*handler)(const QJsonArray&));
    void Register(const QString& event, void (TableHand::*handler)(const Json::Args&));
    void Failed(const QString& operation, const QString& detail);
    // The packet's record, or nothing after Failed() for one that cannot be read.
    template <class T>
    std::optional<T> Decode(const QString& operation, const QJsonArray& packet)
    {
        auto decoded = Json::DecodePacket<T>(packet);
        if (!decoded.ok()) {
            Failed(operation, decoded.error());
            return std::nullopt;
        }
        return std::move(decoded).value();
    }
    template <class T>
    std::optional<T> Decode(const QString& operation, const Json::Args& packet)
    {
        auto decoded = Json::DecodePacketText<T>(packet);
        if (!decoded.ok()) {
            Failed(operation, decoded.error());
            return std::nullopt;
        }
        return std::move(decoded).value();
    }
    void Play(HandSound sound);
    int SlotOf(const PokerPlayer* seat) const;
    PokerPlayer* ShownSeat(const QString& playerId) const;
    bool IsTexas() const;
    bool IsOmaha() const;
    bool IsTournament() const;
    void PerformPlayerAction(const PlayerAction& record, bool hasAction);
    void HidePanels();
    void ClearPreSelections();
    void ApplySitOutRule();

    Scheduler::Sequence DealSequence(QList<PlayerCards> playersCards);
    Scheduler::Sequence DealtCardFlight(QPointer<PokerPlayer> seat, QString playerId, int card, int r, QPointF to,
                                        double toAngle);
    Scheduler::Sequence TableCardsSequence(QStringList cards);
    Scheduler::Sequence BetChipsFlight(int chips, QPointF to);
    Scheduler::Sequence BetToPotFlight(int chips, QPointF to, double totalPotAmount);
    Scheduler::Sequence ReturnedPotFlight(QPointer<PokerPlayer> seat, QString playerId, int chips, QPointF to,
                                          double chipsAfter);
    Scheduler::Sequence WinnersSequence(PokerGameWinner winners, double startSeconds);
    // Bets still in front of the seats when the hand ends (everyone else folded) go into the
    // pot first; returns whether any did.
    bool GatherBetsIntoPot();
    // A returned (uncalled) bet comes off the seat's bet first; what the seat's bet did not
    // hold comes out of the main pot. Returns the part taken from the bet.
    double TakeBackUncalled(PokerPlayer* seat, double amount);
    void SetWinnersText(const QString& text);

    GamePanel& panel_;
    TableState& state_;
    Scheduler& scheduler_;
    TurnControls& turn_;
    TableSounds& sounds_;
    UIManager& ui_;

    QString mainPotText_ = QStringLiteral("0");
    bool mainPotShown_ = false;
    std::array<SidePotLabel, GamePanel::kMaxSeatCount> sideLabels_{};
    int nextZ_ = 1;
    QString winnersText_;
    // Counts the table's resets ("ResetGame"): a sequence begun before a reset stops drawing
    // (and touching the pots) once the table has been cleared under it.
    int resets_ = 0;
    // The record last drawn, to notice records the table screen set without a redraw.
};
