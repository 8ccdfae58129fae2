#include "SmsSendDlg.h"

#include "AddressBookDlg.h"
#include "ColorRef.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "GsmModem.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SmsWorkShare.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

constexpr int kHintMs = 3000;
constexpr int kRegisterHintDelayMs = 1000;
constexpr int kBalanceDelayMs = 1000;
constexpr int kBalanceAfterLoginMs = 500;
constexpr COLORREF kBackground = 0xFAFAFA;
constexpr COLORREF kStatusRed = RGB(0xFF, 0, 0);
constexpr COLORREF kNoteText = RGB(0, 0, 0);
constexpr const char16_t* kRecipientsHint =
    u"请输入接收短信的手机号码，群发时用逗号(\",\")或分号(\";\")分隔号码";

CSmsSendDlg::MemberRegRunner& MemberRegRunnerSlot() {
    static CSmsSendDlg::MemberRegRunner runner;
    return runner;
}

} // namespace

void CSmsSendDlg::SetMemberRegRunner(MemberRegRunner runner) {
    MemberRegRunnerSlot() = std::move(runner);
}

CSmsSendDlg::CSmsSendDlg(CPageContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint),
      m_context(context) {
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_share = std::make_shared<CSmsWorkShare>(this);
    m_radioModem = new CGrapRadioBox(this);
    m_radioModem->setText(QStringLiteral("通过运营商通道发短信"));
    m_radioWeb = new CGrapRadioBox(this);
    m_radioWeb->setText(QStringLiteral("通过Ardnet平台发短信"));
    m_btnBalanceCaption = new CSkinBtn(this);
    m_btnBalanceCaption->setText(QStringLiteral("您的Ardnet账户余额："));
    m_btnBalance = new CSkinBtn(this);
    m_btnBalance->setText(QStringLiteral("0.00元"));
    m_btnModemNote1 = new CSkinBtn(this);
    m_btnModemNote1->setText(
        QStringLiteral("收费说明：1、上网卡套餐内含100条免费短信，超出部分按0.1元每条收取；"));
    m_btnModemNote2 = new CSkinBtn(this);
    m_btnModemNote2->setText(
        QStringLiteral("          2、套餐余额查询，请编辑短信“CXYE”到10010。"));
    m_btnWebNote = new CSkinBtn(this);
    m_btnWebNote->setText(QStringLiteral("收费说明：每条8分钱，65个字/条，详情请察看"));
    m_btnAgreement = new CSkinBtn(this);
    m_btnAgreement->setText(QStringLiteral("用户协议"));
    m_lblRecipients = new CSkinLabel(QStringLiteral("接收号码："), this);
    m_editRecipients = new CSkinEdit(this);
    m_btnAddressBook = new CSkinBitmapButton(QStringLiteral("通讯录"), this);
    m_lblContent = new CSkinLabel(QStringLiteral("发送内容："), this);
    m_editContent = new QPlainTextEdit(this);
    m_btnStatus = new CSkinBtn(this);
    m_lblSign = new CSkinLabel(QStringLiteral("短信签名："), this);
    m_editSign = new CSkinEdit(this);
    m_chkSign = new CGrapChexBox(this);
    m_chkSign->setText(QStringLiteral("发送签名"));
    m_btnSend = new CSkinBtn(this);
    m_btnSend->setText(QStringLiteral("发送"));
    m_btnMin = new CSkinBtn(this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);

    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    connect(m_radioModem, &QPushButton::clicked, this, [this] { ChooseChannel(true); });
    connect(m_radioWeb, &QPushButton::clicked, this, [this] { ChooseChannel(false); });
    connect(m_btnBalanceCaption, &QPushButton::clicked, this, &CSmsSendDlg::OnRegister);
    connect(m_btnAgreement, &QPushButton::clicked, this, &CSmsSendDlg::OnAgreement);
    connect(m_btnAddressBook, &QPushButton::clicked, this, &CSmsSendDlg::OnAddressBook);
    connect(m_editContent, &QPlainTextEdit::textChanged, this, &CSmsSendDlg::OnContentChanged);
    connect(m_editSign, &QLineEdit::textChanged, this, [this] { UpdateCharCount(); });
    connect(m_chkSign, &QPushButton::clicked, this, &CSmsSendDlg::OnSignCheck);
    connect(m_btnSend, &QPushButton::clicked, this, &CSmsSendDlg::OnBtnSend);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_btnClose, &QPushButton::clicked, this, &CSmsSendDlg::OnHide);
    OnInitDialog();
}

