// CNote: the field panel of the designer and the insertion of a field into the template.

#include "Note.h"

#include "NoteDesign.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

// Starting sizes of what InsertField adds: a field object of 40 x 5 mm or a table column 20 mm
// wide.
constexpr double kFieldWidthMm = 40.0;
constexpr double kFieldHeightMm = 5.0;
constexpr double kColumnWidthMm = 20.0;

// Enter on a field of the panel inserts it, as a double click does.
class CEnterFilter : public QObject {
public:
    // The list is the filter's parent and deletes it, so the filter needs no other owner and its
    // pointer to the list does not outlive the list.
    CEnterFilter(QListWidget* list, CNote* note) : QObject(list), m_list(list), m_note(note) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentItem()) {
                // Takes the caption stored with the item, not the text shown, which may carry a
                // suffix that InsertField would not find in the field list.
                m_note->InsertField(m_list->currentItem()->data(Qt::UserRole).toString());
                // The key is used up here; passed on, the list would handle Enter as well.
                return true;
            }
        }
        return false;
    }

private:
    QListWidget* m_list;
    CNote* m_note;
};

} // namespace

int CNote::FieldPanelWidth() const {
    // Asks isHidden and not isVisible: the latter is also false while the window itself is not
    // shown yet, and the sheet would then be laid out without room for the panel.
    return m_fieldPanel != nullptr && !m_fieldPanel->isHidden() ? kFieldPanelWidth : 0;
}

// Rebuilds the panel from m_fieldList. The widget is created when there is first something to show
// and later just hidden, so the filter and the connection are set up once.
void CNote::UpdateFieldPanel() {
    const QVariantList rows = m_fieldList.toList();
    const bool shown = m_bLoaded && !rows.isEmpty();
    if (m_fieldPanel == nullptr) {
        if (!shown) {
            return;
        }
        m_fieldPanel = new QListWidget(this);
        m_fieldPanel->setObjectName(QStringLiteral("fieldPanel"));
        m_fieldPanel->setToolTip(
            QStringLiteral("双击字段插入模板：明细字段加到表格，其余加到页眉"));
        m_fieldPanel->installEventFilter(new CEnterFilter(m_fieldPanel, this));
        connect(m_fieldPanel, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            InsertField(item->data(Qt::UserRole).toString());
        });
    }
    m_fieldPanel->clear();
    for (const QVariant& row : rows) {
        const QVariantList columns = row.toList();
        if (columns.isEmpty() || columns.front().toString().isEmpty()) {
            continue;
        }
        const QString caption = columns.front().toString();
        const bool inEntry = columns.size() > 1 && columns.at(1).toLongLong() != 0;
        // Created with the list as parent, the item is appended to it and owned by it, so the
        // clear above also deletes the old items.
        auto* item = new QListWidgetItem(inEntry ? caption + QStringLiteral("（明细）") : caption,
                                         m_fieldPanel);
        item->setData(Qt::UserRole, caption);
    }
    m_fieldPanel->setGeometry(0, 0, kFieldPanelWidth, height());
    m_fieldPanel->setVisible(shown);
    // The panel's width enters the scale and position of the sheet, so showing or hiding it calls
    // for a repaint.
    update();
}

void CNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fieldPanel != nullptr) {
        m_fieldPanel->setGeometry(0, 0, kFieldPanelWidth, height());
    }
}

// Looks the caption up in the field list: a nonzero second column makes it a table column,
// otherwise it becomes an object in the header, and a true third column aligns it to the right.
// Unknown captions are refused.
BOOL CNote::InsertField(const QString& caption) {
    if (!m_bLoaded || caption.isEmpty()) {
        return FALSE;
    }
    bool known = false;
    bool inEntry = false;
    bool isMoney = false;
    for (const QVariant& row : m_fieldList.toList()) {
        const QVariantList columns = row.toList();
        if (!columns.isEmpty() && columns.front().toString() == caption) {
            known = true;
            inEntry = columns.size() > 1 && columns.at(1).toLongLong() != 0;
            isMoney = columns.size() > 2 && columns.at(2).toBool();
            break;
        }
    }
    if (!known) {
        return FALSE;
    }
    if (inEntry) {
        for (const CNoteColumn& column : m_template.table.columns) {
            if (column.field == caption) {
                return FALSE; // one column per field
            }
        }
        CNoteColumn column;
        // A leading @ is left out of the heading but kept in the field: "@Total" is headed "Total"
        // and still refers to "@Total".
        column.heading = caption.startsWith(u'@') ? caption.mid(1) : caption;
        column.field = caption;
        column.widthMm = kColumnWidthMm;
        column.align = isMoney ? CNoteAlign::Right : CNoteAlign::Left;
        BeginStep();
        m_template.table.columns.push_back(column);
        // A new column leaves the objects' geometry as it was, so the change has to be stated or
        // the step would be dropped.
        EndStep(true);
        ChangeSelection({});
        update();
        return TRUE;
    }
    CNoteObject object;
    object.style.type = NOTE_TYPE_FIELD;
    object.field = caption;
    object.band = CNoteBand::Header;
    object.rectMm = QRectF(0, 0, kFieldWidthMm, kFieldHeightMm);
    object.align = isMoney ? CNoteAlign::Right : CNoteAlign::Left;
    BeginStep();
    m_template.objects.push_back(std::move(object));
    EndStep(true);
    // The new object is selected after it is in the template, since ChangeSelection drops an index
    // that does not exist yet. It lies at the header's origin, ready to be dragged.
    ChangeSelection({static_cast<int>(m_template.objects.size()) - 1});
    update();
    return TRUE;
}
