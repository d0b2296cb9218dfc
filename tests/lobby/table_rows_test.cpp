// The cash rows through their model signals, as a list view follows them: which rows a refresh
// keeps, inserts, removes or moves, which rows and roles it reports changed, and that the list
// on screen keeps its delegates and its place when the set of tables changes.
#include "lobby_fixture.h"

#include "lobby/table_data.h"
#include "support/quick_view.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

namespace {

using Room = RoomsListing::Room;
using M = TableDataModel;

Room MakeRoom(const QString& id, int players = 3)
{
    Room r;
    r.roomId = id;
    r.roomName = QStringLiteral("Table ") + id;
    r.stake = QStringLiteral("1/2");
    r.type = QStringLiteral("no_limit");
    r.playerCount = players;
    r.maxPlayers = 9;
    r.minBuyIn = 40;
    r.pot = 0;
    return r;
}

QList<Room> Rooms(const QStringList& ids)
{
    QList<Room> rooms;
    for (const QString& id : ids)
        rooms << MakeRoom(id);
    return rooms;
}

QStringList Ids(const char* spaced)
{
    return QString::fromUtf8(spaced).split(u' ', Qt::SkipEmptyParts);
}

// Follows the model only through its signals, the way a view does, and checks it against the
// model's rules on every signal (QAbstractItemModelTester).
class Follower {
public:
    struct Change {
        int first;
        int last;
        QList<int> roles;
    };

    explicit Follower(TableDataModel& model) : model_(model)
    {
        previous_ = qInstallMessageHandler(&Follower::Collect);
        tester_ = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        Reset();
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] {
            ++resets;
            Reset();
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            ++inserts;
            for (int r = first; r <= last; ++r)
                ids.insert(r, IdAt(r));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            ++removals;
            ids.remove(first, last - first + 1);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int before) {
                             ++moves;
                             const QStringList moved = ids.mid(first, last - first + 1);
                             ids.remove(first, moved.size());
                             const int at = before > last ? before - int(moved.size()) : before;
                             for (int k = 0; k < moved.size(); ++k)
                                 ids.insert(at + k, moved[k]);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                             changes.push_back({a.row(), b.row(), roles});
                         });
    }

    ~Follower() { qInstallMessageHandler(previous_); }

    void Forget()
    {
        resets = inserts = removals = moves = 0;
        changes.clear();
    }

    // What the follower saw matches the rows, every row's texts are those of its record, each
    // room is found at its row, and the model kept its rules.
    void ExpectInStep() const
    {
        QStringList actual;
        for (int r = 0; r < model_.count(); ++r) {
            actual << model_.at(r).data.roomId;
            EXPECT_EQ(model_.GetTournamentObjIfAlreadyCreated(actual.back()), &model_.at(r)) << "row " << r;
        }
        EXPECT_EQ(ids, actual);
        for (int r = 0; r < model_.count(); ++r) {
            const TableData& row = model_.at(r);
            TableData fresh;
            fresh.Fill(row.data, row.index);
            EXPECT_EQ(row.txtName, fresh.txtName) << "row " << r;
            EXPECT_EQ(row.txtSeats, fresh.txtSeats) << "row " << r;
            EXPECT_EQ(row.txtBlinds, fresh.txtBlinds) << "row " << r;
            EXPECT_EQ(row.txtType, fresh.txtType) << "row " << r;
            EXPECT_EQ(row.txtMinBuyIn, fresh.txtMinBuyIn) << "row " << r;
            EXPECT_EQ(row.oddBackground, fresh.oddBackground) << "row " << r;
            EXPECT_EQ(row.lockVisible, fresh.lockVisible) << "row " << r;
        }
        EXPECT_TRUE(Broken().isEmpty()) << Broken().join(u'\n').toStdString();
    }

    QStringList ids;
    int resets = 0, inserts = 0, removals = 0, moves = 0;
    std::vector<Change> changes;

private:
    QString IdAt(int r) const { return model_.data(model_.index(r), M::RoomIdRole).toString(); }
    void Reset()
    {
        ids.clear();
        for (int r = 0; r < model_.rowCount(); ++r)
            ids << IdAt(r);
    }
    static QStringList& Broken()
    {
        static QStringList messages;
        return messages;
    }
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && context.category && QByteArray(context.category) == "qt.modeltest")
            Broken() << text;
    }

    TableDataModel& model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    QtMessageHandler previous_ = nullptr;
};

