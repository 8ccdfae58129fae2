// CTBProdSyncDlg: construction, the view states, the range choice, closing and painting.

#include "TBProdSyncDlg.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "GrapRadioBox.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "TBItemWorker.h"
#include "WindowTimer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

constexpr const char16_t* kWelcome = u"欢迎使用淘宝数据同步功能，点击右边按钮开始读取同步信息。";
constexpr const char16_t* kReadText = u"读取信息";
constexpr const char16_t* kSyncText = u"同步至数据库";
constexpr COLORREF kLinkColor = RGB(0, 101, 169);

CSkinBtn* MakeLink(QWidget* parent, int id, const char16_t* text) {
    auto* link = new CSkinBtn(parent);
    link->setText(QStringOf(text));
    SetDlgCtrlID(link, id);
    link->SetTextColors(kLinkColor, kLinkColor);
    link->SetFontStyle(700, TRUE);
    link->SetFontHeight(15).SetTextLeftAlign(TRUE);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::NoFocus);
    return link;
}

QLabel* MakeStatic(QWidget* parent, int id, const char16_t* text) {
    auto* label = new QLabel(QStringOf(text), parent);
    label->setFont(SkinFontNormal());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x3C, 0x3C, 0x3C));
    label->setPalette(palette);
    SetDlgCtrlID(label, id);
    return label;
}

} // namespace

CTBProdSyncDlg::CTBProdSyncDlg(CPageContext& main, CTBSyncDlg* hub, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_main(main), m_pHub(hub), m_pClock(&TBSystemClock()),
      m_model(m_gridAdapter, main.m_db) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(kWidth, kHeight);
    m_btnMain = new CSkinBitmapButton(QStringOf(kReadText), this);
    SetDlgCtrlID(m_btnMain, IDC_TBP_MAIN);
    m_lnkCancel = MakeLink(this, IDC_TBP_CANCEL_READ, u"取消读取");
    m_lnkBack = MakeLink(this, IDC_TBP_BACK, u"重新读取");
    m_lnkCopy = MakeLink(this, IDC_TBP_COPY, u"直接复制");
    m_radRecent = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radRecent, IDC_TBP_RECENT);
    m_radRecent->setText(QStringLiteral("获取最近修改"));
    m_radAll = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radAll, IDC_TBP_ALL);
    m_radAll->setText(QStringLiteral("获取全部"));
    for (CGrapRadioBox* radio : {m_radRecent, m_radAll}) {
        radio->SetBkColor(CGrapChexBox::NoBackground);
        radio->setFocusPolicy(Qt::NoFocus);
    }
    m_lblRange = MakeStatic(this, IDC_TBP_RANGE, u"选择信息同步范围：");
    m_lblStatus = MakeStatic(this, IDC_TBP_STATUS, u"");
    m_lblMsg1 = MakeStatic(this, IDC_TBP_MSG1, u"");
    m_lblMsg2 = MakeStatic(this, IDC_TBP_MSG2, u"");
    m_lblMsg3 = MakeStatic(this, IDC_TBP_MSG3, u"");
    m_grid = new CSpreadGrid(this);
    SetDlgCtrlID(m_grid, IDC_TBP_GRID);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    SetDlgCtrlID(m_btnSave, IDC_TBP_SAVE);
    m_btnSave->setEnabled(false);
    m_btnClosePage = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(m_btnClosePage, IDC_TBP_CLOSE_PAGE);
    m_btnClosePage->setEnabled(false);
    m_btnClose = new CSkinBtn(this);
    SetDlgCtrlID(m_btnClose, IDC_TBP_CLOSE);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_balloon = new CPPToolTip(this);

    connect(m_btnMain, &QPushButton::clicked, this, [this] { OnMainAction(); });
    connect(m_lnkCancel, &QPushButton::clicked, this, [this] { OnCancelRead(); });
    connect(m_lnkBack, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_lnkCopy, &QPushButton::clicked, this, [this] { CopyUnlinkedDirect(); });
    connect(m_radRecent, &QPushButton::clicked, this, [this] { OnRangeRecent(); });
    connect(m_radAll, &QPushButton::clicked, this, [this] { OnRangeAll(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { StartSync(); });
    connect(m_btnClosePage, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnCloseBox(); });
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnSave), static_cast<QPushButton*>(m_btnClosePage)}) {
        button->installEventFilter(this);
    }
    OnInitDialog();
}

CTBProdSyncDlg::~CTBProdSyncDlg() {
    JoinWorker();
    ReleaseBusy();
    m_balloon->HideHint();
    delete m_pProdSelect;
    m_pProdSelect = nullptr;
}

