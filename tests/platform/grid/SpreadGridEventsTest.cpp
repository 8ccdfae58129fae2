// CSpreadGrid driven with keys and mouse: the notifications the pages handle and the keys
// they take before the grid and its editor.

#include "GridTestApp.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

// One leaveCell notification as seen from inside its handler. It holds the move asked for as well
// as what the grid itself answered at that moment, so tests can compare the two after the move is
// over.
struct Leave {
    int col;
    int row;
    int newCol;
    int newRow;
    int activeCol; // the active cell while the handler runs
    int activeRow;
    QString leftText;
};

// Listens to leaveCell and keyPressed in every test and keeps what arrives. A test that needs to
// act inside a notification sets onLeave or onKey; while these are empty the grid behaves as if
// the page had only watched.
class SpreadGridEventsTest : public GridFixture {
protected:
    // The base comes first because it creates the grid the connections need. The grid is also the
    // context object of both connections, so they end with it in TearDown.
    void SetUp() override {
        GridFixture::SetUp();
        QObject::connect(grid.get(), &CSpreadGrid::leaveCell, grid.get(),
                         [this](int col, int row, int newCol, int newRow, bool* cancel) {
                             Leave leave{col, row, newCol, newRow, 0, 0, grid->GetText(col, row)};
                             grid->GetActiveCell(&leave.activeCol, &leave.activeRow);
                             // The record is stored before the hook runs, so a hook that moves the
                             // active cell cannot alter what was seen, and a nested leave would
                             // show up as a second entry.
                             leaves.push_back(leave);
                             // Calling an empty std::function throws, so tests without a hook must
                             // skip the call; cancel then keeps the value the grid gave it.
                             if (onLeave) {
                                 onLeave(cancel);
                             }
                         });
        QObject::connect(grid.get(), &CSpreadGrid::keyPressed, grid.get(),
                         [this](int key, Qt::KeyboardModifiers, bool* handled) {
                             pressedKeys.push_back(key);
                             // Without a hook the handled flag is not touched and the key goes on
                             // to the grid's own handling. The key is recorded either way.
                             if (onKey) {
                                 *handled = onKey(key);
                             }
                         });
    }

    // Moves to the cell and opens its editor. The move adds an entry to leaves unless the cell was
    // already active, so callers that count leaves either clear them afterwards or include that
    // entry. A failed ASSERT returns from this helper only, not from the calling test.
    void StartEditing(int col, int row) {
        grid->SetActiveCell(col, row);
        grid->SetEditMode(true);
        ASSERT_TRUE(grid->IsEditing());
        ASSERT_NE(Editor(), nullptr);
    }

    // Oldest first. The fixture is built anew for each test, so a test starts with no entries;
    // loops within a test must clear them between rounds.
    std::vector<Leave> leaves;
    std::vector<int> pressedKeys;
    std::function<void(bool*)> onLeave;
    std::function<bool(int)> onKey;
};

TEST_F(SpreadGridEventsTest, LeaveCellCarriesOldAndNewCellWhileTheOldIsActive) {
    // A new grid starts with (1, 1) active, which is why the first move already leaves a cell. The
    // text is put there so that the cell being left is not empty.
    grid->SetText(1, 1, "left");
    grid->SetActiveCell(3, 4);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].col, 1);
    EXPECT_EQ(leaves[0].row, 1);
    EXPECT_EQ(leaves[0].newCol, 3);
    EXPECT_EQ(leaves[0].newRow, 4);
    EXPECT_EQ(leaves[0].activeCol, 1);
    EXPECT_EQ(leaves[0].activeRow, 1);
    EXPECT_EQ(grid->GetActiveCol(), 3);
    EXPECT_EQ(grid->GetActiveRow(), 4);

    // Moving to the cell that is already active is no move.
    grid->SetActiveCell(3, 4);
    EXPECT_EQ(leaves.size(), 1u);
}

