// The home page on the logged-in main window: the layout of its four windows, the
// money-flow shortcuts, the link columns with "更多" and the stock-warning count, the
// common-tools strip with its pages and slide, every click through the router, the keys
// that must not close it, and the inputs that must paint without a crash.

#include "HomePanelTestSupport.h"

#include "SkinBtn.h"
#include "SkinImageCache.h"
#include "WindowTimer.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

namespace {

// One size of the page area with the geometry expected for it. The shortcut corners are top-left
// points inside the shortcuts window, not inside the page.
struct LayoutCase {
    QSize page;
    QRect strip;
    QRect shortcuts;
    QRect baseData;
    QRect report;
    std::vector<QPoint> shortcutCorners; // keys 0 to 4
};

} // namespace

// The strip keeps 105 pixels at the bottom and the link columns 170 at the right, with base data
// 135 high. At 849x480 the strip starts at 480 - 105 = 375, the columns at 849 - 170 = 679, and
// the report gets 375 - 135 = 240.
TEST_F(HomePanelTest, LayoutFollowsTheClientSize) {
    const std::vector<LayoutCase> cases = {
        {{700, 450},
         {0, 345, 700, 105},
         {0, 0, 530, 345},
         {530, 0, 170, 135},
         {530, 135, 170, 210},
         {{30, 47}, {220, 47}, {410, 127}, {30, 207}, {220, 207}}},
        {{849, 480},
         {0, 375, 849, 105},
         {0, 0, 679, 375},
         {679, 0, 170, 135},
         {679, 135, 170, 240},
         {{104, 62}, {294, 62}, {484, 142}, {104, 222}, {294, 222}}},
        {{1189, 690},
         {0, 585, 1189, 105},
         {0, 0, 1019, 585},
         {1019, 0, 170, 135},
         {1019, 135, 170, 450},
         {{274, 167}, {464, 167}, {654, 247}, {274, 327}, {464, 327}}},
    };
    for (const LayoutCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.page.width() << "x" << row.page.height());
        SizePageArea(row.page.width(), row.page.height());
        CHomePanelDlg& home = *Home();
        EXPECT_EQ(m_dialog->PageArea(), home.geometry());
        EXPECT_EQ(row.strip, home.ToolsDlg()->geometry());
        EXPECT_EQ(row.shortcuts, home.ListWnd()->geometry());
        EXPECT_EQ(row.baseData, home.BaseDataWnd()->geometry());
        EXPECT_EQ(row.report, home.ReportWnd()->geometry());
        // The painted shortcuts take the places of the money flow.
        Paint(*home.ListWnd());
        const std::map<int, HomeShortcut>& items = home.ListWnd()->Items();
        ASSERT_EQ(5u, items.size());
        for (int key = 0; key < 5; ++key) {
            // The five 90 pixel squares form a block of 470x250, centred with halves dropped. In
            // the 679x375 window that gives (679 - 470) / 2 = 104 and (375 - 250) / 2 = 62, the
            // corner of key 0.
            EXPECT_EQ(QRect(row.shortcutCorners[key], QSize(90, 90)), items.at(key).rect)
                << "key " << key;
        }
    }
    // The expand buttons stay hidden; 1987 carries the up pictures.
    for (int id : {1985, 1986, 1987}) {
        ASSERT_NE(nullptr, Home()->ExpandButton(id));
        EXPECT_FALSE(Home()->ExpandButton(id)->isVisible());
    }
    EXPECT_EQ(1, Home()->ExpandBits());
}

