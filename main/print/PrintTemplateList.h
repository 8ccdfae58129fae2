#pragma once

// The scrolling list of the template centre: the note types never edited and those edited,
// one group each, scrolled pixel by pixel with the skinned bar at the right. An icon's
// click (WM_TEMPLATE_OPEN) opens the print dialog on the sample rows; WM_TEMPLATE_REBUILD
// and a saved edit read the note types again.

#include "CString.h"
#include "CommonTool.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QWidget>

#include <vector>

class CAppItem;
class CCoolScrollBar;
class CPageContext;
class CPrintTemplateGroup;

class CPrintTemplateList : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 85;
    static constexpr int kGroupExtra = 50; // heading and margins of a group with icons
    static constexpr int kScrollSpare = 25;
    // An arrow click moves a quarter of an icon row; a wheel notch (120 units) half a row.
    static constexpr int kLineStep = 25;
    static constexpr int kWheelStep = 50;
    // Windows scroll codes.
    enum ScrollCode {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5
    };

    CPrintTemplateList(CPageContext& context, QWidget* parent);
    ~CPrintTemplateList() override;

    void OnInitDialog();
    // Reads both groups from NoteType again and lays them out.
    void Rebuild();
    void OnVScroll(int code, int thumbPosition);
    // kWheelStep pixels per notch of 120, a touchpad's parts of a notch in proportion:
    // to the end for a negative delta, to the top for a positive one.
    void OnMouseWheel(int delta);
    // The print dialog for that note type, on sample data.
    void OpenTemplate(const CString& noteType, const CString& noteFile);

    // Whole columns of kColumnWidth in that width; one when not even one fits.
    static int ColumnsFor(int clientWidth);
    // Rows × row height + kGroupExtra, 0 without records.
    static int GroupHeight(int records, int columns, int rowHeight);

    CPrintTemplateGroup* UneditedGroup() const { return m_pUneditedGroup; }
    CPrintTemplateGroup* EditedGroup() const { return m_pEditedGroup; }
    CCoolScrollBar* ScrollBar() const { return m_scrollBar; }
    int ScrollMax() const { return m_nScrollMax; }
    int ScrollPos() const { return m_nScrollPos; }
    // The client area: the list less its scroll bar while the bar is shown.
    QRect ClientRect() const;

    int m_nRowHeight = 100;
    int m_nColumns = 9;
    int m_nScrollMax = 0;
    int m_nScrollPos = 0;
    int m_nScrollPage = 25; // the view's height less one line, set by the layout
    int m_nWheelRest = 0;   // the part of a notch not yet scrolled (units of 1/120)

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ClearItems();
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int position);

    CPageContext& m_context; // Not owned.
    CPrintTemplateGroup* m_pUneditedGroup = nullptr;
    CPrintTemplateGroup* m_pEditedGroup = nullptr;
    CCoolScrollBar* m_scrollBar = nullptr;
    CCommonTool m_tool;
    CString m_strAppPath;
    CSysBLL m_sysBll;
    std::vector<CAppItem*> m_uneditedItems; // owned
    std::vector<CAppItem*> m_editedItems;   // owned
    bool m_bInitialised = false;
};
