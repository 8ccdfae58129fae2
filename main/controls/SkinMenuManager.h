#pragma once

// Skinned pop-up menus: while enabled for a menu, every item of it and of its sub-menus
// is measured and drawn from four skin pictures (background, highlighted item,
// separator, sub-menu arrow) through a style of the manager's, and each menu window gets
// a CSkinMenuWnd for its frame. A page shows a skinned menu as
//   Enable(TRUE, menu, owner); menu->exec(...); Enable(FALSE, menu, owner);
// The application gives the pictures once with SetBitmaps. UI thread only.

#include "CString.h"
#include "SkinMenuWnd.h"
#include "WinTypes.h"

#include <QFont>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QPainter;
class QProxyStyle;
class QStyleOptionMenuItem;
class QWidget;

// What the manager knew of an item when it converted it.
struct MenuItemRecord {
    CString text;
    bool separator = false;
    bool disabled = false;
    bool checked = false;
    int position = 0;
    QMenu* menu = nullptr;
};

class CSkinMenuManager {
public:
    static CSkinMenuManager* GetInstance();

    // The pictures stay the skin-image cache's; null leaves that piece undrawn.
    void SetBitmaps(const QImage* background, const QImage* hot, const QImage* separator,
                    const QImage* arrow);
    // Loads the program's four menu pictures from the skin-image cache.
    void SetDefaultBitmaps();
    void Enable(BOOL on, QMenu* menu, QWidget* owner);
    BOOL IsEnabled() const { return m_enabled; }

    const MenuSkinSettings& Settings() const { return m_settings; }
    const QImage* Background() const { return m_background; }
    const QImage* Hot() const { return m_hot; }
    const QImage* Separator() const { return m_separator; }
    const QImage* Arrow() const { return m_arrow; }
    const QFont& Font() const { return m_font; }
    QWidget* HookedOwner() const { return m_owner; }
    QMenu* RootMenu() const { return m_root; }
    int RunningWidth() const { return m_runningWidth; }
    const MenuItemRecord* Record(const QAction* action) const;
    size_t RecordCount() const { return m_records.size(); }

    void PrepareMenu(QMenu* menu, int position, int windowMenu);
    void MakeOwnerDraw(QMenu* menu);
    void SubclassMenuWindow(QMenu* menu);
    // Item size; opt.text holds the label and the accelerator after a tab.
    QSize MeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget);
    void DrawItem(QPainter& dc, const QStyleOptionMenuItem& item, const QWidget* widget);
    void DrawSubMenuArrow(QPainter& dc, const QRect& item, BOOL enabled);

private:
    CSkinMenuManager();
    const MenuItemRecord* RecordFor(const QStyleOptionMenuItem& item, const QWidget* widget) const;
    void ReleaseMenus();

    BOOL m_enabled = FALSE;
    std::map<QMenu*, std::unique_ptr<CSkinMenuWnd>> m_windows;
    MenuSkinSettings m_settings;
    std::map<const QAction*, std::unique_ptr<MenuItemRecord>> m_records;
    std::vector<QPointer<QMenu>> m_menus; // Every menu given the style.
    const QImage* m_background = nullptr;
    const QImage* m_hot = nullptr;
    const QImage* m_separator = nullptr;
    const QImage* m_arrow = nullptr;
    QPointer<QWidget> m_owner;
    int m_windowMenu = 0;
    QPointer<QMenu> m_root;
    QPointer<QMenu> m_current;
    int m_runningWidth = 0;
    QFont m_font;
    std::unique_ptr<QProxyStyle> m_style;
};