TEST_F(SpreadGridEventsTest, LeaveCellHandlerCanRedirectOrCancel) {
    // The handler moves the cell while the move to (2, 2) is still under way. The outer move must
    // then give up its own target, or it would overwrite (5, 6) on return.
    onLeave = [this](bool*) { grid->SetActiveCell(5, 6); };
    grid->SetActiveCell(2, 2);
    EXPECT_EQ(grid->GetActiveCol(), 5);
    EXPECT_EQ(grid->GetActiveRow(), 6);
    EXPECT_EQ(leaves.size(), 1u) << "the redirect inside the handler raises no second leave";

    onLeave = [](bool* cancel) { *cancel = true; };
    // A mouse click is used here because the view handles the press too and could move its own
    // current index although the grid refused the move.
    Click(1, 1);
    EXPECT_EQ(grid->GetActiveCol(), 5);
    EXPECT_EQ(grid->GetActiveRow(), 6);
    // The view's model counts rows from 0, so grid row 6 is model row 5. Columns keep their
    // number, since model column 0 is the row header.
    EXPECT_EQ(View()->currentIndex().row(), 5);
    EXPECT_EQ(View()->currentIndex().column(), 5) << "the view stays on the active cell";
}

TEST_F(SpreadGridEventsTest, ClickMovesActiveCellThenReportsClick) {
    QSignalSpy clicks(grid.get(), &CSpreadGrid::clicked);
    QSignalSpy moves(grid.get(), &CSpreadGrid::activeCellChanged);
    Click(3, 4);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].newCol, 3);
    EXPECT_EQ(leaves[0].newRow, 4);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][0].toInt(), 3);
    EXPECT_EQ(moves[0][1].toInt(), 4);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 3);
    EXPECT_EQ(clicks[0][1].toInt(), 4);

    // SetActiveCell is the page's own move: no activeCellChanged.
    grid->SetActiveCell(1, 1);
    EXPECT_EQ(moves.count(), 1);

    // A click on the row header activates column 0.
    Click(0, 5);
    // The row header is column 0 of the view's body, not a separate header widget, so the ordinary
    // Click helper reaches it and the click is reported as (0, 5).
    EXPECT_EQ(grid->GetActiveCol(), 0);
    EXPECT_EQ(clicks.last()[0].toInt(), 0);
    EXPECT_EQ(clicks.last()[1].toInt(), 5);
}

TEST_F(SpreadGridEventsTest, DoubleAndRightClicksCarryTheirCell) {
    QSignalSpy doubles(grid.get(), &CSpreadGrid::doubleClicked);
    QSignalSpy rights(grid.get(), &CSpreadGrid::rightClicked);
    // Row -1 addresses the whole column. Static text takes no editor, so the double click has no
    // edit to open and only the notification is looked at.
    grid->SetCellType(2, -1, CSpreadCellType::StaticText());
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 3));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 2);
    EXPECT_EQ(doubles[0][1].toInt(), 3);

    Click(4, 7, Qt::RightButton);
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights[0][0].toInt(), 4);
    EXPECT_EQ(rights[0][1].toInt(), 7);
    // The third argument is the click point in screen coordinates, so it must equal the same cell
    // centre mapped from the viewport.
    EXPECT_EQ(rights[0][2].toPoint(), Viewport()->mapToGlobal(CellCentre(4, 7)));
    EXPECT_EQ(grid->GetActiveRow(), 7) << "row commands act on the row clicked";
}

TEST_F(SpreadGridEventsTest, ButtonCellsReportAfterTheActiveCellMoved) {
    grid->SetCellType(5, -1, CSpreadCellType::Button(QStringLiteral("删除")));
    grid->SetCellType(6, -1, CSpreadCellType::CheckBox());
    // Filled while buttonClicked is being delivered. Reading the active cell after the click would
    // not show whether the move came before or after the notification.
    std::vector<std::pair<int, int>> activeAtButton;
    QObject::connect(grid.get(), &CSpreadGrid::buttonClicked, grid.get(), [&](int, int) {
        activeAtButton.emplace_back(grid->GetActiveCol(), grid->GetActiveRow());
    });
    QSignalSpy buttons(grid.get(), &CSpreadGrid::buttonClicked);
    QSignalSpy edits(grid.get(), &CSpreadGrid::editModeChanged);

    Click(5, 3);
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0][0].toInt(), 5);
    EXPECT_EQ(buttons[0][1].toInt(), 3);
    ASSERT_EQ(activeAtButton.size(), 1u);
    EXPECT_EQ(activeAtButton[0], std::make_pair(5, 3));
    EXPECT_EQ(edits.count(), 0) << "a button cell opens no editor";

    // No text was ever set here: a tick box cell that was never written reads as unticked, "0",
    // not as an empty text.
    EXPECT_EQ(grid->GetText(6, 2), "0");
    Click(6, 2);
    EXPECT_EQ(grid->GetText(6, 2), "1");
    Click(6, 2);
    EXPECT_EQ(grid->GetText(6, 2), "0");
    // One click on the button and two on the tick box make three. The space key below raises the
    // fourth, and the broken-off press must leave it at four.
    EXPECT_EQ(buttons.count(), 3);

    // Space on the active tick box ticks it too.
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(grid->GetText(6, 2), "1");

    // A press that leaves the cell before the release is no click.
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 4));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 4));
    EXPECT_EQ(buttons.count(), 4);
}

