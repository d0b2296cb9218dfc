#include "lobby/table_data.h"

#include "core/format.h"

#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <tuple>
#include <type_traits>

namespace {
using Room = RoomsListing::Room;

const QString kMissing = QStringLiteral("---");

// A change of the row set is shown to the view as row removals, moves and insertions while it
// takes at most this many of them; past that one model reset is cheaper for the view.
constexpr int kMostRowSteps = 32;

QString OrMissing(const QString& text)
{
    return text.isEmpty() ? kMissing : text;
}

QString NameText(const Room& r)
{
    return OrMissing(r.roomName);
}

QString SeatsText(const Room& r)
{
    return QString::number(r.playerCount) + u'/' + QString::number(r.maxPlayers);
}

QString BlindsText(const Room& r)
{
    return OrMissing(r.stake);
}

QString TypeText(const Room& r)
{
    return r.type.isEmpty() ? kMissing : r.type.toUpper();
}

QString MinBuyInText(const Room& r)
{
    return std::isfinite(r.minBuyIn) ? MyExtension::PlainNumber(r.minBuyIn) : kMissing;
}

// The model's roles as bits, one per role.
using RoleMask = quint32;

constexpr RoleMask Bit(TableDataModel::Role role)
{
    return RoleMask(1) << (role - TableDataModel::RoomIdRole);
}

// Marks a row whose record changed only in fields that no role shows (the pot, the status):
// the row is signalled without naming roles, since its record is what a tap hands on.
constexpr RoleMask kRecordOnly = RoleMask(1) << 31;

QList<int> RolesOf(RoleMask mask)
{
    QList<int> roles;
    if (mask & kRecordOnly)
        return roles; // all roles
    for (int role = TableDataModel::RoomIdRole; mask; ++role, mask >>= 1)
        if (mask & 1)
            roles.append(role);
    return roles;
}

// The same number, bit for bit: the same value always gives the same text (NaN included).
bool SameNumber(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The same text, code unit for code unit (cheaper than the general comparison for the short
// texts of a record).
bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size()
           && (a.constData() == b.constData()
               || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

template <class T>
bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, double>)
        return SameNumber(a, b);
    else if constexpr (std::is_same_v<T, QString>)
        return SameText(a, b);
    else
        return a == b;
}

// Every field of the record, those no role shows included.
bool SameRecord(const Room& a, const Room& b)
{
    return std::apply([&](const auto&... field) { return (SameValue(a.*(field.member), b.*(field.member)) && ...); },
                      Room::fields);
}

// Fills a row that already shows this room's table with the room's new record, listed at
// position `i`. Only the texts whose inputs differ are made again; returns the roles that show
// something else now.
RoleMask Refill(TableData& row, Room&& room, int i)
{
    using M = TableDataModel;
    const Room& old = row.data;
    RoleMask changed = 0;
    if (!SameText(room.roomName, old.roomName))
        changed |= Bit(M::NameRole);
    if (room.playerCount != old.playerCount || room.maxPlayers != old.maxPlayers)
        changed |= Bit(M::SeatsRole);
    if (!SameText(room.stake, old.stake))
        changed |= Bit(M::BlindsRole);
    if (!SameText(room.type, old.type))
        changed |= Bit(M::TypeRole);
    if (!SameNumber(room.minBuyIn, old.minBuyIn))
        changed |= Bit(M::MinBuyInRole);
    if (room.isPasswordProtected != old.isPasswordProtected)
        changed |= Bit(M::LockRole);
    if (room.isGPSRestriction != old.isGPSRestriction)
        changed |= Bit(M::GpsRole);
    const bool odd = (i % 2) != 0;
    if (odd != row.oddBackground)
        changed |= Bit(M::OddBackgroundRole);
    if (!changed) {
        if (SameRecord(room, old)) {
            row.index = i; // the same record: nothing else to take over
            return 0;
        }
        changed = kRecordOnly;
    }

    // The row keeps the new record whole: fields it does not show (pot, status, limits) are
    // what the table screen is handed when the row is tapped.
    row.data = std::move(room);
    row.index = i;
    const Room& r = row.data;
    if (changed & Bit(M::NameRole))
        row.txtName = NameText(r);
    if (changed & Bit(M::SeatsRole))
        row.txtSeats = SeatsText(r);
    if (changed & Bit(M::BlindsRole))
        row.txtBlinds = BlindsText(r);
    if (changed & Bit(M::TypeRole))
        row.txtType = TypeText(r);
    if (changed & Bit(M::MinBuyInRole))
        row.txtMinBuyIn = MinBuyInText(r);
    row.oddBackground = odd;
    row.lockVisible = r.isPasswordProtected;
    return changed;
}

// Marks the entries of `values` that form one longest strictly increasing subsequence.
std::vector<char> LongestIncreasing(const std::vector<int>& values)
{
    const int n = int(values.size());
    std::vector<char> in(size_t(n), 0);
    if (std::is_sorted(values.begin(), values.end())) {
        std::fill(in.begin(), in.end(), 1);
        return in;
    }
    // tails[k]: the entry ending the best increasing run of length k + 1 found so far.
    std::vector<int> tails, before(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[size_t(i)],
                                         [&](int entry, int v) { return values[size_t(entry)] < v; });
        if (at != tails.begin())
            before[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[size_t(i)])
        in[size_t(i)] = 1;
    return in;
}
} // namespace

void TableData::Fill(RoomsListing::Room room, int i)
{
    data = std::move(room);
    const RoomsListing::Room& r = data;
    index = i;
    txtName = NameText(r);
    txtSeats = SeatsText(r);
    txtBlinds = BlindsText(r);
    txtType = TypeText(r);
    txtMinBuyIn = MinBuyInText(r);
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
        {RoomIdRole, "roomId"},
        {NameRole, "name"},
        {SeatsRole, "seats"},
        {BlindsRole, "blinds"},
        {TypeRole, "tableType"},
        {MinBuyInRole, "minBuyIn"},
        {OddBackgroundRole, "oddBackground"},
        {LockRole, "locked"},
        {GpsRole, "gpsRestricted"},
    };
}

