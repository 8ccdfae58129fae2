#pragma once

// The pages "收支项目" and "收支统计报告" opened through the router on a logged-in main
// window, and what their tests share: the rows of the item list by name, the report's
// period and query, a month of journal entries posted through the services.

#include "CashTestSupport.h"

#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "GridClicks.h"
#include "IncExpItemDlg.h"
#include "IncExpReportDlg.h"
#include "MessageIds.h"
#include "Profile.h"

#include <QAbstractItemView>
#include <QListWidget>

class IncExpTest : public CashJournalTest {
protected:
    template <typename Page> Page* OpenPage(const char16_t* name) {
        m_dialog->show();
        m_dialog->OpenFunction(1, name);
        Flush();
        auto* page = dynamic_cast<Page*>(m_dialog->m_tabBar->FindTabWindow(name));
        QApplication::processEvents();
        return page;
    }
    // Logs in as the clerk holding exactly these rights (a list built at run time).
    bool LogInWithRightList(const std::vector<const char16_t*>& rights) {
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            for (const char16_t* right : rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            db.close();
            web.close();
        }
        return LogIn(kClerkIndex);
    }
    CIncExpItemDlg* OpenItems() { return OpenPage<CIncExpItemDlg>(u"收支项目"); }
    CIncExpReportDlg* OpenReport() { return OpenPage<CIncExpReportDlg>(u"收支统计报告"); }

    // The grouping switch of the detail level, read when the report opens.
    static void SetGrouping(bool on) {
        WritePrivateProfileString(u"QUERYALLACC", u"SHOWACCGROUPDATA", on ? u"1" : u"0",
                                  u"\\AWMain.ini");
    }

    // A click or a double click at the cell's centre, as the user makes it.
    static QPoint CellCentre(CSpreadGrid* grid, int col, int row) {
        return grid_clicks::CellCentre(grid, col, row);
    }
    static QWidget* Viewport(CSpreadGrid* grid) { return grid_clicks::Viewport(grid); }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid_clicks::ClickCell(grid, col, row);
    }
    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        grid_clicks::DoubleClickCell(grid, col, row);
    }

    // ---- The item list ----
    static CString ItemCell(CIncExpItemDlg* page, int col, int row) {
        return CStringOf(page->m_pGrid->GetText(col, row));
    }
    // The list row of the item; 0 when it is not listed.
    static int ItemRow(CIncExpItemDlg* page, const CString& name) {
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (ItemCell(page, CIncExpItemDlg::ColName, row) == name) {
                return row;
            }
        }
        return 0;
    }
    // The name and type typed into the open form band, then "保存(&S)".
    static void SaveForm(CIncExpItemDlg* page, const CString& name, const CString& type) {
        page->m_editName->setText(QStringOf(name));
        page->m_editType->setText(QStringOf(type));
        QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }
    int ProjectCount(const CString& name) {
        return Db().execScalar(u"select count(*) from Project where ProjectName=?", name);
    }
    CString ProjectText(const CString& column, const CString& name) {
        CppSQLite3Query query =
            Db().execQuery(u"select " + column + u" from Project where ProjectName=?", name);
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }

    // ---- The report ----
    static CString ReportCell(CIncExpReportDlg* page, int col, int row) {
        return CStringOf(page->m_pGrid->GetText(col, row));
    }
    // The period set as the user sets it (the to date first), then "统计(&S)".
    static void QueryReport(CIncExpReportDlg* page, const QDate& from, const QDate& to) {
        page->m_dtpTo->setDate(QDate(2099, 12, 31));
        page->m_dtpFrom->setDate(from);
        page->m_dtpTo->setDate(to);
        QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A choice in the type drop-down, as the list pop-up applies it.
    static void ChooseType(CIncExpReportDlg* page, const CString& type) {
        page->m_editType->setText(QStringOf(type));
        SendMessage(page, WM_PICKER_CHOSEN, 0, GetDlgCtrlID(page->m_editType));
        QApplication::processEvents();
    }
    // The summary row of the item; 0 when it is not listed.
    static int SummaryRow(CIncExpReportDlg* page, const CString& item) {
        for (int row = 2; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (ReportCell(page, CIncExpReportDlg::ColItem, row) == item) {
                return row;
            }
        }
        return 0;
    }
    // A row's "明细" button.
    static void DrillDown(CIncExpReportDlg* page, int row) {
        ClickCell(page->m_pGrid, CIncExpReportDlg::ColDetail, row);
    }

    // March 2025 of the till "现金": two incomes, expenses on "房租" and on "房租押金"
    // (whose name contains it) and on "水电煤气", alternating by date.
    static QDate MonthStart() { return QDate(2025, 3, 1); }
    static QDate MonthEnd() { return QDate(2025, 3, 31); }
    void PostMonth() {
        PostEntry(u"收入", u"2025-03-02", u"利息收入", 100, u"现金", u"SZD20250301");
        PostEntry(u"支出", u"2025-03-03", u"房租", 1000, u"现金", u"SZD20250302");
        PostEntry(u"支出", u"2025-03-04", u"房租押金", 300, u"现金", u"SZD20250303");
        PostEntry(u"支出", u"2025-03-05", u"水电煤气", 80.25, u"现金", u"SZD20250304");
        PostEntry(u"支出", u"2025-03-06", u"房租", 500, u"现金", u"SZD20250305");
        PostEntry(u"收入", u"2025-03-10", u"利息收入", 50.5, u"现金", u"SZD20250306");
        PostEntry(u"支出", u"2025-03-12", u"水电煤气", 19.75, u"现金", u"SZD20250307");
    }
};
