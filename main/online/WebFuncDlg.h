#pragma once

// The window of one web function of the app centre (template 284): its own title bar with
// minimise and close, and the browser that loads the function's address from table Func.
// The main window keeps one per function name for the run; the close button only hides
// it. "计算器" gets a click into its page and Enter as "="; "特价机票酒店" keeps its
// scroll bars.

#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>

class CPageContext;
class CSkinBtn;
class CSkinImage;
class CWebBrowser2;
class QKeyEvent;

class CWebFuncDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    // Reads the function; the window is made hidden, with no parent (a desktop window).
    CWebFuncDlg(CPageContext& context, const CString& name);
    // Quits the browser.
    ~CWebFuncDlg() override;

    // Each opening: caption, restore, and on the first showing the function's address.
    void ShowPage();

    void OnClose();
    void OnMinimize();
    void OnDocumentComplete();
    void OnHelp();

    static constexpr int IDC_BROWSER = 1004;
    static constexpr int IDC_MIN = 1192;
    static constexpr int IDC_CLOSE = 1503;
    static constexpr int IDC_LOADING = 1193;
    static constexpr UINT_PTR TimerClick = 10;
    static constexpr UINT TimerClickMs = 200;

    const CString& FuncName() const { return m_strName; }
    const CString& FuncUrl() const { return m_strUrl; }
    int PageWidth() const { return m_nWidth; }
    int PageHeight() const { return m_nHeight; }
    bool NavigationPending() const { return m_bNavigate; }
    CWebBrowser2* Browser() const { return m_browser; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CSkinBtn* MinimizeButton() const { return m_btnMin; }
    CSkinBtn* LoadingNotice() const { return m_btnLoading; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFuncInfo();
    void OnInitDialog();
    void LoadSkins();
    void PrepareDocument();
    void PlaceControls();
    void CentreOnScreen();
    // The dialog's key rules before any control sees the key; true swallows it.
    bool PreTranslateKey(QKeyEvent& key);
    bool IsCalculator() const;

    CPageContext& m_context;
    CString m_strName;
    CString m_strUrl;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bNavigate = true;
    CSkinImage* m_pImgBk = nullptr; // of the picture cache, not owned

    CWebBrowser2* m_browser;
    CSkinBtn* m_btnMin;
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnLoading;
};