std::map<QString, quint64> Serials(const TableDataModel& model)
{
    std::map<QString, quint64> serials;
    for (int r = 0; r < model.count(); ++r)
        serials[model.at(r).data.roomId] = model.at(r).serial;
    return serials;
}

TEST(TableRows, ARefreshKeepsInsertsRemovesOrMovesRowsAsTheSetChanged)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* rows; // the rows afterwards
        int inserts, removals, moves;
        bool reset;
    };
    const std::vector<Case> cases = {
        {"the same tables", "a b c d", "a b c d", "a b c d", 0, 0, 0, false},
        {"the same tables in another order stay where they are", "a b c d", "d a b c", "a b c d", 0, 0, 0, false},
        {"one added in the middle", "a b c d", "a b x c d", "a b x c d", 1, 0, 0, false},
        {"neighbours added at the front", "a b", "x y a b", "x y a b", 1, 0, 0, false},
        {"one removed", "a b c d", "a c d", "a c d", 0, 1, 0, false},
        {"a run removed", "a b c d e", "a e", "a e", 0, 1, 0, false},
        {"one swapped for another", "a b c", "a x c", "a x c", 1, 1, 0, false},
        {"one added and another moved", "a b c d e", "e a b x c d", "e a b x c d", 1, 0, 1, false},
        {"added, removed and reordered", "a b c d e", "e b x d a", "e b x d a", 1, 1, 2, false},
        {"reversed with one more", "a b c d", "x d c b a", "x d c b a", 1, 0, 3, false},
        {"another set", "a b c", "x y", "x y", 1, 1, 0, false},
        {"from no rows", "", "a b c", "a b c", 1, 0, 0, false},
        {"a room listed twice, one more than before", "a", "x x y", "x y", 1, 1, 0, false},
        {"a room listed twice in a list of the same length", "a b c", "a a b", "a b", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDataModel model;
        model.Apply(Rooms(Ids(c.before)));
        const auto before = Serials(model);
        Follower follower(model);
        follower.ExpectInStep();

        model.Apply(Rooms(Ids(c.after)));
        follower.ExpectInStep();
        EXPECT_EQ(follower.ids, Ids(c.rows));
        EXPECT_EQ(follower.inserts, c.inserts);
        EXPECT_EQ(follower.removals, c.removals);
        EXPECT_EQ(follower.moves, c.moves);
        EXPECT_EQ(follower.resets, c.reset ? 1 : 0);
        // A room that stays keeps its row; a room new to the list gets a new one.
        for (const auto& [id, serial] : Serials(model)) {
            if (before.count(id))
                EXPECT_EQ(serial, before.at(id)) << id.toStdString();
            else
                for (const auto& [_, old] : before)
                    EXPECT_NE(serial, old) << id.toStdString();
        }
        EXPECT_EQ(model.count(), Ids(c.rows).size());
    }
}

TEST(TableRows, ARoomListedTwiceShowsItsLastListing)
{
    TableDataModel model;
    QList<Room> rooms = {MakeRoom(QStringLiteral("x"), 1), MakeRoom(QStringLiteral("y")), MakeRoom(QStringLiteral("x"), 5)};
    model.Apply(rooms);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.at(0).data.roomId, QStringLiteral("x"));
    EXPECT_EQ(model.at(0).txtSeats, QStringLiteral("5/9"));
    EXPECT_EQ(model.at(0).index, 2);
    EXPECT_FALSE(model.at(0).oddBackground);

    // The same list again (its length differs from the rows' count, so it counts as a changed
    // set): nothing moves, and the row shows the new last listing.
    Follower follower(model);
    rooms[2].playerCount = 6;
    model.Apply(rooms);
    follower.ExpectInStep();
    EXPECT_EQ(model.at(0).txtSeats, QStringLiteral("6/9"));
    EXPECT_EQ(follower.inserts + follower.removals + follower.moves + follower.resets, 0);
    // Listed twice in a list as long as the rows: the other room's row goes, and the rows
    // left are found again by the next refresh.
    model.Apply(Rooms(Ids("y x")));
    model.Apply(Rooms(Ids("x x")));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, Ids("x"));
    model.Apply(Rooms(Ids("z x")));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, Ids("z x"));
}

