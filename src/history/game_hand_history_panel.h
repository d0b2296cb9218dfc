#pragma once
// GameHandHistoryPanel: the list of the player's past games, a page at a time, opened from the
// lobby's menu. Shown, it asks for page 1; each answer fills the rows and the page bar; picking
// a page in the bar asks for that page. A row's tap asks for that game's full record and opens
// it on the replay sheet.
//
// Only the newest request counts: each request of the list (and each of a row's record) takes
// a serial, and an answer to an older one is dropped, so a page asked for after another is
// never overwritten by the earlier page arriving late. Hiding the screen drops every answer
// still on its way.
#include "core/records/history.h"
#include "shell/row_model.h"
#include "history/pagination_panel.h"
#include "shell/screen.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class FullGameHistoryPanel;
class GameHandHistoryPanel;
class UIManager;

// One past game.
class HistoryRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtDateAndTime READ txtDateAndTime CONSTANT)
    Q_PROPERTY(QString txtGameName READ txtGameName CONSTANT)
    // The amount won as plain decimal text; empty (the row's own placeholder stays) when 0.
    Q_PROPERTY(QString txtWinningAmount READ txtWinningAmount CONSTANT)
    Q_PROPERTY(QStringList playerCardSources READ playerCardSources CONSTANT)
    Q_PROPERTY(QStringList bestCardSources READ bestCardSources CONSTANT)

public:
    HistoryRowObject(GameHandHistoryPanel& owner, const GameHistoryList& history);

    QString txtDateAndTime() const { return history_.dateTime; }
    QString txtGameName() const { return history_.gameName; }
    QString txtWinningAmount() const { return winningAmount_; }
    QStringList playerCardSources() const { return playerCards_; }
    QStringList bestCardSources() const { return bestCards_; }
    const GameHistoryList& history() const { return history_; }

    // The row's tap: the game's full record on the replay sheet.
    Q_INVOKABLE void OpenFullGameHistory();

private:
    GameHandHistoryPanel& owner_;
    GameHistoryList history_;
    QString winningAmount_;
    QStringList playerCards_, bestCards_;
};

class GameHandHistoryPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(RowObjectModel* historyObjectList READ historyObjectList CONSTANT)
    Q_PROPERTY(PaginationPanel* paginationPanel READ paginationPanel CONSTANT)
    Q_PROPERTY(FullGameHistoryPanel* fullGameHistoryPanel READ fullGameHistoryPanel CONSTANT)

public:
    GameHandHistoryPanel(UIManager& ui, FullGameHistoryPanel& sheet, QObject* parent = nullptr);
    ~GameHandHistoryPanel() override;

    RowObjectModel* historyObjectList() { return &rows_; }
    const RowList<HistoryRowObject>& rows() const { return rows_; }
    PaginationPanel* paginationPanel() { return &pagination_; }
    FullGameHistoryPanel* fullGameHistoryPanel() { return &sheet_; }

    // Shows the loader and asks for page `pageNo` (without a page number for 0 or less).
    void CallGameHandHistoryEvent(int pageNo);
    // The page bar's pick: the rows go, the bar's page is asked for.
    void PaginationUpdateCall();
    Q_INVOKABLE void OnHistoryBackButtonTap() { Hide(); }
    // The rows go, and with them the replay sheet they opened.
    void ResetPanel();

    // A row's tap (HistoryRowObject::OpenFullGameHistory).
    void OpenFullGameHistory(const QString& gameId);

signals:
    // The view scrolls back to the top (each showing).
    void scrollToTop();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void OnGameHistoryListDone(const QJsonArray& args, quint64 serial);
    void OnGameHistoryDone(const QJsonArray& args, quint64 serial);

    UIManager& ui_;
    FullGameHistoryPanel& sheet_;
    RowList<HistoryRowObject> rows_;
    PaginationPanel pagination_;
    // The newest request of the list and of a row's record; an answer to an older one is dropped.
    quint64 listSerial_ = 0;
    quint64 recordSerial_ = 0;
    // A request of this screen is on its way (its loader is up).
    bool listWaiting_ = false;
    bool recordWaiting_ = false;
};
