#pragma once
// PokerCard: one card on screen (a seat's card, a community card, a mini-table or history
// card). It holds which card it stands for, whether the face is showing, and the picture,
// rotation and opacity that its QML view draws. The flip is a timed sequence on the
// Scheduler: two half-turns of 0.1 s about the vertical axis, each followed by a 0.1 s wait,
// the face appearing while the card is edge-on.
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/cards.h"
#include "shell/scheduler.h"

class PokerCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString currentCard READ currentCard NOTIFY currentCardChanged FINAL)
    Q_PROPERTY(bool isOpened READ isOpened NOTIFY isOpenedChanged FINAL)
    // The picture and its spoken name follow the drawn card together.
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY imageChanged FINAL)
    Q_PROPERTY(double flipAngle READ flipAngle NOTIFY flipAngleChanged FINAL)
    Q_PROPERTY(double opacity READ opacity WRITE SetOpacity NOTIFY opacityChanged FINAL)
    Q_PROPERTY(bool shown READ shown WRITE SetShown NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool flipping READ flipping NOTIFY flippingChanged FINAL)
    // What a screen reader says for the picture drawn now ("Ace of spades", "Face-down card").
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY imageChanged FINAL)
    // Where a seat's card lies in its seat's layout (seat units, y upwards); 0, 0 for the
    // cards that belong to no seat.
    Q_PROPERTY(double layoutX READ layoutX NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double layoutY READ layoutY NOTIFY layoutChanged FINAL)

public:
    static constexpr double kHalfTurnSeconds = 0.1;
    static constexpr double kHalfTurnPauseSeconds = 0.1;

    explicit PokerCard(Scheduler& scheduler, QObject* parent = nullptr);
    ~PokerCard() override;

    // Collects the card's changes while it lives: when the outermost one ends, every property
    // whose value differs from the one it had at the start raises its signal, once. Each
    // operation below opens one; a caller that applies several of them to the card in one
    // step opens one around them.
    class Changes {
    public:
        explicit Changes(PokerCard& card);
        ~Changes();
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;

    private:
        PokerCard& card_;
    };

    QString currentCard() const { return currentCard_; }
    bool isOpened() const { return isOpened_; }
    // The picture drawn now: the face of `card` or the back.
    CardImage card() const { return card_; }
    QString imageSource() const { return Cards::ImageSource(card_); }
    QString accessibleName() const { return Cards::SpokenName(card_); }
    // Rotation about the vertical axis in degrees: 0 upright, 90 edge-on.
    double flipAngle() const { return flipAngle_; }
    double opacity() const { return opacity_; }
    bool shown() const { return shown_; }
    bool flipping() const { return flipId_ != 0 && scheduler_.IsActive(flipId_); }
    // The rotation remembered when the view was last shown.
    double initialEulerAngle() const { return initialEulerAngle_; }
    double layoutX() const { return layout_.x(); }
    double layoutY() const { return layout_.y(); }
    QPointF layout() const { return layout_; }
    void SetLayout(QPointF point);

    // Each drawing operation returns false for a malformed card code; nothing is drawn then
    // and the caller stops its own handling there.

    // Stops a running flip, sets the view upright and draws `code` face up at once.
    bool DisplayCardWithoutAnimation(const QString& code);
    // Stops a running flip and sets the view upright; an opened view draws `code` at once,
    // a closed one stores it and flips to it when shown (a hidden view only keeps the code).
    bool PlayAnimation(const QString& code);
    // Marks the view opened and draws the face of `currentCard` ("BC" draws the back).
    bool ChangeImage();
    // Closed, back picture, full opacity at once.
    void ResetImage();
    // Back picture; isOpened and visibility unchanged.
    void SetBackCard();

    void SetOpacity(double opacity);
    // Showing remembers the rotation; hiding stops a flip, restores that rotation and sets
    // full opacity, so a card hidden mid-flip or mid-fade comes back clean.
    void SetShown(bool shown);

signals:
    void currentCardChanged();
    void isOpenedChanged();
    void imageChanged();
    void flipAngleChanged();
    void opacityChanged();
    void shownChanged();
    void flippingChanged();
    void layoutChanged();

private:
    // What the view reads, as it was when the outermost Changes began.
    struct Observed {
        QString currentCard;
        bool isOpened;
        CardImage card;
        double flipAngle;
        double opacity;
        bool shown;
        bool flipping;
        QPointF layout;
    };
    Observed Observe() const;
    void EmitChanges(const Observed& before);

    Scheduler::Sequence Flip();
    void StopFlip();
    void SetAngle(double degrees);

    Scheduler& scheduler_;
    QString currentCard_ = QStringLiteral("8C");
    bool isOpened_ = false;
    CardImage card_{}; // the back
    double flipAngle_ = 0;
    double opacity_ = 1;
    bool shown_ = true;
    double initialEulerAngle_ = 0;
    Scheduler::Id flipId_ = 0;
    QPointF layout_;
    int changesDepth_ = 0;
    Observed before_{};
};