TEST(TableRows, ManyScatteredChangesResetTheListOnceAndKeepTheStayingRows)
{
    QStringList before, after;
    for (int i = 0; i < 200; ++i) {
        before << QStringLiteral("r%1").arg(i);
        if (i % 3 != 0)
            after << before.back();
        if (i % 5 == 0)
            after << QStringLiteral("new%1").arg(i);
    }
    TableDataModel model;
    model.Apply(Rooms(before));
    const auto serials = Serials(model);
    Follower follower(model);

    model.Apply(Rooms(after));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, after);
    EXPECT_EQ(follower.resets, 1);
    EXPECT_EQ(follower.inserts + follower.removals + follower.moves, 0);
    EXPECT_EQ(model.GetTournamentObjIfAlreadyCreated(QStringLiteral("r1"))->serial, serials.at(QStringLiteral("r1")));
    EXPECT_EQ(model.GetTournamentObjIfAlreadyCreated(QStringLiteral("r199"))->serial, serials.at(QStringLiteral("r199")));
    EXPECT_EQ(model.GetTournamentObjIfAlreadyCreated(QStringLiteral("r3")), nullptr);
}

// A refresh of the same tables reports exactly the rows and roles that show something else.
TEST(TableRows, ARefreshSignalsOnlyTheRowsAndRolesThatChanged)
{
    struct Case {
        const char* name;
        std::function<void(Room&)> change;
        QList<int> roles; // reported for the changed row; none at all when empty
        bool signalled;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"nothing", [](Room&) {}, {}, false},
        {"players", [](Room& r) { r.playerCount = 7; }, {M::SeatsRole}, true},
        {"seats", [](Room& r) { r.maxPlayers = 6; }, {M::SeatsRole}, true},
        {"name", [](Room& r) { r.roomName = QStringLiteral("Renamed"); }, {M::NameRole}, true},
        {"stakes", [](Room& r) { r.stake = QStringLiteral("5/10"); }, {M::BlindsRole}, true},
        {"type", [](Room& r) { r.type = QStringLiteral("limit"); }, {M::TypeRole}, true},
        {"minimum buy-in", [](Room& r) { r.minBuyIn = 80; }, {M::MinBuyInRole}, true},
        {"password and location", [](Room& r) { r.isPasswordProtected = r.isGPSRestriction = true; }, {M::LockRole, M::GpsRole}, true},
        // Fields no role shows still change the record the row hands on: the row is reported
        // without naming roles (all of them).
        {"only the pot", [](Room& r) { r.pot = 12.5; }, {}, true},
        {"only the status", [](Room& r) { r.status = QStringLiteral("Running"); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDataModel model;
        QList<Room> rooms = Rooms(Ids("a b c d e f"));
        model.Apply(rooms);
        Follower follower(model);
        c.change(rooms[3]);
        model.Apply(rooms);
        follower.ExpectInStep();
        if (!c.signalled) {
            EXPECT_TRUE(follower.changes.empty());
            continue;
        }
        ASSERT_EQ(follower.changes.size(), 1u);
        EXPECT_EQ(follower.changes[0].first, 3);
        EXPECT_EQ(follower.changes[0].last, 3);
        EXPECT_EQ(follower.changes[0].roles, c.roles);
        EXPECT_EQ(model.at(3).data.pot, rooms[3].pot);
        EXPECT_EQ(model.at(3).data.status, rooms[3].status);
    }

    // A buy-in that is not a number shows "---" and is no change when it stays so.
    TableDataModel model;
    QList<Room> rooms = Rooms(Ids("a b"));
    rooms[1].minBuyIn = nan;
    model.Apply(rooms);
    EXPECT_EQ(model.at(1).txtMinBuyIn, QStringLiteral("---"));
    Follower follower(model);
    model.Apply(rooms);
    EXPECT_TRUE(follower.changes.empty());
}

TEST(TableRows, ChangedRowsAreReportedInRunsAndShiftedRowsOnlyByTheirBackground)
{
    TableDataModel model;
    QList<Room> rooms = Rooms(Ids("a b c d e f g h"));
    model.Apply(rooms);
    Follower follower(model);

    // Rows 2 and 3 changed seats, row 6 its name: one report for the run, one for the single row.
    rooms[2].playerCount = 8;
    rooms[3].playerCount = 8;
    rooms[6].roomName = QStringLiteral("Renamed");
    model.Apply(rooms);
    follower.ExpectInStep();
    ASSERT_EQ(follower.changes.size(), 2u);
    EXPECT_EQ(follower.changes[0].first, 2);
    EXPECT_EQ(follower.changes[0].last, 3);
    EXPECT_EQ(follower.changes[0].roles, QList<int>{M::SeatsRole});
    EXPECT_EQ(follower.changes[1].first, 6);
    EXPECT_EQ(follower.changes[1].last, 6);
    EXPECT_EQ(follower.changes[1].roles, QList<int>{M::NameRole});

    // One room added at row 5: one insertion; the rows after it take the other background.
    follower.Forget();
    rooms.insert(5, MakeRoom(QStringLiteral("x")));
    model.Apply(rooms);
    follower.ExpectInStep();
    EXPECT_EQ(follower.inserts, 1);
    ASSERT_EQ(follower.changes.size(), 1u);
    EXPECT_EQ(follower.changes[0].first, 6);
    EXPECT_EQ(follower.changes[0].last, 8);
    EXPECT_EQ(follower.changes[0].roles, QList<int>{M::OddBackgroundRole});
}

TEST(TableRows, RemovingRoomsNotListedRemovesOnlyThoseAndEmptyRemovesAll)
{
    TableDataModel model;
    model.Apply(Rooms(Ids("a b c d e")));
    const auto serials = Serials(model);
    Follower follower(model);
    model.RemoveOtherTournaments(Rooms(Ids("b d")));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, Ids("b d"));
    EXPECT_EQ(follower.removals, 3);
    EXPECT_EQ(model.at(1).serial, serials.at(QStringLiteral("d")));
    EXPECT_EQ(model.GetTournamentObjIfAlreadyCreated(QStringLiteral("d")), &model.at(1));

    // The rows left are found again by the next refreshes, in another order and with one more.
    model.Apply(Rooms(Ids("d b")));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, Ids("b d"));
    EXPECT_EQ(model.at(1).index, 0);
    model.Apply(Rooms(Ids("x d b")));
    follower.ExpectInStep();
    EXPECT_EQ(follower.ids, Ids("x d b"));
    EXPECT_EQ(model.at(1).serial, serials.at(QStringLiteral("d")));

    model.RemoveOtherTournaments({});
    EXPECT_EQ(model.count(), 0);
    follower.ExpectInStep();
}

