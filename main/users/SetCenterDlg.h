#pragma once

// The settings centre "设置中心": a column of entries on the left, the page of the chosen
// entry on the right, and 保存 / 确定 / 取消 acting on that page. Pages are made on first
// use and kept until the centre closes. 确定 closes only after the page saved.

#include "CString.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QFont>
#include <QRect>

class CChangePasswordDlg;
class CDataBackupDlg;
class CPageContext;
class CSkinBitmapButton;
class CSkinImage;
class CSysSettingDlg;
class CUserManageDlg;
class CUserRightDlg;

class CSetCenterDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // The entries, in their fixed order.
    enum Entry {
        ShopInfo = 0,
        SystemSettings = 1,
        UserManage = 2,
        UserRights = 3,
        ChangePassword = 4,
        DataBackup = 5,
        EntryCount = 6
    };

    // entry: shown first. parent: the main window, which also receives the restart
    // request of the pages. Neither is owned.
    CSetCenterDlg(CPageContext& context, int entry, QWidget* parent = nullptr);
    ~CSetCenterDlg() override;

    void ShowTaskPage();
    // 保存; true when the page saved (or has nothing to save).
    bool SaveTaskPage();
    void OnOK();

    int CurrentTask() const { return m_nCurTask; }
    const CString& TaskName(int index) const { return m_arrTaskName[index]; }
    // The drawn rectangle of an entry; empty for an entry that is not drawn.
    QRect TaskRect(int index) const { return m_rcTask[index]; }
    QWidget* CurrentPage() const { return m_pCurPage; }
    CSysSettingDlg* SysSettingPage() const { return m_pSysSettingDlg; }
    CUserManageDlg* UserManagePage() const { return m_pUserManageDlg; }
    CUserRightDlg* UserRightPage() const { return m_pUserRightDlg; }
    CChangePasswordDlg* ChangePasswordPage() const { return m_pChangePasswordDlg; }
    CDataBackupDlg* DataBackupPage() const { return m_pDataBackupDlg; }
    CSkinBitmapButton* SaveButton() const { return m_btnSave; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }

    static constexpr int Width = 580;
    static constexpr int Height = 410;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    int PaintTaskColumn(QPainter& dc, const QRect& client);
    int TaskAt(const QPoint& point) const;
    QRect PageArea() const;
    void PlacePage(QWidget* page);
    void ShowPage(QWidget* page);

    CPageContext& m_context;
    QWidget* m_pMainWnd; // Not owned.
    CSysBLL m_sysBll;
    int m_nCurTask;
    int m_nDownTask = -1;
    QRect m_rcTask[EntryCount];
    CString m_arrTaskName[EntryCount];
    QFont m_fontTask;
    QFont m_fontTaskBold;
    CSkinImage* m_pImgTask; // of the picture cache, not owned
    CSkinImage* m_pImgTaskChecked;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    QWidget* m_pCurPage = nullptr;
    // The pages: children of the centre, made on first use.
    CSysSettingDlg* m_pSysSettingDlg = nullptr;
    CUserManageDlg* m_pUserManageDlg = nullptr;
    CUserRightDlg* m_pUserRightDlg = nullptr;
    CChangePasswordDlg* m_pChangePasswordDlg = nullptr;
    CDataBackupDlg* m_pDataBackupDlg = nullptr;
};

// What the launcher commands and the settings menu run: the centre at that entry, modally.
// The result of the modal run (QDialog::Accepted after 确定). The main window refreshes its
// shop name from the context afterwards.
int RunSetCenter(CPageContext& context, int entry, QWidget* parent);
