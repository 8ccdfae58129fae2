/*
 * Checks two picture buttons, CSkinBtn and CSkinBitmapButton, largely by what they paint: bitmaps
 * of one colour serve as the state pictures, the page is grabbed, and a single pixel tells which
 * one was drawn. Both fixtures write the bitmaps, build a page with the button and a plain push
 * button, show it, and then move pointer and focus off the tested button. For CSkinBtn the page
 * also collects the enter and leave notices, which are counted beside the pictures. Within a test
 * the steps share one button and build on the state left by the step before, so their order
 * matters.
 */
#include "SkinBtn.h"
#include "ControlsTestSupport.h"
#include "MessageIds.h"
#include "SkinBitmapButton.h"
#include "WindowMessage.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// The colours differ clearly, so one pixel is enough to name the picture. They carry no alpha
// byte; a raw pixel has to be masked to 24 bits before it is compared with them.
constexpr QRgb kNormal = 0xD04040;
constexpr QRgb kHot = 0x40B040;
constexpr QRgb kPressed = 0x4060D0;
constexpr QRgb kDisabled = 0x909090;
constexpr QRgb kFocused = 0xC0A020;

// A page that records the buttons' enter and leave notices.
class Page : public CMessageWindow<QWidget> {
public:
    // Other messages are answered with 0 and not kept, so the counts in the tests are of enter and
    // leave alone. wParam carries the sending button's address.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_SKINBTN_MOUSEENTER || message == WM_SKINBTN_MOUSELEAVE) {
            notices.push_back({message, wParam});
        }
        return 0;
    }
    struct Notice {
        UINT message;
        WPARAM button;
    };
    std::vector<Notice> notices;
};

class SkinBtnTest : public ControlsTest {
public:
    // The files are written before the button is given their paths, so they exist whenever it
    // loads them.
    void SetUp() override {
        ControlsTest::SetUp();
        WriteSolid("Skin2/b_normal.bmp", kNormal);
        WriteSolid("Skin2/b_on.bmp", kHot);
        WriteSolid("Skin2/b_press.bmp", kPressed);
        WriteSolid("Skin2/b_disable.bmp", kDisabled);
        m_page.resize(300, 120);
        m_other = new QPushButton(QStringLiteral("other"), &m_page);
        m_other->setGeometry(200, 80, 60, 24);
        m_button = new CSkinBtn(&m_page);
        m_button->setGeometry(20, 20, 80, 24);
        m_button->SetBitmaps(FullPath(u"\\Skin2\\b_normal.bmp"), FullPath(u"\\Skin2\\b_on.bmp"),
                             FullPath(u"\\Skin2\\b_press.bmp"),
                             FullPath(u"\\Skin2\\b_disable.bmp"));
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
        // The pointer may still rest where the last test left it: pass over and away.
        QTest::mouseMove(m_button, QPoint(2, 2));
        QTest::mouseMove(&m_page, QPoint(250, 10));
        // The pass over the button above may itself send an enter and a leave; they must not count
        // in the test.
        m_page.notices.clear();
        // A button with the focus is drawn with the hot picture, so the focus has to rest
        // elsewhere for the normal one.
        m_other->setFocus();
    }

    // Takes coordinates inside the button and adds its position, because the whole page is
    // grabbed. Every call grabs anew and so shows the state of that moment.
    QRgb ButtonPixel(int x = 4, int y = 4) {
        return Rgb(Grab(m_page), m_button->x() + x, m_button->y() + y);
    }

    Page m_page;
    CSkinBtn* m_button = nullptr;
    QPushButton* m_other = nullptr;
};

