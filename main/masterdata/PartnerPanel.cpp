// CPartnerDlg: the controls of the page and of its edit panel, made from the kind's table, and
// the panel's fields shown, read, emptied and loaded.

#include "PartnerDlg.h"

#include "ControlId.h"
#include "CustomerBLL.h"
#include "LogLine.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <algorithm>

namespace {

// Stands in for a blank amount in ReadPanelFields, so that the texts SavePartner works with hold a
// number rather than nothing.
const char16_t* const kEmptyAmount = u"0.00";

} // namespace

// The controls are children of the dialog, so Qt deletes them with it. Ids that differ between the
// kinds of partner come from m_traits.ids; the literal ones are shared by every kind.
void CPartnerDlg::CreateControls() {
    const PartnerControlIds& ids = m_traits.ids;
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        // In a QDialog an auto-default button answers Enter. With this off, Enter typed in an edit
        // field does not press a button by that route.
        control->setAutoDefault(false);
        return control;
    };
    auto skinButton = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    m_btnTitle = skinButton(ids.title);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblSearch = new CSkinLabel(QStringOf(CString(m_traits.searchLabel)), this);
    SetDlgCtrlID(m_lblSearch, ids.searchLabel);
    m_editSearch = new CSkinEdit(this);
    SetDlgCtrlID(m_editSearch, ids.search);
    m_btnDrop = skinButton(ids.drop);
    m_btnSearch = button(ids.find, u"查找(&F)");
    m_btnNew = button(ids.add, m_traits.newText);
    m_btnImport = button(ids.importButton, u"导入(&I)");
    m_btnExport = button(ids.exportButton, u"导出(&E)");
    m_btnPrint = button(ids.print, u"打印(&P)");
    m_btnPreview = button(ids.preview, u"预览");
    m_btnZeroFilter = button(ids.zero, u"隐藏零欠款(&S)");
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, ids.grid);
    m_pGridTotal = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridTotal, 2389);
    m_btnBarUp = skinButton(2189);
    m_btnBar = skinButton(2190);
    m_btnBarDown = skinButton(2191);
    // These three take no focus and let mouse events through to the widget beneath them, so a
    // press on the bar has to be handled there and not by a clicked signal of theirs.
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_btnReportIcon = skinButton(ids.reportIcon);
    m_btnReport = skinButton(2184);
    m_btnStatementIcon = skinButton(ids.statementIcon);
    m_btnStatement = skinButton(2185);
    m_tooltip = new CPPToolTip(this);
}

