/*
 * Places a pop-up under or above an anchor widget, draws its skinned frame and runs it while the
 * keyboard focus stays in the anchor. ShowUnder stores the anchor and shows the window; showEvent
 * then puts a filter on the whole application and hideEvent takes it off again. In between,
 * eventFilter passes the anchor's keys, wheel turns and focus losses to the virtual OnAnchor
 * methods, which derived classes can replace, and hides the pop-up on a press elsewhere. The frame
 * pictures are borrowed from the skin-image cache and must not be deleted here.
 */
#include "DropDownPopup.h"

#include "PopupHost.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "TaskbarHint.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

void DrawPopupFrame(QPainter& dc, const QRect& rect, const QImage* const pictures[FRAME_PIECES]) {
    auto usable = [&](int piece) {
        return pictures[piece] != nullptr && !pictures[piece]->isNull();
    };
    if (!usable(FRAME_TOPLEFT) && !usable(FRAME_TOPMID) && !usable(FRAME_TOPRIGHT) &&
        !usable(FRAME_BOTTOMLEFT) && !usable(FRAME_BOTTOMMID) && !usable(FRAME_BOTTOMRIGHT)) {
        return;
    }
    // A missing piece counts as 0 x 0, so the edges next to it run on to the rectangle's border.
    auto size = [&](int piece) { return usable(piece) ? pictures[piece]->size() : QSize(0, 0); };
    auto draw = [&](int piece, const QRect& dest, COLORREF key) {
        // In a rectangle smaller than its corners an edge comes out with no or negative length and
        // is skipped.
        if (usable(piece) && dest.width() > 0 && dest.height() > 0) {
            CSkinPaint::DrawBitmapAlpha(dc, *pictures[piece], dest, key, 255);
        }
    };
    const int l = rect.left();
    const int t = rect.top();
    // r and b lie one past the last pixel, unlike QRect::right() and bottom(); hence the - 1
    // wherever a rectangle is built from two inclusive points.
    const int r = rect.left() + rect.width();
    const int b = rect.top() + rect.height();
    const QSize tl = size(FRAME_TOPLEFT);
    const QSize tr = size(FRAME_TOPRIGHT);
    const QSize bl = size(FRAME_BOTTOMLEFT);
    const QSize br = size(FRAME_BOTTOMRIGHT);
    const int bottomHeight = size(FRAME_BOTTOMMID).height();
    draw(FRAME_TOPLEFT, QRect(QPoint(l, t), tl), SKIN_KEY_COLOR);
    draw(FRAME_TOPRIGHT, QRect(r - tr.width(), t, tr.width(), tr.height()), SKIN_KEY_COLOR);
    // The edges take black as their key.
    draw(FRAME_TOPMID,
         QRect(QPoint(l + tl.width(), t), QPoint(r - tr.width() - 1, t + tr.height() - 1)),
         0x000000);
    draw(FRAME_BOTTOMLEFT, QRect(l, b - bl.height(), bl.width(), bl.height()), SKIN_KEY_COLOR);
    draw(FRAME_BOTTOMRIGHT, QRect(r - br.width(), b - br.height(), br.width(), br.height()),
         SKIN_KEY_COLOR);
    // Starts 4 pixels inside the bottom left corner, so it has to be drawn after that corner: with
    // a corner 10 pixels wide and l at 0 it begins at x 6. Its height is that of its own picture,
    // while the top edge takes the height of the top right corner.
    draw(FRAME_BOTTOMMID,
         QRect(QPoint(l + bl.width() - 4, b - bottomHeight), QPoint(r - br.width() - 1, b - 1)),
         0x000000);
    // The sides run from corner to corner (26 and 40 pixels with corner pictures that tall),
    // so that no gap breaks them into dashes.
    draw(FRAME_LEFTMID, QRect(QPoint(l, t + tl.height()), QPoint(l + 4, b - bl.height() - 1)),
         SKIN_KEY_COLOR);
    // Both sides are 5 pixels wide, here r - 5 to r - 1 inclusive.
    draw(FRAME_RIGHTMID, QRect(QPoint(r - 5, t + tr.height()), QPoint(r - 1, b - br.height() - 1)),
         SKIN_KEY_COLOR);
}

