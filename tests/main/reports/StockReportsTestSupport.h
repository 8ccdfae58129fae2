#pragma once

// The stock report and the stock ledger opened through the router on a logged-in account set
// whose products were made by the product service and whose bills were posted by the posting
// services, and their grids read back as the user sees them.

#include "BaseBLL.h"
#include "DialogButtons.h"
#include "LedgerRptContainerDlg.h"
#include "MSChart.h"
#include "ProductsBLL.h"
#include "ReportsTestSupport.h"
#include "StockLedgerDlg.h"
#include "StockRptDlg.h"

#include <QApplication>
#include <QTest>

class StockReportsTest : public ReportsTest {
protected:
    // A product made the way the product page makes it, with its opening stock: its id.
    int NewProduct(const CString& name, const CString& code, double count, double price,
                   const CString& typeName = u"其他类别") {
        bool exists = false;
        CString countText;
        countText.Format(u"%.08lf", count);
        CString priceText;
        priceText.Format(u"%.08lf", price);
        CProductsBLL().AddProducts(m_dialog->m_db, name, code, typeName, u"个", countText,
                                   priceText, u"0", u"0", u"", u"1", false, u"", exists);
        EXPECT_FALSE(exists) << name.ToUtf8();
        return m_dialog->m_db.execScalar(u"select ProductID from Products where ProductName=?",
                                         name);
    }

    // A category below the named one (the root is "全部类别").
    void NewCategory(const CString& name, const CString& parent) {
        CString error;
        CBaseBLL base;
        const int parentID = base.GetADBaseDataID(m_dialog->m_db, parent, 1, error);
        EXPECT_EQ(0, base.InsertADBaseData(m_dialog->m_db, name, 1, parentID, error))
            << error.ToUtf8();
    }

    // The March shop: 苹果 with an opening stock of 10 at 5, bought 20 at 8 and sold 25 (more
    // than the opening); 梨 with an opening stock and no movement; a product with a long
    // name bought once at another price. Moving average: 苹果 issues at 7.
    void BuildMarchShop() {
        NewCategory(u"水果", u"全部类别");
        NewCategory(u"苹果类", u"水果");
        m_apple = NewProduct(u"苹果", u"A01", 10, 5, u"苹果类");
        m_pear = NewProduct(u"梨", u"B01", 4, 3);
        m_gift = NewProduct(u"特级红富士苹果礼盒装", u"C01", 2, 100, u"水果");
        PostBill(u"进货", u"1", u"2024-03-05",
                 {{u"苹果", 20, 8}, {u"特级红富士苹果礼盒装", 1, 130}}, u"100", u"供货商甲");
        PostBill(u"销售", u"1", u"2024-03-10", {{u"苹果", 25, 12}}, u"100", u"张三");
    }

    CStockRptContainerDlg* OpenStock() {
        m_dialog->OpenFunction(1, u"库存统计报告");
        Flush();
        m_container = dynamic_cast<CStockRptContainerDlg*>(
            m_dialog->m_tabBar->FindTabWindow(u"库存统计报告"));
        return m_container;
    }

    CStockRptDlg* Report() const {
        return m_container != nullptr ? dynamic_cast<CStockRptDlg*>(m_container->ReportPage())
                                      : nullptr;
    }
    CStockLedgerDlg* Ledger() const {
        return m_container != nullptr ? dynamic_cast<CStockLedgerDlg*>(m_container->LedgerPage())
                                      : nullptr;
    }

    static void SetStockPeriod(QDateEdit* from, QDateEdit* to, const QDate& first,
                               const QDate& last) {
        from->setDate(first);
        to->setDate(last);
    }

    static void RunMarch(CStockRptDlg* page) {
        SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        EXPECT_TRUE(PressButton(page->m_btnStat));
        Flush();
    }

    // Cells 0..lastCol of the rows, joined by "|".
    static std::vector<std::string> Cells(CSpreadGrid* grid, int first, int last, int lastCol) {
        std::vector<std::string> rows;
        for (int row = first; row <= last; ++row) {
            std::string line;
            for (int col = 0; col <= lastCol; ++col) {
                line += (col > 0 ? "|" : "") + grid->GetText(col, row).toStdString();
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Clicks a cell as the user does, twice for a double-click.
    static void ClickCell(CSpreadGrid* grid, int col, int row, bool twice = false) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        const QPoint at = target->mapFrom(grid, cell.center());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        }
        QApplication::processEvents();
    }

    CStockRptContainerDlg* m_container = nullptr;
    int m_apple = 0;
    int m_pear = 0;
    int m_gift = 0;
};