void CTBProdSyncDlg::OnInitDialog() {
    m_cancel->Reset();
    m_lnkCancel->setEnabled(false);
    m_lblStatus->hide();
    m_nRowCounter = m_nOnSale = m_nInStock = m_nFailed = m_nUnlinked = 0;
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\Skin2\\standard\\close_over.bmp",
                           folder + u"\\Skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_background = CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\standard\\windowbk.bmp");
    CString title;
    title.Format(u"%s-商品信息同步", u"Lumaro");
    setWindowTitle(QStringOf(title));
    InitGrid();
    ConnectGrid();
    m_strStartModified.Empty();
    m_strLastSync = m_main.m_sysBll.GetSysSettingForCString(m_main.m_db, u"TBProdLastUpdate", u"");
    m_nViewState = m_strLastSync.IsEmpty() ? 0 : 1;
    m_strStartModified = m_strLastSync;
    ResetGrid();
    Layout();
    UpdateView();
}

QWidget* CTBProdSyncDlg::Control(int id) const {
    return FindDlgItem(this, id);
}

CString CTBProdSyncDlg::StatusText() const {
    return CStringOf(m_lblStatus->text());
}

void CTBProdSyncDlg::UpdateView() {
    QWidget* all[] = {m_lblStatus, m_lblRange, m_radRecent, m_radAll,  m_btnMain, m_lblMsg1,
                      m_lnkCancel, m_lnkBack,  m_lblMsg2,   m_lnkCopy, m_lblMsg3};
    for (QWidget* control : all) {
        control->hide();
    }
    switch (m_nViewState) {
    case 0:
        m_lblStatus->setText(QStringOf(kWelcome));
        m_btnMain->setText(QStringOf(kReadText));
        m_btnMain->setEnabled(true);
        m_lblStatus->show();
        m_btnMain->show();
        break;
    case 1:
        m_lblStatus->setText(QStringOf(CString(u"上一次同步淘宝商品信息时间为：") + m_strLastSync));
        m_btnMain->setText(QStringOf(kReadText));
        m_btnMain->setEnabled(m_radRecent->GetCheck() == 1 || m_radAll->GetCheck() == 1);
        m_lblStatus->show();
        m_lblRange->show();
        m_btnMain->show();
        SetTimer(this, kRadioTimer, 100);
        break;
    case 2:
        m_lblStatus->setText(QStringOf(kWelcome));
        m_btnMain->setText(QStringOf(kReadText));
        m_lblMsg1->setText(QStringLiteral("读取过程中，您还可以"));
        m_lblMsg1->show();
        m_lnkCancel->show();
        m_lblStatus->show();
        m_btnMain->show();
        break;
    case 3:
        m_lblMsg1->setText(QStringLiteral("现在您可以"));
        m_lnkBack->setText(QStringLiteral("重新读取"));
        m_lblMsg2->setText(QStringLiteral("，也可以"));
        m_lblMsg3->setText(QStringLiteral(",可以将未匹配商品直接复制到数据库中"));
        m_btnMain->setText(QStringOf(m_nOnSale + m_nInStock > 0 ? kSyncText : kReadText));
        m_lblStatus->show();
        m_lblMsg1->show();
        m_lnkBack->show();
        m_btnMain->show();
        if (m_nUnlinked > 0) {
            m_lblMsg2->show();
            m_lnkCopy->show();
            m_lblMsg3->show();
        }
        break;
    case 5:
        m_lblStatus->show();
        m_btnMain->show();
        break;
    case 6:
        m_lblMsg1->setText(QStringLiteral("您可以"));
        m_lnkBack->setText(QStringLiteral("返回"));
        m_lblStatus->show();
        m_lblMsg1->show();
        m_lnkBack->show();
        break;
    default:
        break;
    }
    Layout();
    update();
}

void CTBProdSyncDlg::OnTimer(UINT_PTR id) {
    KillTimer(this, id);
    if (id == kRadioTimer && m_nViewState == 1) {
        update(QRect(QPoint(50, 50), QPoint(500, 100)));
        m_radRecent->show();
        m_radAll->show();
    }
}

void CTBProdSyncDlg::OnRangeRecent() {
    if (m_bRunning) {
        return;
    }
    m_radRecent->SetCheckState(1);
    m_radAll->SetCheckState(0);
    m_strStartModified = m_strLastSync;
    m_btnMain->setEnabled(true);
    m_radRecent->update();
    m_radAll->update();
}

void CTBProdSyncDlg::OnRangeAll() {
    if (m_bRunning) {
        return;
    }
    m_radAll->SetCheckState(1);
    m_radRecent->SetCheckState(0);
    m_strStartModified.Empty();
    m_btnMain->setEnabled(true);
    m_radRecent->update();
    m_radAll->update();
}

