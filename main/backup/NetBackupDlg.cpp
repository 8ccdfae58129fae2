/*
 * Drives the cloud backup window: login, logout, the view for each account mode, progress display
 * and painting. A stored account starts a one-shot timer, AutoLogin signs in on a worker thread,
 * and OnAutoLoginDone takes the result back on the UI thread; a login through the panel arrives as
 * a message in OnAccountLoggedIn instead. Both store the token and the latest backup's data, then
 * refresh the status lines and the view. m_nMode selects what UpdateAccountView shows, so it must
 * be set before that call. On closing, the workers have to end before the kit is unloaded.
 */
#include "NetBackupDlg.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "KuaipanAccountDlg.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "NetBackupSettings.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SysBLL.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <exception>

namespace {

// The parent owns the button through Qt. The id is what lets CNetBackupDlg::Control find it later.
CSkinBtn* MakeSkinBtn(QWidget* parent, int id, const char16_t* text) {
    auto* button = new CSkinBtn(parent);
    button->setText(QStringOf(text));
    SetDlgCtrlID(button, id);
    return button;
}

QLabel* MakeLabel(QWidget* parent, int id, const char16_t* text) {
    auto* label = new QLabel(QStringOf(text), parent);
    label->setFont(SkinFontNormal());
    SetDlgCtrlID(label, id);
    return label;
}

// The four states' pictures: normal, hot, pressed, disabled.
void SetPictures(CSkinBtn* button, const char16_t* const (&pictures)[4]) {
    const CString folder = CSkinPaint::GetAppPath();
    button->SetBitmaps(folder + pictures[0], folder + pictures[1], folder + pictures[2],
                       folder + pictures[3]);
}

} // namespace