TEST_F(SkinBtnTest, StatePicturesFollowThePointerAndTheEnabledState) {
    struct Step {
        const char* what;
        std::function<void(SkinBtnTest&)> action;
        QRgb picture;
        size_t notices;
    };
    // The last column is the running total of notices, not the number for the step: the enter
    // makes it 1, the leave 2, and it stays there. Moves over the disabled button add none, and
    // neither does gaining the focus.
    const std::vector<Step> steps = {
        {"at rest", [](SkinBtnTest&) {}, kNormal, 0},
        {"pointer over", [](SkinBtnTest& t) { QTest::mouseMove(t.m_button, QPoint(10, 10)); }, kHot,
         1},
        {"moving inside sends nothing more",
         [](SkinBtnTest& t) { QTest::mouseMove(t.m_button, QPoint(30, 12)); }, kHot, 1},
        {"left button held",
         [](SkinBtnTest& t) {
             QTest::mousePress(t.m_button, Qt::LeftButton, {}, {30, 12});
         },
         kPressed, 1},
        {"released inside",
         [](SkinBtnTest& t) {
             QTest::mouseRelease(t.m_button, Qt::LeftButton, {}, {30, 12});
         },
         kHot, 1},
        {"pointer gone, focus elsewhere",
         [](SkinBtnTest& t) {
             QTest::mouseMove(&t.m_page, QPoint(250, 10));
             // The press gave the button the focus. With the pointer gone but the focus kept it
             // would still be drawn hot.
             t.m_other->setFocus();
         },
         kNormal, 2},
        {"disabled", [](SkinBtnTest& t) { t.m_button->setEnabled(false); }, kDisabled, 2},
        {"a disabled button ignores the pointer",
         [](SkinBtnTest& t) {
             QTest::mouseMove(t.m_button, QPoint(10, 10));
             QTest::mouseMove(&t.m_page, QPoint(250, 10));
         },
         kDisabled, 2},
        {"enabled again", [](SkinBtnTest& t) { t.m_button->setEnabled(true); }, kNormal, 2},
        {"focused without pointer is drawn hot", [](SkinBtnTest& t) { t.m_button->setFocus(); },
         kHot, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action(*this);
        QCoreApplication::processEvents();
        EXPECT_EQ(ButtonPixel(), step.picture);
        EXPECT_EQ(m_page.notices.size(), step.notices);
    }
    // Ends the test before the entries are indexed if the number is wrong.
    ASSERT_EQ(m_page.notices.size(), 2u);
    EXPECT_EQ(m_page.notices[0].message, WM_SKINBTN_MOUSEENTER);
    EXPECT_EQ(m_page.notices[1].message, WM_SKINBTN_MOUSELEAVE);
    for (const Page::Notice& notice : m_page.notices) {
        EXPECT_EQ(notice.button, reinterpret_cast<WPARAM>(m_button));
    }
}

TEST_F(SkinBtnTest, OneEnterAndOneLeavePerVisitWithOrWithoutATooltip) {
    for (const bool tooltip : {false, true}) {
        SCOPED_TRACE(tooltip ? "with tooltip" : "without tooltip");
        m_page.notices.clear();
        m_button->SetToolTipText(tooltip ? CString(u"打印") : CString());
        // Each visit has three moves inside and one away. Two visits must give 2 x 2 = 4 notices;
        // one notice for each move would give more.
        for (int visit = 0; visit < 2; ++visit) {
            QTest::mouseMove(m_button, QPoint(5, 5));
            QTest::mouseMove(m_button, QPoint(40, 10));
            QTest::mouseMove(m_button, QPoint(70, 20));
            QTest::mouseMove(&m_page, QPoint(250, 10));
        }
        ASSERT_EQ(m_page.notices.size(), 4u);
        // The order matters as well as the number: even entries are enters, odd ones leaves.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(m_page.notices[i].message,
                      i % 2 == 0 ? WM_SKINBTN_MOUSEENTER : WM_SKINBTN_MOUSELEAVE);
        }
    }
}

