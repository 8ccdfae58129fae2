/*
 * Gives screen readers names, roles and actions for controls that draw themselves.
 * InstallAccessibleNames sets up two parts: a factory through which Qt gets interfaces for skinned
 * buttons, tool tips and widgets with painted items, and an application-wide event filter that
 * names input fields when they are shown. Pages describe painted items through SetAccessibleItems,
 * whose registry the factory and the interfaces consult. The captions found on the way go through
 * AccessibleCaption, and field names come from AccessibleLabelOf, which searches the labels around
 * the field.
 */
#include "AccessibleNames.h"

#include "PPToolTip.h"

#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <climits>
#include <memory>
#include <unordered_map>

namespace {

// Set on a widget whose accessible name the namer chose, so that it may choose again.
const char kAutoName[] = "lumaroAutoAccessibleName";

// Drops the tags of rich text: "<b>Name</b>" becomes "Name". A "<" with no ">" after it stays as
// it is.
QString PlainText(const QString& text) {
    if (!text.contains(QLatin1Char('<'))) {
        return text;
    }
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return plain;
}

// A skinned button: its caption live (pages change captions), the check state of the
// check and radio boxes, and a press that clicks it.
class CAccessibleSkinButton : public QAccessibleWidget {
public:
    explicit CAccessibleSkinButton(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    // Live: a page may turn a button into a check box after it was first read.
    QAccessible::Role role() const override { return RoleOf(Button()); }

    QString text(QAccessible::Text t) const override {
        // The sources are tried in order: a name set on the widget, the caption, the tool tip,
        // then the field beside it. The caption is tested after cleaning, so one that holds
        // nothing but a mnemonic such as "(&P)" falls through to the tool tip.
        if (t == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            if (!own.isEmpty()) {
                return own;
            }
            const QString caption = AccessibleCaption(Button()->text());
            if (!caption.isEmpty()) {
                return caption;
            }
            if (!widget()->toolTip().isEmpty()) {
                return AccessibleCaption(widget()->toolTip());
            }
            return FieldArrowName();
        }
        // Only check and radio boxes report a value; a plain button falls through to the base
        // class.
        if (t == QAccessible::Value && role() != QAccessible::Button) {
            return Checked() ? QStringLiteral("1") : QStringLiteral("0");
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() != QAccessible::Button) {
            s.checkable = true;
            s.checked = Checked();
        }
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        // A disabled button is not clicked here; its press goes to the base class like the other
        // actions.
        if (name == pressAction() && widget()->isEnabled()) {
            Button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    static QAccessible::Role RoleOf(QAbstractButton* button) {
        // CGrapChexBox is asked first, as it can act as a radio button through its mode or through
        // the derived CGrapRadioBox. Other skinned buttons count as check boxes only in check
        // style.
        if (auto* box = qobject_cast<CGrapChexBox*>(button)) {
            return box->Mode() == 1 || qobject_cast<CGrapRadioBox*>(button)
                       ? QAccessible::RadioButton
                       : QAccessible::CheckBox;
        }
        auto* skin = qobject_cast<CSkinBtn*>(button);
        return skin && skin->IsCheckStyle() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    // A bare drop arrow right beside a field: "选择" and the field's caption.
    QString FieldArrowName() const {
        const QWidget* parent = widget()->parentWidget();
        if (!parent) {
            return QString();
        }
        const QRect arrow = widget()->geometry();
        for (const QWidget* field : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<const QLineEdit*>(field) && !qobject_cast<const QComboBox*>(field)) {
                continue;
            }
            const QRect box = field->geometry();
            // QRect::right() is the last pixel inside, hence the - 1: a field ending at pixel 149
            // and an arrow starting at 151 have a gap of 1. From -2 to 8 px counts as beside, and
            // the two must also overlap in height.
            const int gap = arrow.left() - box.right() - 1;
            if (field->isVisibleTo(parent) && gap >= -2 && gap <= 8 && box.top() < arrow.bottom() &&
                arrow.top() < box.bottom()) {
                QString name = field->accessibleName();
                if (name.isEmpty()) {
                    name = AccessibleLabelOf(field);
                }
                // The first field that fits decides, even if it has no name; the search does not
                // go on to another.
                return name.isEmpty() ? QString() : QStringLiteral("选择") + name;
            }
        }
        return QString();
    }

    bool Checked() const {
        if (auto* box = qobject_cast<CGrapChexBox*>(widget())) {
            return box->GetCheck() != 0;
        }
        if (auto* skin = qobject_cast<CSkinBtn*>(widget())) {
            return skin->GetCheck() != 0;
        }
        return Button()->isChecked();
    }
};

// One role holds for all items of a widget, while the provider is asked for the items anew at each
// query.
struct ItemsEntry {
    QAccessible::Role role;
    AccessibleItemsProvider provider;
};

std::unordered_map<const QObject*, ItemsEntry>& ItemsRegistry() {
    // Created at first use, so registration doesn't depend on the order in which static objects
    // are built. The keys are bare addresses; the destroyed handler set in SetAccessibleItems
    // removes them, so that a later object at the same address doesn't inherit the entry.
    static std::unordered_map<const QObject*, ItemsEntry> registry;
    return registry;
}

class CAccessiblePaintedWidget;

// One painted item: its name, its rectangle on the screen, a press that clicks its
// middle.
class CAccessiblePaintedItem : public QAccessibleInterface {
public:
    // Holds an index, not a copy of the item, so that text, place and selection are current. The
    // provider's list may have become shorter since, which is why the methods reading it check the
    // index.
    CAccessiblePaintedItem(CAccessiblePaintedWidget* parent, int index)
        : m_parent(parent), m_index(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    CAccessiblePaintedWidget* m_parent;
    int m_index;
};

// The widget's own children come first, then its painted items.
class CAccessiblePaintedWidget : public QAccessibleWidget {
public:
    explicit CAccessiblePaintedWidget(QWidget* widget)
        : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Dialog
                                                       : QAccessible::Client) {}
    // The item interfaces point back to this object, so they must go with it.
    ~CAccessiblePaintedWidget() override { Clear(); }

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Items().size());
    }

    // With 3 own children and 2 painted items, indexes 0 to 2 are the children and index 4 is
    // painted item 1. Indexes outside the range give null.
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index < own) {
            return index < 0 ? nullptr : QAccessibleWidget::child(index);
        }
        index -= own;
        if (index >= static_cast<int>(Items().size())) {
            return nullptr;
        }
        // Interfaces are made on demand and without gaps, so that m_children[i] stands for item i.
        // Registering gives each an id in Qt's cache, through which Clear deletes it later; a
        // plain delete would leave a stale entry there.
        while (static_cast<int>(m_children.size()) <= index) {
            auto* item = new CAccessiblePaintedItem(const_cast<CAccessiblePaintedWidget*>(this),
                                                    static_cast<int>(m_children.size()));
            QAccessible::registerAccessibleInterface(item);
            m_children.push_back(item);
        }
        return m_children[index];
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only items already handed out by child() can be found here; others are left to the base
        // class.
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i] == child) {
                return QAccessibleWidget::childCount() + static_cast<int>(i);
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const std::vector<AccessibleItem> items = Items();
        // Item rectangles are in widget coordinates, hence the mapping above. Painted items are
        // tested before child widgets, and the first one that contains the point wins.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].rect.contains(local)) {
                return child(QAccessibleWidget::childCount() + static_cast<int>(i));
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }

    std::vector<AccessibleItem> Items() const {
        auto found = ItemsRegistry().find(object());
        // A widget without an entry has no items, which also covers the time after its entry was
        // erased.
        return found == ItemsRegistry().end() ? std::vector<AccessibleItem>()
                                              : found->second.provider();
    }

    QAccessible::Role ItemRole() const {
        auto found = ItemsRegistry().find(object());
        return found == ItemsRegistry().end() ? QAccessible::Link : found->second.role;
    }

    QWidget* Widget() const { return widget(); }

