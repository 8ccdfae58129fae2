#pragma once

// The statistics pages opened through the router on a logged-in account set whose bills
// were posted by the posting services, and the grid read back as the user sees it.

#include "BillRptContainerDlg.h"
#include "BillRptDetailDlg.h"
#include "BillRptTotalDlg.h"
#include "BillsTestSupport.h"
#include "DatePeriodDlg.h"
#include "DialogButtons.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QDateEdit>
#include <QDir>
#include <QImage>

#include <string>
#include <vector>

class ReportsTest : public BillsTest {
protected:
    // Logged in with the product-code column off, unless a test turns it on.
    bool LogIn(int userIndex = kOwnerIndex) {
        const bool done = BillsTest::LogIn(userIndex);
        if (done) {
            m_dialog->m_bProdCode = FALSE;
        }
        return done;
    }

    CBillRptContainerDlg* OpenStatistics(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        return dynamic_cast<CBillRptContainerDlg*>(m_dialog->m_tabBar->FindTabWindow(name));
    }

    // March 2024: bill 1 of 张三 at 90% (苹果 2 x 50, 梨 1 x 30), bill 2 of 李四 (苹果
    // 1 x 50); April: one more bill of 张三 (梨 5 x 30), outside the period.
    void PostMarchBills(const CString& kind) {
        PostBill(kind, u"1", u"2024-03-05", {{u"苹果", 2, 50}, {u"梨", 1, 30}}, u"90", u"张三");
        PostBill(kind, u"1", u"2024-03-10", {{u"苹果", 1, 50}}, u"100", u"李四");
        PostBill(kind, u"1", u"2024-04-02", {{u"梨", 5, 30}}, u"100", u"张三");
    }

    // A clerk with these rights only; logged in.
    bool LogInClerkWith(const std::vector<const char16_t*>& rights) {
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

    // The user's way of choosing the period: both pickers changed.
    static void SetPeriod(CBillRptTotalDlg* page, const QDate& from, const QDate& to) {
        page->m_dtpFrom->setDate(from);
        page->m_dtpTo->setDate(to);
    }

    static void RunMarch(CBillRptTotalDlg* page) {
        SetPeriod(page, QDate(2024, 3, 1), QDate(2024, 3, 31));
        EXPECT_TRUE(PressButton(page->m_btnStat));
        Flush();
    }

    // The rows' texts, cells joined by "|", column 0 first.
    static std::vector<std::string> Rows(CSpreadGrid* grid, int first, int last) {
        std::vector<std::string> rows;
        for (int row = first; row <= last; ++row) {
            std::string line;
            for (int col = 0; col <= grid->GetMaxCols(); ++col) {
                line += (col > 0 ? "|" : "") + grid->GetText(col, row).toStdString();
            }
            rows.push_back(line);
        }
        return rows;
    }

    static std::string Tag(CSpreadGrid* grid, int row) {
        return grid->GetCellTag(1, row).toStdString();
    }

    static std::string Text(const CString& text) { return text.ToUtf8(); }

    static std::string Title(QWidget* button) {
        return static_cast<QAbstractButton*>(button)->text().toStdString();
    }

    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
        // Never one flat colour nor a black block.
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                dark += qGray(shot.pixel(x, y)) < 0x30 ? 1 : 0;
            }
        }
        EXPECT_LT(dark, shot.width() * shot.height() / 4 / 10) << name;
    }
};
