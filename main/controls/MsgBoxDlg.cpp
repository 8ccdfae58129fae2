/*
 * Shows the skinned modal message box and turns the way it ends into a small result code.
 * ShowMsgBox passes to ShowMsgBoxTimed, which lets a hook answer first, declines to open a box off
 * the UI thread, and otherwise builds a CMsgBoxDlg, fills it through SetContent and runs DoModal.
 * Each ending stores its code in m_nResult before the dialog closes. ShowPlatformMessage sits on
 * top: it translates platform flags and results and moves the call to the UI thread when needed.
 * The hook is shared between threads under g_hookMutex.
 */
#include "MsgBoxDlg.h"

#include "MessageBox.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "WindowTimer.h"
#include "WndSkin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>

#include <iostream>
#include <mutex>

namespace {

constexpr UINT_PTR kAutoCloseTimer = 1;

std::mutex g_hookMutex;

// Made on first use, so it exists however early a hook is set. Touch it only with g_hookMutex
// held.
MsgBoxHook& Hook() {
    static MsgBoxHook hook;
    return hook;
}

const char16_t* IconPicture(int iconKind) {
    switch (iconKind) {
    case 0:
    case 96:
        return u"\\Skin2\\info.bmp";
    case 16:
        return u"\\Skin2\\pass.bmp";
    case 32:
        return u"\\Skin2\\question.bmp";
    case 48:
    case 64:
        return u"\\Skin2\\warning.bmp";
    default:
        // No picture: m_icon stays null and the text starts further left.
        return nullptr;
    }
}

} // namespace

CMsgBoxDlg::CMsgBoxDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setFont(SkinFont(12, 400));
    resize(DefaultWidth, DefaultHeight);
    // Made in tab order: the OK button is the first tab stop.
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnOK), static_cast<QPushButton*>(m_btnCancel),
          static_cast<QPushButton*>(m_btnClose)}) {
        // Otherwise Qt would let Enter click the focused or default button, past the rule in
        // eventFilter.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    connect(m_btnOK, &QPushButton::clicked, this, [this]() { OnOK(); });
    // m_nButtonSet is read at the click, because SetContent fills it only after this connection is
    // made.
    connect(m_btnCancel, &QPushButton::clicked, this, [this]() {
        // The single button of set 0 sits in the Cancel place and ends as OK does.
        if (m_nButtonSet == MSGBOX_BUTTONS_OK) {
            OnOK();
        } else {
            OnCancel();
        }
    });
    connect(m_btnClose, &QPushButton::clicked, this, [this]() { OnCloseButton(); });
    // Needed here because Qt holds back the resize event of a hidden widget until it is shown.
    PlaceButtons();
}

CMsgBoxDlg::~CMsgBoxDlg() = default;

void CMsgBoxDlg::SetContent(const CString& caption, const CString& text, int iconKind,
                            int buttonSet, int autoCloseMs) {
    m_nAutoCloseMs = autoCloseMs;
    m_strText = text;
    m_nButtonSet = buttonSet;
    if (!caption.IsEmpty()) {
        m_strTitle = caption;
    }
    // Cleared first, so that a kind without a picture does not keep an earlier icon.
    m_icon = QImage();
    if (const char16_t* picture = IconPicture(iconKind)) {
        m_icon = CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() + picture);
    }
}

void CMsgBoxDlg::SetButtonTexts() {
    switch (m_nButtonSet) {
    case MSGBOX_BUTTONS_OK:
        // The Cancel button stays in the corner and becomes the only answer; its click handler and
        // EnterTarget know about the swap.
        m_btnOK->hide();
        m_btnCancel->setText(QStringLiteral("确 定"));
        break;
    case MSGBOX_BUTTONS_OKCANCEL:
        m_btnOK->setText(QStringLiteral("确 定"));
        m_btnCancel->setText(QStringLiteral("取 消"));
        break;
    case MSGBOX_BUTTONS_YESNO:
        m_btnOK->setText(QStringLiteral("是"));
        m_btnCancel->setText(QStringLiteral("否"));
        break;
    default:
        break;
    }
}

bool CMsgBoxDlg::OnInitDialog() {
    // DoModal and showEvent both test this flag, so the setup and its timer start run once,
    // whichever comes first.
    m_bInitialised = true;
    setWindowTitle(QStringOf(m_strTitle));
    // The painted text is what a screen reader reads out with the title.
    setAccessibleDescription(QStringOf(m_strText));
    m_btnClose->setAccessibleName(QStringLiteral("关闭"));
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\skin2\\standard\\close_normal.bmp",
                           folder + u"\\skin2\\standard\\close_over.bmp",
                           folder + u"\\skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    SetButtonTexts();
    if (m_nAutoCloseMs > 0) {
        SetTimer(this, kAutoCloseTimer, static_cast<UINT>(m_nAutoCloseMs));
        // A timed box cannot be answered early with these two; the close button and Esc still end
        // it.
        m_btnOK->setEnabled(false);
        m_btnCancel->setEnabled(false);
    }
    // The box's own close button stands in for the frame's.
    AttachWindowSkin(this, TRUE, TRUE);
    PlaceButtons();
    return true;
}

