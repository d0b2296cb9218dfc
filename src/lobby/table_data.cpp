#include "lobby/table_data.h"

#include "core/format.h"

#include <QSet>

#include <cmath>

namespace {
const QString kMissing = QStringLiteral("---");

QString OrMissing(const QString& text)
{
    return text.isEmpty() ? kMissing : text;
}
} // namespace

void TableData::Fill(RoomsListing::Room room, int i)
{
    data = std::move(room);
    const RoomsListing::Room& r = data;
    index = i;
    txtName = OrMissing(r.roomName);
    txtSeats = QString::number(r.playerCount) + u'/' + QString::number(r.maxPlayers);
    txtBlinds = OrMissing(r.stake);
    txtType = r.type.isEmpty() ? kMissing : r.type.toUpper();
    txtMinBuyIn = std::isfinite(r.minBuyIn) ? MyExtension::PlainNumber(r.minBuyIn) : kMissing;
    oddBackground = (i % 2) != 0;
    lockVisible = r.isPasswordProtected;
}

TableDataModel::TableDataModel(QObject* parent) : QAbstractListModel(parent) {}

int TableDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TableDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const TableData& r = at(index.row());
    switch (role) {
    case RoomIdRole: return r.data.roomId;
    case NameRole: return r.txtName;
    case SeatsRole: return r.txtSeats;
    case BlindsRole: return r.txtBlinds;
    case TypeRole: return r.txtType;
    case MinBuyInRole: return r.txtMinBuyIn;
    case OddBackgroundRole: return r.oddBackground;
    case LockRole: return r.lockVisible;
    case GpsRole: return r.data.isGPSRestriction;
    default: return {};
    }
}

QHash<int, QByteArray> TableDataModel::roleNames() const
{
    return {
        {RoomIdRole, "roomId"},     {NameRole, "name"},       {SeatsRole, "seats"},
        {BlindsRole, "blinds"},     {TypeRole, "tableType"},  {MinBuyInRole, "minBuyIn"},
        {OddBackgroundRole, "oddBackground"}, {LockRole, "locked"}, {GpsRole, "gpsRestricted"},
    };
}

const TableData* TableDataModel::GetTournamentObjIfAlreadyCreated(const QString& roomId) const
{
    const auto it = firstRowOf_.constFind(roomId);
    return it == firstRowOf_.constEnd() ? nullptr : rows_[size_t(*it)].get();
}

const TableData* TableDataModel::FindSerial(quint64 serial) const
{
    for (const auto& r : rows_) {
        if (r->serial == serial)
            return r.get();
    }
    return nullptr;
}

void TableDataModel::ReindexIds()
{
    firstRowOf_.clear();
    firstRowOf_.reserve(qsizetype(rows_.size()));
    for (int i = 0; i < count(); ++i)
        if (!firstRowOf_.contains(rows_[size_t(i)]->data.roomId))
            firstRowOf_.insert(rows_[size_t(i)]->data.roomId, i);
}

void TableDataModel::Apply(QList<RoomsListing::Room> rooms, bool* rebuilt)
{
    // The rows are kept only when every received room already has a row and the count matches;
    // otherwise the whole list is made afresh in the server's order.
    bool keep = rows_.empty() ? rooms.isEmpty() : rooms.size() == count();
    if (keep) {
        for (const auto& room : rooms) {
            if (!firstRowOf_.contains(room.roomId)) {
                keep = false;
                break;
            }
        }
    }
    if (rebuilt)
        *rebuilt = !keep && !rooms.isEmpty();
    if (!keep) {
        Rebuild(rooms);
        return;
    }
    QSet<QString> listed;
    listed.reserve(rooms.size());
    for (int i = 0; i < rooms.size(); ++i) {
        listed.insert(rooms[i].roomId);
        rows_[size_t(firstRowOf_.value(rooms[i].roomId))]->Fill(std::move(rooms[i]), i);
    }
    if (!rows_.empty())
        emit dataChanged(index(0), index(count() - 1));
    // A duplicate room id in the answer can leave a row unmatched; it goes.
    RemoveRowsNotIn(listed);
}

void TableDataModel::Rebuild(QList<RoomsListing::Room>& rooms)
{
    const int before = count();
    beginResetModel();
    rows_.clear();
    firstRowOf_.clear();
    rows_.reserve(size_t(rooms.size()));
    firstRowOf_.reserve(rooms.size());
    for (int i = 0; i < rooms.size(); ++i) {
        auto& room = rooms[i];
        // A room listed twice re-fills its first row rather than getting a second one.
        if (const auto it = firstRowOf_.constFind(room.roomId); it != firstRowOf_.constEnd()) {
            rows_[size_t(*it)]->Fill(std::move(room), i);
            continue;
        }
        firstRowOf_.insert(room.roomId, count());
        auto row = std::make_unique<TableData>();
        row->serial = nextSerial_++;
        row->Fill(std::move(room), i);
        rows_.push_back(std::move(row));
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void TableDataModel::RemoveOtherTournaments(const QList<RoomsListing::Room>& rooms)
{
    if (rooms.isEmpty()) {
        Clear();
        return;
    }
    QSet<QString> listed;
    listed.reserve(rooms.size());
    for (const auto& room : rooms)
        listed.insert(room.roomId);
    RemoveRowsNotIn(listed);
}

void TableDataModel::RemoveRowsNotIn(const QSet<QString>& listed)
{
    bool removed = false;
    for (int i = count() - 1; i >= 0; --i) {
        if (listed.contains(rows_[size_t(i)]->data.roomId))
            continue;
        beginRemoveRows({}, i, i);
        rows_.erase(rows_.begin() + i);
        endRemoveRows();
        removed = true;
    }
    if (removed) {
        ReindexIds();
        emit countChanged();
    }
}

void TableDataModel::Clear()
{
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    firstRowOf_.clear();
    endResetModel();
    emit countChanged();
}
