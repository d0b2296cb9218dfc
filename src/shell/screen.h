#pragma once
// Screen: the presenter base of every screen and panel that is shown and hidden.
//
// A screen is created once and shown and hidden many times. Show() calls OnShown() (where a
// screen asks for its data and binds its listeners); Hide() calls OnHidden() and then cancels
// every pending call and sequence the screen owns on the Scheduler. Its QML view binds
// `visible: presenter.shown`.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "shell/scheduler.h"

class Screen : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit Screen(Scheduler& scheduler, QObject* parent = nullptr)
        : QObject(parent), scheduler_(scheduler)
    {
    }
    ~Screen() override { scheduler_.CancelOwner(this); }

    bool shown() const { return shown_; }
    Scheduler& scheduler() const { return scheduler_; }

    Q_INVOKABLE void Show()
    {
        if (shown_)
            return;
        shown_ = true;
        emit shownChanged();
        OnShown();
    }
    Q_INVOKABLE void Hide()
    {
        if (!shown_)
            return;
        shown_ = false;
        emit shownChanged();
        OnHidden();
        scheduler_.CancelOwner(this);
    }

signals:
    void shownChanged();

protected:
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    Scheduler& scheduler_;
    bool shown_ = false;
};
