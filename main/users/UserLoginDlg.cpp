#include "UserLoginDlg.h"

#include "CapsLockState.h"
#include "CommonTool.h"
#include "FindPasswordDlg.h"
#include "GrapChexBox.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SysBLL.h"
#include "TrayMenuHook.h"
#include "UserSecrets.h"
#include "WindowTimer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

constexpr UINT_PTR TIMER_CHECKBOX = 1; // repaint the check box after a user change
constexpr UINT_PTR TIMER_HINT = 2;     // the hint check after opening and after Caps Lock

constexpr const char16_t* BACKGROUND_PICTURE = u"\\skin2\\main\\loginwnd.bmp";
constexpr const char16_t* FRAME_PICTURE = u"\\Skin2\\seach_price.bmp";
constexpr const char16_t* HINT_WRONG_PASSWORD = u"密码错误！请确认用户身份和密码是否正确?";
constexpr const char16_t* HINT_EMPTY_PASSWORD = u"初始密码为空！请直接点击“登录”按钮。";
constexpr const char16_t* HINT_CAPS_LOCK = u"键盘为Caps Lock大写状态！";
constexpr const char16_t* HINT_DATABASE = u"数据库未正常关闭，请退出并重新运行程序！";
constexpr QRgb KEY_COLOUR = 0xFF00FF;
constexpr int FRAME_LEFT = 107;
constexpr int FRAME_TOP_USER = 143;
constexpr int FRAME_TOP_PASSWORD = 175;
constexpr int FRAME_CAP_WIDTH = 30;
constexpr int CORNER_SIZE = 3;

CString SkinPath(const char16_t* relative) {
    CCommonTool tool;
    return tool.GetAppPath() + relative;
}

// The user list: an editable box whose drop-down button is the skin's arrow picture,
// drawn with its key colour left out.
class CLoginUserBox : public QComboBox {
public:
    explicit CLoginUserBox(QWidget* parent) : QComboBox(parent) {
        CSkinImageCache* cache = CSkinImageCache::GetInstance();
        m_arrow = cache->GetImage(CString(u"\\Skin2\\dropdown.bmp"));
        m_arrowHover = cache->GetImage(CString(u"\\Skin2\\dropdown_on.bmp"));
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QComboBox::paintEvent(event);
        CSkinImage* arrow = underMouse() ? m_arrowHover : m_arrow;
        if (arrow == nullptr || arrow->GetWidth() <= 0) {
            return;
        }
        QPainter dc(this);
        const int x = width() - arrow->GetWidth();
        const int y = (height() - arrow->GetHeight()) / 2;
        arrow->DrawTransparentAt(&dc, x, y);
    }

private:
    CSkinImage* m_arrow; // Pictures of the cache, not owned.
    CSkinImage* m_arrowHover;
};

} // namespace

CUserLoginDlg::CUserLoginDlg(CppSQLite3DB& db, CppSQLite3DB& dbWeb, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_db(db), m_dbWeb(dbWeb) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowMinimizeButtonHint);
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    m_imgBack = cache->GetImage(CString(BACKGROUND_PICTURE));
    m_imgFrame = cache->GetImage(CString(FRAME_PICTURE));
    m_font = SkinFont(12, 400);
    CreateControls();
    OnInitDialog();
}

CUserLoginDlg::~CUserLoginDlg() {
    RemoveTrayIcon();
    CSkinImageCache::GetInstance()->RemoveImage(CString(BACKGROUND_PICTURE));
}

int CUserLoginDlg::DoModal() {
    // A local loop instead of exec(): hiding the dialog into the tray must not end it.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    loop.exec();
    return result();
}

