#pragma once

// The cells of one spread grid: texts, tags, tips, looks, spans and merges, addressed the way
// the pages address the grid. Data rows are 1 to MaxRows, columns 0 (the row header) to
// MaxCols; header row 1 is row 0 and header row 2 is kHeaderRow2. The Qt model rows are the
// data rows less one; the header rows are painted by the grid's own header view.

#include "SpreadLook.h"
#include "SpreadStyle.h"

#include <QAbstractTableModel>

#include <map>
#include <vector>

class CSpreadGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kHeaderRow2 = -1002;
    static constexpr int kMaxHeaderRows = 2;

    explicit CSpreadGridModel(QObject* parent = nullptr);
    ~CSpreadGridModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // For screen readers: a column's header texts, a row's header text or number.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int MaxRows() const { return static_cast<int>(m_rows.size()); }
    int MaxCols() const { return m_maxCols; }
    void SetMaxRows(int rows);
    void SetMaxCols(int cols);
    int HeaderRows() const { return m_headerRows; }
    void SetHeaderRows(int rows);

    // 0 or 1 for a header row number, -1 for any other row.
    static int HeaderIndex(int row);
    static int HeaderRowNumber(int index) { return index == 0 ? 0 : kHeaderRow2; }
    bool IsDataCell(int col, int row) const;
    bool IsCell(int col, int row) const;

    const QString& RawText(int col, int row) const;
    void SetRawText(int col, int row, QString text);
    QString ValueText(int col, int row) const;
    QString DisplayText(int col, int row) const;
    const QString& Tag(int col, int row) const;
    void SetTag(int col, int row, const QString& tag);
    const QString& Tip(int col, int row) const;
    void SetTip(int col, int row, const QString& tip);
    // Last data row with text in any column from 1 on; 0 when there is none.
    int DataRowCount() const;

    // Looks. `col` and `row` may be -1: a column (row -1), the whole sheet (both -1), or
    // every column of one row (col -1). One call is one stamp.
    void ApplyStyle(int col, int row, int col2, int row2, const SpreadStyleChange& change);
    // One shared copy of a cell type for the calls that set an equal one.
    std::shared_ptr<const CSpreadCellType> SharedType(const CSpreadCellType& type);
    SpreadResolvedStyle Resolve(int col, int row) const;
    std::shared_ptr<const CSpreadCellType> TypeAt(int col, int row) const;
    bool IsEditableCell(int col, int row) const;
    SpreadLook& Look() { return m_look; }
    const SpreadLook& Look() const { return m_look; }

    // Spans set by the page. Header spans use header rows 0 and kHeaderRow2.
    void AddSpan(int col, int row, int cols, int rows);
    void RemoveSpan(int col, int row);
    const std::vector<SpreadSpan>& DataSpans() const { return m_dataSpans; }
    // Spans shown in data rows: the page's and those of merged equal cells.
    std::vector<SpreadSpan> EffectiveDataSpans() const;
    // Header blocks, each as a span with row = header index (0 or 1); every visible header
    // cell belongs to exactly one block.
    std::vector<SpreadSpan> HeaderBlocks() const;
    // The block of a header cell or the effective span of a data cell; false for one cell.
    bool SpanAt(int col, int row, SpreadSpan* span) const;
    void SetColMerge(int col, int mode);
    void SetRowMerge(int row, int mode);
    bool HasMerges() const;

    // Row and range operations on data rows; column -1 means columns 1 to MaxCols.
    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);
    void ClearRange(int col, int row, int col2, int row2, int what);
    void MoveRange(int col, int row, int col2, int row2, int destCol, int destRow, bool keep);
    // Sorts data rows 1 to DataRowCount by one column; the row header column stays.
    void SortRows(int col, bool ascending);

    // While off, cell changes send no notifications; turning it on refreshes every cell, and
    // the header and the layout when anything but data cells' texts and looks changed.
    void SetRedraw(bool redraw);
    bool IsRedraw() const { return m_redraw; }
    // A change of sizes, rows, columns or header while the redraw is off: turning it on lays
    // the grid out again.
    void NoteLayoutChange() { m_layoutPending = m_layoutPending || !m_redraw; }

    // Tells every view that all cells may look different.
    void NotifyAll();

    // The active cell and a pressed button cell, as the painting needs them.
    int ActiveCol() const { return m_activeCol; }
    int ActiveRow() const { return m_activeRow; }
    void SetActive(int col, int row) {
        m_activeCol = col;
        m_activeRow = row;
    }
    int PressedCol() const { return m_pressedCol; }
    int PressedRow() const { return m_pressedRow; }
    void SetPressed(int col, int row) {
        m_pressedCol = col;
        m_pressedRow = row;
    }

signals:
    // Header texts, spans or looks changed.
    void headerChanged();
    // Spans or merges need to be handed to the view again.
    void spansChanged();
    // A cell's text changed through setData (the view's editor).
    void textEdited(int col, int row);

private:
    struct Row {
        std::vector<SpreadCell> cells;
    };

    Row* RowPtr(int row);
    const Row* RowPtr(int row) const;
    SpreadCell* CellPtr(int col, int row);
    const SpreadCell* CellPtr(int col, int row) const;
    void NotifyCell(int col, int row);
    void NotifyRange(int col, int row, int col2, int row2);
    void NormalizeColumns(int* col, int* col2) const;
    void NormalizeRows(int* row, int* row2) const;
    void ResizeRow(Row& row) const;
    void MergeRuns(std::vector<SpreadSpan>* spans) const;
    bool MergesEqual(const QString& a, const QString& b) const;

    std::vector<Row> m_rows;
    Row m_header[kMaxHeaderRows];
    int m_maxCols = 0;
    int m_headerRows = 1;
    std::vector<SpreadStyle> m_colStyles;
    SpreadStyle m_sheetStyle;
    quint64 m_stamp = 0;
    // Looks made by recent cell calls: the same change on a cell of the same old look gives
    // the same new look. Their stamps are older than the call's, which only matters against
    // a column or sheet setting made in between: those empty the list.
    struct Restyle {
        std::shared_ptr<const SpreadStyle> old;
        SpreadStyleChange change;
        std::shared_ptr<const SpreadStyle> fresh;
    };
    std::vector<Restyle> m_restyles;
    size_t m_nextRestyle = 0;
    std::vector<std::shared_ptr<const CSpreadCellType>> m_types;
    size_t m_nextType = 0;
    std::vector<SpreadSpan> m_dataSpans;
    std::vector<SpreadSpan> m_headerSpans;
    std::vector<int> m_colMerge;
    std::map<int, int> m_rowMerge;
    SpreadLook m_look;
    bool m_redraw = true;
    // Something besides data cells' texts and looks changed while the redraw was off.
    bool m_layoutPending = false;
    int m_activeCol = 1;
    int m_activeRow = 1;
    int m_pressedCol = -1;
    int m_pressedRow = -1;
};
