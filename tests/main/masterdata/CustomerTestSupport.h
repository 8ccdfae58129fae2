#pragma once

// The customer page opened through the router on a real account set, with every message
// box answered by script and recorded, every balloon and print or import request recorded,
// customers and suppliers made by the business logic, and the page driven by clicks, keys
// and grid cells.

#include "CustomerBLL.h"
#include "CustomerDlg.h"
#include "ListPickerDlg.h"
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

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CustomerTest : public MainWindowTest {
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

    // Logs in (once) and opens the page; the money decimals as given when not -1.
    CCustomerDlg* Open(int moneyDecimals = -1, int userIndex = kOwnerIndex) {
        if (m_dialog == nullptr) {
            EXPECT_TRUE(LogIn(userIndex));
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        if (moneyDecimals >= 0) {
            m_dialog->m_nMoneyDecimal = moneyDecimals;
            m_dialog->m_strMoneyFmt = CPageContext::MakeNumberFormat(moneyDecimals);
        }
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"客户欠款");
        Flush();
        auto* page = dynamic_cast<CCustomerDlg*>(m_dialog->m_tabBar->FindTabWindow(u"客户欠款"));
        if (page != nullptr) {
            page->resize(900, 600);
            Flush();
        }
        return page;
    }

    // Closes the main window; the next Open logs in again on the same account set.
    void CloseMainWindow() {
        m_dialog.reset();
        Flush();
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // A customer (type 1) or supplier (2) made as the business logic makes it: its id.
    int AddPartner(const CString& name, const CString& opening = u"0", int type = 1,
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

    // The row of the list that shows the customer; 0 when none does.
    static int RowOf(CCustomerDlg* page, const CString& name) {
        CSpreadGrid* grid = page->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (CStringOf(grid->GetText(CCustomerDlg::ColName, row)) == name) {
                return row;
            }
        }
        return 0;
    }
    // The names the list shows, top to bottom.
    static std::vector<std::string> Listed(CCustomerDlg* page) {
        std::vector<std::string> names;
        CSpreadGrid* grid = page->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (!grid->GetText(CCustomerDlg::ColID, row).isEmpty()) {
                names.push_back(grid->GetText(CCustomerDlg::ColName, row).toStdString());
            }
        }
        return names;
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
        grid->ShowCell(col, row);
        QApplication::processEvents();
        QWidget* viewport = Viewport(grid);
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    static void ClickLink(CCustomerDlg* page, const CString& name, int col) {
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0) << name.ToUtf8();
        ClickCell(page->m_pGrid, col, row);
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
        QApplication::processEvents();
    }
    // Types the name and the current receivable into the open panel.
    static void Fill(CCustomerDlg* page, const QString& name, const QString& amount,
                     const QString& contact = QString()) {
        Type(page->m_editName, name);
        Type(page->m_editCurAmount, amount);
        Type(page->m_editContact, contact);
        page->m_editName->setFocus();
        QApplication::processEvents();
    }
    // Searches as the user does: the text typed, then 查找.
    static void Search(CCustomerDlg* page, const QString& text) {
        Type(page->m_editSearch, text);
        Click(page->m_btnSearch);
    }

    // A fresh script of answers; the old recorder goes first, so that the hooks nest.
    void Script(std::vector<int> answers = {}) {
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

    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
    }

    std::unique_ptr<CScriptedMsgBox> m_boxes;
    std::vector<CString> m_plainBoxes;
    CTipRecorder m_tips;
    CRecordingDialogRunner m_runner;

private:
    MessageBoxHook m_previousBox;
};
