// CProductDlg: the edit panel, for a new product or a change of one, and its save. Every
// save writes in one transaction: a failed step leaves the database as it was.

#include "ProductDlg.h"

#include "ControlId.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdTypeTreeDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <QApplication>
#include <QTreeWidget>

#include <vector>

namespace {

// Both branches of SaveProduct write the stock row for this one warehouse, through addStock.
const char16_t* const kCaption = u"货品";
const char16_t* const kWarehouse = u"默认仓库";
const char16_t* const kAddFailed = u"新增货品失败，请确认！\r\n";
const char16_t* const kUpdateFailed = u"更新货品失败，请确认！\r\n";

// Holds the wait cursor for the life of the object, so that each of the many returns in
// SaveProduct restores it. Qt keeps override cursors on a stack; a copied object would pop it
// twice, hence no copying.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// One row of the duplicate look-up.
struct FoundProduct {
    int id = 0;
    CString name;
    CString code;
    // Decides what a clash means for a new product: a local row refuses the save, a row that is
    // not local is deleted and replaced.
    bool local = false;
    bool disabled = false;
};

// Empty text counts as 0 without reaching the parser. An empty conversion rate therefore fails the
// same check as "0.00", and an empty limit compares as 0.
double Number(const CString& text) {
    return text.IsEmpty() ? 0.0 : CSkinEdit::ParseNumber(text);
}

} // namespace

