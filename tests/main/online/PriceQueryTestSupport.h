#pragma once

// A logged-in main window whose "查价格" opens the page "报价" through the router, on an
// account set whose products are written the way a test needs them, and the page driven
// the way the user drives it: the search box, the rows, the pager and the editor.

#include "AccountSetDB.h"
#include "AutoCompleteEdit.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "PPToolTip.h"
#include "PriceQueryDlg.h"
#include "ProdQuickEditDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFrameEdit.h"
#include "WindowPictures.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <initializer_list>
#include <vector>

class PriceQueryTest : public MainWindowTest {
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

    bool LogInOwner() {
        if (!LogIn()) {
            return false;
        }
        m_dialog->resize(1000, 600);
        m_dialog->show();
        Flush();
        return true;
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // An own product with a stock row of the default warehouse: its id.
    int Product(const CString& name, const CString& code, const CString& searchCode,
                double stock = 10, double price = 5, double inPrice = 3, double wholesale = 4) {
        ShopProduct product;
        product.name = name;
        product.code = code;
        product.searchCode = searchCode;
        product.curStock = stock;
        product.price = price;
        product.inPrice = inPrice;
        product.wholesalePrice = wholesale;
        return AddProduct(Db(), product);
    }

    // Products 货品001 ... with search codes HP001 ...
    void Products(int count) {
        Db().execDML(u"begin transaction;");
        for (int i = 1; i <= count; ++i) {
            CString name;
            CString code;
            name.Format(u"货品%03d", i);
            code.Format(u"HP%03d", i);
            Product(name, code, code);
        }
        Db().execDML(u"commit transaction;");
    }

    // Types the text into the main window's search box and clicks 查价格.
    CPriceQueryDlg* Search(const QString& text) {
        m_dialog->m_editSearch->setText(text);
        QTest::mouseClick(m_dialog->m_btnSearch, Qt::LeftButton);
        Flush();
        return Page();
    }

    CPriceQueryDlg* Page() {
        return qobject_cast<CPriceQueryDlg*>(m_dialog->m_tabBar->FindTabWindow(u"报价"));
    }

    // Gives the page that client height; a page of rows is read again for it.
    static void SetPageHeight(CPriceQueryDlg* page, int height) {
        page->resize(page->width() < 800 ? 800 : page->width(), height);
        QApplication::processEvents();
    }

    static void ClickSlot(CPriceQueryDlg* page, int slot) {
        QTest::mouseClick(page, Qt::LeftButton, {}, page->SlotRect(slot).center());
    }

    // Double-clicks a row slot; the editor opens over it when it may.
    static CProdQuickEditDlg* OpenEditor(CPriceQueryDlg* page, int slot) {
        const QPoint point = page->SlotRect(slot).center() - QPoint(200, 0);
        QTest::mouseClick(page, Qt::LeftButton, {}, point);
        QTest::mouseDClick(page, Qt::LeftButton, {}, point);
        QApplication::processEvents();
        return page->Editor();
    }

    // Replaces the text of an edit with typed keys.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, text);
    }

    // Key presses carrying each character, also those QTest has no key for.
    static void TypeText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    // Lets the editor go after its save handler returned.
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    CString Field(int productID, const char16_t* column) {
        CppSQLite3Statement statement = Db().compileStatement(
            CString(u"select ifnull(") + column + u", '') from Products where ProductID=?");
        statement.bind(1, productID);
        CppSQLite3Query query = statement.execQuery();
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }

    static std::vector<CString> Names(const CPriceQueryDlg* page) {
        std::vector<CString> names;
        for (const PriceQueryRow& row : page->Rows()) {
            names.push_back(row[PriceQueryRow::ProductName]);
        }
        return names;
    }

    static void SaveShot(QWidget* widget, const char* name) {
        EXPECT_TRUE(window_pictures::SaveGrab(widget, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                                              QLatin1String(name)));
    }
};
