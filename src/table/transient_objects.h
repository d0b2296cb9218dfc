#pragma once
// TransientObjects: the table screen's short-lived display objects (a card flying from the
// dealer to a seat, a copy of a bet marker flying into the pot, a winning-hand label rising),
// the `instantiatedObjList` of the table screen. The presenters create, move and destroy them;
// the view draws one delegate per row of this model, at the row's position in table units
// (see table_layout.h). Destroying the list at a reset removes whatever is still flying.
#include <QAbstractListModel>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "shell/scheduler.h"

class TransientObjects : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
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
    int count() const { return int(items_.size()); }

    // Adds an object; the id stays valid until it is removed or the list is cleared.
    int Add(const Item& item);
    bool Exists(int id) const { return Row(id) >= 0; }
    // The object's current state; a default Item for an unknown id.
    Item Get(int id) const;
    void Update(int id, const Item& item);
    void Move(int id, QPointF pos);
    void SetOpacity(int id, double opacity);
    void SetText(int id, const QString& text);
    void Remove(int id);
    // DestroyInstantiatedObjects: every object goes, and every flight still running stops.
    void Clear();

    // Moves object `id` in a straight line to `to` over `seconds`, one step a frame, and lands
    // it exactly there. Ends early when the object is removed. Owned by this model, so Clear()
    // stops it.
    Scheduler::Sequence Fly(int id, QPointF to, double seconds);
    // Starts Fly() on the scheduler; returns its id.
    Scheduler::Id StartFlight(int id, QPointF to, double seconds);

signals:
    void countChanged();

private:
    int Row(int id) const;
    void Changed(int row, QList<int> roles);

    Scheduler& scheduler_;
    std::vector<std::pair<int, Item>> items_;
    int nextId_ = 1;
};
