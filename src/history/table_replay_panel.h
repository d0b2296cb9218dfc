#pragma once
// TableReplayPanel: a recorded game stepped through on a table drawn like the live one, forward
// and back one action at a time, from the record alone (no request). The seats are the table
// screen's own seat views (PokerPlayer) and the board its card views (PokerCard), filled from the
// replay's picture of the current step (HandReplay); the player who asked sits at the bottom, as
// at the live table.
#include "history/hand_replay.h"
#include "shell/screen.h"
#include "table/poker_card.h"
#include "table/poker_player.h"

#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

class TableReplayPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int seatCount READ seatCount NOTIFY tableChanged)
    Q_PROPERTY(QString txtTitle READ txtTitle NOTIFY tableChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY tableChanged)
    Q_PROPERTY(QString txtStep READ txtStep NOTIFY stepChanged)
    Q_PROPERTY(QString txtCaption READ txtCaption NOTIFY stepChanged)
    Q_PROPERTY(QString txtStreet READ txtStreet NOTIFY stepChanged)
    Q_PROPERTY(QString txtPot READ txtPot NOTIFY stepChanged)
    Q_PROPERTY(bool potShown READ potShown NOTIFY stepChanged)
    Q_PROPERTY(bool canStepBack READ canStepBack NOTIFY stepChanged)
    Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY stepChanged)

public:
    static constexpr int kMaxSeats = 9;
    static constexpr int kBoardCards = 5;

    explicit TableReplayPanel(Scheduler& scheduler, QObject* parent = nullptr);
    ~TableReplayPanel() override;

    // Sets the table up for `record` at its first step and shows it; `viewerId` (the logged-in
    // player) sits at the bottom when the record has that player.
    void Open(const GameHistory& record, const QString& viewerId);

    int seatCount() const { return seatCount_; }
    QString txtTitle() const { return title_; }
    int step() const { return step_; }
    int stepCount() const { return replay_ ? replay_->StepCount() : 0; }
    QString txtStep() const;
    QString txtCaption() const { return picture_.caption; }
    QString txtStreet() const { return picture_.street; }
    QString txtPot() const;
    bool potShown() const { return picture_.PotTotal() > 0; }
    bool canStepBack() const { return step_ > 0; }
    bool canStepForward() const { return step_ + 1 < stepCount(); }
    // The picture on view, for tests.
    const ReplayPicture& picture() const { return picture_; }
    // The table slot (0 at the bottom) of a seat of the picture.
    int SlotOf(int seat) const { return seat >= 0 && seat < slots_.size() ? slots_[seat] : -1; }

    // The seat view of a slot (empty slots are hidden views) and the board's card views.
    Q_INVOKABLE PokerPlayer* seatView(int slot) const;
    Q_INVOKABLE PokerCard* boardCard(int i) const;
    // Table coordinates, as the live table's (TableLayout) for this table's size.
    Q_INVOKABLE QPointF seatPoint(int slot) const;
    Q_INVOKABLE QPointF betPoint(int slot) const;
    Q_INVOKABLE QPointF dealerPoint(int slot) const;
    Q_INVOKABLE QPointF cardPoint(int i) const;
    Q_INVOKABLE bool seatCardsOnLeft(int slot) const;

    Q_INVOKABLE void OnForwardButtonTap();
    Q_INVOKABLE void OnBackButtonTap();
    Q_INVOKABLE void OnCloseButtonTap() { Hide(); }

signals:
    void tableChanged();
    void stepChanged();

protected:
    void OnHidden() override;

private:
    void GoTo(int step);
    void Draw();

    std::array<std::unique_ptr<PokerPlayer>, kMaxSeats> seats_;
    std::array<std::unique_ptr<PokerCard>, kBoardCards> board_;
    std::optional<HandReplay> replay_;
    ReplayPicture picture_;
    QList<int> slots_; // per seat of the picture: its slot
    int seatCount_ = kMaxSeats;
    int step_ = 0;
    QString title_;
    QString viewerId_;
};
