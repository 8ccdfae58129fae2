// The partner pages, the two price-entry views and the report pages with their ledgers on a
// real X server with a window manager, over a small shop of this month, each saved as the
// screen's picture of the page in build-<dir>/tests/screenshots/pages-<width>x<height>/.
// Two runs of the same shop give the same pictures, so a change that should not alter the
// looks is checked by comparing the folders of a run before and after it.

#include "CustPriceDlg.h"
#include "CustPriceEditDlg.h"
#include "CustomerDlg.h"
#include "FunctionTable.h"
#include "GridClicks.h"
#include "LedgerRptContainerDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "ProdCustPriceDlg.h"
#include "QtText.h"
#include "RecRptDlg.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBitmapButton.h"
#include "SpreadGrid.h"
#include "StockRptDlg.h"
#include "SupplierDlg.h"

#include <QApplication>
#include <QDate>
#include <QScreen>
#include <QTest>

namespace {

// Walks one logged-in main window through the partner, price and report pages and saves a picture
// after each step. SetUp derives the output folder from the screen size, FillShop writes the
// products, partners and two bills, Open brings a page up as a tab, and Shoot grabs the screen
// area that the page covers. The single test runs these in a fixed order on one window and one
// database. Login and data therefore come before the first page, and each page is left as its last
// step put it.
class PagePicturesOnXTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so m_folder stays
        // empty on other platforms and no picture is written.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "the pictures are taken on a real X server (xvfb-run)";
        }
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        // The ".." steps out of the binary folder. With the variable set to build-x/bin and a
        // 1920x1080 screen this gives build-x/bin/../tests/screenshots/pages-1920x1080; without
        // the variable it starts from the working directory.
        m_folder =
            std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots" /
            QStringLiteral("pages-%1x%2").arg(screen.width()).arg(screen.height()).toStdString();
        std::filesystem::create_directories(m_folder);
    }

    // Products and partners go in before the bills that name them. Both bills carry the same date
    // text, taken once, and TV42 is on both the purchase and the sale.
    void FillShop() {
        CppSQLite3DB& db = m_dialog->m_db;
        NewProduct(db, u"电视机 42寸", u"TV42", 20, 2300.0);
        NewProduct(db, u"微波炉", u"WBL20", 30, 399);
        NewProduct(db, u"电池 5号", u"DC5", 200, 2.5);
        AddPartner(db, u"老王五金店", u"老王五金店有限公司", u"LWWJ", 1, u"120");
        AddPartner(db, u"张记百货", u"张记百货商行", u"ZJBH", 1);
        AddPartner(db, u"大华电器", u"大华电器批发部", u"DHDQ", 2, u"300");
        const CString today =
            CStringOf(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        BillInput purchase;
        purchase.account = u"现金";
        purchase.date = today;
        purchase.partner = u"大华电器";
        purchase.lines = {{u"TV42", u"电视机 42寸", u"个", 2000.0, 5, u""},
                          {u"DC5", u"电池 5号", u"个", 1.5, 100, u""}};
        Purchase(db, purchase);
        BillInput sale;
        sale.account = u"现金";
        sale.date = today;
        sale.partner = u"老王五金店";
        sale.lines = {{u"TV42", u"电视机 42寸", u"个", 2600, 3, u""},
                      {u"WBL20", u"微波炉", u"个", 459, 2, u""}};
        Sale(db, sale);
    }

    // Flush lets queued work finish before the tab is looked up by the name it was opened under.
    // The callers check the result, since a missing tab or a page of another class ends as null
    // after their cast.
    QWidget* Open(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        return m_dialog->m_tabBar->FindTabWindow(name);
    }

    // The screen inside the widget's rectangle.
    void Shoot(QWidget* widget, const std::string& name) {
        // A failed ASSERT leaves only Shoot, not the test that called it, so the remaining pages
        // are still visited.
        ASSERT_NE(nullptr, widget) << name;
        QApplication::processEvents();
        QTest::qWait(300); // the window manager maps and the pages paint
        // The grab below reads the screen itself (window 0), so it needs global coordinates, and
        // whatever lies over the widget at that moment is in the picture too.
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << name;
        EXPECT_TRUE(shot.save(QString::fromStdString((m_folder / (name + ".png")).string())));
    }

    static void Click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(PagePicturesOnXTest, PartnerPriceAndReportPages) {
    CScriptedMsgBox answers({}, MSGBOX_RESULT_CANCEL);
    ASSERT_TRUE(LogIn());
    FillShop();
    m_dialog->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));

    auto* customers = dynamic_cast<CCustomerDlg*>(Open(u"客户欠款"));
    ASSERT_NE(nullptr, customers);
    Shoot(customers, "customer_list");
    Click(customers->m_btnNew);
    Shoot(customers, "customer_panel");

    auto* suppliers = dynamic_cast<CSupplierDlg*>(Open(u"供应商欠款"));
    ASSERT_NE(nullptr, suppliers);
    Shoot(suppliers, "supplier_list");
    Click(suppliers->m_btnNew);
    Shoot(suppliers, "supplier_panel");

    auto* prices = dynamic_cast<CCustPriceDlg*>(Open(u"客户报价"));
    ASSERT_NE(nullptr, prices);
    Shoot(prices, "price_list");
    Click(prices->m_btnAddByPartner);
    Shoot(prices, "price_by_partner");
    // Leaves the by-partner view first, so that the by-product button is clicked from the price
    // list again.
    Click(prices->m_pEditDlg->m_btnCancel);
    Click(prices->m_btnAddByProduct);
    Shoot(prices, "price_by_product");

    auto* stock = dynamic_cast<CLedgerRptContainerDlg*>(Open(u"库存统计报告"));
    ASSERT_NE(nullptr, stock);
    // The container holds the report page. Clicks go to the report, but the pictures are of the
    // container, so that the same rectangle shows the report first and its ledger after the cell
    // click.
    auto* stockReport = dynamic_cast<CStockRptDlg*>(stock->ReportPage());
    ASSERT_NE(nullptr, stockReport);
    Click(stockReport->m_btnStat);
    Shoot(stock, "stock_report");
    grid_clicks::ClickCell(stockReport->m_pGrid, 13, 2); // row 1 holds the totals
    Flush();
    Shoot(stock, "stock_ledger");

    const std::pair<const char16_t*, std::string> debtPages[] = {{u"应收欠款报告", "rec"},
                                                                 {u"应付欠款报告", "pay"}};
    for (const auto& [name, file] : debtPages) {
        auto* debts = dynamic_cast<CLedgerRptContainerDlg*>(Open(name));
        ASSERT_NE(nullptr, debts);
        auto* report = dynamic_cast<CRecPayRptDlg*>(debts->ReportPage());
        ASSERT_NE(nullptr, report);
        Click(report->m_btnStat);
        Shoot(debts, file + "_report");
        grid_clicks::ClickCell(report->m_pGrid, 8, 2); // row 1 holds the totals
        Flush();
        Shoot(debts, file + "_ledger");
    }

    const std::pair<const char16_t*, std::string> pages[] = {{u"应收对账单", "rec_statement"},
                                                             {u"应付对账单", "pay_statement"},
                                                             {u"利润统计报告", "profit_report"}};
    for (const auto& [name, file] : pages) {
        QWidget* page = Open(name);
        ASSERT_NE(nullptr, page);
        // These pages are not cast to a class; their button is found by its caption, in which the
        // "&" of the shortcut is part of text(). Hidden buttons are passed over, and with no match
        // the page is pictured as it opened.
        for (CSkinBitmapButton* button : page->findChildren<CSkinBitmapButton*>()) {
            if (button->isVisible() && button->text() == QStringLiteral("统计(&S)")) {
                Click(button);
            }
        }
        Shoot(page, file);
    }
}