// Must run before InitPanelEdits, ConnectPanel and ShowEditPanel, which use these pointers
// unchecked. The dialog is the Qt parent of each control and deletes it.
void CProductDlg::CreatePanelControls() {
    auto label = [this](int id, const char16_t* text) {
        auto* control = new CSkinLabel(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto edit = [this](int id) {
        auto* control = new CSkinEdit(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto picker = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        // In a dialog, Qt lets an auto-default button react to Enter pressed in another field.
        // Switched off, Enter while typing does not save or cancel.
        control->setAutoDefault(false);
        return control;
    };
    m_lblName = label(2062, u"品名规格(*)：");
    m_editName = edit(2064);
    m_lblCode = label(2187, u"货品代码：");
    m_editCode = edit(2188);
    m_lblType = label(2067, u"货品类别：");
    m_editType = edit(2069);
    m_btnTypePick = picker(2078);
    m_lblUnit = label(2072, u"主计量单位：");
    m_editUnit = edit(2074);
    m_btnUnitPick = picker(2079);
    m_lblInPrice = label(2061, u"进货价：");
    m_editInPrice = edit(2065);
    m_editInPriceMask = edit(2297);
    m_editMask2 = edit(2302);
    m_lblWholesale = label(2075, u"批发价：");
    m_editWholesale = edit(2073);
    m_lblPrice = label(2068, u"零售价：");
    m_editPrice = edit(2070);
    m_lblCurStock = label(1543, u"当前库存数量：");
    m_editCurStock = edit(2071);
    m_lblSecUnit = label(2081, u"辅计量单位：");
    m_editSecUnit = edit(2077);
    m_btnSecUnitPick = picker(2088);
    m_lblCoefficient = label(2083, u"换算率(辅/主)：");
    m_editCoefficient = edit(2082);
    m_lblInitStockCaption = label(2063, u"初始库存数量：");
    m_lblInitStock = label(2066, u"");
    m_lblHighLimit = label(2085, u"最高库存：");
    m_editHighLimit = edit(2084);
    m_lblLowLimit = label(2087, u"最低库存：");
    m_editLowLimit = edit(2086);
    m_lblRemark = label(1360, u"备注：");
    m_editRemark = edit(2076);
    m_btnSave = button(2080, u"保存(&O)");
    m_btnCancel = button(1890, u"取消(&C)");
}

// Sets what stays the same for the life of the panel: fonts, length limits, number formats and
// hints. FillEditPanel supplies the values later.
void CProductDlg::InitPanelEdits() {
    const QFont& font = SkinFontNormal();
    for (CSkinLabel* lbl :
         {m_lblName, m_lblCode, m_lblType, m_lblUnit, m_lblInPrice, m_lblWholesale, m_lblPrice,
          m_lblCurStock, m_lblSecUnit, m_lblCoefficient, m_lblInitStockCaption, m_lblHighLimit,
          m_lblLowLimit, m_lblRemark}) {
        lbl->SetRightAlign(TRUE);
        lbl->setFont(font);
    }
    m_lblInitStock->setFont(font);
    for (CSkinEdit* field :
         {m_editName, m_editCode, m_editType, m_editUnit, m_editInPrice, m_editInPriceMask,
          m_editMask2, m_editWholesale, m_editPrice, m_editCurStock, m_editSecUnit,
          m_editCoefficient, m_editHighLimit, m_editLowLimit, m_editRemark}) {
        field->setFont(font);
    }
    const int price = m_context.m_nPriceDecimal;
    const int count = m_context.m_nCountDecimal;
    m_editName->SetMaxLength(300);
    m_editCode->SetMaxLength(30);
    // The user cannot type a category; it comes from the picker or from FillEditPanel, since
    // setText still works on a read-only field.
    m_editType->setReadOnly(true);
    m_editType->SetHintText(m_strTypeHint);
    m_editUnit->SetMaxLength(10);
    m_editUnit->SetHintText(m_strUnitHint);
    m_editSecUnit->SetMaxLength(10);
    m_editSecUnit->SetHintText(m_strSecUnitHint);
    for (CSkinEdit* field : {m_editInPrice, m_editWholesale, m_editPrice}) {
        // The length grows with the configured decimals: with 2 price decimals it is 6 + 2 + 2 =
        // 10 characters.
        field->SetNumeric(TRUE, price).SetMaxLength(6 + price + 2);
    }
    // The current stock takes a sign: a negative stock loaded here is saved unchanged.
    for (CSkinEdit* field : {m_editCurStock, m_editHighLimit, m_editLowLimit}) {
        // With 2 count decimals the limit is 10 + 2 + 2 = 14 characters.
        field->SetNumeric(TRUE, count).SetMaxLength(10 + count + 2);
    }
    m_editCoefficient->SetNumeric(TRUE, count).SetMaxLength(count + 7);
    for (CSkinEdit* mask : {m_editInPriceMask, m_editMask2}) {
        // The masks hold fixed text and are disabled; no save reads them.
        mask->setText(QStringLiteral("***"));
        mask->setEnabled(false);
    }
}

// Qt sends textEdited only for typing by the user, textChanged also for setText and clear. The
// unit pickers hang on textEdited, so filling the panel from code does not open them.
void CProductDlg::ConnectPanel() {
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancelEdit(); });
    connect(m_btnTypePick, &QPushButton::clicked, this, [this] { ShowTypePicker(); });
    connect(m_btnUnitPick, &QPushButton::clicked, this, [this] { ShowUnitPicker(m_editUnit, 0); });
    connect(m_btnSecUnitPick, &QPushButton::clicked, this,
            [this] { ShowUnitPicker(m_editSecUnit, 1); });
    connect(m_editUnit, &QLineEdit::textEdited, this, [this](const QString&) {
        const CString unit = FieldText(m_editUnit, m_strUnitHint);
        ShowUnitPicker(m_editUnit, 0);
        // A main unit is what allows a second one. The rate stays locked until a second unit is
        // entered too; UpdateSecUnitState works out the full state when the field is left.
        if (!unit.IsEmpty()) {
            m_btnSecUnitPick->setEnabled(true);
            m_editSecUnit->setEnabled(true);
            m_editCoefficient->setEnabled(false);
        }
    });
    connect(m_editSecUnit, &QLineEdit::textEdited, this, [this](const QString&) {
        ShowUnitPicker(m_editSecUnit, 1);
        UpdateSecUnitState();
    });
    // Catches a second unit set or cleared by code, which textEdited misses. FillEditPanel and
    // ClearPanelFields trigger this as well when they change the text, so the handler must cope
    // with a half-filled panel.
    connect(m_editSecUnit, &QLineEdit::textChanged, this,
            [this](const QString&) { UpdateSecUnitState(); });
    // The name matters here because UpdateSecUnitState looks the stored product up by name.
    connect(m_editName, &QLineEdit::textEdited, this,
            [this](const QString&) { UpdateSecUnitState(); });
    connect(m_editUnit, &CSkinEdit::editingFinished, this, [this] {
        UpdateSecUnitState();
        const CString unit = FieldText(m_editUnit, m_strUnitHint);
        // Equal units are refused when the field is left, not at each key, as a longer unit may
        // begin with the other one. The field just left is the one emptied; two empty fields do
        // not count as equal.
        if (!unit.IsEmpty() && unit == FieldText(m_editSecUnit, m_strSecUnitHint)) {
            ShowFieldTip(u"IDC_PROD_LOWLIMIT", u"主计量单位与辅助计量单位不可相同！", m_editUnit);
            m_editUnit->clear();
        }
    });
    connect(m_editSecUnit, &CSkinEdit::editingFinished, this, [this] {
        const CString secUnit = FieldText(m_editSecUnit, m_strSecUnitHint);
        if (!secUnit.IsEmpty() && secUnit == FieldText(m_editUnit, m_strUnitHint)) {
            ShowFieldTip(u"IDC_PROD_SECUNIT", u"辅助计量单位与主计量单位不可相同！", m_editSecUnit);
            m_editSecUnit->clear();
        }
    });
}

// Reads a field as the save should see it: a hint on display counts as empty. Fields with a hint
// must pass it, or its text could be taken for a value; the others pass an empty string, for which
// the last comparison changes nothing.
CString CProductDlg::FieldText(CSkinEdit* field, const CString& hint) {
    if (field->IsHintLook()) {
        return CString();
    }
    CString text = field->GetWindowText();
    CSysBLL::GetSafeString(text);
    return text == hint ? CString() : text;
}

void CProductDlg::ShowUnitPicker(CSkinEdit* field, int mode) {
    // One picker is created at first use and then serves both unit fields; the mode only selects
    // which hint to filter out.
    if (m_pUnitPicker == nullptr) {
        m_pUnitPicker = new CUnitSelectDlg(m_context, this, 0);
    }
    const CString filter = FieldText(field, mode == 0 ? m_strUnitHint : m_strSecUnitHint);
    m_pUnitPicker->ShowAllUnitsBelow(field, filter, FALSE);
    // This runs at each typed character, so the focus goes back to the field for the next one.
    field->setFocus();
}

void CProductDlg::ShowTypePicker() {
    // Unlike the unit picker, this one is built anew at each call. Deleting the null pointer of
    // the first call does nothing.
    delete m_pTypePicker;
    m_pTypePicker = new CProdTypeTreeDlg(m_context, this);
    m_pTypePicker->ShowBelow(m_editType);
}

// Without a tip control the message is dropped silently, but the caller still refuses the input.
void CProductDlg::ShowFieldTip(const CString& key, const CString& text, QWidget* field) {
    if (m_tipField == nullptr) {
        return;
    }
    // The point lies 10 pixels from the left and 10 above the bottom edge: in a field 24 high it
    // is (10, 14), then turned into screen coordinates.
    const QPoint at = field->mapToGlobal(QPoint(10, field->height() - 10));
    m_tipField->ShowTip(key, text, at);
}

// FillEditPanel switches these off while the panel is in use; OnCancelEdit and a finished change
// switch them on again. After adding a product they stay off, as the panel stays open.
void CProductDlg::SetToolButtonsEnabled(bool enabled) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnExport, m_btnImport, m_btnPrint,
                                                           m_btnPreview, m_btnZeroStock}) {
        button->setEnabled(enabled);
    }
}