private:
    void Clear() {
        for (CAccessiblePaintedItem* item : m_children) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        }
        m_children.clear();
    }

    mutable std::vector<CAccessiblePaintedItem*> m_children;
};

bool CAccessiblePaintedItem::isValid() const {
    // An item becomes invalid when the provider returns fewer items, and valid again when the list
    // grows back.
    return m_parent->isValid() && m_index < static_cast<int>(m_parent->Items().size());
}

QWindow* CAccessiblePaintedItem::window() const {
    return m_parent->window();
}

QAccessibleInterface* CAccessiblePaintedItem::parent() const {
    return m_parent;
}

QString CAccessiblePaintedItem::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QString();
    }
    const std::vector<AccessibleItem> items = m_parent->Items();
    return m_index < static_cast<int>(items.size()) ? AccessibleCaption(items[m_index].name)
                                                    : QString();
}

QRect CAccessiblePaintedItem::rect() const {
    const std::vector<AccessibleItem> items = m_parent->Items();
    // An empty rectangle stands for an item that is not shown: it gets no place on the screen
    // here, and state() reports it as invisible.
    if (m_index >= static_cast<int>(items.size()) || items[m_index].rect.isEmpty()) {
        return QRect();
    }
    const QRect local = items[m_index].rect;
    return QRect(m_parent->Widget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role CAccessiblePaintedItem::role() const {
    return m_parent->ItemRole();
}

QAccessible::State CAccessiblePaintedItem::state() const {
    QAccessible::State s;
    const std::vector<AccessibleItem> items = m_parent->Items();
    if (m_index >= static_cast<int>(items.size()) || items[m_index].rect.isEmpty() ||
        !m_parent->Widget()->isVisible()) {
        s.invisible = true;
        return s;
    }
    // Only page tabs are offered as selectable; the selected flag is passed on for other roles
    // too.
    s.selectable = role() == QAccessible::PageTab;
    s.selected = items[m_index].selected;
    return s;
}

QAccessibleInterface* SkinControlFactory(const QString& /*key*/, QObject* object) {
    // The registry is asked first, so a skinned button with registered items is presented by those
    // items. The cast holds because SetAccessibleItems accepts only widgets. Null at the end
    // leaves the object to Qt's other factories.
    if (ItemsRegistry().count(object)) {
        return new CAccessiblePaintedWidget(static_cast<QWidget*>(object));
    }
    if (qobject_cast<CSkinBtn*>(object) || qobject_cast<CSkinBitmapButton*>(object)) {
        return new CAccessibleSkinButton(static_cast<QAbstractButton*>(object));
    }
    if (auto* balloon = qobject_cast<CPPToolTip*>(object)) {
        return new QAccessibleWidget(balloon, QAccessible::ToolTip);
    }
    return nullptr;
}

// The red star after a label marks a required field; it names nothing.
bool IsRequiredMark(const QString& text) {
    const QString mark = PlainText(text).trimmed();
    // Character 0xFF0A is the full-width asterisk.
    return mark == QStringLiteral("*") || mark == QString(QChar(0xFF0A));
}

// The ends are exclusive: 0 to 10 and 10 to 20 touch but do not overlap. Callers add 1 to QRect's
// bottom() and right(), which are inclusive.
bool Overlaps(int a1, int a2, int b1, int b2) {
    return a1 < b2 && b1 < a2;
}

// Names edits, combos and spin boxes each time they are shown, unless a page named them.
class CAccessibleNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the events of the whole application, so the cheap type test comes first.
        // It returns false at the end, so no event is held back.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (IsField(widget)) {
                Name(widget);
            }
        }
        return false;
    }

