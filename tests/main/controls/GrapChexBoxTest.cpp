/*
 * Checks which picture the check box and the radio box draw for each state by replacing the skin's
 * pictures with solid colours and reading a single pixel back from a grab of the page. The fixture
 * writes those pictures first, then shows a page, and Make adds boxes to it with the pointer
 * parked elsewhere. Hover and pressed looks appear once the pointer has rested on a box, so tests
 * wait for IsBoxHover before they press. Neither box changes its mark on a click; handlers
 * connected to clicked do that, as one of the tests shows.
 */
#include "GrapChexBox.h"
#include "ControlsTestSupport.h"
#include "GrapRadioBox.h"

#include <QTest>

#include <vector>

namespace {

// One colour per 13-pixel strip cell, one per radio picture.
const QRgb kCells[] = {0x101010, 0x202060, 0x303030, 0x40A040, 0x50D050, 0x606060};
// Indexed by the picture's file number, which starts at 1, so entry 0 is a filler that no file
// uses.
const QRgb kRadio[] = {0x000000, 0xA01010, 0xA02020, 0xA03030, 0x1010A0, 0x2020A0, 0x3030A0};

class GrapChexBoxTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        QImage strip(78, 13, QImage::Format_RGB32);
        for (int cell = 0; cell < 6; ++cell) {
            for (int y = 0; y < 13; ++y) {
                for (int x = 0; x < 13; ++x) {
                    // Cell n covers columns n * 13 to n * 13 + 12, so cell 3 starts at x = 39. Six
                    // cells make up the strip's width of 78.
                    strip.setPixel(cell * 13 + x, y, kCells[cell]);
                }
            }
        }
        WriteImage("skin2/Graph_ChexBox.bmp", strip, "BMP");
        for (int i = 1; i <= 6; ++i) {
            WriteSolid("skin2/radio_png/" + std::to_string(i) + ".PNG", kRadio[i], 13, 13);
        }
        m_page.resize(300, 100);
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }

    // The page owns the new box as its parent, so tests never delete it. The pointer is moved
    // last, to a spot outside the 120-pixel wide boxes, because a box created under it could start
    // with the hover look.
    template <class Box> Box* Make(const QString& text, int y) {
        auto* box = new Box(&m_page);
        box->setText(text);
        box->setGeometry(10, y, 120, 16);
        box->show();
        // Start with the pointer away from the box.
        QTest::mouseMove(&m_page, QPoint(280, 90));
        return box;
    }

    // Samples the middle of the 13-pixel glyph. The page is grabbed rather than the box, so x()
    // and y(), which are relative to the parent, are valid offsets only for direct children of
    // m_page.
    QRgb Glyph(QWidget* box) { return Rgb(Grab(m_page), box->x() + 6, box->y() + 6); }

    QWidget m_page;
};

TEST_F(GrapChexBoxTest, CheckBoxDrawsItsStripCellFromTheButtonState) {
    auto* box = Make<CGrapChexBox>(QStringLiteral("全选"), 10);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(Glyph(box), kCells[0]);
    box->SetCheck(1);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(Glyph(box), kCells[3]); // x = 39
    // The object's own state belongs to radio boxes: no effect here.
    box->SetCheckState(0);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(Glyph(box), kCells[3]);

    QTest::mouseMove(box, QPoint(5, 5));
    // The hover state comes with a delay, and a press before it shows no pressed look, so the wait
    // must stand before the press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->IsBoxHover(); }, 5000));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Glyph(box), kCells[4]); // checked and pressed: x = 52
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    // Back to the checked cell: with no click handler connected, press and release leave the mark
    // alone.
    EXPECT_EQ(Glyph(box), kCells[3]);
    box->SetCheck(0);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Glyph(box), kCells[1]); // unchecked and pressed: x = 13
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(GrapChexBoxTest, RadioBoxPicturesByLook) {
    auto* radio = Make<CGrapRadioBox>(QStringLiteral("柱状图"), 10);
    EXPECT_EQ(radio->Mode(), 1);
    struct Row {
        const char* what;
        int checked;
        int rest; // picture at rest
        int over; // after the pointer rested on it
        int held; // left button held after resting
    };
    // The pictures come in two groups of three, and the checked group is the unchecked one plus 3:
    // rest 3 and 6, hover 1 and 4, held 2 and 5.
    const std::vector<Row> rows = {{"unchecked", 0, 3, 1, 2}, {"checked", 1, 6, 4, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        radio->SetCheckState(row.checked);
        EXPECT_EQ(radio->GetCheck(), row.checked);
        EXPECT_EQ(Glyph(radio), kRadio[row.rest]);
        QTest::mouseMove(radio, QPoint(5, 5));
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio->IsBoxHover(); }, 5000));
        EXPECT_EQ(Glyph(radio), kRadio[row.over]);
        QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Glyph(radio), kRadio[row.held]);
        QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&m_page, QPoint(280, 90));
        EXPECT_EQ(Glyph(radio), kRadio[row.rest]);
    }
}

