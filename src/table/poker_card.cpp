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

void PokerCard::StopFlip()
{
    if (flipId_) {
        scheduler_.Cancel(flipId_);
        flipId_ = 0;
    }
}

void PokerCard::SetAngle(double degrees)
{
    flipAngle_ = degrees;
    emit changed();
}

bool PokerCard::DisplayCardWithoutAnimation(const QString& code)
{
    if (!Cards::GetCard(code))
        return false;
    StopFlip();
    flipAngle_ = 0;
    currentCard_ = code;
    return ChangeImage();
}

bool PokerCard::PlayAnimation(const QString& code)
{
    if (!Cards::GetCard(code))
        return false;
    StopFlip();
    flipAngle_ = 0;
    if (isOpened_)
        return DisplayCardWithoutAnimation(code);
    currentCard_ = code;
    if (shown_)
        flipId_ = scheduler_.Run(this, Flip());
    emit changed();
    return true;
}

bool PokerCard::ChangeImage()
{
    const std::optional<CardImage> image = Cards::GetCard(currentCard_);
    if (!image)
        return false;
    isOpened_ = true;
    card_ = *image;
    emit changed();
    return true;
}

void PokerCard::ResetImage()
{
    isOpened_ = false;
    card_ = CardImage{};
    opacity_ = 1;
    emit changed();
}

void PokerCard::SetBackCard()
{
    card_ = CardImage{};
    emit changed();
}

void PokerCard::SetOpacity(double opacity)
{
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    emit changed();
}

void PokerCard::SetShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown) {
        initialEulerAngle_ = flipAngle_;
    } else {
        StopFlip();
        flipAngle_ = initialEulerAngle_;
        opacity_ = 1;
    }
    emit changed();
}

Scheduler::Sequence PokerCard::Flip()
{
    // Half-turns are written inline (not as nested sequences) so that cancelling the flip
    // stops every part of it at once.
    const auto turn = [this](double from, double to, double start) {
        double progress = std::clamp((scheduler_.Now() - start) / kHalfTurnSeconds, 0.0, 1.0);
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

    ChangeImage();
    SetAngle(0);
    flipId_ = 0;
}