TEST_F(SkinBtnTest, OnlyTheHotIconIsDrawnWhileHot) {
    WriteSolid("Skin2/icon.bmp", 0x102030, 8, 8);
    WriteSolid("Skin2/icon_on.bmp", 0x30A0F0, 8, 8);
    struct Row {
        const char* what;
        const char16_t* hotIcon;
        bool hover;
        QRgb expected;
    };
    // A hot icon whose file is missing isn't replaced by the normal icon: the button then shows
    // its bare hot picture.
    const std::vector<Row> rows = {
        {"normal shows the icon", u"\\Skin2\\icon_on.bmp", false, 0x102030},
        {"hot shows the hot icon", u"\\Skin2\\icon_on.bmp", true, 0x30A0F0},
        {"hot without a hot icon shows none", u"\\Skin2\\missing.bmp", true, kHot},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_button->SetIconBitmaps(FullPath(u"\\Skin2\\icon.bmp"), FullPath(row.hotIcon), 6, 3);
        // The cast gives both branches a common type; a CSkinBtn pointer and a Page pointer don't
        // convert to each other.
        QTest::mouseMove(row.hover ? static_cast<QWidget*>(m_button) : &m_page,
                         row.hover ? QPoint(60, 3) : QPoint(250, 10));
        // Left at 6, centred vertically: 24 / 2 - 8 / 2 = 8.
        EXPECT_EQ(ButtonPixel(8, 10), row.expected);
        // The icon covers columns 6 to 13, so column 5 is just left of it and must show the
        // button's own picture.
        EXPECT_EQ(ButtonPixel(5, 10), row.hover ? kHot : kNormal);
    }
}

// The columns of the button that hold text pixels (anything but the normal picture).
static std::pair<int, int> InkColumns(const QImage& shot, const QRect& button,
                                      QRgb background = kNormal) {
    // Both stay at -1 when no column has ink. The first inked column is kept and the last one
    // follows the scan, so text from column 45 to 110 gives {45, 110}. One differing pixel settles
    // a column, hence the break.
    int first = -1;
    int last = -1;
    for (int x = button.left(); x <= button.right(); ++x) {
        for (int y = button.top(); y <= button.bottom(); ++y) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != background) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(SkinBtnTest, AnAccessKeyMarkIsNotDrawn) {
    // The button is widened before both measurements, so that the captions have room and are
    // placed in the same rectangle.
    m_button->setGeometry(20, 20, 160, 24);
    m_page.resize(300, 120);
    m_button->setText(QStringLiteral("下一步(N)"));
    const std::pair<int, int> plain = InkColumns(Grab(m_page), m_button->geometry());
    m_button->setText(QStringLiteral("下一步(&N)"));
    const std::pair<int, int> marked = InkColumns(Grab(m_page), m_button->geometry());
    // Without this, two captions that were not drawn at all would both give -1 and pass as equal.
    ASSERT_GE(plain.first, 0);
    // Same text width: the "&" is not drawn as a character.
    EXPECT_EQ(marked.first, plain.first);
    EXPECT_EQ(marked.second, plain.second);
}

TEST_F(SkinBtnTest, CheckButtonKeepsItsStateAndSwapsTheGlyph) {
    WriteSolid("Skin2/c_on.bmp", 0x00A000, 10, 10);
    WriteSolid("Skin2/c_on_hot.bmp", 0x00F000, 10, 10);
    WriteSolid("Skin2/c_off.bmp", 0xA00000, 10, 10);
    WriteSolid("Skin2/c_off_hot.bmp", 0xF00000, 10, 10);
    // The paths go in the order checked, checked and hot, unchecked, unchecked and hot; the four
    // colours tell them apart below.
    m_button->SetCheckBitmaps(FullPath(u"\\Skin2\\c_on.bmp"), FullPath(u"\\Skin2\\c_on_hot.bmp"),
                              FullPath(u"\\Skin2\\c_off.bmp"), FullPath(u"\\Skin2\\c_off_hot.bmp"),
                              0);
    int clicks = 0;
    QObject::connect(m_button, &QPushButton::clicked, [&clicks]() { ++clicks; });
    // Glyph at x 1, centred and raised by 1: top = 12 - 5 - 1 = 6.
    EXPECT_EQ(ButtonPixel(1, 6), 0xA00000u);
    // One row above the glyph the button's own picture must still show, which pins the glyph's top
    // to row 6.
    EXPECT_EQ(ButtonPixel(1, 5), kNormal);
    EXPECT_EQ(m_button->GetCheck(), 0);

    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_button->GetCheck(), 0); // a click alone never toggles
    // The state changes by an explicit call, so code that handles the click has to toggle it
    // itself.
    m_button->ToggleCheck();
    EXPECT_EQ(m_button->GetCheck(), 1);
    // The click left the pointer over the button and the focus on it. Both are moved away so that
    // the glyph for the state at rest is seen.
    QTest::mouseMove(&m_page, QPoint(250, 10));
    m_other->setFocus();
    EXPECT_EQ(ButtonPixel(1, 6), 0x00A000u);
    QTest::mouseMove(m_button, QPoint(40, 12));
    EXPECT_EQ(ButtonPixel(1, 6), 0x00F000u);
    // The pointer is still over the button, so clearing the state must lead straight to the hot
    // version of the unchecked glyph.
    m_button->SetCheck(0);
    EXPECT_EQ(m_button->GetCheck(), 0);
    EXPECT_EQ(ButtonPixel(1, 6), 0xF00000u);
}