int CMsgBoxDlg::DoModal() {
    if (!m_bInitialised) {
        OnInitDialog();
    }
    exec();
    // exec() gives 0 for every rejection, which would mix up Cancel, the close button and
    // MSGBOX_RESULT_FAILED.
    return m_nResult;
}

QWidget* CMsgBoxDlg::EnterTarget() const {
    return m_nButtonSet == MSGBOX_BUTTONS_OK ? static_cast<QWidget*>(m_btnCancel)
                                             : static_cast<QWidget*>(m_btnOK);
}

void CMsgBoxDlg::showEvent(QShowEvent* event) {
    // Covers a box shown without DoModal.
    if (!m_bInitialised) {
        OnInitDialog();
    }
    CMessageWindow<QDialog>::showEvent(event);
    QWidget* first = EnterTarget();
    // In a timed box the target is disabled, so no button is given the focus here.
    if (first->isEnabled()) {
        first->setFocus(Qt::TabFocusReason);
    }
}

// Anchors the buttons to the right and bottom edges. At 360 by 160, Cancel spans x 265 to 345 from
// y 126, OK starts at x 170, and the close button at x 322.
void CMsgBoxDlg::PlaceButtons() {
    const int w = width();
    const int h = height();
    m_btnCancel->setGeometry(w - 95, h - 34, 80, 24);
    m_btnOK->setGeometry(w - 190, h - 34, 80, 24);
    m_btnClose->setGeometry(w - 38, 0, 38, 24);
}

void CMsgBoxDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    PlaceButtons();
}

void CMsgBoxDlg::OnOK() {
    accept();
}

void CMsgBoxDlg::OnCancel() {
    reject();
}

void CMsgBoxDlg::OnCloseButton() {
    m_nResult = MSGBOX_RESULT_CLOSED;
    // Calls the base directly: the overridden reject() would replace the 8 with 2.
    QDialog::reject();
}

void CMsgBoxDlg::accept() {
    m_nResult = MSGBOX_RESULT_OK;
    QDialog::accept();
}

// Overridden so that Esc, which QDialog turns into a reject() call, also leaves a result.
void CMsgBoxDlg::reject() {
    m_nResult = MSGBOX_RESULT_CANCEL;
    QDialog::reject();
}

void CMsgBoxDlg::OnTimer(UINT_PTR id) {
    if (id == kAutoCloseTimer) {
        // Stopped before the box ends, so that no later tick calls OnOK again. Running out counts
        // as OK, and so as Yes in a Yes/No box.
        KillTimer(this, kAutoCloseTimer);
        OnOK();
    }
}

bool CMsgBoxDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is OK only on the OK button; it never presses the focused button.
            if (watched == EnterTarget()) {
                OnOK();
            }
            // Swallowed on the other buttons too, so that Enter on Cancel or the close button does
            // nothing.
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CMsgBoxDlg::keyPressEvent(QKeyEvent* event) {
    // Enter that reaches the box itself, such as when no button has the focus, is dropped before
    // QDialog can act on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Esc ends the box through reject, with 2.
    CMessageWindow<QDialog>::keyPressEvent(event);
}

LRESULT CMsgBoxDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The message carries pointers in its parameters: the painter in wParam and the client
    // rectangle in lParam. Both must be present before they are dereferenced.
    if (message == WM_SKIN_PAINTCONTENT && wParam != 0 && lParam != 0) {
        OnPaintContent(*reinterpret_cast<QPainter*>(wParam),
                       *reinterpret_cast<const QRect*>(lParam));
        return 1;
    }
    return 0;
}

// Centres the text vertically between title and buttons, then draws the icon. At 360 by 160 the
// text area runs from 41 to 111. Text 17 high gives shrink 26, so it is drawn from 67 to 85.
void CMsgBoxDlg::OnPaintContent(QPainter& dc, const QRect& client) {
    const int w = client.width();
    const int h = client.height();
    const QFont textFont = SkinFont(13, 400);
    const QFont oldFont = dc.font();
    dc.setFont(textFont);

    // Left, top, right, bottom as edges; shrunk by 2 on every side.
    int left = (m_icon.isNull() ? 15 : 90) + 2;
    int top = 39 + 2;
    const int right = w - 5 - 2;
    int bottom = h - 47 - 2;
    const QString text = QStringOf(m_strText);
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    const QRect measured = dc.boundingRect(QRect(left, top, right - left, bottom - top),
                                           Qt::AlignHCenter | Qt::TextWordWrap, text);
    // Negative when the text is taller than the area, which then grows both ways. Text 100 high
    // gives -15, so 26 to 126; the next two steps move that to 61 to 161 and cut it at 112, above
    // the buttons.
    const int shrink = ((bottom - top) - measured.height()) / 2;
    top += shrink;
    bottom -= shrink;
    if (top < 30) {
        top += 35;
        bottom += 35;
    }
    if (bottom > h - 48) {
        bottom = h - 48;
    }
    // QRect's two-point form includes its last corner, while right and bottom are exclusive edges,
    // hence the -1.
    m_textRect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    dc.save();
    // Cuts off overlong text; the save and restore around it keep the clip away from the icon.
    dc.setClipRect(m_textRect);
    dc.drawText(m_textRect, flags, text);
    dc.restore();
    dc.setFont(oldFont);

    if (!m_icon.isNull()) {
        const QSize size = CSkinPaint::GetBitmapSize(m_icon);
        // Sits 10 pixels above the middle: a picture 48 high in a box of 160 starts at y 46. Up to
        // 72 pixels of width fit before the text at x 92.
        const QRect iconRect(20, h / 2 - size.height() / 2 - 10, size.width(), size.height());
        CSkinPaint::DrawBitmapAlpha(dc, m_icon, iconRect, SKIN_KEY_COLOR, 255);
    }
}

