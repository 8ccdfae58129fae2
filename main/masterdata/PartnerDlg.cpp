// CPartnerDlg: the tables of the two kinds, the rights and the skin both pages share.

#include "PartnerDlg.h"

#include "CommonTool.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"
#include "WindowTimer.h"

// The values are matched to the members of PartnerPageTraits by position alone. Two neighbouring
// strings or flags swapped by mistake still compile, so a new member needs its value at the same
// place here and in kSupplierPageTraits.
const PartnerPageTraits kCustomerPageTraits = {
    1,
    u"CCustomerDlg",
    u"客户欠款",
    u"全部客户",
    u"1101",
    u"1104",
    u"1105",
    u"1106",
    u"0600",
    u"1900",
    u"应收欠款报告",
    u"应收对账单",
    u"\\Skin2\\FunIcon\\recreport_mini.bmp",
    u"\\Skin2\\FunIcon\\dzdrecreport_mini.bmp",
    u"应收欠款",
    u"CustListBill.ndf",
    u"客户欠款打印",
    u"客户名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应收款,备注",
    false,
    u"客户：",
    u"新增客户(&N)",
    {1192, 1361, 1382, 1998, 1193, 1175, 1194, 1195, 1995, 1996, 1587, 1179, 1997, 1999},
    {{2138, u"客户名称(必填)："},
     2139,
     {2140, u"当前应收款："},
     2141,
     {2142, u"初始应收款："},
     2143,
     {2144, u"联系人："},
     2145,
     {2146, u"联系电话："},
     2147,
     {2148, u"传真："},
     2149,
     {2150, u"QQ号码："},
     2151,
     {2152, u"电子邮箱："},
     2153,
     {2154, u"送货地址："},
     2155,
     {2156, u"邮政编码："},
     2157,
     {2134, u"备注："},
     2159,
     2080,
     1890},
    {{0, 10, 109, 0, 0},  {0, 109, 544, 0, 0},  {0, 554, 629, 0, 0}, {0, 629, 807, 0, 0},
     {1, 10, 109, 0, 0},  {1, 109, 287, 0, 0},  {1, 302, 365, 0, 0}, {1, 365, 544, 0, 0},
     {1, 554, 629, 0, 0}, {1, 632, 807, -5, 5}, {2, 10, 109, 0, 0},  {2, 109, 287, 0, 0},
     {2, 302, 365, 0, 0}, {2, 365, 544, 0, 0},  {2, 554, 629, 0, 0}, {2, 629, 807, 0, 0},
     {3, 10, 109, 0, 0},  {3, 109, 544, 0, 0},  {3, 554, 629, 0, 0}, {3, 629, 807, 0, 0},
     {4, 10, 109, 0, 0},  {4, 109, 807, 0, 0},  {5, 677, 737, 0, 0}, {5, 747, 807, 0, 0}},
    2,
    false,
    nullptr,
    0,
    true,
    u"1103",
    u"1102",
    u"2200",
    u"客户",
    u"客户名称不能为空！",
    u"请输入与客户或供应商不重复的名称！",
    u"该客户可能已被删除，不能保存请取消！",
    u"IDC_COMPANY_EDIT",
    false,
    false,
    u"CCustomerDlg: 启用客户失败 %s",
    u"收款",
    true,
    true,
    true,
    false,
    false,
    false,
    u"应收欠款报告",
    u"应收对账单",
    1,
    true,
    false,
    false,
    false,
    false,
};

