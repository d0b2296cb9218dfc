#pragma once
// Presenters of the shell's dialogs: the message dialog (also used for confirmations and,
// as a second instance, for the button-less information dialog) and the loader. They hold
// what the QML views draw and the actions their buttons run; the rules of when to show what
// live in UIManager.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

using Action = std::function<void()>;

class UtilityMessagePanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString txtTitle READ txtTitle NOTIFY changed)
    Q_PROPERTY(bool affirmativeVisible READ affirmativeVisible NOTIFY changed)
    Q_PROPERTY(bool negativeVisible READ negativeVisible NOTIFY changed)
    Q_PROPERTY(bool okVisible READ okVisible NOTIFY changed)
    Q_PROPERTY(QString txtAffirmativeButton READ txtAffirmativeButton NOTIFY changed)
    Q_PROPERTY(QString txtNegativeButton READ txtNegativeButton NOTIFY changed)
    Q_PROPERTY(QString txtOKButton READ txtOKButton NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)

public:
    using QObject::QObject;

    bool visible() const { return visible_; }
    QString txtTitle() const { return txtTitle_; }
    bool affirmativeVisible() const { return affirmativeVisible_; }
    bool negativeVisible() const { return negativeVisible_; }
    bool okVisible() const { return okVisible_; }
    QString txtAffirmativeButton() const { return txtAffirmativeButton_; }
    QString txtNegativeButton() const { return txtNegativeButton_; }
    QString txtOKButton() const { return txtOKButton_; }
    double scale() const { return scale_; }
    // Increases each time the dialog is shown; lets a button tell whether its action reopened it.
    quint64 generation() const { return generation_; }

    struct Content {
        QString title;
        bool affirmative = false, negative = false, ok = false;
        QString affirmativeLabel, negativeLabel, okLabel;
        Action onAffirmative, onNegative, onOk;
    };
    // Replaces text, buttons and actions, and shows the dialog at the given scale.
    void Show(Content content, double scale);
    void Hide();

    // Button taps from the view. Each runs its action as set when the dialog was shown.
    Q_INVOKABLE void OnAffirmativeButtonTap();
    Q_INVOKABLE void OnNegativeButtonTap();
    Q_INVOKABLE void OnOkButtonTap();

signals:
    void changed();

private:
    static void Run(const Action& action);

    bool visible_ = false;
    QString txtTitle_;
    bool affirmativeVisible_ = false, negativeVisible_ = false, okVisible_ = false;
    QString txtAffirmativeButton_, txtNegativeButton_, txtOKButton_;
    Action onAffirmative_, onNegative_, onOk_;
    double scale_ = 1;
    quint64 generation_ = 0;
};

class Loader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString txtMessage READ txtMessage NOTIFY changed)

public:
    using QObject::QObject;

    bool visible() const { return visible_; }
    QString txtMessage() const { return txtMessage_; }

    void Show(const QString& message);
    void Hide();

signals:
    void changed();

private:
    bool visible_ = false;
    QString txtMessage_;
};
