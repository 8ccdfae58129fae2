#pragma once

// A logged-in main window with bill pages opened through the router, bills posted by the
// business logic, and the form's grid driven the way the user drives it: a click into a
// cell, typed keys, Tab to leave it.

#include "BillEditDlg.h"
#include "BillItemRow.h"
#include "BillListDlg.h"
#include "BillPageDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MessageIds.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

// One line as the form would post it: name, shown quantity, shown price (coefficient 1).
struct TestLine {
    const char16_t* name;
    double count;
    double price;
};

class BillsTest : public MainWindowTest {
protected:
    // Opens the page by its name through the router; null when no bill page came.
    CBillPageDlg* OpenBillPage(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        return dynamic_cast<CBillPageDlg*>(m_dialog->m_tabBar->FindTabWindow(name));
    }

    CBillEditDlg* OpenForm(const CString& name) {
        CBillPageDlg* page = OpenBillPage(name);
        return page != nullptr ? page->Form() : nullptr;
    }

    // The main window shown at the size the forms are laid out for, and the active window.
    void ShowActive() {
        m_dialog->resize(1000, 680);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
    }

    // The form of the sales or purchase page showing the stored bill, as its list opens it;
    // null when no bill page came.
    CBillEditDlg* OpenStoredBill(bool sale, int id) {
        CBillPageDlg* page = OpenBillPage(sale ? u"销售单" : u"进货单");
        if (page == nullptr) {
            return nullptr;
        }
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, id);
        QApplication::processEvents();
        return page->Form();
    }

    // A stored bill of 10 pencils at 5.00 for the partner, 30.00 of it (or what paid says)
    // paid from 现金 (a journal row).
    int PostPaidBill(bool sale, const CString& partner, const CString& paid = u"30") {
        auto items = std::make_unique<BillItemRow[]>(1);
        BillItemRow& row = items[0];
        row[BillItemRow::ProductName] = u"铅笔";
        row[BillItemRow::UnitName] = u"支";
        row[BillItemRow::ShowUnitName] = u"支";
        row[BillItemRow::Coefficient] = u"1";
        row[BillItemRow::Price] = u"5.00";
        row[BillItemRow::ShowPrice] = u"5.00";
        row[BillItemRow::Count] = u"10";
        row[BillItemRow::ShowItemCount] = u"10";
        row[BillItemRow::Amount] = u"50.00";
        CString error;
        CppSQLite3DB& db = m_dialog->m_db;
        const int id = sale ? CSaleBLL().InsertBill(db, u"XSD2012050001", u"现金", u"2012-05-10",
                                                    partner, u"50", u"50", u"100", paid, u"",
                                                    std::move(items), 1, u"1", error, u"1")
                            : CPurBLL().InsertBill(db, u"JHD2012050001", u"1", u"现金",
                                                   u"2012-05-10", partner, u"50", u"50", u"100",
                                                   paid, u"", std::move(items), 1, u"1", error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }

    // Posts a bill through the business logic: kind "销售" or "进货", type "1" to "4".
    int PostBill(const CString& kind, const CString& type, const CString& date,
                 const std::vector<TestLine>& lines, const CString& rate = u"100",
                 const CString& partner = u"张三") {
        auto items = std::make_unique<BillItemRow[]>(lines.size());
        double total = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const double sign = (type == u"2" || type == u"4") ? -1.0 : 1.0;
            const double count = sign * lines[i].count;
            const double amount = count * lines[i].price;
            total += amount;
            BillItemRow& row = items[i];
            row[BillItemRow::ProductName] = lines[i].name;
            row[BillItemRow::UnitName] = u"个";
            row[BillItemRow::ShowUnitName] = u"个";
            row[BillItemRow::Coefficient] = u"1";
            row[BillItemRow::Price].Format(u"%.08lf", lines[i].price);
            row[BillItemRow::ShowPrice].Format(u"%.08lf", lines[i].price);
            row[BillItemRow::Count].Format(u"%.08lf", count);
            row[BillItemRow::ShowItemCount].Format(u"%.08lf", count);
            row[BillItemRow::Amount].Format(u"%.08lf", amount);
            row[BillItemRow::Remark] = u"备注";
        }
        CString totalText;
        totalText.Format(u"%.08lf", total);
        CString due;
        due.Format(u"%.08lf", total * _wtof(rate) / 100.0);
        CString code;
        code.Format(u"%sT%04d", kind == u"销售" ? u"XSD" : u"JHD", ++m_nPosted);
        CString error;
        CppSQLite3DB& db = m_dialog->m_db;
        const int count = static_cast<int>(lines.size());
        const int id =
            kind == u"销售"
                ? CSaleBLL().InsertBill(db, code, u"", date, partner, totalText, due, rate, u"0",
                                        u"测试单", std::move(items), count, u"老板", error, type)
                : CPurBLL().InsertBill(db, code, type, u"", date, partner, totalText, due, rate,
                                       u"0", u"测试单", std::move(items), count, u"老板", error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }

    // Clicks into the cell, types the text over what it holds and leaves it with Tab.
    static void TypeCell(CSpreadGrid* grid, int col, int row, const QString& text) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
        if (!grid->IsEditing()) {
            grid->SetEditMode(true);
        }
        QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(nullptr, editor) << "no editor opened on the cell";
        editor->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        }
        TypeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Key presses carrying each character, Chinese ones too (as an input method delivers them).
    static void TypeText(QWidget* target, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }

    static CString Cell(CSpreadGrid* grid, int col, int row) {
        return CStringOf(grid->GetText(col, row));
    }

    // Puts a line into the form as the line calculation leaves it (unit 个, coefficient 1)
    // and refreshes the totals with the money fields they drive.
    static void PutLine(CBillEditDlg* form, int row, const CString& name, double count,
                        double price, const CString& code = CString()) {
        CSpreadGrid* grid = form->m_pGridLines;
        auto figure = [](double value) {
            CString text;
            text.Format(u"%.2f", value);
            return text;
        };
        grid->SetText(form->m_nColCode, row, code);
        grid->SetText(form->m_nColName, row, name);
        grid->SetText(form->m_nColUnit, row, CString(u"个"));
        grid->SetText(form->m_nColShowUnit, row, CString(u"个"));
        grid->SetText(form->m_nColCoeff, row, CString(u"1"));
        grid->SetText(form->m_nColCount, row, figure(count));
        grid->SetText(form->m_nColShowCount, row, figure(count));
        grid->SetText(form->m_nColPrice, row, figure(price));
        grid->SetText(form->m_nColShowPrice, row, figure(price));
        grid->SetText(form->m_nColAmount, row, figure(count * price));
        form->CalcTotals();
    }

    // Typed into a header field as the user types it.
    static void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, text);
        QApplication::processEvents();
    }

    int CountRows(const CString& sql) { return m_dialog->m_db.execScalar(sql); }
    int LastNo(const CString& type, const CString& month) {
        return m_dialog->m_db.execScalar(u"select ifnull(max(LastNO), 0) from BillCode where "
                                         u"BillType=? and YearMonth=?",
                                         type, month);
    }

    int m_nPosted = 0;
};