TEST_F(SkinBtnTest, CursorAndOwnerDraw) {
    EXPECT_EQ(m_button->cursor().shape(), Qt::PointingHandCursor);
    // A null cursor is reported as FALSE, and the button falls back from the hand to the arrow
    // rather than keeping what it had.
    EXPECT_FALSE(m_button->SetBtnCursor(nullptr));
    EXPECT_EQ(m_button->cursor().shape(), Qt::ArrowCursor);
    const QCursor cross(Qt::CrossCursor);
    EXPECT_TRUE(m_button->SetBtnCursor(&cross));
    EXPECT_EQ(m_button->cursor().shape(), Qt::CrossCursor);
    m_button->SetOwnerDraw(FALSE);
    EXPECT_NE(ButtonPixel(), kNormal); // a plain push button now
}

class SkinBitmapButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // This button is given no picture paths; it finds these files by their fixed names under
        // the program folder. They are therefore written before it is constructed. For the print
        // button just the right half's pictures are written.
        WriteSolid("skin2/login/btn_login_normal.bmp", kNormal, 40, 30);
        WriteSolid("skin2/login/btn_login_on.bmp", kHot, 40, 30);
        WriteSolid("skin2/login/btn_login_press.bmp", kPressed, 40, 30);
        WriteSolid("skin2/login/btn_disable.bmp", kDisabled, 40, 30);
        WriteSolid("skin2/btn/btn_print_right_normal.bmp", 0x112233, 40, 30);
        WriteSolid("skin2/btn/btn_print_right_over.bmp", 0x223344, 40, 30);
        WriteSolid("skin2/btn/btn_print_right_down.bmp", 0x334455, 40, 30);
        WriteSolid("skin2/btn/btn_print_right_disable.bmp", 0x445566, 40, 30);
        m_page.resize(300, 120);
        m_other = new QPushButton(QStringLiteral("other"), &m_page);
        m_other->setGeometry(200, 80, 60, 24);
        m_button = new CSkinBitmapButton(QStringLiteral("登  录"), &m_page);
        m_button->setGeometry(20, 20, 80, 28);
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
        QTest::mouseMove(m_button, QPoint(2, 2));
        QTest::mouseMove(&m_page, QPoint(250, 10));
        m_other->setFocus();
    }

    // Column 3 at half the height of 28 lies left of the centred caption, so the pixel belongs to
    // the picture.
    QRgb ButtonPixel() { return Rgb(Grab(m_page), m_button->x() + 3, m_button->y() + 14); }

    QWidget m_page;
    CSkinBitmapButton* m_button = nullptr;
    QPushButton* m_other = nullptr;
};

