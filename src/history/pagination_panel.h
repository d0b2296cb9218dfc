#pragma once
// PaginationPanel: the page-number bar under the hand-history list. Its owner gives it the
// selected page, the number of records and the records per page; it shows a window of at most
// maxPageButton page buttons around the selected page, with First, Previous, Next and Last, and
// tells its owner when the player picks a page (pageSelected).
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class PaginationPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The page numbers of the buttons, in ascending order; the selected one is not tappable.
    Q_PROPERTY(QList<int> pageButtons READ pageButtons NOTIFY changed)
    Q_PROPERTY(int selectedPage READ selectedPage NOTIFY changed)
    Q_PROPERTY(bool firstEnabled READ firstEnabled NOTIFY changed)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY changed)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY changed)
    Q_PROPERTY(bool lastEnabled READ lastEnabled NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit PaginationPanel(QObject* parent = nullptr);

    // The number of pages: totalRecords / recordsPerPage rounded up (in single precision, as
    // the bar always counted); 0 pages without records or with a page size of 0 or less.
    int TotalPageCounts() const;

    // Stores the three figures and rebuilds the bar.
    void SetData(int selectedPage, int totalRecords, int recordsPerPage);
    void SetShown(bool shown);

    int selectedPage() const { return selectedPage_; }
    int totalRecords() const { return totalRecords_; }
    int recordsPerPage() const { return recordsPerPage_; }
    int maxPageButton() const { return maxPageButton_; }
    QList<int> pageButtons() const { return pageButtons_; }
    bool firstEnabled() const { return selectedPage_ > 1; }
    bool previousEnabled() const { return selectedPage_ > 1; }
    // Disabled on the last page, and past it (a bar without pages offers no next page).
    bool nextEnabled() const { return selectedPage_ < TotalPageCounts(); }
    bool lastEnabled() const { return selectedPage_ < TotalPageCounts(); }
    bool shown() const { return shown_; }

    // A page button: selects that page (the selected page's own button does nothing).
    Q_INVOKABLE void OnPageButtonTap(int page);
    Q_INVOKABLE void OnFirstButtonTap();
    Q_INVOKABLE void OnPreviousButtonTap();
    Q_INVOKABLE void OnNextButtonTap();
    Q_INVOKABLE void OnLastButtonTap();

signals:
    void changed();
    void shownChanged();
    // The player picked `page`; the bar is already rebuilt for it.
    void pageSelected(int page);

private:
    void Select(int page);
    void Rebuild();

    int selectedPage_ = 1;
    int totalRecords_ = 100;
    int recordsPerPage_ = 10;
    int maxPageButton_ = 7;
    QList<int> pageButtons_;
    // What the bar was last drawn for: a rebuild that changes nothing tells nobody.
    int drawnPage_ = -1;
    int drawnTotal_ = -1;
    bool shown_ = false;
};
