#pragma once

// A titled column of page links on the home page ("基础数据", "报表中心"). The link
// "库存预警报告" carries the stock-warning count in red; links that do not fit are offered
// in a pop-up menu behind "更多". A click posts WM_HOME_OPENPAGE_LINK to the parent with
// the link's page name as text.

#include "CString.h"

#include <QFont>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class CHomeHost;
class QAction;
class QMenu;

struct HomeLink {
    CString name;
    QRect rect; // empty until the link is drawn
};

class CHomeReportWnd : public QWidget {
    Q_OBJECT
public:
    // host: asked for the stock-warning count; not owned.
    explicit CHomeReportWnd(CHomeHost& host, QWidget* parent = nullptr);
    ~CHomeReportWnd() override;

    static constexpr int kBaseDataId = 19024;
    static constexpr int kReportId = 19025;
    static constexpr int kFirstMenuId = 1000;
    static constexpr int kLastMenuId = 1100;

    BOOL Create(const CString& title, const QRect& rect, QWidget* parent, int id);
    void SetLogo(const CString& skinPath);
    void AddItem(const CString& name);
    // Reads the count again; repaints only when it changed.
    void RefreshWarningCount();

    // Shows the "更多" menu; tests choose instead. The default runs it skinned.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    const CString& Title() const { return m_strTitle; }
    const std::vector<HomeLink>& Items() const { return m_items; }
    int DrawnCount() const { return m_nDrawn; }
    int WarningCount() const { return m_nWarningCount; }
    // Empty while "更多" is not shown.
    QRect MoreRect() const { return m_rcMore; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The count, or the last one when the account set cannot answer (logged).
    int ReadWarningCount();
    int LinkAt(const QPoint& point) const;
    void ShowMoreMenu();
    void PostLink(const CString& name);

    CHomeHost& m_host;
    CString m_strTitle;
    CString m_strLogo;
    std::vector<HomeLink> m_items;
    int m_nDrawn = 0;
    int m_nWarningCount = 0;
    QRect m_rcMore;
    bool m_bOverMore = false;
    int m_nHover = -1;
    QFont m_fontTitle;
    QFont m_fontLink;
    QFont m_fontMore;
    MenuRunner m_menuRunner;
};