CSmsSendDlg::~CSmsSendDlg() {
    // The context may be gone already: only the work is stopped here.
    StopWork();
}

void CSmsSendDlg::OnInitDialog() {
    CString caption;
    caption.Format(u"%s-发送手机短信", CString(u"Lumaro"));
    setWindowTitle(QStringOf(caption));
    m_pModem = CGsmModem::Instance();

    const CString folder = CSkinPaint::GetAppPath();
    m_imgFrame = CSkinPaint::KeyOut(
        CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\standard\\windowbk.bmp"), SKIN_KEY_COLOR);
    m_imgPhone = CSkinPaint::LoadImageAsBitmap(folder + u"\\Skin2\\sms_mobile.bmp");
    m_btnMin->SetBitmaps(folder + u"\\Skin2\\main\\btn_min_normal.bmp",
                         folder + u"\\Skin2\\main\\btn_min_on.bmp",
                         folder + u"\\Skin2\\main\\btn_min_press.bmp",
                         folder + u"\\Skin2\\main\\btn_min_normal.bmp");
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\main\\btn_close_normal.bmp",
                           folder + u"\\Skin2\\main\\btn_close_on.bmp",
                           folder + u"\\Skin2\\main\\btn_close_press.bmp",
                           folder + u"\\Skin2\\main\\btn_close_normal.bmp");
    m_btnSend->SetBitmaps(folder + u"\\Skin2\\dialog\\btn_l_normal.bmp",
                          folder + u"\\Skin2\\dialog\\btn_l_on.bmp",
                          folder + u"\\Skin2\\dialog\\btn_l_press.bmp",
                          folder + u"\\Skin2\\dialog\\btn_l_disable.bmp");
    m_btnSend->SetToolTipText(u"发送短信[CTRL+ENTER]");
    m_editRecipients->SetHintText(kRecipientsHint);
    for (QWidget* edit :
         std::initializer_list<QWidget*>{m_editRecipients, m_editContent, m_editSign}) {
        edit->setFont(SkinFontNormal());
    }
    m_editSign->SetMaxLength(kMaxSign);
    m_editContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editContent->setTabChangesFocus(true);
    m_editContent->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B2B2B2; "
                                                "background: white; color: #3C3C3C; }"));

    // The notes and the status line are text, not buttons.
    for (CSkinBtn* note : {m_btnModemNote1, m_btnModemNote2, m_btnWebNote}) {
        note->SetTextLeftAlign(TRUE);
        note->SetTextColors(kNoteText, kNoteText);
        note->SetBtnCursor(nullptr);
        note->setFocusPolicy(Qt::NoFocus);
    }
    m_btnStatus->SetTextLeftAlign(TRUE);
    m_btnStatus->SetTextColors(kStatusRed, kStatusRed);
    m_btnStatus->SetBtnCursor(nullptr);
    m_btnStatus->setFocusPolicy(Qt::NoFocus);
    m_btnBalance->SetTextLeftAlign(TRUE);
    m_btnBalance->SetBtnCursor(nullptr);
    m_btnBalance->setFocusPolicy(Qt::NoFocus);
    m_btnBalanceCaption->SetTextLeftAlign(TRUE);
    m_btnAgreement->SetFontStyle(100, TRUE);
    m_btnMin->setFocusPolicy(Qt::NoFocus); // the close button takes Enter when focused
    for (CGrapChexBox* box :
         std::initializer_list<CGrapChexBox*>{m_radioModem, m_radioWeb, m_chkSign}) {
        box->SetBkColor(kBackground);
    }

    m_context.GetOnlineAccount(m_strOnlineUser, m_strOnlinePwd);
    if (!m_strOnlineUser.IsEmpty() && m_strOnlinePwd.IsEmpty()) {
        // The main window keeps no password: the stored one is opened for the sends.
        m_strOnlinePwd = m_sysBll.GetOnlineUserPassword(m_context.m_db, m_strOnlineUser);
    }
    ShowAccountState(false);
    m_chkSign->SetCheck(1);
    m_balloon->SetAutoHideTime(kHintMs);
    CreateLayout();
    ApplyChannelView();
}