void CUserLoginDlg::CreateControls() {
    m_cmbUser = new CLoginUserBox(this);
    m_cmbUser->setEditable(true);
    m_cmbUser->setInsertPolicy(QComboBox::NoInsert);
    m_editPassword = new QLineEdit(this);
    m_chkRemember = new CGrapChexBox(this);
    m_chkRemember->setText(QStringLiteral("记住密码"));
    m_btnLogin = new CSkinBitmapButton(QStringLiteral("登  录"), this);
    m_btnFindPassword = new CSkinBtn(this);
    m_btnFindPassword->setText(QStringLiteral("找回密码"));
    CString hint = u"初始密码为";
    hint += LOGIN_INITIAL_PASSWORD;
    hint += u"，请及时修改！";
    m_lblHint = new CSkinLabel(QStringOf(hint), this);
    m_lblHint->hide();
    m_btnClose = new CSkinBtn(this);
    m_btnMin = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    // The captions of the two fields are part of the background picture.
    m_cmbUser->setAccessibleDescription(QStringLiteral("用户名"));
    m_editPassword->setAccessibleName(QStringLiteral("密码"));
    m_btnClose->setAccessibleName(QStringLiteral("关闭"));
    m_btnMin->setAccessibleName(QStringLiteral("最小化"));

    // Enter anywhere logs in; no button takes it as a default button.
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnLogin), static_cast<QPushButton*>(m_btnFindPassword),
          static_cast<QPushButton*>(m_chkRemember), static_cast<QPushButton*>(m_btnClose),
          static_cast<QPushButton*>(m_btnMin)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    m_editPassword->installEventFilter(this);
    m_cmbUser->installEventFilter(this);
    m_cmbUser->lineEdit()->installEventFilter(this);

    connect(m_btnLogin, &QPushButton::clicked, this, &CUserLoginDlg::OnButtonLogin);
    connect(m_editPassword, &QLineEdit::textChanged, this, &CUserLoginDlg::OnPasswordChanged);
    connect(m_btnClose, &QPushButton::clicked, this, &CUserLoginDlg::ExitFromLogin);
    connect(m_btnMin, &QPushButton::clicked, this, &CUserLoginDlg::MinimizeToTray);
    connect(m_btnFindPassword, &QPushButton::clicked, this, &CUserLoginDlg::OnFindPassword);
    connect(m_chkRemember, &QPushButton::clicked, this, [this]() { m_chkRemember->ToggleCheck(); });
}

void CUserLoginDlg::StyleControls() {
    m_lblHint->SetTextColor(0x0066FF);
    // The box sits on the window's picture, not on a dialog-grey face.
    m_chkRemember->SetBkColor(CGrapChexBox::NoBackground);
    m_chkRemember->SetTextColors(0x3C3C3C, 0xFA0000);
    m_cmbUser->setFont(SkinFontNormal());
    m_editPassword->setFont(SkinFontNormal());
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_cmbUser->setStyleSheet(
        QStringLiteral("QComboBox { border: 1px solid #FFFFFF; background: #FFFFFF;"
                       " color: #3C3C3C; padding: 0 2px; }"
                       "QComboBox:hover { border: 1px solid #FFFFFF; }"
                       "QComboBox::drop-down { border: none; width: 18px; }"
                       "QComboBox::down-arrow { image: none; }"));
    m_editPassword->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; background: #FFFFFF; color: #3C3C3C;"
                       " lineedit-password-character: 9679; padding: 0 2px; }"));
    m_btnClose->SetBitmaps(SkinPath(u"\\Skin2\\login\\login_btn_close_normal.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_over.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_down.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_normal.bmp"));
    m_btnMin->SetBitmaps(SkinPath(u"\\Skin2\\login\\login_btn_min-normal.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-over.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-down.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-normal.bmp"));
    m_lblHint->setFont(m_font);
    m_btnFindPassword->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnFindPassword->hide();
}

void CUserLoginDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro-用户登录"));
    int lastUserID = 0;
    try {
        lastUserID = _wtoi(m_sysBll.GetSysSettingForCString(m_db, LOGIN_LASTUSER_KEY, u""));
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserLoginDlg::OnInitDialog() %s", e.errorMessage());
    }
    StyleControls();
    LoadUsers();
    m_nSelUser = 0;
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (m_users[i].id == lastUserID) {
            m_nSelUser = static_cast<int>(i);
        }
    }
    if (!m_users.empty()) {
        const UserEntry& selected = m_users[static_cast<size_t>(m_nSelUser)];
        CString password;
        if (selected.remember == 1 && OpenRememberedPassword(selected.id, password)) {
            m_editPassword->setText(QStringOf(password));
            m_chkRemember->SetCheck(1);
            UserSecrets::WipeText(password);
        }
        // The store keeps hashes only, so the legacy initial password is recognised by
        // verifying it, not by reading the stored one.
        if (m_sysBll.ValidateLogin2(m_db, selected.name, LOGIN_INITIAL_PASSWORD)) {
            m_lblHint->show();
        } else {
            m_lblHint->hide();
        }
    }
    m_btnFindPassword->setVisible(m_nSelUser <= 0);
    m_cmbUser->setCurrentIndex(std::max(m_nSelUser, 0));
    connect(m_cmbUser, &QComboBox::currentIndexChanged, this, &CUserLoginDlg::OnSelchangeUser);

    m_editPassword->setMaxLength(20);
    m_editPassword->selectAll();
    m_editPassword->setFocus();

    setFixedSize(Width, Height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(Width / 2, Height / 2));
    }
    SetTimer(this, TIMER_HINT, 200);
    PlaceControls();
}

