// The designer canvas of the real control, shown offscreen at four pixels a millimetre and
// driven by mouse and key events: selecting one and several objects, moving and resizing them,
// aligning and sizing them alike, undo and redo with their notifications, and the geometry
// the template stores.

#include "DialogButtons.h"
#include "Note.h"
#include "NoteDesign.h"
#include "NotePainter.h"
#include "NoteSamples.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Indices into the template's objects, used for selections as well. The rectangles are x, y, width
// and height in millimetres, counted from the top left of the object's own band, so kTotal lies 1
// mm below the top of the footer. SetUp appends kFrame after the four objects of the sample.
constexpr int kTitle = 0;    // text {0, 0, 100, 6}
constexpr int kCustomer = 1; // field {0, 8, 80, 5}
constexpr int kLine = 2;     // line {0, 14, 100, 0}
constexpr int kTotal = 3;    // footer field {0, 1, 60, 5}
constexpr int kFrame = 4;    // rectangle {120, 0, 40, 20}

// The counts of one selection change: all selected objects, then how many are lines, texts or
// something else. A field counts as a text, so title, customer and line give {3, 1, 2, 0}.
struct CSelection {
    short objects, lines, texts, others;
};

// Each test gets its own control, loaded from a file in a temporary folder. Tests that need the
// starting state again reload m_path. The two connected slots record what the control reports, and
// the tests compare those records with the steps they made.
class NoteDesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        CNoteTemplate note = SampleNote();
        CNoteObject frame = SampleObject(NOTE_TYPE_RECT, {120, 0, 40, 20});
        note.objects.push_back(frame);
        m_path = m_folder.file("design.ndf");
        ASSERT_TRUE(SaveNoteTemplate(QString::fromStdString(m_path), note));
        m_note = std::make_unique<CNote>();
        // A voucher of 241 x 140 mm with 10 pixels around: four pixels a millimetre.
        m_note->resize(241 * 4 + 20, 600);
        // Loaded before the slots are connected, so whatever this load reports is not in the
        // records a test looks at.
        ASSERT_EQ(NOTE_LOAD_OK, m_note->LoadTemplate(CString(m_path)));
        // Of the six values the second and third are not recorded, so no test here checks them.
        QObject::connect(m_note.get(), &CNote::OnSelectionChange,
                         [this](short v1, short, short, short v4, short v5, short v6) {
                             m_selections.push_back({v1, v4, v5, v6});
                         });
        QObject::connect(
            m_note.get(), &CNote::OnNotify,
            [this](const CString& name, const QVariant& value1, const QVariant&, QVariant&) {
                // Notifications arrive by name. For this one the first value is the number of
                // steps that can be undone, which is 0 once everything is undone.
                if (name == u"UndoRedoChange") {
                    m_undoCounts.push_back(value1.toLongLong());
                }
            });
        m_note->show();
        // The tests send mouse events to positions in the widget, so the window has to be up
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_note.get()));
    }

    // Gives the stored millimetres within the band, while Centre below gives pixels in the widget.
    // One pixel is 0.25 mm at this size.
    QRectF Mm(int index) const { return m_note->Template().objects[index].rectMm; }
    QPoint Centre(int index) const { return m_note->ObjectRectInWidget(index).center().toPoint(); }

    // Moves in two stages, so the control sees motion under way before it gets the exact end
    // point. The modifiers go with press and release only, as QTest::mouseMove takes none.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(m_note.get(), Qt::LeftButton, modifiers, from);
        const QPoint halfway = from + (to - from) / 2;
        QTest::mouseMove(m_note.get(), halfway);
        QTest::mouseMove(m_note.get(), to);
        QTest::mouseRelease(m_note.get(), Qt::LeftButton, modifiers, to);
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(m_note.get(), Qt::LeftButton, modifiers, at);
    }

    std::vector<int> Selected() const { return m_note->DesignSelection(); }

    void ExpectLastSelection(CSelection expected) {
        // Guards back() against an empty vector. An ASSERT in a helper leaves only the helper, so
        // the calling test goes on after it.
        ASSERT_FALSE(m_selections.empty());
        const CSelection& got = m_selections.back();
        EXPECT_EQ(expected.objects, got.objects);
        EXPECT_EQ(expected.lines, got.lines);
        EXPECT_EQ(expected.texts, got.texts);
        EXPECT_EQ(expected.others, got.others);
    }

    // Declared before m_note, so the note is destroyed before the folder that holds its file.
    TempFolder m_folder;
    std::string m_path;
    std::unique_ptr<CNote> m_note;
    std::vector<CSelection> m_selections;
    std::vector<qlonglong> m_undoCounts;
};

} // namespace

