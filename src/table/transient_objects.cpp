/*
 * Holds each object as a start state, an end state, a begin time and a duration, and works out its
 * present state from the clock whenever it is read. A change is written to the object first, then
 * passed to its pool slot with Show(), which forwards it to the attached view, and then announced
 * as a row change. Flights are coroutines that start a motion and sleep until the landing.
 * Removing an object wakes the sequences registered on it, and they find out by its id that it has
 * gone.
 */
#include "table/transient_objects.h"

#include <algorithm>

namespace {

// Starts from a copy of `to`, so kind, text and picture switch at once while the numbers blend.
// Opacity going from 1 to 0 at `a` = 0.25 gives 0.75.
TransientObjects::Item Between(const TransientObjects::Item& from, const TransientObjects::Item& to, double a)
{
    // Returns the end state itself, so a finished motion carries no rounding error.
    if (a >= 1.0)
        return to;
    TransientObjects::Item item = to;
    item.pos = from.pos + (to.pos - from.pos) * a;
    item.opacity = from.opacity + (to.opacity - from.opacity) * a;
    item.scale = from.scale + (to.scale - from.scale) * a;
    item.angle = from.angle + (to.angle - from.angle) * a;
    return item;
}

} // namespace

TransientObjects::TransientObjects(Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), scheduler_(scheduler), pool_(new TransientPool(this))
{
}

// Fly() uses this model after each co_await, so its sequences must be cancelled before the members
// go.
TransientObjects::~TransientObjects() { scheduler_.CancelOwner(this); }

// With `begin` 10 and `seconds` 2, time 11 gives 0.5 and time 9 is held at 0.
double TransientObjects::Progress(double now, double begin, double seconds)
{
    // Written as a negation so that NaN, like zero and negative durations, counts as finished and
    // never reaches the division.
    if (!(seconds > 0))
        return 1.0;
    const double a = (now - begin) / seconds;
    // The tolerance is a fraction of the motion, not a time in seconds.
    return a >= 1.0 - 1e-9 ? 1.0 : std::max(a, 0.0);
}

int TransientObjects::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TransientObjects::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Object& object = objects_[size_t(index.row())];
    if (role == IdRole)
        return object.id;
    const Item item = StateOf(object);
    switch (role) {
    case KindRole: return int(item.kind);
    case XRole: return item.pos.x();
    case YRole: return item.pos.y();
    case TextRole: return item.text;
    case SourceRole: return item.source;
    case OpacityRole: return item.opacity;
    case ScaleRole: return item.scale;
    case AngleRole: return item.angle;
    default: return {};
    }
}

QHash<int, QByteArray> TransientObjects::roleNames() const
{
    return {{KindRole, "kind"}, {XRole, "posX"}, {YRole, "posY"}, {TextRole, "text"}, {SourceRole, "source"}, {OpacityRole, "itemOpacity"}, {ScaleRole, "itemScale"}, {AngleRole, "itemAngle"}, {IdRole, "objectId"}};
}

// Rows shift when an earlier object is removed, so a row is looked up afresh from the id and not
// kept.
int TransientObjects::Row(int id) const
{
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].id == id)
            return int(i);
    return -1;
}

TransientObjects::Item TransientObjects::StateOf(const Object& object) const
{
    return Between(object.from, object.to, Progress(scheduler_.Now(), object.begin, object.seconds));
}

// The order matters: StateOf() reads `from`, `to` and `seconds`, so `seconds` is cleared last.
// `begin` can stay, since a zero duration always gives progress 1.
void TransientObjects::Settle(Object& object)
{
    object.to = StateOf(object);
    object.from = object.to;
    object.seconds = 0;
}

// Call this before `object.to` is overwritten, because the old kind is read from there.
void TransientObjects::Reslot(Object& object, Kind kind)
{
    if (object.to.kind == kind)
        return;
    // Another kind is drawn by a slot of that kind.
    pool_->Release(object.slot);
    object.slot = pool_->Take(kind);
}

void TransientObjects::ShowRest(const Object& object)
{
    // The view gets what is left of the motion from here, so it need not know when it began.
    const double left = object.begin + object.seconds - scheduler_.Now();
    // Rounding can leave a tiny positive `left` when Progress() already says 1, so both are
    // checked. With `begin` 10, `seconds` 2 and time 11.5, the view gets the last 0.5 seconds,
    // starting from the state three quarters along.
    if (left > 0 && Progress(scheduler_.Now(), object.begin, object.seconds) < 1.0)
        pool_->Show(object.slot, StateOf(object), object.to, left);
    else
        pool_->Show(object.slot, object.to, object.to, 0);
}