CDropDownPopup::CDropDownPopup(QWidget* parent)
    : CMessageWindow<QWidget>(parent,
                              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    // Together with the window flag this leaves the activation and the keyboard with the anchor's
    // window, on which the key handling in eventFilter relies.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    CPopupHost::RegisterPopup(this);
    KeepOffTaskbar(this);
}

CDropDownPopup::~CDropDownPopup() {
    // If the pop-up is destroyed while it shows, the base destructor no longer reaches this
    // class's hideEvent, so the filter is removed here.
    qApp->removeEventFilter(this);
    CPopupHost::UnregisterPopup(this);
}

QRect CDropDownPopup::PlaceRect(const QRect& anchor, int width, int heightBelow, int heightAbove,
                                const QRect& screen) {
    return PlaceRect(anchor, width, heightBelow, heightAbove, screen, anchor.y());
}

// On a 1024 x 768 screen, take an anchor at (950, 720) of 100 x 20 and a pop-up of 133 x 80. Below
// it would end at 740 + 80 = 820, so it flips to a top of 720 - 80 = 640, and x is pulled back to
// 1024 - 133 = 891.
QRect CDropDownPopup::PlaceRect(const QRect& anchor, int width, int heightBelow, int heightAbove,
                                const QRect& screen, int aboveBottom) {
    const int anchorBottom = anchor.y() + anchor.height();
    QRect place(anchor.x(), anchorBottom, width, heightBelow);
    if (anchorBottom + heightBelow > screen.y() + screen.height()) {
        place = QRect(anchor.x(), aboveBottom - heightAbove, width, heightAbove);
    }
    const int maxX = screen.x() + screen.width() - place.width();
    const int maxY = screen.y() + screen.height() - place.height();
    // The outer qMax wins when the pop-up is larger than the screen: it then starts at the
    // screen's left or top edge and runs over at the other side.
    place.moveLeft(qMax(screen.x(), qMin(place.x(), maxX)));
    place.moveTop(qMax(screen.y(), qMin(place.y(), maxY)));
    return place;
}

// The first matching cast wins, so a skinned edit gets SetNumberText before the plain edit is
// tried. Any other widget takes the text as its window title, and a null anchor is ignored.
void CDropDownPopup::SetAnchorText(QWidget* anchor, const CString& text) {
    const QString shown = QStringOf(text);
    if (auto* skinEdit = qobject_cast<CSkinEdit*>(anchor)) {
        skinEdit->SetNumberText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(anchor)) {
        edit->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(anchor)) {
        button->setText(shown);
    } else if (auto* label = qobject_cast<QLabel*>(anchor)) {
        label->setText(shown);
    } else if (anchor != nullptr) {
        anchor->setWindowTitle(shown);
    }
}

