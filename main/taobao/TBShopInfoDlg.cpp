#include "TBShopInfoDlg.h"

#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "TBBridge.h"
#include "TBJsonText.h"
#include "TBPageRequest.h"
#include "TBSyncDlg.h"
#include "Util.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kBalloonMs = 3000;
constexpr COLORREF kLine = 0xB2B2B2;
constexpr int kLastCol = 4;
constexpr int kRows = 5;
constexpr const char* kShopKeys[15] = {"sid",      "cid",     "nick",     "title",   "desc",
                                       "bulletin", "country", "state",    "city",    "district",
                                       "address",  "zip",     "pic_path", "created", "modified"};
constexpr const char16_t* kLastSyncLead = u"最后一次同步时间 ：";

} // namespace

CTBShopInfoDlg::CTBShopInfoDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent)
    : CSkinPopupDlg(parent), m_context(context), m_hub(hub) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_labelLead = new QLabel(QStringLiteral("共读取了"), this);
    m_labelCount = new QLabel(QStringLiteral("0"), this);
    m_labelTail = new QLabel(QStringLiteral("条淘宝店铺信息！"), this);
    m_labelLastSync = new QLabel(this);
    m_labelLastSync->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid = new CSpreadGrid(this);
    m_btnSync = new CSkinBitmapButton(QStringLiteral("同步(&S)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_btnCloseX = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnSync), static_cast<QPushButton*>(m_btnCancel),
          static_cast<QPushButton*>(m_btnCloseX)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_btnSync->setEnabled(false);
    m_btnCancel->setEnabled(false);
    connect(m_btnSync, &QPushButton::clicked, this, &CTBShopInfoDlg::OnSync);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCloseX, &QPushButton::clicked, this, &QDialog::reject);
}

CTBShopInfoDlg::~CTBShopInfoDlg() = default;

BOOL CTBShopInfoDlg::OnInitDialog() {
    CSkinPopupDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("Lumaro-店铺信息同步"));
    const CString folder = CSkinPaint::GetAppPath();
    m_btnCloseX->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                            folder + u"\\Skin2\\standard\\close_over.bmp",
                            folder + u"\\Skin2\\standard\\close_down.bmp",
                            folder + u"\\Skin2\\standard\\close_normal.bmp");
    for (QLabel* label : {m_labelLead, m_labelTail, m_labelLastSync}) {
        label->setFont(SkinFontNormal());
    }
    m_labelCount->setFont(SkinFont(12, 800));
    m_labelCount->setStyleSheet(QStringLiteral("color: #3C3C3C;"));
    m_labelCount->setAlignment(Qt::AlignCenter);
    m_balloon->SetAutoHideTime(kBalloonMs);
    InitGrid();
    const CString last =
        m_sysBll.GetSysSettingForCString(m_context.m_db, u"TBShopLastUpdate", CString());
    m_labelLastSync->setText(last.IsEmpty() ? QString() : QStringOf(kLastSyncLead + last));
    PlaceControls();
    // The page shows before the request runs.
    SetTimer(this, kReadTimer, kReadDelayMs);
    return TRUE;
}

void CTBShopInfoDlg::InitGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetColHeaderRows(1);
    m_grid->SetMaxCols(kLastCol);
    m_grid->SetMaxRows(kRows);
    m_grid->SetHeaderAutoMerge(false);
    m_grid->SetRowHeight(0, 26);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, 25);
    m_grid->SetText(0, 0, CString(u"行号"));
    m_grid->SetText(1, 0, CString(u"淘宝店铺信息"));
    m_grid->AddCellSpan(1, 0, 2, 1);
    m_grid->SetText(3, 0, CString(u"同步"));
    m_grid->SetText(4, 0, CString(u""));
    m_grid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
    m_grid->SetLock(-1, -1, true);
    m_grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
}

void CTBShopInfoDlg::OnTimer(UINT_PTR id) {
    if (id == kReadTimer) {
        KillTimer(this, kReadTimer);
        ReadShopInfo();
    }
}

void CTBShopInfoDlg::ReadShopInfo() {
    if (m_hub == nullptr) {
        return;
    }
    const CString reply = TBGet(TBRequestUrl(TBOperation::Shop, m_hub->Account(), {}), this);
    if (reply.IsEmpty()) {
        // The page was closed while the bridge was asked.
        return;
    }
    ParseShopInfo(reply);
}