// Captions and ids come from the kind's table, the two button texts are fixed. Geometry is not set
// here: PlacePanel does that from m_traits.panelPlaces.
void CPartnerDlg::CreatePanelControls() {
    const PartnerPanelTable& panel = m_traits.panel;
    auto label = [this](const PartnerPanelLabel& entry) {
        auto* control = new CSkinLabel(QStringOf(CString(entry.text)), this);
        SetDlgCtrlID(control, entry.id);
        return control;
    };
    auto edit = [this](int id) {
        auto* control = new CSkinEdit(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        control->setAutoDefault(false);
        return control;
    };
    m_lblName = label(panel.name);
    m_editName = edit(panel.nameEdit);
    m_lblCurAmount = label(panel.curAmount);
    m_editCurAmount = edit(panel.curAmountEdit);
    m_lblInitAmountCaption = label(panel.initAmount);
    // The opening amount is a label, so the user can read it but not type it. It starts empty;
    // ShowEditPanel fills it and ReadPanelFields reads it back.
    m_lblInitAmount = label({panel.initAmountValue, u""});
    m_lblContact = label(panel.contact);
    m_editContact = edit(panel.contactEdit);
    m_lblTel = label(panel.tel);
    m_editTel = edit(panel.telEdit);
    m_lblFax = label(panel.fax);
    m_editFax = edit(panel.faxEdit);
    m_lblQQ = label(panel.qq);
    m_editQQ = edit(panel.qqEdit);
    m_lblEmail = label(panel.email);
    m_editEmail = edit(panel.emailEdit);
    m_lblAddress = label(panel.address);
    m_editAddress = edit(panel.addressEdit);
    m_lblPostCode = label(panel.postCode);
    m_editPostCode = edit(panel.postCodeEdit);
    m_lblRemark = label(panel.remark);
    m_editRemark = edit(panel.remarkEdit);
    m_btnSave = button(panel.save, u"保存(&O)");
    m_btnCancel = button(panel.cancel, u"取消(&C)");
}

void CPartnerDlg::InitPanelEdits() {
    const QFont& font = SkinFontNormal();
    for (CSkinEdit* field : {m_editName, m_editCurAmount, m_editContact, m_editTel, m_editFax,
                             m_editQQ, m_editEmail, m_editAddress, m_editPostCode, m_editRemark}) {
        field->setFont(font);
    }
    m_lblInitAmount->setFont(font);
    m_editName->SetMaxLength(50);
    // At most kIntegerDigits integer digits, the point and, where the kind allows one, a sign.
    const int decimals = m_context.m_nMoneyDecimal;
    // With 2 decimals and amountExtraChars 2, for instance, the limit is kIntegerDigits + 4: the
    // two decimals, the point and the sign.
    m_editCurAmount->SetNumeric(TRUE, decimals)
        .SetMaxLength(kIntegerDigits + decimals + m_traits.amountExtraChars);
    m_editFax->SetMaxLength(20);
    m_editAddress->SetMaxLength(100);
    m_editRemark->SetMaxLength(100);
}

// Only the panel's own controls follow the flag. The list type is spelled out because pointers to
// different widget classes would not deduce to one type.
void CPartnerDlg::ShowPanelControls(bool show) {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblName,       m_editName,   m_lblCurAmount, m_editCurAmount, m_lblInitAmountCaption,
             m_lblInitAmount, m_lblContact, m_editContact,  m_lblTel,        m_editTel,
             m_lblFax,        m_editFax,    m_lblQQ,        m_editQQ,        m_lblEmail,
             m_editEmail,     m_lblAddress, m_editAddress,  m_lblPostCode,   m_editPostCode,
             m_lblRemark,     m_editRemark, m_btnSave,      m_btnCancel}) {
        widget->setVisible(show);
    }
    // The list's controls are shown in both states; while the panel is open, SetToolButtonsEnabled
    // greys some of them instead. m_pGridTotal and the three bar buttons are not in this list, so
    // their visibility is left as it is.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_btnTitle, m_btnNew, m_btnImport, m_btnExport, m_editSearch, m_btnSearch,
             m_btnZeroFilter, m_lblSearch, m_btnReportIcon, m_btnReport, m_btnStatementIcon,
             m_btnStatement, m_btnPrint, m_btnPreview, m_btnDrop, m_pGrid}) {
        widget->show();
    }
    // Must come after the loops, or the show() calls could undo what the user's rights have set on
    // these controls.
    ApplyRights();
}

// ShowEditPanel switches these off; OnCancelPanel and OnSave, after a change of a partner, switch
// them on again. m_btnNew is not among them, which is why OnNewPartner has to cope with a panel
// that is already open.
void CPartnerDlg::SetToolButtonsEnabled(bool enabled) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnExport, m_btnImport, m_btnPrint,
                                                           m_btnPreview, m_btnZeroFilter}) {
        button->setEnabled(enabled);
    }
}

// Clears the widgets only. The m_str members keep their values until ReadPanelFields, LoadPartner
// or OnNewPartner sets them again.
void CPartnerDlg::EmptyPanelFields() {
    for (CSkinEdit* field : {m_editName, m_editContact, m_editEmail, m_editAddress, m_editTel,
                             m_editCurAmount, m_editPostCode, m_editQQ, m_editFax, m_editRemark}) {
        field->clear();
    }
    m_lblInitAmount->clear();
}

