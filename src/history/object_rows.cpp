/*
 * Serves a list of owned QObjects to views, with the properties declared by the row type as roles.
 * roleNames and data share one numbering: the object itself comes first, then its own properties
 * in declaration order. Appending and clearing wrap each change of rows_ in the model's begin and
 * end calls and emit countChanged afterwards.
 */
#include "history/object_rows.h"

#include <QMetaProperty>

namespace {
constexpr int kRowRole = Qt::UserRole;
}

ObjectRows::ObjectRows(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent), rowType_(rowType)
{
}

ObjectRows::~ObjectRows() = default;

int ObjectRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ObjectRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    QObject* row = rows_[size_t(index.row())].get();
    if (role == kRowRole)
        return QVariant::fromValue(row);
    // Inverse of the numbering in roleNames. With an offset of 1 (only objectName inherited),
    // kRowRole + 2 gives property 2, the type's second own one. Built-in roles such as
    // Qt::DisplayRole fall below the offset and yield an empty value.
    const int property = role - kRowRole - 1 + rowType_.propertyOffset();
    if (property < rowType_.propertyOffset() || property >= rowType_.propertyCount())
        return {};
    return rowType_.property(property).read(row);
}

QHash<int, QByteArray> ObjectRows::roleNames() const
{
    QHash<int, QByteArray> names{{kRowRole, QByteArrayLiteral("row")}};
    for (int i = rowType_.propertyOffset(); i < rowType_.propertyCount(); ++i)
        names.insert(kRowRole + 1 + i - rowType_.propertyOffset(), rowType_.property(i).name());
    return names;
}

void ObjectRows::AppendObject(std::unique_ptr<QObject> row)
{
    const int at = count();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    emit countChanged();
}

void ObjectRows::AppendObjects(std::vector<std::unique_ptr<QObject>> rows)
{
    if (rows.empty())
        return;
    const int at = count();
    // The last row is inclusive: two rows added to three are 3 to 4. An empty batch would give a
    // last row before the first, hence the early return.
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    for (auto& row : rows)
        rows_.push_back(std::move(row));
    endInsertRows();
    emit countChanged();
}

void ObjectRows::Clear()
{
    if (rows_.empty())
        return;
    beginResetModel();
    // Moved out first: a row's destruction must not find itself still in the model.
    std::vector<std::unique_ptr<QObject>> gone;
    gone.swap(rows_);
    endResetModel();
    gone.clear();
    emit countChanged();
}
