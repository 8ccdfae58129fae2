/*
 * Paints the cells and row header of the grid and runs the line editor of an editable cell.
 * Painting takes the resolved style and text from the model for each call, so the delegate itself
 * holds no cell state. An edit passes through createEditor, setEditorData and
 * updateEditorGeometry, and its text returns to the model through setModelData. While the editor
 * is open, eventFilter decides whether the page, the base delegate, the editor or the view gets a
 * key. Model indexes count rows from 0 and the grid from 1, hence the row() + 1 throughout, while
 * column numbers are the same in both.
 */
#include "SpreadGridDelegate.h"

#include "SpreadGrid.h"
#include "SpreadGridModel.h"
#include "SpreadGridView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

CSpreadGridDelegate::CSpreadGridDelegate(CSpreadGrid* grid, CSpreadGridModel* model,
                                         QObject* parent)
    : QStyledItemDelegate(parent), m_grid(grid), m_model(model) {}

// Layers go on from back to front: background, grid lines, cell borders, content, focus frame.
// Later layers cover earlier ones on shared pixels, so changing the order changes what stays
// visible.
void CSpreadGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int col = index.column();
    const int row = index.row() + 1;
    const SpreadLook& look = m_model->Look();
    const SpreadResolvedStyle style = m_model->Resolve(col, row);
    const QRect rect = option.rect;
    const bool rowHeader = col == 0;

    // In row mode the active row is the selection; a text colour of its own stays visible.
    const int activeRow = m_model->ActiveRow();
    // A spanned cell is painted once, from its anchor row, so the active row has to be tested
    // against the whole span. With an anchor at row 4 and 3 rows, active row 6 selects it because
    // 4 <= 6 < 7. Without a view the span counts as 1.
    const int spanRows = m_grid->m_view ? m_grid->m_view->rowSpan(index.row(), col) : 1;
    const bool selected = !rowHeader && look.operationMode == CSpreadGrid::OperationRow &&
                          activeRow >= row && activeRow < row + spanRows;
    QColor back = style.back;
    QColor fore = style.fore;
    if (selected) {
        back = look.selBack;
        if (!style.foreSet) {
            fore = look.selFore;
        }
    }
    painter->save();
    // Keeps long text and wide pens inside the cell. The restore at the end drops the clip again,
    // along with the pen, font and render hints.
    painter->setClipRect(rect);
    painter->fillRect(rect, back);

    // Grid lines on the right and bottom edge of every cell; the row header is edged darker.
    if (rowHeader) {
        painter->setPen(look.shadowDark);
        // QRect::right() and bottom() are the last pixels inside the rectangle, so these lines use
        // up one pixel column and one pixel row of the cell itself.
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    } else {
        painter->setPen(look.gridColor);
        if (look.verticalLines) {
            painter->drawLine(rect.topRight(), rect.bottomRight());
        }
        if (look.horizontalLines) {
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    // Borders go over the grid lines, so a right or bottom border replaces the grid line on that
    // edge. The index runs left, top, right, bottom, in the same order as the BorderEdge bits 1,
    // 2, 4, 8.
    for (int edge = 0; edge < kSpreadEdgeCount; ++edge) {
        const SpreadBorderLine& line = style.border[edge];
        if (line.style == CSpreadGrid::BorderStyleNone) {
            continue;
        }
        QPen pen(line.color);
        pen.setStyle(line.style == CSpreadGrid::BorderStyleDot ? Qt::DotLine : Qt::SolidLine);
        painter->setPen(pen);
        switch (edge) {
        case 0:
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
            break;
        case 1:
            painter->drawLine(rect.topLeft(), rect.topRight());
            break;
        case 2:
            painter->drawLine(rect.topRight(), rect.bottomRight());
            break;
        default:
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            break;
        }
    }

    // Leaves out the right column and bottom row of pixels, where the grid lines lie, so that
    // content does not paint over them.
    const QRect inner = rect.adjusted(0, 0, -1, -1);
    const CSpreadCellType& type = *style.type;
    painter->setFont(style.font);
    // The row header is kept out of the tick box and button branches, so it is drawn as text
    // whatever cell type it resolves to.
    if (!rowHeader && type.GetKind() == CSpreadCellType::Kind::CheckBox) {
        PaintCheckBox(painter, inner, type.GetAlignment(),
                      type.IsChecked(m_model->RawText(col, row)), fore);
    } else if (!rowHeader && type.GetKind() == CSpreadCellType::Kind::Button) {
        PaintButton(painter, inner, m_model->DisplayText(col, row), index, style.font);
    } else {
        QString text = m_model->DisplayText(col, row);
        Qt::Alignment alignment = type.GetAlignment();
        if (rowHeader) {
            if (text.isEmpty() && look.rowAutoNumbers) {
                text = QString::number(row);
            }
            alignment = Qt::AlignCenter;
        }
        if (!text.isEmpty()) {
            painter->setPen(fore);
            int flags = static_cast<int>(alignment);
            // A cell 100 px wide leaves 99 px inside the grid line and 93 px for text after a 3 px
            // margin on each side. Wrapping takes precedence over the ellipsis; with neither, the
            // text is simply cut off.
            const QRect textRect = inner.adjusted(kTextMargin, 0, -kTextMargin, 0);
            if (type.GetWordWrap()) {
                flags |= Qt::TextWordWrap;
            } else if (type.GetEllipsis()) {
                text = QFontMetrics(style.font).elidedText(text, Qt::ElideRight, textRect.width());
            }
            painter->drawText(textRect, flags, text);
        }
    }

    // The active cell keeps a frame while the grid has the focus.
    if (!rowHeader && (option.state & QStyle::State_HasFocus) &&
        look.operationMode != CSpreadGrid::OperationReadOnly && col == m_model->ActiveCol() &&
        row == m_model->ActiveRow()) {
        painter->setPen(look.activeFrame);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so the extra -1 keeps the frame off the grid lines.
        painter->drawRect(inner.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void CSpreadGridDelegate::PaintCheckBox(QPainter* painter, const QRect& rect,
                                        Qt::Alignment alignment, bool checked,
                                        const QColor& fore) const {
    // The box is at most 13 px and leaves 2 px of the smaller side free: 20 px of height gives 13,
    // 12 px gives 10. Below 5 px nothing is drawn, so a 6 px row shows no box at all.
    const int size = qMin(13, qMin(rect.width(), rect.height()) - 2);
    if (size < 5) {
        return;
    }
    // Centred unless the alignment asks for left or right; the vertical position is centred in
    // each case.
    int x = rect.center().x() - size / 2;
    if (alignment & Qt::AlignLeft) {
        x = rect.left() + kTextMargin;
    } else if (alignment & Qt::AlignRight) {
        x = rect.right() - kTextMargin - size;
    }
    const QRect box(x, rect.center().y() - size / 2, size, size);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(box, Qt::white);
    painter->setPen(QColor(0x8C, 0x8C, 0x8C));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPen pen(fore, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        // The tick's corners are fractions of the box, so it scales with it. For a 13 px box they
        // lie about (2.9, 6.8), (5.5, 9.4) and (10.1, 3.6) from its top left corner.
        const QPointF a(box.left() + size * 0.22, box.top() + size * 0.52);
        const QPointF b(box.left() + size * 0.42, box.top() + size * 0.72);
        const QPointF c(box.left() + size * 0.78, box.top() + size * 0.28);
        painter->drawPolyline(QVector<QPointF>{a, b, c});
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
}

void CSpreadGridDelegate::PaintButton(QPainter* painter, const QRect& rect, const QString& caption,
                                      const QModelIndex& index, const QFont& font) const {
    const SpreadLook& look = m_model->Look();
    const CSpreadCellType& type = *m_model->TypeAt(index.column(), index.row() + 1);
    const bool pressed =
        m_model->PressedCol() == index.column() && m_model->PressedRow() == index.row() + 1;
    // Face, border and text colours fall back to the sheet's look when the type sets none. Shadow
    // and highlight have no fallback: left invalid, their lines are not drawn.
    const QColor face =
        type.GetButtonFaceColor().isValid() ? type.GetButtonFaceColor() : look.buttonFace;
    const QColor border =
        type.GetButtonBorderColor().isValid() ? type.GetButtonBorderColor() : look.buttonBorder;
    const QColor text =
        type.GetButtonTextColor().isValid() ? type.GetButtonTextColor() : look.buttonText;
    QColor shadow = type.GetButtonShadowColor();
    QColor highlight = type.GetButtonHighlightColor();
    if (pressed) {
        // Swapping the light and dark edges makes the button look pushed in.
        std::swap(shadow, highlight);
    }
    const QRect button = rect.adjusted(2, 2, -2, -2);
    // Too small a cell drops the caption too, not only the button's frame.
    if (button.width() < 4 || button.height() < 4) {
        return;
    }
    // A button whose face, border, shadow and highlight are one colour is drawn as a link:
    // its caption alone, on whatever the row shows.
    const bool link = face == border && (!shadow.isValid() || shadow == face) &&
                      (!highlight.isValid() || highlight == face);
    if (!link) {
        painter->fillRect(button, pressed ? face.darker(106) : face);
        painter->setPen(border);
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        if (highlight.isValid()) {
            painter->setPen(highlight);
            painter->drawLine(button.left() + 1, button.top() + 1, button.right() - 1,
                              button.top() + 1);
            painter->drawLine(button.left() + 1, button.top() + 1, button.left() + 1,
                              button.bottom() - 1);
        }
        if (shadow.isValid()) {
            // Drawn after the highlight, so the shadow takes the two corners where the lines meet.
            painter->setPen(shadow);
            painter->drawLine(button.left() + 1, button.bottom() - 1, button.right() - 1,
                              button.bottom() - 1);
            painter->drawLine(button.right() - 1, button.top() + 1, button.right() - 1,
                              button.bottom() - 1);
        }
    }
    painter->setFont(font);
    painter->setPen(text);
    const QRect textRect = pressed ? button.translated(1, 1) : button;
    painter->drawText(textRect, static_cast<int>(type.GetAlignment()), caption);
}

QSize CSpreadGridDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const SpreadResolvedStyle style = m_model->Resolve(index.column(), index.row() + 1);
    const QFontMetrics metrics(style.font);
    const QString text = m_model->DisplayText(index.column(), index.row() + 1);
    Q_UNUSED(option);
    // Mirrors the space paint takes away: two 3 px margins and one pixel for the grid line. A 40
    // px text asks for 47 px, which leaves exactly 40 for the text. Wrapping is not considered;
    // the text is measured as one line.
    return QSize(metrics.horizontalAdvance(text) + 2 * kTextMargin + 1, metrics.height() + 4);
}

QWidget* CSpreadGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    Q_UNUSED(option);
    const int col = index.column();
    const int row = index.row() + 1;
    const SpreadResolvedStyle style = m_model->Resolve(col, row);
    const CSpreadCellType& type = *style.type;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(style.font);
    editor->setAlignment(type.GetAlignment());
    if (type.GetKind() == CSpreadCellType::Kind::Edit && type.GetMaxLength() > 0) {
        editor->setMaxLength(type.GetMaxLength());
    }
    if (type.IsNumeric()) {
        // Plain numbers only; a minus sign where the range allows negative values.
        const bool negative = !(type.GetMin() < type.GetMax()) || type.GetMin() < 0.0;
        QString pattern = negative ? QStringLiteral("^-?\\d*") : QStringLiteral("^\\d*");
        if (type.GetDecimals() > 0) {
            // With 2 decimals and a range of 0 to 100 the pattern becomes ^\d*(\.\d{0,2})?$, which
            // takes "12", "12." and "12.34" but neither "12.345" nor "-1". It also takes an empty
            // text and "500": the limits themselves are not checked here.
            pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(type.GetDecimals());
        }
        pattern += u'$';
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    }
    const SpreadLook& look = m_model->Look();
    // Each arg call fills the lowest marker left, so the calls must keep the order of %1 to %4.
    // The 1 px border and the 2 px padding add up to kTextMargin.
    editor->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; padding: 0 %2px; "
                                         "background: %3; color: %4; "
                                         "selection-background-color: #B9D1F5; "
                                         "selection-color: #1E1E1E; }")
                              .arg(look.activeFrame.name())
                              .arg(kTextMargin - 1)
                              .arg(QColor(Qt::white).name(), style.fore.name()));
    m_grid->EditorCreated(editor, col, row);
    return editor;
}

// Qt calls this when the editor opens and again when the model reports a change to the cell being
// edited, so it may run in the middle of typing.
void CSpreadGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        return;
    }
    // A change of the cell's look alone must not undo the selection or the caret of the
    // editing under way.
    const QString text = m_model->ValueText(index.column(), index.row() + 1);
    if (line->text() != text) {
        line->setText(text);
    }
}

void CSpreadGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        return;
    }
    // Closing an editor whose text still equals the cell's value writes nothing, so the model sees
    // no edit.
    if (line->text() != m_model->ValueText(index.column(), index.row() + 1)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void CSpreadGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    Q_UNUSED(index);
    // Same inset as the content in paint, so the grid lines stay visible around the editor.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool CSpreadGridDelegate::eventFilter(QObject* object, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if ((!press && !release) || m_grid->m_inViewKey > 0 || !object->isWidgetType()) {
        // Keys the view is handing on to a new editor were offered to the page already.
        return QStyledItemDelegate::eventFilter(object, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The page is asked first, before Enter or Esc can close the editor; a key it swallows goes no
    // further. Releases are not offered here.
    if (press && m_grid->OfferEditorKey(key)) {
        return true;
    }
    // Tab, Enter and Esc end the edit as usual.
    if (QStyledItemDelegate::eventFilter(object, event)) {
        return true;
    }
    // The editor gets the key here, and what it leaves goes to the view, so that no key
    // reaches the page twice on its way up.
    event->accept();
    // A direct call to event() bypasses the installed event filters, so this filter is not entered
    // again for the same key.
    object->event(event);
    if (press) {
        if (!event->isAccepted()) {
            m_grid->ForwardKeyToView(key);
        }
    } else {
        m_grid->EditorKeyReleased(key);
    }
    // Tells Qt the event is done; returning false would deliver the key to the editor a second
    // time.
    return true;
}
