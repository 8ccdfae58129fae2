#include "FindPasswordDlg.h"

#include "LayoutAnchor.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PostMailRequest.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "WebSettings.h"
#include "WindowTimer.h"
#include "WndSkin.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr const char16_t* kProduct = u"Lumaro";
constexpr int kHintMs = 5000;

CString Paragraph(const CString& text) {
    return u"<p class=MsoNormal><span style='font-size:10.0pt;font-family:宋体;color:black'>" +
           text + u"</span></p>\r\n";
}

// Mail text is HTML: the user names go in as text, never as markup.
CString HtmlText(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'<') {
            out += u"&lt;";
        } else if (ch == u'>') {
            out += u"&gt;";
        } else if (ch == u'&') {
            out += u"&amp;";
        } else if (ch == u'\n') {
            out += u"<br>\r\n";
        } else if (ch != u'\r') {
            out += ch;
        }
    }
    return out;
}

} // namespace

CFindPasswordDlg::CFindPasswordDlg(CppSQLite3DB& db, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_db(db) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_imgInfo = CSkinImageCache::GetInstance()->GetImage(u"\\Skin2\\info.bmp");
    m_lblEmail = new CSkinBtn(this);
    m_lblEmail->setText(QStringLiteral("请输入您的电子邮箱："));
    m_lblEmail->setFocusPolicy(Qt::NoFocus);
    m_editEmail = new CSkinEdit(this);
    m_btnFind = new CSkinBitmapButton(QStringLiteral("找回密码"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    m_balloon = new CPPToolTip(this);
    for (CSkinBitmapButton* button : {m_btnFind, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    m_editEmail->installEventFilter(this);
    connect(m_btnFind, &QPushButton::clicked, this, &CFindPasswordDlg::SendPasswordMail);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CFindPasswordDlg::~CFindPasswordDlg() {
    KillTimer(this, CloseTimerId);
}

void CFindPasswordDlg::OnInitDialog() {
    setWindowTitle(QStringOf(CString(kProduct) + u"-找回登录密码"));
    m_editEmail->setFont(SkinFontNormal());
    m_balloon->SetAutoHideTime(kHintMs);
    AttachWindowSkin(this, TRUE, FALSE);
    LayoutAttachBySize(this, m_lblEmail, 120, 60, 120, 20);
    LayoutAttachBySize(this, m_editEmail, 120, 90, 200, 20);
    LayoutAttachBySize(this, m_btnFind, -190, -34, 80, 24);
    LayoutAttachBySize(this, m_btnCancel, -95, -34, 80, 24);
    LayoutApply(this);
    m_editEmail->setFocus();
}

int CFindPasswordDlg::DoModal() {
    exec();
    return QDialog::Rejected;
}

void CFindPasswordDlg::ShowHint(const CString& text) {
    const QPoint point = m_editEmail->mapToGlobal(QPoint(5, m_editEmail->height() - 10));
    m_balloon->ShowHint(text, point, kHintMs);
}

CString CFindPasswordDlg::BuildMailText(const CString& passwordList) {
    CString contact = CWebSettings::GetString(u"ServiceContact", u"Lumaro客服中心");
    CString html =
        u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
        u"<style>p.MsoNormal{margin:0cm;font-size:10.0pt;font-family:宋体;color:black}"
        u"</style></head><body lang=ZH-CN>\r\n";
    CString line;
    line.Format(u"尊敬的%s用户：", kProduct);
    html += Paragraph(line);
    html += Paragraph(u"您好！");
    line.Format(u"您的%s登陆密码如下：", kProduct);
    html += Paragraph(line);
    html += Paragraph(HtmlText(passwordList) + u" 。");
    html += Paragraph(u"请您使用以上密码登录，并及时在“系统”菜单中修改密码。如有疑问，请联系" +
                      HtmlText(contact) + u"。");
    html += Paragraph(u"&nbsp;");
    html += Paragraph(u"此邮件为系统自动发送，请不要回复！");
    html += u"</body></html>";
    return html;
}

bool CFindPasswordDlg::PostMailRequest(const CString& to, const CString& subject,
                                       const CString& text, const CString& cc) {
    return ::PostMailRequest(to, subject, text, cc);
}

void CFindPasswordDlg::SendPasswordMail() {
    if (!m_btnFind->isEnabled()) {
        return; // a failed request is not tried again in this run
    }
    m_balloon->HideHint();
    const CString address = CStringOf(m_editEmail->text());
    if (m_sysBll.ValidateSafeEmail(m_db, address) != 1) {
        ShowHint(u"您输入的邮箱不正确！");
        m_editEmail->clear();
        m_editEmail->setFocus();
        return;
    }
    m_btnFind->setEnabled(false);
    const CString subject = CString(kProduct) + u"客服中心！";
    // The business logic makes the passwords and stores their hashes only after the mail
    // went out; the list exists only for the mail.
    const int result = m_sysBll.GetUserPsw(m_db, [&](const CString& passwordList) {
        return PostMailRequest(address, subject, BuildMailText(passwordList), CString());
    });
    if (result == 1) {
        ShowHint(u"密码已发送到您的邮箱，请及时查收！");
        SetTimer(this, CloseTimerId, CloseTimerMs);
        m_bCloseTimer = true;
    } else {
        ShowHint(u"找回密码失败，请联系客户服务中心解决问题！");
    }
}

void CFindPasswordDlg::OnTimer(UINT_PTR id) {
    if (id == CloseTimerId) {
        KillTimer(this, CloseTimerId);
        m_bCloseTimer = false;
        m_balloon->HideHint();
        reject();
    }
}

LRESULT CFindPasswordDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_SKIN_PAINTCONTENT) {
        return 0;
    }
    if (auto* dc = reinterpret_cast<QPainter*>(wParam); dc != nullptr && m_imgInfo != nullptr) {
        m_imgInfo->DrawTransparentAt(dc, 30, 60);
    }
    return 1;
}

bool CFindPasswordDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SendPasswordMail();
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CFindPasswordDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SendPasswordMail();
        return;
    }
    // Esc reaches QDialog and closes.
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void RunFindPassword(CppSQLite3DB& db, CppSQLite3DB& dbWeb, QWidget* parent) {
    CSysBLL sysBll;
    sysBll.AddOperateInfo(dbWeb, u"303");
    CFindPasswordDlg dialog(db, parent);
    dialog.DoModal();
}
