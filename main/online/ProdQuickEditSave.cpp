// The one-line product editor's save: input checks, the clash with another product of the
// name or code, the writes in one transaction, the quick-search lists and the page.

#include "ProdQuickEditDlg.h"

#include "CppSQLite3.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PriceQueryDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFrameEdit.h"
#include "SysBLL.h"
#include "WindowTimer.h"

#include <QApplication>

namespace {

constexpr const char16_t* kWarehouse = u"默认仓库";
constexpr const char16_t* kSaveFailed = u"保存货品失败，请确认！\r\n";

// A number field left empty counts as 0.
CString NumberOrZero(const CString& text) {
    return text.IsEmpty() ? CString(u"0") : text;
}

// The other product that holds the name or the code.
struct Clash {
    // Stays 0 when no other product is found; OnSave takes that as no clash.
    int productID = 0;
    CString name;
    CString code;
    CString typeName;
    CString remark;
    int isLocal = 1;
    int isDisable = 0;
};

} // namespace

// Collects the values as they will be written. The texts pass through GetSafeString first, so the
// checks in OnSave and the database see the same strings. Hidden controls are read as well, which
// keeps the second unit, the coefficient and a masked purchase price.
CProdQuickEditDlg::Input CProdQuickEditDlg::ReadInput() const {
    Input input;
    input.code = CStringOf(m_editCode->text());
    input.name = CStringOf(m_editName->text());
    input.unit = CStringOf(m_editUnit->text());
    CSysBLL::GetSafeString(input.code);
    CSysBLL::GetSafeString(input.name);
    CSysBLL::GetSafeString(input.unit);
    input.stock = NumberOrZero(m_editStock->GetWindowText());
    input.inPrice = NumberOrZero(m_editInPrice->GetWindowText());
    input.wholesale = NumberOrZero(m_editWholesale->GetWindowText());
    input.price = NumberOrZero(m_editPrice->GetWindowText());
    input.secUnit = CStringOf(m_editSecUnit->text());
    CSysBLL::GetSafeString(input.secUnit);
    input.coefficient = NumberOrZero(m_editCoefficient->GetWindowText());
    return input;
}

void CProdQuickEditDlg::Refuse(const CString& text, QWidget* edit, const QPoint& at) {
    m_tip->ShowHelpTooltip(text, mapToGlobal(at));
    edit->setFocus(Qt::OtherFocusReason);
    // Only a line edit has text to select; another kind of widget just gets the focus.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
    }
    // Armed last, because several callers stop the timer first. Without it the editor would stay
    // on screen after the focus has gone elsewhere.
    SetTimer(this, kHideTimer, kHideMs);
}

// Makes two writes, the product and then its stock row. If the second fails the first is already
// done, so the caller must hold a transaction and roll it back on false or on an exception.
bool CProdQuickEditDlg::WriteProduct(int productID, const Input& input, const CString& typeName,
                                     const CString& remark) {
    CProductsBLL products;
    // The retail price goes in before the wholesale price, the reverse of the order on screen.
    // These arguments are all CString, so the compiler would not notice a swap.
    const int result = products.UpdateProducts(
        m_context.m_db, productID, input.name, input.code, typeName, input.unit, input.stock,
        input.inPrice, input.price, input.wholesale, remark, input.secUnit, input.coefficient);
    // 1 done; 2 another product holds the name and code, -1 a value that is no number.
    if (result != 1) {
        return false;
    }
    return products.AddStockProducts(m_context.m_db, input.name, kWarehouse, input.unit, u"0.00",
                                     input.stock, m_strHighLimit, m_strLowLimit);
}

