#pragma once

// Draws the cells of a spread grid (colours, lines, borders, numbers, tick boxes, buttons and
// the row header) and gives editable cells their line editor.

#include <QStyledItemDelegate>

class CSpreadGrid;
class CSpreadGridModel;

class CSpreadGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Neither is owned.
    CSpreadGridDelegate(CSpreadGrid* grid, CSpreadGridModel* model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Space between a cell's edge and its text.
    static constexpr int kTextMargin = 3;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void PaintCheckBox(QPainter* painter, const QRect& rect, Qt::Alignment alignment, bool checked,
                       const QColor& fore) const;
    void PaintButton(QPainter* painter, const QRect& rect, const QString& caption,
                     const QModelIndex& index, const QFont& font) const;

    CSpreadGrid* m_grid;
    CSpreadGridModel* m_model;
};