TEST_F(HomePanelTest, ShortcutsOpenOnlyWhenPressedAndReleasedOnTheSameOne) {
    CHomeListWnd& shortcuts = *Home()->ListWnd();
    EXPECT_EQ(1, shortcuts.Mode());
    // Setting the mode that is already active must leave the five items in place, neither doubled
    // nor lost.
    shortcuts.SetMode(1);
    ASSERT_EQ(5u, shortcuts.Items().size());
    const char16_t* names[] = {u"销售单", u"收款单", u"资金流水", u"进货单", u"付款单"};
    for (int key = 0; key < 5; ++key) {
        EXPECT_EQ(CString(names[key]), shortcuts.Items().at(key).name);
    }
    EXPECT_TRUE(shortcuts.HasArrows());
    Paint(shortcuts);
    const std::map<int, QRect> rects = shortcuts.ItemRects(shortcuts.size());

    // Press on 销售单, release on 收款单: nothing opens.
    QTest::mousePress(&shortcuts, Qt::LeftButton, {}, rects.at(0).center());
    QTest::mouseRelease(&shortcuts, Qt::LeftButton, {}, rects.at(1).center());
    // The lists are given two flushes before the check, so that an opening which arrives late
    // would still be noticed.
    Flush();
    Flush();
    EXPECT_TRUE(m_calls.empty());
    // The home page does not count as a tab, so 0 means that no page was opened.
    EXPECT_EQ(0, m_dialog->m_tabBar->TabCount());

    // A move over 资金流水 makes it the hovered one with the hand cursor.
    QTest::mouseMove(&shortcuts, rects.at(2).center());
    EXPECT_EQ(2, shortcuts.HoverItem());
    EXPECT_EQ(Qt::PointingHandCursor, shortcuts.cursor().shape());

    // Press and release over 资金流水: its name reaches the router.
    QTest::mouseClick(&shortcuts, Qt::LeftButton, {}, rects.at(2).center());
    Flush();
    Flush();
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ(1, m_calls[0].source);
    EXPECT_EQ(u"资金流水", m_calls[0].name.str());
    EXPECT_EQ(1, m_calls[0].reserved);
    EXPECT_TRUE(HasTab(u"资金流水"));
    EXPECT_FALSE(Home()->isVisible());

    // A click between the shortcuts opens nothing.
    QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                      m_dialog->m_tabBar->HomeRect().center());
    Flush();
    QTest::mouseClick(&shortcuts, Qt::LeftButton, {}, QPoint(2, 2));
    Flush();
    Flush();
    // The call list was not cleared, so the one entry is still the click on 资金流水.
    EXPECT_EQ(1u, m_calls.size());
}

namespace {

// The column has ten links in total, so menuEntries is 10 - drawn whenever "更多" is shown.
struct ColumnCase {
    const char* name;
    int height;      // of the report column
    int drawn;       // links drawn
    bool more;       // "更多" shown
    int menuEntries; // links behind "更多"
};

} // namespace