TEST_F(SkinBitmapButtonTest, PressedLookNeedsThePointerOverAndClearsOnReleaseOutside) {
    EXPECT_EQ(ButtonPixel(), kNormal);
    QTest::mouseMove(m_button, QPoint(10, 10));
    EXPECT_EQ(ButtonPixel(), kHot);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ButtonPixel(), kPressed);
    // Released outside: neither pressed nor hovered; the click gave it the focus.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_FALSE(m_button->IsPressed());
    // The hover ended with the release outside, so the focus decides the state; pressed and hot no
    // longer apply.
    EXPECT_EQ(m_button->CurrentState(), CSkinBitmapButton::StateFocused);
    EXPECT_EQ(ButtonPixel(), kHot); // the focused picture is the hot one
    m_other->setFocus();
    EXPECT_EQ(ButtonPixel(), kNormal);
    // Disabled has a picture of its own, different from the normal one seen just before.
    m_button->setEnabled(false);
    EXPECT_EQ(ButtonPixel(), kDisabled);
}

TEST_F(SkinBitmapButtonTest, AnAccessKeyMarkIsNotDrawn) {
    m_button->setGeometry(20, 20, 160, 28);
    // The inset of 6 leaves the button's edge out of the measurement, so that just the caption
    // counts as ink: 160 by 28 becomes 148 by 16.
    const QRect inside = m_button->geometry().adjusted(6, 6, -6, -6);
    m_button->setText(QStringLiteral("下一步(N)"));
    const std::pair<int, int> plain = InkColumns(Grab(m_page), inside);
    m_button->setText(QStringLiteral("下一步(&N)"));
    const std::pair<int, int> marked = InkColumns(Grab(m_page), inside);
    ASSERT_GE(plain.first, 0);
    EXPECT_EQ(marked.first, plain.first);
    EXPECT_EQ(marked.second, plain.second);
}

TEST_F(SkinBitmapButtonTest, PrintSplitHalvesUseTheirOwnPictures) {
    // TRUE selects the right half's pictures, FALSE the left half's.
    m_button->UsePrintSplitBitmaps(TRUE);
    EXPECT_EQ(ButtonPixel(), 0x112233u);
    QTest::mouseMove(m_button, QPoint(10, 10));
    EXPECT_EQ(ButtonPixel(), 0x223344u);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ButtonPixel(), 0x334455u);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer is still over the button and the click gave it the focus; being disabled
    // overrides both.
    m_button->setEnabled(false);
    EXPECT_EQ(ButtonPixel(), 0x445566u);
    // The left half's pictures are missing here: the frame is not drawn, nothing breaks.
    m_button->setEnabled(true);
    m_button->UsePrintSplitBitmaps(FALSE);
    EXPECT_NE(ButtonPixel(), 0x112233u);
}

} // namespace

