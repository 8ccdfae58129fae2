/*
 * Paints a push button from one picture per state, an optional icon and a text, and keeps track of
 * the hover itself. Enter and move events open a hover through BeginHover, which tells the parent
 * and starts a timer; leaving, hiding, disabling or the timer's check closes it through EndHover,
 * which tells the parent again. CurrentState turns the enabled, down, hover and focus flags into
 * the index by which PaintButton picks the picture, and it also settles icon and text colour. A
 * check button uses the icon pair as its glyph and loads it again whenever the check is set.
 */
#include "SkinBtn.h"

#include "AccessibleNames.h"

#include "MessageIds.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "WindowMessage.h"

#include <QEnterEvent>
#include <QPainter>

#include <algorithm>

CSkinBtn::CSkinBtn(QWidget* parent) : QPushButton(parent) {
    setFont(SkinFont(12, 400));
    setCursor(Qt::PointingHandCursor);
    // Moves must arrive without a mouse button held, because mouseMoveEvent also opens a hover.
    setMouseTracking(true);
    // Inside a dialog an auto-default button would become the one that Return presses as soon as
    // it has the focus.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

CSkinBtn::~CSkinBtn() = default;

QImage CSkinBtn::LoadBitmapFile(const CString& path) {
    return CSkinPaint::LoadImageAsBitmap(path);
}

void CSkinBtn::SetBitmaps(const CString& normal, const CString& hot, const CString& pressed,
                          const CString& disabled) {
    // The order matches the values of State, so that PaintButton can index m_stateBitmaps with the
    // result of CurrentState.
    const CString* paths[] = {&normal, &hot, &pressed, &disabled};
    for (int i = 0; i < 4; ++i) {
        m_stateBitmaps[i] = LoadBitmapFile(*paths[i]);
    }
}

// Asks for no repaint; SetCheck, which comes here through LoadCheckGlyph, repaints by itself
// afterwards.
void CSkinBtn::SetIconBitmaps(const CString& icon, const CString& hotIcon, int left, int top) {
    m_icon = LoadBitmapFile(icon);
    m_hotIcon = LoadBitmapFile(hotIcon);
    if (left > 0 && top > 0) {
        m_iconLeft = left;
        m_iconTop = top;
    }
}

void CSkinBtn::SetTextColors(COLORREF normal, COLORREF hot) {
    m_crNormal = normal;
    m_crHot = hot;
    update();
}

void CSkinBtn::SetTextOffset(int x, int y) {
    m_textOffsetX = x;
    m_textOffsetY = y;
    update();
}

void CSkinBtn::SetFontStyle(int weight, BOOL underline) {
    m_fontWeight = weight;
    m_underline = underline != FALSE;
}

CSkinBtn& CSkinBtn::SetFontHeight(int height) {
    m_fontHeight = height;
    return *this;
}

CSkinBtn& CSkinBtn::SetTextLeftAlign(BOOL left) {
    m_leftAlign = left != FALSE;
    return *this;
}

CSkinBtn& CSkinBtn::SetTextAlignRight(BOOL right) {
    m_rightAlign = right != FALSE;
    return *this;
}

void CSkinBtn::SetToolTipText(const CString& text) {
    setToolTip(QString::fromStdU16String(text.str()));
}

BOOL CSkinBtn::SetBtnCursor(const QCursor* cursor) {
    if (cursor == nullptr) {
        unsetCursor();
        return FALSE;
    }
    setCursor(*cursor);
    return TRUE;
}

// Needs the four paths stored by SetCheckBitmaps, since it replaces both icons whatever they held
// before. The pictures are read through LoadBitmapFile on each call.
void CSkinBtn::LoadCheckGlyph(int state) {
    // The icon position stays as set by SetCheckBitmaps.
    if (state != 0) {
        SetIconBitmaps(m_checkPaths[0], m_checkPaths[1], 0, 0);
    } else {
        SetIconBitmaps(m_checkPaths[2], m_checkPaths[3], 0, 0);
    }
}

void CSkinBtn::SetCheckBitmaps(const CString& checkedNormal, const CString& checkedHot,
                               const CString& uncheckedNormal, const CString& uncheckedHot,
                               int initialState) {
    m_checkPaths[0] = checkedNormal;
    m_checkPaths[1] = checkedHot;
    m_checkPaths[2] = uncheckedNormal;
    m_checkPaths[3] = uncheckedHot;
    m_checkStyle = true;
    m_nCheck = initialState != 0 ? 1 : 0;
    if (m_nCheck != 0) {
        SetIconBitmaps(checkedNormal, checkedHot, 1, 5);
    } else {
        SetIconBitmaps(uncheckedNormal, uncheckedHot, 1, 5);
    }
    setFocusPolicy(Qt::StrongFocus);
}

// The glyph is exchanged before the immediate repaint, so the new one shows at once, and the
// accessibility notice goes last, when m_nCheck already holds the new value. All of this also runs
// when the state stays the same.
void CSkinBtn::SetCheck(int state) {
    // Any nonzero state is stored as 1, so SetCheck(2) makes GetCheck return 1 and ToggleCheck
    // then gives 0.
    m_nCheck = state != 0 ? 1 : 0;
    LoadCheckGlyph(m_nCheck);
    repaint();
    NotifyAccessibleCheck(this);
}

void CSkinBtn::ToggleCheck() {
    SetCheck(m_nCheck != 0 ? 0 : 1);
}

void CSkinBtn::SetOwnerDraw(BOOL ownerDraw) {
    m_ownerDraw = ownerDraw != FALSE;
    update();
}

// The order of the tests ranks the states: disabled wins over pressed, and pressed over hot. The
// result is an array index and must stay within 0 to 3.
CSkinBtn::State CSkinBtn::CurrentState() const {
    if (!isEnabled()) {
        return StateDisabled;
    }
    if (isDown()) {
        return StatePressed;
    }
    // A focused button that is neither hovered nor pressed is drawn hot.
    return m_bHover || hasFocus() ? StateHot : StateNormal;
}

// Called for the enter event and again for each move; the first test lets only one of these calls
// through per hover, so the parent gets a single enter notice.
void CSkinBtn::BeginHover() {
    if (m_bHover || !m_bTracking || !isEnabled()) {
        return;
    }
    m_bHover = true;
    update();
    // The timer is made at the first hover, belongs to the button as its child and is started
    // again for later hovers.
    if (m_hoverWatch == nullptr) {
        m_hoverWatch = new QTimer(this);
        m_hoverWatch->setInterval(kHoverWatchMs);
        connect(m_hoverWatch, &QTimer::timeout, this, [this] { EndHoverUnlessPointed(); });
    }
    m_hoverWatch->start();
    // The button's address travels in the first parameter, so a parent with several buttons can
    // tell which one is meant.
    SendMessage(parentWidget(), WM_SKINBTN_MOUSEENTER, reinterpret_cast<WPARAM>(this), 0);
}

// May be called more than once for the same departure, for example by a leave and then a hide. The
// flag falls before the notice is sent, so a nested or later call finds nothing left to end.
void CSkinBtn::EndHover() {
    if (!m_bHover) {
        return;
    }
    m_bHover = false;
    if (m_hoverWatch != nullptr) {
        m_hoverWatch->stop();
    }
    update();
    SendMessage(parentWidget(), WM_SKINBTN_MOUSELEAVE, reinterpret_cast<WPARAM>(this), 0);
}

void CSkinBtn::enterEvent(QEnterEvent* event) {
    BeginHover();
    QPushButton::enterEvent(event);
}

void CSkinBtn::mouseMoveEvent(QMouseEvent* event) {
    // Opens the hover when no enter event will come, as when the button is enabled while the
    // pointer already lies on it.
    BeginHover();
    QPushButton::mouseMoveEvent(event);
}

void CSkinBtn::leaveEvent(QEvent* event) {
    EndHover();
    QPushButton::leaveEvent(event);
}

void CSkinBtn::EndHoverUnlessPointed() {
    // An invisible button counts as left wherever the pointer is.
    if (m_bHover && !(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())))) {
        EndHover();
    }
}

