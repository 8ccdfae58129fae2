// CTBRefundDlg: construction, opening, the last-synchronisation label, painting, closing.

#include "TBRefundDlg.h"

#include "ColorRef.h"
#include "CommonTool.h"
#include "ControlId.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "TBRefundWorker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// Fills the picture under the body in paintEvent and is passed to the window region call as its
// key, so both uses must keep the same value.
constexpr COLORREF kKey = 0xFF00FF;
constexpr COLORREF kBody = 0xFFFCF7;
constexpr COLORREF kTitle = 0x595959;
constexpr COLORREF kGridLine = 0xB2B2B2;
// A COLORREF holds red in its low byte: 0xA96400 is red 0x00, green 0x64, blue 0xA9.
constexpr COLORREF kLink = 0xA96400;

QLabel* MakeStatic(QWidget* parent, int id, const char16_t* text) {
    auto* label = new QLabel(QStringOf(text), parent);
    label->setFont(SkinFontNormal());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x3C, 0x3C, 0x3C));
    label->setPalette(palette);
    SetDlgCtrlID(label, id);
    return label;
}

CSkinBitmapButton* MakeButton(QWidget* parent, int id, const char* text) {
    auto* button = new CSkinBitmapButton(QString::fromUtf8(text), parent);
    SetDlgCtrlID(button, id);
    // Push buttons in a QDialog are auto-default unless told otherwise. Enter is handled in
    // keyPressEvent by focus alone, so no button may act as the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

CTBRefundDlg::CTBRefundDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_context(context), m_pHub(hub), m_pClock(&TBSystemClock()) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFont(SkinFontNormal());
    // The dialog is still hidden, so Qt holds the resize event back until it is shown. Layout
    // therefore doesn't run before the child controls it uses exist.
    resize(kWidth, kHeight);
    m_grid = new CSpreadGrid(this);
    SetDlgCtrlID(m_grid, IDC_TBR_GRID);
    m_btnRead = MakeButton(this, IDC_TBR_READ, "读取退款");
    m_lnkCancel = new CSkinBtn(this);
    m_lnkCancel->setText(QStringLiteral("取消读取"));
    SetDlgCtrlID(m_lnkCancel, IDC_TBR_CANCEL_READ);
    // Without focus the link stays out of the tab order, and Enter, which clicks the focused
    // button, can't trigger it.
    m_lnkCancel->setFocusPolicy(Qt::NoFocus);
    m_lnkCancel->setCursor(Qt::PointingHandCursor);
    m_lblMsg1 = MakeStatic(this, IDC_TBR_MSG1, u"MSG1");
    m_lblMsg2 = MakeStatic(this, IDC_TBR_MSG2, u"MSG2");
    m_lblLastSync = new CSkinBtn(this);
    m_lblLastSync->setText(QStringLiteral("最后一次同步时间是:2011-10-10 11:30:50"));
    SetDlgCtrlID(m_lblLastSync, IDC_TBR_LAST_SYNC);
    m_lblLastSync->setFocusPolicy(Qt::NoFocus);
    m_lblLastSync->SetTextLeftAlign(TRUE);
    m_btnBatch = MakeButton(this, IDC_TBR_BATCH, "批量退货(&O)");
    m_btnClosePage = MakeButton(this, IDC_TBR_CLOSE_PAGE, "取消(&C)");
    m_btnClose = new CSkinBtn(this);
    SetDlgCtrlID(m_btnClose, IDC_TBR_CLOSE);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_balloon = new CPPToolTip(this);
    m_lnkCancel->hide();
    m_lblMsg1->hide();
    m_lblMsg2->hide();

    connect(m_btnRead, &QPushButton::clicked, this, [this] { OnBtnReadRefunds(); });
    connect(m_lnkCancel, &QPushButton::clicked, this, [this] { OnBtnCancelRead(); });
    connect(m_btnBatch, &QPushButton::clicked, this, [this] { CreateRefundBill(); });
    // Both closing buttons go through reject(), which ends a running read before the dialog
    // closes.
    connect(m_btnClosePage, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_grid, &CSpreadGrid::clicked, this, [this](int, int) { HighlightActiveRow(); });
    connect(m_grid, &CSpreadGrid::doubleClicked, this, [this](int, int) { ParkActiveCell(); });
    connect(m_grid, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int, int, bool* stay) { OnGridLeaveCell(col, row, stay); });
    connect(m_grid, &CSpreadGrid::buttonClicked, this, &CTBRefundDlg::OnGridButtonClicked);
    // Runs last because it uses the controls created above.
    OnInitDialog();
}

