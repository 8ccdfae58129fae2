#pragma once

// The supplier page opened through the router on a real account set, with every message
// box answered by script and recorded, every balloon and print or import request recorded,
// suppliers and customers made by the business logic, and the page driven by clicks, keys
// and grid cells.

#include "CustomerBLL.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SupplierDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

class SupplierTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previousBox = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_plainBoxes.push_back(text);
            return IDOK;
        });
        m_boxes = std::make_unique<CScriptedMsgBox>();
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        m_boxes.reset();
        SetMessageBoxHook(std::move(m_previousBox));
    }

    // Logs in (once, as the user given) and opens the page.
    CSupplierDlg* Open(int userIndex = kOwnerIndex) {
        if (m_dialog == nullptr) {
            EXPECT_TRUE(LogIn(userIndex));
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"供应商欠款");
        Flush();
        auto* page = dynamic_cast<CSupplierDlg*>(m_dialog->m_tabBar->FindTabWindow(u"供应商欠款"));
        if (page != nullptr) {
            page->resize(900, 600);
            Flush();
        }
        return page;
    }

    // The clerk with only these rights, then the page opened by the clerk.
    CSupplierDlg* OpenAsClerkWith(const std::vector<const char16_t*>& rights) {
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            // The permission document is built from these rows at the next login.
            db.execDML(u"delete from UserResourceNew where UserName=?", CString(u"2"));
            for (const char16_t* right : rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            db.close();
            web.close();
        }
        return Open(kClerkIndex);
    }

    // Closes the main window; the next Open logs in again on the same account set.
    void CloseMainWindow() {
        m_dialog.reset();
        Flush();
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // A supplier (type 2) or customer (1) made as the business logic makes it: its id.
    int AddPartner(const CString& name, const CString& opening = u"0", int type = 2,
                   const CString& contact = u"", const CString& tel = u"") {
        CString error;
        const int id = CCustomerBLL().InsertCompany(Db(), name, name, u"", contact, tel, u"", u"",
                                                    u"", u"", u"", opening, u"", 0, type, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    void Disable(int id) {
        CString error;
        EXPECT_EQ(1, CCustomerBLL().SetEnableByID(Db(), id, 1, error)) << error.ToUtf8();
    }
    // A supplier whose opening payable is opening and whose current payable is current.
    int AddSupplier(const CString& name, double opening, double current) {
        CString text;
        text.Format(u"%.08lf", opening);
        const int id = AddPartner(name, text);
        CString error;
        if (current != opening) {
            EXPECT_EQ(1, CCustomerBLL().AddCurrentAmount(Db(), id, current - opening, error))
                << error.ToUtf8();
        }
        return id;
    }

    double Figure(const char16_t* column, const CString& name) {
        CppSQLite3Query query = Db().execQuery(
            CString(u"select ") + column + u" from Companies where CompanyName=?", name);
        return query.eof() ? -999999 : query.getFloatField(0, 0.0);
    }
    CString Field(const char16_t* column, const CString& name) {
        CppSQLite3Query query = Db().execQuery(
            CString(u"select ") + column + u" from Companies where CompanyName=?", name);
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }
    int Count(const CString& sql) { return Db().execScalar(sql); }
    int PartnersNamed(const CString& name) {
        return Db().execScalar(u"select count(*) from Companies where CompanyName=?", name);
    }

    // The row of the list that shows the supplier; 0 when none does.
    static int RowOf(CSupplierDlg* page, const CString& name) {
        CSpreadGrid* grid = page->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (CStringOf(grid->GetText(CSupplierDlg::ColName, row)) == name) {
                return row;
            }
        }
        return 0;
    }
    // The names the list shows, top to bottom.
    static std::vector<std::string> Listed(CSupplierDlg* page) {
        std::vector<std::string> names;
        CSpreadGrid* grid = page->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (!grid->GetText(CSupplierDlg::ColID, row).isEmpty()) {
                names.push_back(grid->GetText(CSupplierDlg::ColName, row).toStdString());
            }
        }
        return names;
    }
    static CString Shown(CSpreadGrid* grid, int col, int row) {
        return CStringOf(grid->GetDisplayText(col, row));
    }
    static CString TotalShown(CSupplierDlg* page) {
        return CStringOf(page->m_pGridTotal->GetText(CSupplierDlg::ColAmount, 1));
    }

    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }
    static QPoint CellCentre(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        return Viewport(grid)->mapFrom(grid, grid->GetCellRect(col, row).center());
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        const QPoint centre = CellCentre(grid, col, row);
        QTest::mouseClick(Viewport(grid), Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        const QPoint centre = CellCentre(grid, col, row);
        QTest::mouseDClick(Viewport(grid), Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    static void ClickLink(CSupplierDlg* page, const CString& name, int col) {
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0) << name.ToUtf8();
        ClickCell(page->m_pGrid, col, row);
    }
    static void Click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Replaces the field's text with what the user types, key by key.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
        QApplication::processEvents();
    }
    // Types the name, the current payable and the contact into the open panel.
    static void Fill(CSupplierDlg* page, const QString& name, const QString& amount,
                     const QString& contact = QString()) {
        Type(page->m_editName, name);
        Type(page->m_editCurAmount, amount);
        Type(page->m_editContact, contact);
        page->m_editName->setFocus();
        QApplication::processEvents();
    }
    // Searches as the user does: the text typed, then Enter.
    static void Search(CSupplierDlg* page, const QString& text) {
        Type(page->m_editSearch, text);
        QTest::keyClick(page->m_editSearch, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Message boxes answered from now on with these answers, then OK; earlier calls are
    // forgotten. The old recorder goes first: its hook is put back when it goes.
    void ScriptBoxes(std::vector<int> answers = {}) {
        m_boxes.reset();
        m_boxes = std::make_unique<CScriptedMsgBox>(std::move(answers));
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const MsgBoxRequest& call : m_boxes->Calls()) {
            texts.push_back(call.text.ToUtf8());
        }
        return texts;
    }
    std::vector<std::string> TipTexts() const {
        std::vector<std::string> texts;
        for (const TipRequest& tip : m_tips.Tips()) {
            texts.push_back(tip.text.ToUtf8());
        }
        return texts;
    }

    // Saves the grab into the build's screenshots folder; never flat nor a black block.
    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                dark += qGray(shot.pixel(x, y)) < 0x30 ? 1 : 0;
            }
        }
        EXPECT_LT(dark, shot.width() * shot.height() / 4 / 10) << name;
    }

    std::unique_ptr<CScriptedMsgBox> m_boxes;
    std::vector<CString> m_plainBoxes;
    CTipRecorder m_tips;
    CRecordingDialogRunner m_runner;

private:
    MessageBoxHook m_previousBox;
};
