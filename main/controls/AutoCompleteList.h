#pragma once

// The pop-up list of an auto-complete edit: at most 10 matches of the candidate strings,
// 20 pixels a row, under the edit. The keys stay in the edit, which moves the selection
// through GetNextString; a click on a match sends the edit WM_AUTOCOMPLETE_NOTIFY.

#include "CString.h"
#include "DropDownPopup.h"

#include <QPointer>
#include <QRect>

#include <vector>

class QScrollBar;
class QSizeGrip;

class CAutoCompleteList : public CDropDownPopup {
    Q_OBJECT

public:
    explicit CAutoCompleteList(QWidget* parent = nullptr);
    ~CAutoCompleteList() override;

    void Init(QWidget* edit);
    void AddSearchString(const CString& text);
    void RemoveAll();
    // Recomputes the matches and shows, places or hides the list; -1 when it hid the list
    // before searching, else 1.
    int FindString(int start, const CString& text);
    // The selected match, the first when none is selected, "" when there are none.
    CString GetString() const;
    CString GetNextString(int key);
    BOOL SelectItem(int index);

    void SetPrefixChar(char16_t prefix) { m_chPrefix = prefix; }
    void SetMatchAnywhere() { m_nFlags |= MatchAnywhere; }
    bool IsMatchAnywhere() const { return (m_nFlags & MatchAnywhere) != 0; }

    const std::vector<CString>& Matches() const { return m_matches; }
    int GetSelection() const { return m_nSelection; }
    int GetTopIndex() const { return m_nTopIndex; }
    int VisibleRows() const { return m_nVisibleRows; }
    // The match under a point of the client area (selecting it), -1 when none.
    int HitTest(const QPoint& point);

    static constexpr int RowHeight = 20;
    static constexpr int MaxMatches = 10;
    static constexpr int MatchAnywhere = 0x20;
    static constexpr UINT_PTR WatchTimerId = 10;

protected:
    bool OnAnchorKey(int key) override;
    void OnAnchorWheel(int delta) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool EnsureVisible(int index);
    void SetTopIndex(int top);
    void UpdateScrollInfo();
    void LayoutScrollBar();
    QRect ParentRect() const;

    char16_t m_chPrefix = 0;
    int m_nFlags = 0;
    std::vector<CString> m_entries;
    std::vector<CString> m_matches;
    QScrollBar* m_scroll = nullptr;
    QSizeGrip* m_grip = nullptr;
    QSize m_rememberedSize;
    bool m_bPlacing = false;
    QRect m_savedParentRect;
    QPointer<QWidget> m_edit;
    int m_nTopIndex = 0;
    int m_nVisibleRows = 0;
    int m_nSelection = -1;
};