CNetBackupDlg::CNetBackupDlg(CPageContext& context, QObject* mainWindow, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_context(context), m_pMainWnd(mainWindow),
      m_service(context.m_db, context.m_dbWeb) {
    // Loaded before OnInitDialog can start the login timer, because AutoLogin calls through the
    // kit's function pointers.
    m_kit.Load();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    // The pictures carry no words: the buttons say what they do.
    m_btnBackup = MakeSkinBtn(this, IDC_NB_BACKUP, u"数据备份");
    m_btnRestore = MakeSkinBtn(this, IDC_NB_RESTORE, u"数据恢复");
    m_btnClose = MakeSkinBtn(this, IDC_NB_CLOSE, u"");
    m_btnCaption2 = MakeSkinBtn(this, IDC_NB_CAPTION2, u"");
    // Sample text; SetBackupStatusLines replaces it after a login, before UpdateAccountView shows
    // the label.
    m_lblReminder = MakeLabel(this, IDC_NB_REMINDER, u"您已经88天没有备份数据了");
    m_lblSlogan =
        MakeLabel(this, IDC_NB_SLOGAN, u"定期使用快盘备份数据，安全、方便，数据永不丢失！");
    m_lblLast = MakeLabel(this, IDC_NB_LAST, u"上一次备数时间是");
    m_lblAccount = MakeLabel(this, IDC_NB_ACCOUNT, u"");
    m_btnSwitch = MakeSkinBtn(this, IDC_NB_SWITCH, u"退出");
    m_lblStore = MakeLabel(this, IDC_NB_STORE, u"文件永久存储，随时查看！");
    m_btnDisk = MakeSkinBtn(this, IDC_NB_DISK, u"进入我的网盘");
    m_progress = new CSkinLabel(this);
    SetDlgCtrlID(m_progress, IDC_NB_PROGRESS);
    m_balloon = new CPPToolTip(this);
    connect(m_btnBackup, &QPushButton::clicked, this, [this] { OnBackupButton(); });
    connect(m_btnRestore, &QPushButton::clicked, this, [this] { OnRestoreButton(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnCloseButton(); });
    connect(m_btnSwitch, &QPushButton::clicked, this, [this] { OnAccountSwitch(); });
    connect(m_btnDisk, &QPushButton::clicked, this, [this] { OnOpenCloudDisk(); });
    // Must come last: it sets pictures, colours and positions on the children created above.
    OnInitDialog();
}

CNetBackupDlg::~CNetBackupDlg() {
    // Destroying a std::thread that is still joinable ends the program, and the workers use m_kit,
    // so they are joined before any member goes away.
    JoinWorkers();
    // OnCloseButton sets the handle to 0 once it has dealt with it, so a normal close does not
    // destroy it a second time here.
    if (m_hProgress != 0 && m_kit.pfnDestroyProgress != nullptr) {
        m_kit.pfnDestroyProgress(m_hProgress);
    }
    m_balloon->HideHint();
}

void CNetBackupDlg::JoinWorkers() {
    // Every kit call has its time-out, so both end within a bounded time.
    if (m_loginThread.joinable()) {
        m_loginThread.join();
    }
    if (m_transferThread.joinable()) {
        m_transferThread.join();
    }
}

void CNetBackupDlg::OnInitDialog() {
    setWindowTitle(QStringOf(CString(u"Lumaro") + u"-快盘数据备份/恢复"));
    const net_backup::AccountRecord record =
        net_backup::ParseAccountRecord(m_context.m_sysBll.GetKuaipanAccount(m_context.m_db));
    bool autoLogin = false;
    if (record.valid) {
        m_strAccount = record.account;
        m_strPassword = record.password;
        m_strState = record.state;
        // State "0" is what OnAccountSwitch stores on logout: the account is remembered but has to
        // log in by hand. Any other state logs in automatically.
        if (m_strState == u"0") {
            m_nMode = ModeLogin;
        } else {
            m_nMode = ModeAutoLogin;
            autoLogin = true;
            // The login starts from the event loop a second later, so the constructor returns
            // without waiting for the network.
            SetTimer(this, kAutoLoginTimer, 1000);
        }
    } else {
        m_nMode = ModeLogin;
    }
    m_pAccountDlg = new CKuaipanAccountDlg(this);
    m_pAccountDlg->hide();
    m_pAccountDlg->SetMode(autoLogin ? ModeAutoLogin : m_nMode);

    const char16_t* const backup[4] = {
        u"\\Skin2\\nubivault\\btn_Backup_1.bmp", u"\\Skin2\\nubivault\\btn_Backup_2.bmp",
        u"\\Skin2\\nubivault\\btn_Backup_3.bmp", u"\\Skin2\\nubivault\\btn_Backup_4.bmp"};
    const char16_t* const restore[4] = {
        u"\\Skin2\\nubivault\\btn_Restore_1.bmp", u"\\Skin2\\nubivault\\btn_Restore_2.bmp",
        u"\\Skin2\\nubivault\\btn_Restore_3.bmp", u"\\Skin2\\nubivault\\btn_Restore_4.bmp"};
    SetPictures(m_btnBackup, backup);
    SetPictures(m_btnRestore, restore);
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\skin2\\standard\\close_over.bmp",
                           folder + u"\\skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_btnCaption2->hide();
    QPalette reminder = m_lblReminder->palette();
    reminder.setColor(QPalette::WindowText, QColor(81, 81, 81));
    m_lblReminder->setPalette(reminder);
    QFont bold = SkinFontNormal();
    bold.setWeight(QFont::ExtraBold);
    m_lblReminder->setFont(bold);
    m_btnSwitch->SetTextColors(RGB(48, 158, 254), RGB(48, 158, 254));
    m_btnSwitch->setCursor(Qt::PointingHandCursor);
    m_btnDisk->SetTextColors(RGB(48, 158, 254), RGB(48, 158, 254));
    m_btnDisk->setCursor(Qt::PointingHandCursor);
    m_progress->SetDisplayMode(2, CString());
    m_progress->SetFontSize(12, 6, FALSE);
    m_progress->hide();
    m_background = CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\standard\\windowbk.bmp");
    Layout();
    UpdateAccountView();
}

void CNetBackupDlg::Layout() {
    m_btnClose->setGeometry(width() - 38 - 1, 1, 38, 24);
    m_btnCaption2->setGeometry(width() - 38 - 1 - 28, 1, 28, 24);
    m_lblReminder->setGeometry(40, 120, 500, 22);
    m_lblSlogan->setGeometry(40, 150, 500, 20);
    m_lblLast->setGeometry(40, 176, 500, 20);
    m_btnBackup->setGeometry(90, 220, 160, 52);
    m_btnRestore->setGeometry(330, 220, 160, 52);
    m_progress->setGeometry(40, 288, 500, 20);
    m_lblStore->setGeometry(40, 318, 220, 20);
    m_btnDisk->setGeometry(260, 316, 110, 24);
    m_lblAccount->setGeometry(300, 96, 210, 20);
    m_btnSwitch->setGeometry(512, 94, 60, 24);
    // Null once OnCloseButton has deleted the panel, and paintEvent can still call Layout after
    // that.
    if (m_pAccountDlg != nullptr) {
        m_pAccountDlg->setGeometry(1, 94, CKuaipanAccountDlg::kWidth, CKuaipanAccountDlg::kHeight);
    }
}

// Looks at direct children only, so controls inside the account panel are not found, and the panel
// itself is skipped even if its id matches. Gives nullptr for an unknown id.
QWidget* CNetBackupDlg::Control(int id) const {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(child) == id && child != m_pAccountDlg) {
            return child;
        }
    }
    return nullptr;
}