// An empty `roles` list tells Qt's views that all roles may have changed.
void TransientObjects::Changed(int row, QList<int> roles)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
}

int TransientObjects::Add(const Item& item)
{
    Object object;
    // Ids count up and Clear() does not reset them, so an old id never finds a newer object.
    object.id = nextId_++;
    object.slot = pool_->Take(item.kind);
    object.from = item;
    object.to = item;
    object.begin = scheduler_.Now();
    beginInsertRows({}, count(), count());
    objects_.push_back(object);
    endInsertRows();
    pool_->Show(object.slot, item, item, 0);
    emit countChanged();
    return object.id;
}

TransientObjects::Item TransientObjects::Get(int id) const
{
    const int row = Row(id);
    return row < 0 ? Item{} : StateOf(objects_[size_t(row)]);
}

void TransientObjects::Update(int id, const Item& item)
{
    const int row = Row(id);
    if (row < 0)
        return;
    Object& object = objects_[size_t(row)];
    Reslot(object, item.kind);
    object.from = item;
    object.to = item;
    object.seconds = 0;
    pool_->Show(object.slot, item, item, 0);
    Changed(row, {});
}

void TransientObjects::Move(int id, QPointF pos)
{
    const int row = Row(id);
    if (row < 0)
        return;
    Object& object = objects_[size_t(row)];
    // Freezes the whole motion, not just the position: an object halfway through a fade from 1 to
    // 0 stays at 0.5. That is why opacity, scale and angle are reported as changed too.
    Settle(object);
    object.from.pos = object.to.pos = pos;
    pool_->Show(object.slot, object.to, object.to, 0);
    Changed(row, {XRole, YRole, OpacityRole, ScaleRole, AngleRole});
}

void TransientObjects::SetOpacity(int id, double opacity)
{
    const int row = Row(id);
    if (row < 0)
        return;
    Object& object = objects_[size_t(row)];
    // Setting both ends keeps the opacity constant for the rest of the motion and replaces a fade
    // under way.
    object.from.opacity = object.to.opacity = opacity;
    ShowRest(object);
    Changed(row, {OpacityRole});
}

void TransientObjects::SetText(int id, const QString& text)
{
    const int row = Row(id);
    if (row < 0)
        return;
    Object& object = objects_[size_t(row)];
    object.from.text = object.to.text = text;
    ShowRest(object);
    Changed(row, {TextRole});
}

void TransientObjects::Animate(int id, const Item& to, double seconds)
{
    const int row = Row(id);
    if (row < 0)
        return;
    Object& object = objects_[size_t(row)];
    Reslot(object, to.kind);
    // Must come before the end state, time and duration are replaced, as StateOf() reads them. A
    // new motion given halfway from x 0 to 100 starts at 50.
    object.from = StateOf(object);
    object.to = to;
    object.begin = scheduler_.Now();
    object.seconds = seconds > 0 ? seconds : 0;
    if (object.seconds == 0)
        object.from = to;
    pool_->Show(object.slot, object.from, object.to, object.seconds);
    Changed(row, {});
}

void TransientObjects::Remove(int id)
{
    const int row = Row(id);
    if (row < 0)
        return;
    // The slot and the waiting ids are taken out first, since erasing the row destroys them.
    const int slot = objects_[size_t(row)].slot;
    const std::vector<Scheduler::Id> waiting = std::move(objects_[size_t(row)].waiting);
    beginRemoveRows({}, row, row);
    objects_.erase(objects_.begin() + row);
    endRemoveRows();
    pool_->Release(slot);
    emit countChanged();
    // Waking comes last, when the id is no longer found, so a resumed Fly() leaves its loop.
    for (Scheduler::Id sequence : waiting)
        scheduler_.Wake(sequence);
}

void TransientObjects::Clear()
{
    // Done before the empty check, so flights stop even when no object is left.
    scheduler_.CancelOwner(this);
    if (objects_.empty())
        return;
    // Sequences of other owners are not cancelled above and still need waking.
    std::vector<Scheduler::Id> waiting;
    for (Object& object : objects_)
        waiting.insert(waiting.end(), object.waiting.begin(), object.waiting.end());
    beginResetModel();
    objects_.clear();
    endResetModel();
    pool_->ReleaseAll();
    emit countChanged();
    for (Scheduler::Id sequence : waiting)
        scheduler_.Wake(sequence);
}

