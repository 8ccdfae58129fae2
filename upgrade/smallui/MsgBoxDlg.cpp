/*
 * Shows a skinned modal message box and returns the user's choice as a number. ShowMsgBox first
 * offers the request to an installed hook, whose answer replaces the window; otherwise it builds a
 * box from the current options, fills in text, icon and buttons, and runs it. Clicks, keys and
 * closing all meet in one method that records the result before the dialog ends. Hook and options
 * are shared by the whole program and unguarded, so they belong to the GUI thread.
 */
#include "MsgBoxDlg.h"

#include "CommonTool.h"
#include "QtText.h"
#include "SkinBtn.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace smallui {

namespace {

// Dialog units of the box's template at its System font: 2 pixels each way.
constexpr int kWidth = 187 * 2;
constexpr int kHeight = 102 * 2;

// Created on first use, so it can be set before main without depending on the order of static
// initialisation.
MsgBoxHook& Hook() {
    static MsgBoxHook hook;
    return hook;
}

MsgBoxOptions& Options() {
    static MsgBoxOptions options;
    return options;
}

QFont TextFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(10);
    return font;
}

// The window a box belongs to: the active one, else the program's visible window.
QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Minimised windows are passed over, as a box centred on one would have no visible owner;
        // with no match the box gets no parent and is centred on the primary screen.
        if (top->isVisible() && !top->isMinimized() && qobject_cast<QDialog*>(top) != nullptr) {
            return top;
        }
    }
    return nullptr;
}

} // namespace

// The frame is built from m_options, not from the moved-from parameter, so m_options must stay
// declared before m_frame in the class. The first button ends the box with 1, the second and the
// close button with 2.
CMsgBoxDlg::CMsgBoxDlg(QWidget* parent, MsgBoxOptions options)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_options(std::move(options)),
      m_frame(m_options.frame), m_btnFirst(new CSkinBtn(this)), m_btnSecond(new CSkinBtn(this)),
      m_btnClose(new CSkinBtn(this)) {
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringOf(m_options.productTitle));
    m_btnFirst->SetWindowText(u"确定");
    m_btnFirst->setGeometry(94 * 2, 84 * 2, 38 * 2, 14 * 2);
    m_btnSecond->SetWindowText(u"取消");
    m_btnSecond->setGeometry(142 * 2, 84 * 2, 38 * 2, 14 * 2);
    m_btnClose->setGeometry(168 * 2, 0, 19 * 2, 14 * 2);
    connect(m_btnFirst, &QPushButton::clicked, this, [this] { End(1); });
    connect(m_btnSecond, &QPushButton::clicked, this, [this] { End(2); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { End(2); });
    OnInitDialog();
}

CString CMsgBoxDlg::IconPicture(int iconKind) {
    switch (iconKind) {
    case 0:
    case 0x60:
        return u"\\skin2\\info.bmp";
    case 0x10:
        return u"\\skin2\\pass.bmp";
    case 0x20:
        return u"\\skin2\\question.bmp";
    case 0x30:
    case 0x40:
        return u"\\skin2\\warning.bmp";
    // An unknown kind shows no icon, and LayOutText then starts the text further left.
    default:
        return CString();
    }
}

void CMsgBoxDlg::OnInitDialog() {
    m_frame.LoadBackground();
    // The close button has no disabled picture of its own, so the normal one is passed again.
    m_btnClose->SetBitmaps(m_options.closeNormal, m_options.closeHover, m_options.closePressed,
                           m_options.closeNormal);
    for (CSkinBtn* button : {m_btnFirst, m_btnSecond}) {
        button->SetBitmaps(m_options.buttonNormal, m_options.buttonHover, m_options.buttonPressed,
                           m_options.buttonDisabled);
    }
}

// The caption is not used; the painted title comes from the options. Call this before DoModal,
// since the text and icon are read while painting.
void CMsgBoxDlg::SetContent(const CString&, const CString& text, int iconKind, int buttonSet) {
    m_strText = text;
    m_nButtonSet = buttonSet;
    const CString picture = IconPicture(iconKind);
    CCommonTool tool;
    m_icon =
        picture.IsEmpty() ? QImage() : CCommonTool::LoadImageAsBitmap(tool.GetAppPath() + picture);
    switch (buttonSet) {
    case 0:
        // The single button left is the second one, so a click on it returns 2 while Enter returns
        // 1. Callers of this set should not read the result as a yes or no.
        m_btnFirst->hide();
        m_btnSecond->SetWindowText(u"确 定");
        break;
    case 1:
        m_btnFirst->SetWindowText(u"确 定");
        m_btnSecond->SetWindowText(u"取 消");
        break;
    case 4:
        m_btnFirst->SetWindowText(u"是");
        m_btnSecond->SetWindowText(u"否");
        break;
    default:
        break; // the template's texts
    }
    update();
}