void CNetBackupDlg::SetCredentials(const CString& account, const CString& password) {
    m_strAccount = account;
    m_strPassword = password;
    // Any state but "0" makes OnInitDialog log in automatically once it is stored in the account
    // record.
    m_strState = u"1";
}

// Shows and hides the controls to match m_nMode without changing the mode. It hides the switch
// button outside ModeLoggedIn but does not show it again; the login handlers do that themselves.
void CNetBackupDlg::UpdateAccountView() {
    QWidget* status[] = {m_lblStore, m_btnDisk,   m_lblReminder, m_lblSlogan,
                         m_lblLast,  m_btnBackup, m_btnRestore};
    switch (m_nMode) {
    case ModeLogin:
    case ModeRegister:
        for (QWidget* w : status) {
            w->hide();
        }
        m_btnSwitch->hide();
        // In ModeRegister the account label keeps whatever visibility it had.
        if (m_nMode == ModeLogin) {
            m_lblAccount->hide();
        }
        if (m_pAccountDlg != nullptr) {
            m_pAccountDlg->SetMode(m_nMode);
            // Offers the last known account again, for instance after a logout or a failed
            // automatic login.
            m_pAccountDlg->SetLoginEmail(m_strAccount);
            m_pAccountDlg->show();
        }
        break;
    case ModeLoggedIn:
        for (QWidget* w : status) {
            w->show();
        }
        m_lblAccount->setText(QStringOf(m_strAccount));
        m_lblAccount->show();
        if (m_pAccountDlg != nullptr) {
            m_pAccountDlg->hide();
        }
        break;
    // Reached with ModeAutoLogin: everything belonging to an account stays hidden while the worker
    // is signing in.
    default:
        m_lblAccount->hide();
        m_btnSwitch->hide();
        for (QWidget* w : status) {
            w->hide();
        }
        if (m_pAccountDlg != nullptr) {
            m_pAccountDlg->SetMode(ModeAutoLogin);
        }
        break;
    }
}

void CNetBackupDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case kAutoLoginTimer:
        // The timer would repeat otherwise, and a second AutoLogin would assign to a thread that
        // is still joinable, which ends the program.
        KillTimer(this, kAutoLoginTimer);
        AutoLogin();
        break;
    case kSwitchTimer:
        KillTimer(this, kSwitchTimer);
        m_btnSwitch->show();
        break;
    case kProgressTimer: {
        if (m_kit.pfnQueryProgress == nullptr) {
            KillTimer(this, kProgressTimer);
            break;
        }
        m_progress->show();
        // A failed query is only logged; the percentage below then comes from whatever the three
        // values hold, and the next tick asks again.
        if (m_kit.pfnQueryProgress(m_hProgress, &m_dTotal, &m_dDone, &m_dRate) != XLIVE_OK) {
            WriteLogLine(u"进度查询失败... ");
        }
        // A total of 0 gives 0 percent instead of a division by zero. The cast cuts off fractions:
        // 512 of 2048 gives 25, and 1999 of 2000 gives 99, so 100 needs the full amount.
        const int percent = m_dTotal > 0 ? static_cast<int>(m_dDone / m_dTotal * 100) : 0;
        m_progress->SetProgress(percent);
        if (percent == 100) {
            KillTimer(this, kProgressTimer);
            WriteLogLine(m_bUpload ? u"快盘上传任务完成!" : u"快盘下载任务完成!");
            // Cleared after the log line above, which picks its text by this flag.
            m_bUpload = false;
            m_progress->hide();
            m_progress->SetProgress(0);
        }
        break;
    }
    case kRestartTimer:
        KillTimer(this, kRestartTimer);
        // Calls the base class directly, past the transfer check and cleanup in OnCloseButton; the
        // destructor still joins the workers and releases the progress handle.
        QDialog::reject();
        PostMessage(m_pMainWnd, WM_COMMAND, ID_MAIN_RESTART, 0);
        break;
    default:
        break;
    }
}

// Signs in on m_loginThread and hands the result to OnAutoLoginDone. The wait cursor set here is
// taken off there, so each call needs its matching report.
void CNetBackupDlg::AutoLogin() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The worker gets its own copies, so it does not read members that the UI thread may change
    // meanwhile.
    const CString account = m_strAccount;
    const CString password = m_strPassword;
    m_loginThread = std::thread([this, account, password] {
        // Preset to a failure, so a kit without a login function is reported as a failed login.
        XLIVE_RESULT result = XLIVE_E_INVALID_ARG;
        CString token;
        net_backup::LatestBackup latest;
        try {
            if (m_kit.pfnLogin != nullptr) {
                CBstr user(account.GetString());
                CBstr secret(password.GetString());
                CBstr device(net_backup_settings::DeviceId().GetString());
                CBstr client(u"XliveSDK");
                CBstr version(u"1.0.0.0");
                CBstr userId;
                CBstr tokenText;
                CBstr name;
                result = m_kit.pfnLogin(user.get(), secret.get(), device.get(), client.get(),
                                        version.get(), userId.out(), tokenText.out(), name.out());
                token = CString(tokenText.str().c_str());
            }
            if (result == XLIVE_OK && !token.IsEmpty()) {
                // Runs on the worker because it makes further kit calls. It uses the free
                // function, so the dialog's members stay untouched.
                latest = net_backup::FindLatestBackup(m_kit, token, CString());
            }
        } catch (const std::exception&) {
            WriteLogLine(u"登录快盘失败.");
            // Overrides a login that had succeeded: if the folder search throws, the whole sign-in
            // counts as failed. An exception leaving the thread function would end the program.
            result = XLIVE_E_SERVER;
        }
        // Queued, so the lambda runs in the dialog's own thread, where widgets may be touched. Qt
        // drops the call if the dialog has been destroyed by then.
        QMetaObject::invokeMethod(
            this, [this, result, token, latest] { OnAutoLoginDone(result, token, latest); },
            Qt::QueuedConnection);
    });
}

void CNetBackupDlg::OnAutoLoginDone(XLIVE_RESULT result, const CString& token,
                                    const net_backup::LatestBackup& latest) {
    if (m_loginThread.joinable()) {
        // The queued report is the worker's last step, so this wait is short. It also leaves the
        // thread object free for reuse.
        m_loginThread.join();
    }
    QApplication::restoreOverrideCursor();
    if (result != XLIVE_OK || token.IsEmpty()) {
        WriteLogLine(u"登录快盘失败");
        m_nMode = ModeLogin;
        // OnCloseButton may have joined the worker and deleted the panel before this queued report
        // is handled.
        if (m_pAccountDlg != nullptr) {
            m_pAccountDlg->hide();
        }
        UpdateAccountView();
        emit WorkerFinished();
        return;
    }
    m_nMode = ModeLoggedIn;
    m_strToken = token;
    // Both are empty when the folder holds no backup; the login still succeeds and the status
    // lines then say that nothing has been backed up.
    m_strLatestId = latest.id;
    m_strLastTime = latest.time;
    SetBackupStatusLines();
    if (!latest.name.IsEmpty()) {
        WriteLogLine(u"获取快盘文件信息成功.");
    }
    WriteLogLine(u"切换快盘模式.");
    if (m_pAccountDlg != nullptr) {
        m_pAccountDlg->hide();
    }
    WriteLogLine(u"切换快盘模式成功.");
    UpdateAccountView();
    WriteLogLine(u"登录快盘成功.");
    m_lblAccount->show();
    m_btnSwitch->setText(QStringOf(u"退 出"));
    m_btnSwitch->show();
    SetTimer(this, kSwitchTimer, 300);
    emit WorkerFinished();
}

