#pragma once

// The upgrade window: its skinned frame and controls, the version check, the download of
// the new package in a worker, and the install (now, over the program folder, after the
// main program has closed; or later, kept for the main program to offer).

#include "CString.h"
#include "MessageIds.h"
#include "WindowMessage.h"
#include "smallui/SkinFrame.h"

#include <QDialog>
#include <QImage>

#include <atomic>
#include <functional>
#include <thread>

class QLocalServer;

namespace smallui {
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSkinLink;
} // namespace smallui

// Control ids of the window.
enum UpgradeControl {
    IDC_BTN_START = 1000,
    IDC_BTN_CANCEL = 1001,
    IDC_BTN_PICTURE = 1002,
    IDC_LBL_RESULT = 1004,
    IDC_EDIT_DESCRIPTION = 1005,
    IDC_LBL_PROGRESS_CAPTION = 1006,
    IDC_LBL_DESCRIPTION_HEAD = 1007,
    IDC_BTN_CLOSE = 1008,
    IDC_BTN_MIN = 1009,
    IDC_LNK_WELCOME = 1010,
    IDC_LBL_VERSION = 1011,
    IDC_LNK_WEB = 1012,
    IDC_LBL_PROGRESS = 1013,
    IDC_BTN_TITLE = 1014,
};

class CUpgradeDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    explicit CUpgradeDlg(QWidget* parent = nullptr);
    ~CUpgradeDlg() override;

    // What the command line gave: a version-file URL, else an installer path.
    void SetVersionUrl(const CString& url) { m_strVersionUrl = url; }
    void SetInstallerPath(const CString& path) { m_strInstallerPath = path; }
    CString GetVersionUrl() const { return m_strVersionUrl; }
    CString GetInstallerPath() const { return m_strInstallerPath; }
    CString GetNewVersion() const { return m_strNewVersion; }
    CString GetTempFilePath() const { return m_strTempFilePath; }
    // The default version-file URL: the download host of the settings and the file's path.
    static CString DefaultVersionUrl();

    // Builds and lays out the window; timer 0 runs the check 500 ms later.
    BOOL OnInitDialog();
    // Shows the window modally until it ends.
    int DoModal();

    // TRUE when current is not older than the new version, each cut at its own dots and
    // compared part by part as numbers; FALSE (upgrade due) for a text under 3
    // characters.
    static BOOL IsUpToDate(const CString& newVersion, const CString& currentVersion);
    void CheckVersion();
    // Whether the check timer has run the check.
    bool HasChecked() const { return m_bChecked; }
    void OnStartUpgrade();
    // The window's text of a control id, for tests and the screenshot.
    QWidget* Control(int id) const;
    // The worker of the running download, joined.
    void WaitForDownload();

    // How long install now waits for the main program after its close request, then
    // after SIGTERM: upgrade.ini [Options] CloseWaitMs (default 60000) and KillWaitMs
    // (default 5000).
    static int CloseWaitMs();
    static int KillWaitMs();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void DressControls();
    void LayOutButtons();
    void ListenForRaise();
    void ShowAbout();
    void ReadSettings();
    // The version file's child text of ver; found tells whether the element exists.
    static CString ReadVersionValue(const CString& body, const char16_t* name, bool* found);
    void ShowUpToDate(const CString& current, bool wholeVersion);
    void ShowUpgradeDue(const CString& newVersion, bool withWeb);
    BOOL DownloadFile(const CString& url, const CString& target, smallui::CSkinLabel* progress);
    void DownloadThreadProc(CString url, CString target);

    LRESULT OnDownloadDone(WPARAM wParam, LPARAM lParam);
    void ShowInstallFailed();
    void InstallNow();
    void InstallLater();
    // Asks the main program to close, waits, then ends it. Nothing when it does not run.
    void CloseMainProgram();
    // Starts the installation's main program, detached; says so when it cannot.
    void StartMainProgram();
    CString MainProgramName() const;

    CString m_strVersionUrl;
    CString m_strInstallerPath;
    CString m_strTempFilePath;
    CString m_strMainVersion;
    CString m_strNewVersion;
    CString m_strFileName;
    CString m_strTitle;
    CString m_strWeb;
    CString m_strLink;
    CString m_strProgram;
    smallui::CSkinFrame m_frame;
    smallui::CWindowDrag m_drag;
    QImage m_icon;
    bool m_bChecked = false;

    // Children of the window.
    smallui::CSkinBtn* m_btnStart = nullptr;
    smallui::CSkinBtn* m_btnCancel = nullptr;
    smallui::CSkinBtn* m_btnPicture = nullptr;
    smallui::CSkinLabel* m_lblResult = nullptr;
    smallui::CSkinEdit* m_editDescription = nullptr;
    smallui::CSkinLabel* m_lblProgressCaption = nullptr;
    smallui::CSkinLabel* m_lblDescriptionHead = nullptr;
    smallui::CSkinBtn* m_btnClose = nullptr;
    smallui::CSkinBtn* m_btnMin = nullptr;
    smallui::CSkinLink* m_lnkWelcome = nullptr;
    smallui::CSkinLabel* m_lblVersion = nullptr;
    smallui::CSkinLink* m_lnkWeb = nullptr;
    smallui::CSkinLabel* m_lblProgress = nullptr;
    smallui::CSkinBtn* m_btnTitle = nullptr;
    QLocalServer* m_raiseServer = nullptr;

    std::thread m_download;
    std::atomic<bool> m_stopDownload{false};
};
