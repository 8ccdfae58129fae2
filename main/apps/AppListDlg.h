#pragma once

// The scrolling list of the app centre: one tile per app of the catalogue that the user
// may see, 87 px each, scrolled a whole tile at a time by the skinned bar at its right.

#include "CString.h"

#include <QWidget>

#include <vector>

class CAppItem;
class CAppItemDlg;
class CCoolScrollBar;
class CPageContext;

class CAppListDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 87;
    static constexpr int kScrollStep = 87;
    // Windows scroll codes.
    enum ScrollCode {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5
    };

    CAppListDlg(CPageContext& context, QWidget* parent);
    ~CAppListDlg() override;

    void OnInitDialog();
    // Fills again only when the filter differs from the last one used.
    void SetFilter(const CString& category, const CString& keyword);
    void FillList();
    void ClearList();
    void OnVScroll(int code, int thumbPosition);

    // The client area: the list less its scroll bar.
    QRect ClientRect() const;
    // (tiles × 87 − client height) ÷ 87, rounded up; 0 when negative.
    static int LargestPosition(int tiles, int clientHeight);
    int Position() const { return m_nPos; }
    int MaxPosition() const { return m_nMaxPos; }
    // How many times the list was filled.
    int FillCount() const { return m_nFills; }
    const std::vector<CAppItemDlg*>& Tiles() const { return m_tiles; }
    CCoolScrollBar* ScrollBar() const { return m_scrollBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceTiles();
    void UpdateScrollBar();
    // Moves every tile by dy, as the window content moves.
    void ScrollContent(int dy);

    CPageContext& m_context;
    std::vector<CAppItem*> m_items; // owned
    std::vector<CAppItemDlg*> m_tiles;
    CString m_strCategory;
    CString m_strKeyword;
    CString m_strLastCategory;
    CString m_strLastKeyword;
    int m_nPos = 0;
    int m_nMaxPos = 0;
    int m_nFills = 0;
    bool m_bInitialised = false;
    CCoolScrollBar* m_scrollBar = nullptr;
};
