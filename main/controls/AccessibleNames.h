#pragma once

// What a screen reader (and the end-to-end test) reads on the skinned controls: the text
// the user sees, without its mnemonic, as the accessible name, and the value of edits,
// combos and check boxes. Installed once after the application object is made.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A link, shortcut or tab that a widget paints itself, in the widget's coordinates.
struct AccessibleItem {
    QString name;
    QRect rect;
    bool selected = false;
};
using AccessibleItemsProvider = std::function<std::vector<AccessibleItem>()>;

// The painted items of the widget become its accessible children of that role, read
// afresh each time a reader asks. Call before the widget is first shown.
void SetAccessibleItems(QWidget* widget, QAccessible::Role itemRole,
                        AccessibleItemsProvider provider);

// "保存并新增(&S)" gives "保存并新增", "&Save" gives "Save", "&&" stays one "&"; runs of
// blanks inside a caption ("登  录") stay as they are drawn.
QString AccessibleCaption(const QString& text);

// The caption of an edit or combo that has none of its own (a combo's goes into its
// description too, since Qt names a combo by its current text on Linux): its buddy label, else the
// label drawn just left of it (or just above it) in the same window, else its hint.
QString AccessibleLabelOf(const QWidget* widget);

// Tells readers that a check or radio box changed its state (they keep what they read).
void NotifyAccessibleCheck(QObject* box);

// The button factory and the edit and combo namer; a second call does nothing.
void InstallAccessibleNames();