TEST_F(SpreadGridEventsTest, KeyUpCarriesTheLiveEditorText) {
    std::vector<QString> texts;
    std::vector<QString> readBack;
    QObject::connect(grid.get(), &CSpreadGrid::keyUp, grid.get(),
                     [&](int, Qt::KeyboardModifiers, int col, int row, const QString& text) {
                         // The text handed over and the text read back through GetText are both
                         // taken inside the handler, while the edit is still open and nothing has
                         // been written to the cell by leaving it.
                         texts.push_back(text);
                         readBack.push_back(grid->GetText(col, row));
                     });
    QSignalSpy changes(grid.get(), &CSpreadGrid::editChange);
    grid->SetActiveCell(2, 3);
    // Typing into a cell opens the editor with the key typed.
    QTest::keyClick(View(), Qt::Key_A, Qt::NoModifier);
    ASSERT_TRUE(grid->IsEditing());
    // From the second key on the events go to the editor. It has to be looked up here, since it
    // did not exist before the first key opened it.
    QTest::keyClick(Editor(), Qt::Key_B, Qt::NoModifier);
    QTest::keyClicks(Editor(), "c");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(texts[1], "ab");
    EXPECT_EQ(texts[2], "abc");
    EXPECT_EQ(readBack[2], "abc") << "GetText of the edited cell reads the editor";
    EXPECT_EQ(grid->GetEditText(), "abc");
    // Only a lower bound: the key that opens the editor may or may not count as a change, but the
    // two typed into the open editor do. The last report must carry the whole text.
    ASSERT_GE(changes.count(), 2);
    EXPECT_EQ(changes.last()[2].toString(), "abc");
    // The first key went to the view and the other two to the editor. If one press were passed on
    // by both, this count would exceed three.
    EXPECT_EQ(pressedKeys.size(), 3u) << "every key reaches the page once";

    // The text typed is in the cell when the cell is left.
    grid->SetActiveCell(2, 4);
    ASSERT_FALSE(leaves.empty());
    // The last entry is the one for (2, 3), because the move there at the start was recorded as
    // well. Its text was read inside the handler, so the edit had been written before the
    // notification went out.
    EXPECT_EQ(leaves.back().leftText, "abc");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetText(2, 3), "abc");
}

TEST_F(SpreadGridEventsTest, PageWritesIntoTheCellBeingEdited) {
    StartEditing(2, 2);
    QTest::keyClicks(Editor(), "12");
    // The write has to reach the open editor as well as the cell. If the editor kept "12", leaving
    // the cell would write that back over the page's empty text.
    grid->SetText(2, 2, "");
    EXPECT_EQ(Editor()->text(), "");
    grid->SetActiveCell(2, 3);
    EXPECT_EQ(grid->GetText(2, 2), "") << "the page's wipe is not undone by the editor";
}

// In editModeChanged the third argument tells opening from closing and the fourth whether the text
// changed. Two open and close pairs give four reports, so index 1 is the close without typing and
// index 3 the close after it.
TEST_F(SpreadGridEventsTest, EditModeChangesReportWhetherTheTextChanged) {
    QSignalSpy edits(grid.get(), &CSpreadGrid::editModeChanged);
    grid->SetText(1, 1, "old");
    StartEditing(1, 1);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_TRUE(edits[0][2].toBool());
    grid->SetEditMode(false);
    ASSERT_EQ(edits.count(), 2);
    EXPECT_FALSE(edits[1][2].toBool());
    EXPECT_FALSE(edits[1][3].toBool());

    StartEditing(1, 1);
    // The typed text replaces "old" instead of being added to it, as the cell's final value shows.
    QTest::keyClicks(Editor(), "new");
    grid->SetEditMode(false);
    ASSERT_EQ(edits.count(), 4);
    EXPECT_TRUE(edits[3][3].toBool());
    EXPECT_EQ(grid->GetText(1, 1), "new");
}