// A single link over the limit is drawn all the same, since "更多" would take its place for one
// entry only. From two too many on, the rest moves into the menu: at height 220 eight are drawn
// and two are left. Only the last row opens a page and hides the home page; a row added after it
// would first have to return home and clear the calls.
TEST_F(HomePanelTest, ReportColumnShowsWhatFitsAndTheRestBehindMore) {
    const std::vector<ColumnCase> cases = {
        {"all fit", 260, 10, false, 0},
        {"one too many is drawn", 240, 10, false, 0},
        {"two too many", 220, 8, true, 2},
    };
    for (const ColumnCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The page needs 105 pixels for the strip and 135 for base data besides the report,
        // together 240. A report of 220 therefore takes a page height of 460.
        SizePageArea(849, row.height + 240);
        CHomeReportWnd& report = *Home()->ReportWnd();
        ASSERT_EQ(row.height, report.height());
        Paint(report);
        EXPECT_EQ(row.drawn, report.DrawnCount());
        EXPECT_EQ(row.more, !report.MoreRect().isEmpty());
        const std::vector<HomeLink>& links = report.Items();
        ASSERT_EQ(10u, links.size());
        if (row.drawn == 10 && row.height == 240) {
            // The last link starts below the limit of the other rows.
            EXPECT_GE(links[9].rect.top(), row.height - 40);
        }
        if (!row.more) {
            continue;
        }
        // A QRect built from two points includes both, so this one is 30 wide and 16 high. At
        // height 220 it runs from (135, 194) to (164, 209).
        EXPECT_EQ(QRect(QPoint(170 - 35, row.height - 26), QPoint(170 - 6, row.height - 11)),
                  report.MoreRect());
        std::vector<CString> entries;
        QPoint shownAt;
        // The runner stands in for the popup, which would otherwise wait for a user. The action it
        // returns counts as the chosen one; value(1) picks the second entry and gives null when
        // there are fewer than two.
        report.SetMenuRunner([&](QMenu& menu, const QPoint& at) -> QAction* {
            shownAt = at;
            for (QAction* action : menu.actions()) {
                entries.push_back(CString(action->text().toStdU16String()));
            }
            return menu.actions().value(1);
        });
        QTest::mouseClick(&report, Qt::LeftButton, {}, report.MoreRect().center());
        Flush();
        Flush();
        // The runner holds references to entries and shownAt, which end with this round of the
        // loop, so it must not stay installed.
        report.SetMenuRunner(nullptr);
        ASSERT_EQ(static_cast<size_t>(row.menuEntries), entries.size());
        EXPECT_EQ(u"销售单查询", entries[0].str());
        EXPECT_EQ(u"进货单查询", entries[1].str());
        // bottomLeft() is still inside the rectangle; one pixel further down is the first row
        // below it, where the menu opens.
        EXPECT_EQ(report.mapToGlobal(report.MoreRect().bottomLeft() + QPoint(0, 1)), shownAt);
        ASSERT_EQ(1u, m_calls.size());
        EXPECT_EQ(1, m_calls[0].source);
        EXPECT_EQ(u"进货单查询", m_calls[0].name.str());
        EXPECT_EQ(1, m_calls[0].reserved);
        EXPECT_TRUE(HasTab(u"进货单查询"));
    }
}

TEST_F(HomePanelTest, LinksOpenTheirPagesThroughTheRouter) {
    SizePageArea(849, 480);
    struct LinkCase {
        bool report; // the 报表中心 column, else 基础数据
        int index;
        const char16_t* name;
    };
    // At this page size the report is 240 high, so index 9 is the link drawn past the limit of the
    // others. It has to react to clicks like the rest.
    const std::vector<LinkCase> cases = {
        {true, 1, u"库存预警报告"},
        {false, 0, u"结算账户"},
        {true, 9, u"进货单查询"},
    };
    for (const LinkCase& row : cases) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        // Each round expects exactly one call, so those of the round before must go. The click on
        // the home tab then brings back the page that the last link hid.
        m_calls.clear();
        QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                          m_dialog->m_tabBar->HomeRect().center());
        Flush();
        CHomeReportWnd& column = row.report ? *Home()->ReportWnd() : *Home()->BaseDataWnd();
        // The rectangles are read after painting, so the click lands where the link was drawn.
        Paint(column);
        const HomeLink& link = column.Items().at(row.index);
        ASSERT_EQ(CString(row.name), link.name);
        ASSERT_FALSE(link.rect.isEmpty());
        QTest::mouseMove(&column, link.rect.center());
        EXPECT_EQ(Qt::PointingHandCursor, column.cursor().shape());
        QTest::mouseClick(&column, Qt::LeftButton, {}, link.rect.center());
        Flush();
        Flush();
        ASSERT_EQ(1u, m_calls.size());
        EXPECT_EQ(1, m_calls[0].source);
        EXPECT_EQ(CString(row.name), m_calls[0].name);
        EXPECT_EQ(1, m_calls[0].reserved);
        EXPECT_TRUE(HasTab(row.name));
        EXPECT_FALSE(Home()->isVisible());
    }
    // Beside a link's name nothing opens.
    m_calls.clear();
    QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                      m_dialog->m_tabBar->HomeRect().center());
    Flush();
    CHomeReportWnd& report = *Home()->ReportWnd();
    Paint(report);
    // The point is on the first link's row but 20 pixels past its name: only the name reacts, not
    // the whole row.
    QTest::mouseClick(
        &report, Qt::LeftButton, {},
        QPoint(report.Items()[0].rect.right() + 20, report.Items()[0].rect.center().y()));
    Flush();
    Flush();
    EXPECT_TRUE(m_calls.empty());
}

