#include "table/transient_objects.h"

TransientObjects::TransientObjects(Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), scheduler_(scheduler)
{
}

TransientObjects::~TransientObjects() { scheduler_.CancelOwner(this); }

int TransientObjects::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TransientObjects::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const auto& [id, item] = items_[size_t(index.row())];
    switch (role) {
    case KindRole: return int(item.kind);
    case XRole: return item.pos.x();
    case YRole: return item.pos.y();
    case TextRole: return item.text;
    case SourceRole: return item.source;
    case OpacityRole: return item.opacity;
    case ScaleRole: return item.scale;
    case AngleRole: return item.angle;
    case IdRole: return id;
    default: return {};
    }
}

QHash<int, QByteArray> TransientObjects::roleNames() const
{
    return {{KindRole, "kind"}, {XRole, "posX"}, {YRole, "posY"}, {TextRole, "text"}, {SourceRole, "source"}, {OpacityRole, "itemOpacity"}, {ScaleRole, "itemScale"}, {AngleRole, "itemAngle"}, {IdRole, "objectId"}};
}

int TransientObjects::Row(int id) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == id)
            return int(i);
    return -1;
}

void TransientObjects::Changed(int row, QList<int> roles)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
}

int TransientObjects::Add(const Item& item)
{
    const int id = nextId_++;
    beginInsertRows({}, count(), count());
    items_.emplace_back(id, item);
    endInsertRows();
    emit countChanged();
    return id;
}

TransientObjects::Item TransientObjects::Get(int id) const
{
    const int row = Row(id);
    return row < 0 ? Item{} : items_[size_t(row)].second;
}

void TransientObjects::Update(int id, const Item& item)
{
    const int row = Row(id);
    if (row < 0)
        return;
    items_[size_t(row)].second = item;
    Changed(row, {});
}

void TransientObjects::Move(int id, QPointF pos)
{
    const int row = Row(id);
    if (row < 0)
        return;
    items_[size_t(row)].second.pos = pos;
    Changed(row, {XRole, YRole});
}

void TransientObjects::SetOpacity(int id, double opacity)
{
    const int row = Row(id);
    if (row < 0)
        return;
    items_[size_t(row)].second.opacity = opacity;
    Changed(row, {OpacityRole});
}

void TransientObjects::SetText(int id, const QString& text)
{
    const int row = Row(id);
    if (row < 0)
        return;
    items_[size_t(row)].second.text = text;
    Changed(row, {TextRole});
}

void TransientObjects::Remove(int id)
{
    const int row = Row(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    items_.erase(items_.begin() + row);
    endRemoveRows();
    emit countChanged();
}

void TransientObjects::Clear()
{
    scheduler_.CancelOwner(this);
    if (items_.empty())
        return;
    beginResetModel();
    items_.clear();
    endResetModel();
    emit countChanged();
}

Scheduler::Sequence TransientObjects::Fly(int id, QPointF to, double seconds)
{
    const QPointF from = Get(id).pos;
    const double start = scheduler_.Now();
    while (Exists(id)) {
        const double t = seconds > 0 ? (scheduler_.Now() - start) / seconds : 1.0;
        if (t >= 1.0) {
            Move(id, to);
            co_return;
        }
        Move(id, from + (to - from) * t);
        co_await Scheduler::NextFrame{};
    }
}

Scheduler::Id TransientObjects::StartFlight(int id, QPointF to, double seconds)
{
    return scheduler_.Run(this, Fly(id, to, seconds));
}