TEST_F(NoteDesignerTest, ObjectsAreDrawnWhereTheTemplatePlacesThem) {
    // Header origin: 10 pixels plus the 5 mm margin; the footer follows 18 rows of entries.
    EXPECT_EQ(QRectF(30, 30, 400, 24), m_note->ObjectRectInWidget(kTitle));
    // 120 mm are 480 pixels, and the origin at 30 makes 510. The 40 x 20 mm become 160 x 80
    // pixels.
    EXPECT_EQ(QRectF(510, 30, 160, 80), m_note->ObjectRectInWidget(kFrame));
    // 16 + 5 + 90 = 111 mm lie above the footer, so it begins at 30 + 444 = 474 pixels. The total
    // field starts 1 mm, that is 4 pixels, below that.
    const double footerTop = 30 + (16 + 5 + 18 * 5) * 4;
    EXPECT_EQ(QRectF(30, footerTop + 4, 240, 20), m_note->ObjectRectInWidget(kTotal));
}

TEST_F(NoteDesignerTest, ClicksSelectOneObjectCtrlAndShiftAddOrDropAndEmptyPaperClears) {
    Click(Centre(kTitle));
    EXPECT_EQ(std::vector<int>{kTitle}, Selected());
    ExpectLastSelection({1, 0, 1, 0});

    // The line has no height, so a click near it has to count as a hit. It lies at 30 + 14 x 4 =
    // 86 pixels and the click is at 87.
    Click(QPoint(230, 30 + 14 * 4 + 1), Qt::ControlModifier); // a pixel off the line
    EXPECT_EQ((std::vector<int>{kTitle, kLine}), Selected());
    ExpectLastSelection({2, 1, 1, 0});

    // 510 is the left edge of the rectangle. The frame itself has to be hit, because its inside
    // does not belong to the object.
    Click(QPoint(510, 60), Qt::ShiftModifier); // on its frame
    EXPECT_EQ((std::vector<int>{kTitle, kLine, kFrame}), Selected());
    ExpectLastSelection({3, 1, 1, 1});

    // The title is already selected, so the same Ctrl+click that would add it drops it.
    Click(Centre(kTitle), Qt::ControlModifier);
    EXPECT_EQ((std::vector<int>{kLine, kFrame}), Selected());

    // Inside the rectangle's frame is paper: a click there selects nothing.
    Click(Centre(kFrame));
    EXPECT_TRUE(Selected().empty());
    ExpectLastSelection({0, 0, 0, 0});

    Click(Centre(kTotal));
    EXPECT_EQ(std::vector<int>{kTotal}, Selected());
    Click(QPoint(800, 500));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(NoteDesignerTest, ABandOverThePaperSelectsWhatItTouches) {
    // From the paper left of the title down past the line: title, customer and line.
    Drag(QPoint(20, 20), QPoint(200, 30 + 14 * 4 + 2));
    // The press at (20, 20) is above and left of the origin at (30, 30), where no object lies. On
    // an object the same drag would move it instead of opening a band.
    EXPECT_EQ((std::vector<int>{kTitle, kCustomer, kLine}), Selected());
    ExpectLastSelection({3, 1, 2, 0});
    // With Ctrl a second band adds the rectangle.
    Drag(QPoint(500, 20), QPoint(520, 40), Qt::ControlModifier);
    // The band runs from 500 to 520 pixels and crosses only the left edge of the 160 pixel wide
    // rectangle. Touching is enough; the object need not be enclosed.
    EXPECT_EQ((std::vector<int>{kTitle, kCustomer, kLine, kFrame}), Selected());
    EXPECT_TRUE(m_undoCounts.empty()) << "selecting changes nothing";
}

TEST_F(NoteDesignerTest, DraggingMovesEverySelectedObjectAndTheFileKeepsIt) {
    Click(Centre(kTitle));
    Click(Centre(kTotal), Qt::ControlModifier);
    // The press lands on an object that is already selected and has no modifier, yet the selection
    // stays, so both objects move although they lie in different bands.
    Drag(Centre(kTotal), Centre(kTotal) + QPoint(40, 22)); // 10 mm right, 5.5 mm down
    EXPECT_EQ(QRectF(10, 5.5, 100, 6), Mm(kTitle));
    EXPECT_EQ(QRectF(10, 6.5, 60, 5), Mm(kTotal));
    EXPECT_EQ(QRectF(0, 8, 80, 5), Mm(kCustomer)) << "not selected";
    // Two objects moved in one drag make one step, so one undo takes both back.
    EXPECT_EQ(std::vector<qlonglong>{1}, m_undoCounts);

    // A press that does not travel is a click: nothing moves and no step is kept.
    QTest::mousePress(m_note.get(), Qt::LeftButton, {}, Centre(kTitle));
    QTest::mouseMove(m_note.get(), Centre(kTitle) + QPoint(1, 1));
    QTest::mouseRelease(m_note.get(), Qt::LeftButton, {}, Centre(kTitle) + QPoint(1, 1));
    EXPECT_EQ(QRectF(10, 5.5, 100, 6), Mm(kTitle));
    EXPECT_EQ(1, m_note->UndoCount());

    // Written under another name and read back without the control, so the check sees what the
    // file holds and not what the control remembers.
    const std::string saved = m_folder.file("saved.ndf");
    ASSERT_TRUE(m_note->SaveTemplate(CString(saved)));
    CNoteTemplate reread;
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(saved), reread));
    EXPECT_EQ(QRectF(10, 5.5, 100, 6), reread.objects[kTitle].rectMm);
    EXPECT_EQ(QRectF(10, 6.5, 60, 5), reread.objects[kTotal].rectMm);
}

