#pragma once

// The per-window half of the skinned pop-up menus: for every menu window shown while the
// menu manager is enabled, one object paints the frame and background from the
// manager's background picture, gives the window the configured opacity and cuts its
// corners where the picture holds the key colour. Registered on the menu under the
// property "CSkinMenuSB"; the manager creates and deletes it.

#include "ColorRef.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class QMenu;
class QPainter;

struct SkinEdges {
    int left;
    int top;
    int right;
    int bottom;
};

// The look shared by all skinned menus.
struct MenuSkinSettings {
    int edgeWidth = 5;
    COLORREF keyColor = 0xFF00FF;
    COLORREF textColor = 0x000000;
    COLORREF selectedTextColor = 0x000000;
    COLORREF disabledTextColor = 0x808080;
    SkinEdges borders = {3, 3, 3, 3};
    SkinEdges corners = {6, 6, 6, 6};
    SkinEdges itemMargins = {26, 6, 6, 6};
    int extraTopMargin = 0;
    int alpha = 255;
};

class CSkinMenuWnd : public QObject {
public:
    static constexpr const char* PROPERTY = "CSkinMenuSB";

    explicit CSkinMenuWnd(QMenu* menu);
    ~CSkinMenuWnd() override;

    // The object registered on a menu window, or null.
    static CSkinMenuWnd* FromMenu(const QMenu* menu);

    void SetSettings(const MenuSkinSettings& settings) { m_settings = settings; }
    const MenuSkinSettings& Settings() const { return m_settings; }
    void ApplySettingsColours();
    // The window becomes as opaque as the settings say; no system-wide setting changes.
    void OnCreate();
    void OnSize();
    void MakeFrameBitmap();
    // A one-pixel line round the frame picture.
    void DrawOutline();
    // Mask from the key-coloured pixels of the frame bands, then the frame.
    void UpdateRegion();
    // The client area inside the borders (and the extra top margin).
    QRect ClientRect() const;
    void PaintBackground(QPainter& dc);
    void DrawFrame(QPainter& dc);

    const QImage& FrameSnapshot() const { return m_frame; }
    QMenu* Menu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMenu> m_menu;
    MenuSkinSettings m_settings;
    COLORREF m_keyColor = 0xFF00FF;
    QImage m_background; // The client-size buffer of the last background paint.
    QImage m_frame;      // The window-size frame snapshot.
    QColor m_fill = Qt::white;
};