void CSmsSendDlg::CreateLayout() {
    LayoutAttachBySize(this, m_radioModem, 100, 40, 170, 20);
    LayoutAttachBySize(this, m_radioWeb, 280, 40, 170, 20);
    LayoutAttachBySize(this, m_btnBalanceCaption, 100, 66, 132, 20);
    LayoutAttachBySize(this, m_btnBalance, 232, 66, 100, 20);
    LayoutAttach(this, m_btnModemNote1, 100, 92, -10, 110);
    LayoutAttach(this, m_btnModemNote2, 100, 110, -10, 128);
    LayoutAttachBySize(this, m_btnWebNote, 100, 92, 264, 18);
    LayoutAttachBySize(this, m_btnAgreement, 364, 92, 56, 18);
    LayoutAttachBySize(this, m_lblRecipients, 30, 146, 70, 20);
    LayoutAttach(this, m_editRecipients, 100, 143, -100, 167);
    LayoutAttach(this, m_btnAddressBook, -90, 143, -20, 167);
    LayoutAttachBySize(this, m_lblContent, 30, 180, 70, 20);
    LayoutAttach(this, m_btnStatus, 100, 180, -20, 200);
    LayoutAttach(this, m_editContent, 30, 204, -20, -96);
    LayoutAttach(this, m_lblSign, 30, -82, 100, -62);
    LayoutAttach(this, m_editSign, 100, -85, 260, -61);
    LayoutAttach(this, m_chkSign, 272, -82, 360, -62);
    LayoutAttach(this, m_btnSend, -100, -42, -20, -18);
    LayoutAttachBySize(this, m_btnClose, -34, 0, 34, 24);
    LayoutAttachBySize(this, m_btnMin, -64, 0, 30, 24);
    LayoutApply(this);
}

void CSmsSendDlg::ShowAccountState(bool newLogin) {
    if (m_strOnlineUser.IsEmpty()) {
        m_btnBalance->hide();
        m_btnBalanceCaption->setText(QStringLiteral("立即注册账号"));
        m_btnBalanceCaption->SetFontStyle(0, TRUE);
        QCursor hand(Qt::PointingHandCursor);
        m_btnBalanceCaption->SetBtnCursor(&hand);
        QTimer::singleShot(kRegisterHintDelayMs, this, &CSmsSendDlg::ShowRegisterHint);
        return;
    }
    m_btnBalanceCaption->setText(newLogin ? QStringLiteral("您的账户余额：")
                                          : QStringLiteral("您的Ardnet账户余额："));
    m_btnBalanceCaption->SetFontStyle(0, FALSE);
    m_btnBalanceCaption->SetBtnCursor(nullptr);
    m_btnBalance->show();
    QTimer::singleShot(newLogin ? kBalanceAfterLoginMs : kBalanceDelayMs, this,
                       &CSmsSendDlg::StartBalanceQuery);
    if (!newLogin || Sign().IsEmpty()) {
        const CString sign = m_sysBll.GetSMSSign(m_context.m_db);
        if (!sign.IsEmpty()) {
            m_editSign->setText(QStringOf(sign.Left(kMaxSign)));
        }
    }
}

