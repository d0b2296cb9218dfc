#pragma once
// The rows of a list screen (news, leaderboard, purchase history, the hand history and its
// replay sheet) for a QML list view.
//
// Each row is a QObject of one type whose properties are the model's roles, by name (a delegate
// reads `model.title`), and the role `row` is the row object itself, for the row's own taps
// (`model.row.NewsListDetailPanelOpen()`). The model owns its rows: clearing destroys them.
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QObject>

#include <memory>
#include <vector>
#include <QtQml/qqmlregistration.h>

class RowObjectModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `rowType` is the type of every row: its own properties (not QObject's) are the roles.
    explicit RowObjectModel(const QMetaObject& rowType, QObject* parent = nullptr);
    ~RowObjectModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    QObject* object(int row) const { return rows_[size_t(row)].get(); }

    // Adds one row after the last; several rows, in their order, as one insertion.
    void AppendObject(std::unique_ptr<QObject> row);
    void AppendObjects(std::vector<std::unique_ptr<QObject>> rows);
    // Destroys every row.
    void Clear();

signals:
    void countChanged();

private:
    const QMetaObject& rowType_;
    std::vector<std::unique_ptr<QObject>> rows_;
};

// The same with the row type named, for the presenters and tests that read rows.
template <class Row>
class RowList final : public RowObjectModel {
public:
    explicit RowList(QObject* parent = nullptr) : RowObjectModel(Row::staticMetaObject, parent) {}

    Row* at(int row) const { return static_cast<Row*>(object(row)); }
    Row& Append(std::unique_ptr<Row> row)
    {
        Row& added = *row;
        AppendObject(std::move(row));
        return added;
    }

    void Append(std::vector<std::unique_ptr<Row>> rows)
    {
        std::vector<std::unique_ptr<QObject>> objects;
        objects.reserve(rows.size());
        for (auto& r : rows)
            objects.push_back(std::move(r));
        AppendObjects(std::move(objects));
    }
};