// A count of 0 is not written at all, while 5 must appear in red directly to the right of 库存预警报告.
TEST_F(HomePanelTest, WarningCountShowsInRedAfterItsLink) {
    SizePageArea(849, 480);
    struct CountCase {
        int warnings;
        bool red;
    };
    for (const CountCase& row : std::vector<CountCase>{{0, false}, {5, true}}) {
        SCOPED_TRACE(row.warnings);
        SetStockWarnings(row.warnings);
        Home()->Refresh();
        CHomeReportWnd& report = *Home()->ReportWnd();
        EXPECT_EQ(row.warnings, report.WarningCount());
        const QImage image = Paint(report);
        const QRect name = report.Items().at(1).rect;
        ASSERT_EQ(u"库存预警报告", report.Items().at(1).name.str());
        // right() is the last pixel of the name, so + 1 starts the area beside it, without any
        // pixel of the name itself.
        const QRect after(name.right() + 1, name.top(), 30, name.height());
        // Both sides are bools: with warnings there must be more than 10 red pixels, and without
        // them that number must not be reached.
        EXPECT_EQ(row.red, RedPixels(image, after) > 10);
        // Red nowhere else: not on the name itself, not beside the other links.
        EXPECT_EQ(0, RedPixels(image, name));
        const QRect other = report.Items().at(0).rect;
        EXPECT_EQ(0, RedPixels(image, QRect(other.right() + 1, other.top(), 30, other.height())));
    }
}

TEST_F(HomePanelTest, SecondRefreshKeepsTheCountAndRepaintsOnlyOnAChange) {
    SetStockWarnings(3);
    Home()->Refresh();
    CHomeReportWnd& report = *Home()->ReportWnd();
    ASSERT_EQ(3, report.WarningCount());
    // Painting now settles the first count, so the counter installed below sees only what the
    // later refreshes cause.
    Paint(report);

    // Counts the paint events on their way to the window. Returning false lets them through, so
    // watching does not change the painting.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    report.installEventFilter(&counter);
    Home()->Refresh();
    // A repaint asked for with update() only arrives when events are processed. Without this line
    // the count of 0 would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(3, report.WarningCount());
    EXPECT_EQ(0, counter.paints);

    SetStockWarnings(4);
    Home()->Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(4, report.WarningCount());
    // Qt may merge or split repaints, so the test asks for at least one and not for an exact
    // number.
    EXPECT_GE(counter.paints, 1);
    report.removeEventFilter(&counter);
}

// The count starts at 2 so that the 0 after the failed query shows a real change: an old number
// must not stay on the page when the stock cannot be read.
TEST_F(HomePanelTest, CountSurvivesAnAccountSetThatCannotAnswer) {
    SetStockWarnings(2);
    Home()->Refresh();
    ASSERT_EQ(2, Home()->ReportWnd()->WarningCount());
    m_dialog->m_db.execDML(u"alter table ProductStock rename to ProductStockGone");
    // The service logs the failure and counts nothing; nothing leaves the refresh.
    EXPECT_NO_THROW(Home()->Refresh());
    EXPECT_EQ(0, Home()->ReportWnd()->WarningCount());
    Paint(*Home()->ReportWnd());
    m_dialog->m_db.execDML(u"alter table ProductStockGone rename to ProductStock");
}