void CProductDlg::ShowEditPanel(bool show) {
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lblName,
                                                           m_editName,
                                                           m_lblType,
                                                           m_editType,
                                                           m_btnTypePick,
                                                           m_lblUnit,
                                                           m_editUnit,
                                                           m_btnUnitPick,
                                                           m_lblInPrice,
                                                           m_editInPrice,
                                                           m_editInPriceMask,
                                                           m_lblWholesale,
                                                           m_editWholesale,
                                                           m_lblPrice,
                                                           m_editPrice,
                                                           m_lblCurStock,
                                                           m_editCurStock,
                                                           m_lblSecUnit,
                                                           m_editSecUnit,
                                                           m_btnSecUnitPick,
                                                           m_lblCoefficient,
                                                           m_editCoefficient,
                                                           m_lblInitStockCaption,
                                                           m_lblInitStock,
                                                           m_lblHighLimit,
                                                           m_editHighLimit,
                                                           m_lblLowLimit,
                                                           m_editLowLimit,
                                                           m_lblRemark,
                                                           m_editRemark,
                                                           m_btnSave,
                                                           m_btnCancel}) {
        widget->setVisible(show);
    }
    // The code fields also depend on the setting for product codes, so they are kept out of the
    // loop above.
    m_lblCode->setVisible(show && m_context.m_bProdCode);
    m_editCode->setVisible(show && m_context.m_bProdCode);
    m_editMask2->setVisible(false);
    // Must come last: the loop has just set the visibility of the purchase price and its mask
    // alike, and would override whatever the rights decide for these fields.
    ApplyRights();
}