void CSkinBtn::showEvent(QShowEvent* event) {
    // Back from a dialog or the tray the pointer may be elsewhere without a leave.
    EndHoverUnlessPointed();
    QPushButton::showEvent(event);
}

void CSkinBtn::moveEvent(QMoveEvent* event) {
    // Moved away from under the pointer (the window was maximised or restored).
    EndHoverUnlessPointed();
    QPushButton::moveEvent(event);
}

void CSkinBtn::hideEvent(QHideEvent* event) {
    EndHover();
    QPushButton::hideEvent(event);
}

bool CSkinBtn::event(QEvent* event) {
    // A dialog over the window or a return to it: the window's children hear of it.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        EndHoverUnlessPointed();
    }
    return QPushButton::event(event);
}

void CSkinBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button ignores the pointer until it is enabled again; a hover in
        // progress is closed so the parent's enter and leave notices stay paired.
        m_bTracking = isEnabled();
        if (!m_bTracking) {
            EndHover();
        }
    }
    QPushButton::changeEvent(event);
}

// Builds on the widget's font: a height or weight of 0 leaves that property alone, and a weight
// above 0 is held to the 1 to 1000 that Qt accepts, so 1200 becomes 1000.
QFont CSkinBtn::TextFont() const {
    QFont textFont = font();
    if (m_fontHeight > 0) {
        textFont.setPixelSize(m_fontHeight);
    }
    if (m_fontWeight > 0) {
        textFont.setWeight(static_cast<QFont::Weight>(qBound(1, m_fontWeight, 1000)));
    }
    if (m_underline) {
        textFont.setUnderline(true);
    }
    return textFont;
}

