#include "SkinPopupDlg.h"

#include "ColorRef.h"
#include "SkinFonts.h"
#include "SkinPaint.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

constexpr int kLeft = 25;
constexpr int kTop = 40;
constexpr int kRight = 10;
constexpr int kBottom = 50;
const QRgb kKey = qRgb(255, 0, 255);

QFont TitleFont() {
    QFont font = SkinFont(12);
    font.setPointSize(10);
    return font;
}

} // namespace

CSkinPopupDlg::CSkinPopupDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint) {}

CSkinPopupDlg::~CSkinPopupDlg() = default;

BOOL CSkinPopupDlg::OnInitDialog() {
    m_bInitialised = true;
    DeleteFrameBitmap();
    m_frame = CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() +
                                            u"\\skin2\\standard\\windowbk.bmp");
    return TRUE;
}

BOOL CSkinPopupDlg::DeleteFrameBitmap() {
    const BOOL held = !m_frame.isNull();
    m_frame = QImage();
    return held;
}

QRect CSkinPopupDlg::TitleRect(int clientWidth) {
    return QRect(QPoint(32, 7), QPoint(clientWidth - 61, 26));
}

QString CSkinPopupDlg::ShownTitle() const {
    const QRect title = TitleRect(width());
    return QFontMetrics(TitleFont()).elidedText(windowTitle(), Qt::ElideRight, title.width());
}

void CSkinPopupDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        OnInitDialog();
    }
    CMessageWindow<QDialog>::showEvent(event);
}

void CSkinPopupDlg::OnPaint(QPainter& dc) {
    const QRect client = rect();
    dc.fillRect(client, QColor(kKey));
    dc.fillRect(client.adjusted(5, 5, -5, -5), QColor(0xF7, 0xFC, 0xFF));
    if (!m_frame.isNull()) {
        const int w = client.width();
        const int h = client.height();
        const int fw = m_frame.width();
        const int fh = m_frame.height();
        const QImage keyed = CSkinPaint::KeyOut(m_frame, RGB(255, 0, 255));
        auto part = [&](int x, int y, int cx, int cy, int sx, int sy, int scx, int scy) {
            if (cx > 0 && cy > 0 && scx > 0 && scy > 0) {
                dc.drawImage(QRect(x, y, cx, cy), keyed, QRect(sx, sy, scx, scy));
            }
        };
        // Corners, then the edges stretched.
        part(0, 0, kLeft, kTop, 0, 0, kLeft, kTop);
        part(w - kRight, 0, kRight, kTop, fw - kRight, 0, kRight, kTop);
        part(0, h - kBottom, kLeft, kBottom, 0, fh - kBottom, kLeft, kBottom);
        part(w - kRight, h - kBottom, kRight, kBottom, fw - kRight, fh - kBottom, kRight, kBottom);
        part(kLeft, 0, w - kLeft - kRight, kTop, kLeft, 0, fw - kLeft - kRight, kTop);
        part(kLeft, h - kBottom, w - kLeft - kRight, kBottom, kLeft, fh - kBottom,
             fw - kLeft - kRight, kBottom);
        part(0, kTop, kLeft, h - kTop - kBottom, 0, kTop, kLeft, fh - kTop - kBottom);
        part(w - kRight, kTop, kRight, h - kTop - kBottom, fw - kRight, kTop, kRight,
             fh - kTop - kBottom);
        // The picture's whole middle band over the body, opaque.
        dc.drawImage(QRect(-1, kTop, w + 2, h - 5 - kTop), m_frame,
                     QRect(0, kTop, fw, fh - kTop - kBottom));
    }
    if (!windowTitle().isEmpty()) {
        dc.setFont(TitleFont());
        dc.setPen(ToQColor(0x643228));
        dc.drawText(TitleRect(width()), Qt::AlignVCenter | Qt::AlignLeft, ShownTitle());
    }
}

void CSkinPopupDlg::paintEvent(QPaintEvent* /*event*/) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    QImage buffer(size(), QImage::Format_RGB32);
    {
        QPainter dc(&buffer);
        OnPaint(dc);
    }
    CutCorners(buffer);
    QPainter(this).drawImage(0, 0, buffer);
}

void CSkinPopupDlg::CutCorners(const QImage& drawn) {
    const QRegion region = CSkinPaint::CornerRegion(drawn, CornerSize, kKey);
    if (region != mask()) {
        setMask(region);
    }
}

void CSkinPopupDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The body moves the window as a caption would.
        m_bDragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}

void CSkinPopupDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
    CMessageWindow<QDialog>::mouseMoveEvent(event);
}

void CSkinPopupDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    CMessageWindow<QDialog>::mouseReleaseEvent(event);
}