QRect CDropDownPopup::ScreenRectOf(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The centre of the rectangle decides. If it lies on no screen the primary one is used, and
// without any screen a fixed 1024 x 768 area.
QRect CDropDownPopup::ScreenOf(const QRect& rect) {
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Null ends the watching. The pointer is a QPointer, so it also turns null by itself when the
// anchor is destroyed.
void CDropDownPopup::WatchAnchor(QWidget* anchor) {
    // The application filter sees the anchor's events while the pop-up shows.
    m_anchorWidget = anchor;
}

void CDropDownPopup::ShowUnder(QWidget* anchor, const QRect& anchorRect, int width, int heightBelow,
                               int heightAbove) {
    WatchAnchor(anchor);
    // The geometry is set before show(), so the window does not appear at its former place first.
    setGeometry(PlaceRect(anchorRect, width, heightBelow, heightAbove, ScreenOf(anchorRect)));
    show();
    raise();
}

bool CDropDownPopup::OnAnchorKey(int key) {
    if (key == Qt::Key_Escape) {
        hide();
        return true;
    }
    return false;
}

// Only the first visible pop-up gets the turn, and the result is true even if it has nothing to
// scroll.
bool CDropDownPopup::WheelToShown(std::initializer_list<CDropDownPopup*> popups, int delta) {
    for (CDropDownPopup* popup : popups) {
        if (popup != nullptr && popup->isVisible()) {
            popup->OnAnchorWheel(delta);
            return true;
        }
    }
    return false;
}

void CDropDownPopup::OnAnchorWheel(int delta) {
    QAbstractScrollArea* area = ScrollArea();
    if (area == nullptr) {
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    // One notch is 120, so a turn of 120 moves three single steps up and -240 six down; the
    // division drops what is short of a full notch. The scroll bar itself keeps the value in its
    // range.
    bar->setValue(bar->value() - delta / 120 * 3 * bar->singleStep());
}

// Runs one event-loop turn after the focus loss, so everything is checked again: by then the
// anchor may be gone, the pop-up hidden or the focus back.
void CDropDownPopup::OnAnchorDeactivated() {
    QWidget* anchor = m_anchorWidget.data();
    if (anchor == nullptr || !isVisible() || anchor->hasFocus()) {
        return;
    }
    if (QApplication::activeWindow() == this) {
        // A window system that activated the pop-up: the keyboard goes back to the anchor.
        anchor->window()->activateWindow();
        anchor->setFocus(Qt::OtherFocusReason);
    } else {
        OnAnchorFocusOut();
    }
}

void CDropDownPopup::OnAnchorFocusOut() {
    hide();
}

void LoadPopupFramePictures(const QImage* pictures[FRAME_PIECES]) {
    // The paths must stay in the order of PopupFramePiece, because the piece number indexes both
    // arrays.
    static const char16_t* const paths[FRAME_PIECES] = {
        u"\\Skin2\\dialog\\frame_topleft.bmp",   u"\\Skin2\\dialog\\frame_topmid.bmp",
        u"\\Skin2\\dialog\\frame_topright.bmp",  u"\\Skin2\\dialog\\frame_bottomleft.bmp",
        u"\\Skin2\\dialog\\frame_bottommid.bmp", u"\\Skin2\\dialog\\frame_bottomright.bmp",
        u"\\Skin2\\dialog\\frame_leftmid.bmp",   u"\\Skin2\\dialog\\frame_rightmid.bmp"};
    for (int piece = 0; piece < FRAME_PIECES; ++piece) {
        pictures[piece] = CSkinImageCache::GetInstance()->GetBitmap(paths[piece]);
    }
}

// Until a derived class calls this the pictures are null and PaintFrame fills only the background.
void CDropDownPopup::LoadFramePictures() {
    LoadPopupFramePictures(m_frame);
}

void CDropDownPopup::PaintFrame(QPainter& dc, const QColor& background) {
    // The background goes first, since it shows wherever the frame pictures are transparent.
    dc.fillRect(rect(), background);
    DrawPopupFrame(dc, rect(), m_frame);
}

// Climbs the parent chain, so the anchor itself and anything nested in it count as inside. Without
// an anchor the result is false.
bool CDropDownPopup::IsInsideAnchor(QObject* object) const {
    for (QObject* walk = object; walk != nullptr; walk = walk->parent()) {
        if (walk == m_anchorWidget.data()) {
            return true;
        }
    }
    return false;
}

bool CDropDownPopup::eventFilter(QObject* watched, QEvent* event) {
    const bool visible = isVisible();
    if (visible && watched == m_anchorWidget.data()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Eating the key keeps the anchor from acting on it as well; a false result lets it
            // through, as for Tab.
            if (OnAnchorKey(static_cast<QKeyEvent*>(event)->key())) {
                return true;
            }
            break;
        case QEvent::Wheel:
            OnAnchorWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            // Eaten, so that the page around the anchor does not scroll along.
            return true;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
                // The window lost the activation, perhaps to this pop-up on a press: look
                // again once the new window is active.
                QTimer::singleShot(0, this, [this] { OnAnchorDeactivated(); });
            } else {
                OnAnchorFocusOut();
            }
            break;
        default:
            break;
        }
    }
    // The press is not eaten: it closes the pop-up and still reaches the widget it was aimed at.
    // Screen coordinates are needed because the watched object may belong to any window.
    if (visible && (event->type() == QEvent::MouseButtonPress ||
                    event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!geometry().contains(global) && !IsInsideAnchor(watched)) {
            hide();
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CDropDownPopup::showEvent(QShowEvent* event) {
    // Installed only while the pop-up shows, so that a hidden one does not see each event of the
    // application.
    qApp->installEventFilter(this);
    CMessageWindow<QWidget>::showEvent(event);
}

void CDropDownPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    CMessageWindow<QWidget>::hideEvent(event);
}