TEST_F(NoteDesignerTest, HandlesResizeCornersAndLineEndsButNeverBelowTheSmallestSize) {
    Click(QPoint(510, 60)); // on its frame
    ASSERT_EQ(std::vector<int>{kFrame}, Selected());
    // Kept in pixels from before the first drag. The second drag can still use its top left
    // corner, because pulling the bottom right corner leaves that one in place.
    const QRectF frame = m_note->ObjectRectInWidget(kFrame);
    // 20 and 40 pixels are 5 and 10 mm, so 40 x 20 mm grow to 45 x 30.
    Drag(frame.bottomRight().toPoint(), frame.bottomRight().toPoint() + QPoint(20, 40));
    EXPECT_EQ(QRectF(120, 0, 45, 30), Mm(kFrame));
    // The top left corner dragged past the bottom right stops 1 mm before it.
    Drag(frame.topLeft().toPoint(), frame.topLeft().toPoint() + QPoint(400, 400));
    // The bottom right corner stays at (165, 30) mm, so the smallest size of 1 mm leaves the top
    // left at (164, 29).
    EXPECT_EQ(QRectF(164, 29, 1, 1), Mm(kFrame));

    Click(QPoint(230, 30 + 14 * 4));
    ASSERT_EQ(std::vector<int>{kLine}, Selected());
    const QRectF line = m_note->ObjectRectInWidget(kLine);
    // The bottom right of a line's rectangle is its end point. It moves by -10 and 5 mm, which
    // turns {100, 0} into {90, 5}. Unlike a box, a line may have no height at all.
    Drag(line.bottomRight().toPoint(), line.bottomRight().toPoint() + QPoint(-40, 20));
    EXPECT_EQ(QRectF(0, 14, 90, 5), Mm(kLine)) << "the end moved, the start stayed";
    EXPECT_EQ((std::vector<qlonglong>{1, 2, 3}), m_undoCounts);
}