// Reads and checks the input, looks for another product with the name or code, and then takes one
// of two ways: write the edited product, or refuse or offer to enable the other one. A refusal
// returns early and leaves the editor open with the input in place; the remaining paths end in
// NotifyPage.
void CProdQuickEditDlg::OnSave() {
    // The ID is 0 until LoadRow has succeeded, so there is nothing to save before that.
    if (m_nProductID < 1) {
        return;
    }
    const Input input = ReadInput();
    const QPoint corner(10, 20);
    if (input.name.IsEmpty()) {
        KillTimer(this, kHideTimer);
        Refuse(u"品名规格不能为空，请确认！", m_editName, corner);
        return;
    }
    // Two empty units are allowed; only a unit that was entered must differ from the second one.
    if (!input.unit.IsEmpty() && input.secUnit == input.unit) {
        Refuse(u"您保存的货品的主计量单位与辅助计量单位相同，请确认！", m_editUnit,
               m_editUnit->geometry().topLeft() + corner);
        return;
    }
    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL products;
    bool saved = false;
    try {
        Clash clash;
        {
            // The block ends the query before any write begins, as its destructor closes the
            // statement. What is needed later is copied into clash.
            CppSQLite3Query found = products.GetProductByNameOrCode(db, input.name, input.code);
            for (; !found.eof(); found.nextRow()) {
                // The edited product normally finds itself by its own name, so it is passed over.
                // The first other product settles the case, and further ones are not looked at.
                if (found.getIntField(u"ProductID") == m_nProductID) {
                    continue;
                }
                clash.productID = found.getIntField(u"ProductID");
                clash.name = found.getStringField(u"ProductName");
                clash.code = found.getStringField(u"ProductCode");
                clash.typeName = found.getStringField(u"TypeName");
                clash.remark = found.getStringField(u"Remark");
                clash.isLocal = found.getIntField(u"IsLocal");
                clash.isDisable = found.getIntField(u"IsDisable");
                break;
            }
        }
        if (clash.productID == 0 || clash.isLocal == 0) {
            // No clash, or a catalogue product of the name that gives way: all or nothing.
            CSQLiteTransaction transaction(db);
            // The catalogue product has to go before the update, since UpdateProducts refuses
            // while another product holds the name and code.
            if (clash.productID != 0) {
                products.DeleteProducts(db, clash.productID);
            }
            if (!WriteProduct(m_nProductID, input, m_strTypeName, m_strRemark)) {
                // Also brings back a catalogue product deleted just above.
                transaction.rollback();
                Refuse(kSaveFailed, m_editName, corner);
                return;
            }
            transaction.commit();
            saved = true;
        } else {
            // Capitals are made on copies for a comparison that ignores case; the entered and
            // stored spellings stay intact for writing and for the message.
            CString name = input.name;
            CString code = input.code;
            CString clashName = clash.name;
            CString clashCode = clash.code;
            name.MakeUpper();
            code.MakeUpper();
            clashName.MakeUpper();
            clashCode.MakeUpper();
            // Keeps the editor from being hidden while the question below is open. Refuse and the
            // failed write start the timer again.
            KillTimer(this, kHideTimer);
            // True when exactly one of the two matches. "Tea" with code "A1" against "TEA" with
            // "B2" is refused here, naming the other product; if the codes are equal too, it is
            // the same product and the disabled flag decides.
            if ((name == clashName) != (code == clashCode)) {
                CString text;
                text.Format(u"您保存的货品与以下货品重复，请确认！\r\n品名规格[%s]！",
                            clash.name.GetString());
                Refuse(text, m_editName, corner);
                return;
            }
            if (clash.isDisable == 0) {
                Refuse(u"您保存的货品已经存在，请确认！\r\n", m_editName, corner);
                return;
            }
            if (ShowMsgBox(u"Lumaro", u"您保存的货品已经存在，但已经停用，是否立即启用？",
                           MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this) == MSGBOX_RESULT_OK) {
                // The disabled product takes the entered values and comes back; its own
                // category and remark stay. The edited product stays as it was.
                bool written = false;
                {
                    // The inner block ends the transaction before a message box can open, so the
                    // database is not held while the user reads it.
                    CSQLiteTransaction transaction(db);
                    written = WriteProduct(clash.productID, input, clash.typeName, clash.remark);
                    if (written) {
                        transaction.commit();
                    } else {
                        transaction.rollback();
                    }
                }
                if (!written) {
                    ShowMsgBox(u"Lumaro", kSaveFailed, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
                    FocusName();
                    SetTimer(this, kHideTimer, kHideMs);
                    return;
                }
                saved = true;
            }
        }
        // The lists are refreshed only after a commit, so they do not pick up values that are
        // later rolled back.
        if (saved) {
            m_context.UpdateProdListCache();
        }
    } catch (const CppSQLite3Exception& e) {
        // The transaction guard has rolled back what it held.
        KillTimer(this, kHideTimer);
        ShowMsgBox(u"提示", e.errorMessage(), MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        SetTimer(this, kHideTimer, kHideMs);
    }
    // Also reached after the answer no and after a database error, so the page is told even when
    // nothing was saved.
    NotifyPage();
}

// Prefers the page found by its tab and falls back on the parent widget; the cast gives null for a
// widget of another type. The page may let the editor go inside OnProductEdited, so no member
// should be used after that call.
void CProdQuickEditDlg::NotifyPage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* page = qobject_cast<CPriceQueryDlg*>(m_context.FindTabWindow(u"报价"));
    if (page == nullptr) {
        page = qobject_cast<CPriceQueryDlg*>(parentWidget());
    }
    if (page != nullptr) {
        page->OnProductEdited(m_nProductID);
    }
    // Qt stacks override cursors, so each set needs its restore; a return in between would leave
    // the wait cursor on.
    QApplication::restoreOverrideCursor();
}
