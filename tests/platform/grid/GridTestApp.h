#pragma once

// The grid tests' QApplication with the Song face named, and a fixture with a shown grid.

#include "QtTestApplication.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

inline void EnsureGridTestApp() {
    const bool first = QCoreApplication::instance() == nullptr;
    EnsureTestApplication();
    if (first) {
        // The program ships a fontconfig alias for its Song face; tests name it to Qt directly.
        QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
    }
}

// A shown grid of 6 columns and 10 rows, 60-pixel columns and a 40-pixel row header.
class GridFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGridTestApp(); }

    void SetUp() override {
        grid = std::make_unique<CSpreadGrid>();
        grid->resize(520, 320);
        grid->SetMaxCols(6);
        grid->SetMaxRows(10);
        grid->SetColWidth(-1, 60);
        grid->SetColWidth(0, 40);
        grid->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override { grid.reset(); }

    QTableView* View() const { return grid->findChild<QTableView*>(); }
    QWidget* Viewport() const { return View()->viewport(); }
    // The open editor; closed ones linger hidden until their deferred deletion.
    QLineEdit* Editor() const {
        for (QLineEdit* editor : grid->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    // The centre of a data cell in the view's viewport.
    QPoint CellCentre(int col, int row) const {
        const QRect rect = grid->GetCellRect(col, row);
        return Viewport()->mapFrom(grid.get(), rect.center());
    }
    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Viewport(), button, Qt::NoModifier, CellCentre(col, row));
    }

    std::unique_ptr<CSpreadGrid> grid;
};
