#pragma once

// The settlement-account page opened through the router on a real account set, with every
// message box, balloon and print request recorded, accounts made the way the page makes
// them, failures injected by triggers, and the page driven by clicks, keys and grid cells.

#include "AccInfoBLL.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SettleAcctDlg.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SettleAcctTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previousBox = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_plainBoxes.push_back(text);
            return IDOK;
        });
    }

    void TearDown() override {
        if (m_dialog != nullptr) {
            sqlite3_set_authorizer(m_dialog->m_db.handle(), nullptr, nullptr);
        }
        MainWindowTest::TearDown();
        SetMessageBoxHook(std::move(m_previousBox));
    }

    // Logs the administrator in; the money decimals as the shop's settings give them
    // unless set here.
    CSettleAcctDlg* Open(int moneyDecimals = -1, int userIndex = kOwnerIndex) {
        if (m_dialog == nullptr) {
            EXPECT_TRUE(LogIn(userIndex));
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        if (moneyDecimals >= 0) {
            m_dialog->m_nMoneyDecimal = moneyDecimals;
        }
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"结算账户");
        Flush();
        auto* page = dynamic_cast<CSettleAcctDlg*>(m_dialog->m_tabBar->FindTabWindow(u"结算账户"));
        if (page != nullptr) {
            page->resize(900, 600);
            Flush();
        }
        return page;
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // Closes the main window and starts the next case on a fresh account set.
    void Restart() {
        m_dialog.reset();
        std::filesystem::remove(m_folder.file("data.lmr"));
        std::filesystem::remove(m_folder.file("web.info"));
        m_plainBoxes.clear();
        m_tips.Clear();
    }

    // An account as the page makes it (with its opening entry): its id.
    int AddAccount(const CString& name, const CString& amount, const CString& bankName = u"",
                   const CString& bankNo = u"") {
        CString error;
        EXPECT_EQ(0, CAccInfoBLL().InsertLIstData(Db(), 1, name, bankName, bankNo, amount, error))
            << error.ToUtf8();
        return AccountID(name);
    }

    int AccountID(const CString& name) {
        return Db().execScalar(
            u"select ifnull(max(SettleAcctID), 0) from SettleAcct where SettleAcctName=?", name);
    }

    double Amount(const char16_t* column, const CString& name) {
        CppSQLite3Query query =
            Db().execQuery(CString(u"select ") + column +
                           u" from SettleAcct where SettleAcctName='" + name + u"'");
        return query.eof() ? -999999 : query.getFloatField(0, 0.0);
    }

    // The rows of the account tables, fields joined by "|".
    std::string Snapshot() {
        std::string text;
        for (const char16_t* table : {u"SettleAcct", u"Account", u"AccountMonth", u"SaleBills"}) {
            CppSQLite3Query query = Db().execQuery(CString(u"select * from ") + table);
            text += CString(table).ToUtf8() + ":\n";
            for (; !query.eof(); query.nextRow()) {
                for (int field = 0; field < query.numFields(); ++field) {
                    text += CString(query.getStringField(field, u"<null>")).ToUtf8() + "|";
                }
                text += "\n";
            }
        }
        return text;
    }

    // Makes every statement of that kind on the table fail until StopFailing.
    void FailOn(const char16_t* event, const char16_t* table) {
        Db().execDML(CString(u"create trigger fail_injected ") + event + u" on " + table +
                     u" begin select raise(abort, 'injected failure'); end;");
    }
    void StopFailing() { Db().execDML(u"drop trigger if exists fail_injected;"); }

    // Makes every use of that SQL function fail: count(*) is the existence check of a name,
    // instr() the account list.
    void FailFunction(const char* function) {
        static std::string refused;
        refused = function;
        sqlite3_set_authorizer(
            Db().handle(),
            [](void*, int action, const char*, const char* name, const char*, const char*) {
                return action == SQLITE_FUNCTION && name != nullptr && refused == name ? SQLITE_DENY
                                                                                       : SQLITE_OK;
            },
            nullptr);
    }
    void FailCounts() { FailFunction("count"); }
    void StopFailingCounts() { sqlite3_set_authorizer(Db().handle(), nullptr, nullptr); }

    // The row of the list that shows the account; 0 when none does.
    static int RowOf(CSettleAcctDlg* page, const CString& name) {
        CSpreadGrid* grid = page->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (CStringOf(grid->GetText(CSettleAcctDlg::kColName, row)) == name) {
                return row;
            }
        }
        return 0;
    }

    static int ListedAccounts(CSettleAcctDlg* page) {
        int count = 0;
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            count += page->m_pGrid->GetText(CSettleAcctDlg::kColName, row).isEmpty() ? 0 : 1;
        }
        return count;
    }

    static CString Shown(CSpreadGrid* grid, int col, int row) {
        return CStringOf(grid->GetDisplayText(col, row));
    }

    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }

    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        QWidget* viewport = Viewport(grid);
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }

    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        QWidget* viewport = Viewport(grid);
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }

    // Opens the account's row in the panel with its 修改 button.
    static void ClickEdit(CSettleAcctDlg* page, const CString& name) {
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0) << name.ToUtf8();
        ClickCell(page->m_pGrid, CSettleAcctDlg::kColEdit, row);
    }

    static void ClickDelete(CSettleAcctDlg* page, const CString& name) {
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0) << name.ToUtf8();
        ClickCell(page->m_pGrid, CSettleAcctDlg::kColDelete, row);
    }

    static void Click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Replaces the field's text with what the user types, key by key.
    static void Type(CSkinEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
    }

    // Fills the panel's fields (typed over what they hold).
    static void Fill(CSettleAcctDlg* page, const QString& name, const QString& bankName,
                     const QString& bankNo, const QString& amount) {
        Type(page->m_editName, name);
        Type(page->m_editBankName, bankName);
        Type(page->m_editBankNo, bankNo);
        Type(page->m_editCurAmount, amount);
        // Leaving the field tidies the number, as the user sees it before saving.
        page->m_editName->setFocus();
    }

    static std::vector<std::string> PanelTexts(CSettleAcctDlg* page) {
        return {page->m_editName->text().toStdString(), page->m_editBankName->text().toStdString(),
                page->m_editBankNo->text().toStdString(),
                page->m_editCurAmount->text().toStdString()};
    }

    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
    }

    std::vector<CString> m_plainBoxes;
    CTipRecorder m_tips;

private:
    MessageBoxHook m_previousBox;
};
