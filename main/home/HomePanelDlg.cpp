/*
 * Builds the home page from its child windows, places them at each resize and opens the pages that
 * clicks ask for. Construct does only what needs no children; OnInitDialog then creates, fills and
 * places them. The shortcut and link windows have this panel as parent, so their posted messages
 * come in through OnMessage, and OnOpenPage passes the page name to the host.
 */
#include "HomePanelDlg.h"

#include "HomeHost.h"
#include "HomeListWnd.h"
#include "HomeReportWnd.h"
#include "HomeToolsDlg.h"
#include "MessageIds.h"
#include "SkinBtn.h"
#include "SkinPaint.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

struct ExpandButton {
    int id;
    int bit;
    const char16_t* tip;
};

// Rows run parallel to m_btnExpand: ExpandButton finds the row by id and returns the button at the
// same index. The bit is tested against m_nExpandBits to pick the up or down pictures.
const ExpandButton kExpandButtons[] = {
    {CHomePanelDlg::kExpandBaseId, 4, u"展开或收缩基础应用"},
    {CHomePanelDlg::kExpandReportId, 2, u"展开或收缩经营报告应用"},
    {CHomePanelDlg::kExpandToolsId, 1, u"展开或收缩实用工具应用"},
};

const char16_t* const kBaseLinks[] = {u"结算账户", u"客户欠款", u"供应商欠款", u"货品库存",
                                      u"客户报价"};
const char16_t* const kReportLinks[] = {
    u"库存统计报告", u"库存预警报告", u"应收欠款报告", u"应收对账单", u"收支统计报告",
    u"利润统计报告", u"销售统计报告", u"进货统计报告", u"销售单查询", u"进货单查询"};

constexpr int kColumnWidth = 170;
constexpr int kBaseHeight = 135;
constexpr int kStripHeight = 105;

} // namespace

// Member order matters: m_ownHost is declared before m_host, so the pointer is read from an owner
// already filled.
CHomePanelDlg::CHomePanelDlg(std::unique_ptr<CHomeHost> host, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_ownHost(std::move(host)), m_host(m_ownHost.get()) {
    Construct();
}

// m_ownHost stays empty here, so the caller must keep the host alive as long as the panel uses it.
CHomePanelDlg::CHomePanelDlg(CHomeHost& host, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_host(&host) {
    Construct();
}

void CHomePanelDlg::Construct() {
    setObjectName(QStringLiteral("CHomePanelDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(582, 462); // template 256; the size handler places everything
}

CHomePanelDlg::~CHomePanelDlg() = default;

BOOL CHomePanelDlg::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        m_btnExpand[i] = new CSkinBtn(this);
        m_btnExpand[i]->setProperty("controlId", kExpandButtons[i].id);
        m_btnExpand[i]->hide();
    }
    m_pToolsDlg = new CHomeToolsDlg(*m_host, this);
    m_pToolsDlg->OnInitDialog();
    m_pToolsDlg->show();

    m_wndList = new CHomeListWnd(this);
    m_wndList->Create(QRect(0, 0, 100, 100), this, CHomeListWnd::kControlId);
    m_wndList->SetMode(1);

    m_wndBaseData = new CHomeReportWnd(*m_host, this);
    m_wndBaseData->Create(u"基础数据", QRect(0, 0, 100, 100), this, CHomeReportWnd::kBaseDataId);
    m_wndBaseData->SetLogo(u"\\skin2\\base_logo.bmp");
    for (const char16_t* link : kBaseLinks) {
        m_wndBaseData->AddItem(link);
    }
    m_wndReport = new CHomeReportWnd(*m_host, this);
    m_wndReport->Create(u"报表中心", QRect(0, 0, 100, 100), this, CHomeReportWnd::kReportId);
    m_wndReport->SetLogo(u"\\skin2\\report_logo.bmp");
    for (const char16_t* link : kReportLinks) {
        m_wndReport->AddItem(link);
    }

    m_strAppPath = CSkinPaint::GetAppPath();
    for (int i = 0; i < 3; ++i) {
        // With the starting bits 1, only the tools button gets expand_up; 1 & 4 and 1 & 2 are 0,
        // so the others get expand_down.
        const bool up = (m_nExpandBits & kExpandButtons[i].bit) != 0;
        const CString stem = m_strAppPath + (up ? u"\\Skin2\\expand_up" : u"\\Skin2\\expand_down");
        const CString on = stem + u"_on.bmp";
        m_btnExpand[i]->SetBitmaps(stem + u"_normal.bmp", on, on, on);
        m_btnExpand[i]->SetToolTipText(kExpandButtons[i].tip);
    }
    // Until this call the list and both columns have their provisional 100 by 100 rectangles.
    LayoutChildren();
    return TRUE;
}

CSkinBtn* CHomePanelDlg::ExpandButton(int id) const {
    for (int i = 0; i < 3; ++i) {
        if (kExpandButtons[i].id == id) {
            return m_btnExpand[i];
        }
    }
    return nullptr;
}

void CHomePanelDlg::LayoutChildren() {
    // A resize can arrive before OnInitDialog has made the children.
    if (m_pToolsDlg == nullptr) {
        return;
    }
    const int L = 0;
    const int T = 0;
    const int R = width();
    const int B = height();
    // A QRect from two points includes both corners, hence the - 1. At 582 by 462 the strip is 582
    // by 105 from y 357, the shortcuts get 412 by 357, and the report column gets 170 by 222 below
    // the 135 of the base column.
    m_pToolsDlg->setGeometry(QRect(QPoint(L, B - kStripHeight), QPoint(R - 1, B - 1)));
    m_wndList->setGeometry(L, T, R - L - kColumnWidth, B - T - kStripHeight);
    m_wndBaseData->setGeometry(R - kColumnWidth, T, kColumnWidth, kBaseHeight);
    m_wndReport->setGeometry(R - kColumnWidth, T + kBaseHeight, kColumnWidth,
                             B - T - kStripHeight - kBaseHeight);
    if (CSkinBtn* tools = ExpandButton(kExpandToolsId)) {
        tools->setGeometry(QRect(QPoint(R - 34, B - 95), QPoint(R - 19, B - 80)));
    }
}

void CHomePanelDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CHomePanelDlg::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    // Covers the areas no child paints, as Qt clears nothing for an opaque widget.
    buffer.fill(Qt::white);
    QPainter(this).drawImage(0, 0, buffer);
}

void CHomePanelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never close the home page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CHomePanelDlg::Refresh(int /*group*/) {
    if (m_pToolsDlg != nullptr) {
        m_pToolsDlg->RecalcPage();
        m_pToolsDlg->update();
    }
    if (m_wndReport != nullptr) {
        m_wndReport->RefreshWarningCount();
    }
}

LRESULT CHomePanelDlg::OnOpenPage(WPARAM, LPARAM lParam) {
    if (lParam == 0) {
        return 0;
    }
    const CString name = MessageText(lParam);
    if (!name.IsEmpty()) {
        m_host->Open(1, name, 1);
    }
    return 0;
}

LRESULT CHomePanelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both messages carry the name in lParam the same way, so one handler serves them.
    if (message == WM_HOME_OPENPAGE_SHORTCUT || message == WM_HOME_OPENPAGE_LINK) {
        return OnOpenPage(wParam, lParam);
    }
    return CMessageReceiver::OnMessage(message, wParam, lParam);
}