void CSmsSendDlg::ClearInput() {
    m_editRecipients->setText(QString());
    m_editContent->clear();
    m_editSign->setText(QString());
    m_chkSign->SetCheck(1);
    m_editRecipients->setFocus();
}

void CSmsSendDlg::ApplyChannelView() {
    const bool modem = m_nModemAvailable != 0;
    m_radioModem->setVisible(modem);
    m_radioWeb->setVisible(modem);
    ChooseChannel(modem);
}

void CSmsSendDlg::ChooseChannel(bool modem) {
    m_radioModem->SetCheck(modem ? 1 : 0);
    m_radioWeb->SetCheck(modem ? 0 : 1);
    m_btnModemNote1->setVisible(modem);
    m_btnModemNote2->setVisible(modem);
    m_btnWebNote->setVisible(!modem);
    m_btnAgreement->setVisible(!modem);
}

void CSmsSendDlg::OnContentChanged() {
    const QString text = m_editContent->toPlainText();
    if (text.size() > kMaxContent) {
        m_editContent->setPlainText(text.left(kMaxContent));
        m_editContent->moveCursor(QTextCursor::End);
        return;
    }
    if (text.isEmpty()) {
        SetStatus(CString());
        return;
    }
    UpdateCharCount();
}

void CSmsSendDlg::OnSignCheck() {
    m_chkSign->SetCheck(m_chkSign->GetCheck() != 0 ? 0 : 1);
    UpdateCharCount();
}

void CSmsSendDlg::UpdateCharCount() {
    const CString content = Content();
    if (content.IsEmpty()) {
        return;
    }
    const int count = CountChars(content, Sign(), m_chkSign->GetCheck() != 0);
    const int messages = (count + kCharsPerSms - 1) / kCharsPerSms;
    CString text;
    text.Format(u"共%d字符(%d条)", count, messages);
    SetStatus(text);
}

void CSmsSendDlg::SetStatus(const CString& text) {
    m_btnStatus->setText(QStringOf(text));
}

CString CSmsSendDlg::Recipients() const {
    return m_editRecipients->GetWindowText();
}

CString CSmsSendDlg::Content() const {
    return CStringOf(m_editContent->toPlainText());
}

CString CSmsSendDlg::Sign() const {
    return m_editSign->GetWindowText();
}

void CSmsSendDlg::ShowHint(QWidget* control, const CString& text, int dx, int dy) {
    m_balloon->ShowHelpTooltip(text, control->mapToGlobal(QPoint(dx, dy)));
}

void CSmsSendDlg::ShowRegisterHint() {
    if (m_strOnlineUser.IsEmpty() && isVisible()) {
        ShowHint(m_btnBalanceCaption, u"发送短信功能需要Ardnet账号！请点这里立即注册.", 5, 5);
    }
}

void CSmsSendDlg::OnAddressBook() {
    m_balloon->HideHint();
    hide();
    CAddressBookDlg book(m_context, nullptr);
    if (book.DoModal() == QDialog::Accepted && !book.m_strSelectedNumbers.IsEmpty()) {
        const CString typed = m_editRecipients->IsHintLook() ? CString() : Recipients();
        m_editRecipients->setText(QStringOf(MergeRecipients(typed, book.m_strSelectedNumbers)));
    }
    ShowKeepingChannel();
    raise();
    activateWindow();
}

void CSmsSendDlg::OnRegister() {
    if (!m_strOnlineUser.IsEmpty()) {
        return;
    }
    m_balloon->HideHint();
    MemberRegRunner& runner = MemberRegRunnerSlot();
    if (!runner) {
        ShowMsgBox(u"提示", u"注册与登录：该功能尚未提供", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK,
                   this);
        return;
    }
    CString account;
    CString password;
    const bool success = runner(m_context, account, password);
    raise();
    activateWindow();
    if (!success || account.IsEmpty()) {
        return;
    }
    m_strOnlineUser = account;
    m_strOnlinePwd = password;
    ShowAccountState(true);
}