// Back from a dialog or the tray, with the pointer elsewhere and no leave notice, the
// button is drawn normal again (and its parent hears the leave).
TEST_F(SkinBtnTest, AHoverEndsWhenTheWindowReturnsWithThePointerElsewhere) {
    // Two ways in which a window comes back. The lambdas run inside the loop below, after the
    // hover has been set up.
    const struct {
        const char* name;
        std::function<void()> interrupt;
    } cases[] = {
        {"hidden and shown again",
         [this] {
             m_page.hide();
             m_page.show();
         }},
        {"another window activated",
         [this] {
             QWidget dialog;
             dialog.resize(100, 60);
             dialog.show();
             QApplication::setActiveWindow(&dialog);
             QApplication::processEvents();
             // The page is activated while the dialog still exists; the dialog is destroyed at the
             // end of the lambda.
             QApplication::setActiveWindow(&m_page);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parks the test's pointer off the button before the notices are cleared, so that a leave
        // caused by this move isn't counted.
        QTest::mouseMove(&m_page, QPoint(250, 10));
        m_page.notices.clear();
        // Entered without the pointer truly over it, as a lost leave leaves it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), m_button->mapToGlobal(QPointF(5, 5)));
        // Sent straight to the button: it believes it is hovered while the pointer is elsewhere,
        // so no ordinary leave event will end the hover.
        QApplication::sendEvent(m_button, &enter);
        ASSERT_TRUE(m_button->IsHover());
        c.interrupt();
        QApplication::processEvents();
        EXPECT_FALSE(m_button->IsHover());
        EXPECT_EQ(CSkinBtn::StateNormal, m_button->CurrentState());
        // One enter from the event above and one leave. More would mean that the button reported
        // the same return twice.
        ASSERT_EQ(2u, m_page.notices.size());
        EXPECT_EQ(WM_SKINBTN_MOUSELEAVE, m_page.notices.back().message);
    }
}

TEST_F(SkinBtnTest, EdgeWidthKeepsTheCapsAndStretchesOnlyTheMiddle) {
    // A picture of three bands: left cap red, middle green, right cap blue (20 px each).
    QImage bands(60, 10, QImage::Format_RGB32);
    for (int x = 0; x < 60; ++x) {
        // Columns 0 to 19 are red, 20 to 39 green and 40 to 59 blue.
        const QRgb colour = x < 20 ? 0xFF0000 : x < 40 ? 0x00FF00 : 0x0000FF;
        for (int y = 0; y < 10; ++y) {
            bands.setPixel(x, y, colour | 0xFF000000);
        }
    }
    WriteImage("Skin2/bands.bmp", bands, "BMP");
    // Scaled without smoothing, which is the default, so each band keeps its pure colour and is 6
    // pixels wide. At 18 the picture is narrower than two caps of 10.
    WriteImage("Skin2/narrow.bmp", bands.scaled(18, 10), "BMP");
    struct Case {
        const char* name;
        const char16_t* picture;
        int edge; // 0: the default
        int width;
        std::vector<std::pair<int, QRgb>> columns; // x inside the button, colour there
    };
    // With caps of 20 on a width of 140, columns 0 to 19 and 120 to 139 are copied, and the 20
    // green pixels stretch over the 100 columns between. At a width of 30 two caps of 20 don't
    // fit, so all 60 columns shrink to 30 and column 15 shows source column 30, which is green.
    // For the narrow picture, column 30 of 60 falls on source column 9 of 18, also green.
    const std::vector<Case> cases = {
        {"caps of 20",
         u"\\Skin2\\bands.bmp",
         20,
         140,
         {{0, 0xFF0000},
          {19, 0xFF0000},
          {20, 0x00FF00},
          {119, 0x00FF00},
          {120, 0x0000FF},
          {139, 0x0000FF}}},
        {"default caps of 10",
         u"\\Skin2\\bands.bmp",
         0,
         140,
         {{0, 0xFF0000}, {9, 0xFF0000}, {130, 0x0000FF}, {139, 0x0000FF}}},
        // No middle between the caps: the picture is drawn whole, stretched.
        {"button narrower than the caps",
         u"\\Skin2\\bands.bmp",
         20,
         30,
         {{0, 0xFF0000}, {15, 0x00FF00}, {29, 0x0000FF}}},
        {"picture narrower than the caps",
         u"\\Skin2\\narrow.bmp",
         10,
         60,
         {{0, 0xFF0000}, {30, 0x00FF00}, {59, 0x0000FF}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new button for each row, since a width set earlier would hide the default. It is
        // destroyed at the end of the row and leaves the page's children by itself.
        CSkinBtn button(&m_page);
        button.SetBitmaps(FullPath(row.picture), FullPath(row.picture), FullPath(row.picture),
                          FullPath(row.picture));
        // An edge of 0 in the table skips the setter, so the row without a width checks the
        // built-in value of 10.
        if (row.edge > 0) {
            EXPECT_EQ(&button, &button.SetEdgeWidth(row.edge));
        }
        EXPECT_EQ(row.edge > 0 ? row.edge : 10, button.CapWidth());
        button.setGeometry(10, 60, row.width, 10);
        button.show();
        // The button itself is grabbed, so the columns count from its own left edge. Row 5 is the
        // middle of its height of 10.
        const QImage image = button.grab().toImage();
        for (const auto& [x, colour] : row.columns) {
            EXPECT_EQ(colour, Rgb(image, x, 5) & 0xFFFFFF) << "x " << x;
        }
    }
}
