#pragma once
// TransientSlotItem: draws one slot of the transient objects' pool (a flying card, chips or a
// label; its shape is the QML child the layer gives it). The pool tells it each motion directly,
// as the state at the start and at the end and the duration; the item moves itself along it with
// one animation on the window's animation clock, setting its own position, opacity, scale and
// rotation at each tick (no property read back from the rows, no binding re-run per value). At
// rest, and when the motion is over, it shows the end state; a free slot draws nothing.
#include <QAbstractAnimation>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "table/transient_objects.h"

class TransientSlotItem : public QQuickItem, public TransientPool::View {
    Q_OBJECT
    QML_ELEMENT
    // The pool and the slot of it this item draws.
    Q_PROPERTY(TransientPool* pool READ pool WRITE setPool NOTIFY poolChanged)
    Q_PROPERTY(int slot READ slot WRITE setSlot NOTIFY slotChanged)
    // The slot's object: its text (chips: the amount; labels) and picture (cards).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)
public:
    explicit TransientSlotItem(QQuickItem* parent = nullptr);
    ~TransientSlotItem() override;

    TransientPool* pool() const { return pool_; }
    void setPool(TransientPool* pool);
    int slot() const { return slot_; }
    void setSlot(int slot);
    QString text() const { return to_.text; }
    QString source() const { return to_.source; }
    // True while a motion is being drawn.
    bool Moving() const { return motion_.state() == QAbstractAnimation::Running; }

    void ShowMotion(const TransientObjects::Item& from, const TransientObjects::Item& to, double seconds,
                    bool active) override;

signals:
    void poolChanged();
    void slotChanged();
    void textChanged();
    void sourceChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The motion's clock: its progress is the item's place between `from_` and `to_`.
    class Motion : public QAbstractAnimation {
    public:
        explicit Motion(TransientSlotItem& item) : item_(item) {}
        int duration() const override { return ms_; }
        void SetDuration(int ms) { ms_ = ms; }

    protected:
        void updateCurrentTime(int ms) override;

    private:
        TransientSlotItem& item_;
        int ms_ = 0;
    };

    void Attach();
    void Detach();
    // Puts the item at `progress` (0: the start state, 1: the end state) of its motion.
    void Place(double progress);

    QPointer<TransientPool> pool_;
    int slot_ = -1;
    bool attached_ = false;
    TransientObjects::Item from_;
    TransientObjects::Item to_;
    double progress_ = 1;
    Motion motion_{*this};
};
