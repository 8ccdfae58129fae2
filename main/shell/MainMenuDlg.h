#pragma once

// The main-menu panel under the main-menu button: a borderless pop-up drawn from skin
// pictures with one row per entry. A click on a row hides the panel and sends the row to
// the main window (WM_MAINMENU_ITEM), which acts by the row's text.

#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QFont>
#include <QRect>

#include <list>

class CPageContext;
class CSkinImage;

struct CMainMenuItem {
    CString m_strName;
    CSkinImage* m_pIcon = nullptr; // the skin cache's
    QRect m_rc;                    // client coordinates, set while painting
};

class CMainMenuDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // The rows are sent to target. Neither is owned.
    CMainMenuDlg(CPageContext& context, QObject* target, QWidget* parent);
    ~CMainMenuDlg() override;

    // The rows for the logged-in user, rebuilt before every showing.
    // A pop-up: a press outside it or another window's activation hides it.
    void BuildItems();
    // FALSE when a row of that text exists.
    BOOL AddItem(const CString& name, const CString& iconPath);
    BOOL RemoveItem(const CString& name);
    void ClearItems();
    // The row rectangles as painting places them, and the height for the rows.
    static QRect RowRect(const QRect& client, int index);
    static int PanelHeight(int rows);
    // Shows the panel with its left edge at the point's x and its top at its y.
    void ShowAt(const QPoint& topLeft);

    const std::list<CMainMenuItem>& Items() const { return m_listItems; }
    const CMainMenuItem* HoverItem() const { return m_pHoverItem; }
    const CMainMenuItem* ItemAt(const QPoint& point) const;

    static constexpr int Width = 160;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateRowRects();

    CPageContext& m_context;
    QObject* m_target;
    std::list<CMainMenuItem> m_listItems;
    const CMainMenuItem* m_pHoverItem = nullptr;
    bool m_bTracking = false;
    CSkinImage* m_pImgBk = nullptr;
    CSkinImage* m_pImgItemBk = nullptr;
    QFont m_font;
};