// The lobby screen's list keeps its delegates and the table the player is looking at when the
// server adds one table and drops another above it.
TEST_F(LobbyTest, TheListOnScreenKeepsItsDelegatesAndPlaceWhenTheSetChanges)
{
    std::vector<RoomSpec> specs;
    std::vector<std::string> ids, names;
    for (int i = 0; i < 200; ++i) {
        ids.push_back("r" + std::to_string(i));
        names.push_back("Room " + std::to_string(i));
    }
    for (size_t i = 0; i < ids.size(); ++i)
        specs.push_back({ids[i].c_str(), names[i].c_str()});
    ShowLobby();
    Answer(QStringLiteral("SearchLobby"), RoomsAck(specs));

    qm::test::ViewSetup setup;
    setup.initialProperties = {{QStringLiteral("shell"), QVariant::fromValue(&ui)},
                               {QStringLiteral("lobby"), QVariant::fromValue(lobby.get())}};
    std::string why;
    auto view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("LobbyScreen")), setup, &why);
    ASSERT_TRUE(view) << why;
    QQuickItem* list = nullptr;
    for (QQuickItem* item : view->rootObject()->findChildren<QQuickItem*>())
        if (item->inherits("QQuickListView") && item->property("model").value<QObject*>() == lobby->cashRows())
            list = item;
    ASSERT_TRUE(list);
    const auto delegateAt = [&](int row) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        return item;
    };
    const auto rowAtTop = [&] {
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, 10),
                                  Q_ARG(qreal, list->property("contentY").toReal() + 1));
        return row;
    };
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 120), Q_ARG(int, 0 /* ListView.Beginning */));
    qm::test::GrabFrame(*view);
    ASSERT_EQ(rowAtTop(), 120);
    QPointer<QQuickItem> shown = delegateAt(121);
    ASSERT_TRUE(shown);
    const QString shownName = shown->property("name").toString();
    ASSERT_EQ(shownName, QStringLiteral("Room 121"));

    // "n" added at row 10, "r50" gone: the rows on view are the same rows and delegates.
    std::vector<RoomSpec> next = specs;
    next.erase(next.begin() + 50);
    next.insert(next.begin() + 10, RoomSpec{"n", "New Room"});
    Answer(QStringLiteral("SearchLobby"), RoomsAck(next));
    qm::test::GrabFrame(*view);
    EXPECT_EQ(lobby->cashRows()->at(10).data.roomId, QStringLiteral("n"));
    EXPECT_EQ(rowAtTop(), 120);
    ASSERT_TRUE(shown) << "the delegate was destroyed";
    EXPECT_EQ(delegateAt(121), shown.data());
    EXPECT_EQ(shown->property("name").toString().toStdString(), shownName.toStdString());
}

} // namespace
