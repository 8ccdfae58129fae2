#pragma once

// The cloud backup dialog: binds the cloud-storage kit, keeps the cloud account of the
// account set, logs in by itself with a stored account, hosts the account panel, uploads
// the account set and restores the newest backup. Kit calls that wait on the network run on
// worker threads, which touch no widget and report back by queued calls; the restore
// itself runs on the UI thread through the backup service.

#include "CString.h"
#include "DataBackupService.h"
#include "NetBackupCloud.h"
#include "WindowMessage.h"
#include "XliveKit.h"

#include <QDialog>
#include <QImage>

#include <atomic>
#include <thread>

class CKuaipanAccountDlg;
class CPageContext;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinLabel;
class QLabel;

// Messages of the dialog.
constexpr UINT WM_KUAIPAN_LOGGEDIN = 0x7FF; // wParam the token text, lParam the account
constexpr UINT WM_UPDATE_OPERATE_INFO = 0x800;

// Control ids of dialog 320.
constexpr int IDC_NB_BACKUP = 2451;
constexpr int IDC_NB_RESTORE = 2452;
constexpr int IDC_NB_CLOSE = 1194;
constexpr int IDC_NB_CAPTION2 = 1192;
constexpr int IDC_NB_REMINDER = 2447;
constexpr int IDC_NB_SLOGAN = 2448;
constexpr int IDC_NB_LAST = 2449;
constexpr int IDC_NB_ACCOUNT = 2444;
constexpr int IDC_NB_SWITCH = 1587;
constexpr int IDC_NB_STORE = 2445;
constexpr int IDC_NB_DISK = 2446;
constexpr int IDC_NB_PROGRESS = 1716;

class CNetBackupDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Account modes.
    enum Mode { ModeLogin = 0, ModeRegister = 1, ModeLoggedIn = 2, ModeAutoLogin = 3 };
    // Timers.
    static constexpr UINT_PTR kProgressTimer = 1;
    static constexpr UINT_PTR kAutoLoginTimer = 2;
    static constexpr UINT_PTR kSwitchTimer = 3;
    static constexpr UINT_PTR kRestartTimer = 4;
    static constexpr int kWidth = 586;
    static constexpr int kHeight = 404;

    // Loads the kit from the program folder. context: the connections and the busy flag;
    // mainWindow gets the restart command. Neither is owned.
    CNetBackupDlg(CPageContext& context, QObject* mainWindow, QWidget* parent = nullptr);
    ~CNetBackupDlg() override;

    // The entry of "网络备份": the dialog when the kit loads, else its installation.
    static void OpenNetBackup(CPageContext& context, QWidget* mainWindow);
    // Starts the kit's download unless the kit loads or a download runs.
    static void StartKitDownload(QWidget* mainWindow);
    // The download worker's body: fetch, check the signature, unpack. True when the kit is
    // in place; a failure leaves nothing under the kit's name.
    static bool DownloadKit(const CString& programFolder);

    void UpdateAccountView();
    void OnCloseButton();
    void OnAccountSwitch();
    void OnOpenCloudDisk();
    void OnBackupButton();
    void OnRestoreButton();
    LRESULT OnAccountLoggedIn(const CString* token, const CString* account);
    LRESULT OnUpdateOperateInfo(WPARAM wParam, LPARAM lParam);
    CString GetParentID();
    CString FindLatestBackup();
    // Sets lines 2449 and 2447 from the last backup time.
    void SetBackupStatusLines();

    // For tests and the account panel.
    CXliveKit& Kit() { return m_kit; }
    CPageContext& Context() { return m_context; }
    int Mode() const { return m_nMode; }
    const CString& Token() const { return m_strToken; }
    bool TransferRunning() const { return m_bTransfer; }
    const CString& LastBackupTime() const { return m_strLastTime; }
    CKuaipanAccountDlg* AccountForm() const { return m_pAccountDlg; }
    QWidget* Control(int id) const;
    CPPToolTip* Balloon() const { return m_balloon; }
    CDataBackupService& Service() { return m_service; }
    // The account and password a login through the panel used.
    void SetCredentials(const CString& account, const CString& password);

signals:
    // A worker ended (for tests: the queued report has been handled).
    void WorkerFinished();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void Layout();
    void AutoLogin();
    void OnAutoLoginDone(XLIVE_RESULT result, const CString& token,
                         const net_backup::LatestBackup& latest);
    void ShowBalloonAt(QWidget* control, const CString& text);
    void EnableTransferButtons(bool enable);
    void StopProgress();
    void OnBackupDone(XLIVE_RESULT result, const CString& fileId, bool folderFailed);
    void OnDownloadDone(XLIVE_RESULT result, const CString& path, const CString& fileVersion,
                        int stage);
    void RestoreDownloaded(const CString& path, int attempt);
    void JoinWorkers();
    void ShowProgress(const CString& caption);

    CPageContext& m_context;
    QObject* m_pMainWnd; // Not owned.
    CDataBackupService m_service;
    CXliveKit m_kit;

    CString m_strAccount;
    CString m_strPassword;
    CString m_strState;
    CString m_strToken;
    int m_nMode = ModeLoggedIn;
    std::atomic<bool> m_bTransfer{false};
    bool m_bUpload = false;
    XLIVE_HANDLE m_hProgress = 0;
    double m_dTotal = 0;
    double m_dDone = 0;
    double m_dRate = 0;
    CString m_strParentId;
    CString m_strUploadName;
    CString m_strLatestId;
    CString m_strLastTime;

    std::thread m_loginThread;
    std::thread m_transferThread;

    // Children of the dialog.
    CKuaipanAccountDlg* m_pAccountDlg = nullptr;
    CSkinBtn* m_btnBackup;
    CSkinBtn* m_btnRestore;
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnCaption2;
    QLabel* m_lblReminder;
    QLabel* m_lblSlogan;
    QLabel* m_lblLast;
    QLabel* m_lblAccount;
    CSkinBtn* m_btnSwitch;
    QLabel* m_lblStore;
    CSkinBtn* m_btnDisk;
    CSkinLabel* m_progress;
    CPPToolTip* m_balloon;
    QImage m_background;
};