void CTBProdSyncDlg::OnBack() {
    if (m_bRunning) {
        return;
    }
    m_nViewState = m_strLastSync.IsEmpty() ? 0 : 1;
    m_radRecent->SetCheckState(0);
    m_radAll->SetCheckState(0);
    m_strStartModified = m_strLastSync;
    UpdateView();
}

void CTBProdSyncDlg::ShowBalloon(QWidget* at, const CString& text, int ms) {
    const QPoint point = at->mapToGlobal(QPoint(at->width() / 2, at->height()));
    m_balloon->ShowHint(text, point, ms);
}

void CTBProdSyncDlg::OnCloseBox() {
    if (m_bRunning) {
        ShowBalloon(m_btnMain, u"正在处理商品信息，请稍后关闭", 4000);
        return;
    }
    QDialog::reject();
}

void CTBProdSyncDlg::reject() {
    // Closing is refused while a worker runs.
    if (m_bRunning) {
        ShowBalloon(m_btnMain, u"正在处理商品信息，请稍后关闭", 4000);
        return;
    }
    QDialog::reject();
}

void CTBProdSyncDlg::closeEvent(QCloseEvent* event) {
    if (m_bRunning) {
        event->ignore();
        ShowBalloon(m_btnMain, u"正在处理商品信息，请稍后关闭", 4000);
        return;
    }
    QDialog::closeEvent(event);
}

void CTBProdSyncDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        return; // swallowed
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (focus == m_btnSave) {
            StartSync();
        } else if (focus == m_btnClosePage) {
            reject();
        }
        return; // any other Enter is swallowed
    }
    QDialog::keyPressEvent(event);
}

bool CTBProdSyncDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_btnSave || watched == m_btnClosePage)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_btnSave) {
                StartSync();
            } else {
                reject();
            }
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CTBProdSyncDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        // The window is dragged by any point of its client area.
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CTBProdSyncDlg::Layout() {
    const int right = width();
    const int bottom = height();
    m_btnMain->setGeometry(right - 110, 40, 90, 40);
    const QRect gridRect(1, 100, right - 2, bottom - 53 - 100);
    if (m_grid->geometry() != gridRect) {
        m_grid->setGeometry(gridRect);
        SetColumnWidths();
    }
    m_btnClosePage->setGeometry(right - 87, bottom - 35, 77, 25);
    m_btnSave->setGeometry(right - 87 - 87, bottom - 35, 77, 25);
    m_btnClose->setGeometry(right - 39, 0, 39, 24);
    // The status line and the second line with its links, each text as wide as it is.
    m_lblStatus->setGeometry(20, 43, right - 160, 20);
    const QFontMetrics metrics(m_lblMsg1->font());
    int x = 20;
    auto place = [&](QWidget* control, const QString& text, int extra) {
        const int w = metrics.horizontalAdvance(text) + extra;
        control->setGeometry(x, 66, w, 24);
        x += w;
    };
    if (m_nViewState == 1) {
        place(m_lblRange, m_lblRange->text(), 4);
        place(m_radRecent, m_radRecent->text(), 28);
        place(m_radAll, m_radAll->text(), 28);
        return;
    }
    place(m_lblMsg1, m_lblMsg1->text(), 2);
    if (m_nViewState == 2) {
        place(m_lnkCancel, m_lnkCancel->text(), 14);
        return;
    }
    place(m_lnkBack, m_lnkBack->text(), 14);
    place(m_lblMsg2, m_lblMsg2->text(), 2);
    // 直接复制 sits in the second line after a read.
    place(m_lnkCopy, m_lnkCopy->text(), 14);
    place(m_lblMsg3, m_lblMsg3->text(), 2);
}

void CTBProdSyncDlg::paintEvent(QPaintEvent* /*event*/) {
    if (m_bFirstPaint) {
        m_bFirstPaint = false;
        Layout();
    }
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    {
        QPainter dc(&picture);
        dc.fillRect(QRect(1, 10, width() - 2, height() - 20), QColor(247, 252, 255));
        if (!m_background.isNull()) {
            CCommonTool::DrawBitmapNineGrid(m_background, dc, rect(), 25, 40, 10, 50, TRUE);
        }
        QFont font(QStringLiteral("宋体"));
        font.setPointSize(10);
        dc.setFont(font);
        dc.setPen(QColor(40, 50, 100));
        const QRect titleRect(QPoint(32, 7), QPoint(width() - 60, 31));
        const QString text =
            QFontMetrics(font).elidedText(windowTitle(), Qt::ElideRight, titleRect.width());
        dc.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    CCommonTool::SetWindowRegionFromCorners(this, picture, SKIN_KEY_COLOR, 6);
    QPainter dc(this);
    dc.drawImage(0, 0, picture);
    dc.setPen(QColor(178, 178, 178));
    dc.drawLine(0, 99, width() - 17, 99);
}
