#pragma once

// The first-run wizard: business mode, industry and shop information of a new account
// set, page by page. A topmost frameless window with its own backdrop and, while it is
// minimised, its own tray icon. 确定 stores every page and ends with Accepted; closing it
// empties the industry again and ends with Rejected.

#include "CString.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QSystemTrayIcon>

class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinImage;
class CWizardAccountPage;
class CWizardIndustryPage;
class CWizardModePage;
class CWizardPage;
class CWizardShopInfoPage;
class QMenu;

class CSetupWizardDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit CSetupWizardDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CSetupWizardDlg() override;

    // Shows step n (1..4; step 3 has no page of its own and shows step 4) and keeps the
    // step shown in m_nStep.
    void ShowStep(int step);
    void OnNext();
    void OnPrev();
    void OnFinish();
    // The close button and the tray's "退    出".
    void OnCloseWizard();
    void MinimizeToTray();
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    // A right click on the tray icon: its menu, with the mouse hook reporting to this window.
    void OnTrayMenu();
    // The tray's "显示主界面".
    void ShowFromTray();

    int Step() const { return m_nStep; }
    CWizardModePage* ModePage() const { return m_pModePage; }
    CWizardIndustryPage* IndustryPage() const { return m_pIndustryPage; }
    CWizardShopInfoPage* ShopInfoPage() const { return m_pShopInfoPage; }
    CSkinBitmapButton* PrevButton() const { return m_btnPrev; }
    CSkinBitmapButton* NextButton() const { return m_btnNext; }
    CSkinBitmapButton* FinishButton() const { return m_btnFinish; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CSkinBtn* MinimizeButton() const { return m_btnMin; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }

    static constexpr int Width = 550;
    static constexpr int Height = 358;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    void PlaceControls();
    void CutRegion();
    void RemoveTrayIcon();
    CWizardPage* PageOfStep(int step) const;

    CPageContext& m_context;
    CSysBLL m_sysBll;
    int m_nStep = 1;
    CWizardModePage* m_pModePage = nullptr;
    CWizardIndustryPage* m_pIndustryPage = nullptr;
    CWizardAccountPage* m_pAccountPage = nullptr;
    CWizardShopInfoPage* m_pShopInfoPage = nullptr;
    CSkinBitmapButton* m_btnPrev;
    CSkinBitmapButton* m_btnFinish;
    CSkinBitmapButton* m_btnNext;
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnMin;
    CSkinImage* m_pImgBk; // of the picture cache, not owned
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr; // a child of the dialog
    bool m_bEnding = false;
    bool m_bDragging = false;
    QPoint m_dragOffset;
};

// Step 7 of the main window's initialisation, when no valid industry is set: runs the
// wizard modally. True when it was finished; false when the user closed it, after which
// the caller closes both databases and ends the program as after a cancelled login.
bool RunSetupWizard(CPageContext& context, QWidget* parent);
