#pragma once

// The home page's money-flow picture: five shortcuts joined by arrows (sales bill,
// receipt, cash journal, purchase bill, payment). A click posts
// WM_HOME_OPENPAGE_SHORTCUT to the parent with the shortcut's page name as text.

#include "CString.h"

#include <QRect>
#include <QWidget>

#include <map>

class QImage;

struct HomeShortcut {
    CString name;
    CString iconPath; // below the program folder, taken from the skin-image cache
    QRect rect;       // set while painting
};

class CHomeListWnd : public QWidget {
    Q_OBJECT
public:
    explicit CHomeListWnd(QWidget* parent = nullptr);
    ~CHomeListWnd() override;

    static constexpr int kControlId = 19023;

    BOOL Create(const QRect& rect, QWidget* parent, int id);
    // Mode 1 sets the five shortcuts and the gaps 100 and -10; the same mode again does
    // nothing.
    void SetMode(int mode);
    void SetItem(int key, const CString& name, const CString& iconPath);

    int Mode() const { return m_nMode; }
    const std::map<int, HomeShortcut>& Items() const { return m_items; }
    // The rectangles the painting gives the shortcuts, by key, for that client size.
    std::map<int, QRect> ItemRects(const QSize& client) const;
    // -1 for none.
    int HoverItem() const { return m_nHover; }
    // Whether all three arrows of mode 1 are there to be drawn.
    bool HasArrows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPoint StartPoint(const QSize& client) const;
    int ItemAt(const QPoint& point) const;
    void DrawItem(QPainter& dc, const HomeShortcut& item, bool hover);

    std::map<int, HomeShortcut> m_items;
    int m_nMode = 0;
    int m_nItemWidth = 90;
    int m_nItemHeight = 90;
    int m_nGapH = 120;
    int m_nGapV = 30;
    int m_nHover = -1;
    int m_nPressed = -1;
};
