#pragma once
// TransientObjects: the table screen's short-lived display objects (a card flying from the
// dealer to a seat, a copy of a bet marker flying into the pot, a winning-hand label rising),
// the `instantiatedObjList` of the table screen. The presenters create, move and destroy them;
// the rows of this model are the objects alive now, each at its current state. Destroying the
// list at a reset removes whatever is still flying.
//
// The view does not draw one delegate per row: every object is given a place in `pool`
// (TransientPool), a list of view slots that only grows to the most objects alive at once and
// whose rows are reused by later objects, so a warm table creates no delegate for a flight. A
// motion is handed to the view once, as its start and end states and its duration, and the
// view animates it; the objects' state here follows the same straight interpolation on the
// scheduler's clock, so Get() and the rows read where the object is now without a row change
// per frame.
#include <QAbstractListModel>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "shell/scheduler.h"

class TransientPool;

class TransientObjects : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(TransientPool* pool READ pool CONSTANT)
public:
    enum class Kind {
        Card,
        Chips,
        Label
    };
    Q_ENUM(Kind)

    struct Item {
        Kind kind = Kind::Card;
        QPointF pos;    // centre, in table units
        QString text;   // chips: the amount; label: the text
        QString source; // card: the picture (Cards::ImageSource)
        double opacity = 1;
        double scale = 1;
        double angle = 0; // card: rotation in degrees
    };

    enum Role {
        KindRole = Qt::UserRole + 1,
        XRole,
        YRole,
        TextRole,
        SourceRole,
        OpacityRole,
        ScaleRole,
        AngleRole,
        IdRole
    };

    explicit TransientObjects(Scheduler& scheduler, QObject* parent = nullptr);
    ~TransientObjects() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(objects_.size()); }
    TransientPool* pool() const { return pool_; }

    // Adds an object; the id stays valid until it is removed or the list is cleared.
    int Add(const Item& item);
    bool Exists(int id) const { return Row(id) >= 0; }
    // The object's current state (mid-motion: where the motion has taken it by now); a default
    // Item for an unknown id.
    Item Get(int id) const;
    // Sets the object's state at once; a motion under way stops there.
    void Update(int id, const Item& item);
    void Move(int id, QPointF pos);
    // These two keep a motion under way going.
    void SetOpacity(int id, double opacity);
    void SetText(int id, const QString& text);
    // Moves the object from its current state to `to` over `seconds`: position, angle, scale
    // and opacity in a straight interpolation, kind, text and picture those of `to` at once.
    // The view is told once; after `seconds` the object rests at `to`.
    void Animate(int id, const Item& to, double seconds);
    void Remove(int id);
    // DestroyInstantiatedObjects: every object goes, and every flight still running stops.
    void Clear();

    // Wakes the sequence `waiting` (Scheduler::Wake) when object `id` is removed or the list is
    // cleared: a sequence that waits for an object's landing sleeps until then, not frame by
    // frame. For a sequence that ends once the object has landed or gone (an unknown id wakes
    // nothing; a sequence that has ended is not woken).
    void WakeOnRemoval(int id, Scheduler::Id waiting);

    // Moves object `id` in a straight line to `to` over `seconds` and lands it exactly there;
    // the sequence ends at the landing time, or early when the object is removed. Owned by this
    // model, so Clear() stops it.
    Scheduler::Sequence Fly(int id, QPointF to, double seconds);
    // Starts Fly() on the scheduler; returns its id.
    Scheduler::Id StartFlight(int id, QPointF to, double seconds);

    // Progress in [0, 1] of a motion that began at `begin` and lasts `seconds`; a time within a
    // rounding error of the end counts as the end.
    static double Progress(double now, double begin, double seconds);

signals:
    void countChanged();

private:
    struct Object {
        int id = 0;
        int slot = 0; // its row in the pool
        Item from;    // the state at `begin`
        Item to;      // the state from `begin + seconds` on
        double begin = 0;
        double seconds = 0;
        std::vector<Scheduler::Id> waiting; // woken when the object goes
    };
    int Row(int id) const;
    Item StateOf(const Object& object) const;
    // The object rests where it is now: its motion, if any, is over.
    void Settle(Object& object);
    // Gives the object a slot of `kind` when its own is of another.
    void Reslot(Object& object, Kind kind);
    // Tells the view the rest of the object's motion (or its rest state) after a change of text
    // or opacity.
    void ShowRest(const Object& object);
    void Changed(int row, QList<int> roles);

    Scheduler& scheduler_;
    TransientPool* pool_; // a child of this model
    std::vector<Object> objects_;
    int nextId_ = 1;
};

// The view slots of the transient objects: a row per slot, never fewer than the most objects
// alive at once (of each kind), each row carrying the kind of shape its slot draws, which never
// changes. A slot is active while an object holds it and carries that object's motion: the state
// at its start, at its end and its duration. The motion goes to the slot's view (attached with
// SetView) directly, in one call, as it is given; the rows are not changed by it, so a motion
// costs no role updates. A delegate is created only when the pool grows.
class TransientPool : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
public:
    enum Role {
        KindRole = Qt::UserRole + 1
    };

    // What a slot shows now.
    struct SlotState {
        TransientObjects::Kind kind = TransientObjects::Kind::Card;
        bool active = false;
        TransientObjects::Item from;
        TransientObjects::Item to;
        double seconds = 0; // 0: at rest at `to`
        int motion = 0;     // how many motions and states it has been given
    };

    // What draws one slot (TransientSlotItem): told each motion of its slot directly, once.
    class View {
    public:
        // `active` false: the slot is free and draws nothing.
        virtual void ShowMotion(const TransientObjects::Item& from, const TransientObjects::Item& to, double seconds,
                                bool active) = 0;

    protected:
        ~View() = default;
    };

    explicit TransientPool(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    ~TransientPool() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A free slot for an object of `kind` (the pool grows by one when none is). A slot keeps
    // the kind it was made for, so its delegate draws one kind of shape and never makes another;
    // it is inactive until Show().
    int Take(TransientObjects::Kind kind);
    // The slot shows a motion from `from` to `to` over `seconds` (0: `to` at once).
    void Show(int slot, const TransientObjects::Item& from, const TransientObjects::Item& to, double seconds);
    // The slot is free again and draws nothing.
    void Release(int slot);
    void ReleaseAll();
    // The slot's state (a default one for an unknown slot).
    SlotState State(int slot) const;
    // The view of slot `slot` (nullptr: none); it is shown the slot's current motion at once, from
    // its start. A slot has one view at a time: a later one replaces it.
    void SetView(int slot, View* view);
    // Forgets `view` wherever it is attached (a view going away).
    void DropView(View* view);

private:
    struct Slot : SlotState {
        bool taken = false;
        View* view = nullptr;
    };
    // The slot was given a new motion or state: its view is told.
    void Tell(Slot& slot);

    std::vector<Slot> slots_;
};