// The arrows come and go together, and on the first page only the down arrow can be enabled. With
// 11 apps the page drops from ten cells to nine, so two apps wait on the second page.
TEST_F(HomePanelTest, StripWithOnePageShowsNoArrows) {
    SizePageArea(849, 480);
    struct PageCase {
        int apps;
        int pageSize;
        bool arrows;
    };
    // At this width ten cells fit; the eleventh makes pages of nine beside the arrows.
    const std::vector<PageCase> cases = {{1, 1, false}, {10, 10, false}, {11, 9, true}};
    for (const PageCase& row : cases) {
        SCOPED_TRACE(row.apps);
        SetApps(NumberedApps(row.apps));
        EXPECT_EQ(row.pageSize, Strip().PageSize());
        EXPECT_EQ(row.arrows, Strip().UpButton()->isVisible());
        EXPECT_EQ(row.arrows, Strip().DownButton()->isVisible());
        EXPECT_EQ(0, Strip().FirstIndex());
        EXPECT_FALSE(Strip().UpButton()->isEnabled());
        EXPECT_EQ(row.arrows, Strip().DownButton()->isEnabled());
    }
    EXPECT_TRUE(Strip().AppCenterButton()->isVisible());
    // The three buttons keep their distance from the right edge. At 849 they start at 759 and 777,
    // and the down arrow at 56 touches the end of the up arrow, 36 + 20.
    EXPECT_EQ(QRect(849 - 90, 4, 78, 17), Strip().AppCenterButton()->geometry());
    EXPECT_EQ(QRect(849 - 72, 36, 27, 20), Strip().UpButton()->geometry());
    EXPECT_EQ(QRect(849 - 72, 56, 27, 20), Strip().DownButton()->geometry());
}

// With pages of nine, 20 apps give the first indexes 0, 9 and 18, so two slides. 18 apps stop at
// index 9, because 9 + 9 already reaches the end.
TEST_F(HomePanelTest, SlideMovesTheFirstIndexByOnePageUntilTheLastPage) {
    SizePageArea(849, 480);
    struct SlideCase {
        int apps;
        int slidesDown; // until the down button is disabled
    };
    // 18 items: the second page is full to the last item, so there is no third.
    for (const SlideCase& row : std::vector<SlideCase>{{11, 1}, {18, 1}, {20, 2}}) {
        SCOPED_TRACE(row.apps);
        SetApps(NumberedApps(row.apps));
        ASSERT_EQ(9, Strip().PageSize());
        int slides = 0;
        // The limit of 5 ends the loop with a failed count if the down button should stay enabled
        // for ever.
        while (Strip().DownButton()->isEnabled() && slides < 5) {
            const int first = Strip().FirstIndex();
            QTest::mouseClick(Strip().DownButton(), Qt::LeftButton);
            ASSERT_TRUE(Strip().IsSliding());
            EXPECT_EQ(2, Strip().Direction());
            // A slide takes four ticks of 20 pixels, and the first index changes only on the
            // fourth. In the second slide the offsets are -100, -120 and -140; the last tick then
            // reaches -160 and index 18.
            for (int tick = 1; tick < 4; ++tick) {
                Slide(1);
                EXPECT_EQ(first, Strip().FirstIndex()) << "tick " << tick;
                EXPECT_EQ(-80 * slides - 20 * tick, Strip().ScrollOffset());
            }
            Slide(1);
            ++slides;
            EXPECT_FALSE(Strip().IsSliding());
            EXPECT_EQ(first + 9, Strip().FirstIndex());
            EXPECT_EQ(-80 * slides, Strip().ScrollOffset());
            // KillTimer returning false shows that there was no timer left to stop: the slide had
            // ended its own.
            EXPECT_FALSE(KillTimer(&Strip(), CHomeToolsDlg::kSlideTimer));
            EXPECT_TRUE(Strip().UpButton()->isEnabled());
            Paint(Strip());
        }
        EXPECT_EQ(row.slidesDown, slides);
        // On the last page a page down does nothing, even when asked directly.
        const int last = Strip().FirstIndex();
        Strip().OnPageDown();
        EXPECT_FALSE(Strip().IsSliding());
        EXPECT_EQ(last, Strip().FirstIndex());
        // A click on the last page's first cell opens that app.
        m_calls.clear();
        QTest::mouseClick(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(0).center());
        // The strip has to call the router within the click itself, so no flush comes before this
        // check, unlike with the shortcuts and links.
        ASSERT_EQ(1u, m_calls.size());
        // Cells count from the first index of the page, so cell 0 of the last page is the app at
        // that index and not app 0.
        EXPECT_EQ(m_dialog->m_vecApps.at(last)->FuncName, m_calls[0].name);
        Flush();
        QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                          m_dialog->m_tabBar->HomeRect().center());
        Flush();
        // Back up to the first page.
        while (Strip().UpButton()->isEnabled()) {
            QTest::mouseClick(Strip().UpButton(), Qt::LeftButton);
            EXPECT_EQ(1, Strip().Direction());
            Slide(4);
        }
        EXPECT_EQ(0, Strip().FirstIndex());
        EXPECT_EQ(0, Strip().ScrollOffset());
    }
}

