#pragma once

// The profit report opened through the router over a small shop whose bills were posted by
// the posting services, the period set as the user sets it, and the grid read back.

#include "DialogButtons.h"
#include "MessageIds.h"
#include "ProfitRptDlg.h"
#include "StockReportsTestSupport.h"
#include "WindowMessage.h"

#include <string>
#include <vector>

class ProfitRptTest : public StockReportsTest {
protected:
    // March 2024: 苹果 (水果) and 梨 bought at 5 and 4; 张三 buys 苹果 2 x 8 and returns 1;
    // 李四 buys 梨 2 x 3 (a loss); 王五 gets 梨 1 for 0; one more sale of 梨 whose
    // partner name is written away.
    void BuildShop() {
        NewCategory(u"水果", u"全部类别");
        NewProduct(u"苹果", u"A01", 0, 0, u"水果");
        NewProduct(u"梨", u"B01", 0, 0);
        PostBill(u"进货", u"1", u"2024-03-02", {{u"苹果", 10, 5}, {u"梨", 10, 4}}, u"100",
                 u"供货商甲");
        PostBill(u"销售", u"1", u"2024-03-05", {{u"苹果", 2, 8}}, u"100", u"张三");
        PostBill(u"销售", u"2", u"2024-03-06", {{u"苹果", 1, 8}}, u"100", u"张三");
        PostBill(u"销售", u"1", u"2024-03-07", {{u"梨", 2, 3}}, u"100", u"李四");
        PostBill(u"销售", u"1", u"2024-03-08", {{u"梨", 1, 0}}, u"100", u"王五");
        PostBill(u"销售", u"1", u"2024-03-09", {{u"梨", 1, 10}}, u"100", u"赵六");
        m_dialog->m_db.execDML(
            u"update Stocks set CompanyName='' where CompanyName='赵六' and BillType='出货'");
    }

    CProfitRptDlg* Open() {
        m_dialog->show();
        m_dialog->resize(1100, 720);
        m_dialog->OpenFunction(1, u"利润统计报告");
        Flush();
        return dynamic_cast<CProfitRptDlg*>(m_dialog->m_tabBar->FindTabWindow(u"利润统计报告"));
    }

    static void Run(CProfitRptDlg* page) {
        SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        EXPECT_TRUE(PressButton(page->m_btnStat));
        Flush();
    }

    static void ChooseView(CProfitRptDlg* page, const char* view) {
        page->m_editView->setText(QString::fromUtf8(view));
        SendMessage(page, WM_PICKER_CHOSEN, 0, 1868);
        Flush();
    }

    // The rows up to the last one with any text in columns 1..lastCol.
    static std::vector<std::string> Used(CSpreadGrid* grid, int lastCol) {
        std::vector<std::string> rows = Cells(grid, 1, grid->GetMaxRows(), lastCol);
        while (!rows.empty()) {
            const std::string& last = rows.back();
            if (last.substr(last.find('|')).find_first_not_of('|') != std::string::npos) {
                break;
            }
            rows.pop_back();
        }
        return rows;
    }

    static COLORREF Fore(CSpreadGrid* grid, int col, int row) {
        COLORREF back = 0;
        COLORREF fore = 0;
        grid->GetColor(col, row, &back, &fore);
        return fore;
    }
};