private:
    static bool IsField(const QWidget* widget) {
        if (qobject_cast<const QComboBox*>(widget) ||
            qobject_cast<const QAbstractSpinBox*>(widget)) {
            return true;
        }
        // A combo's own line edit is read through its combo.
        return qobject_cast<const QLineEdit*>(widget) &&
               !qobject_cast<const QComboBox*>(widget->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(widget->parentWidget());
    }

    static void Name(QWidget* widget) {
        // The property tells a name chosen here from one set by a page. The first is looked up
        // again at each showing, as labels may change; the second is left alone. If no label is
        // found, the earlier name stays.
        const bool automatic = widget->property(kAutoName).toBool();
        if (!widget->accessibleName().isEmpty() && !automatic) {
            return;
        }
        const QString name = AccessibleLabelOf(widget);
        if (name.isEmpty()) {
            return;
        }
        widget->setAccessibleName(name);
        // Qt reads a combo's current text as its name on Linux; its label goes into the
        // description there.
        if (qobject_cast<QComboBox*>(widget)) {
            widget->setAccessibleDescription(name);
        }
        widget->setProperty(kAutoName, true);
    }
};

} // namespace

// Turns a caption into a spoken name: "打印(&P)" becomes "打印", "&File" becomes "File", "A&&B"
// becomes "A&B" and "姓名：" becomes "姓名".
QString AccessibleCaption(const QString& text) {
    QString caption = PlainText(text);
    // The mnemonic in brackets at the end of a Chinese caption.
    static const QRegularExpression bracketed(QStringLiteral("\\s*[(（]&[^)）]?[)）]"));
    // Must run before the loop below, which would take away just the ampersand and leave "(P)" in
    // the name.
    caption.remove(bracketed);
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // A doubled ampersand is a literal one; the extra step skips its second half, which
            // would otherwise be read as a new mnemonic.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        out.append(caption.at(i));
    }
    // A label's trailing colon is no part of the name.
    while (out.endsWith(QChar(0xFF1A)) || out.endsWith(QLatin1Char(':'))) {
        out.chop(1);
    }
    return out.trimmed();
}