CSkinBtn& CSkinBtn::SetEdgeWidth(int width) {
    m_capWidth = std::max(0, width);
    update();
    return *this;
}

// With caps of 10 a picture 20 pixels wide has no middle, since 20 > 20 fails, and is drawn with
// cap 0; at 21 pixels it keeps both caps around a middle of one pixel. The width of the button has
// to pass the same test.
void CSkinBtn::DrawStateBitmap(QPainter& dc, const QImage& bitmap, const QRect& rect,
                               COLORREF key) {
    // A picture or a button no wider than the two caps has no middle: the picture is drawn
    // whole, else its halves would show as fragments.
    const int cap =
        bitmap.width() > 2 * m_capWidth && rect.width() > 2 * m_capWidth ? m_capWidth : 0;
    CSkinPaint::DrawBitmapHorz3Alpha(dc, bitmap, rect, key, 255, cap);
}

void CSkinBtn::PaintButton(QPainter& dc) {
    const QRect client = rect();
    const State state = CurrentState();
    const QImage& stateBitmap = m_stateBitmaps[state];
    DrawStateBitmap(dc, stateBitmap, client, SKIN_KEY_COLOR);

    // In the hot state only the hot icon is drawn.
    const QImage& icon = state == StateHot ? m_hotIcon : m_icon;
    // Because focus counts as hot, a button given only the first icon shows none while it has the
    // focus, unless it is pressed.
    if (!icon.isNull()) {
        const int left = m_iconLeft < client.width() ? m_iconLeft : 2;
        // A button 30 high with an icon 16 high gives 15 - 8 = 7. An icon of 32 gives -1 and
        // starts at 2 instead, so its top stays visible.
        const int centred = client.height() / 2 - icon.height() / 2;
        int top = centred > 0 ? centred : 2;
        if (m_checkStyle && state != StateDisabled) {
            // An enabled check glyph sits one pixel above the centred place, at 6 in a case that
            // gives 7.
            top -= 1;
        }
        CSkinPaint::DrawBitmapAlpha(dc, icon, QRect(QPoint(left, top), icon.size()), SKIN_KEY_COLOR,
                                    255);
    }

    const QString label = text();
    if (label.isEmpty()) {
        return;
    }
    COLORREF colour = m_crNormal;
    if (state == StateHot || state == StatePressed) {
        colour = m_crHot;
    } else if (state == StateDisabled) {
        colour = m_crDisabled;
    }
    // Only the left and top edges move, so centred text shifts by half the offset: an x of 10
    // moves it 5 pixels.
    QRect textRect = client.adjusted(m_textOffsetX, m_textOffsetY, 0, 0);
    int align = Qt::AlignHCenter;
    // The check style comes first and overrides both alignment flags, as the text must start right
    // of the glyph; of the two flags, left wins over right.
    if (m_checkStyle) {
        textRect.setLeft(textRect.left() + 18);
        align = Qt::AlignLeft;
    } else if (m_leftAlign) {
        align = Qt::AlignLeft;
    } else if (m_rightAlign) {
        textRect.setRight(textRect.right() - 5);
        align = Qt::AlignRight;
    }
    const QFont textFont = TextFont();
    dc.setFont(textFont);
    dc.setPen(ToQColor(colour));
    // "下一步(&N)": the "&" marks the access key, drawn underlined as a push button does.
    const QString shown = QFontMetrics(textFont).elidedText(
        label, Qt::ElideRight, qMax(0, textRect.width()), Qt::TextShowMnemonic);
    dc.drawText(textRect, align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                shown);
}

void CSkinBtn::paintEvent(QPaintEvent* event) {
    if (!m_ownerDraw) {
        QPushButton::paintEvent(event);
        return;
    }
    // Qt paints the parent under the button first, which stands in for the background
    // snapshot; the backing store keeps hover changes from flickering.
    QPainter dc(this);
    PaintButton(dc);
}