void CNetBackupDlg::SetBackupStatusLines() {
    CString lastLine;
    CString reminderLine;
    net_backup::BackupStatusLines(m_strLastTime, CTime::GetCurrentTime(), lastLine, reminderLine);
    m_lblLast->setText(QStringOf(lastLine));
    m_lblReminder->setText(QStringOf(reminderLine));
}

// Takes over a login made in the panel. A null token returns 1 and changes nothing; a null account
// keeps the current one.
LRESULT CNetBackupDlg::OnAccountLoggedIn(const CString* token, const CString* account) {
    if (token == nullptr) {
        return 1;
    }
    if (!token->IsEmpty()) {
        WriteLogLine(u"正在切换模式....");
        // The order matters: FindLatestBackup reads m_strToken and fills m_strLastTime, which
        // SetBackupStatusLines then reads.
        m_strToken = *token;
        FindLatestBackup();
        SetBackupStatusLines();
        m_nMode = ModeLoggedIn;
        UpdateAccountView();
        WriteLogLine(u"切换模式成功!");
    }
    if (account != nullptr) {
        m_strAccount = *account;
    }
    // UpdateAccountView has already set this label, but from the previous account, so it is
    // written again with the new one.
    m_lblAccount->setText(QStringOf(m_strAccount));
    m_btnSwitch->setText(QStringOf(u"退 出"));
    m_lblAccount->show();
    m_btnSwitch->show();
    return 0;
}

CString CNetBackupDlg::GetParentID() {
    const CString id = net_backup::GetParentID(m_kit, m_strToken);
    // A failed request keeps the last good id in m_strParentId, while the caller still gets "".
    if (!id.IsEmpty()) {
        m_strParentId = id;
    }
    return id;
}

CString CNetBackupDlg::FindLatestBackup() {
    const net_backup::LatestBackup latest =
        net_backup::FindLatestBackup(m_kit, m_strToken, GetParentID());
    m_strLatestId = latest.id;
    m_strLastTime = latest.time;
    return latest.name;
}

// One handler for three moves: logged in goes to login (a logout), register goes back to login,
// and login goes to register.
void CNetBackupDlg::OnAccountSwitch() {
    if (m_pAccountDlg != nullptr) {
        m_pAccountDlg->HideBalloon();
    }
    m_progress->hide();
    switch (m_nMode) {
    case ModeAutoLogin:
        // Ignored while the automatic login is pending, since its report will set the mode itself.
        return;
    case ModeLoggedIn: {
        m_strState = u"0";
        // Saved with state "0", so the next opening fills in the account but does not log in. If
        // the password cannot be sealed, the record is empty and the stored one stays as it is.
        const CString record = net_backup::MakeAccountRecord(m_strAccount, m_strPassword, u"0");
        if (!record.IsEmpty()) {
            m_context.m_sysBll.SaveKuaipanAccount(m_context.m_db, record);
        }
        m_strToken.Empty();
        m_nMode = ModeLogin;
        UpdateAccountView();
        break;
    }
    case ModeRegister:
        m_nMode = ModeLogin;
        UpdateAccountView();
        break;
    default:
        m_nMode = ModeRegister;
        UpdateAccountView();
        break;
    }
    // paintEvent draws one header picture only in ModeLoggedIn, so a mode change needs a repaint.
    update();
}