TEST_F(NoteDesignerTest, KeysMoveGrowSelectAllDeleteUndoAndRedo) {
    Click(Centre(kCustomer));
    // Key events act on the design only when the control has the focus, so it is set before the
    // first key.
    m_note->setFocus();
    QTest::keyClick(m_note.get(), Qt::Key_Right);
    QTest::keyClick(m_note.get(), Qt::Key_Down);
    QTest::keyClick(m_note.get(), Qt::Key_Down);
    // Each arrow key moves by 1 mm and is a step of its own.
    EXPECT_EQ(QRectF(1, 10, 80, 5), Mm(kCustomer));
    // With Shift the arrows change the size and leave the position: Left takes 1 mm off the width,
    // Down adds 1 mm to the height.
    QTest::keyClick(m_note.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_note.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QRectF(1, 10, 79, 6), Mm(kCustomer));
    EXPECT_EQ((std::vector<qlonglong>{1, 2, 3, 4, 5}), m_undoCounts);

    QTest::keyClick(m_note.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(5u, Selected().size());
    // Three texts: the title and the two fields.
    ExpectLastSelection({5, 1, 3, 1});
    // Deleting all five objects is a single step, so the one Ctrl+Z below brings all of them back.
    QTest::keyClick(m_note.get(), Qt::Key_Delete);
    EXPECT_TRUE(m_note->Template().objects.empty());
    EXPECT_TRUE(Selected().empty());
    ExpectLastSelection({0, 0, 0, 0});

    QTest::keyClick(m_note.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(5u, m_note->Template().objects.size());
    EXPECT_EQ(QRectF(1, 10, 79, 6), Mm(kCustomer));
    QTest::keyClick(m_note.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QRectF(1, 10, 79, 5), Mm(kCustomer));
    QTest::keyClick(m_note.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(QRectF(1, 10, 79, 6), Mm(kCustomer));
    // Delete 6, undo 5 and 4, redo 5: the count each step leaves.
    EXPECT_EQ((std::vector<qlonglong>{1, 2, 3, 4, 5, 6, 5, 4, 5}), m_undoCounts);
    EXPECT_EQ(1, m_note->RedoCount());

    // Undoing everything reports 0 steps; a new step drops what could be redone.
    while (m_note->Undo()) {
    }
    // Undo returns false when no step is left, which ends the loop. The last count reported is
    // then 0, and the customer field is back at its place in the file.
    EXPECT_EQ(0, m_undoCounts.back());
    EXPECT_EQ(QRectF(0, 8, 80, 5), Mm(kCustomer));
    Click(Centre(kCustomer));
    QTest::keyClick(m_note.get(), Qt::Key_Up);
    EXPECT_EQ(0, m_note->RedoCount());
    EXPECT_EQ(1, m_undoCounts.back());
}

TEST_F(NoteDesignerTest, LoadingAndClosingDropSelectionAndSteps) {
    Click(Centre(kTitle));
    QTest::keyClick(m_note.get(), Qt::Key_Right);
    // Makes sure there is a step and a selection for the reload to drop.
    ASSERT_EQ(1, m_note->UndoCount());
    ASSERT_EQ(NOTE_LOAD_OK, m_note->LoadTemplate(CString(m_path)));
    EXPECT_TRUE(Selected().empty());
    ExpectLastSelection({0, 0, 0, 0});
    EXPECT_EQ(0, m_note->UndoCount());
    EXPECT_FALSE(m_note->Undo());
    EXPECT_EQ(QRectF(0, 0, 100, 6), Mm(kTitle));
    m_note->CloseTemplate();
    // The title was drawn here. Without a template neither the click nor Ctrl+A finds an object,
    // and both have to cope with that.
    Click(QPoint(100, 40));
    QTest::keyClick(m_note.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(NoteDesignerTest, DrawToolsDrawOneObjectSelectItAndGoBackToSelecting) {
    // One drawing: from and to are pixels in the widget. Tool 1 draws a line, 2 a rectangle and 3
    // a text. Equal points stand for a plain click, which gives the object a size of its own: 30
    // mm wide, and 6 mm high for a text.
    struct Case {
        const char* name;
        long tool;
        QPoint from, to;
        int type;
        CNoteBand band;
        // The expected millimetres within the band. The first line starts at (230 - 30) / 4 = 50
        // and (470 - 30) / 4 = 110 and ends 5 mm higher, so its height is -5: a line keeps its
        // direction. The rectangle drawn backwards is turned round and starts at its upper left
        // corner, (190, 75). The footer text starts at (482 - 474) / 4 = 2.
        QRectF rect;
    };
    // The footer band begins at 474 pixels.
    const Case cases[] = {
        {"line up to the right",
         1,
         {230, 470},
         {270, 450},
         NOTE_TYPE_LINE,
         CNoteBand::Header,
         {50, 110, 10, -5}},
        {"rectangle drawn backwards",
         2,
         {830, 350},
         {790, 330},
         NOTE_TYPE_RECT,
         CNoteBand::Header,
         {190, 75, 10, 5}},
        {"text in the footer",
         3,
         {30, 482},
         {110, 520},
         NOTE_TYPE_TEXT,
         CNoteBand::Footer,
         {0, 2, 20, 9.5}},
        {"line by a click",
         1,
         {430, 200},
         {430, 200},
         NOTE_TYPE_LINE,
         CNoteBand::Header,
         {100, 42.5, 30, 0}},
        {"text by a click",
         3,
         {430, 200},
         {430, 200},
         NOTE_TYPE_TEXT,
         CNoteBand::Header,
         {100, 42.5, 30, 6}},
        {"flat rectangle",
         2,
         {430, 200},
         {470, 201},
         NOTE_TYPE_RECT,
         CNoteBand::Header,
         {100, 42.5, 10, NOTE_MIN_SIZE_MM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading brings back the five objects, so the drawn one is always at index 5 and its
        // step is the first.
        ASSERT_EQ(NOTE_LOAD_OK, m_note->LoadTemplate(CString(m_path)));
        m_undoCounts.clear();
        m_note->SetDrawTool(c.tool);
        if (c.from == c.to) {
            Click(c.from);
        } else {
            Drag(c.from, c.to);
        }
        ASSERT_EQ(6u, m_note->Template().objects.size());
        const CNoteObject& drawn = m_note->Template().objects.back();
        EXPECT_EQ(c.type, drawn.style.type);
        EXPECT_EQ(c.band, drawn.band);
        EXPECT_EQ(c.rect, drawn.rectMm);
        // A new text starts with placeholder words, so there is something to see and click; the
        // other types carry no text.
        EXPECT_EQ(c.type == NOTE_TYPE_TEXT ? QStringLiteral("文本") : QString(), drawn.text);
        EXPECT_EQ(std::vector<int>{5}, Selected());
        EXPECT_EQ(std::vector<qlonglong>{1}, m_undoCounts);
        EXPECT_EQ(0, m_note->GetDrawTool());
        // The tool is used up: the next drag on the paper is a band again.
        Drag(QPoint(800, 500), QPoint(820, 520));
        // Were the tool still active, this drag would have added a seventh object.
        EXPECT_EQ(6u, m_note->Template().objects.size());
    }

    // Esc puts the tool down; an undo takes the drawn object away again.
    m_note->SetDrawTool(2);
    QTest::keyClick(m_note.get(), Qt::Key_Escape);
    EXPECT_EQ(0, m_note->GetDrawTool());
    m_note->setFocus();
    // Nothing was reloaded after the last case, so this takes back its flat rectangle and leaves
    // the five objects of the file.
    QTest::keyClick(m_note.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(5u, m_note->Template().objects.size());
    EXPECT_TRUE(Selected().empty());
    // A number that is no tool leaves the control selecting, which is tool 0.
    m_note->SetDrawTool(7);
    EXPECT_EQ(0, m_note->GetDrawTool());
}

// Align and SameSize take the first selected object as the measure.
TEST_F(NoteDesignerTest, AlignAndSameSizeFollowTheFirstSelectedObject) {
    // align chooses between Align and SameSize, and how is the number passed to it. customer is
    // where the customer field should end up; the frame must stay as it is.
    struct Case {
        const char* name;
        bool align;
        long how;
        QRectF customer; // the frame {120, 0, 40, 20} is selected first
    };
    // The customer field starts as {0, 8, 80, 5}. For the right edge, 120 + 40 - 80 = 80; for the
    // bottom edge, 0 + 20 - 5 = 15. The two numbers that name no way to align or size leave it
    // alone.
    const Case cases[] = {
        {"left", true, 1, {120, 8, 80, 5}},        {"right", true, 2, {80, 8, 80, 5}},
        {"top", true, 3, {0, 0, 80, 5}},           {"bottom", true, 4, {0, 15, 80, 5}},
        {"height", false, 1, {0, 8, 80, 20}},      {"width", false, 2, {0, 8, 40, 5}},
        {"both", false, 3, {0, 8, 40, 20}},        {"no such align", true, 5, {0, 8, 80, 5}},
        {"no such size", false, 0, {0, 8, 80, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(NOTE_LOAD_OK, m_note->LoadTemplate(CString(m_path)));
        Click(QPoint(510, 60));
        Click(Centre(kCustomer), Qt::ControlModifier);
        // The selection keeps the order of the clicks, not that of the template: the frame has the
        // higher index and still comes first, which makes it the measure.
        ASSERT_EQ((std::vector<int>{kFrame, kCustomer}), Selected());
        m_undoCounts.clear();
        if (c.align) {
            m_note->Align(c.how);
        } else {
            m_note->SameSize(c.how);
        }
        EXPECT_EQ(c.customer, Mm(kCustomer));
        EXPECT_EQ(QRectF(120, 0, 40, 20), Mm(kFrame));
        // A call that changes nothing keeps no step, so the unknown numbers must report none.
        EXPECT_EQ(c.customer == QRectF(0, 8, 80, 5) ? 0u : 1u, m_undoCounts.size());
    }
    // One object alone is not aligned to anything.
    ASSERT_EQ(NOTE_LOAD_OK, m_note->LoadTemplate(CString(m_path)));
    Click(Centre(kCustomer));
    m_note->Align(1);
    m_note->SameSize(3);
    EXPECT_EQ(QRectF(0, 8, 80, 5), Mm(kCustomer));
}

TEST(NoteDesignTest, LinesKeepTheirDirectionAndBoxesTheSmallestSize) {
    CNoteTemplate note;
    note.objects.push_back(SampleObject(NOTE_TYPE_TEXT, {0, 0, 30, 10}));
    // A negative width means the end point lies left of the start: this line is drawn from 50 back
    // to 30.
    note.objects.push_back(SampleObject(NOTE_TYPE_LINE, {50, 20, -20, 0})); // right to left
    note.objects.push_back(SampleObject(NOTE_TYPE_TEXT, {0, 20, 10, 10}));
    // The first index is the measure, and 3 takes over both width and height. The line gets the
    // length 30 but keeps its sign, so its width becomes -30.
    SameSizeNoteObjects(note, {0, 1, 2}, 3);
    EXPECT_EQ(QRectF(50, 20, -30, 10), note.objects[1].rectMm);
    EXPECT_EQ(QRectF(0, 20, 30, 10), note.objects[2].rectMm);

    // A flat line as the measure gives boxes the smallest height, lines none.
    note.objects[0].style.type = NOTE_TYPE_LINE;
    note.objects[0].rectMm = QRectF(0, 0, 30, 0);
    SameSizeNoteObjects(note, {0, 1, 2}, 1);
    EXPECT_EQ(0.0, note.objects[1].rectMm.height());
    EXPECT_EQ(NOTE_MIN_SIZE_MM, note.objects[2].rectMm.height());

    // Aligning a reversed line uses its drawn extent.
    AlignNoteObjects(note, {2, 1}, 1);
    // The line is drawn from 20 to 50, and the measure, object 2, starts at 0. Moving it by -20
    // puts its start at 30. Taking x alone as its left edge would have moved it by -50.
    EXPECT_EQ(QRectF(30, 20, -30, 0), note.objects[1].rectMm);
    // 7 and -1 name no object and are skipped. The width would be 30 - 40 = -10 and stops at the
    // smallest size; the 0.04 disappears in rounding.
    GrowNoteObjects(note, {2, 7, -1}, QPointF(-40, 0.04));
    EXPECT_EQ(QRectF(0, 20, NOTE_MIN_SIZE_MM, NOTE_MIN_SIZE_MM), note.objects[2].rectMm);
    // Positions are kept in tenths of a millimetre: 0.06 becomes 0.1 and 0.04 becomes 0.
    MoveNoteObjects(note, {2}, QPointF(0.06, 0.04));
    EXPECT_EQ(QRectF(0.1, 20, 1, 1), note.objects[2].rectMm);
}

TEST_F(NoteDesignerTest, PicturesTravelInsideTheSavedFileAndWhatIsNoPictureIsRefused) {
    QImage red(96, 48, QImage::Format_RGB32); // 25.4 x 12.7 mm at 96 dots an inch
    red.fill(QColor(255, 0, 0));
    const std::string bmp = m_folder.file("stamp.bmp");
    ASSERT_TRUE(red.save(QString::fromStdString(bmp), "BMP"));
    QImage blue(32, 32, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    const std::string ico = m_folder.file("logo.ico");
    ASSERT_TRUE(blue.save(QString::fromStdString(ico), "ICO"));
    const std::string png = m_folder.file("photo.png");
    ASSERT_TRUE(red.save(QString::fromStdString(png), "PNG"));
    const std::string renamed = m_folder.file("photo.bmp"); // PNG bytes under a .bmp name
    ASSERT_TRUE(red.save(QString::fromStdString(renamed), "PNG"));
    m_folder.write("notes.bmp", "not a picture at all");

    // A PNG is refused under its own name and under a .bmp name, so the bytes count and not just
    // the ending. missing.bmp was never written. None of these may leave an object or a step
    // behind.
    for (const char* refused : {"photo.png", "photo.bmp", "notes.bmp", "missing.bmp"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(m_note->InsertPicture(CString(m_folder.file(refused))));
        EXPECT_EQ(5u, m_note->Template().objects.size());
    }
    EXPECT_TRUE(m_undoCounts.empty());

    ASSERT_TRUE(m_note->InsertPicture(CString(bmp)));
    ASSERT_TRUE(m_note->InsertPicture(CString(ico)));
    ASSERT_EQ(7u, m_note->Template().objects.size());
    // The picture inserted last is the one selected, and it is counted among the others, being
    // neither line nor text.
    EXPECT_EQ(std::vector<int>{6}, Selected());
    ExpectLastSelection({1, 0, 0, 1});
    EXPECT_EQ((std::vector<qlonglong>{1, 2}), m_undoCounts);
    EXPECT_EQ(QRectF(0, 0, 25.4, 12.7), Mm(5));

    // The sources go; the saved template still holds both pictures.
    std::filesystem::remove(bmp);
    std::filesystem::remove(ico);
    const std::string saved = m_folder.file("with-pictures.ndf");
    ASSERT_TRUE(m_note->SaveTemplate(CString(saved)));
    // A fresh control, so nothing can be left over from the one that inserted the pictures.
    CNote reloaded;
    ASSERT_EQ(NOTE_LOAD_OK, reloaded.LoadTemplate(CString(saved)));
    ASSERT_EQ(7u, reloaded.Template().objects.size());
    const struct {
        int index;
        QSize size;
        QColor colour;
    } expected[] = {{5, {96, 48}, QColor(255, 0, 0)}, {6, {32, 32}, QColor(0, 0, 255)}};
    for (const auto& e : expected) {
        const CNoteObject& picture = reloaded.Template().objects[e.index];
        EXPECT_EQ(NOTE_TYPE_PICTURE, picture.style.type);
        const QImage image = QImage::fromData(picture.picture);
        EXPECT_EQ(e.size, image.size());
        EXPECT_EQ(e.colour.rgb(), image.pixelColor(5, 5).rgb());
    }
    // And prints it: the middle of the red picture is red on the page.
    const QImage page = RenderNotePage(reloaded.LayoutDocument(), 0, 96);
    // The 5 mm margin is 18 whole pixels at 96 dots an inch. At that resolution the picture is 96
    // x 48 pixels on the page, so 48 and 24 lead to its middle.
    const int margin = static_cast<int>(5 * 96 / 25.4);
    EXPECT_EQ(QColor(255, 0, 0).rgb(), page.pixelColor(margin + 48, margin + 24).rgb());
}

TEST_F(NoteDesignerTest, ObjectPropertiesEditTheFirstObjectAndStyleTheOtherSelectedOnes) {
    // Gives the fields the dialog can offer; the test switches the customer field from the first
    // to the second.
    m_note->SetFieldList(QVariant(QVariantList{QVariantList{QStringLiteral("@客户"), 0LL, false},
                                               QVariantList{QStringLiteral("@电话"), 0LL, false}}));
    // Run drive on the properties dialog once it shows; false when none showed.
    const auto edit = [this](const std::function<void(QDialog&)>& drive, long kind = 1) {
        bool seen = false;
        // EditDialog returns only when its dialog is closed, so the dialog has to be driven from a
        // timer that fires inside the dialog's own event loop.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The timer can fire before the dialog is visible, and again while drive is handling
            // events. seen is set before drive runs, so each edit drives one dialog once.
            if (dialog == nullptr || !dialog->isVisible() || seen) {
                return;
            }
            seen = true;
            drive(*dialog);
        });
        timer.start();
        m_note->EditDialog(kind);
        return seen;
    };
    // The customer field is clicked first on purpose: the dialog shows and edits the first
    // selected object, and the others take over only the style.
    Click(Centre(kCustomer));
    Click(Centre(kTitle), Qt::ControlModifier);
    Click(Centre(kLine), Qt::ControlModifier); // the paper is right of the field panel
    ASSERT_EQ((std::vector<int>{kCustomer, kTitle, kLine}), Selected());

    EXPECT_TRUE(edit([](QDialog& dialog) {
        auto* field = dialog.findChild<QComboBox*>(QStringLiteral("field"));
        EXPECT_EQ(QStringLiteral("@客户"), field->currentText());
        // A field prints its value from the data, so there is no fixed text to edit.
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("text"))->isEnabled());
        field->setCurrentIndex(field->findText(QStringLiteral("@电话")));
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("size"))->setValue(14);
        // A key press goes through the box's click handling and emits clicked as well, which
        // setChecked would not do.
        QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("bold")), Qt::Key_Space);
        dialog.findChild<QComboBox*>(QStringLiteral("align"))->setCurrentIndex(2);
        QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("visible")), Qt::Key_Space);
        EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Ok));
    }));
    // A reference and not a copy, so the checks after the undo below read the current objects.
    const auto& objects = m_note->Template().objects;
    EXPECT_EQ(QStringLiteral("@电话"), objects[kCustomer].field);
    EXPECT_EQ(14.0, objects[kCustomer].font.pointSize);
    EXPECT_TRUE(objects[kCustomer].font.bold);
    EXPECT_EQ(QStringLiteral("宋体"), objects[kCustomer].font.family) << "kept, not the fallback";
    EXPECT_EQ(CNoteAlign::Right, objects[kCustomer].align);
    EXPECT_FALSE(objects[kCustomer].style.printVisible);
    // The title keeps its text and takes the style; the line only the printing.
    EXPECT_EQ(QStringLiteral("销售单"), objects[kTitle].text);
    EXPECT_EQ(14.0, objects[kTitle].font.pointSize);
    EXPECT_EQ(CNoteAlign::Right, objects[kTitle].align);
    EXPECT_FALSE(objects[kTitle].style.printVisible);
    EXPECT_FALSE(objects[kLine].style.printVisible);
    // One OK is one step, although it changed three objects.
    EXPECT_EQ(std::vector<qlonglong>{1}, m_undoCounts);

    // Cancel, or OK without a change, keeps no step; so do the header and footer and the
    // overlay print when cancelled.
    EXPECT_TRUE(edit(
        [](QDialog& dialog) { EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Cancel)); }));
    EXPECT_TRUE(edit(
        [](QDialog& dialog) { EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Ok)); }));
    EXPECT_TRUE(edit(
        [](QDialog& dialog) { EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Ok)); }, 0));
    EXPECT_TRUE(edit(
        [](QDialog& dialog) { EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Cancel)); },
        2));
    EXPECT_EQ(std::vector<qlonglong>{1}, m_undoCounts);
    // A single undo gives back both the field of the first object and the style of the others.
    QTest::keyClick(m_note.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("@客户"), objects[kCustomer].field);
    EXPECT_TRUE(objects[kTitle].style.printVisible);
}