// Pages are stacked 80 pixels apart. A name row that starts at 84 and is 25 high moves up to 4
// through 28 after one page, which reaches into the gap under the title, so names of the page
// before must be clipped there.
TEST_F(HomePanelTest, EachPageOfTheStripShowsOnlyItsOwnNames) {
    SizePageArea(849, 480);
    SetApps(NumberedApps(20));
    // Between the title bar and the cells the first page shows the frame alone.
    const QRect band(0, 20, Strip().width() - 100, CHomeToolsDlg::CellRect(0).top() - 20);
    const QImage first = Paint(Strip()).copy(band);
    for (const char* step : {"second page", "third page", "back to the second", "first again"}) {
        SCOPED_TRACE(step);
        const std::string name(step);
        if (name == "back to the second" || name == "first again") {
            QTest::mouseClick(Strip().UpButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(Strip().DownButton(), Qt::LeftButton);
        }
        Slide(4);
        ASSERT_FALSE(Strip().IsSliding());
        EXPECT_EQ(first, Paint(Strip()).copy(band)) << "names of another page under the title";
    }
    EXPECT_EQ(0, Strip().FirstIndex());
}

TEST_F(HomePanelTest, TheAppCentreButtonShowsItsLabelAndOpensTheAppCentre) {
    SizePageArea(849, 480);
    SetApps(NumberedApps(3));
    CSkinBtn* button = Strip().AppCenterButton();
    ASSERT_TRUE(button->isVisible());
    // Dark pixels of the label and the glyph in the button's rectangle, normal and hovered.
    auto inkPixels = [&]() {
        const QImage image = Paint(Strip()).copy(button->geometry());
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if ((c.rgb() & 0xFFFFFF) == 0xFF00FF) {
                    ADD_FAILURE() << "key colour at " << x << "," << y;
                    return -1;
                }
                ink += c.lightness() < 150 ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(inkPixels(), 40) << "normal";
    QTest::mouseMove(button, button->rect().center());
    // The enter event may come some time after the move, so the test waits up to five seconds
    // before it looks at the hovered picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->underMouse(); }, 5000));
    EXPECT_GT(inkPixels(), 40) << "hovered";
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ(u"应用中心", m_calls[0].name.str());
}

// A slide under way takes no new orders: after two ticks neither page up nor page down may turn it
// round or make it go further, and it still ends on index 9.
TEST_F(HomePanelTest, PagingClicksDuringASlideAreIgnored) {
    SizePageArea(849, 480);
    SetApps(NumberedApps(30));
    QTest::mouseClick(Strip().DownButton(), Qt::LeftButton);
    Slide(2);
    Strip().OnPageUp();
    Strip().OnPageDown();
    EXPECT_EQ(2, Strip().Direction());
    Slide(2);
    EXPECT_EQ(9, Strip().FirstIndex());
    EXPECT_EQ(-80, Strip().ScrollOffset());
    // A page computation in the middle of a slide lands it on the page it started from.
    QTest::mouseClick(Strip().DownButton(), Qt::LeftButton);
    Slide(1);
    // The second slide had left index 9 and stood at -80 - 20 = -100. The refresh stops it and
    // puts the offset back to -80, so index and offset agree again.
    Home()->Refresh();
    EXPECT_FALSE(Strip().IsSliding());
    EXPECT_EQ(9, Strip().FirstIndex());
    EXPECT_EQ(-80, Strip().ScrollOffset());
}

TEST_F(HomePanelTest, AddingAnAppElsewhereReturnsTheStripToItsFirstPage) {
    SizePageArea(849, 480);
    SetApps(NumberedApps(20));
    QTest::mouseClick(Strip().DownButton(), Qt::LeftButton);
    Slide(4);
    ASSERT_EQ(9, Strip().FirstIndex());

    // The app is added while a page is in front; the home tab brings the strip back.
    m_dialog->OpenFunction(1, u"销售单");
    Flush();
    // The row goes straight into the table, so the window learns of it only when the home tab
    // loads the list anew: 20 apps become 21.
    m_dialog->m_db.execDML(u"insert into Func (FuncId, FuncType, FuncName, SmallIcon, BigIcon, "
                           u"FuncStyle, FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
                           u"OrderNo) values ('901', '1', '新应用', '', '', '1', 'F9010', '', 1, "
                           u"0, 1, 1, 99)");
    QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                      m_dialog->m_tabBar->HomeRect().center());
    Flush();
    ASSERT_TRUE(Home()->isVisible());
    ASSERT_EQ(21u, m_dialog->m_vecApps.size());
    Paint(Strip());
    EXPECT_EQ(0, Strip().FirstIndex());
    EXPECT_EQ(0, Strip().ScrollOffset());
    EXPECT_FALSE(Strip().UpButton()->isEnabled());
    EXPECT_TRUE(Strip().DownButton()->isEnabled());
}

// The page size never falls below one, not even at a width of 1 pixel, so paging always moves on
// by at least one app.
TEST_F(HomePanelTest, NarrowStripPaintsAndPagesOneItemAtATime) {
    SizePageArea(849, 480);
    SetApps(NumberedApps(5));
    for (int width : {172, 100, 60, 1}) {
        SCOPED_TRACE(width);
        Strip().resize(width, 105);
        EXPECT_EQ(1, Strip().PageSize());
        EXPECT_TRUE(Strip().DownButton()->isVisible());
        Paint(Strip());
        // The handlers are called directly, so that paging is tested apart from where the arrow
        // buttons lie in so narrow a strip.
        Strip().OnPageDown();
        Slide(4);
        EXPECT_EQ(1, Strip().FirstIndex());
        Paint(Strip());
        Strip().OnPageUp();
        Slide(4);
        EXPECT_EQ(0, Strip().FirstIndex());
    }
    // Two cells fit from 173 pixels on.
    Strip().resize(260, 105);
    EXPECT_EQ(2, Strip().PageSize());
}

TEST_F(HomePanelTest, AppsAndTheAppCentreOpenThroughTheRouter) {
    SizePageArea(849, 480);
    SetApps({{u"客户欠款", u"F1070_S.bmp"}, {u"资金流水", u"F1010_S.bmp"}});
    Paint(Strip());
    // The hovered cell gets the hand cursor; release elsewhere opens nothing.
    QTest::mouseMove(&Strip(), CHomeToolsDlg::CellRect(1).center());
    EXPECT_EQ(1, Strip().HoverItem());
    EXPECT_EQ(Qt::PointingHandCursor, Strip().cursor().shape());
    Paint(Strip());
    QTest::mousePress(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(0).center());
    QTest::mouseRelease(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(1).center());
    EXPECT_TRUE(m_calls.empty());
    // A click past the last item opens nothing either.
    QTest::mouseClick(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(2).center());
    EXPECT_TRUE(m_calls.empty());

    QTest::mouseClick(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(0).center());
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ(1, m_calls[0].source);
    EXPECT_EQ(u"客户欠款", m_calls[0].name.str());
    EXPECT_EQ(1, m_calls[0].reserved);
    Flush();
    EXPECT_TRUE(HasTab(u"客户欠款"));

    QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                      m_dialog->m_tabBar->HomeRect().center());
    Flush();
    m_calls.clear();
    QTest::mouseClick(Strip().AppCenterButton(), Qt::LeftButton);
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ(1, m_calls[0].source);
    EXPECT_EQ(u"应用中心", m_calls[0].name.str());
    EXPECT_EQ(1, m_calls[0].reserved);
    Flush();
    EXPECT_TRUE(HasTab(u"应用中心"));
}