const TableData* TableDataModel::GetTournamentObjIfAlreadyCreated(const QString& roomId) const
{
    // Room ids are unique among the rows, so the first row showing one is its only row.
    return rowOf_.value(roomId, nullptr);
}

const TableData* TableDataModel::FindSerial(quint64 serial) const
{
    for (const auto& r : rows_) {
        if (r->serial == serial)
            return r.get();
    }
    return nullptr;
}

void TableDataModel::Renumber(size_t from)
{
    for (size_t r = from; r < rows_.size(); ++r)
        rows_[r]->position = int(r);
}

std::unique_ptr<TableData> TableDataModel::NewRow(RoomsListing::Room&& room, int i)
{
    auto row = std::make_unique<TableData>();
    row->serial = nextSerial_++;
    row->Fill(std::move(room), i);
    return row;
}

void TableDataModel::EmitChanged(const std::vector<quint32>& changed)
{
    // One signal per run of neighbouring changed rows, naming the roles changed in that run.
    const int n = int(changed.size());
    for (int first = 0; first < n;) {
        if (!changed[size_t(first)]) {
            ++first;
            continue;
        }
        RoleMask roles = 0;
        int last = first;
        for (; last < n && changed[size_t(last)]; ++last)
            roles |= changed[size_t(last)];
        emit dataChanged(index(first), index(last - 1), RolesOf(roles));
        first = last;
    }
}

void TableDataModel::Apply(QList<RoomsListing::Room> rooms, bool* rebuilt)
{
    const int before = count();
    if (rebuilt)
        *rebuilt = false;
    if (rooms.isEmpty()) {
        Clear();
        return;
    }
    // The rows are kept where they are only when the count matches and every received room
    // already has a row; otherwise they are brought into the server's order.
    if (rooms.size() == before && RefillSameSet(rooms))
        return;
    if (rebuilt)
        *rebuilt = true;
    ApplyNewSet(rooms);
    if (count() != before)
        emit countChanged();
}