void TransientObjects::WakeOnRemoval(int id, Scheduler::Id waiting)
{
    const int row = Row(id);
    if (row < 0 || !waiting)
        return;
    objects_[size_t(row)].waiting.push_back(waiting);
}

Scheduler::Sequence TransientObjects::Fly(int id, QPointF to, double seconds)
{
    Item target = Get(id);
    target.pos = to;
    // The landing time is fixed here: a later Animate() or Move() on the object does not change
    // when this sequence ends.
    const double begin = scheduler_.Now();
    Animate(id, target, seconds);
    // Only the landing is awaited here (the view draws the way there): asleep until its time,
    // or woken early when the object goes.
    const Scheduler::Id self = co_await Scheduler::Self{};
    WakeOnRemoval(id, self);
    // A wake-up may come early, so both conditions are tested again and only the remainder is
    // slept. For an unknown id the loop is never entered.
    while (Exists(id) && Progress(scheduler_.Now(), begin, seconds) < 1.0)
        co_await Scheduler::Wait{begin + seconds - scheduler_.Now()};
}

Scheduler::Id TransientObjects::StartFlight(int id, QPointF to, double seconds)
{
    // Naming this model as owner is what lets CancelOwner() find the flight.
    return scheduler_.Run(this, Fly(id, to, seconds));
}

// --- TransientPool ------------------------------------------------------------------------------

TransientPool::~TransientPool() = default;

int TransientPool::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(slots_.size());
}

QVariant TransientPool::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || role != KindRole)
        return {};
    return int(slots_[size_t(index.row())].kind);
}

QHash<int, QByteArray> TransientPool::roleNames() const
{
    return {{KindRole, "kind"}};
}

TransientPool::SlotState TransientPool::State(int slot) const
{
    if (slot < 0 || slot >= rowCount())
        return {};
    // Copies only the SlotState part; `taken` and `view` stay private to the pool.
    return slots_[size_t(slot)];
}

int TransientPool::Take(TransientObjects::Kind kind)
{
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].taken && slots_[i].kind == kind) {
            slots_[i].taken = true;
            return int(i);
        }
    }
    // New slots go at the end and none is ever erased, so the slot numbers held by objects stay
    // valid.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    Slot slot;
    slot.kind = kind;
    slot.taken = true;
    // The end states get the kind too, because a view attached before the first Show() is handed
    // them as they are.
    slot.to.kind = kind;
    slot.from.kind = kind;
    slots_.push_back(slot);
    endInsertRows();
    return row;
}

void TransientPool::Show(int slot, const TransientObjects::Item& from, const TransientObjects::Item& to, double seconds)
{
    if (slot < 0 || slot >= rowCount())
        return;
    Slot& s = slots_[size_t(slot)];
    s.active = true;
    s.from = from;
    s.to = to;
    s.seconds = seconds > 0 ? seconds : 0;
    Tell(s);
}

void TransientPool::Release(int slot)
{
    if (slot < 0 || slot >= rowCount())
        return;
    Slot& s = slots_[size_t(slot)];
    // Cleared before the `active` check, so a slot taken but never shown is freed as well, without
    // a call to its view.
    s.taken = false;
    if (!s.active)
        return;
    s.active = false;
    Tell(s);
}

void TransientPool::ReleaseAll()
{
    for (Slot& s : slots_) {
        s.taken = false;
        if (!s.active)
            continue;
        s.active = false;
        Tell(s);
    }
}

void TransientPool::SetView(int slot, View* view)
{
    if (slot < 0 || slot >= rowCount())
        return;
    Slot& s = slots_[size_t(slot)];
    s.view = view;
    if (view) // no new motion: the view starts with the slot's current one
        view->ShowMotion(s.from, s.to, s.seconds, s.active);
}

// The pool keeps plain pointers, so a view must be dropped before it is destroyed, or the next
// Tell() would call through a dangling one.
void TransientPool::DropView(View* view)
{
    for (Slot& s : slots_)
        if (s.view == view)
            s.view = nullptr;
}

void TransientPool::Tell(Slot& slot)
{
    // Counts even without a view, so State() reveals a repeated motion with equal values.
    ++slot.motion;
    if (slot.view)
        slot.view->ShowMotion(slot.from, slot.to, slot.seconds, slot.active);
}