// Qt hands a key that a widget ignores on to its parent, so the main window is checked along with
// the page. Return and Enter are separate keys, the second one on the number pad.
TEST_F(HomePanelTest, EnterAndEscapeLeaveTheHomePageOpen) {
    for (QWidget* target : std::vector<QWidget*>{Home(), &Strip()}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            Flush();
            EXPECT_TRUE(Home()->isVisible());
            EXPECT_TRUE(m_dialog->isVisible());
        }
    }
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(HomePanelTest, BadInputsPaintWithoutACrash) {
    SizePageArea(849, 480);
    // An icon file that is missing, and a name of 60 characters, alone in the strip.
    CString longName;
    for (int i = 0; i < 60; ++i) {
        longName += u"长";
    }
    SetApps({{u"短", u"missing_icon.bmp"}});
    // The short name is the reference picture: both strips differ only in the name, so any
    // difference beside the cell comes from text that ran out of it.
    const QImage shortName = Paint(Strip());
    SetApps({{longName, u"missing_icon.bmp"}});
    const QImage image = Paint(Strip());
    // The name is cut inside its cell: right of the cell the strip looks as with a short one.
    const QRect nameRow(10, 31 + 48 + 5, 80, 25);
    EXPECT_GT(DarkPixels(image, nameRow), DarkPixels(shortName, nameRow));
    const QRect beside(nameRow.right() + 3, nameRow.top(), 400, nameRow.height());
    EXPECT_EQ(shortName.copy(beside), image.copy(beside));
    // The missing icon leaves its place empty.
    EXPECT_EQ(0, DarkPixels(image, QRect(27, 32, 46, 46)));
    QTest::mouseClick(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(0).center());
    ASSERT_EQ(1u, m_calls.size());
    // Only the painting is cut; the router still gets all 60 characters.
    EXPECT_EQ(longName, m_calls[0].name);

    // An empty function list.
    m_dialog->ClearFunctionList();
    Home()->Refresh();
    Paint(Strip());
    // Even an empty list has a page size of 1, though there is nothing to page and the down arrow
    // stays hidden.
    EXPECT_EQ(1, Strip().PageSize());
    EXPECT_FALSE(Strip().DownButton()->isVisible());
    QTest::mouseClick(&Strip(), Qt::LeftButton, {}, CHomeToolsDlg::CellRect(0).center());
    // Still the one call from the long name: the click on the empty cell added none.
    EXPECT_EQ(1u, m_calls.size());
    m_dialog->LoadFunctionList();

    // Skin pictures missing: the arrows, frames and hover backgrounds are left out.
    for (const char* picture :
         {"horiz_right.bmp", "right_top.bmp", "func_list_bk.bmp", "list_item_bk.bmp", "item.bk.bmp",
          "report_logo.bmp", "FunIcon/F1030_B.bmp", "FunIcon/Big.bmp"}) {
        std::filesystem::remove(std::filesystem::path(m_folder.file("Skin2")) / picture);
    }
    // Pictures loaded earlier would still come from the cache, and the removed ones would not be
    // missed. The cache has to go before the refresh.
    CSkinImageCache::ReleaseInstance();
    Home()->Refresh();
    EXPECT_FALSE(Home()->ListWnd()->HasArrows());
    for (QWidget* window : std::vector<QWidget*>{Home()->ListWnd(), Home()->ReportWnd(),
                                                 Home()->BaseDataWnd(), &Strip()}) {
        const std::map<int, QRect> rects = Home()->ListWnd()->ItemRects(Home()->ListWnd()->size());
        // The pointer is put on an item where there is one, so that painting also runs through the
        // hovered state without its background picture.
        QTest::mouseMove(window,
                         window == Home()->ListWnd() ? rects.at(0).center() : QPoint(40, 40));
        EXPECT_FALSE(Paint(*window).isNull());
    }
    // The picture is not compared with anything; painting the whole window once more without its
    // pictures is the test.
    m_dialog->grab();
}
