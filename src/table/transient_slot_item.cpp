#include "table/transient_slot_item.h"

#include <algorithm>
#include <cmath>

void TransientSlotItem::Motion::updateCurrentTime(int ms)
{
    item_.Place(ms_ > 0 ? std::min(1.0, double(ms) / ms_) : 1.0);
}

TransientSlotItem::TransientSlotItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Nothing to draw until the slot is given an object.
    setVisible(false);
}

TransientSlotItem::~TransientSlotItem()
{
    motion_.stop();
    Detach();
}

void TransientSlotItem::setPool(TransientPool* pool)
{
    if (pool_ == pool)
        return;
    Detach();
    pool_ = pool;
    Attach();
    emit poolChanged();
}

void TransientSlotItem::setSlot(int slot)
{
    if (slot_ == slot)
        return;
    Detach();
    slot_ = slot;
    Attach();
    emit slotChanged();
}

void TransientSlotItem::componentComplete()
{
    QQuickItem::componentComplete();
    Attach();
}

void TransientSlotItem::Attach()
{
    // Once its properties are all set: the pool shows it the slot's motion at once.
    if (attached_ || !isComponentComplete() || !pool_ || slot_ < 0)
        return;
    attached_ = true;
    pool_->SetView(slot_, this);
}

void TransientSlotItem::Detach()
{
    if (!attached_)
        return;
    attached_ = false;
    if (pool_)
        pool_->DropView(this);
}

void TransientSlotItem::ShowMotion(const TransientObjects::Item& from, const TransientObjects::Item& to,
                                   double seconds, bool active)
{
    motion_.stop();
    const bool textChange = to.text != to_.text;
    const bool sourceChange = to.source != to_.source;
    from_ = from;
    to_ = to;
    if (textChange)
        emit textChanged();
    if (sourceChange)
        emit sourceChanged();
    setVisible(active);
    const int ms = int(std::lround(seconds * 1000));
    if (active && ms > 0) {
        Place(0);
        motion_.SetDuration(ms);
        motion_.start();
    } else {
        Place(1);
    }
}

void TransientSlotItem::Place(double progress)
{
    progress_ = progress;
    // At the end exactly the end state, not a rounding away from it.
    const auto at = [progress](double a, double b) { return progress >= 1 ? b : a + (b - a) * progress; };
    setX(at(from_.pos.x(), to_.pos.x()) - width() / 2);
    setY(at(from_.pos.y(), to_.pos.y()) - height() / 2);
    setOpacity(at(from_.opacity, to_.opacity));
    setScale(at(from_.scale, to_.scale));
    setRotation(at(from_.angle, to_.angle));
}

void TransientSlotItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The item is centred on its object: a new size (a label's text) moves its corner.
    if (newGeometry.size() != oldGeometry.size())
        Place(progress_);
}