// Tries the sources from the surest to the weakest: a label whose buddy is the field, the nearest
// caption on the left, the nearest label above, the hint of a skinned edit, then the placeholder.
// The result may be empty.
QString AccessibleLabelOf(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent) {
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == widget && !label->text().isEmpty()) {
                return AccessibleCaption(label->text());
            }
        }
    }
    // The nearest visible label of the window left of the field on its line, else the
    // nearest one just above it.
    const QWidget* window = widget->window();
    // Both rectangles are taken in window coordinates, so a label in another container than the
    // field can be compared with it.
    const QRect field(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QWidget* best = nullptr;
    int bestDistance = INT_MAX;
    const QWidget* above = nullptr;
    int aboveDistance = INT_MAX;
    for (const QWidget* label : window->findChildren<QWidget*>()) {
        // A button just left of a field ("本次付款") is its caption as well.
        auto* text = qobject_cast<const QLabel*>(label);
        auto* button = qobject_cast<const QAbstractButton*>(label);
        // Leaves out what can't serve as a caption: hidden widgets, those of another window, empty
        // texts, picture labels and the mark of a required field. Without the last, a star between
        // label and field would win as the nearest.
        if ((!text && !button) || !label->isVisibleTo(window) || label->window() != window ||
            (text && (text->text().trimmed().isEmpty() || !text->pixmap().isNull() ||
                      IsRequiredMark(text->text()))) ||
            (button && button->text().trimmed().isEmpty())) {
            continue;
        }
        const QRect box(label->mapTo(window, QPoint(0, 0)), label->size());
        // A label whose last pixel is 69 and a field starting at 76 have a gap of 7. A small
        // overlap down to -4 is allowed, 120 and more is too far, and the two must share some
        // height. On equal gaps the first one found stays.
        const int gap = field.left() - box.right();
        if (gap >= -4 && gap < 120 &&
            Overlaps(box.top(), box.bottom() + 1, field.top(), field.bottom() + 1)) {
            if (gap < bestDistance) {
                bestDistance = gap;
                best = label;
            }
        }
        const int rise = field.top() - box.bottom();
        // Only labels count above a field, not buttons, and they must share some of its width.
        if (text && rise >= -2 && rise < 30 &&
            Overlaps(box.left(), box.right() + 1, field.left(), field.right() + 1)) {
            if (rise < aboveDistance) {
                aboveDistance = rise;
                above = label;
            }
        }
    }
    // A caption on the left wins even if a label above is closer.
    if (!best) {
        best = above;
    }
    if (best) {
        auto* text = qobject_cast<const QLabel*>(best);
        return AccessibleCaption(text ? text->text()
                                      : static_cast<const QAbstractButton*>(best)->text());
    }
    if (auto* skin = qobject_cast<const CSkinEdit*>(widget)) {
        if (!skin->GetHintText().IsEmpty()) {
            return AccessibleCaption(QStringOf(skin->GetHintText()));
        }
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return AccessibleCaption(edit->placeholderText());
    }
    return QString();
}

void SetAccessibleItems(QWidget* widget, QAccessible::Role itemRole,
                        AccessibleItemsProvider provider) {
    // Read before the assignment below, which creates the entry. It keeps a second call for the
    // same widget, which replaces role and provider, from connecting the clean-up again.
    const bool first = ItemsRegistry().count(widget) == 0;
    // Qt keeps an interface once it is made, so a widget should be registered before it is first
    // queried. The provider is called without a check and must be callable.
    ItemsRegistry()[widget] = ItemsEntry{itemRole, std::move(provider)};
    if (first) {
        // When destroyed is sent, the widget part of the object is already gone, so the pointer
        // serves only as the key.
        QObject::connect(widget, &QObject::destroyed, [widget] { ItemsRegistry().erase(widget); });
    }
}

void NotifyAccessibleCheck(QObject* box) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessible::State changed;
    // In this event the flag says which state changed, not its new value; the listener reads that
    // from state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(box, changed);
    QAccessible::updateAccessibility(&event);
}

void InstallAccessibleNames() {
    static bool installed = false;
    // Repeated calls do nothing. A call before the application object exists leaves the flag
    // unset, so a later one still installs both parts.
    if (installed || !qApp) {
        return;
    }
    installed = true;
    QAccessible::installFactory(SkinControlFactory);
    // The application object is the filter's parent and deletes it at the end.
    qApp->installEventFilter(new CAccessibleNamer(qApp));
}
