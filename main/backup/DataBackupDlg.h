#pragma once

// The local backup page of the settings centre: copies the open account set to a
// time-stamped file in a folder of the user's choice and restores it from such a file
// (version check, safety copy, update scripts, then the main window's restart command).
// A modeless child; the host places it and keeps it until the centre closes.

#include "CString.h"
#include "DataBackupService.h"
#include "WindowMessage.h"

#include <QWidget>

#include <functional>

class CPageContext;
class CPPToolTip;
class CSkinBitmapButton;
class QLabel;
class QLineEdit;

// Control ids of the page.
constexpr int IDC_BACKUP_PATH = 1452;
constexpr int IDC_RESTORE_PATH = 1293;
constexpr int IDC_BACKUP_BROWSE = 1477;
constexpr int IDC_BACKUP_START = 1192;
constexpr int IDC_RESTORE_OPEN = 1479;
constexpr int IDC_RESTORE_START = 1193;
constexpr int IDC_USE_NETBACKUP = 2431;

class CDataBackupDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // The context's connections are used throughout; mainWindow receives the restart
    // command after a restore. Neither is owned.
    CDataBackupDlg(CPageContext& context, QObject* mainWindow, QWidget* parent = nullptr);
    ~CDataBackupDlg() override;

    void OnBrowse();
    void OnStartBackup();
    void OnOpenFile();
    void OnStartRestore();
    void OnUseNetBackup();
    // The dialog's cancel: the page hides itself.
    void OnCancel();

    QLineEdit* BackupEdit() const { return m_editBackup; }
    QLineEdit* RestoreEdit() const { return m_editRestore; }
    CSkinBitmapButton* BrowseButton() const { return m_btnBrowse; }
    CSkinBitmapButton* StartBackupButton() const { return m_btnStartBackup; }
    CSkinBitmapButton* OpenButton() const { return m_btnOpen; }
    CSkinBitmapButton* StartRestoreButton() const { return m_btnStartRestore; }
    CSkinBitmapButton* NetBackupButton() const { return m_btnNetBackup; }
    CPPToolTip* Balloon() const { return m_balloon; }
    // For tests: the service the page works through.
    CDataBackupService& Service() { return m_service; }

    static constexpr int kBalloonMs = 3000;
    static constexpr int DefaultWidth = 560;
    static constexpr int DefaultHeight = 420;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void ShowBalloon(QLineEdit* field, const CString& text);
    void FocusAndSelect(QLineEdit* field);
    CString FieldText(QLineEdit* field) const;

    CPageContext& m_context;
    QObject* m_pMainWnd; // Not owned.
    CDataBackupService m_service;

    // Children of the page.
    QLineEdit* m_editBackup;
    QLineEdit* m_editRestore;
    CSkinBitmapButton* m_btnBrowse;
    CSkinBitmapButton* m_btnStartBackup;
    CSkinBitmapButton* m_btnOpen;
    CSkinBitmapButton* m_btnStartRestore;
    CSkinBitmapButton* m_btnNetBackup;
    QLabel* m_hints[4];
    CPPToolTip* m_balloon;
};
