#pragma once
// The news panel, opened from the lobby menu: the server's news items, asked for each time the
// panel is shown and dropped when it is hidden, and a detail view of one item.
#include "shell/row_model.h"
#include "shell/screen.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LocalClock;
class NewsPanel;
class UIManager;

// The detail view of one news item.
class PanelNewsDetails : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtTitle READ txtTitle NOTIFY contentChanged)
    Q_PROPERTY(QString txtDescription READ txtDescription NOTIFY contentChanged)

public:
    explicit PanelNewsDetails(Scheduler& scheduler) : Screen(scheduler) {}

    QString txtTitle() const { return title_; }
    QString txtDescription() const { return description_; }

    // Shows `title` and `description`.
    void Open(const QString& title, const QString& description);
    // The close button.
    Q_INVOKABLE void NewsListDetailPanelClose() { Hide(); }

signals:
    void contentChanged();

private:
    QString title_, description_;
};

// One news row: the day it is shown, the title and the short description; it keeps the long
// description for the detail view.
class newsList : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NewsRow)
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtDate READ txtDate CONSTANT)
    Q_PROPERTY(QString txtTitle READ txtTitle CONSTANT)
    Q_PROPERTY(QString txtShortDesc READ txtShortDesc CONSTANT)

public:
    newsList(NewsPanel& panel, QString date, QString title, QString shortDesc, QString longDesc);

    QString txtDate() const { return date_; }
    QString txtTitle() const { return title_; }
    QString txtShortDesc() const { return shortDesc_; }
    QString longDesc() const { return longDesc_; }

    // A tap on the row: the detail view shows its title and long description.
    Q_INVOKABLE void NewsListDetailPanelOpen();

private:
    NewsPanel& panel_;
    QString date_, title_, shortDesc_, longDesc_;
};

class NewsPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(RowObjectModel* news READ news CONSTANT)
    Q_PROPERTY(PanelNewsDetails* details READ details CONSTANT)

public:
    // `clock` gives today's date for the rows.
    NewsPanel(UIManager& ui, const LocalClock& clock, QObject* parent = nullptr);

    RowObjectModel* news() { return &rows_; }
    const RowList<newsList>& rows() const { return rows_; }
    PanelNewsDetails* details() { return &details_; }

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void OnNewsBlogDone(const QJsonArray& args, quint64 showing);

    UIManager& ui_;
    const LocalClock& clock_;
    RowList<newsList> rows_;
    PanelNewsDetails details_;
    // Each showing and each hiding moves it on: the answer of an earlier showing is dropped, so
    // a panel shown twice in quick succession holds one set of rows, not two.
    quint64 showing_ = 0;
};
