#pragma once

// The table view inside CSpreadGrid: hands keys, clicks, editors and scrolling to the grid,
// which turns them into the grid's notifications.

#include <QTableView>

#include <vector>

struct SpreadSpan;
class CSpreadGrid;

class CSpreadGridView : public QTableView {
    Q_OBJECT

public:
    // The grid is not owned (it owns this view).
    explicit CSpreadGridView(CSpreadGrid* grid);

    void SetSpans(const std::vector<SpreadSpan>& spans);
    void RefreshGeometry() { updateGeometries(); }
    void CloseEditorNow(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
    bool OpenEditor(const QModelIndex& index) {
        return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    }
    // A key the editor left unhandled, as if it had travelled on to the view.
    void HandleKey(QKeyEvent* event) { keyPressEvent(event); }
    using QTableView::edit;
    // A grid without a horizontal bar keeps its columns where its header and the grids
    // beside it are: it never scrolls sideways to show a cell.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyboardSearch(const QString& search) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    CSpreadGrid* m_grid;
};