void CSmsSendDlg::OnAgreement() {
    ShellOpen(CSkinPaint::GetAppPath() + u"\\协议.txt");
}

void CSmsSendDlg::OnHide() {
    m_balloon->HideHint();
    hide();
    if (IsBusy()) {
        return; // a worker still runs: the selection stays for it
    }
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        m_customerBll.ClearSelect(m_context.m_db);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSmsSendDlg::OnHide() %s", e.errorMessage());
    }
}

void CSmsSendDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bDetectPending) {
        m_bDetectPending = false;
        StartDetection();
    }
    if (!m_bKeepChannel) {
        ApplyChannelView();
    }
}

void CSmsSendDlg::ShowKeepingChannel() {
    m_bKeepChannel = m_nModemAvailable != 0;
    show();
    m_bKeepChannel = false;
}

void CSmsSendDlg::closeEvent(QCloseEvent* event) {
    // The window's close only hides it, from the title bar too.
    event->ignore();
    OnHide();
}

bool CSmsSendDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        m_balloon->HideHint();
    }
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_editContent) {
        if ((key->modifiers() & Qt::ControlModifier) == 0) {
            return false; // a new line
        }
        if (m_btnSend->isEnabled()) {
            OnBtnSend();
        }
        return true;
    }
    if (watched == m_btnSend) {
        if (m_btnSend->isEnabled()) {
            OnBtnSend();
        }
    } else if (watched == m_btnClose) {
        OnHide();
    }
    return true;
}

void CSmsSendDlg::keyPressEvent(QKeyEvent* event) {
    // Neither Esc nor Enter closes the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSmsSendDlg::mousePressEvent(QMouseEvent* event) {
    m_balloon->HideHint();
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CSmsSendDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
    QDialog::mouseMoveEvent(event);
}

void CSmsSendDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

void CSmsSendDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect client = rect();
    dc.fillRect(client, ToQColor(kBackground));
    if (!m_imgFrame.isNull()) {
        // A 25-pixel top band with its corners kept, 2-pixel sides, a 10-pixel bottom band.
        const int sw = m_imgFrame.width();
        const int sh = m_imgFrame.height();
        const int w = client.width();
        const int h = client.height();
        const int corner = std::min(25, sw / 2);
        auto band = [&](int ySrc, int hSrc, int y, int hDest) {
            CSkinPaint::DrawBitmapPart(dc, 0, y, corner, hDest, m_imgFrame, 0, ySrc, corner, hSrc);
            CSkinPaint::DrawBitmapPart(dc, corner, y, w - 2 * corner, hDest, m_imgFrame, corner,
                                       ySrc, sw - 2 * corner, hSrc);
            CSkinPaint::DrawBitmapPart(dc, w - corner, y, corner, hDest, m_imgFrame, sw - corner,
                                       ySrc, corner, hSrc);
        };
        band(0, 25, 0, 25);
        band(sh - 10, 10, h - 10, 10);
        CSkinPaint::DrawBitmapPart(dc, 0, 25, 2, h - 35, m_imgFrame, 0, 25, 2, sh - 35);
        CSkinPaint::DrawBitmapPart(dc, w - 2, 25, 2, h - 35, m_imgFrame, sw - 2, 25, 2, sh - 35);
    }
    if (!m_imgPhone.isNull()) {
        CSkinPaint::DrawBitmapAlpha(dc, m_imgPhone, QRect(31, 50, 48, 48), SKIN_KEY_COLOR, 255);
    }
    dc.setFont(SkinFont(13));
    dc.setPen(ToQColor(SKIN_TEXT_COLOR));
    const QRect title(32, 7, std::max(0, client.width() - 120 - 32), 13);
    dc.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                dc.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, title.width()));
}
