/*
 * Keeps one card's code, picture, rotation and opacity, and turns each batch of edits into change
 * signals. Nested Changes scopes only count depth; the outermost one compares a snapshot from its
 * start with the values at its end. PlayAnimation starts Flip on the scheduler, which steps the
 * angle frame by frame and calls ChangeImage halfway. StopFlip opens no scope itself, so its
 * callers must hold one for flippingChanged to go out.
 */
#include "table/poker_card.h"

#include <algorithm>

PokerCard::PokerCard(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler)
{
}

PokerCard::~PokerCard()
{
    scheduler_.CancelOwner(this);
}

PokerCard::Changes::Changes(PokerCard& card) : card_(card)
{
    if (card_.changesDepth_++ == 0)
        card_.before_ = card_.Observe();
}

PokerCard::Changes::~Changes()
{
    if (--card_.changesDepth_ == 0)
        card_.EmitChanges(card_.before_);
}

PokerCard::Observed PokerCard::Observe() const
{
    return {currentCard_, isOpened_, card_, flipAngle_, opacity_, shown_, flipping(), layout_};
}

void PokerCard::EmitChanges(const Observed& before)
{
    // The signals go out after every value is final, so a view reading one property in its
    // handler sees the others already changed.
    if (before.currentCard != currentCard_)
        emit currentCardChanged();
    if (before.isOpened != isOpened_)
        emit isOpenedChanged();
    if (!(before.card == card_))
        emit imageChanged();
    if (before.flipAngle != flipAngle_)
        emit flipAngleChanged();
    if (before.opacity != opacity_)
        emit opacityChanged();
    if (before.shown != shown_)
        emit shownChanged();
    if (before.flipping != flipping())
        emit flippingChanged();
    if (before.layout != layout_)
        emit layoutChanged();
}

void PokerCard::StopFlip()
{
    if (flipId_) {
        scheduler_.Cancel(flipId_);
        flipId_ = 0;
    }
}

void PokerCard::SetAngle(double degrees)
{
    const Changes changes(*this);
    flipAngle_ = degrees;
}

void PokerCard::SetLayout(QPointF point)
{
    const Changes changes(*this);
    layout_ = point;
}

bool PokerCard::DisplayCardWithoutAnimation(const QString& code)
{
    // The code is checked before anything is touched, so a malformed one leaves the old picture
    // and even a running flip as they were.
    if (!Cards::GetCard(code))
        return false;
    const Changes changes(*this);
    StopFlip();
    flipAngle_ = 0;
    currentCard_ = code;
    return ChangeImage();
}

bool PokerCard::PlayAnimation(const QString& code)
{
    if (!Cards::GetCard(code))
        return false;
    const Changes changes(*this);
    StopFlip();
    flipAngle_ = 0;
    // A flip past its edge-on point has already set isOpened_, so a second call then draws the new
    // face at once; before that point the flip starts over from 0 degrees.
    if (isOpened_)
        return DisplayCardWithoutAnimation(code);
    currentCard_ = code;
    if (shown_)
        flipId_ = scheduler_.Run(this, Flip());
    return true;
}

bool PokerCard::ChangeImage()
{
    const std::optional<CardImage> image = Cards::GetCard(currentCard_);
    if (!image)
        return false;
    const Changes changes(*this);
    isOpened_ = true;
    card_ = *image;
    return true;
}

void PokerCard::ResetImage()
{
    const Changes changes(*this);
    isOpened_ = false;
    card_ = CardImage{};
    opacity_ = 1;
}

void PokerCard::SetBackCard()
{
    const Changes changes(*this);
    card_ = CardImage{};
}

void PokerCard::SetOpacity(double opacity)
{
    const Changes changes(*this);
    opacity_ = std::clamp(opacity, 0.0, 1.0);
}

void PokerCard::SetShown(bool shown)
{
    // Showing a card that is already shown must not reach the line that stores the angle: in
    // mid-flip it would remember, say, 45 degrees, and a later hide would restore that tilt.
    if (shown == shown_)
        return;
    const Changes changes(*this);
    shown_ = shown;
    if (shown) {
        initialEulerAngle_ = flipAngle_;
    } else {
        StopFlip();
        flipAngle_ = initialEulerAngle_;
        opacity_ = 1;
    }
}

Scheduler::Sequence PokerCard::Flip()
{
    // Half-turns are written inline (not as nested sequences) so that cancelling the flip
    // stops every part of it at once.
    const auto turn = [this](double from, double to, double start) {
        double progress = std::clamp((scheduler_.Now() - start) / kHalfTurnSeconds, 0.0, 1.0);
        // At 0.05 s progress is 0.5 and the first half-turn stands at 45 degrees. Rounding in the
        // clock subtraction can leave the last step a hair under 1, which this margin accepts
        // without another frame.
        if (progress >= 1.0 - 1e-9)
            progress = 1.0;
        SetAngle(progress >= 1.0 ? to : from + (to - from) * progress);
        return progress >= 1.0;
    };

    double start = scheduler_.Now();
    do
        co_await Scheduler::NextFrame{};
    while (!turn(0, 90, start));
    co_await Scheduler::Wait{kHalfTurnPauseSeconds};

    ChangeImage(); // the face appears while the card is edge-on
    start = scheduler_.Now();
    do
        co_await Scheduler::NextFrame{};
    while (!turn(90, 0, start));
    co_await Scheduler::Wait{kHalfTurnPauseSeconds};

    // The end of the flip is one change: the face, upright, no longer flipping.
    const Changes changes(*this);
    ChangeImage();
    SetAngle(0);
    flipId_ = 0;
}