MsgBoxHook SetMsgBoxHook(MsgBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    // The old hook goes back to the caller, who can set it again later; an empty hook turns the
    // real box back on.
    MsgBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int ShowMsgBox(LPCTSTR caption, LPCTSTR text, int iconKind, int buttonSet, QWidget* parent) {
    return ShowMsgBoxTimed(caption, text, iconKind, buttonSet, 0, parent);
}

int ShowMsgBoxTimed(LPCTSTR caption, LPCTSTR text, int iconKind, int buttonSet, int autoCloseMs,
                    QWidget* parent) {
    MsgBoxRequest request;
    request.caption = CString(caption != nullptr ? caption : u"");
    request.text = CString(text != nullptr ? text : u"");
    request.iconKind = iconKind;
    request.buttonSet = buttonSet;
    request.autoCloseMs = autoCloseMs;
    MsgBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        // Copied under the lock but called after it is released, so that a hook may itself call
        // SetMsgBoxHook or ShowMsgBox without deadlocking.
        hook = Hook();
    }
    // Comes before the thread check, so a hook answers even without a QApplication or on a worker
    // thread.
    if (hook) {
        return hook(request);
    }
    // The cast also yields null when there is no application at all, which keeps the second test
    // from dereferencing null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::cerr << "[message] no UI thread for the box: " << request.caption << ": "
                  << request.text << std::endl;
        return MSGBOX_RESULT_FAILED;
    }
    if (parent == nullptr) {
        parent = QApplication::activeWindow();
    }
    CMsgBoxDlg box(parent);
    box.SetContent(request.caption, request.text, iconKind, buttonSet, autoCloseMs);
    return box.DoModal();
}

namespace {

int ShowPlatformMessage(const CString& text, const CString& caption, UINT type) {
    // The low four bits select the buttons and the next four the icon: MB_YESNO with
    // MB_ICONQUESTION is 0x24, giving 4 and 0x20.
    const UINT buttons = type & 0xF;
    const UINT icon = type & 0xF0;
    int iconKind = MSGBOX_ICON_HINT;
    // Icon flags must be translated, not passed on: MB_ICONERROR is 16, which this box draws as
    // success.
    if (icon == MB_ICONERROR || icon == MB_ICONWARNING) {
        iconKind = MSGBOX_ICON_WARNING;
    } else if (icon == MB_ICONQUESTION) {
        iconKind = MSGBOX_ICON_QUESTION;
    }
    const bool yesNo = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
    int buttonSet = MSGBOX_BUTTONS_OK;
    if (yesNo) {
        buttonSet = MSGBOX_BUTTONS_YESNO;
    } else if (buttons == MB_OKCANCEL) {
        buttonSet = MSGBOX_BUTTONS_OKCANCEL;
    }

    int result = MSGBOX_RESULT_FAILED;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() != app->thread()) {
        // The business logic may report from a worker; the box belongs to the UI thread.
        QMetaObject::invokeMethod(
            app, [&]() { result = ShowMsgBox(caption, text, iconKind, buttonSet, nullptr); },
            Qt::BlockingQueuedConnection);
    } else {
        result = ShowMsgBox(caption, text, iconKind, buttonSet, nullptr);
    }

    // A plain notice has one outcome, however the box ended or even if it could not open.
    if (buttons == MB_OK) {
        return IDOK;
    }
    if (yesNo) {
        if (result == MSGBOX_RESULT_OK) {
            return IDYES;
        }
        // The box has no third button, so for MB_YESNOCANCEL its close button stands for Cancel. A
        // failed box gives IDNO, never IDYES.
        return result == MSGBOX_RESULT_CLOSED && buttons == MB_YESNOCANCEL ? IDCANCEL : IDNO;
    }
    return result == MSGBOX_RESULT_OK ? IDOK : IDCANCEL;
}

} // namespace

void InstallMsgBoxAsPlatformMessageBox() {
    SetMessageBoxHook(&ShowPlatformMessage);
}