void CUserLoginDlg::LoadUsers() {
    m_users.clear();
    CppSQLite3Query query = m_sysBll.GetLocalUsers(m_db, 0);
    try {
        for (; !query.eof(); query.nextRow()) {
            UserEntry entry;
            entry.name = CString(query.getStringField(u"UserName"));
            entry.id = query.getIntField(u"ID", 0);
            entry.remember = query.getIntField(u"IsRemPwd", 0);
            m_users.push_back(entry);
            m_cmbUser->addItem(QStringOf(entry.name));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserLoginDlg::LoadUsers() %s", e.errorMessage());
    }
}

void CUserLoginDlg::PlaceControls() {
    LayoutAttachBySize(this, m_btnClose, -35, 0, 35, 24);
    LayoutAttachBySize(this, m_btnMin, -67, 0, 32, 24);
    LayoutAttachBySize(this, m_cmbUser, 110, 144, 188, 18);
    LayoutAttachBySize(this, m_editPassword, 110, 178, 188, 18);
    LayoutAttachBySize(this, m_chkRemember, 107, 206, 100, 15);
    LayoutAttachBySize(this, m_btnFindPassword, 220, 206, 100, 15);
    LayoutAttachBySize(this, m_lblHint, 63, 226, 240, 15);
    LayoutAttachBySize(this, m_btnLogin, -95, -34, 80, 24);
    LayoutApply(this);
}

const CUserLoginDlg::UserEntry* CUserLoginDlg::FindUser(const CString& name) const {
    for (const UserEntry& entry : m_users) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void CUserLoginDlg::OnSelchangeUser() {
    m_nSelUser = m_cmbUser->currentIndex();
    const CString name = CStringOf(m_cmbUser->currentText());
    if (const UserEntry* entry = FindUser(name)) {
        CString password;
        if (entry->remember == 1 && OpenRememberedPassword(entry->id, password)) {
            m_editPassword->setText(QStringOf(password));
            UserSecrets::WipeText(password);
        } else {
            m_editPassword->clear();
        }
        m_chkRemember->SetCheck(entry->remember == 1 ? 1 : 0);
        try {
            if (m_sysBll.IsPwdEmpty(m_db, name)) {
                ShowHint(HINT_EMPTY_PASSWORD, 10000);
            } else {
                m_lblHint->hide();
                m_btnFindPassword->show();
                m_balloon->HideHint();
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CUserLoginDlg::OnSelchangeUser() %s", e.errorMessage());
        }
    }
    m_btnFindPassword->setVisible(m_nSelUser == 0);
    SetTimer(this, TIMER_CHECKBOX, 100);
}

void CUserLoginDlg::CheckEmptyPasswordHint() {
    if (!m_editPassword->text().isEmpty()) {
        return;
    }
    if (IsCapsLockOn()) {
        ShowHint(HINT_CAPS_LOCK);
        m_bCapsHint = true;
        return;
    }
    try {
        if (m_sysBll.IsPwdEmpty(m_db, CStringOf(m_cmbUser->currentText()))) {
            ShowHint(HINT_EMPTY_PASSWORD, 10000);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserLoginDlg::CheckEmptyPasswordHint() %s", e.errorMessage());
    }
}

void CUserLoginDlg::OnTimer(UINT_PTR id) {
    KillTimer(this, id);
    if (id == TIMER_CHECKBOX) {
        m_chkRemember->update();
    } else if (id == TIMER_HINT) {
        CheckEmptyPasswordHint();
    }
}

void CUserLoginDlg::ShowHint(const CString& text, int autoHideMs) {
    // 5 px right of the password box's left edge, 10 px above its bottom edge.
    const QRect box = m_editPassword->geometry();
    const QPoint point = mapToGlobal(QPoint(box.left() + 5, box.bottom() + 1 - 10));
    m_balloon->ShowHint(text, point, autoHideMs);
}

void CUserLoginDlg::ShowDbErrorHint() {
    const QRect button = m_btnLogin->geometry();
    m_balloon->ShowHint(HINT_DATABASE, mapToGlobal(QPoint(button.left(), button.top() - 30)));
}

void CUserLoginDlg::OnButtonLogin() {
    CString name = CStringOf(m_cmbUser->currentText());
    CString password = CStringOf(m_editPassword->text());
    const int remember = m_chkRemember->GetCheck();
    try {
        int userID = -1;
        bool admin = false;
        m_bLoginResult = m_sysBll.ValidateLogin(m_db, name, password, userID, admin, remember);
        if (m_bLoginResult) {
            CSysBLL::GetSafeString(name);
            m_strUserName = name;
            m_strUserID.Format(u"%d", userID);
            m_bIsAdmin = admin;
            m_sysBll.UpdateSysSetting(m_db, LOGIN_LASTUSER_KEY, m_strUserID);
            StoreRememberedPassword(userID, password, remember == 1);
            UserSecrets::WipeText(password);
            m_balloon->HideHint();
            accept();
            return;
        }
        ShowHint(HINT_WRONG_PASSWORD);
        m_editPassword->setFocus();
        m_editPassword->selectAll();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserLoginDlg::OnButtonLogin() %s", e.errorMessage());
        ShowDbErrorHint();
    } catch (const std::exception&) {
        WriteLogLine(u"CUserLoginDlg::OnButtonLogin() 未知异常.");
        ShowDbErrorHint();
    }
    UserSecrets::WipeText(password);
}

bool CUserLoginDlg::OpenRememberedPassword(int userID, CString& password) {
    CString sealed;
    try {
        sealed = m_sysBll.GetSysSettingForCString(m_db, LOGIN_SECRET_KEY, u"");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CUserLoginDlg::OpenRememberedPassword() %s", e.errorMessage());
        return false;
    }
    if (sealed.IsEmpty()) {
        return false;
    }
    CString secret;
    CString reason;
    if (!UserSecrets::OpenSecret(sealed, secret, reason)) {
        WriteLogFormat(u"CUserLoginDlg: 记住的密码无法读取 %s", reason);
        return false;
    }
    const int split = secret.Find(u'\n');
    CString owner;
    owner.Format(u"%d", userID);
    const bool mine = split > 0 && secret.Left(split) == owner;
    if (mine) {
        password = secret.Mid(split + 1);
    }
    UserSecrets::WipeText(secret);
    return mine;
}

void CUserLoginDlg::StoreRememberedPassword(int userID, const CString& password, bool remember) {
    CString owner;
    owner.Format(u"%d", userID);
    if (remember) {
        CString secret = owner + u"\n" + password;
        CString sealed;
        CString reason;
        const bool ok = UserSecrets::SealSecret(secret, sealed, reason);
        UserSecrets::WipeText(secret);
        if (!ok) {
            WriteLogFormat(u"CUserLoginDlg: 记住密码失败 %s", reason);
            return;
        }
        m_sysBll.UpdateSysSetting(m_db, LOGIN_SECRET_KEY, sealed);
        return;
    }
    // Forget the credential when it is this user's; another user's stays remembered.
    CString kept;
    if (OpenRememberedPassword(userID, kept)) {
        UserSecrets::WipeText(kept);
        m_sysBll.UpdateSysSetting(m_db, LOGIN_SECRET_KEY, u"");
    }
}

void CUserLoginDlg::OnFindPassword() {
    if (m_onFindPassword) {
        m_onFindPassword();
    } else {
        RunFindPassword(m_db, m_dbWeb, this);
    }
}

void CUserLoginDlg::ExitFromLogin() {
    RemoveTrayIcon();
    reject();
}

void CUserLoginDlg::MinimizeToTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized(); // no tray on this desktop
        return;
    }
    if (m_trayIcon == nullptr) {
        m_trayIcon = new QSystemTrayIcon(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull() && m_imgBack->GetHBitmap() != nullptr) {
            icon = QIcon(QPixmap::fromImage(m_imgBack->GetHBitmap()->scaled(16, 16)));
        }
        m_trayIcon->setIcon(icon);
        m_trayIcon->setToolTip(QStringLiteral("Lumaro"));
        auto* menu = new QMenu(this);
        QAction* show = menu->addAction(QStringLiteral("显示主界面"));
        menu->addSeparator();
        QAction* quit = menu->addAction(QStringLiteral("退    出"));
        connect(menu, &QMenu::aboutToShow, this, [this, show, quit]() {
            show->setEnabled(!isVisible() || isMinimized());
            QWidget* modal = QApplication::activeModalWidget();
            quit->setEnabled(modal == nullptr || modal == this || modal->parentWidget() != this);
        });
        connect(show, &QAction::triggered, this, &CUserLoginDlg::ShowFromTray);
        connect(quit, &QAction::triggered, this, &CUserLoginDlg::ExitFromLogin);
        m_trayMenu = menu; // tracked with the mouse hook, see OnTrayMenu
        connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Context) {
                        OnTrayMenu();
                        return;
                    }
                    if (reason != QSystemTrayIcon::DoubleClick) {
                        return;
                    }
                    if (!isVisible() || isMinimized()) {
                        ShowFromTray();
                    } else {
                        hide();
                    }
                });
    }
    m_trayIcon->show();
    hide();
}