TEST_F(SpreadGridEventsTest, NumberEditorTakesOnlyNumbers) {
    grid->SetCellType(3, -1, CSpreadCellType::Number(2, 0, 999999.999999));
    StartEditing(3, 1);
    // Key by key: the minus is refused as the minimum is 0, 1 and 2 are taken, a is refused, the
    // point, 3 and 4 are taken, and 5 would be a third decimal. That leaves 12.34.
    QTest::keyClicks(Editor(), "-12a.345");
    EXPECT_EQ(Editor()->text(), "12.34") << "no sign below a zero minimum, two decimals";
    grid->SetActiveCell(3, 2);
    EXPECT_EQ(grid->GetText(3, 1), "12.34");
}

struct InterceptCase {
    const char* name;
    Qt::Key key;
};

// Each of these has a meaning of its own to the grid or its editor, such as moving the cell or
// ending the edit, so a key that slipped past the page would leave a visible trace.
const InterceptCase kInterceptKeys[] = {
    {"Enter", Qt::Key_Return}, {"Up", Qt::Key_Up},      {"Down", Qt::Key_Down},
    {"Tab", Qt::Key_Tab},      {"Esc", Qt::Key_Escape},
};

TEST_F(SpreadGridEventsTest, PageTakesKeysBeforeTheGrid) {
    onKey = [](int) { return true; };
    QSignalSpy releases(grid.get(), &CSpreadGrid::keyUp);
    for (const InterceptCase& c : kInterceptKeys) {
        SCOPED_TRACE(c.name);
        grid->SetActiveCell(3, 5);
        // Cleared only after the move above, which in the first round leaves (1, 1) and would
        // otherwise be counted against the key.
        leaves.clear();
        pressedKeys.clear();
        releases.clear();
        QTest::keyClick(View(), c.key);
        // Lets queued work run before the checks, so that a move or edit put off by the grid would
        // be noticed too.
        QCoreApplication::processEvents();
        ASSERT_EQ(pressedKeys.size(), 1u);
        EXPECT_EQ(pressedKeys[0], c.key);
        // A page that swallows the press still hears the release.
        ASSERT_EQ(releases.count(), 1);
        EXPECT_EQ(releases[0][0].toInt(), c.key);
        EXPECT_TRUE(leaves.empty());
        EXPECT_EQ(grid->GetActiveCol(), 3);
        EXPECT_EQ(grid->GetActiveRow(), 5);
        EXPECT_FALSE(grid->IsEditing());
    }
}

TEST_F(SpreadGridEventsTest, PageTakesKeysBeforeTheEditor) {
    onKey = [](int) { return true; };
    for (const InterceptCase& c : kInterceptKeys) {
        SCOPED_TRACE(c.name);
        StartEditing(3, 5);
        Editor()->setText("typed");
        leaves.clear();
        pressedKeys.clear();
        QTest::keyClick(Editor(), c.key);
        QCoreApplication::processEvents();
        ASSERT_EQ(pressedKeys.size(), 1u);
        EXPECT_TRUE(leaves.empty());
        ASSERT_TRUE(grid->IsEditing()) << "the editor never saw the key";
        EXPECT_EQ(grid->GetEditText(), "typed");
        // Closes the editor so that the next round opens a new one and starts from the same state.
        grid->SetEditMode(false);
    }
}

