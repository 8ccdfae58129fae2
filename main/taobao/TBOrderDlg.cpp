// CTBOrderDlg: the page, its opening, the download and the keys. The reply is read in
// TBOrderDlgParse.cpp, the list filled in TBOrderDlgGrid.cpp.

#include "TBOrderDlg.h"

#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "TBBridge.h"
#include "TBJsonText.h"
#include "TBPageRequest.h"
#include "TBSyncDlg.h"
#include "Util.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <exception>

namespace {

constexpr int kBalloonMs = 3000;
constexpr COLORREF kLine = 0xB2B2B2;

} // namespace

CTBOrderDlg::CTBOrderDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent)
    : CSkinPopupDlg(parent), m_context(context), m_hub(hub) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_btnRead = new CSkinBitmapButton(QStringLiteral("读取(&R)"), this);
    m_editSearch = new CSkinEdit(this);
    m_btnSearch = new CSkinBitmapButton(QStringLiteral("查找(&S)"), this);
    m_grid = new CSpreadGrid(this);
    m_grid->hide();
    m_labelCount = new QLabel(this);
    m_labelLastSync = new QLabel(this);
    m_labelLastSync->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnClose = new CSkinBitmapButton(QStringLiteral("关闭(&C)"), this);
    m_btnCloseX = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnRead), static_cast<QPushButton*>(m_btnSearch),
          static_cast<QPushButton*>(m_btnClose), static_cast<QPushButton*>(m_btnCloseX)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnRead, &QPushButton::clicked, this, &CTBOrderDlg::OnRead);
    connect(m_btnSearch, &QPushButton::clicked, this, &CTBOrderDlg::OnSearch);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCloseX, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &CSpreadGrid::buttonClicked, this, &CTBOrderDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::clicked, this, &CTBOrderDlg::OnGridClick);
    connect(m_grid, &CSpreadGrid::activeCellChanged, this, [this](int, int row) {
        if (row > 0) {
            m_grid->SetActiveCell(ColNumIid, row);
        }
    });
}

CTBOrderDlg::~CTBOrderDlg() = default;

BOOL CTBOrderDlg::OnInitDialog() {
    CSkinPopupDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("Lumaro-淘宝订单信息"));
    const CString folder = CSkinPaint::GetAppPath();
    m_btnCloseX->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                            folder + u"\\Skin2\\standard\\close_over.bmp",
                            folder + u"\\Skin2\\standard\\close_down.bmp",
                            folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_balloon->SetAutoHideTime(kBalloonMs);
    InitGrid();
    m_editSearch->setFont(SkinFontNormal());
    m_editSearch->SetHintText(kSearchHint);
    m_labelCount->setFont(SkinFontNormal());
    m_labelLastSync->setFont(SkinFontNormal());
    PlaceControls();

    m_netBll.DeleteOrderBill(m_context.m_db);
    ShowLastSyncTime();
    InitAreaInfo();
    m_grid->show();
    // The seller name is read once the page is up, so that it shows while the bridge answers.
    TBAfterOpening(this, m_bOpening, [this] { GetShopNick(); });
    return TRUE;
}

void CTBOrderDlg::OnRead() {
    m_netBll.DeleteOrderBill(m_context.m_db);
    ReadOrders();
}

void CTBOrderDlg::ReadOrders() {
    if (m_hub == nullptr) {
        return;
    }
    if (!m_hub->CheckSessionOrRelogin(
            this, u"Lumaro",
            u"很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!")) {
        if (m_hub->LastReloginConfirmed()) {
            reject();
        }
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_grid->ClearRange(0, 1, kLastCol, m_grid->GetMaxRows(), CSpreadGrid::ClearAll);
        const CString reply = TBGet(TBRequestUrl(TBOperation::Orders, m_hub->Account(), {}), this);
        if (reply.IsEmpty()) {
            // The page was closed while the bridge was asked.
            QApplication::restoreOverrideCursor();
            return;
        }
        WriteLogLine(TBLogUrl(TBOperation::Orders, {}));
        if (ParseTBData(reply) == kUnreadableReply) {
            // No answer, or none the bridge would give: not the same as no orders.
            QApplication::restoreOverrideCursor();
            m_labelCount->hide();
            WriteLogFormat(u"CTBOrderDlg::ReadOrders() %s", reply);
            ShowMsgBox(u"Lumaro", kTBNoData, kTBNoticeIcon, 0, this);
            return;
        }
        ShowLastSyncTime();
        FillOrderGrid();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        WriteLogFormat(u"CTBOrderDlg::ReadOrders() %s", CString::FromUtf8(e.what()));
        ShowMsgBox(u"Lumaro", kTBNoData, kTBNoticeIcon, 0, this);
        return;
    }
    QApplication::restoreOverrideCursor();
}

