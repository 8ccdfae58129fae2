#pragma once

// CSpreadGrid: the spread-grid control of every list, bill and report page. Columns and rows
// count from 1; column 0 is the row-header column and row 0 the (first) column-header row;
// HeaderRow(2) is the second header row. Column or row -1 means all columns or all data rows,
// so (-1, row) is one whole row, (col, -1) one whole column and (-1, -1) the whole sheet; those
// reach the data cells, while header cells take only what is set on them (and the sheet's
// font). Colours are COLORREF values (0x00BBGGRR) as the pages write them, or QColor. Like
// every widget the grid belongs to the UI thread; workers hand their rows over by message.
//
// What the pages react to comes as signals carrying what they need; every move of the active
// cell, by the user or by SetActiveCell, first announces leaveCell with the old and new cell
// while the old cell is still the active one. keyPressed comes before the grid and its editor
// see a key; setting *handled swallows it.

#include "CString.h"
#include "SpreadCellType.h"
#include "WinTypes.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class CSpreadGridModel;
class CSpreadGridView;
class CSpreadGridDelegate;
class CSpreadHeaderView;
class CSpreadSelectionModel;
class CSpreadTextTip;
class QLineEdit;
class QKeyEvent;
class QMouseEvent;
class QTimer;

class CSpreadGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int AllCols = -1;
    static constexpr int AllRows = -1;
    // Row number of header row n (1 or 2); HeaderRow(1) is row 0.
    static constexpr int HeaderRow(int n) { return n <= 1 ? 0 : -1002; }
    // Leaves a colour as it is in SetColor and SetColorRange.
    static constexpr COLORREF ColorNone = 0xFFFFFFFFu;

    enum OperationMode { OperationNormal = 0, OperationReadOnly = 1, OperationRow = 2 };
    enum MergeMode { MergeNone = 0, MergeAlways = 1, MergeRestricted = 2 };
    enum SortIndicator {
        SortIndicatorNone = 0,
        SortIndicatorAscending = 1,
        SortIndicatorDescending = 2
    };
    enum UserColAction { UserColActionDefault = 0, UserColActionSort = 1 };
    enum CursorKind { CursorDefault, CursorButton, CursorColHeader, CursorRowHeader };
    enum BorderEdge {
        BorderLeft = 1,
        BorderTop = 2,
        BorderRight = 4,
        BorderBottom = 8,
        BorderAll = 15
    };
    enum BorderStyle { BorderStyleNone = 0, BorderStyleSolid = 1, BorderStyleDot = 2 };
    enum ClearFlag { ClearText = 1, ClearTags = 2, ClearStyles = 4, ClearSpans = 8, ClearAll = 15 };

    explicit CSpreadGrid(QWidget* parent = nullptr);
    ~CSpreadGrid() override;

    // Size of the sheet.
    void SetMaxRows(int rows);
    int GetMaxRows() const;
    void SetMaxCols(int cols);
    int GetMaxCols() const;
    // 0 hides the column header, 1 or 2 header rows.
    void SetColHeaderRows(int rows);
    int GetColHeaderRows() const;
    // The last row with text in any column from 1 on; 0 for an empty sheet.
    int GetDataRowCount() const;

    // Cell texts. A number cell hands out its plain value text ("1234.50", no separators),
    // a tick box "1" or "0"; the cell being edited answers with the editor's live text.
    void SetText(int col, int row, QString text);
    void SetText(int col, int row, const CString& text);
    void SetText(int col, int row, const char* utf8);
    // A text as a result set hands it out; null is an empty text.
    void SetText(int col, int row, const char16_t* text);
    QString GetText(int col, int row) const;
    CString GetData(int col, int row) const;
    void SetData(int col, int row, const CString& text) { SetText(col, row, text); }
    // What the cell shows: "1,234.50", "￥12.00", "12.50%", a button's caption.
    QString GetDisplayText(int col, int row) const;
    // The cell's numeric value; false when the cell holds no number.
    bool GetFloat(int col, int row, double* value) const;
    void SetFloat(int col, int row, double value);
    bool GetInteger(int col, int row, long* value) const;

    // Hidden texts riding along with a cell; they move with it.
    void SetCellTag(int col, int row, const QString& tag);
    void SetCellTag(int col, int row, const CString& tag);
    void SetCellTag(int col, int row, const char* utf8);
    QString GetCellTag(int col, int row) const;
    // A tip shown when the mouse rests on the cell; cells without one tip their cut-off text.
    void SetCellTip(int col, int row, const QString& tip);
    QString GetCellTip(int col, int row) const;

    // Cell types and locks; also for ranges, columns (row -1) and the sheet (-1, -1).
    void SetCellType(int col, int row, const CSpreadCellType& type);
    void SetCellType(int col, int row, int col2, int row2, const CSpreadCellType& type);
    CSpreadCellType GetCellType(int col, int row) const;
    void SetLock(int col, int row, bool locked);
    void SetLock(int col, int row, int col2, int row2, bool locked);
    bool GetLock(int col, int row) const;

    // Colours, fonts and borders. ColorNone (or an invalid QColor) leaves that colour alone.
    void SetColor(int col, int row, COLORREF back, COLORREF fore);
    void SetColor(int col, int row, const QColor& back, const QColor& fore);
    void SetColorRange(int col, int row, int col2, int row2, COLORREF back, COLORREF fore);
    void SetColorRange(int col, int row, int col2, int row2, const QColor& back,
                       const QColor& fore);
    void GetColor(int col, int row, COLORREF* back, COLORREF* fore) const;
    QColor GetBackColor(int col, int row) const;
    QColor GetForeColor(int col, int row) const;
    void SetCellFont(int col, int row, const QFont& font);
    void SetCellFont(int col, int row, int col2, int row2, const QFont& font);
    QFont GetCellFont(int col, int row) const;
    // Lines on the given edges (BorderEdge bits) of every cell of the range.
    void SetCellBorder(int col, int row, int col2, int row2, int edges, BorderStyle style,
                       COLORREF color);

    // Sheet look.
    void SetShadowColor(COLORREF back, COLORREF text, COLORREF dark, COLORREF light);
    void SetSelColor(COLORREF back, COLORREF fore);
    void SetGrayAreaColor(COLORREF back, COLORREF fore);
    void SetGridColor(COLORREF color);
    void SetGridLines(bool horizontal, bool vertical);
    void SetScrollBarColors(COLORREF track, COLORREF face);
    // The default font of every cell and header.
    void SetDefaultFont(const QFont& font);
    QFont GetDefaultFont() const;
    // Row headers without text show their row number (on by default).
    void SetRowHeaderAutoNumbers(bool numbers);
    void SetCursorShape(CursorKind kind, Qt::CursorShape shape);
    // Tips for cells whose text does not fit, after `delayMs` of rest.
    void SetTextTip(bool enabled, int delayMs, COLORREF back, COLORREF fore);
    void SetOperationMode(OperationMode mode);
    OperationMode GetOperationMode() const;
    void SetScrollBarPolicy(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical);
    // Whether the grid draws its outer border line.
    void SetBorderVisible(bool visible);

    // Geometry. Widths are pixels; 0 hides the column.
    void SetColWidth(int col, int pixels);
    int GetColWidth(int col) const;
    bool IsColHidden(int col) const;
    void SetUserResizeCol(int col, bool allow);
    // Row heights in pixels; rows 0 and HeaderRow(2) are the header rows, -1 all data rows.
    void SetRowHeight(int row, int pixels);
    int GetRowHeight(int row) const;
    // The rectangle of a cell (a whole span for a spanned cell) in this widget's coordinates,
    // and the same in screen coordinates.
    QRect GetCellRect(int col, int row) const;
    QRect GetCellScreenRect(int col, int row) const;
    // The cell under a point of this widget; false outside the cells.
    bool GetCellFromPoint(const QPoint& point, int* col, int* row) const;
    void SetTopRow(int row);
    int GetTopRow() const;
    void ShowCell(int col, int row);

    // Spans: header cells too (row 0 or HeaderRow(2); a header span may cover both header
    // rows). Adjacent header cells of equal text merge by themselves unless turned off.
    void AddCellSpan(int col, int row, int numCols, int numRows);
    void RemoveCellSpan(int col, int row);
    // The span a cell belongs to (its own, a header merge or a data merge).
    bool GetCellSpan(int col, int row, int* anchorCol, int* anchorRow, int* numCols,
                     int* numRows) const;
    void SetHeaderAutoMerge(bool merge);
    // Equal neighbouring data cells down a column or along a row drawn as one.
    void SetColMerge(int col, MergeMode mode);
    void SetRowMerge(int row, MergeMode mode);

    // The active cell.
    void SetActiveCell(int col, int row);
    void GetActiveCell(int* col, int* row) const;
    int GetActiveCol() const;
    int GetActiveRow() const;

    // Editing.
    bool IsEditing() const;
    QString GetEditText() const;
    // Opens the editor on the active cell (its whole text selected) or closes it, keeping the
    // text typed.
    void SetEditMode(bool on, bool selectAll = true);
    // Keeps an editor open on every editable active cell.
    void SetEditModePermanent(bool permanent);
    // What a key the editor refuses (a character a number cell does not take, a full
    // length) gives: the system beep by default; tests record it. Null restores the beep.
    static void SetRefusalHook(std::function<void(int col, int row)> hook);

    // Ranges. Column -1 is columns 1 to the last, row -1 rows 1 to the last.
    void ClearRange(int col, int row, int col2, int row2, int what = ClearText);
    void InsertRows(int row, int count = 1);
    void DeleteRows(int row, int count = 1);
    // Moves (or copies) a block of data cells with their tags and looks; moved-from cells
    // that the block does not cover again are left empty.
    void MoveRange(int col, int row, int col2, int row2, int destCol, int destRow);
    void CopyRange(int col, int row, int col2, int row2, int destCol, int destRow);

    // Sorting: rows 1 to the last data row by one column, the row header column staying.
    void SetUserColAction(UserColAction action);
    void SetColUserSortIndicator(int col, SortIndicator indicator);
    SortIndicator GetColUserSortIndicator(int col) const;
    void SortByColumn(int col, bool ascending);

    // Suspends painting and notifications while a page fills many cells.
    void SetRedraw(bool redraw);

    static QColor ColorFromRef(COLORREF color);
    static COLORREF ColorToRef(const QColor& color);
    static CString ToCString(const QString& text);
    // The Windows virtual-key code of a Qt key (VK_RETURN for Key_Return ...); 0 if none.
    static int ToVirtualKey(int qtKey);