// The reverse of ShowEditPanel, and the first step of SavePartner. The partner's code has no field
// on the panel, so m_strPartnerCode is not touched.
void CPartnerDlg::ReadPanelFields() {
    m_strPartnerName = m_editName->GetWindowText();
    m_strContact = m_editContact->GetWindowText();
    m_strEmail = m_editEmail->GetWindowText();
    m_strAddress = m_editAddress->GetWindowText();
    m_strTel = m_editTel->GetWindowText();
    m_strCurAmount = m_editCurAmount->GetWindowText();
    m_strPostCode = m_editPostCode->GetWindowText();
    m_strQQ = m_editQQ->GetWindowText();
    m_strInitAmount = CStringOf(m_lblInitAmount->text());
    m_strFax = m_editFax->GetWindowText();
    m_strRemark = m_editRemark->GetWindowText();
    if (m_traits.redrawInitAmountOnRead) {
        m_context.PostRedrawControl(this, m_lblInitAmount);
    }
    // Trimmed before the tests, so an amount of blanks alone also counts as empty and becomes
    // "0.00".
    m_strCurAmount.Trim();
    m_strInitAmount.Trim();
    if (m_strInitAmount.IsEmpty()) {
        m_strInitAmount = kEmptyAmount;
    }
    if (m_strCurAmount.IsEmpty()) {
        m_strCurAmount = kEmptyAmount;
    }
}

// Fills the members from the stored record and leaves the widgets alone; ShowEditPanel copies the
// members to the panel afterwards. A null query means the read failed and is reported, while eof
// means that no record has this id.
void CPartnerDlg::LoadPartner(int companyID) {
    CString error;
    try {
        CppSQLite3Query query = CCustomerBLL().QueryCompanyByID(m_context.m_db, companyID, error);
        if (query.isNull()) {
            ShowError(error);
            return;
        }
        if (query.eof()) {
            return;
        }
        m_strPartnerName = query.getStringField(u"CompanyName");
        m_strPartnerCode = query.getStringField(u"CompanyCode");
        m_strContact = query.getStringField(u"Contact");
        m_strTel = query.getStringField(u"Tel");
        m_strFax = query.getStringField(u"Fax");
        m_strQQ = query.getStringField(u"QQ");
        m_strEmail = query.getStringField(u"Email");
        m_strAddress = query.getStringField(u"Address");
        m_strPostCode = query.getStringField(u"PostCode");
        m_strRemark = query.getStringField(u"Remark");
        // Formatted with the page's money format, so the panel shows the same number of decimals
        // as the format gives. A NULL amount reads as 0.0.
        m_strCurAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"CurAmount", 0.0));
        m_strInitAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"InitAmount", 0.0));
        m_strOldCurAmount = m_strCurAmount;
    } catch (const CppSQLite3Exception& e) {
        // Only a kind whose table has a log format writes to the log; the message box appears for
        // every kind.
        if (m_traits.loadFailureLog != nullptr) {
            WriteLogFormat(m_traits.loadFailureLog, CString(e.errorMessage()));
        }
        ShowError(e.errorMessage());
    }
}

// With the panel already open this only returns to the name and leaves mode and fields as they
// are. OnSave calls it too, where the kind has newAfterSave, and empties the fields itself
// afterwards.
void CPartnerDlg::OnNewPartner() {
    if (m_bPanelDisplayed) {
        m_editName->selectAll();
        m_editName->setFocus();
        return;
    }
    m_bNewMode = true;
    m_bPanelWanted = true;
    // SavePartner takes an id below 1 as a partner to insert, so the id of one changed before must
    // not remain here.
    m_nCompanyID = 0;
    for (CString* value : {&m_strPartnerName, &m_strContact, &m_strEmail, &m_strAddress, &m_strTel,
                           &m_strPostCode, &m_strQQ, &m_strFax, &m_strRemark}) {
        value->Empty();
    }
    // A new partner draws a code of its own; the one of a partner changed before stays with
    // that partner.
    m_strPartnerCode.Empty();
    m_strCurAmount = m_strInitAmount = CUtil::FormatDecimal(0.0, m_context.m_nMoneyDecimal);
    m_strOldCurAmount = m_strCurAmount;
    ShowEditPanel();
}