// Centres the box on a visible owner, else on the screen's free area, then pushes it back inside
// that area.
void CMsgBoxDlg::PlaceOverOwner() {
    QWidget* owner = parentWidget();
    QScreen* screen = owner != nullptr && owner->screen() != nullptr
                          ? owner->screen()
                          : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(owner != nullptr && owner->isVisible() ? owner->frameGeometry().center()
                                                            : area.center());
    if (area.isValid()) {
        // Wholly on the screen, also when the owner is near an edge.
        frame.moveLeft(std::clamp(frame.left(), area.left(),
                                  std::max(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

int CMsgBoxDlg::DoModal() {
    // Stays 0 if the event loop ends without passing through End.
    m_nResult = 0;
    PlaceOverOwner();
    // Above every window, another program's maximised one too, and given the focus.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Runs once exec has started the event loop; called directly, both would act on a window not
    // yet shown.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    exec();
    return m_nResult;
}

void CMsgBoxDlg::End(int result) {
    m_nResult = result;
    if (result == 1) {
        accept();
    } else {
        // Named with its class, because the override below calls End again and would recurse
        // without end.
        QDialog::reject();
    }
}

// Qt also calls this when the window is closed by the system, so that path returns 2 like the
// close button.
void CMsgBoxDlg::reject() {
    End(2);
}

void CMsgBoxDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        End(1); // the dialog's OK command, also while its button is hidden
        return;
    case Qt::Key_Escape:
        End(2);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CMsgBoxDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_drag.Press(*this, event->globalPosition().toPoint());
    }
}

void CMsgBoxDlg::mouseMoveEvent(QMouseEvent* event) {
    m_drag.Move(*this, event->globalPosition().toPoint());
}

void CMsgBoxDlg::mouseReleaseEvent(QMouseEvent*) {
    m_drag.Release();
}

// Centres the wrapped text vertically in the space above the buttons. Without an icon the 374 by
// 204 box leaves rows 41 to 155, 115 in all; a text 15 high has 100 free, moves in by 50 on both
// sides and takes rows 91 to 105.
QRect CMsgBoxDlg::LayOutText(QPainter& dc, const QRect& client) const {
    const int right = client.width();
    const int bottom = client.height();
    QRect rect(QPoint(m_icon.isNull() ? 15 : 90, 39), QPoint(right - 5, bottom - 47));
    rect.adjust(2, 2, -2, -2);
    const QRect measured =
        dc.boundingRect(QRect(rect.left(), rect.top(), rect.width(), 10000),
                        Qt::AlignHCenter | Qt::TextWordWrap, QStringOf(m_strText));
    const int free = rect.height() - measured.height();
    rect.adjust(0, free / 2, 0, -free / 2);
    const int half = bottom / 2;
    if (rect.top() > half) {
        rect.translate(0, rect.top() - half);
    }
    // A tall text grows upwards too, so it is moved down, clear of the close button.
    if (rect.top() < 30) {
        rect.translate(0, 35);
    }
    // Row 156 is the limit at height 204, just above the buttons, which start at 168; paintEvent
    // clips whatever text is left over.
    if (rect.bottom() > bottom - 48) {
        rect.setBottom(bottom - 48);
    }
    return rect;
}

void CMsgBoxDlg::paintEvent(QPaintEvent*) {
    QImage image = m_frame.Paint(*this, m_options.productTitle);
    {
        // The painter must be finished before the image is handed to CutShape and drawn, which the
        // block ensures.
        QPainter dc(&image);
        dc.setFont(TextFont());
        dc.setPen(ToQColor(m_options.textColor));
        m_textRect = LayOutText(dc, rect());
        dc.setClipRect(m_textRect);
        QString text = QStringOf(m_strText);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        dc.drawText(m_textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        // The icon lies left of the text rectangle and would be clipped away otherwise.
        dc.setClipping(false);
        if (!m_icon.isNull()) {
            // Centred 10 pixels above the middle: an icon 48 high starts at 102 - 24 - 10 = 68.
            const int y = height() / 2 - m_icon.height() / 2 - 10;
            CCommonTool::DrawBitmapAlpha(dc, m_icon, QRect(QPoint(20, y), m_icon.size()), kKeyColor,
                                         255);
        }
    }
    m_frame.CutShape(*this, image);
    QPainter(this).drawImage(0, 0, image);
    // Replaces the constructor's place for the button from the first paint on: 335 to the right
    // edge, 24 high.
    m_btnClose->setGeometry(width() - 39, 0, 39, 24);
}

// Returns the former hook so that a caller can put it back; an empty hook brings the real window
// back.
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook) {
    MsgBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

// Takes effect for boxes opened later, since each box keeps its own copy.
MsgBoxOptions SetMsgBoxOptions(MsgBoxOptions options) {
    MsgBoxOptions previous = Options();
    Options() = std::move(options);
    return previous;
}

int ShowMsgBox(const CString& caption, const CString& text, int iconKind, int buttonSet,
               QWidget* owner) {
    if (Hook()) {
        return Hook()(MsgBoxRequest{caption, text, iconKind, buttonSet});
    }
    // The owner may be a control inside a window; the box is attached to its top-level window.
    CMsgBoxDlg box(owner != nullptr ? owner->window() : BoxOwner(), Options());
    box.SetContent(caption, text, iconKind, buttonSet);
    return box.DoModal();
}

} // namespace smallui