signals:
    void clicked(int col, int row);
    void doubleClicked(int col, int row);
    void rightClicked(int col, int row, const QPoint& globalPos);
    // The active cell is about to move; still (col, row) while this runs. Set *cancel to stay;
    // a SetActiveCell call from the handler changes where the cell goes.
    void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    // The user moved the active cell (mouse or keys); not sent for SetActiveCell.
    void activeCellChanged(int col, int row);
    // A key pressed in the grid or its editor, before either handles it.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled);
    // A key released; `text` is the cell's text, the editor's live text while editing.
    void keyUp(int key, Qt::KeyboardModifiers modifiers, int col, int row, const QString& text);
    // The user changed the editor's text.
    void editChange(int col, int row, const QString& text);
    void editModeChanged(int col, int row, bool editing, bool changed);
    // A button cell was pressed or a tick box toggled (after the toggle).
    void buttonClicked(int col, int row);
    void columnWidthChanged(int col);
    void topLeftChanged(int col, int row);
    void userSorted(int col, bool ascending);
    void focusChanged(bool hasFocus);

protected:
    bool event(QEvent* event) override;

private:
    friend class CSpreadGridView;
    friend class CSpreadGridDelegate;
    friend class CSpreadHeaderView;
    friend class CSpreadSelectionModel;

    bool MoveActiveCell(int col, int row, bool byUser);
    void SyncCurrentIndex();
    void UpdateRow(int row);
    void CommitAndCloseEditor();
    void ScheduleSpans();
    void FlushSpans() const;
    void ApplyStyleSheet();
    void FlushStyleSheet();
    void ActivateClickable(int col, int row);

    // Hooks of the view, the delegate and the header.
    bool OfferViewKey(QKeyEvent* event);
    bool OfferEditorKey(QKeyEvent* event);
    void ViewKeyReleased(QKeyEvent* event);
    void EditorKeyReleased(QKeyEvent* event);
    void ForwardKeyToView(QKeyEvent* event);
    void EditorCreated(QLineEdit* editor, int col, int row);
    void EditorOpened();
    void EditorClosed(QWidget* editor);
    void ViewMousePressed(QMouseEvent* event, int col, int row);
    void ViewMouseReleased(QMouseEvent* event, int col, int row);
    void ViewDoubleClicked(int col, int row);
    void ViewMouseMoved(const QPoint& viewportPos);
    void ViewLeft();
    void HeaderClicked(int col, int headerIndex);
    void HeaderDoubleClicked(int col, int headerIndex);
    void HeaderRightClicked(int col, int headerIndex, const QPoint& globalPos);
    void ShowTipNow();

    CSpreadGridModel* m_model = nullptr;
    CSpreadGridView* m_view = nullptr;
    CSpreadHeaderView* m_header = nullptr;
    CSpreadGridDelegate* m_delegate = nullptr;
    CSpreadSelectionModel* m_selection = nullptr;
    CSpreadTextTip* m_tip = nullptr;
    QTimer* m_spanTimer = nullptr;
    QTimer* m_tipTimer = nullptr;
    QPointer<QLineEdit> m_editor;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_editOriginal;
    bool m_editPermanent = false;
    bool m_inLeaveCell = false;
    bool m_leaveRedirected = false;
    int m_redirectCol = 0;
    int m_redirectRow = 0;
    int m_inViewKey = 0;
    int m_pressCol = -1;
    int m_pressRow = -1;
    bool m_pressClickable = false;
    int m_tipCol = -1;
    int m_tipRow = -1;
    QPoint m_tipPos;
    bool m_borderVisible = true;
    QColor m_scrollTrack{0xE6, 0xF0, 0xFF};
    QColor m_scrollFace{0xC8, 0xD2, 0xE0};
    mutable bool m_spansPending = false;
    bool m_sheetPending = false;
};
