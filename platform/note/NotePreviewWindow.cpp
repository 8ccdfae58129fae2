/*
 * Builds a modal dialog that shows a document's pages in Qt's preview widget and steers it from a
 * toolbar. The preview widget asks for its pages by signal, and the answer paints the whole
 * document onto the printer it passes. Toolbar actions move or zoom the preview, and the page
 * label and the paging buttons are then brought in line with its current page. The document is
 * held by reference and the printer is used by the preview, so both must outlive the window.
 */
#include "NotePreviewWindow.h"

#include "NotePainter.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kZoomStep = 1.25;

} // namespace

CNotePreviewWindow::CNotePreviewWindow(QPrinter& printer, const CNoteDocument& document,
                                       std::function<void(QWidget*)> print, QWidget* parent)
    : QDialog(parent), m_document(document), m_print(std::move(print)) {
    setWindowTitle(QStringLiteral("打印预览"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("previewBar"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bar->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_bar);
    m_preview = new QPrintPreviewWidget(&printer, this);
    m_preview->setObjectName(QStringLiteral("previewPages"));
    layout->addWidget(m_preview, 1);
    // Connected before updatePreview runs at the end of the constructor, since that call is what
    // first asks for the pages.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { PaintNoteDocument(*target, m_document); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &CNotePreviewWindow::ShowPage);

    QPrintPreviewWidget* pages = m_preview;
    const auto go = [this, pages](int page) {
        // Callers may pass a page just outside the range: previous on page 1 asks for 0 and stays
        // on 1. The inner max keeps the upper bound at 1 when there are no pages, because
        // std::clamp needs its bounds in order.
        pages->setCurrentPage(std::clamp(page, 1, std::max(1, pages->pageCount())));
        ShowPage();
    };
    AddAction(QStringLiteral("打印"), QKeySequence::Print, [this]() {
        // Calling an empty std::function would throw, so a window made without a print callback
        // ignores the request.
        if (m_print) {
            m_print(this);
        }
    });
    m_bar->addSeparator();
    AddAction(QStringLiteral("首页"), QKeySequence(Qt::Key_Home), [go]() { go(1); });
    AddAction(QStringLiteral("上一页"), QKeySequence(Qt::Key_PageUp),
              [go, pages]() { go(pages->currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("previewPage"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_bar->addWidget(m_pageLabel);
    AddAction(QStringLiteral("下一页"), QKeySequence(Qt::Key_PageDown),
              [go, pages]() { go(pages->currentPage() + 1); });
    AddAction(QStringLiteral("末页"), QKeySequence(Qt::Key_End),
              [go, pages]() { go(pages->pageCount()); });
    m_bar->addSeparator();
    AddAction(
        QStringLiteral("放大"), QKeySequence::ZoomIn, [pages]() { pages->zoomIn(kZoomStep); },
        QKeySequence(Qt::Key_Plus));
    AddAction(
        QStringLiteral("缩小"), QKeySequence::ZoomOut, [pages]() { pages->zoomOut(kZoomStep); },
        QKeySequence(Qt::Key_Minus));
    AddAction(QStringLiteral("适合宽度"), QKeySequence(Qt::CTRL | Qt::Key_W),
              [pages]() { pages->fitToWidth(); });
    AddAction(QStringLiteral("整页"), QKeySequence(Qt::CTRL | Qt::Key_0),
              [pages]() { pages->fitInView(); });
    m_bar->addSeparator();
    AddAction(QStringLiteral("关闭"), QKeySequence(Qt::Key_Escape), [this]() { reject(); });
    resize(900, 700);
    m_preview->updatePreview();
    ShowPage();
}

QAction* CNotePreviewWindow::AddAction(const QString& caption, const QKeySequence& key,
                                       const std::function<void()>& run,
                                       const QKeySequence& other) {
    auto* action = new QAction(caption, this);
    QList<QKeySequence> keys{key};
    if (!other.isEmpty()) {
        keys.append(other);
    }
    // The first key is the one named in the tooltip; the second is a silent alternative.
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    connect(action, &QAction::triggered, this, run);
    m_bar->addAction(action);
    // The window holds the action as well as the bar, so the shortcut does not depend on the bar
    // having room to show the button.
    addAction(action);
    return action;
}

// The caption serves as the key, so a caption changed in the constructor must change in ShowPage
// too; otherwise the lookup gives null and the button is no longer switched.
QAction* CNotePreviewWindow::Action(const QString& caption) const {
    for (QAction* action : m_bar->actions()) {
        if (action->text() == caption) {
            return action;
        }
    }
    return nullptr;
}

QString CNotePreviewWindow::PageText() const {
    return QStringLiteral("第 %1 / %2 页")
        .arg(m_preview->currentPage())
        .arg(m_preview->pageCount());
}

void CNotePreviewWindow::ShowPage() {
    // The preview's signal is connected before the label is created, so a call may come while the
    // label is still null.
    if (m_pageLabel != nullptr) {
        m_pageLabel->setText(PageText());
    }
    const int page = m_preview->currentPage();
    const int count = m_preview->pageCount();
    // On page 1 of 3 the two backward buttons are off and the forward ones on; with a single page
    // all four are off.
    for (const char* caption : {"首页", "上一页"}) {
        if (QAction* action = Action(QString::fromUtf8(caption))) {
            action->setEnabled(page > 1);
        }
    }
    for (const char* caption : {"下一页", "末页"}) {
        if (QAction* action = Action(QString::fromUtf8(caption))) {
            action->setEnabled(page < count);
        }
    }
}