// The supplier values, in the same order as the customer ones. Shared code in CPartnerDlg reads
// these tables instead of asking which kind it serves, so a difference between the pages belongs
// here where a value can express it.
const PartnerPageTraits kSupplierPageTraits = {
    2,
    u"CSupplierDlg",
    u"供应商欠款",
    u"全部供应商",
    u"1301",
    u"1304",
    u"1305",
    u"1306",
    u"0700",
    u"2000",
    u"应付欠款报告",
    u"应付对账单",
    u"\\Skin2\\FunIcon\\payreport_mini.bmp",
    u"\\Skin2\\FunIcon\\dzdpayreport_mini.bmp",
    u"应付欠款",
    u"SupListBill.ndf",
    u"供应商欠款打印",
    u"供应商名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应付款,备注",
    true,
    u"供应商：",
    u"新增供应商(&N)",
    {1630, 1999, 1383, 2000, 1192, 1169, 1555, 1556, 2002, 1587, 1638, 1173, 2001, 2003},
    {{2158, u"供应商名称："},
     2159,
     {2160, u"当前应付款："},
     2161,
     {2162, u"初始应付款："},
     2163,
     {2164, u"联系人："},
     2165,
     {2166, u"联系电话："},
     2167,
     {2168, u"传真号码："},
     2169,
     {2170, u"QQ号码："},
     2171,
     {2172, u"电子邮箱："},
     2173,
     {2174, u"联系地址："},
     2175,
     {2176, u"邮政编码："},
     2177,
     {2178, u"备注："},
     2179,
     1530,
     2181},
    {{0, 10, 120, 0, 0},  {0, 120, 543, 0, 0}, {0, 553, 628, 0, 0}, {0, 628, 806, 0, 0},
     {1, 10, 120, 0, 0},  {1, 120, 298, 0, 0}, {1, 313, 376, 0, 0}, {1, 376, 543, 0, 0},
     {1, 553, 628, 0, 0}, {1, 631, 806, 0, 0}, {2, 10, 120, 0, 0},  {2, 120, 298, 0, 0},
     {2, 313, 376, 0, 0}, {2, 376, 543, 0, 0}, {2, 553, 628, 0, 0}, {2, 628, 806, 0, 0},
     {3, 10, 120, 0, 0},  {3, 120, 543, 0, 0}, {3, 553, 628, 0, 0}, {3, 628, 806, 0, 0},
     {4, 10, 120, 0, 0},  {4, 120, 806, 0, 0}, {5, 676, 736, 0, 0}, {5, 746, 806, 0, 0}},
    1,
    true,
    u"CSupplierDlg::LoadSupplier %s",
    87,
    false,
    u"1303",
    u"1302",
    u"2300",
    u"供应商",
    u"供应商名称不能为空！",
    u"名称在客户或供应商资料中已经存在，请确认！",
    u"该供应商可能已被删除，不能保存请取消！",
    nullptr,
    true,
    true,
    u"CSupplierDlg: 启用供应商失败 %s",
    u"付款",
    false,
    false,
    false,
    true,
    true,
    true,
    u"应付欠款报告",
    u"应付对账单",
    0,
    false,
    true,
    true,
    true,
    true,
};

namespace {

// Resolves the four paths against the program folder before handing them on; the order is normal,
// hot, pressed, disabled, and a button with one look passes the same path four times.
void SetSkin(CSkinBtn* button, const char16_t* normal, const char16_t* hot, const char16_t* pressed,
             const char16_t* disabled) {
    button->SetBitmaps(ResolveProgramPath(normal), ResolveProgramPath(hot),
                       ResolveProgramPath(pressed), ResolveProgramPath(disabled));
}

} // namespace

// Only stores its arguments. The controls are not touched here, so InitSkin, ApplyRights and
// ConnectControls have to wait until they have been created.
CPartnerDlg::CPartnerDlg(CPageContext& context, const PartnerPageTraits& traits,
                         const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context), m_traits(traits) {}

