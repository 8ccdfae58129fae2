#pragma once

// One group of the template centre: a heading and one icon with its caption per note
// type, drawn on white; a click on an icon posts WM_TEMPLATE_OPEN to the list.

#include "CString.h"
#include "CommonTool.h"

#include <QWidget>

#include <vector>

class CAppItem;
class CPrintTemplateList;
class QPainter;

class CPrintTemplateGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnedited = 1;
    static constexpr int kEdited = 2;

    static constexpr int kTopMargin = 10;
    static constexpr int kLeftMargin = 4;
    static constexpr int kHeadingHeight = 24;
    static constexpr int kHeadingGap = 16;
    static constexpr int kCellGap = 6;
    static constexpr int kCellSize = 80;
    static constexpr int kIconSize = 48;
    static constexpr int kIconInset = 16;
    static constexpr int kHeadingRightMargin = 60;

    CPrintTemplateGroup(CPrintTemplateList* list, QWidget* parent);
    ~CPrintTemplateGroup() override;

    // The group's kind and a copy of its records (the list owns them).
    void SetItems(int kind, const std::vector<CAppItem*>& items);
    int Kind() const { return m_nKind; }
    const std::vector<CAppItem*>& Items() const { return m_items; }
    // Icons per row, from the list's columns.
    void SetPerRow(int perRow);
    int PerRow() const { return m_nPerRow; }
    int Hover() const { return m_nHover; }

    CString HeadingText() const;
    // The text under an icon: the note type name, the two debt lists under their own names.
    static CString Caption(const CAppItem& item);
    // The icon square of record i and the cell the mouse finds it in.
    QRect IconRect(int index) const;
    QRect CellRect(int index) const;
    // The index of the cell under the point, -1 for none.
    int HitTest(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The icon square with its hover picture around it.
    QRect HoverRect(int index) const;
    void SetHover(int index);
    static void DrawCaption(QPainter& dc, const QRect& rect, const QString& text);

    CPrintTemplateList* m_pParentList; // Not owned.
    std::vector<CAppItem*> m_items;    // Not owned.
    int m_nKind = kUnedited;
    int m_nPerRow = 9;
    int m_nHover = -1;
    CCommonTool m_tool;
    CString m_strAppPath;
};
