#include "HomeToolsDlg.h"

#include "AppItem.h"
#include "ColorRef.h"
#include "HomeHost.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "WindowTimer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const char16_t* const kFrame = u"\\skin2\\func_list_bk.bmp";
const char16_t* const kHoverOn = u"\\skin2\\list_item_bk.bmp";
const char16_t* const kHoverOff = u"\\Skin2\\FunIcon\\select_gray.bmp";
const char16_t* const kIconFolder = u"\\Skin2\\FunIcon\\";
const char16_t* const kDefaultIcon = u"\\Skin2\\FunIcon\\Big.bmp";

constexpr int kCellSize = 80;
constexpr int kCellPitch = 83;
constexpr int kCellLeft = 10;
constexpr int kCellTop = 31;
constexpr int kIconSize = 48;
constexpr int kIconLeft = 26;
// Rows above this line slide under the title bar, out of sight.
constexpr int kItemsTop = 20;

const QImage* Bitmap(const CString& path) {
    return CSkinImageCache::GetInstance()->GetBitmap(path);
}

} // namespace

CHomeToolsDlg::CHomeToolsDlg(CHomeHost& host, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_host(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setObjectName(QStringLiteral("CHomeToolsDlg"));
}

CHomeToolsDlg::~CHomeToolsDlg() {
    KillTimer(this, kSlideTimer);
}

BOOL CHomeToolsDlg::OnInitDialog() {
    m_strAppPath = CSkinPaint::GetAppPath();
    const CString& base = m_strAppPath;
    m_btnAppCenter = new CSkinBtn(this);
    m_btnAppCenter->setProperty("controlId", kAppCenterId);
    const CString mngOn = base + u"\\Skin2\\app_center\\app_mng_on.bmp";
    m_btnAppCenter->SetBitmaps(base + u"\\Skin2\\app_center\\app_mng_normal.bmp", mngOn, mngOn,
                               mngOn);
    auto arrow = [this, &base](int id, const char16_t* name) {
        auto* button = new CSkinBtn(this);
        button->setProperty("controlId", id);
        const CString stem = base + u"\\Skin2\\app_center\\" + name;
        button->SetBitmaps(stem + u"_normal.bmp", stem + u"_over.bmp", stem + u"_down.bmp",
                           stem + u"_disable.bmp");
        return button;
    };
    m_btnUp = arrow(kPageUpId, u"btn_up");
    m_btnDown = arrow(kPageDownId, u"btn_down");
    connect(m_btnAppCenter, &QPushButton::clicked, this, [this] { OnAppCenter(); });
    connect(m_btnUp, &QPushButton::clicked, this, [this] { OnPageUp(); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { OnPageDown(); });
    for (CSkinBtn* button : {m_btnAppCenter, m_btnUp, m_btnDown}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_nLastCount = ItemCount();
    resizeEvent(nullptr);
    return TRUE;
}

int CHomeToolsDlg::ItemCount() const {
    return static_cast<int>(m_host.Apps().size());
}

QRect CHomeToolsDlg::CellRect(int place) {
    return QRect(kCellLeft + kCellPitch * place, kCellTop, kCellSize, kCellSize);
}

void CHomeToolsDlg::RecalcPage() {
    StopSlide();
    m_nDirection = 0;
    const int count = ItemCount();
    int pageSize = count;
    bool paged = false;
    for (int k = 0; k < count; ++k) {
        if (kCellLeft + kCellSize + kCellPitch * k >= width()) {
            pageSize = k - 1;
            paged = true;
            break;
        }
    }
    // A strip narrower than two cells still shows one item per page.
    pageSize = std::max(1, pageSize);
    if (pageSize != m_nPageSize) {
        // Pages of another size start elsewhere: back to the first.
        m_nFirst = 0;
        m_nOffset = 0;
    }
    m_nPageSize = pageSize;
    UpdateButtonStates();
    if (m_btnUp != nullptr) {
        m_btnUp->setVisible(paged);
        m_btnDown->setVisible(paged);
    }
}

void CHomeToolsDlg::UpdateButtonStates() {
    if (m_btnUp == nullptr) {
        return;
    }
    m_btnUp->setEnabled(m_nFirst >= m_nPageSize);
    m_btnDown->setEnabled(m_nFirst + m_nPageSize < ItemCount());
}

void CHomeToolsDlg::OnAppCenter() {
    m_host.Open(1, u"应用中心", 1);
}

void CHomeToolsDlg::OnPageUp() {
    UpdateButtonStates();
    if (m_bSliding || m_nFirst < m_nPageSize) {
        return;
    }
    StartSlide(1);
}

void CHomeToolsDlg::OnPageDown() {
    UpdateButtonStates();
    if (m_bSliding || m_nFirst + m_nPageSize >= ItemCount()) {
        return;
    }
    StartSlide(2);
}

void CHomeToolsDlg::StartSlide(int direction) {
    m_nDirection = direction;
    m_bSliding = true;
    SetTimer(this, kSlideTimer, kSlidePeriod);
}

void CHomeToolsDlg::StopSlide() {
    if (!m_bSliding) {
        return;
    }
    KillTimer(this, kSlideTimer);
    m_bSliding = false;
    // A slide cut short lands on the page it started from.
    int page = 0;
    for (int first = m_nPageSize; first <= m_nFirst; first += m_nPageSize) {
        ++page;
    }
    m_nOffset = -kRowHeight * page;
}

void CHomeToolsDlg::OnTimer(UINT_PTR id) {
    if (id != kSlideTimer) {
        return;
    }
    if (!m_bSliding) {
        KillTimer(this, kSlideTimer);
        return;
    }
    m_nOffset += m_nDirection == 1 ? kSlideStep : -kSlideStep;
    update();
    if (m_nOffset % kRowHeight == 0) {
        KillTimer(this, kSlideTimer);
        m_bSliding = false;
        m_nFirst += m_nDirection == 1 ? -m_nPageSize : m_nPageSize;
        UpdateButtonStates();
    }
}

int CHomeToolsDlg::HitTest(const QPoint& point) const {
    const int count = ItemCount();
    for (int k = 0; k < m_nPageSize; ++k) {
        const int index = m_nFirst + k;
        if (index < count && CellRect(k).contains(point)) {
            return index;
        }
    }
    return -1;
}

void CHomeToolsDlg::resizeEvent(QResizeEvent*) {
    RecalcPage();
    if (m_btnAppCenter != nullptr && !isMinimized()) {
        const int w = width();
        m_btnAppCenter->setGeometry(w - 90, 4, 78, 17);
        m_btnUp->setGeometry(w - 72, 36, 27, 20);
        m_btnDown->setGeometry(w - 72, 56, 27, 20);
    }
    update();
}

void CHomeToolsDlg::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter dc(&buffer);
    PaintFrame(dc);
    const int count = ItemCount();
    if (count != m_nLastCount) {
        // The list changed elsewhere: back to the first page, drawn by the next paint.
        m_nLastCount = count;
        RecalcPage();
        m_nFirst = 0;
        m_nOffset = 0;
        UpdateButtonStates();
        update();
    } else {
        dc.save();
        dc.setClipRect(QRect(0, kItemsTop, width(), height() - kItemsTop));
        PaintItems(dc);
        dc.restore();
    }
    dc.setPen(QColor(56, 56, 56));
    QFont title = SkinFont(13, 700);
    dc.setFont(title);
    dc.drawText(QRect(QPoint(10, 4), QPoint(width() - 61, 15)),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("常用工具"));
    dc.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void CHomeToolsDlg::PaintFrame(QPainter& dc) {
    CSkinImage* frame = CSkinImageCache::GetInstance()->GetImage(kFrame);
    frame->DrawNineGrid(&dc, 0, 0, width(), height(), 10, 20, 10, 10);
    if (const QImage* picture = frame->GetHBitmap()) {
        const QImage bar = picture->copy(0, 0, picture->width(), std::min(20, picture->height()));
        CSkinPaint::DrawBitmapHorz3Alpha(dc, bar, QRect(0, 0, width(), bar.height()),
                                         SKIN_KEY_COLOR, 255, 10);
    }
}

void CHomeToolsDlg::PaintItems(QPainter& dc) {
    const std::vector<CAppItem*>& apps = m_host.Apps();
    const QFont font = SkinFont(12);
    dc.setFont(font);
    const QFontMetrics metrics(font);
    int column = 0;
    int row = 0;
    for (int i = 0; i < static_cast<int>(apps.size()); ++i) {
        const CAppItem* app = apps[i];
        const int x = kIconLeft + kCellPitch * column;
        const int y = kCellTop + m_nOffset + kRowHeight * row;
        if (m_nDirection == 0 && y + kIconSize > 100) {
            break;
        }
        // A row wholly outside the band of cells is another page: its names would show
        // under the title bar.
        const bool otherPage = y + kRowHeight <= kCellTop || y >= kCellTop + kRowHeight;
        if (app != nullptr && !otherPage) {
            if (i == m_nHover) {
                if (const QImage* hover = Bitmap(app->IsUse == 1 ? kHoverOn : kHoverOff)) {
                    CSkinPaint::DrawBitmapAlpha(dc, *hover,
                                                QRect(QPoint(x - 16, y - 10), hover->size()),
                                                SKIN_KEY_COLOR, 255);
                }
            }
            const CString path =
                app->SmallIcon.IsEmpty() ? CString(kDefaultIcon) : kIconFolder + app->SmallIcon;
            if (const QImage* icon = Bitmap(path)) {
                const int shift = m_bPressed && i == m_nHover ? 1 : 0;
                CSkinPaint::DrawBitmapAlpha(dc, *icon,
                                            QRect(x + shift, y + shift, kIconSize, kIconSize),
                                            SKIN_KEY_COLOR, 255);
            }
            // Centred in what the frame leaves of the row, clear of its bottom edge.
            const int textBottom = std::min(y + kIconSize + 30, height() - 3);
            const QRect text(
                QPoint(x - 16, y + kIconSize + 5),
                QPoint(x + kIconSize + 16 - 1, std::max(y + kIconSize + 5, textBottom) - 1));
            dc.setPen(ToQColor(SKIN_TEXT_COLOR));
            dc.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                        metrics.elidedText(QStringOf(app->FuncName), Qt::ElideRight, text.width()));
        }
        if (++column == m_nPageSize) {
            column = 0;
            ++row;
        }
    }
}

void CHomeToolsDlg::mouseMoveEvent(QMouseEvent* event) {
    const int hover = HitTest(event->position().toPoint());
    if (hover != m_nHover) {
        m_nHover = hover;
        update();
    }
    if (m_nHover >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void CHomeToolsDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_nHover = HitTest(event->position().toPoint());
    m_bPressed = true;
    if (m_nHover >= 0) {
        update();
    }
}

void CHomeToolsDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const bool pressed = m_bPressed;
    m_bPressed = false;
    const int index = HitTest(event->position().toPoint());
    update();
    if (!pressed || index < 0 || index != m_nHover) {
        return;
    }
    const std::vector<CAppItem*>& apps = m_host.Apps();
    if (index < static_cast<int>(apps.size()) && apps[index] != nullptr) {
        const CString name = apps[index]->FuncName; // the list may be rebuilt by the router
        m_host.Open(1, name, 1);
    }
}

void CHomeToolsDlg::leaveEvent(QEvent*) {
    m_bPressed = false;
    unsetCursor();
    if (m_nHover != -1) {
        m_nHover = -1;
        update();
    }
}

void CHomeToolsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