CTBRefundDlg::~CTBRefundDlg() {
    // Covers a dialog destroyed without being closed first. After a normal close that already
    // joined the worker, m_pWorker is null and this returns at once.
    JoinWorker();
    m_balloon->HideHint();
}

void CTBRefundDlg::OnInitDialog() {
    // Clears a stop request, since the same flag is set when a read is to end.
    m_cancel->Reset();
    CString title;
    title.Format(u"%s-淘宝退款单信息", u"Lumaro");
    setWindowTitle(QStringOf(title));
    const CString folder = CSkinPaint::GetAppPath();
    m_background = CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\standard\\windowbk.bmp");
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\Skin2\\standard\\close_over.bmp",
                           folder + u"\\Skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    // 取消读取 is a bold, underlined blue text link.
    m_lnkCancel->SetFontHeight(15);
    m_lnkCancel->SetTextColors(kLink, kLink);
    m_lnkCancel->SetTextLeftAlign(TRUE);
    m_lnkCancel->SetFontStyle(800, TRUE);
    m_lnkCancel->setEnabled(false);
    InitGridHeader();
    InitGridCellTypes();
    m_lblLastSync->hide();
    // Makes the label hidden just above visible again and replaces its sample text. With no stored
    // time the label is shown but empty.
    ShowLastSync(
        m_context.m_sysBll.GetSysSettingForCString(m_context.m_db, u"TBRefundLastUpdate", u""));
    m_balloon->SetAutoHideTime(kBalloonMs);
    Layout();
    m_btnBatch->setFocus();
}

void CTBRefundDlg::ShowLastSync(const CString& time) {
    m_strLastSync = time;
    m_lblLastSync->setText(time.IsEmpty() ? QString()
                                          : QStringOf(CString(u"最后一次同步时间 ：") + time));
    m_lblLastSync->show();
    m_lblLastSync->update();
}

QWidget* CTBRefundDlg::Control(int id) const {
    return FindDlgItem(this, id);
}

CString CTBRefundDlg::Msg1Text() const {
    return CStringOf(m_lblMsg1->text());
}

CString CTBRefundDlg::LastSyncText() const {
    // Qt reports a child as visible only while its window is shown too, so this is empty before
    // the dialog opens even though the label has its text.
    return m_lblLastSync->isVisible() ? CStringOf(m_lblLastSync->text()) : CString();
}

void CTBRefundDlg::ShowBalloon(const CString& text, const QPoint& screenPoint) {
    m_balloon->SetAutoHideTime(kBalloonMs);
    m_balloon->ShowHint(text, screenPoint, kBalloonMs);
}

void CTBRefundDlg::reject() {
    // The worker ends before the dialog goes: it is told to stop at its next page, its
    // request ends by its time-out, and it is waited for within a bound.
    if (m_bReading) {
        m_cancel->Set();
        JoinWorker();
    }
    m_balloon->HideHint();
    QDialog::reject();
}

void CTBRefundDlg::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent calls reject() for a visible dialog. Joining here clears m_bReading
    // first, so reject() doesn't join a second time.
    if (m_bReading) {
        m_cancel->Set();
        JoinWorker();
    }
    QDialog::closeEvent(event);
}

// Ends the link between dialog and worker: request the stop, cut the signals, wait for a bounded
// time, then undo the reading state. With no worker it changes nothing, so repeated calls are
// harmless.
void CTBRefundDlg::JoinWorker() {
    CTBRefundWorker* worker = m_pWorker.data();
    if (worker == nullptr) {
        return;
    }
    m_cancel->Set();
    // Cut before the wait, so signals the worker emits from here on no longer reach a dialog that
    // may be closing.
    disconnect(worker, nullptr, this, nullptr);
    // A worker still in its request after the bound ends by itself later and deletes
    // itself; it holds nothing of the dialog.
    worker->wait(kJoinMs);
    m_pWorker = nullptr;
    // With the signals cut, the worker can no longer report its end, so the state is reset here.
    // Qt keeps override cursors on a stack, and the flag makes sure that only one is taken off for
    // a read.
    if (m_bReading) {
        m_bReading = false;
        QApplication::restoreOverrideCursor();
    }
}

void CTBRefundDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Esc, so the key is consumed without
        // calling it.
        event->accept();
        return; // the dialog does not close on Esc
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        // Enter clicks the focused control only if it is a push button. In other cases that reach
        // the dialog the key is swallowed, and QDialog doesn't go looking for a default button.
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTBRefundDlg::mousePressEvent(QMouseEvent* event) {
    // The window handle is null until the native window exists. Presses that a child control
    // accepts don't arrive here, so the buttons stay clickable.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        // The window is dragged by any point of its client area.
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CTBRefundDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void CTBRefundDlg::Layout() {
    const int L = 0;
    const int T = 0;
    const int R = width();
    const int B = height();
    // A QRect built from two points includes both corners, so its width is right minus left plus
    // 1: R - 39 to R - 1 is 39 pixels wide, and T to T + 23 is 24 high.
    m_btnClose->setGeometry(QRect(QPoint(R - 39, T), QPoint(R - 1, T + 23)));
    m_btnRead->setGeometry(QRect(QPoint(R - 110, 35), QPoint(R - 21, 64)));
    m_lblMsg1->setGeometry(QRect(QPoint(L + 10, 35), QPoint(L + 409, 58)));
    m_lblMsg2->setText(QStringLiteral("读取过程中，您还可以"));
    m_lblMsg2->setGeometry(QRect(QPoint(L + 10, 64), QPoint(L + 139, 87)));
    m_lnkCancel->setGeometry(QRect(QPoint(L + 140, 58), QPoint(L + 219, 81)));
    // The height of the first 19 rows whatever the row count (and the frame); further rows
    // scroll.
    const int frame = GridFrame();
    // This form takes a position and a size, unlike the rectangles above. Starting at 1 with a
    // width of R - 2 leaves one pixel free on either side.
    const QRect gridRect(L + 1, kGridTop, R - L - 2,
                         kRowHeight * kInitialRows + kHeaderHeight + 2 * frame);
    // Column widths are set again only when the grid's rectangle really changes; other calls of
    // Layout leave them alone.
    if (m_grid->geometry() != gridRect) {
        m_grid->setGeometry(gridRect);
        SetColumnWidths();
    }
    m_btnClosePage->setGeometry(QRect(QPoint(R - 87, B - 35), QPoint(R - 11, B - 11)));
    m_btnBatch->setGeometry(QRect(QPoint(R - 174, B - 35), QPoint(R - 98, B - 11)));
    m_lblLastSync->setGeometry(QRect(QPoint(L + 10, B - 35), QPoint(L + 239, B - 11)));
}

int CTBRefundDlg::GridFrame() const {
    const auto* view = m_grid->findChild<QAbstractItemView*>();
    // The frame belongs to the item view inside the grid and takes room at top and bottom, which
    // is why Layout adds it twice. With no such view it counts as 0.
    return view != nullptr ? view->frameWidth() : 0;
}

void CTBRefundDlg::paintEvent(QPaintEvent* /*event*/) {
    // The window is composed in an image first because the region call needs the finished picture.
    // A new QImage has undefined pixels, so the first fill covers all of it.
    QImage picture(size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the picture is used for the region and drawn to
        // the window.
        QPainter dc(&picture);
        dc.fillRect(rect(), ToQColor(kKey));
        dc.fillRect(rect().adjusted(5, 5, -5, -5), ToQColor(kBody));
        if (!m_background.isNull()) {
            CCommonTool::DrawBitmapNineGrid(m_background, dc, rect(), 25, 40, 10, 50, TRUE);
        }
        if (!windowTitle().isEmpty()) {
            QFont font(QStringLiteral("宋体"));
            font.setPointSize(10);
            dc.setFont(font);
            dc.setPen(ToQColor(kTitle));
            const QRect titleRect(QPoint(32, 7), QPoint(width() - 61, 26));
            // A long title is shortened with an ellipsis to fit. Its rectangle ends at width() -
            // 61, clear of the close button, which starts at width() - 39.
            const QString text =
                QFontMetrics(font).elidedText(windowTitle(), Qt::ElideRight, titleRect.width());
            dc.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
    CCommonTool::SetWindowRegionFromCorners(this, picture, kKey, 0);
    QPainter dc(this);
    dc.drawImage(0, 0, picture);
    // A line along the grid's top edge.
    const QRect grid = m_grid->geometry();
    dc.setPen(ToQColor(kGridLine));
    // Drawn one pixel above the grid, since the grid is a child widget and would cover a line
    // inside its own rectangle. With the grid at x 1 and R - 2 wide, it runs from x 0 to R - 17.
    dc.drawLine(grid.left() - 1, grid.top() - 1, grid.left() - 1 + grid.width() - 15,
                grid.top() - 1);
}
