#pragma once
// The rows of the cash-table list.
//
// `TableData` is one row: the room record it shows and the texts drawn from it. `TableDataModel`
// holds the rows and hands them to the QML list as a model. A refresh that returns the same set
// of rooms re-fills the rows in place, in the order they were made; a change of the set brings
// the rows into the server's order by removing, moving and inserting rows (one reset when that
// would take many steps). Either way a row that stays keeps its object, the view its delegates
// and its scroll position, and only rows whose record changed are signalled, naming the roles
// whose shown value changed.
#include "core/records/room.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

struct TableData {
    // Identifies this row object for its whole life: a row keeps it while its room stays
    // listed; a room that leaves the list and comes back gets a new row.
    quint64 serial = 0;
    RoomsListing::Room data;
    int index = 0;
    int position = 0; // the row it stands at in its model (kept by the model)

    QString txtName;
    QString txtSeats;
    QString txtBlinds;
    QString txtType;
    QString txtMinBuyIn;
    bool oddBackground = false; // the second of the two row backgrounds
    bool lockVisible = false;

    // Fills the row with `room` shown at position `i` of the server's list.
    void Fill(RoomsListing::Room room, int i);
};

class TableDataModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RoomIdRole = Qt::UserRole + 1,
        NameRole,
        SeatsRole,
        BlindsRole,
        TypeRole,
        MinBuyInRole,
        OddBackgroundRole,
        LockRole,
        GpsRole,
    };

    explicit TableDataModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const TableData& at(int row) const { return *rows_[size_t(row)]; }
    // The first row whose record has `roomId`; null when none.
    const TableData* GetTournamentObjIfAlreadyCreated(const QString& roomId) const;
    // The row with this serial; null when it was removed.
    const TableData* FindSerial(quint64 serial) const;

    // Brings the rows in line with a received list (absent and empty lists alike remove every
    // row). `rebuilt` tells whether the set of rooms changed, so that the rows now stand in the
    // server's order.
    // The rooms are taken over by the rows.
    void Apply(QList<RoomsListing::Room> rooms, bool* rebuilt = nullptr);
    // Removes rows whose room is not in `rooms`; all of them when `rooms` is empty.
    void RemoveOtherTournaments(const QList<RoomsListing::Room>& rooms);
    void Clear();

signals:
    void countChanged();

private:
    bool RefillSameSet(QList<RoomsListing::Room>& rooms);
    void ApplyNewSet(QList<RoomsListing::Room>& rooms);
    void RemoveRows(const std::vector<char>& drop);
    void EmitChanged(const std::vector<quint32>& changedRoles);
    std::unique_ptr<TableData> NewRow(RoomsListing::Room&& room, int i);
    void Renumber(size_t from);

    std::vector<std::unique_ptr<TableData>> rows_;
    QHash<QString, TableData*> rowOf_; // roomId -> its row (room ids are unique among the rows)
    quint64 nextSerial_ = 1;
};
