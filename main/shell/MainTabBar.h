#pragma once

// The tab strip of the open pages: a fixed home tab, then one tab per page, newest first.
// The bar shows and hides the page windows itself and tells its parent about every change
// with WM_TAB_ACTIVATED (posted), WM_TAB_CLOSED and WM_TAB_HIDDEN (sent), wParam the record.

#include "CString.h"
#include "WindowMessage.h"

#include <QFont>
#include <QRect>
#include <QWidget>

#include <vector>

struct TabRecord {
    CString name;
    CString iconPath;
    QWidget* page = nullptr; // handed to the parent's close handler when the tab closes
    int flag = 0;
    TabRecord* previous = nullptr;
    QRect rect;
    bool closeHot = false;
};

class CMainTabBar : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    explicit CMainTabBar(QWidget* parent = nullptr);
    ~CMainTabBar() override;

    static constexpr int kControlId = 1065;
    static constexpr int kTabWidth = 107;
    static constexpr int kOverflowCommand = 2000;

    BOOL Create(const QRect& rect, QWidget* parent, int id);
    // 1 when added (not made current); 0 without a page or when the name has a tab, which
    // is then activated.
    int AddTab(CString name, CString iconPath, QWidget* page, int flag);
    void ActivateTab(CString name);
    QWidget* FindTabWindow(CString name) const;
    QWidget* GetActiveTabWindow() const;

    // Closes the tab as a double click on it does.
    void CloseTab(TabRecord* record);
    // The overflow menu's command 2000 + n.
    void OnOverflowCommand(int position);

    int VisibleSlots() const { return m_nVisibleSlots; }
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    int HiddenCount() const;
    TabRecord* CurrentTab() const { return m_pCurrent; }
    TabRecord* TabAt(int position) const;
    // Names in display order.
    std::vector<CString> TabNames() const;
    // Whether a record handed out in a message still belongs to the bar.
    bool Contains(const TabRecord* record) const;
    QRect OverflowRect() const;
    QRect HomeRect() const { return m_rcHome; }
    QRect CloseBoxRect(const TabRecord& record) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int IndexOf(const TabRecord* record) const;
    TabRecord* TabUnder(const QPoint& point) const;
    void MakeCurrent(TabRecord* record);
    void ShowHome();
    void ShowOverflowMenu();
    void NotifyActivated();
    void UpdateHot(const QPoint& point);

    std::vector<TabRecord*> m_tabs; // front first
    TabRecord* m_pHot = nullptr;
    TabRecord* m_pCurrent = nullptr;
    int m_nVisibleSlots = 0;
    bool m_bOverflowHot = false;
    bool m_bHomeHot = false;
    bool m_bPressed = false;
    QRect m_rcHome;
    QFont m_fontBold;
    QFont m_fontNormal;
};