TEST_F(SpreadGridEventsTest, PageHandlerMovesTheCellFromTheEditor) {
    // Enter navigation: the page moves on and swallows the key.
    onKey = [this](int key) {
        // The digit typed first also comes through this handler. Returning false lets it reach the
        // editor; only Return is taken.
        if (key != Qt::Key_Return) {
            return false;
        }
        // This runs while the editor is still delivering the key, so the grid must store the text
        // and end the edit from within the editor's own event.
        grid->SetActiveCell(grid->GetActiveCol() + 1, grid->GetActiveRow());
        return true;
    };
    StartEditing(2, 2);
    QTest::keyClicks(Editor(), "5");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetActiveCol(), 3);
    EXPECT_EQ(grid->GetText(2, 2), "5");
    // The first leave is (1, 1) to (2, 2) from StartEditing, the second (2, 2) to (3, 2) from the
    // handler.
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves.back().leftText, "5");
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(SpreadGridEventsTest, KeysThePageLeavesWorkAsUsual) {
    // Down moves the active cell (also out of the editor), Esc drops an edit, Tab moves on.
    grid->SetActiveCell(2, 2);
    leaves.clear();
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(grid->GetActiveRow(), 3);
    ASSERT_EQ(leaves.size(), 1u);

    grid->SetText(2, 3, "kept");
    // The cell is already active after the Down key, so this opens the editor without another
    // move.
    StartEditing(2, 3);
    QTest::keyClicks(Editor(), "dropped");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetText(2, 3), "kept");

    StartEditing(2, 3);
    QTest::keyClicks(Editor(), "x");
    QTest::keyClick(Editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetActiveRow(), 4);
    // Unlike Esc, Down keeps the edit: "x" has taken the place of "kept" and the active cell has
    // gone from row 3 to row 4.
    EXPECT_EQ(grid->GetText(2, 3), "x");

    QTest::keyClick(View(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetActiveCol(), 3);
    EXPECT_EQ(grid->GetActiveRow(), 4);

    // Enter ends an edit and keeps the text.
    StartEditing(3, 4);
    QTest::keyClicks(Editor(), "y");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetText(3, 4), "y");
    // Enter on its own does not move on; going to the next cell is left to a page's key handler.
    EXPECT_EQ(grid->GetActiveRow(), 4);
}

TEST_F(SpreadGridEventsTest, StaticCellsNeitherEditNorJump) {
    grid->SetCellType(-1, -1, CSpreadCellType::StaticText());
    // Item views search by typed letters and jump to the match. Row 8 begins with the "an" typed
    // below, so it would become current if that search were still at work.
    grid->SetText(1, 8, "another row");
    grid->SetActiveCell(1, 2);
    QTest::keyClicks(View(), "an");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetActiveRow(), 2);
    grid->SetOperationMode(CSpreadGrid::OperationReadOnly);
    // The cells are editable again, so only the read-only mode can be what keeps the editor shut.
    grid->SetCellType(-1, -1, CSpreadCellType::Edit());
    QTest::keyClick(View(), Qt::Key_A);
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(SpreadGridEventsTest, HeaderClickSortsWithTheIndicator) {
    grid->SetUserColAction(CSpreadGrid::UserColActionSort);
    // The indicator starts on another column, so the first click on column 2 has to begin with
    // ascending there and not continue from column 1.
    grid->SetColUserSortIndicator(1, CSpreadGrid::SortIndicatorAscending);
    const char* names[] = {"b", "c", "a"};
    for (int r = 1; r <= 3; ++r) {
        grid->SetText(1, r, names[r - 1]);
        grid->SetText(2, r, QString::number(r));
    }
    QSignalSpy clicks(grid.get(), &CSpreadGrid::clicked);
    QSignalSpy sorts(grid.get(), &CSpreadGrid::userSorted);
    QHeaderView* header = View()->horizontalHeader();
    // 20 pixels into a 60-pixel section keeps the click clear of the edges, where the header would
    // take it as the start of a resize.
    const QPoint onColumn2(header->sectionViewportPosition(2) + 20, 10);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onColumn2);
    EXPECT_EQ(grid->GetText(2, 1), "1");
    EXPECT_EQ(grid->GetColUserSortIndicator(2), CSpreadGrid::SortIndicatorAscending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onColumn2);
    // The rows were b1, c2, a3, so descending by column 2 puts 3 on top and brings its "a" along:
    // whole rows move, not single cells.
    EXPECT_EQ(grid->GetText(2, 1), "3");
    EXPECT_EQ(grid->GetText(1, 1), "a");
    EXPECT_EQ(grid->GetColUserSortIndicator(2), CSpreadGrid::SortIndicatorDescending);
    ASSERT_EQ(sorts.count(), 2);
    EXPECT_FALSE(sorts[1][1].toBool());
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
    // Header clicks report row 0, which tells them from clicks on data rows, as those count from
    // 1.
    EXPECT_EQ(clicks[0][1].toInt(), 0);
    EXPECT_TRUE(leaves.empty()) << "a header click leaves the active cell alone";

    // Without the sort action a header click only reports.
    grid->SetUserColAction(CSpreadGrid::UserColActionDefault);
    const QPoint onColumn1(header->sectionViewportPosition(1) + 20, 10);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onColumn1);
    EXPECT_EQ(sorts.count(), 2);
    EXPECT_EQ(grid->GetText(1, 1), "a");
}

