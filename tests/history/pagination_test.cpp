// The page-number bar: which page buttons it shows around the selected page, which of First,
// Previous, Next and Last it offers, and what each tap selects.
#include "history/pagination_panel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct BarCase {
    const char* name;
    int selected, records, perPage;
    QList<int> pages;
    bool first, previous, next, last;
};

class PageBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(PageBar, ShowsTheWindowAroundTheSelectedPageAndOffersOnlyPagesThatExist)
{
    const BarCase& c = GetParam();
    PaginationPanel bar;
    bar.SetData(c.selected, c.records, c.perPage);
    EXPECT_EQ(bar.pageButtons(), c.pages);
    EXPECT_EQ(bar.firstEnabled(), c.first);
    EXPECT_EQ(bar.previousEnabled(), c.previous);
    EXPECT_EQ(bar.nextEnabled(), c.next);
    EXPECT_EQ(bar.lastEnabled(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageBar,
    ::testing::Values(
        // No records: no buttons, and nothing beyond the end to go to.
        BarCase{"NoRecords", 1, 0, 10, {}, false, false, false, false},
        BarCase{"OnePage", 1, 3, 10, {1}, false, false, false, false},
        BarCase{"FullFirstPage", 1, 10, 10, {1}, false, false, false, false},
        // 11 records make two pages.
        BarCase{"FirstOfTwo", 1, 11, 10, {1, 2}, false, false, true, true},
        BarCase{"LastOfTwo", 2, 11, 10, {1, 2}, true, true, false, false},
        // Ten pages, seven buttons: the window moves with the selection once past the middle.
        BarCase{"FirstOfTen", 1, 100, 10, {1, 2, 3, 4, 5, 6, 7}, false, false, true, true},
        BarCase{"ThirdOfTen", 3, 100, 10, {1, 2, 3, 4, 5, 6, 7}, true, true, true, true},
        BarCase{"FifthOfTen", 5, 100, 10, {2, 3, 4, 5, 6, 7, 8}, true, true, true, true},
        BarCase{"SeventhOfTen", 7, 100, 10, {4, 5, 6, 7, 8, 9, 10}, true, true, true, true},
        BarCase{"EighthOfTen", 8, 100, 10, {4, 5, 6, 7, 8, 9, 10}, true, true, true, true},
        BarCase{"LastOfTen", 10, 100, 10, {4, 5, 6, 7, 8, 9, 10}, true, true, false, false},
        BarCase{"MiddleOfMany", 50, 1000, 10, {47, 48, 49, 50, 51, 52, 53}, true, true, true, true},
        // Fewer pages than buttons: all of them, wherever the selection is.
        BarCase{"FourthOfFive", 4, 45, 10, {1, 2, 3, 4, 5}, true, true, true, true},
        // Page 0 counts as the first for First and Previous.
        BarCase{"PageZero", 0, 30, 10, {1, 2, 3}, false, false, true, true}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(PageBarTaps, EachButtonSelectsItsPageRebuildsAndTellsTheOwner)
{
    PaginationPanel bar;
    QSignalSpy picked(&bar, &PaginationPanel::pageSelected);
    bar.SetData(5, 100, 10);

    bar.OnNextButtonTap();
    EXPECT_EQ(bar.selectedPage(), 6);
    EXPECT_EQ(bar.pageButtons(), (QList<int>{3, 4, 5, 6, 7, 8, 9}));
    bar.OnPreviousButtonTap();
    EXPECT_EQ(bar.selectedPage(), 5);
    bar.OnLastButtonTap();
    EXPECT_EQ(bar.selectedPage(), 10);
    bar.OnFirstButtonTap();
    EXPECT_EQ(bar.selectedPage(), 1);
    bar.OnPageButtonTap(4);
    EXPECT_EQ(bar.selectedPage(), 4);

    ASSERT_EQ(picked.count(), 5);
    QList<int> pages;
    for (const auto& call : picked)
        pages << call.at(0).toInt();
    EXPECT_EQ(pages, (QList<int>{6, 5, 10, 1, 4}));
}

TEST(PageBarTaps, DisabledButtonsAndTheSelectedPageSelectNothing)
{
    PaginationPanel bar;
    QSignalSpy picked(&bar, &PaginationPanel::pageSelected);

    bar.SetData(1, 100, 10);
    bar.OnFirstButtonTap();
    bar.OnPreviousButtonTap();
    bar.OnPageButtonTap(1); // the selected page
    bar.OnPageButtonTap(9); // not among the buttons
    bar.SetData(10, 100, 10);
    bar.OnNextButtonTap();
    bar.OnLastButtonTap();
    // No records: Next must not walk off into pages that do not exist.
    bar.SetData(1, 0, 10);
    bar.OnNextButtonTap();
    bar.OnLastButtonTap();

    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(bar.selectedPage(), 1);
}

TEST(PageBarTaps, TheCountIsTheCeilingAndAPageSizeOfZeroMakesNoPages)
{
    PaginationPanel bar;
    bar.SetData(1, 21, 10);
    EXPECT_EQ(bar.TotalPageCounts(), 3);
    bar.SetData(1, 20, 10);
    EXPECT_EQ(bar.TotalPageCounts(), 2);
    bar.SetData(1, 20, 0);
    EXPECT_EQ(bar.TotalPageCounts(), 0);
    EXPECT_TRUE(bar.pageButtons().isEmpty());
}

} // namespace