// The name is emptied before the second unit. Clearing the second unit triggers
// UpdateSecUnitState, which then finds no name and locks the second unit and its rate.
void CProductDlg::ClearPanelFields() {
    const CString zero = u"0.0";
    for (CSkinEdit* field :
         {m_editName, m_editCode, m_editType, m_editUnit, m_editSecUnit, m_editRemark}) {
        field->clear();
    }
    // Emptied, the fields with a hint show it again, as a new panel does.
    m_editType->SetHintText(m_strTypeHint);
    m_editUnit->SetHintText(m_strUnitHint);
    m_editSecUnit->SetHintText(m_strSecUnitHint);
    for (CSkinEdit* field : {m_editPrice, m_editInPrice, m_editWholesale, m_editCurStock,
                             m_editCoefficient, m_editHighLimit, m_editLowLimit}) {
        field->setText(QStringOf(zero));
    }
    m_lblInitStock->setText(QStringOf(zero));
}

void CProductDlg::OnAddProduct() {
    // With the panel already open, only the name is selected. The mode and the product id stay as
    // they are, so a change in progress does not turn into a new product.
    if (m_bPanelShown) {
        m_editName->selectAll();
        m_editName->setFocus();
        return;
    }
    m_bAdding = TRUE;
    // Set before FillEditPanel, which hands this flag to LayoutControls to open the panel.
    m_bPanelWanted = TRUE;
    // Zero sends SaveProduct into its branch for new products.
    m_nEditProductID = 0;
    const CString price = CUtil::FormatDecimal(0.0, m_context.m_nPriceDecimal);
    const CString count = CUtil::FormatDecimal(0.0, m_context.m_nCountDecimal);
    // The chosen category is the proposal for the new product. With the root chosen it is left
    // empty, so the field shows its hint.
    FillEditPanel(u"", u"", m_strCurType == kAllTypes ? CString() : m_strCurType, u"", price, price,
                  price, count, count, u"", u"", count, count, count);
}

// Takes the values from the grid row, except the two stock limits, which GetStockLimits reads from
// the database.
void CProductDlg::EditRow(int row) {
    m_bAdding = FALSE;
    m_bPanelWanted = TRUE;
    const CString id = CUtil::GetCellText(m_pGrid, ColID, row);
    if (!id.IsEmpty()) {
        m_nEditProductID = _wtoi(id);
    }
    m_strEditCode = CUtil::GetCellText(m_pGrid, ColCode, row);
    auto price = [this, row](int col) {
        // Formats the cell again with the configured decimals; an empty cell counts as 0.
        return CUtil::FormatDecimal(Number(CUtil::GetCellText(m_pGrid, col, row)),
                                    m_context.m_nPriceDecimal);
    };
    auto count = [this, row](int col) {
        return CUtil::FormatDecimal(Number(CUtil::GetCellText(m_pGrid, col, row)),
                                    m_context.m_nCountDecimal);
    };
    CString high;
    CString low;
    GetStockLimits(m_nEditProductID, high, low);
    // All arguments are strings, so a swapped pair still compiles. Note the limits: GetStockLimits
    // returns the high one first, while FillEditPanel takes the low one first.
    FillEditPanel(CUtil::GetCellText(m_pGrid, ColName, row), m_strEditCode,
                  CUtil::GetCellText(m_pGrid, ColType, row),
                  CUtil::GetCellText(m_pGrid, ColUnit, row), price(ColPrice), price(ColInPrice),
                  price(ColWholesale), count(ColInitStock), count(ColStock),
                  CUtil::GetCellText(m_pGrid, ColRemark, row),
                  CUtil::GetCellText(m_pGrid, ColSecUnit, row), count(ColCoefficient), low, high);
    m_pGrid->SetActiveCell(ColRowNo, row);
}

