/*
 * Computes which page buttons to offer and handles the taps on them. SetData and the tap handlers
 * both end in Rebuild, which derives the window from the selected page and the page total. Taps
 * pass through Select, which also emits pageSelected; SetData does not, so an owner may answer
 * that signal with new data without causing another one.
 */
#include "history/pagination_panel.h"

#include <algorithm>
#include <cmath>

PaginationPanel::PaginationPanel(QObject* parent) : QObject(parent)
{
    Rebuild();
}

int PaginationPanel::TotalPageCounts() const
{
    if (totalRecords_ <= 0 || recordsPerPage_ <= 0)
        return 0;
    return int(std::ceil(float(totalRecords_) / float(recordsPerPage_)));
}

void PaginationPanel::SetData(int selectedPage, int totalRecords, int recordsPerPage)
{
    selectedPage_ = selectedPage;
    totalRecords_ = totalRecords;
    recordsPerPage_ = recordsPerPage;
    Rebuild();
}

void PaginationPanel::SetShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown_)
        Rebuild();
    emit shownChanged();
}

void PaginationPanel::Rebuild()
{
    const int total = TotalPageCounts();
    const int half = maxPageButton_ / 2;
    const int sel = selectedPage_;
    int from = 1;
    int to = std::min(total, maxPageButton_);
    // With 20 pages and 7 buttons, half is 3: page 10 is centred in 7 to 13, page 19 gets the last
    // window, 14 to 20, and page 2 keeps 1 to 7.
    if (sel > half && sel + half <= total) {
        from = sel - half;
        to = sel + half;
    } else if (total > maxPageButton_ && sel >= total - half + 1) {
        from = total - maxPageButton_ + 1;
        to = total;
    }
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        pages.append(page);
    if (pages == pageButtons_ && sel == drawnPage_ && total == drawnTotal_)
        return;
    pageButtons_ = pages;
    drawnPage_ = sel;
    drawnTotal_ = total;
    emit changed();
}

void PaginationPanel::Select(int page)
{
    selectedPage_ = page;
    Rebuild();
    emit pageSelected(page);
}

void PaginationPanel::OnPageButtonTap(int page)
{
    // Only pages in the current window are accepted, so a late tap on a replaced button is
    // ignored.
    if (page == selectedPage_ || !pageButtons_.contains(page))
        return;
    Select(page);
}

void PaginationPanel::OnFirstButtonTap()
{
    if (firstEnabled())
        Select(1);
}

void PaginationPanel::OnPreviousButtonTap()
{
    if (previousEnabled())
        Select(selectedPage_ - 1);
}

void PaginationPanel::OnNextButtonTap()
{
    if (nextEnabled())
        Select(selectedPage_ + 1);
}

void PaginationPanel::OnLastButtonTap()
{
    if (lastEnabled())
        Select(TotalPageCounts());
}