bool TableDataModel::RefillSameSet(QList<RoomsListing::Room>& rooms)
{
    const int n = count();
    // The received position each row shows: the last listing of its room.
    // A server that lists its tables in the same order as before (the usual case) needs no
    // lookup: the row at the room's position already shows it.
    std::vector<int> listedAt(size_t(n), -1);
    for (int i = 0; i < rooms.size(); ++i) {
        const QString& id = rooms.at(i).roomId;
        if (i < n && SameText(rows_[size_t(i)]->data.roomId, id)) {
            listedAt[size_t(i)] = i;
            continue;
        }
        const TableData* row = rowOf_.value(id, nullptr);
        if (!row)
            return false;
        listedAt[size_t(row->position)] = i;
    }
    std::vector<quint32> changed(size_t(n), 0);
    bool unlisted = false;
    for (int r = 0; r < n; ++r) {
        const int i = listedAt[size_t(r)];
        if (i < 0)
            unlisted = true;
        else
            changed[size_t(r)] = Refill(*rows_[size_t(r)], std::move(rooms[i]), i);
    }
    EmitChanged(changed);
    // A room listed twice takes the place of another one, whose row goes.
    if (unlisted) {
        std::vector<char> drop(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            drop[size_t(r)] = listedAt[size_t(r)] < 0;
        RemoveRows(drop);
    }
    return true;
}

void TableDataModel::ApplyNewSet(QList<RoomsListing::Room>& rooms)
{
    // The rows wanted, in the server's order: one per room id where it is first listed, filled
    // with its last listing (a room listed twice gets one row). Present rows are found by
    // position while the list runs as before, and by lookup where it does not.
    const int n = count();
    std::vector<int> target(size_t(n), -1); // per present row: its row in the new list, -1 when it goes
    std::vector<TableData*> existing;       // per new row: the present row that goes there, or null
    std::vector<int> listedAt;              // per new row: the received room it shows
    existing.reserve(size_t(rooms.size()));
    listedAt.reserve(size_t(rooms.size()));
    QHash<QString, int> added; // rooms without a row: their new row
    int cursor = 0;
    for (int i = 0; i < rooms.size(); ++i) {
        const QString& id = rooms.at(i).roomId;
        TableData* row = cursor < n && SameText(rows_[size_t(cursor)]->data.roomId, id) ? rows_[size_t(cursor)].get()
                                                                                        : rowOf_.value(id, nullptr);
        if (row) {
            cursor = row->position + 1;
            int& to = target[size_t(row->position)];
            if (to < 0) {
                to = int(listedAt.size());
                existing.push_back(row);
                listedAt.push_back(i);
            } else {
                listedAt[size_t(to)] = i;
            }
            continue;
        }
        const qsizetype known = added.size();
        int& slot = added[id];
        if (added.size() != known) {
            slot = int(listedAt.size());
            existing.push_back(nullptr);
            listedAt.push_back(i);
        } else {
            listedAt[size_t(slot)] = i;
        }
    }
    const int t = int(listedAt.size());

    std::vector<int> order; // the new rows of the staying rows, in their present order
    order.reserve(size_t(std::min(n, t)));
    int removals = 0;
    for (int r = 0; r < n; ++r) {
        if (target[size_t(r)] >= 0)
            order.push_back(target[size_t(r)]);
        else if (r == 0 || target[size_t(r - 1)] >= 0)
            ++removals;
    }
    int insertions = 0;
    for (int j = 0; j < t; ++j)
        if (!existing[size_t(j)] && (j == 0 || existing[size_t(j - 1)]))
            ++insertions;
    // The staying rows of one longest run already in the server's order stay put; each of the
    // others is moved once.
    const std::vector<char> inOrder = LongestIncreasing(order);
    std::vector<char> settled(size_t(t), 0);
    int moves = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        settled[size_t(order[k])] = inOrder[k];
        moves += !inOrder[k];
    }

    // The rooms that go leave the lookup before their rows do; new rows join it as they are made.
    // When most rooms come or go, the lookup is made afresh at the end instead (empty meanwhile).
    const int gone = n - int(order.size());
    const int fresh = t - int(order.size());
    const bool relink = 2 * (gone + fresh) > n + t;
    if (relink) {
        rowOf_.clear();
    } else {
        for (int r = 0; r < n; ++r)
            if (target[size_t(r)] < 0)
                rowOf_.remove(rows_[size_t(r)]->data.roomId);
    }
    const auto newRow = [&](int j) {
        auto row = NewRow(std::move(rooms[listedAt[size_t(j)]]), listedAt[size_t(j)]);
        if (!relink)
            rowOf_.insert(row->data.roomId, row.get());
        return row;
    };
    const auto relinkAll = [&] {
        if (!relink)
            return;
        rowOf_.reserve(qsizetype(rows_.size()));
        for (const auto& row : rows_)
            rowOf_.insert(row->data.roomId, row.get());
    };

    if (removals + moves + insertions > kMostRowSteps) {
        beginResetModel();
        std::vector<std::unique_ptr<TableData>> next(static_cast<size_t>(t));
        for (int r = 0; r < n; ++r)
            if (target[size_t(r)] >= 0)
                next[size_t(target[size_t(r)])] = std::move(rows_[size_t(r)]);
        for (int j = 0; j < t; ++j) {
            const int i = listedAt[size_t(j)];
            if (next[size_t(j)])
                Refill(*next[size_t(j)], std::move(rooms[i]), i);
            else
                next[size_t(j)] = newRow(j);
        }
        rows_ = std::move(next);
        Renumber(0);
        relinkAll();
        endResetModel();
        return;
    }

    // Rows whose room is gone, a run at a time from the end.
    for (int r = n - 1; r >= 0;) {
        if (target[size_t(r)] >= 0) {
            --r;
            continue;
        }
        const int last = r;
        while (r >= 0 && target[size_t(r)] < 0)
            --r;
        beginRemoveRows({}, r + 1, last);
        rows_.erase(rows_.begin() + (r + 1), rows_.begin() + (last + 1));
        endRemoveRows();
    }

    // Staying rows out of order, each moved right behind the row the server lists before it.
    const auto positionOf = [&](const TableData* row) {
        return int(std::find_if(rows_.begin(), rows_.end(), [&](const auto& p) { return p.get() == row; })
                   - rows_.begin());
    };
    const TableData* previous = nullptr;
    for (int j = 0; j < t; ++j) {
        const TableData* row = existing[size_t(j)];
        if (!row)
            continue;
        if (!settled[size_t(j)]) {
            const int from = positionOf(row);
            const int to = previous ? positionOf(previous) + 1 : 0;
            if (to != from && to != from + 1) {
                beginMoveRows({}, from, from, {}, to);
                if (from < to)
                    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to);
                else
                    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
                endMoveRows();
            }
        }
        previous = row;
    }

    // New rooms, a run of neighbours at a time, where the server lists them.
    for (int j = 0; j < t;) {
        if (existing[size_t(j)]) {
            ++j;
            continue;
        }
        const int first = j;
        std::vector<std::unique_ptr<TableData>> made;
        for (; j < t && !existing[size_t(j)]; ++j)
            made.push_back(newRow(j));
        beginInsertRows({}, first, j - 1);
        rows_.insert(rows_.begin() + first, std::make_move_iterator(made.begin()),
                     std::make_move_iterator(made.end()));
        endInsertRows();
    }
    relinkAll();

    // The staying rows take their new records; a row's position (and so its background) may
    // have changed with the rows before it.
    std::vector<quint32> changed(size_t(t), 0);
    for (int j = 0; j < t; ++j) {
        rows_[size_t(j)]->position = j;
        if (existing[size_t(j)])
            changed[size_t(j)] = Refill(*rows_[size_t(j)], std::move(rooms[listedAt[size_t(j)]]), listedAt[size_t(j)]);
    }
    EmitChanged(changed);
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
    std::vector<char> drop(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r)
        drop[r] = !listed.contains(rows_[r]->data.roomId);
    RemoveRows(drop);
}

