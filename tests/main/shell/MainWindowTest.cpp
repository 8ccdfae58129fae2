// The main window's frame and services: border hit test, layout of the top bar, the
// search box only for the right "0200", clamped decimal settings, the function list and
// the small helpers.

#include "AppItem.h"
#include "AutoCompleteEdit.h"
#include "HomeListWnd.h"
#include "HomePanelDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "NoticeDlg.h"
#include "Profile.h"
#include "RowHeightDelegate.h"
#include "SkinBtn.h"
#include "TempFolder.h"
#include "WebServiceHosts.h"

#include <QTest>

// Pins the exact behaviour of the main window by checking its geometry, settings and pages
// directly. The first tests call static helpers and need no window. The fixture tests build one
// through LogIn, which leaves it in m_dialog, then act on it and read its members. Changes to the
// account set that the login must see are made before LogIn, through connections closed again by
// then. Opening or closing a tab posts notices, so Flush has to run before the resulting page
// state is checked.
TEST(MainWindowFrame, BorderHitTest) {
    const QSize size(860, 590);
    struct Case {
        QPoint point;
        bool maximized;
        Qt::Edges edges;
    };
    // The cases mark where the border ends: x = 2 still hits the left edge and x = 3 does not.
    // Corners reach further along the side than the border is thick, so (2, 6) is top left
    // although it lies 6 below the top. A maximized window has no edges to drag, so even (0, 0)
    // gives none.
    const std::vector<Case> cases = {
        {{0, 0}, false, Qt::TopEdge | Qt::LeftEdge},
        {{2, 6}, false, Qt::TopEdge | Qt::LeftEdge},
        {{1, 300}, false, Qt::LeftEdge},
        {{2, 584}, false, Qt::BottomEdge | Qt::LeftEdge},
        {{858, 2}, false, Qt::TopEdge | Qt::RightEdge},
        {{859, 300}, false, Qt::RightEdge},
        {{858, 585}, false, Qt::BottomEdge | Qt::RightEdge},
        {{400, 2}, false, Qt::TopEdge},
        {{400, 588}, false, Qt::BottomEdge},
        {{400, 300}, false, {}},
        {{3, 300}, false, {}},
        {{0, 0}, true, {}},
        {{859, 300}, true, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x() << "," << row.point.y());
        EXPECT_EQ(row.edges, CAWMainDlg::HitTestBorder(row.point, size, row.maximized));
    }
}

TEST(MainWindowServices, IsInCommaList) {
    struct Case {
        const char16_t* list;
        const char16_t* entry;
        BOOL found;
    };
    // Entries are compared whole and untrimmed, so "b " is not found in "a,b,c". An empty list
    // counts as holding one empty entry, which is why the empty entry is found in it.
    for (const Case& row : std::vector<Case>{{u"a,b,c", u"b", TRUE},
                                             {u"a,b,c", u"b ", FALSE},
                                             {u"a,b,c", u"d", FALSE},
                                             {u"", u"a", FALSE},
                                             {u"", u"", TRUE}}) {
        SCOPED_TRACE(CString(row.list).ToUtf8() + "|" + CString(row.entry).ToUtf8());
        EXPECT_EQ(row.found, CAWMainDlg::IsInCommaList(row.list, row.entry));
    }
}

TEST(MainWindowServices, WebServiceHostsAreSettings) {
    TempFolder folder;
    // The program folder must point to the temporary folder before the first host is read, so that
    // the settings file read and written here is the test's own.
    setenv("LUMARO_HOME", folder.path().c_str(), 1);
    SetProgramFolder(CString(folder.str()));
    const CString standard = CWebServiceHosts::GetForumHost();
    EXPECT_FALSE(standard.IsEmpty());
    WritePrivateProfileString(u"WEBSERVICE", u"ForumHost", u"http://127.0.0.1:8080/",
                              u"\\AWMain.ini");
    // The host is read again after the write, so the new value must win over the standard one, and
    // its trailing slash is dropped.
    EXPECT_EQ(u"http://127.0.0.1:8080", CWebServiceHosts::GetForumHost().str());
}

class MainWindowLayoutTest : public MainWindowTest {};

