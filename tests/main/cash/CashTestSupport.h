#pragma once

// A logged-in main window with the page "资金流水" opened through the router, an account
// set built through the posting services, and the page driven the way the user drives it:
// the period pickers, the buttons, the pane's fields and the grid's cells.

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "AccountSetDB.h"
#include "CashJournalDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QDir>
#include <QTest>

#include <initializer_list>
#include <vector>

class CashJournalTest : public MainWindowTest {
protected:
    // Logs in as the clerk holding exactly these rights.
    bool LogInWithRights(std::initializer_list<const char16_t*> rights) {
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

    CCashJournalDlg* OpenJournal() {
        m_dialog->show();
        m_dialog->OpenFunction(1, u"资金流水");
        Flush();
        auto* page = dynamic_cast<CCashJournalDlg*>(m_dialog->m_tabBar->FindTabWindow(u"资金流水"));
        if (page != nullptr) {
            QApplication::processEvents();
        }
        return page;
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    static QDate Today() { return QDate::currentDate(); }
    static CString DateText(const QDate& date) {
        return CStringOf(date.toString(QStringLiteral("yyyy-MM-dd")));
    }

    // The period as the user sets it (the to-date first, so that no clamp interferes), the
    // filter account, then "统计(&S)".
    static void Query(CCashJournalDlg* page, const QDate& from, const QDate& to,
                      const CString& account = u"现金") {
        page->m_dtpTo->setDate(QDate(2099, 12, 31));
        page->m_dtpFrom->setDate(from);
        page->m_dtpTo->setDate(to);
        page->m_editAccountFilter->setText(QStringOf(account));
        QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
        QApplication::processEvents();
    }

    static CString Cell(CCashJournalDlg* page, int col, int row) {
        return CStringOf(page->m_pGrid->GetText(col, row));
    }

    // One cash income or expense posted the way the pane posts it, in one transaction:
    // the journal row with its monthly total, then the balance.
    void PostEntry(const CString& type, const CString& date, const CString& item, double amount,
                   const CString& account = u"现金", const CString& code = u"") {
        CppSQLite3DB& db = Db();
        CString error;
        db.execDML(u"begin transaction;");
        const int posted = CAccountBLL().InsertAccount(db, account, 0, type, date, code, u"测试",
                                                       u"", item, amount, error, 3);
        EXPECT_GT(posted, 0) << error.ToUtf8();
        EXPECT_GE(CAccInfoBLL().UpdateBaseAccount(db, account, type == u"收入" ? -amount : amount,
                                                  error, 1),
                  0);
        db.execDML(u"commit transaction;");
    }

    double CurAmount(const CString& account) {
        CppSQLite3Statement read =
            Db().compileStatement(u"select CurAmount from SettleAcct where SettleAcctName=?");
        read.bindAll(account);
        CppSQLite3Query query = read.execQuery();
        return query.eof() ? -999999 : query.getFloatField(0, 0);
    }

    int Scalar(const CString& sql) { return Db().execScalar(sql); }

    // The texts of the balloons asked for since the recorder started.
    static std::vector<CString> TipTexts(const CTipRecorder& tips) {
        std::vector<CString> texts;
        for (const TipRequest& tip : tips.Tips()) {
            texts.push_back(tip.text);
        }
        return texts;
    }

    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                dark += qGray(shot.pixel(x, y)) < 0x30 ? 1 : 0;
            }
        }
        EXPECT_LT(dark, shot.width() * shot.height() / 4 / 10) << name;
    }
};
