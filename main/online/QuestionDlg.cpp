// The question dialog's controls, its two views, its pictures and its keys.

#include "QuestionDlg.h"

#include "CommonTool.h"
#include "LayoutAnchor.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "WebSettings.h"
#include "WndSkin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

constexpr int kTipMs = 3000;
constexpr COLORREF kLineColour = 0x5A5A5A;
constexpr COLORREF kLinkColour = 0xB45514;

const char16_t* const kOsNames[] = {u"Windows7",     u"Windows Vista",
                                    u"Windows XP",   u"Windows 2003 Server",
                                    u"Windows 2000", u"Windows 98"};

CSkinBtn* NewTextLine(const char16_t* text, QWidget* parent) {
    auto* line = new CSkinBtn(parent);
    line->setText(QStringOf(CString(text)));
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

} // namespace

int ShowTimedMessage(const CString& caption, const CString& text, int milliseconds) {
    return ShowMsgBoxTimed(caption.GetString(), text.GetString(), MSGBOX_ICON_HINT,
                           MSGBOX_BUTTONS_OK, milliseconds, nullptr);
}

CQuestionDlg::CQuestionDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context), m_clock([] { return CTime::GetCurrentTime(); }) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_pHeadImage = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\QAHead.bmp");
    m_pForumImage = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\QA_BBS.bmp");
    m_btnHello = NewTextLine(u"您好！我们是Lumaro开发人员", this);
    m_btnWelcome = NewTextLine(u"欢迎您给我们提意见或者建议!", this);
    m_btnPromise = NewTextLine(u"我们会认真对待您的问题,并在8小时内为你服务", this);
    m_lblTitle = new CSkinLabel(QStringLiteral("标题"), this);
    m_editTitle = new CSkinEdit(this);
    m_lblContent = new CSkinLabel(QStringLiteral("内容"), this);
    m_editContent = new QPlainTextEdit(this);
    m_editContent->setTabChangesFocus(true);
    m_btnPosted = NewTextLine(u"您的问题已成功提交到论坛,", this);
    m_btnPostedHint = NewTextLine(u"或者点击主界面右上角\"论坛\"按钮", this);
    m_btnForumLink = NewTextLine(u"点此处访问论坛", this);
    m_btnSubmit = new CSkinBitmapButton(QStringLiteral("提交"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    m_cmbOs = new CSkinComboBox(this);
    m_lblOs = new CSkinLabel(QStringLiteral("系统"), this);
    m_balloon = new CPPToolTip(this);
    for (CSkinBitmapButton* button : {m_btnSubmit, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    m_editTitle->installEventFilter(this);
    m_editContent->installEventFilter(this);
    connect(m_btnSubmit, &QPushButton::clicked, this, &CQuestionDlg::OnSubmit);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnForumLink, &QPushButton::clicked, this, &CQuestionDlg::OnVisitForum);
    connect(m_editContent, &QPlainTextEdit::textChanged, this, &CQuestionDlg::OnContentChange);
}

CQuestionDlg::~CQuestionDlg() = default;

void CQuestionDlg::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock([] { return CTime::GetCurrentTime(); });
}

void CQuestionDlg::OnInitDialog() {
    if (m_bInitialised) {
        return;
    }
    m_bInitialised = true;
    setWindowTitle(QStringLiteral("我要提问题"));
    m_cmbOs->hide();
    m_balloon->SetAutoHideTime(kTipMs);

    for (CSkinBtn* line : {m_btnHello, m_btnWelcome, m_btnPromise, m_btnPosted, m_btnPostedHint}) {
        line->SetTextLeftAlign(TRUE);
        line->SetBtnCursor(nullptr);
        line->SetTextColors(kLineColour, kLineColour);
    }
    m_btnForumLink->setFont(SkinFont(12, 400, true));
    m_btnForumLink->SetFontStyle(0, TRUE);
    m_btnForumLink->SetTextLeftAlign(TRUE);
    m_btnForumLink->SetTextColors(kLinkColour, kLinkColour);
    const QCursor hand(Qt::PointingHandCursor);
    m_btnForumLink->SetBtnCursor(&hand);
    m_editTitle->setMaxLength(MaxTitle);

    FillOsList();

    m_editTitle->setFont(SkinFontNormal());
    m_editContent->setFont(SkinFontNormal());
    m_cmbOs->setFont(SkinFontNormal());
    m_cmbOs->hide();
    m_lblOs->hide();
    m_editTitle->SetMaxLength(TitleTyping);

    AttachWindowSkin(this, TRUE, TRUE);
    LayoutAttachBySize(this, m_btnHello, 105, 35, 330, 20);
    LayoutAttachBySize(this, m_btnWelcome, 105, 60, 330, 20);
    LayoutAttachBySize(this, m_btnPromise, 105, 85, 330, 20);
    LayoutAttachBySize(this, m_lblTitle, 15, 120, 35, 20);
    LayoutAttachBySize(this, m_editTitle, 50, 120, 420, 20);
    LayoutAttachBySize(this, m_lblContent, 15, 150, 35, 20);
    LayoutAttachBySize(this, m_editContent, 50, 150, 420, 95);
    LayoutAttachBySize(this, m_btnPosted, 25, 120, 160, 20);
    LayoutAttachBySize(this, m_btnPostedHint, 25, 145, 250, 20);
    LayoutAttachBySize(this, m_btnForumLink, 175, 120, 111, 22);
    LayoutAttachBySize(this, m_btnSubmit, -190, -34, 85, 24);
    LayoutAttachBySize(this, m_btnCancel, -95, -34, 85, 24);
    resize(Width, Height);
    LayoutApply(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ShowPostedView();
    m_editTitle->setFocus();
}

void CQuestionDlg::FillOsList() {
    for (const char16_t* name : kOsNames) {
        m_cmbOs->AddItem(CString(name), 0);
    }
    CString name;
    CString detail;
    CCommonTool::GetOsName(name, detail);
    name.Trim();
    if (name.IsEmpty()) {
        name = u"Windows XP";
    }
    int index = m_cmbOs->findText(QStringOf(name));
    if (index < 0) {
        index = m_cmbOs->AddItem(name, 0);
    }
    m_cmbOs->setCurrentIndex(index);
}

int CQuestionDlg::DoModal() {
    OnInitDialog();
    exec();
    return QDialog::Rejected;
}

void CQuestionDlg::ShowPostedView() {
    const bool posted = m_bPosted == 1;
    for (QWidget* widget :
         {static_cast<QWidget*>(m_lblTitle), static_cast<QWidget*>(m_editTitle),
          static_cast<QWidget*>(m_lblContent), static_cast<QWidget*>(m_editContent)}) {
        widget->setVisible(!posted);
    }
    for (CSkinBtn* line : {m_btnPosted, m_btnPostedHint, m_btnForumLink}) {
        line->setVisible(posted);
    }
    m_btnSubmit->setText(posted ? QStringLiteral("继续提问") : QStringLiteral("提交"));
    m_btnSubmit->setEnabled(true);
}

void CQuestionDlg::ShowTip(QWidget* box, const CString& text) {
    m_balloon->ShowHelpTooltip(text, box->mapToGlobal(QPoint(10, 5)));
}

void CQuestionDlg::OnContentChange() {
    if (m_editContent->toPlainText().size() > MaxContent) {
        QString text = m_editContent->toPlainText().left(MaxContent);
        m_editContent->setPlainText(text);
        m_editContent->moveCursor(QTextCursor::End);
    }
    if (m_editTitle->text().size() > 5 && m_editContent->toPlainText().size() > 10) {
        m_btnSubmit->setEnabled(true);
    }
}

void CQuestionDlg::OnVisitForum() {
    CCommonTool::OpenUrl(CWebSettings::GetForumHost() + u"/forum.php?mod=forumdisplay&fid=587");
}

LRESULT CQuestionDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT) {
        return OnSkinPaint(wParam, lParam);
    }
    return 0;
}

LRESULT CQuestionDlg::OnSkinPaint(WPARAM wParam, LPARAM) {
    auto* dc = reinterpret_cast<QPainter*>(wParam);
    if (dc == nullptr) {
        return 1;
    }
    if (m_pHeadImage != nullptr) {
        m_pHeadImage->DrawTransparentAt(dc, 25, 35);
    }
    if (m_bPosted == 1 && m_pForumImage != nullptr) {
        m_pForumImage->DrawTransparentAt(dc, 75, 188);
    }
    return 1;
}

bool CQuestionDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            return true; // the dialog ends only through "取消"
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_btnSubmit) {
                OnSubmit();
                return true;
            }
            if (watched == m_editContent) {
                if ((key->modifiers() & Qt::ControlModifier) != 0) {
                    OnSubmit();
                    return true;
                }
                return false; // a new line in the content
            }
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CQuestionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