TEST_F(MainWindowLayoutTest, TopBarLayoutFollowsTheWidth) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    EXPECT_EQ(QSize(CAWMainDlg::DefaultWidth, CAWMainDlg::DefaultHeight), m_dialog->size());
    m_dialog->resize(1000, 700);
    const int R = 1000;
    EXPECT_EQ(QRect(R - 34, 0, 34, 24), m_dialog->m_btnClose->geometry());
    EXPECT_EQ(QRect(R - 65, 0, 31, 24), m_dialog->m_btnMax->geometry());
    EXPECT_EQ(QRect(R - 95, 0, 30, 24), m_dialog->m_btnMin->geometry());
    // The search box is at least 16 high, as high as its hint's line needs, centred there.
    const QRect search = m_dialog->m_editSearch->geometry();
    // With R = 1000 the box spans x 820 to 969, which leaves it clear of the window buttons
    // beginning at 905 only because it sits lower.
    EXPECT_EQ(R - 180, search.x());
    EXPECT_EQ(150, search.width());
    EXPECT_GE(search.height(), std::max(16, FontLineHeight(m_dialog->m_editSearch->font())));
    // The height depends on the font, so only the centre is fixed; one pixel of tolerance absorbs
    // the integer rounding of odd and even heights.
    EXPECT_LE(std::abs(search.center().y() - QRect(0, 50, 1, 16).center().y()), 1);
    EXPECT_EQ(QRect(R - 281, 5, 52, 20), m_dialog->m_btnForum->geometry());
    EXPECT_EQ(QRect(169, 5, 40, 20), m_dialog->m_btnSetupMenu->geometry());
    // A QRect made from two points includes both, so the tab bar is 794 wide here (6 to 799) and
    // 25 high.
    EXPECT_EQ(QRect(QPoint(6, 46), QPoint(R - 201, 70)), m_dialog->m_tabBar->geometry());
    EXPECT_EQ(QRect(QPoint(6, 78), QPoint(R - 6, 700 - 33)), m_dialog->PageArea());
    EXPECT_EQ(m_dialog->PageArea(), m_dialog->m_pHomeDlg->geometry());
    // The integer division drops a partly fitting tab: 690 / 107 gives 6 slots.
    EXPECT_EQ((1000 - 6 - 200 - 104) / 107, m_dialog->m_tabBar->VisibleSlots());
    // The message count moves the forum button left once it has text.
    m_dialog->m_btnMsgCount->setText(QStringLiteral("3"));
    m_dialog->RecalcLayout();
    EXPECT_EQ(QRect(R - 311, 5, 52, 20), m_dialog->m_btnForum->geometry());
    // Esc on the window never ends it.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(MainWindowLayoutTest, SearchBoxOnlyWithTheRightToSearchPrices) {
    // The rights are written before LogIn, because the window picks them up while it opens.
    PrepareClerkWithSalesOnly();
    ASSERT_TRUE(LogIn(kClerkIndex));
    m_dialog->show();
    EXPECT_FALSE(m_dialog->m_editSearch->isVisible());
    // A resize runs the layout again, which must not bring the hidden search box back. The window
    // has to be shown first, since isVisible is false for any child of a hidden window.
    m_dialog->resize(900, 600);
    EXPECT_FALSE(m_dialog->m_editSearch->isVisible());
    EXPECT_FALSE(m_dialog->m_btnSearch->isVisible());
}

TEST_F(MainWindowLayoutTest, DecimalSettingsAreClampedToTheirRanges) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char16_t* price;
        const char16_t* count;
        const char16_t* money;
        int priceDecimals;
        int countDecimals;
        int moneyDecimals;
    };
    // Empty text means the default of 2, while text that is no number counts as 0: the count "x"
    // gives 0. Values above 6 become 6 and a negative count becomes 0. A price of "0" falls back
    // to 2, whereas a count of "0" is kept.
    const std::vector<Case> cases = {
        {u"", u"", u"", 2, 2, 2},
        {u"4", u"0", u"3", 4, 0, 3},
        {u"0", u"-1", u"99", 2, 0, 6},
        {u"12", u"x", u"6", 6, 0, 6},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(CString(row.price).ToUtf8() + " " + CString(row.count).ToUtf8());
        m_dialog->m_sysBll.UpdateSysSetting(m_dialog->m_db, u"PriceDecimalDot", row.price);
        m_dialog->m_sysBll.UpdateSysSetting(m_dialog->m_db, u"CountDecimalDot", row.count);
        m_dialog->m_sysBll.UpdateSysSetting(m_dialog->m_db, u"MoneyDecimalDot", row.money);
        // The settings are stored in the database only; the members change when they are loaded
        // again, so one window can serve for each case.
        m_dialog->LoadSysSetting();
        EXPECT_EQ(row.priceDecimals, m_dialog->m_nPriceDecimal);
        EXPECT_EQ(row.countDecimals, m_dialog->m_nCountDecimal);
        EXPECT_EQ(row.moneyDecimals, m_dialog->m_nMoneyDecimal);
        EXPECT_EQ(CAWMainDlg::MakeNumberFormat(row.priceDecimals), m_dialog->m_strPriceFmt);
    }
}

