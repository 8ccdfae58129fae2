#pragma once

// The modal preview window of a note ("打印预览"): the pages over Qt's preview widget under
// a bar of print, first, previous, next and last page, the page number, zoom in, zoom out,
// fit width, whole page and close. Keys: Ctrl+P prints, PageUp/PageDown and Home/End page
// through, Ctrl++ and Ctrl+- (also + and -) zoom, Esc closes.

#include "NoteLayout.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

class CNotePreviewWindow : public QDialog {
    Q_OBJECT

public:
    // The printer gives the preview its paper; print runs when the user asks to print.
    CNotePreviewWindow(QPrinter& printer, const CNoteDocument& document,
                       std::function<void(QWidget* window)> print, QWidget* parent = nullptr);

    QPrintPreviewWidget* Preview() const { return m_preview; }
    QToolBar* Bar() const { return m_bar; }
    // The bar's action of that caption ("打印", "下一页" ...); null when there is none.
    QAction* Action(const QString& caption) const;
    // "第 1 / 3 页".
    QString PageText() const;

private:
    QAction* AddAction(const QString& caption, const QKeySequence& key,
                       const std::function<void()>& run, const QKeySequence& other = {});
    void ShowPage();

    const CNoteDocument& m_document;
    std::function<void(QWidget*)> m_print;
    QPrintPreviewWidget* m_preview = nullptr;
    QToolBar* m_bar = nullptr;
    QLabel* m_pageLabel = nullptr;
};