TEST_F(SpreadGridEventsTest, ClickElsewhereWritesTheEditFirst) {
    StartEditing(2, 2);
    QTest::keyClicks(Editor(), "typed");
    Click(3, 3);
    ASSERT_FALSE(leaves.empty());
    EXPECT_EQ(leaves.back().leftText, "typed");
    EXPECT_EQ(grid->GetText(2, 2), "typed");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetActiveCol(), 3);
}

TEST_F(SpreadGridEventsTest, UserResizingAColumnIsReported) {
    QSignalSpy widths(grid.get(), &CSpreadGrid::columnWidthChanged);
    grid->SetColWidth(3, 200);
    EXPECT_EQ(widths.count(), 0) << "the page's own widths are not reported";

    QHeaderView* header = View()->horizontalHeader();
    // The last pixel of column 2, where the header offers its resize handle. Dragging it 30 pixels
    // to the right turns 60 into the 90 expected below.
    const QPoint edge(header->sectionViewportPosition(2) + header->sectionSize(2) - 1, 10);
    QTest::mouseMove(header->viewport(), edge);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(header->viewport(), edge + QPoint(30, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(30, 0));
    ASSERT_EQ(widths.count(), 1);
    EXPECT_EQ(widths[0][0].toInt(), 2);
    EXPECT_EQ(grid->GetColWidth(2), 90);
    EXPECT_TRUE(leaves.empty());

    // A column the page fixed does not give way.
    grid->SetUserResizeCol(1, false);
    // The same drag on column 1, which must keep its 60 pixels.
    const QPoint fixedEdge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, 10);
    QTest::mouseMove(header->viewport(), fixedEdge);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, fixedEdge);
    QTest::mouseMove(header->viewport(), fixedEdge + QPoint(30, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                        fixedEdge + QPoint(30, 0));
    EXPECT_EQ(grid->GetColWidth(1), 60);
}

// A grid without a horizontal bar never scrolls sideways: a click or a key on a column
// that sticks out past the edge leaves the body where its header and the page's totals
// grid below it stay.
TEST_F(SpreadGridEventsTest, GridWithoutHorizontalBarKeepsItsBodyInPlace) {
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn);
    QCoreApplication::processEvents();
    // The last column (6) sticks out 2 px past the viewport's edge.
    const int used = 40 + 5 * 60;
    // The first six sections take 340 pixels, so this makes the total the viewport's width plus 2.
    // With a viewport of 500, for example, column 6 gets 162 and the sum is 502. The width is read
    // after events have run because the bar policies change the viewport.
    grid->SetColWidth(6, Viewport()->width() - used + 2);
    QCoreApplication::processEvents();
    QScrollBar* bar = View()->horizontalScrollBar();
    ASSERT_EQ(bar->maximum(), 2) << "the columns must be 2 px wider than the viewport";

    // The view scrolls to a clicked cell once the double-click time has passed.
    const int settle = QApplication::doubleClickInterval() + 300;
    const QPoint inLastCell = Viewport()->mapFrom(grid.get(), grid->GetCellRect(6, 3).center());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, inLastCell);
    ASSERT_EQ(grid->GetActiveCol(), 6);
    // The scroll would come late, so checking at once would pass even if it were still pending.
    QTest::qWait(settle);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(View()->horizontalHeader()->offset(), 0);

    grid->SetActiveCell(1, 4);
    // End and Right head for the columns at the right edge, the keyboard's way of making a view
    // scroll sideways.
    QTest::keyClick(View(), Qt::Key_End);
    QTest::keyClick(View(), Qt::Key_Right);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(View()->horizontalHeader()->offset(), 0);

    // With its bar the grid scrolls to the cell as before, its header with it.
    grid->SetScrollBarPolicy(Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOn);
    QCoreApplication::processEvents();
    // Moves away from column 6 first, so that the click is a real change of cell again. The click
    // point from above still fits because the body has not scrolled.
    grid->SetActiveCell(1, 3);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, inLastCell);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, settle));
    EXPECT_EQ(View()->horizontalHeader()->offset(), bar->value());
}

