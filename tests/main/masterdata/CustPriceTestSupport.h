/*
 * Logs a user into a real main window, opens the customer price page in its tab and gives tests
 * the means to fill its database, work its controls and read back the result. Data goes in through
 * the window's own connection, so a login has to come first. Input is sent as Qt mouse, key and
 * wheel events, mostly followed by a run of the event loop so that a test can check at once.
 * Message boxes are answered and recorded from SetUp to TearDown, and ScriptBoxes starts a new
 * record in between.
 */
#pragma once

// The customer price page opened through the router on a real account set, with message
// boxes answered by script, balloons and import requests recorded, products, partners and
// prices made the way the shop makes them, and the views driven by clicks and grid cells.

#include "CustPriceDlg.h"
#include "CustPriceEditDlg.h"
#include "CustPriceListDlg.h"
#include "CustomerBLL.h"
#include "GridClicks.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "PPToolTip.h"
#include "ProdCustPriceDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

// Tests call Open or LogIn before the data helpers, because Db() dereferences m_dialog. Page, view
// and grid pointers are borrowed from that window and must not be used after it is reset.
class CustPriceTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Answers plain message boxes with IDOK, so that none can block the run, and keeps only
        // their text. The lambda holds this, so the hook must not outlive the fixture; TearDown
        // puts the previous one back.
        m_previousBox = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_plainBoxes.push_back(text);
            return IDOK;
        });
        m_boxes = std::make_unique<CScriptedMsgBox>();
    }

    void TearDown() override {
        // The base teardown runs while both box recorders are still in place, so a box raised
        // during it is answered too. They are then taken down in the reverse order of SetUp.
        MainWindowTest::TearDown();
        m_boxes.reset();
        SetMessageBoxHook(std::move(m_previousBox));
    }

    // Logs in only when no main window exists; with one open, userIndex has no effect and the
    // current session is used again. Returns null when the login leaves no window or the tab holds
    // no price page, so callers assert on the result. EXPECT is used in here because ASSERT needs
    // a function that returns void.
    CCustPriceDlg* Open(int userIndex = kOwnerIndex) {
        if (m_dialog == nullptr) {
            EXPECT_TRUE(LogIn(userIndex));
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        // Fixed sizes make column widths and click positions repeatable.
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and
        // TypeInCell and KeyTarget find the open editor through it.
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"客户报价");
        Flush();
        // The cast gives null both for a missing tab and for a window of another type.
        auto* page = dynamic_cast<CCustPriceDlg*>(m_dialog->m_tabBar->FindTabWindow(u"客户报价"));
        if (page != nullptr) {
            page->resize(900, 600);
            Flush();
        }
        return page;
    }

    // The clerk with only these rights (and the page's own), then the page opened by them.
    CCustPriceDlg* OpenAsClerkWith(const std::vector<const char16_t*>& rights) {
        {
            // These connections live in their own block and are closed before the login, so the
            // main window does not meet a second open connection to the same database. Call this
            // with no main window open: otherwise Open keeps the current user and the new rights
            // are not seen.
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            // Both rights tables are emptied for user 2, but only UserResource is filled again.
            // With {1201} the clerk ends up with one row there and none in UserResourceNew.
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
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

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // Returns the new ID. A failed insert is reported with its error text but does not stop the
    // test, so later failures may only follow from this one.
    int Customer(const CString& name) {
        CString error;
        const int id = CCustomerBLL().InsertCompany(Db(), name, name, u"", u"", u"", u"", u"", u"",
                                                    u"", u"", u"0", u"", 0, 1, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    // The unit's ID in the unit table, added when the account set has none of that name.
    int UnitIdOf(const CString& name) {
        // ifnull turns the null that min gives for no match into 0, which means the unit is
        // missing; among duplicates the lowest ID wins. BaseType keeps entries of the same name
        // but another type out.
        const CString find = u"select ifnull(min(ID), 0) from BaseData where BaseName=? and "
                             u"BaseType=2";
        if (Db().execScalar(find, name) == 0) {
            Db().execDML(u"insert into BaseData (BaseName, SearchCode, BaseType) values (?, ?, 2)",
                         name, name);
        }
        // Asked again, because after an insert the first answer was still 0.
        return Db().execScalar(find, name);
    }
    // A product in unit "个" (and "箱" when secondUnit) with its retail and wholesale price.
    int Product(const CString& name, double price, double wholesale, bool secondUnit = false,
                const CString& code = CString()) {
        // The units are looked up first, as UnitIdOf may insert rows and lastRowId below must be
        // that of the product. Without a second unit its ID is 0, its name empty and the
        // coefficient 0; with one the coefficient is 12.
        const int unitID = UnitIdOf(u"个");
        const int boxID = secondUnit ? UnitIdOf(u"箱") : 0;
        // The retail price fills both Price and OutPrice: Product(u"螺丝钉", 2, 1.5) stores 2, 2 and
        // a WholesalePrice of 1.5. An empty code falls back to the name.
        Db().execDML(u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, "
                     u"UnitID, UnitName, TypeID, TypeName, IsLocal, IsDisable, IsDelete, "
                     u"CurStock, SecUnitID, SecUnitName, Coefficient, Price, OutPrice, InPrice, "
                     u"WholesalePrice, InitStock) values (0, ?, ?, ?, ?, '个', 2, '其他类别', 1, "
                     u"0, 0, 0, ?, ?, ?, ?, ?, 0, ?, 0)",
                     name, code.IsEmpty() ? name : code, name, unitID, boxID,
                     CString(secondUnit ? u"箱" : u""), secondUnit ? 12.0 : 0.0, price, price,
                     wholesale);
        return static_cast<int>(Db().lastRowId());
    }
    // A price stored as the entry by partner stores it.
    void StorePrice(const CString& partner, const CString& product, const CString& unit,
                    const CString& price) {
        // One grid row as the business logic takes it, with product, unit and price in columns 1,
        // 2 and 5; the other columns stay empty.
        CString rows[1][7];
        rows[0][1] = product;
        rows[0][2] = unit;
        rows[0][5] = price;
        CString error;
        int failed = -1;
        // The ASSERT leaves only this helper, so a test continues after a price that could not be
        // stored.
        ASSERT_GE(CProductsBLL().InsertCustPriceByCust(Db(), rows, 1, partner, error, failed), 0)
            << error.ToUtf8();
    }
    void SetDate(const CString& partner, const CString& product, const CString& date) {
        // The unit is not part of the condition: if a partner has prices for a product in two
        // units, both get the date.
        Db().execDML(u"update CompPrice set LastUpdateDate=? where CompanyName=? and "
                     u"ProductName=?",
                     date, partner, product);
    }
    int Count(const CString& sql) { return Db().execScalar(sql); }
    // The stored price, or -1 when there is none.
    double StoredPrice(const CString& partner, const CString& product, const CString& unit) {
        CppSQLite3Query query =
            Db().execQuery(u"select Price from CompPrice where CompanyName=? and ProductName=? "
                           u"and UnitName=?",
                           partner, product, unit);
        // -1 sets a missing price apart from a stored price of 0.
        return query.eof() ? -1 : query.getFloatField(0, 0.0);
    }

    // "partner|product|unit|price" of every listed row, top to bottom.
    static std::vector<std::string> Listed(CCustPriceDlg* page) {
        std::vector<std::string> rows;
        CSpreadGrid* grid = page->m_pListDlg->m_pGrid;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            // A row counts as a price when its ID cell is filled. Blank rows are skipped and do
            // not end the loop, so a gap between prices does not show in the result.
            if (grid->GetText(CCustPriceListDlg::ColID, row).isEmpty()) {
                continue;
            }
            QString line;
            for (int col : {CCustPriceListDlg::ColPartner, CCustPriceListDlg::ColProduct,
                            CCustPriceListDlg::ColUnit, CCustPriceListDlg::ColPrice}) {
                // The separator goes before each column but the first, which gives
                // "李四超市|螺丝钉|个|1.30".
                line += (col == CCustPriceListDlg::ColPartner ? QString() : QStringLiteral("|")) +
                        grid->GetText(col, row);
            }
            rows.push_back(line.toStdString());
        }
        return rows;
    }
    static CString Cell(CSpreadGrid* grid, int col, int row) {
        return CStringOf(grid->GetText(col, row));
    }

    static QWidget* Viewport(CSpreadGrid* grid) { return grid_clicks::Viewport(grid); }
    static QPoint CellCentre(CSpreadGrid* grid, int col, int row) {
        return grid_clicks::CellCentre(grid, col, row);
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid_clicks::ClickCell(grid, col, row);
    }
    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        grid_clicks::DoubleClickCell(grid, col, row);
    }
    static void Click(QWidget* button) {
        // The events a click posts are handled before the return, so the caller sees the finished
        // state.
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Replaces the field's text as typing does.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // Selecting and deleting comes first, so an empty text clears the field. Find relies on
        // this to drop the keyword of an earlier search.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            // QTest::keyClick takes a key code or a plain char and cannot carry a Chinese
            // character, so the event is built with the character as its text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        QApplication::processEvents();
    }
    // Key presses carrying each character, as an input method delivers Chinese ones.
    static void TypeText(QWidget* target, const QString& text) {
        // Unlike Type, this neither sets the focus nor clears anything: the characters go in at
        // the target's cursor or over its selection.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
        QApplication::processEvents();
    }
    // Clicks into the cell and types over it, leaving the editor open; the editor.
    static QLineEdit* TypeInCell(CSpreadGrid* grid, int col, int row, const QString& text) {
        ClickCell(grid, col, row);
        // The click alone may already have opened the editor; edit mode is switched on only if it
        // has not.
        if (!grid->IsEditing()) {
            grid->SetEditMode(true);
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The failure names the focus, the active cell and the active window, since a missing
        // editor is often a matter of focus. The null return lets the caller decide whether to
        // stop.
        if (editor == nullptr) {
            QWidget* focus = QApplication::focusWidget();
            ADD_FAILURE() << "no editor opened on the cell; focus: "
                          << (focus != nullptr ? focus->metaObject()->className() : "none")
                          << " editing " << grid->IsEditing() << " active " << grid->GetActiveCol()
                          << "," << grid->GetActiveRow() << " window "
                          << (QApplication::activeWindow()
                                  ? QApplication::activeWindow()->metaObject()->className()
                                  : "none");
            return nullptr;
        }
        // With the old text selected, the first character typed replaces it.
        editor->selectAll();
        TypeText(editor, text);
        // A picker the typing showed may have taken the window's activation for a moment.
        QApplication::processEvents();
        // The focus is looked up again instead of returning editor, so the result is the line edit
        // that has the keys now, or null if none has.
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    // The widget that has the keys now: the open editor, else the grid's view.
    static QWidget* KeyTarget(CSpreadGrid* grid) {
        QWidget* focus = QApplication::focusWidget();
        // isAncestorOf is false for the grid itself, so a focused grid without an open editor also
        // leads to the viewport.
        return focus != nullptr && grid->isAncestorOf(focus) ? focus : Viewport(grid);
    }
    static void Wheel(QWidget* target, int delta) {
        const QPoint at = target->rect().center();
        // Only the angle delta is filled. In Qt a positive value turns the wheel away from the
        // user, and 120 is one notch of a common mouse.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }

    CCustPriceEditDlg* OpenByPartner(CCustPriceDlg* page) {
        Click(page->m_btnAddByPartner);
        EXPECT_TRUE(page->m_pEditDlg->isVisible());
        return page->m_pEditDlg;
    }
    CProdCustPriceDlg* OpenByProduct(CCustPriceDlg* page) {
        Click(page->m_btnAddByProduct);
        EXPECT_TRUE(page->m_pProdDlg->isVisible());
        return page->m_pProdDlg;
    }

    // Filters typed into the bar, then 查找.
    static void Find(CCustPriceDlg* page, const QString& partner, const QString& product) {
        Type(page->m_editPartner, partner);
        Type(page->m_editProduct, product);
        Click(page->m_btnFind);
    }

    // Holds the boxes since the last ScriptBoxes, or since SetUp. Those caught by the plain hook
    // are kept apart in m_plainBoxes.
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
    void ScriptBoxes(std::vector<int> answers = {}) {
        // The old recorder is destroyed before the new one is built. Assigning alone would build
        // the new one first, and both would exist for a moment.
        m_boxes.reset();
        m_boxes = std::make_unique<CScriptedMsgBox>(std::move(answers));
    }

    static void SaveShot(QWidget* widget, const char* name) {
        // mkpath also succeeds when the folder exists. The macro must be a string literal, as it
        // is joined with the slash at compile time.
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
    }

    std::unique_ptr<CScriptedMsgBox> m_boxes;
    std::vector<CString> m_plainBoxes;
    CTipRecorder m_tips;
    CRecordingDialogRunner m_runner;

private:
    // Held from SetUp until TearDown moves it back into place.
    MessageBoxHook m_previousBox;
};