bool CTBOrderDlg::GetShopNick() {
    if (m_hub == nullptr) {
        return false;
    }
    const CString reply = TBGet(TBRequestUrl(TBOperation::Shop, m_hub->Account(), {}), this);
    if (reply.IsEmpty()) {
        return false;
    }
    const Json::Value root = TBParseReply(reply);
    const Json::Value shop =
        root.isObject() ? root.get("shop_get_response", Json::Value()) : Json::Value();
    if (!shop.isObject() || !shop.isMember("nick")) {
        WriteLogFormat(u"CTBOrderDlg::GetShopNick() %s", reply);
        return false;
    }
    m_strSellerNick = TBJsonText(shop, "nick");
    CSysBLL::GetSafeString(m_strSellerNick);
    return true;
}

void CTBOrderDlg::InitAreaInfo() {
    const CString path = ResolveProgramPath(u"area.lmr");
    if (!PathFileExists(path)) {
        return;
    }
    CString error;
    if (m_netBll.ImportCityInfo(m_context.m_db, path, error) < 0) {
        WriteLogFormat(u"CTBOrderDlg::InitAreaInfo 异常：%s", error);
    }
}

void CTBOrderDlg::ShowLastSyncTime() {
    try {
        CppSQLite3Query last = m_netBll.GetLastDT(m_context.m_db);
        if (!last.eof()) {
            CString text;
            text.Format(u"最近一次同步时间 %s", last.getStringField(0));
            m_labelLastSync->setText(QStringOf(text));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CTBOrderDlg::ShowLastSyncTime() %s", e.errorMessage());
    }
}

void CTBOrderDlg::OnSearch() {
    FillOrderGrid();
}

void CTBOrderDlg::ShowBalloon(QWidget* control, const CString& text) {
    if (m_balloon == nullptr || control == nullptr) {
        return;
    }
    m_balloon->ShowHelpTooltip(text, control->mapToGlobal(QPoint(10, 10)));
}

void CTBOrderDlg::Refuse(const CString& text, const CString& logText) {
    WriteLogLine(logText);
    ShowMsgBox(u"Lumaro", text, kTBNoticeIcon, 0, this);
}

void CTBOrderDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (focus == m_btnRead) {
            OnRead();
        } else if (focus == m_btnClose || focus == m_btnCloseX) {
            reject();
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CSkinPopupDlg::keyPressEvent(event);
}

void CTBOrderDlg::resizeEvent(QResizeEvent* event) {
    CSkinPopupDlg::resizeEvent(event);
    PlaceControls();
}

void CTBOrderDlg::PlaceControls() {
    const int w = width();
    const int h = height();
    m_btnCloseX->setGeometry(w - 39, 0, 39, 24);
    m_btnRead->setGeometry(10, 38, 77, 25);
    m_btnSearch->setGeometry(w - 87, 38, 77, 25);
    m_editSearch->setGeometry(w - 337, 39, 240, 23);
    const int gridBottom = kRowHeight * kMinRows + 96;
    m_grid->setGeometry(1, kGridTop, w - 2, gridBottom - kGridTop);
    m_labelCount->setGeometry(10, h - 35, 360, 25);
    m_labelLastSync->setGeometry(380, h - 35, 300, 25);
    m_btnClose->setGeometry(w - 87, h - 35, 77, 25);
    CUtil::SetColWidthsByRatio(m_grid, m_grid->width(), kLastCol + 1, 0.05, 0, -1, 0, 0.08, 0.08,
                               0.08, 0.08, 0.08, 0, 0.06);
}

void CTBOrderDlg::OnPaint(QPainter& dc) {
    CSkinPopupDlg::OnPaint(dc);
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    const int lineY = height() - 45;
    dc.drawLine(5, lineY, width() - 6, lineY);
}
