/*
 * A push button painted wholly from skin pictures, one per state. The mouse handlers keep the
 * hover and pressed flags and ask for a repaint; paintEvent turns them, with the enabled and focus
 * states, into one state that picks both picture and text colour.
 */
#include "SkinBitmapButton.h"

#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kBorder = 10;

} // namespace

CSkinBitmapButton::CSkinBitmapButton(QWidget* parent) : CSkinBitmapButton(QString(), parent) {}

CSkinBitmapButton::CSkinBitmapButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    for (int i = 0; i < 5; ++i) {
        m_textColors[i] = SKIN_TEXT_COLOR;
    }
    m_textColors[StateDisabled] = SKIN_DISABLED_TEXT_COLOR;
    setFont(SkinFont(12, 400));
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
    // notice plain hovering.
    setMouseTracking(true);
    setAutoDefault(false);
    SetPictures(u"\\skin2\\login\\btn_login_normal.bmp", u"\\skin2\\login\\btn_login_on.bmp",
                u"\\skin2\\login\\btn_login_press.bmp", u"\\skin2\\login\\btn_disable.bmp",
                u"\\skin2\\login\\btn_login_on.bmp");
}

CSkinBitmapButton::~CSkinBitmapButton() = default;

void CSkinBitmapButton::SetPictures(const char16_t* normal, const char16_t* hot,
                                    const char16_t* pressed, const char16_t* disabled,
                                    const char16_t* focused) {
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    // The order must match the State values, because paintEvent indexes m_images by state.
    const char16_t* paths[] = {normal, hot, pressed, disabled, focused};
    for (int i = 0; i < 5; ++i) {
        m_images[i] = cache->GetImage(CString(paths[i]));
    }
    update();
}

// The normal picture doubles as the focused one, so keyboard focus does not change the frame.
void CSkinBitmapButton::UsePrintSplitBitmaps(BOOL right) {
    if (right == FALSE) {
        SetPictures(
            u"\\skin2\\btn\\btn_print_left_normal.bmp", u"\\skin2\\btn\\btn_print_left_over.bmp",
            u"\\skin2\\btn\\btn_print_left_down.bmp", u"\\skin2\\btn\\btn_print_left_disable.bmp",
            u"\\skin2\\btn\\btn_print_left_normal.bmp");
    } else {
        SetPictures(
            u"\\skin2\\btn\\btn_print_right_normal.bmp", u"\\skin2\\btn\\btn_print_right_over.bmp",
            u"\\skin2\\btn\\btn_print_right_down.bmp", u"\\skin2\\btn\\btn_print_right_disable.bmp",
            u"\\skin2\\btn\\btn_print_right_normal.bmp");
    }
}

// Disabled wins over everything, then hover, then focus. A press shows only while hovering, so a
// press dragged off and released elsewhere does not leave the button looking pressed.
CSkinBitmapButton::State CSkinBitmapButton::CurrentState() const {
    if (!isEnabled()) {
        return StateDisabled;
    }
    if (m_bHover) {
        return m_bPressed ? StatePressed : StateHot;
    }
    return hasFocus() ? StateFocused : StateNormal;
}

void CSkinBitmapButton::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const State state = CurrentState();
    // The far edges are passed as left plus width and top plus height, since QRect::right() and
    // bottom() are one less: 99 for a button 100 wide at 0.
    const QRect item = rect();
    // A missing picture draws no frame; the text still shows.
    m_images[state]->DrawNineGrid(&dc, item.left(), item.top(), item.left() + item.width(),
                                  item.top() + item.height(), kBorder, kBorder, kBorder, kBorder);
    dc.setFont(font());
    dc.setPen(ToQColor(m_textColors[state]));
    // An access key ("下一步(&N)") is drawn underlined, not as an "&".
    dc.drawText(item, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

void CSkinBitmapButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bHover && isEnabled()) {
        m_bHover = true;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

// Only hover is dropped here; the pressed flag waits for the release.
void CSkinBitmapButton::leaveEvent(QEvent* event) {
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}

void CSkinBitmapButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void CSkinBitmapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bPressed = false;
        // Released outside: the pointer has left, whatever the grab delayed.
        if (!rect().contains(event->position().toPoint())) {
            m_bHover = false;
        }
        update();
    }
    // The base class comes last because it can emit clicked() from here: slots then see the flags
    // already updated, and no member is touched after a slot that might delete the button.
    QPushButton::mouseReleaseEvent(event);
}