TEST_F(NoteDesignerTest, ObjectsThatDoNotPrintAreStillShownGreyAndSelectable) {
    // Takes a new picture of the control on each call and counts two kinds of pixel inside the
    // rectangle: ink with a lightness below 80, and grey from 150 to 229. White paper falls into
    // neither. The outermost pixels are left out, so the object's edge does not count.
    const auto inkIn = [this](const QRectF& rect) {
        const QImage shot = m_note->grab().toImage();
        int dark = 0;
        int grey = 0;
        for (int y = int(rect.top()) + 1; y < int(rect.bottom()); ++y) {
            for (int x = int(rect.left()) + 1; x < int(rect.right()); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                dark += pixel.lightness() < 80 ? 1 : 0;
                grey += pixel.lightness() >= 150 && pixel.lightness() < 230 ? 1 : 0;
            }
        }
        return std::make_pair(dark, grey);
    };
    const QRectF title = m_note->ObjectRectInWidget(kTitle);
    // Shows that black is found at all; without this the later count of 0 would prove nothing.
    EXPECT_GT(inkIn(title).first, 0);
    // Selects by attribute instead of by mouse, and the attribute set next applies to that
    // selection, which includes the title.
    m_note->SelectObjects(u"Type", QVariant::fromValue<qlonglong>(NOTE_TYPE_TEXT));
    m_note->SetObjectAttribute(u"PrintVisible", QVariant::fromValue<qint8>(0));
    const auto [dark, grey] = inkIn(title);
    // Two checks are needed: no black alone would also hold if the title were not drawn at all.
    EXPECT_EQ(0, dark) << "no longer black";
    EXPECT_GT(grey, 0) << "but drawn grey";
    Click(Centre(kTitle));
    EXPECT_EQ(std::vector<int>{kTitle}, Selected());
    // A print leaves it out.
    EXPECT_FALSE(m_note->LayoutDocument().pages.front().Texts().contains(QStringLiteral("销售单")));
}