// The same moves as in the test above but without the wait for hover, so the press arrives too
// early to count as pressed and picture 2 must not appear.
TEST_F(GrapChexBoxTest, PressingBeforeThePointerRestedShowsNoPressedLook) {
    auto* radio = Make<CGrapRadioBox>(QStringLiteral("饼图"), 10);
    QTest::mouseMove(radio, QPoint(5, 5));
    QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(radio->IsBoxPressed());
    EXPECT_NE(Glyph(radio), kRadio[2]);
    QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(GrapChexBoxTest, PagesToggleCheckBoxesAndGroupRadioBoxes) {
    auto* all = Make<CGrapChexBox>(QStringLiteral("全选"), 10);
    auto* bar = Make<CGrapRadioBox>(QStringLiteral("柱状图"), 40);
    auto* pie = Make<CGrapRadioBox>(QStringLiteral("饼图"), 70);
    // The page's click handlers, as the pages write them.
    QObject::connect(all, &QPushButton::clicked, [all]() { all->SetCheck(!all->GetCheck()); });
    // Sets both boxes from one choice, so exactly one is marked afterwards, and a click on the
    // marked one changes nothing.
    auto choose = [bar, pie](CGrapRadioBox* chosen) {
        bar->SetCheckState(chosen == bar ? 1 : 0);
        pie->SetCheckState(chosen == pie ? 1 : 0);
    };
    QObject::connect(bar, &QPushButton::clicked, [=]() { choose(bar); });
    QObject::connect(pie, &QPushButton::clicked, [=]() { choose(pie); });
    choose(bar);

    struct Step {
        const char* what;
        QWidget* target;
        bool doubleClick;
        int all;
        int bar;
        int pie;
    };
    // The rows build on each other: every expectation starts from the state the row before left
    // behind, so they cannot be reordered or dropped singly.
    const std::vector<Step> steps = {
        {"tick", all, false, 1, 1, 0},
        {"untick", all, false, 0, 1, 0},
        {"a double click clicks twice", all, true, 0, 1, 0},
        {"pie chosen", pie, false, 0, 0, 1},
        {"pie again stays", pie, false, 0, 0, 1},
        {"bar chosen", bar, false, 0, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QTest::mouseClick(step.target, Qt::LeftButton, {}, QPoint(5, 5));
        if (step.doubleClick) {
            // Follows the plain click with the double-click event and its release, which count as
            // a second click. The check box goes from 0 to 1 and back to 0.
            QTest::mouseDClick(step.target, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(step.target, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_EQ(all->GetCheck(), step.all);
        EXPECT_EQ(bar->GetCheck(), step.bar);
        EXPECT_EQ(pie->GetCheck(), step.pie);
    }
    EXPECT_EQ(Glyph(all), kCells[0]);
    EXPECT_EQ(Glyph(bar), kRadio[6]);
    EXPECT_EQ(Glyph(pie), kRadio[3]);
}

TEST_F(GrapChexBoxTest, TextStartsAtTwentyPixelsAtTheTop) {
    auto* box = Make<CGrapChexBox>(QStringLiteral("记住密码"), 10);
    // Taller than the usual 16 pixels, so that text centred in the height would leave ink in the
    // lower part, which must stay empty.
    box->setGeometry(10, 10, 120, 30);
    box->SetBkColor(RGB(255, 255, 255));
    const QImage image = Grab(m_page);
    // Looks for a dark pixel in box coordinates, with x1 and y1 excluded. The white background set
    // above makes anything darker than grey 160 count as ink.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (qGray(image.pixel(box->x() + x, box->y() + y)) < 160) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(inked(14, 20, 0, 30));   // between glyph and text
    EXPECT_TRUE(inked(20, 80, 0, 14));    // the text at the top
    EXPECT_FALSE(inked(20, 120, 16, 30)); // not centred: nothing lower down
}

TEST_F(GrapChexBoxTest, MissingPicturesDrawBackgroundAndTextOnly) {
    // Drops the loaded pictures before the folder changes, so none from the fixture's folder can
    // be drawn from the cache.
    CSkinImageCache::ReleaseInstance();
    SetProgramFolder(CString(m_folder.str() + "empty/"));
    auto* box = Make<CGrapChexBox>(QStringLiteral("全选"), 10);
    box->SetBkColor(RGB(0x12, 0x34, 0x56));
    box->SetCheck(1);
    // The box is checked, yet the background colour shows where the glyph would be.
    EXPECT_EQ(Glyph(box), 0x123456u);
}

} // namespace