void CNetBackupDlg::OnOpenCloudDisk() {
    // The token doubles as the sign of a login: OnAccountSwitch empties it, so after a logout the
    // home page opens.
    if (m_strToken.IsEmpty()) {
        CCommonTool::OpenUrl(net_backup_settings::HomePageUrl());
        return;
    }
    CCommonTool::OpenUrl(net_backup_settings::FilePageUrl() + u"/xweb/services/?type=file&sid=" +
                         m_strToken);
}

void CNetBackupDlg::OnCloseButton() {
    // Refuses to close during a transfer; the user gets a message and the dialog stays open.
    if (m_bTransfer) {
        ShowMsgBox(u"", m_bUpload ? u"正在备份数据！请稍候。" : u"正在恢复数据！请稍候。", 64,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    // Workers call into the kit, so they must have ended before the progress handle is destroyed
    // and the kit unloaded below.
    JoinWorkers();
    if (m_pAccountDlg != nullptr) {
        m_pAccountDlg->HideBalloon();
        delete m_pAccountDlg;
        // Layout, UpdateAccountView and OnAutoLoginDone test this pointer and may still run after
        // the close.
        m_pAccountDlg = nullptr;
    }
    if (m_hProgress != 0 && m_kit.pfnDestroyProgress != nullptr) {
        m_kit.pfnDestroyProgress(m_hProgress);
    }
    m_hProgress = 0;
    // Comes after pfnDestroyProgress, which is itself a function of the kit.
    m_kit.Unload();
    // The qualified call matters: the dialog's own reject leads back to this method and would
    // recurse.
    QDialog::reject();
}

void CNetBackupDlg::reject() {
    OnCloseButton(); // Escape and the window manager's close go the same way
}

void CNetBackupDlg::closeEvent(QCloseEvent* event) {
    if (m_bTransfer) {
        // The ignored event keeps the window open, and OnCloseButton then just shows the busy
        // message.
        event->ignore();
        OnCloseButton();
        return;
    }
    // For a visible dialog the base class calls reject, which brings the close to OnCloseButton
    // and its cleanup.
    QDialog::closeEvent(event);
}

void CNetBackupDlg::keyPressEvent(QKeyEvent* event) {
    // QDialog would otherwise turn Escape into reject and Enter into a click on the default
    // button, which could start an action by accident.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept(); // swallowed
        return;
    }
    QDialog::keyPressEvent(event);
}

void CNetBackupDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        // The frameless window has no title bar to drag, so a left press that reaches the dialog
        // itself moves it. The handle is null until the native window exists.
        windowHandle()->startSystemMove();
    }
    QDialog::mousePressEvent(event);
}

LRESULT CNetBackupDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KUAIPAN_LOGGEDIN:
        // Both parameters are pointers that are read during this call, so the sender must keep the
        // strings alive until it returns.
        return OnAccountLoggedIn(reinterpret_cast<const CString*>(wParam),
                                 reinterpret_cast<const CString*>(lParam));
    case WM_UPDATE_OPERATE_INFO:
        return OnUpdateOperateInfo(wParam, lParam);
    case WM_COMMAND:
        // Does the same as the switch button, so the mode can also be changed while that button is
        // hidden.
        if (wParam == static_cast<WPARAM>(IDC_NB_SWITCH)) {
            OnAccountSwitch();
        }
        return 0;
    default:
        return CMessageReceiver::OnMessage(message, wParam, lParam);
    }
}

LRESULT CNetBackupDlg::OnUpdateOperateInfo(WPARAM wParam, LPARAM /*lParam*/) {
    if (m_pMainWnd == nullptr) {
        WriteLogLine(u"更新功能操作信息失败！");
        return 0;
    }
    try {
        // wParam 0 reports a backup, any other value a restore. A failure is only logged and the
        // result is 0 either way, so the sender cannot tell.
        m_context.m_sysBll.AddOperateInfo(m_context.m_dbWeb, wParam == 0 ? u"425" : u"426");
    } catch (const std::exception&) {
        WriteLogLine(wParam == 0 ? u"更新备份功能操作信息失败！" : u"更新恢复功能操作信息失败！");
    }
    return 0;
}