void TableDataModel::RemoveRows(const std::vector<char>& drop)
{
    int runs = 0, dropped = 0;
    size_t first = drop.size();
    for (size_t r = 0; r < drop.size(); ++r) {
        if (!drop[r])
            continue;
        ++dropped;
        runs += r == 0 || !drop[r - 1] ? 1 : 0;
        first = std::min(first, r);
        rowOf_.remove(rows_[r]->data.roomId);
    }
    if (!dropped)
        return;
    if (runs > kMostRowSteps) {
        beginResetModel();
        std::vector<std::unique_ptr<TableData>> kept;
        kept.reserve(rows_.size() - size_t(dropped));
        for (size_t r = 0; r < rows_.size(); ++r)
            if (!drop[r])
                kept.push_back(std::move(rows_[r]));
        rows_ = std::move(kept);
        Renumber(first);
        endResetModel();
    } else {
        for (int r = int(drop.size()) - 1; r >= 0;) {
            if (!drop[size_t(r)]) {
                --r;
                continue;
            }
            const int last = r;
            while (r >= 0 && drop[size_t(r)])
                --r;
            beginRemoveRows({}, r + 1, last);
            rows_.erase(rows_.begin() + (r + 1), rows_.begin() + (last + 1));
            endRemoveRows();
        }
        Renumber(first);
    }
    emit countChanged();
}

void TableDataModel::Clear()
{
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    rowOf_.clear();
    endResetModel();
    emit countChanged();
}
