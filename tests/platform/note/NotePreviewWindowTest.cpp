// The preview window's bar and keys on a document of three pages: paging with PageDown,
// End, PageUp and Home, zoom with Ctrl++ and Ctrl+-, print with Ctrl+P through Qt's print
// dialog into a PDF file, and Esc closing the window.

#include "NotePreviewWindow.h"
#include "NotePrinterAccess.h"
#include "PrintDialogDriver.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the pages by hand, so the window is tested without a template or the layout code. Each
// page carries one text with its own number.
CNoteDocument ThreePages() {
    CNoteDocument document;
    document.setup = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_A4);
    for (int n = 1; n <= 3; ++n) {
        CNotePage page;
        page.pageOfRecord = n;
        CNotePlaced text;
        text.rectMm = QRectF(10, 10, 80, 8);
        text.text = QStringLiteral("第%1页内容").arg(n);
        page.items.push_back(text);
        document.pages.push_back(page);
    }
    return document;
}

} // namespace

// The hook plays the user while the preview is open and only collects what it sees; the checks
// follow once Preview has returned.
TEST(NotePreviewWindowTest, TheBarAndItsKeysPageZoomPrintAndClose) {
    EnsureTestApplication();
    TempFolder folder;
    const std::string pdf = folder.file("from-preview.pdf");
    CPrintDialogDriver driver;
    driver.PrintTo(pdf);
    const CNoteDocument document = ThreePages();
    std::vector<std::string> seen;
    // The starting values are ones the checks reject, so a hook that never ran would fail the
    // test.
    bool enabledAtEnd[2] = {true, true};
    qreal zooms[3] = {0, 0, 0};
    bool closed = false;
    CQtNotePrinterAccess::SetPreviewShownHook([&](CNotePreviewWindow& window) {
        // Notes the page text after each paging key. The zoom, print and Esc keys are sent without
        // it, which keeps the list to five entries.
        const auto key = [&window, &seen](int code, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(&window, static_cast<Qt::Key>(code), modifiers);
            seen.push_back(window.PageText().toStdString());
        };
        QApplication::setActiveWindow(&window);
        // Qt delivers shortcuts only to an active window, so the keys have to wait for this.
        QTest::qWaitForWindowActive(&window);
        seen.push_back(window.PageText().toStdString());
        key(Qt::Key_PageDown);
        key(Qt::Key_End);
        // Read while the last page is shown, before PageUp makes both actions usable again.
        enabledAtEnd[0] = window.Action(QStringLiteral("下一页"))->isEnabled();
        enabledAtEnd[1] = window.Action(QStringLiteral("末页"))->isEnabled();
        key(Qt::Key_PageUp);
        key(Qt::Key_Home);
        window.Preview()->setZoomFactor(1.0);
        zooms[0] = window.Preview()->zoomFactor();
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        zooms[1] = window.Preview()->zoomFactor();
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        // The first step down undoes the zoom in and the second goes below the starting factor of
        // 1.0.
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        zooms[2] = window.Preview()->zoomFactor();
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Escape);
        closed = !window.isVisible();
        // The result is already recorded; closing here only lets the preview end if Esc did not.
        if (!closed) {
            window.close();
        }
    });
    CQtNotePrinterAccess access;
    access.Preview(nullptr, document);
    // The hook refers to local variables of this test, so it must not outlive them.
    CQtNotePrinterAccess::SetPreviewShownHook(nullptr);

    EXPECT_EQ((std::vector<std::string>{"第 1 / 3 页", "第 2 / 3 页", "第 3 / 3 页", "第 2 / 3 页",
                                        "第 1 / 3 页"}),
              seen);
    EXPECT_FALSE(enabledAtEnd[0]);
    EXPECT_FALSE(enabledAtEnd[1]);
    EXPECT_GT(zooms[1], zooms[0]);
    EXPECT_LT(zooms[2], zooms[0]);
    ASSERT_EQ(1u, driver.Dialogs().size()); // Ctrl+P asked where to print
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 100u);
    EXPECT_TRUE(closed); // Esc
}