void CNetBackupDlg::ShowBalloonAt(QWidget* control, const CString& text) {
    // The balloon needs screen coordinates; it points 10 pixels right of and 5 below the control's
    // top left corner.
    m_balloon->ShowHelpTooltip(text, control->mapToGlobal(QPoint(10, 5)));
}

void CNetBackupDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    const QRect all = rect();
    // Gives a plain white window when the background picture could not be loaded.
    dc.fillRect(all, QColor(255, 255, 255));
    if (!m_background.isNull()) {
        // Nine slices: margins left 25, top 40, right 10, bottom 50.
        const QImage bk = CSkinPaint::KeyOut(m_background, SKIN_KEY_COLOR);
        const int l = 25, t = 40, r = 10, b = 50;
        const int bw = bk.width(), bh = bk.height();
        const int w = all.width(), h = all.height();
        auto part = [&](int x, int y, int cw, int ch, int sx, int sy, int sw, int sh) {
            // Skips slices without area, for instance the middle ones when the picture is no wider
            // than the two side margins, 35 pixels.
            if (cw > 0 && ch > 0 && sw > 0 && sh > 0) {
                dc.drawImage(QRect(x, y, cw, ch), bk, QRect(sx, sy, sw, sh));
            }
        };
        // Corners keep their size, edges stretch along one direction and the centre along both. At
        // 586 by 404 the centre covers 551 by 314 pixels.
        part(0, 0, l, t, 0, 0, l, t);
        part(l, 0, w - l - r, t, l, 0, bw - l - r, t);
        part(w - r, 0, r, t, bw - r, 0, r, t);
        part(0, t, l, h - t - b, 0, t, l, bh - t - b);
        part(l, t, w - l - r, h - t - b, l, t, bw - l - r, bh - t - b);
        part(w - r, t, r, h - t - b, bw - r, t, r, bh - t - b);
        part(0, h - b, l, b, 0, bh - b, l, b);
        part(l, h - b, w - l - r, b, l, bh - b, bw - l - r, b);
        part(w - r, h - b, r, b, bw - r, bh - b, r, b);
    }
    const CString folder = CSkinPaint::GetAppPath();
    const QImage header2 =
        CSkinPaint::LoadImageAsBitmap(folder + u"\\Skin2\\nubivault\\kuaipan_02.bmp");
    const QImage header1 =
        CSkinPaint::LoadImageAsBitmap(folder + u"\\Skin2\\nubivault\\kuaipan_01.bmp");
    const QImage header4 =
        CSkinPaint::LoadImageAsBitmap(folder + u"\\Skin2\\nubivault\\kuaipan_04.bmp");
    int below = 25;
    if (!header2.isNull()) {
        CSkinPaint::DrawBitmapAlpha(dc, header2, QRect(1, 25, width() - 2, header2.height()),
                                    SKIN_KEY_COLOR, 255);
        below = 25 + header2.height();
    }
    // Drawn after the wide header because the two overlap from y 25 on; the other order would
    // cover this picture.
    if (!header1.isNull()) {
        CSkinPaint::DrawBitmapAlpha(dc, header1, QRect(18, 25, header1.width(), header1.height()),
                                    SKIN_KEY_COLOR, 255);
    }
    // Sits directly under the wide header, or at y 25 when that picture is absent.
    if (!header4.isNull() && m_nMode == ModeLoggedIn) {
        CSkinPaint::DrawBitmapAlpha(dc, header4, QRect(1, below, header4.width(), header4.height()),
                                    SKIN_KEY_COLOR, 255);
    }
    QFont title = SkinFontNormal();
    title.setPixelSize(13);
    dc.setFont(title);
    dc.setPen(QColor(60, 60, 60));
    // The frameless window paints its own title. At width 586 the text gets 434 pixels and ends at
    // x 466, clear of the close button at x 547.
    const QRect titleRect(32, 7, width() - 120 - 32, 20);
    dc.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                dc.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, titleRect.width()));
    Layout();
}
