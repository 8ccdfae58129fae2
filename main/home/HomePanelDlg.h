#pragma once

// The home page: the panel the main window shows in its page area while no function page
// is in front. It places the money-flow shortcuts, the link columns "基础数据" and
// "报表中心" and the strip "常用工具", and opens what their clicks ask for through the
// router (WM_HOME_OPENPAGE_SHORTCUT and WM_HOME_OPENPAGE_LINK, the page name as text).

#include "CString.h"
#include "HomePage.h"
#include "WindowMessage.h"

#include <QWidget>

#include <memory>

class CHomeHost;
class CHomeListWnd;
class CHomeReportWnd;
class CHomeToolsDlg;
class CSkinBtn;

class CHomePanelDlg : public CMessageWindow<QWidget>, public CHomePage {
    Q_OBJECT
public:
    // Over a host the panel keeps (the main window's adapter).
    CHomePanelDlg(std::unique_ptr<CHomeHost> host, QWidget* parent);
    // Over any host; not owned.
    CHomePanelDlg(CHomeHost& host, QWidget* parent);
    ~CHomePanelDlg() override;

    static constexpr int kExpandBaseId = 1985;
    static constexpr int kExpandReportId = 1986;
    static constexpr int kExpandToolsId = 1987;

    BOOL OnInitDialog();
    QWidget* Widget() override { return this; }
    // The strip's page again and the warning count; the argument has no effect.
    void Refresh(int group = 0) override;
    // A home window's click: opens the page named by the text in lParam.
    LRESULT OnOpenPage(WPARAM wParam, LPARAM lParam);

    CHomeHost& Host() { return *m_host; }
    CHomeToolsDlg* ToolsDlg() const { return m_pToolsDlg; }
    CHomeListWnd* ListWnd() const { return m_wndList; }
    CHomeReportWnd* BaseDataWnd() const { return m_wndBaseData; }
    CHomeReportWnd* ReportWnd() const { return m_wndReport; }
    CSkinBtn* ExpandButton(int id) const;
    int ExpandBits() const { return m_nExpandBits; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Construct();
    void LayoutChildren();

    std::unique_ptr<CHomeHost> m_ownHost;
    CHomeHost* m_host;
    CHomeToolsDlg* m_pToolsDlg = nullptr;
    CHomeListWnd* m_wndList = nullptr;
    CHomeReportWnd* m_wndBaseData = nullptr;
    CHomeReportWnd* m_wndReport = nullptr;
    CString m_strAppPath;
    CSkinBtn* m_btnExpand[3] = {nullptr, nullptr, nullptr};
    int m_nExpandBits = 1;
};