// The members have to be loaded before ShowEditPanel, which copies them to the fields. Without a
// selected partner nothing changes.
void CPartnerDlg::EditPartner() {
    CString id;
    if (!GetSelectedPartnerID(id)) {
        return;
    }
    m_nCompanyID = _wtoi(id);
    LoadPartner(m_nCompanyID);
    m_bNewMode = false;
    m_bPanelWanted = true;
    ShowEditPanel();
    // Done after ShowEditPanel, because setting the text there drops any selection. With the name
    // selected, typing replaces it.
    m_editName->selectAll();
}

void CPartnerDlg::OnCancelPanel() {
    SetToolButtonsEnabled(true);
    // Both flags are cleared before the layout runs, so that it finds the page already marked as
    // having no panel. OnSave keeps the same order.
    m_bPanelWanted = false;
    m_bPanelDisplayed = false;
    // The layout reads the list again.
    RecalcLayout(false);
}

// The common last step of OnNewPartner and EditPartner, which set the members, m_bNewMode and
// m_bPanelWanted first.
void CPartnerDlg::ShowEditPanel() {
    SetToolButtonsEnabled(false);
    m_editName->setText(QStringOf(m_strPartnerName));
    m_editContact->setText(QStringOf(m_strContact));
    m_editEmail->setText(QStringOf(m_strEmail));
    m_editAddress->setText(QStringOf(m_strAddress));
    m_editTel->setText(QStringOf(m_strTel));
    m_editCurAmount->SetNumberText(m_strCurAmount);
    m_editPostCode->setText(QStringOf(m_strPostCode));
    m_editQQ->setText(QStringOf(m_strQQ));
    m_editFax->setText(QStringOf(m_strFax));
    m_editRemark->setText(QStringOf(m_strRemark));
    m_lblInitAmount->setText(QStringOf(m_strInitAmount));
    m_context.PostRedrawControl(this, m_lblInitAmount);
    // On an open panel only the texts are exchanged; the page is laid out again just when the
    // panel was closed.
    if (!m_bPanelDisplayed) {
        RecalcLayout(m_bPanelWanted);
    }
    m_editName->setFocus();
}

// The order is a contract with m_traits.panelPlaces: PlacePanel pairs the two by index. It differs
// from the order in ShowPanelControls, as the opening amount follows the telephone here. A control
// added to the panel needs a larger kPartnerPanelControls and a place at the same index; too few
// entries would leave null pointers that PlacePanel dereferences.
std::array<QWidget*, kPartnerPanelControls> CPartnerDlg::PanelControls() const {
    return {m_lblName,       m_editName,     m_lblCurAmount,
            m_editCurAmount, m_lblContact,   m_editContact,
            m_lblTel,        m_editTel,      m_lblInitAmountCaption,
            m_lblInitAmount, m_lblFax,       m_editFax,
            m_lblQQ,         m_editQQ,       m_lblEmail,
            m_editEmail,     m_lblAddress,   m_editAddress,
            m_lblPostCode,   m_editPostCode, m_lblRemark,
            m_editRemark,    m_btnSave,      m_btnCancel};
}

void CPartnerDlg::PlacePanel(int top) {
    const std::array<QWidget*, kPartnerPanelControls> controls = PanelControls();
    for (int i = 0; i < kPartnerPanelControls; ++i) {
        const PartnerPanelPlace& place = m_traits.panelPlaces[i];
        // Rows are 35 pixels apart and 25 high. With top 100, row 2 and topOffset 4, y is 170, the
        // control starts at 174 and, with bottomOffset 0, ends at 195, so it is 21 high.
        const int y = top + place.row * 35;
        const int bottom = y + 25 + place.bottomOffset;
        // The table holds edges, not sizes. The clamp keeps a place whose edges cross from giving
        // a negative width or height.
        controls[i]->setGeometry(place.left, y + place.topOffset,
                                 std::max(0, place.right - place.left),
                                 std::max(0, bottom - (y + place.topOffset)));
    }
}