// Both results are emptied first, so a product without a stock row or a failed query yields empty
// limits, which the checks in SaveProduct count as 0. A NULL limit in an existing row becomes a
// formatted zero.
void CProductDlg::GetStockLimits(int productID, CString& highLimit, CString& lowLimit) {
    highLimit.Empty();
    lowLimit.Empty();
    try {
        CppSQLite3Query query = CProductsBLL().GetStockProducts(m_context.m_db, productID);
        if (!query.isNull() && !query.eof()) {
            const int decimals = m_context.m_nCountDecimal;
            highLimit = CUtil::FormatDecimal(
                query.getFloatField(query.fieldIndex(u"HighLimit"), 0.0), decimals);
            lowLimit = CUtil::FormatDecimal(query.getFloatField(query.fieldIndex(u"LowLimit"), 0.0),
                                            decimals);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(kCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
}

// The common way into the panel for a new product and for a change. Callers set m_bAdding,
// m_bPanelWanted and the product id first; this method only fills, opens and unlocks.
void CProductDlg::FillEditPanel(const CString& name, const CString& code, const CString& type,
                                const CString& unit, const CString& price, const CString& inPrice,
                                const CString& wholesale, const CString& initStock,
                                const CString& curStock, const CString& remark,
                                const CString& secUnit, const CString& coefficient,
                                const CString& lowLimit, const CString& highLimit) {
    SetToolButtonsEnabled(false);
    // The second unit starts locked; UpdateSecUnitState at the end unlocks it where name, unit and
    // stored data allow.
    m_btnSecUnitPick->setEnabled(false);
    m_editSecUnit->setEnabled(false);
    auto put = [](CSkinEdit* field, const CString& text, const CString& hint) {
        // Empty text brings the hint back where the field has one. In a field without a hint, the
        // empty text simply replaces the old value.
        if (text.IsEmpty() && !hint.IsEmpty()) {
            field->clear();
            field->SetHintText(hint);
        } else {
            field->setText(QStringOf(text));
        }
    };
    put(m_editName, name, CString());
    put(m_editCode, code, CString());
    put(m_editType, type, m_strTypeHint);
    put(m_editUnit, unit, m_strUnitHint);
    put(m_editPrice, price, CString());
    put(m_editInPrice, inPrice, CString());
    put(m_editWholesale, wholesale, CString());
    m_lblInitStock->setText(QStringOf(initStock));
    put(m_editCurStock, curStock, CString());
    put(m_editRemark, remark, CString());
    put(m_editSecUnit, secUnit, m_strSecUnitHint);
    // Must follow the second unit: emptying that field can run UpdateSecUnitState, which resets
    // the rate to zero. Put in the other order, the rate passed in could be lost.
    put(m_editCoefficient, coefficient, CString());
    put(m_editHighLimit, highLimit, CString());
    put(m_editLowLimit, lowLimit, CString());
    // A panel already open is only refilled, for instance when another row is edited, without a
    // new layout.
    if (!m_bPanelShown) {
        LayoutControls(m_bPanelWanted);
    }
    UpdateSecUnitState();
    m_editName->setFocus();
}

// Decides whether the second unit and its rate can be edited, from the fields and from the stored
// product of the same name. It goes by name, not by m_nEditProductID, so typing the name of an
// existing product applies that product's lock.
void CProductDlg::UpdateSecUnitState() {
    const CString name = FieldText(m_editName, CString());
    const CString unit = FieldText(m_editUnit, m_strUnitHint);
    const CString secUnit = FieldText(m_editSecUnit, m_strSecUnitHint);
    int id = 0;
    CString storedSecUnit;
    // The starting values mean "nothing stored, no business". They remain if the look-up throws,
    // and the panel stays usable with the error only logged.
    bool noBusiness = true;
    CProductsBLL products;
    try {
        CppSQLite3Query query = products.GetProductByName(m_context.m_db, name);
        if (!query.isNull() && !query.eof()) {
            id = query.getIntField(query.fieldIndex(u"ProductID"), 0);
            storedSecUnit = query.getStringField(query.fieldIndex(u"SecUnitName"));
        }
        // The same test that guards deletion. With no product of that name, it is called with id
        // 0.
        noBusiness = products.IsDeletable(m_context.m_db, id);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::UpdateSecUnitState %s", CString(e.errorMessage()));
    }
    // Locked without a name or main unit, and also once the stored product has both business and a
    // second unit. Example: a product with business and stored unit "箱" is locked; with business
    // but no stored second unit, one can still be added.
    if (name.IsEmpty() || unit.IsEmpty() || (!noBusiness && !storedSecUnit.IsEmpty())) {
        m_btnSecUnitPick->setEnabled(false);
        m_editCoefficient->setEnabled(false);
        m_editSecUnit->setEnabled(false);
    } else if (!secUnit.IsEmpty() && (storedSecUnit.IsEmpty() || noBusiness)) {
        // A second unit is present and may change, so its rate is open too; SaveProduct insists on
        // a rate other than zero.
        m_btnSecUnitPick->setEnabled(true);
        m_editCoefficient->setEnabled(true);
        m_editSecUnit->setEnabled(true);
    } else if (storedSecUnit.IsEmpty()) {
        // Nothing is stored or entered yet: a second unit can be chosen, but a rate without one
        // has no meaning, so it is locked and set to zero.
        m_btnSecUnitPick->setEnabled(true);
        m_editSecUnit->setEnabled(true);
        m_editCoefficient->setEnabled(false);
        m_editCoefficient->setText(QStringOf(CUtil::FormatDecimal(0.0, m_context.m_nCountDecimal)));
    }
}

// Works in stages: read the fields, check them, look for clashing products, then write. The
// database is only changed in the last stage, inside write. TRUE means committed; on FALSE, OnSave
// returns at once and the user's input stays in the panel.
BOOL CProductDlg::SaveProduct() {
    WaitCursor wait;
    CString name = FieldText(m_editName, CString());
    CString code = FieldText(m_editCode, CString());
    const CString type = FieldText(m_editType, m_strTypeHint);
    const CString unit = FieldText(m_editUnit, m_strUnitHint);
    const CString price = FieldText(m_editPrice, CString());
    const CString inPrice = FieldText(m_editInPrice, CString());
    const CString wholesale = FieldText(m_editWholesale, CString());
    const CString curStock = FieldText(m_editCurStock, CString());
    const CString remark = FieldText(m_editRemark, CString());
    const CString secUnit = FieldText(m_editSecUnit, m_strSecUnitHint);
    const CString coefficient = FieldText(m_editCoefficient, CString());
    const CString lowLimit = FieldText(m_editLowLimit, CString());
    const CString highLimit = FieldText(m_editHighLimit, CString());
    // The initial stock is a label, not an input, so a change of product passes back the value the
    // panel was filled with.
    const CString initStock = CStringOf(m_lblInitStock->text());

    struct Check {
        bool failed;
        const char16_t* tip;
        const char16_t* key;
        CSkinEdit* field;
    };
    const double high = Number(highLimit);
    const double low = Number(lowLimit);
    // The first failed check wins, so the order sets the message. High -1 with low 0 is reported
    // as negative, not as smaller than the low limit. High 5 with low 8 fails the last check, as
    // does an empty high limit with low 3; two empty limits pass.
    const Check checks[] = {
        {name.IsEmpty(), u"请输入品名规格！", u"IDC_PROD_NAME", m_editName},
        {!secUnit.IsEmpty() && unit.IsEmpty(), u"使用辅助单位，必须录入主单位！", u"IDC_PROD_UNIT",
         m_editUnit},
        {!secUnit.IsEmpty() && Number(coefficient) == 0.0, u"请输入换算率！", u"IDC_PROD_COFF",
         m_editCoefficient},
        {high < 0, u"最高库存不可以为负！", u"IDC_PROD_HIGHTLIMIT", m_editHighLimit},
        {low < 0, u"最低库存不可以为负！", u"IDC_PROD_LIMIT", m_editLowLimit},
        {high < low, u"最高库存应该大于等于最低库存！", u"IDC_PROD_HIGHTLIMIT", m_editHighLimit},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            ShowFieldTip(check.key, check.tip, check.field);
            check.field->setFocus();
            return FALSE;
        }
    }

    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL products;
    // The matches are copied out so that the query is closed before any write begins; both
    // branches below go through the rows after it is gone.
    std::vector<FoundProduct> found;
    try {
        CppSQLite3Query query = products.GetProductByNameOrCode(db, name, code);
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            FoundProduct row;
            row.id = query.getIntField(query.fieldIndex(u"ProductID"), 0);
            row.name = query.getStringField(query.fieldIndex(u"ProductName"));
            row.code = query.getStringField(query.fieldIndex(u"ProductCode"));
            // A NULL here counts as local, so a product of unclear origin refuses the new one and
            // is not deleted for it.
            row.local = query.getIntField(query.fieldIndex(u"IsLocal"), 1) != 0;
            row.disabled = query.getIntField(query.fieldIndex(u"IsDisable"), 0) != 0;
            found.push_back(row);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::SaveProduct %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return FALSE;
    }

    // The writes of one save, all or nothing. False after a refusal or failure (shown).
    auto write = [&](const std::function<bool()>& steps, const char16_t* failTip) -> bool {
        try {
            CSQLiteTransaction transaction(db);
            // A step that returns false must have shown its own tip; only an exception gets
            // failTip. An exception leaves the block before the commit, and the transaction object
            // is gone by the time the tip appears.
            if (!steps()) {
                transaction.rollback();
                return false;
            }
            transaction.commit();
            return true;
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CProductDlg::SaveProduct %s", CString(e.errorMessage()));
            ShowFieldTip(u"IDC_PROD_NAME", failTip, m_editName);
            return false;
        }
    };
    // Called after the product itself is written, in the same transaction, so a product is not
    // committed without its stock row. It names the product by name, not by id.
    auto addStock = [&] {
        return products.AddStockProducts(db, name, kWarehouse, unit, initStock, curStock, highLimit,
                                         lowLimit);
    };
    // Serves a normal change and also the case where a new product turns out to be a disabled one;
    // the id therefore comes as a parameter.
    auto update = [&](int id, const char16_t* failTip) {
        return write(
            [&] {
                // Only a result of 1 goes on to the stock row; the || skips addStock for any
                // other. Both failures show the same tip and roll back.
                const int result =
                    products.UpdateProducts(db, id, name, code, type, unit, curStock, inPrice,
                                            price, wholesale, remark, secUnit, coefficient);
                // 2: another product has the name and code, nothing was written.
                if (result != 1 || !addStock()) {
                    ShowFieldTip(u"IDC_PROD_NAME", failTip, m_editName);
                    return false;
                }
                return true;
            },
            failTip);
    };

    bool saved = false;
    if (m_nEditProductID != 0) {
        const FoundProduct* other = nullptr;
        // The look-up also finds the edited product itself, which is no clash. Editing id 7 with
        // matches 7 and 12, product 12 refuses the save; with match 7 alone it goes on. Here local
        // makes no difference.
        for (const FoundProduct& row : found) {
            if (row.id != m_nEditProductID) {
                other = &row;
                break;
            }
        }
        if (other != nullptr) {
            CString tip;
            tip.Format(u"当前处理的货品与以下货品重复，请重新输入货品代码！\r\n"
                       u"货品代码[%s]，品名规格[%s]！",
                       other->code, other->name);
            // The tip points at the field that clashes, but the focus goes to the code in both
            // cases, because the message asks for another code.
            ShowFieldTip(u"IDC_ADD_PRODCODE", tip, name == other->name ? m_editName : m_editCode);
            m_editCode->setFocus();
            return FALSE;
        }
        // No match means that neither the name nor the code is stored: either both were changed or
        // the product is gone. The look-up by id tells these apart, and an error in it counts as
        // gone. With matches left at this point, the product itself is among them.
        if (found.empty()) {
            bool exists = false;
            try {
                CppSQLite3Query query = products.GetProductsByID(db, m_nEditProductID);
                exists = !query.isNull() && !query.eof();
            } catch (const CppSQLite3Exception& e) {
                WriteLogFormat(u"CProductDlg::SaveProduct %s", CString(e.errorMessage()));
            }
            if (!exists) {
                ShowFieldTip(u"IDC_PROD_NAME", u"该货品可能已被删除，不能保存请取消！", m_editName);
                m_editName->setFocus();
                return FALSE;
            }
        }
        saved = update(m_nEditProductID, kUpdateFailed);
    } else {
        // A clashing product of the shop refuses before any library product is replaced.
        for (const FoundProduct& row : found) {
            if (!row.local) {
                continue;
            }
            // Two empty codes are no clash, so many products can do without a code.
            const bool sameCode = !code.IsEmpty() && row.code == code;
            const bool sameName = row.name == name;
            CString tip;
            // With a stored product A1 "Pen": a new A1 "Ink" stops here and needs another code, a
            // new B2 "Pen" stops at the next test and needs another name, and A1 "Pen" again
            // reaches the last one.
            if (sameCode && !sameName) {
                tip.Format(u"您新增的货品与以下货品重复，请重新输入货品代码！\r\n"
                           u"货品代码[%s]，品名规格[%s]！",
                           row.code, row.name);
                ShowFieldTip(u"IDC_ADD_PRODCODE", tip, m_editCode);
                m_editCode->setFocus();
                return FALSE;
            }
            if (sameName && row.code != code) {
                tip.Format(u"您新增的货品与以下货品重复，请重新输入品名规格！\r\n"
                           u"货品代码[%s]，品名规格[%s]！",
                           row.code, row.name);
                ShowFieldTip(u"IDC_PROD_NAME", tip, m_editName);
                m_editName->setFocus();
                return FALSE;
            }
            if (sameName) {
                // Same name and same code: a disabled product can be taken up again, an active one
                // refuses the save.
                if (row.disabled) {
                    if (ShowMsgBox(kCaption, u"您新增的货品已经存在，但已经停用，是否立即启用？",
                                   MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO,
                                   this) != MSGBOX_RESULT_OK) {
                        return FALSE;
                    }
                    // The panel's values are written to the existing row, so no second product
                    // arises. This path returns directly and must refresh the cache itself.
                    if (!update(row.id, kAddFailed)) {
                        return FALSE;
                    }
                    m_context.UpdateProdListCache();
                    return TRUE;
                }
                ShowFieldTip(u"IDC_PROD_NAME", u"您新增的货品已经存在，请重新输入品名规格！\r\n",
                             m_editName);
                m_editName->setFocus();
                return FALSE;
            }
        }
        saved = write(
            [&] {
                // Only rows that are not local are left to replace. They are deleted in the
                // transaction that adds the new product, so if any later step fails they come
                // back.
                for (const FoundProduct& row : found) {
                    if (!row.local && products.DeleteProducts(db, row.id) != 1) {
                        ShowFieldTip(u"IDC_PROD_NAME", kAddFailed, m_editName);
                        return false;
                    }
                }
                bool exists = false;
                products.AddProducts(db, name, code, type, unit, curStock, inPrice, price,
                                     wholesale, secUnit, coefficient, true, remark, exists);
                // AddProducts reports a duplicate through exists, not by an exception. Returning
                // false also restores the products deleted just above.
                if (exists) {
                    ShowFieldTip(u"IDC_PROD_NAME", u"新增货品名称重复，请确认！\r\n", m_editName);
                    return false;
                }
                if (!addStock()) {
                    ShowFieldTip(u"IDC_PROD_NAME", kAddFailed, m_editName);
                    return false;
                }
                return true;
            },
            kAddFailed);
    }
    // The cache is refreshed only after the commit, so it does not pick up rows that are rolled
    // back.
    if (saved) {
        m_context.UpdateProdListCache();
    }
    return saved ? TRUE : FALSE;
}

// Adding keeps the panel open and emptied for the next product; a change closes it and frees the
// tool buttons. The resets must follow SaveProduct, which reads the fields and the product id.
void CProductDlg::OnSave() {
    if (!SaveProduct()) {
        return;
    }
    if (m_bAdding) {
        m_editName->setFocus();
    } else {
        m_bPanelWanted = FALSE;
        m_bPanelShown = FALSE;
        LayoutControls(FALSE);
        SetToolButtonsEnabled(true);
    }
    // Reloads the list for the current category, so a product saved under another category may not
    // be in view.
    LoadProductList(CurTypeOrAll());
    // From here on a save adds a product, until EditRow sets an id again.
    m_nEditProductID = 0;
    ClearPanelFields();
    if (m_bAdding) {
        m_editName->selectAll();
        m_editName->setFocus();
    }
}

// Writes nothing to the database. The old texts stay in the hidden fields, which does no harm:
// FillEditPanel replaces each value before the panel is shown for the next product.
void CProductDlg::OnCancelEdit() {
    SetToolButtonsEnabled(true);
    m_bPanelWanted = FALSE;
    m_bPanelShown = FALSE;
    LayoutControls(FALSE);
    LoadProductList(CurTypeOrAll());
}
