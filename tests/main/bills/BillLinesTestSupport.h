#pragma once

// The bill form with stored products, partners and customer prices, and the line grid
// driven key by key: typed names that open the product quick-pick, Enter, arrows.

#include "BillsTestSupport.h"
#include "CustomerBLL.h"
#include "PPToolTip.h"
#include "ProdSelectDlg.h"
#include "ProductsBLL.h"
#include "ScriptedMsgBox.h"
#include "SkinEdit.h"
#include "UnitSelectDlg.h"
#include "bll/LogWatch.h"

#include <QTest>

// One stored product; an empty second unit means none.
struct TestProduct {
    const char16_t* name;
    const char16_t* code;
    const char16_t* unit;
    double inPrice;
    double price;
    double wholesale;
    const char16_t* secUnit = u"";
    double coefficient = 0;
    double stock = 0;
};

class BillLinesTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }
    int Bills(const CString& table = u"SaleBills") {
        return CountRows(u"select count(*) from " + table);
    }

    // Stored through the business logic; the quick-search cache follows at once.
    int AddProduct(const TestProduct& p) {
        auto text = [](double value) {
            CString out;
            out.Format(u"%.2f", value);
            return out;
        };
        bool exists = false;
        CString coefficient;
        if (p.coefficient != 0) {
            coefficient.Format(u"%g", p.coefficient);
        }
        CppSQLite3Query query = CProductsBLL().AddProducts(
            Db(), p.name, p.code, CString(), p.unit, text(p.stock), text(p.inPrice), text(p.price),
            text(p.wholesale), p.secUnit, coefficient, false, CString(), exists);
        query.finalize();
        EXPECT_FALSE(exists);
        m_dialog->UpdateProdListCache();
        return Db().execScalar(u"select ifnull(max(ProductID), 0) from Products where "
                               u"ProductName=?",
                               CString(p.name));
    }

    void AddCustomer(const CString& name) {
        CString error;
        EXPECT_GT(CCustomerBLL().InsertCompany(Db(), name, 1, error), 0) << error.ToUtf8();
    }

    // The partner's own price of the product in that unit.
    void SetCustomerPrice(const CString& partner, const CString& product, const CString& unit,
                          const CString& price) {
        CString rows[1][7] = {{CString(), product, unit, CString(), CString(), price, CString()}};
        CString error;
        int failed = -1;
        EXPECT_GE(CProductsBLL().InsertCustPriceByCust(Db(), rows, 1, partner, error, failed), 0)
            << error.ToUtf8();
    }

    CBillEditDlg* Form(const CString& page) {
        CBillEditDlg* form = OpenForm(page);
        EXPECT_NE(nullptr, form);
        if (form != nullptr) {
            form->m_bModified = FALSE;
        }
        return form;
    }

    // The editor open on the cell after a click into it.
    static QLineEdit* ClickIntoCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        if (target == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
        if (!grid->IsEditing()) {
            grid->SetEditMode(true);
        }
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    // Types into the cell without leaving it; the quick-pick may open on the releases.
    static QLineEdit* TypeInto(CSpreadGrid* grid, int col, int row, const QString& text) {
        QLineEdit* editor = ClickIntoCell(grid, col, row);
        if (editor != nullptr) {
            editor->selectAll();
            TypeText(editor, text);
            QApplication::processEvents();
        }
        return editor;
    }

    // A key pressed and released where the keyboard focus is.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    static void Active(CSpreadGrid* grid, int* col, int* row) { grid->GetActiveCell(col, row); }
};