TEST_F(MainWindowLayoutTest, FunctionListFollowsTheRights) {
    ASSERT_TRUE(LogIn());
    // The administrator gets every app of table Func that the query passes.
    const int rows = m_dialog->m_db.execScalar(
        u"select count(*) from Func where IsNormal<>'0' and IsUse='1' and IsApply='1'");
    ASSERT_GT(rows, 0);
    EXPECT_EQ(static_cast<size_t>(rows), m_dialog->m_vecApps.size());
    EXPECT_EQ(1, UseCount(u"111")); // the login
    // LogIn builds the new window before it assigns m_dialog, so without this the old one would
    // still be open while the clerk's rights are written and the second login starts.
    m_dialog.reset();

    // A clerk gets the apps without a right code and those of his one right.
    PrepareClerkWithSalesOnly();
    ASSERT_TRUE(LogIn(kClerkIndex));
    // ifnull makes a missing right code count like an empty one, so both kinds of app are open to
    // the clerk.
    const int allowed = m_dialog->m_db.execScalar(
        u"select count(*) from Func where IsNormal<>'0' and IsUse='1' and IsApply='1' and "
        u"(ifnull(ResCode, '')='' or ResCode='0300')");
    EXPECT_EQ(static_cast<size_t>(allowed), m_dialog->m_vecApps.size());

    // Nothing left to show: the single 添加应用 tile.
    m_dialog->m_db.execDML(u"update Func set IsUse='0'");
    m_dialog->LoadFunctionList();
    ASSERT_EQ(1u, m_dialog->m_vecApps.size());
    const CAppItem& tile = *m_dialog->m_vecApps.front();
    EXPECT_EQ(u"添加应用", tile.FuncName.str());
    EXPECT_EQ(u"F0000", tile.FuncCode.str());
    EXPECT_EQ(u"2.0.0.0", tile.Version.str());
    EXPECT_EQ(5, tile.Rating);
}

TEST_F(MainWindowLayoutTest, HomePanelOpensItsFunctions) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    auto* home = qobject_cast<CHomePanelDlg*>(m_dialog->m_pHomeDlg);
    ASSERT_NE(nullptr, home);
    CHomeListWnd* shortcuts = home->ListWnd();
    ASSERT_NE(nullptr, shortcuts);
    const QRect purchase = shortcuts->ItemRects(shortcuts->size()).at(3);
    // Guards the fixed index 3: if the order of the shortcuts changes, the test stops here instead
    // of clicking another function.
    ASSERT_EQ(u"进货单", shortcuts->Items().at(3).name.str());
    QTest::mouseClick(shortcuts, Qt::LeftButton, {}, purchase.center());
    Flush(); // the shortcut's message to the panel
    Flush(); // the tab bar's notice
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"进货单"));
    EXPECT_FALSE(home->isVisible());
    // Back to the home tab: the home panel shows again.
    QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                      m_dialog->m_tabBar->HomeRect().center());
    Flush();
    EXPECT_TRUE(home->isVisible());
    // Going home hides the page but keeps its tab, so FindTabWindow still returns it.
    EXPECT_FALSE(m_dialog->m_tabBar->FindTabWindow(u"进货单")->isVisible());
}

TEST_F(MainWindowLayoutTest, ClosingATabDeletesItsPageAndShowsThePreviousOne) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->OpenFunction(1, u"销售单");
    m_dialog->OpenFunction(1, u"进货单");
    Flush();
    // A QPointer turns null when its widget is deleted, so the deletion can be checked without
    // touching a dangling pointer.
    QPointer<QWidget> sales = m_dialog->m_tabBar->FindTabWindow(u"销售单");
    QPointer<QWidget> purchase = m_dialog->m_tabBar->FindTabWindow(u"进货单");
    // The page opened last is current, so this closes 进货单 and 销售单 takes its place; the second
    // close leaves only the home panel.
    m_dialog->m_tabBar->CloseTab(m_dialog->m_tabBar->CurrentTab());
    Flush();
    EXPECT_TRUE(purchase.isNull());
    ASSERT_FALSE(sales.isNull());
    EXPECT_TRUE(sales->isVisible());
    EXPECT_EQ(m_dialog->PageArea(), sales->geometry());
    m_dialog->m_tabBar->CloseTab(m_dialog->m_tabBar->CurrentTab());
    Flush();
    EXPECT_TRUE(sales.isNull());
    EXPECT_TRUE(m_dialog->m_pHomeDlg->isVisible());
    // Opened again, the page is new and its use is counted again.
    m_dialog->OpenFunction(1, u"销售单");
    // One use from the first opening and one from the reopening; 进货单 does not add to this code.
    EXPECT_EQ(2, UseCount(u"103"));
}

TEST_F(MainWindowLayoutTest, AStockTableThatCannotBeReadOpensTheWindowWithoutAWarning) {
    {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        CSysBLL sysBll;
        // The warning must be switched on, otherwise the opening would have no reason to count the
        // stock.
        sysBll.UpdateSysSetting(db, u"IsStockWarning", u"1");
        // The warning count reads columns that this table has lost.
        db.execDML(u"drop table ProductStock");
        // The table exists again but has only ProductID, so a query for its other columns fails.
        db.execDML(u"create table ProductStock (ProductID integer)");
        db.close();
        web.close();
    }
    // Starts as false so that a throwing LogIn also stops the test at the next assertion, before
    // m_dialog is used.
    bool opened = false;
    EXPECT_NO_THROW(opened = LogIn());
    ASSERT_TRUE(opened);
    // Shows that the setting arrived; with the warning off, a missing notice would prove nothing.
    ASSERT_TRUE(m_dialog->m_bStockWarning);
    // A failed read yields a count of 0 rather than an exception, and so no stock notice is
    // raised.
    EXPECT_EQ(0, m_dialog->GetStockWarningCount());
    for (const auto& notice : m_dialog->m_arrNoticeWnds) {
        EXPECT_NE(u"库存预警提醒", notice->m_strTitle.str());
    }
}