void CTBShopInfoDlg::ParseShopInfo(const CString& strData) {
    const TBReply reply = TBReadReply(strData, "shop_get_response", this);
    if (reply.status == TBReply::BridgeError) {
        return;
    }
    // No answer, or none the bridge would give (no data then), is told as a reply without
    // the shop: the buttons stay off.
    if (reply.status == TBReply::NoMember || !reply.data.isObject() ||
        !reply.data.isMember("nick")) {
        ShowMsgBox(u"Lumaro", kTBNoData, kTBNoticeIcon, 0, this);
        return;
    }
    ShopInfoRow shop;
    for (int i = 0; i < 15; ++i) {
        shop[i] = TBJsonText(reply.data, kShopKeys[i], i < 2 ? u"0" : u"");
        CSysBLL::GetSafeString(shop[i]);
    }
    CString error;
    if (m_netBll.UpdateTBShopInfoData(m_context.m_db, shop, error) >= 0 && error.IsEmpty()) {
        m_grid->ClearRange(1, 1, kLastCol, kRows);
        m_grid->SetText(1, 1, CString(u"店铺标题"));
        m_grid->SetText(2, 1, shop[3]);
        m_grid->SetText(3, 1, CString(u"将其同步至Lumaro的[店铺名称]"));
        m_grid->SetText(1, 2, CString(u"店铺地址"));
        m_grid->SetText(2, 2, shop[10]);
        m_grid->SetText(3, 2, CString(u"将其同步至Lumaro的[店铺地址]"));
        m_labelCount->setText(QStringLiteral("2"));
        m_btnSync->setEnabled(true);
        m_btnCancel->setEnabled(true);
    } else {
        ShowMsgBox(u"Lumaro", u"读取数据过程中出现错误!\r\n" + error, 96, 0, this);
    }
}

void CTBShopInfoDlg::OnSync() {
    const CString title = m_grid->GetData(2, 1);
    const CString address = m_grid->GetData(2, 2);
    if (m_netBll.UpdataTBShopInfoData(m_context.m_db, title, address) < 0) {
        return;
    }
    const CString now = m_sysBll.GetTimeNowLong();
    m_labelLastSync->setText(QStringOf(kLastSyncLead + now));
    m_labelLead->setText(QStringLiteral("共同步了"));
    m_sysBll.UpdateSysSetting(m_context.m_db, u"TBShopLastUpdate", now);
    // Pointed at the button's middle, so that the balloon stands beside the button itself.
    m_balloon->ShowHelpTooltip(u"恭喜，店铺信息同步成功！",
                               m_btnSync->mapToGlobal(m_btnSync->rect().center()));
    m_context.SetShopName(title);
}

void CTBShopInfoDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CSkinPopupDlg::keyPressEvent(event);
}

void CTBShopInfoDlg::resizeEvent(QResizeEvent* event) {
    CSkinPopupDlg::resizeEvent(event);
    PlaceControls();
}

void CTBShopInfoDlg::PlaceControls() {
    const int r = width();
    const int b = height();
    m_btnCloseX->setGeometry(r - 39, 0, 39, 24);
    const QFontMetrics metrics(SkinFontNormal());
    const int leadWidth = metrics.horizontalAdvance(m_labelLead->text()) + 2;
    m_labelLead->setGeometry(10, 30, leadWidth, 20);
    m_labelCount->setGeometry(10 + leadWidth, 30, 16, 20);
    m_labelTail->setGeometry(10 + leadWidth + 16, 30, 160, 20);
    m_labelLastSync->setGeometry(r - 250, 30, 240, 20);
    m_grid->setGeometry(1, 70, r - 2, b - 50 - 70);
    m_btnCancel->setGeometry(r - 10 - 77, b - 35, 77, 25);
    m_btnSync->setGeometry(r - 10 - 77 - 10 - 77, b - 35, 77, 25);
    CUtil::SetColWidthsByRatioEx(m_grid, m_grid->width(), kLastCol + 1, 0, 0.15, -1, 0.35, 0, 2);
}

void CTBShopInfoDlg::OnPaint(QPainter& dc) {
    CSkinPopupDlg::OnPaint(dc);
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(5, height() - 45, width() - 6, height() - 45);
}