void CUserLoginDlg::OnTrayMenu() {
    if (m_trayMenu != nullptr) {
        TrackTrayMenu(*m_trayMenu, QCursor::pos(), this);
    }
}

void CUserLoginDlg::ShowFromTray() {
    showNormal();
    raise();
    activateWindow();
    RemoveTrayIcon();
}

void CUserLoginDlg::RemoveTrayIcon() {
    if (m_trayIcon != nullptr) {
        m_trayIcon->hide();
    }
}

void CUserLoginDlg::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(KEY_COLOUR);
    {
        QPainter dc(&buffer);
        m_imgBack->Draw(&dc, 0, 0);
        dc.setFont(m_font);
        dc.setPen(QColor(0x17, 0x1E, 0x0E)); // colour reference 0x0E1E17
        dc.drawText(QRect(63, 148, 44, 17), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QStringLiteral("操作员"));
        dc.drawText(QRect(63, 180, 44, 17), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QStringLiteral("密码"));
        // The picture is the main window's 181-pixel search bar: its caps stay, its middle
        // stretches to frame each box with the same margin on both sides.
        if (const QImage* frame = m_imgFrame->GetHBitmap()) {
            for (const QWidget* box :
                 {static_cast<QWidget*>(m_cmbUser), static_cast<QWidget*>(m_editPassword)}) {
                const int top = box == m_cmbUser ? FRAME_TOP_USER : FRAME_TOP_PASSWORD;
                const int margin = box->x() - FRAME_LEFT;
                const QRect dest(FRAME_LEFT, top, box->width() + 2 * margin, frame->height());
                CCommonTool::DrawBitmapHorz3Alpha(dc, *frame, dest, KEY_COLOUR, 255,
                                                  FRAME_CAP_WIDTH);
            }
        }
    }
    // The key-coloured pixels of the four corners are cut out of the window.
    QRegion region(rect());
    for (int y = 0; y < CORNER_SIZE && y < height(); ++y) {
        for (int x = 0; x < CORNER_SIZE && x < width(); ++x) {
            const QPoint corners[] = {{x, y},
                                      {width() - 1 - x, y},
                                      {x, height() - 1 - y},
                                      {width() - 1 - x, height() - 1 - y}};
            for (const QPoint& point : corners) {
                if ((buffer.pixel(point) & 0xFFFFFF) == KEY_COLOUR) {
                    region -= QRegion(point.x(), point.y(), 1, 1);
                }
            }
        }
    }
    if (mask() != region) {
        setMask(region);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void CUserLoginDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    update();
}

void CUserLoginDlg::OnPasswordChanged(const QString& text) {
    if (text.isEmpty() && m_bCapsHint && IsCapsLockOn()) {
        ShowHint(HINT_CAPS_LOCK);
    }
}

bool CUserLoginDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock && watched == m_editPassword && IsCapsLockOn()) {
            SetTimer(this, TIMER_HINT, 500);
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnButtonLogin();
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CUserLoginDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnButtonLogin();
        return;
    }
    // Esc reaches QDialog: reject, the login is cancelled.
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void CUserLoginDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}

void CUserLoginDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
    CMessageWindow<QDialog>::mouseMoveEvent(event);
}

void CUserLoginDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    CMessageWindow<QDialog>::mouseReleaseEvent(event);
}