// Gives the shared controls their bitmaps, texts and colours. Every button, the search box and its
// label must exist by now, since they are used without a null test.
void CPartnerDlg::InitSkin() {
    // If the cache returns no image, m_bmpBand keeps its value; the customer page's painting tests
    // it for null and then leaves the bands out.
    if (const QImage* band =
            CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp")) {
        m_bmpBand = *band;
    }
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    SetSkin(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp",
            u"\\Skin2\\verbar\\verbar_up.bmp", u"\\Skin2\\verbar\\verbar_up.bmp");
    SetSkin(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp",
            u"\\Skin2\\verbar\\verbar.bmp", u"\\Skin2\\verbar\\verbar.bmp");
    SetSkin(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp",
            u"\\Skin2\\verbar\\verbar_down.bmp", u"\\Skin2\\verbar\\verbar_down.bmp");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    // The heading comes from the traits, not from the name given to the constructor.
    m_btnTitle->setText(QString::fromUtf16(m_traits.title));
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnReport->setText(QString::fromUtf16(m_traits.reportText));
    m_btnStatement->setText(QString::fromUtf16(m_traits.statementText));
    for (CSkinBtn* link : {m_btnReport, m_btnStatement}) {
        link->SetTextLeftAlign(TRUE);
        link->SetTextColors(0x3C3C3C, 0xFA0000);
    }
    // Each icon button is a partner of the text link beside it: it shows no text of its own, and
    // both of its bitmaps are the same file.
    const std::pair<CSkinBtn*, const char16_t*> icons[] = {
        {m_btnReportIcon, m_traits.reportIcon},
        {m_btnStatementIcon, m_traits.statementIcon},
    };
    for (const auto& [button, icon] : icons) {
        button->setText(QString());
        const CString path = ResolveProgramPath(icon);
        button->SetIconBitmaps(path, path, 0, 0);
    }
    // Print and preview are drawn as the two halves of one split button: FALSE picks the bitmaps
    // of the first half, TRUE those of the second.
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    SetSkin(m_btnDrop, u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
            u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    m_editSearch->setFont(SkinFontNormal());
    m_lblSearch->SetRightAlign(TRUE);
}

// Hiding a button does not close the gap it leaves; that is up to the layout, which is why
// CCustomerDlg::PlaceToolRow asks for the rights again. A right code changed in the traits must be
// changed there too, or a visible button gets no width. Print and preview share one right, and
// each icon follows its text link.
void CPartnerDlg::ApplyRights() {
    m_btnNew->setVisible(m_context.CheckRight(m_traits.newRight));
    m_btnImport->setVisible(m_context.CheckRight(m_traits.importRight));
    m_btnExport->setVisible(m_context.CheckRight(m_traits.exportRight));
    const bool canPrint = m_context.CheckRight(m_traits.printRight);
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    const bool report = m_context.CheckRight(m_traits.reportRight);
    m_btnReportIcon->setVisible(report);
    m_btnReport->setVisible(report);
    const bool statement = m_context.CheckRight(m_traits.statementRight);
    m_btnStatementIcon->setVisible(statement);
    m_btnStatement->setVisible(statement);
}

// Returns what the user entered, or an empty string while the box shows its hint. The comparison
// at the end also catches the hint standing in the box as ordinary text.
CString CPartnerDlg::SearchBoxText() const {
    if (m_editSearch->IsHintLook()) {
        return CString();
    }
    CString text = m_editSearch->GetWindowText();
    // GetSafeString changes the string in place, so it works on the local copy and the box keeps
    // what was typed.
    if (m_traits.searchTextCleaned) {
        CSysBLL::GetSafeString(text);
    }
    return text == m_strHint ? CString() : text;
}

// Turns the stored keyword into the one to query with, where empty means no restriction. The
// customer page's print and export both go through here, so they select the same rows.
CString CPartnerDlg::ListKeyword() const {
    CString keyword = m_strQueryKeyword;
    CSysBLL::GetSafeString(keyword);
    // The keyword follows every change of the box, so it can hold the hint or the "all" entry.
    // "全部客户" must become empty here, or it would be searched for as a customer's name.
    if (keyword == m_strHint || keyword == m_traits.allText) {
        keyword.Empty();
    }
    return keyword;
}

// Call this once, after the controls exist: Qt does not merge repeated lambda connections, so a
// second call would make each click act twice. The lambdas call through this, so a handler
// overridden by the derived page is the one that runs.
void CPartnerDlg::ConnectControls() {
    connect(m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(m_btnDrop, &QPushButton::clicked, this, [this] { OnSearchDropDown(); });
    connect(m_btnNew, &QPushButton::clicked, this, [this] { OnNewPartner(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExport(); });
    // Both buttons run the same routine and differ only in the action number, which the customer
    // page copies into its print request.
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintList(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintList(4); });
    connect(m_btnZeroFilter, &QPushButton::clicked, this, [this] { OnToggleZero(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancelPanel(); });
    for (CSkinBtn* link : {m_btnReportIcon, m_btnReport}) {
        connect(link, &QPushButton::clicked, this, [this] { OpenReport(); });
    }
    for (CSkinBtn* link : {m_btnStatementIcon, m_btnStatement}) {
        connect(link, &QPushButton::clicked, this, [this] { OpenStatement(); });
    }
    // Every change of the text sets the keyword; only typing opens the picker.
    connect(m_editSearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_strQueryKeyword = CStringOf(text); });
    connect(m_editSearch, &QLineEdit::textEdited, this,
            [this](const QString&) { OnSearchTextChanged(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this,
            [this](int col, int row) { OnGridCellClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int col, int row) { OnGridDblClick(col, row); });
    connect(m_pGrid, &CSpreadGrid::activeCellChanged, this,
            [this](int, int) { OnGridActiveCellChanged(); });
}

// Lets eventFilter see the events of the page and of all its descendants, nested ones included.
// Widgets created later are not covered; calling this again picks them up, and Qt does not install
// the same filter twice on one object.
void CPartnerDlg::WatchChildren() {
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        // The tooltip and anything inside it stay out, so its own events do not reach the page's
        // filter.
        if (child != m_tooltip && !m_tooltip->isAncestorOf(child)) {
            child->installEventFilter(this);
        }
    }
}

// Reads the ID from the hidden or visible ColID cell of the active row; rows below 1 hold no
// partner. On failure id comes back empty and the balloon has already been shown, so the caller
// just returns.
bool CPartnerDlg::GetSelectedPartnerID(CString& id) {
    const int row = m_pGrid->GetActiveRow();
    id = row >= 1 ? CUtil::GetCellText(m_pGrid, ColID, row) : CString();
    id.Trim();
    if (id.IsEmpty()) {
        ShowBalloonAtGrid(u"请先选择一行数据");
        return false;
    }
    return true;
}

// The tooltip is positioned in screen coordinates, so the point just inside the grid's top left
// corner is mapped first.
void CPartnerDlg::ShowBalloonAtGrid(const CString& text) {
    m_tooltip->ShowHelpTooltip(text, m_pGrid->mapToGlobal(QPoint(20, 10)));
}

// The page's own key handling goes first; only a key it does not take reaches the base class,
// where Qt may pass it to the parent.
void CPartnerDlg::keyPressEvent(QKeyEvent* event) {
    if (!PreTranslateKey(this, event)) {
        CFunctionPage::keyPressEvent(event);
    }
}

// Reached for presses on the bare page and for those a child ignored; the picker closes before the
// base class handles the press.
void CPartnerDlg::mousePressEvent(QMouseEvent* event) {
    ClosePicker();
    CFunctionPage::mousePressEvent(event);
}

void CPartnerDlg::OnTimer(UINT_PTR id) {
    if (id == kRepaintTimer) {
        // Stopping the timer first makes this a single delayed repaint. The rectangle includes
        // both corner points, so it covers 799 by 175 pixels. The id still goes on to the base
        // class below.
        KillTimer(this, kRepaintTimer);
        update(QRect(QPoint(10, 80), QPoint(808, 254)));
    }
    CFunctionPage::OnTimer(id);
}

// Hands out the name and amount last stored for the linked page and leaves both in place, so
// asking twice gives the same answer.
void CPartnerDlg::GetQueryState(CString& name, CString& amount) {
    name = m_strLinkName;
    amount = m_strLinkAmount;
}

void CPartnerDlg::OpenReport() {
    m_context.OpenFunction(4, m_traits.reportPage, m_traits.reportOpenFlag);
}

// Differs from OpenReport only in the page it names; both pass the same reportOpenFlag from the
// traits.
void CPartnerDlg::OpenStatement() {
    m_context.OpenFunction(4, m_traits.statementPage, m_traits.reportOpenFlag);
}