// Waits for deferred work (the tip timer) without timing anything.
template <typename Condition> bool SpinUntil(Condition condition) {
    // At most 100 waits of 5 ms, about half a second, and it stops as soon as the condition holds.
    // The condition is asked once more at the end, so a change during the last wait still counts.
    for (int i = 0; i < 100 && !condition(); ++i) {
        QTest::qWait(5);
    }
    return condition();
}

TEST_F(SpreadGridEventsTest, TipsShowCutOffTextsAndOwnTips) {
    grid->SetTextTip(true, 0, 0xFFFDFA, 0xA50000);
    const QString longText = QStringLiteral("一个放不下的很长很长很长的货品名称");
    grid->SetText(2, 2, longText);
    grid->SetText(2, 3, "short");
    grid->SetText(2, 4, "short");
    grid->SetCellTip(2, 4, QStringLiteral("自己的提示"));
    // The label must exist as soon as tips are switched on, before any tip has been shown. The
    // same label is used for every cell below.
    auto* tip = grid->findChild<QLabel*>();
    ASSERT_NE(tip, nullptr);

    QTest::mouseMove(Viewport(), CellCentre(2, 2));
    ASSERT_TRUE(SpinUntil([&] { return tip->isVisible(); }));
    EXPECT_EQ(tip->text(), longText);

    QTest::mouseMove(Viewport(), CellCentre(2, 3));
    // Checked without a wait: the old tip has to go during the move itself. The short wait that
    // follows gives a wrongly started tip time to appear.
    EXPECT_FALSE(tip->isVisible()) << "moving to another cell hides the tip";
    QTest::qWait(20);
    EXPECT_FALSE(tip->isVisible()) << "a text that fits gets no tip";

    QTest::mouseMove(Viewport(), CellCentre(2, 4));
    // The cell holds the same "short" that got no tip one row above, so this tip can only come
    // from SetCellTip.
    ASSERT_TRUE(SpinUntil([&] { return tip->isVisible(); }));
    EXPECT_EQ(tip->text(), QStringLiteral("自己的提示"));
}

TEST_F(SpreadGridEventsTest, EditorCoversItsCell) {
    grid->AddCellSpan(2, 3, 2, 1);
    StartEditing(2, 3);
    const QRect cell = grid->GetCellRect(2, 3);
    // GetCellRect answers in the grid's coordinates, so the editor's corner is mapped there before
    // the two are compared.
    const QRect editor(Editor()->mapTo(grid.get(), QPoint(0, 0)), Editor()->size());
    // This bounds the editor from outside and the next check from inside: it may not stick out of
    // the cell, nor be more than 2 pixels narrower.
    EXPECT_TRUE(cell.contains(editor));
    EXPECT_GE(editor.width(), cell.width() - 2) << "a spanned cell edits over its whole span";
}

TEST_F(SpreadGridEventsTest, PermanentEditModeOpensEditableCells) {
    grid->SetEditModePermanent(true);
    grid->SetCellType(4, -1, CSpreadCellType::StaticText());
    // No SetEditMode call follows: the move alone has to open the editor, and the move to the
    // static column has to close it.
    grid->SetActiveCell(2, 2);
    EXPECT_TRUE(grid->IsEditing());
    grid->SetActiveCell(4, 2);
    EXPECT_FALSE(grid->IsEditing());
}

// ToVirtualKey is static, so no grid or application is needed. Both Enter keys give one code, and
// a key without a counterpart gives 0.
TEST(SpreadGridKeysTest, VirtualKeysOfTheKeysPagesTest) {
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_Return), 0x0D);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_Enter), 0x0D);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_Left), 0x25);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_Down), 0x28);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_Escape), 0x1B);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_A), 0x41);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_F2), 0x71);
    EXPECT_EQ(CSpreadGrid::ToVirtualKey(Qt::Key_unknown), 0);
}

} // namespace
