/*
 * Presents a vector of QObjects as a flat list model, reading each cell through the row type's
 * meta-object. Role numbers follow property positions, so roleNames and data have to share the
 * RoleOf mapping. Changes to the vector happen between the model's begin and end calls, and
 * countChanged follows once the new count is in place.
 */
#include "shell/row_model.h"

#include <QMetaProperty>
#include <QQmlEngine>

namespace {
constexpr int kRowRole = Qt::UserRole;
// Role of the row type's property number i (counted from its first own property).
constexpr int RoleOf(int i) { return Qt::UserRole + 1 + i; }
} // namespace

RowObjectModel::RowObjectModel(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent), rowType_(rowType)
{
}

RowObjectModel::~RowObjectModel() = default;

int RowObjectModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant RowObjectModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    QObject* row = object(index.row());
    if (role == kRowRole)
        return QVariant::fromValue(row);
    // QObject has one property, objectName, so Qt::UserRole + 2 gives 1 + 1 = 2, the row type's
    // second own property. Built-in roles such as Qt::DisplayRole lie below RoleOf(0) and yield an
    // empty QVariant.
    const int property = QObject::staticMetaObject.propertyCount() + (role - RoleOf(0));
    if (role < RoleOf(0) || property >= rowType_.propertyCount())
        return {};
    return rowType_.property(property).read(row);
}

QHash<int, QByteArray> RowObjectModel::roleNames() const
{
    QHash<int, QByteArray> names{{kRowRole, "row"}};
    const int first = QObject::staticMetaObject.propertyCount();
    for (int p = first; p < rowType_.propertyCount(); ++p)
        names.insert(RoleOf(p - first), rowType_.property(p).name());
    return names;
}

void RowObjectModel::AppendObject(std::unique_ptr<QObject> row)
{
    const int at = count();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    emit countChanged();
}

void RowObjectModel::AppendObjects(std::vector<std::unique_ptr<QObject>> rows)
{
    // An empty batch would give beginInsertRows a last row before its first.
    if (rows.empty())
        return;
    for (const auto& r : rows)
        QQmlEngine::setObjectOwnership(r.get(), QQmlEngine::CppOwnership); // never the view's to collect
    const int first = count();
    // The last index is inclusive: three rows added to five are 5 to 7.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (auto& r : rows)
        rows_.push_back(std::move(r));
    endInsertRows();
    emit countChanged();
}

void RowObjectModel::Clear()
{
    if (rows_.empty())
        return;
    beginResetModel();
    // The view lets go of the rows in endResetModel; they are destroyed after it.
    std::vector<std::unique_ptr<QObject>> gone = std::move(rows_);
    // Makes count() 0 before endResetModel, when views ask again.
    rows_.clear();
    endResetModel();
    emit countChanged();
}
