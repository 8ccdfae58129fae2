// The DIB helper's block layout and palette operations, and the colour-palette button:
// its cells, placement at the screen edge and the choice on release.

#include "ColorPaletteButton.h"
#include "ColorPaletteWnd.h"
#include "ControlsTestSupport.h"
#include "DibSection.h"
#include "MessageIds.h"
#include "WindowMessage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <vector>

namespace {

// Checks a DIB block byte by byte, then the colour-palette button, first through its static cell
// and position calculations and last through mouse events. The DIB tests read header, palette and
// pixel bytes straight from the block, so they depend on its exact layout. In the last test a
// parent window records the commands it receives; these are posted, so the event loop has to run
// before they are counted.
TEST(DibSectionTest, BlockLayoutFollowsTheBitDepth) {
    CDibSection dib;
    EXPECT_EQ(dib.GetBits(), nullptr);
    ASSERT_NE(dib.Create(10, 5, 8), nullptr);
    // Ten one-byte pixels are padded to a multiple of 4, giving 12 bytes per row and 12 * 5 = 60
    // for the image.
    EXPECT_EQ(dib.GetLineWidth(), 12);
    EXPECT_EQ(dib.GetPaletteEntries(), 256);
    EXPECT_EQ(dib.GetImageSize(), 60);
    EXPECT_EQ(dib.GetSize(), 40 + 1024 + 60);
    const uint8_t* block = dib.GetBlock();
    // These checks read the low byte of little-endian header fields, which is enough because the
    // values used here stay below 256.
    EXPECT_EQ(block[0], 40);
    EXPECT_EQ(block[4], 10);
    EXPECT_EQ(block[8], 5);
    EXPECT_EQ(block[12], 1);
    EXPECT_EQ(block[14], 8);
    EXPECT_EQ(block[20], 60);
    EXPECT_EQ(dib.GetBits(), block + 40 + 1024);

    ASSERT_NE(dib.Create(10, 5, 24), nullptr);
    // 10 * 3 = 30 bytes are padded to 32. With no palette, the pixels follow the 40-byte header
    // directly.
    EXPECT_EQ(dib.GetLineWidth(), 32);
    EXPECT_EQ(dib.GetPaletteSize(), 0);
    EXPECT_EQ(dib.GetSize(), 40 + 160);
    // A failed Create also drops the 24-bit block made before it.
    EXPECT_EQ(dib.Create(0, 5, 8), nullptr);
    EXPECT_EQ(dib.GetBits(), nullptr);
}

TEST(DibSectionTest, PixelsAndPaletteAreWrittenWhereTheBlockKeepsThem) {
    CDibSection dib;
    ASSERT_NE(dib.Create(4, 3, 8), nullptr);
    dib.Clear(0);
    // y counts from the top; the rows are stored bottom first.
    dib.SetPixelIndex(0, 0, 7);
    EXPECT_EQ(dib.GetBits()[2 * dib.GetLineWidth()], 7);
    // x = 4 and y = -1 lie just outside the 4 x 3 picture; the scan shows that neither call left a
    // 9 in the image.
    dib.SetPixelIndex(4, 0, 9);
    dib.SetPixelIndex(0, -1, 9);
    for (int i = 0; i < dib.GetImageSize(); ++i) {
        EXPECT_NE(dib.GetBits()[i], 9);
    }
    dib.SetPaletteIndex(7, 0x10, 0x20, 0x30);
    dib.SetPaletteIndex(256, 1, 2, 3);
    // An entry holds blue, green, red and a zero byte. The pointer looks into the live block, so
    // the blends below show through it.
    const uint8_t* entry = dib.GetBlock() + 40 + 7 * 4;
    EXPECT_EQ(entry[0], 0x30);
    EXPECT_EQ(entry[1], 0x20);
    EXPECT_EQ(entry[2], 0x10);
    EXPECT_EQ(entry[3], 0);

    dib.BlendPalette(RGB(0xFF, 0xFF, 0xFF), 0);
    EXPECT_EQ(entry[0], 0x30);
    // At 50 percent blue becomes (48 * 50 + 255 * 50) / 100 = 151, with the half cut off by
    // integer division.
    dib.BlendPalette(RGB(0x00, 0x80, 0xFF), 50);
    EXPECT_EQ(entry[0], (0x30 * 50 + 0xFF * 50) / 100);
    EXPECT_EQ(entry[1], (0x20 * 50 + 0x80 * 50) / 100);
    EXPECT_EQ(entry[2], (0x10 * 50) / 100);
    // A share above 100 gives exactly the new colour instead of overshooting it.
    dib.BlendPalette(RGB(0x11, 0x22, 0x33), 150);
    EXPECT_EQ(entry[0], 0x33);
    EXPECT_EQ(entry[1], 0x22);
    EXPECT_EQ(entry[2], 0x11);

    QImage target(4, 3, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter dc(&target);
    // Pixel (0, 0) still has index 7, whose entry is now 0x112233, so this checks the row order
    // and the palette lookup together.
    dib.Draw(dc, 0, 0);
    dc.end();
    EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, 0x112233u);
}

class Receiver : public CMessageWindow<QWidget> {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back({wParam, lParam});
        }
        return 0;
    }
    // Kept in order of arrival: the control id first, then the pointer to the button.
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

class ColorPaletteTest : public ControlsTest {};

TEST_F(ColorPaletteTest, CellsHoldTheGreysAndTheWebColours) {
    EXPECT_EQ(CColorPaletteButton::CellColor(0), RGB(255, 255, 255));
    EXPECT_EQ(CColorPaletteButton::CellColor(10 * 19), RGB(23, 23, 23));
    EXPECT_EQ(CColorPaletteButton::CellColor(11 * 19), RGB(0, 0, 0));
    // Column 1, row 0: n = 0; column 18, row 11: n = 108 + 17 * 6 + 5 = 215.
    EXPECT_EQ(CColorPaletteButton::CellColor(1), RGB(0, 0, 0));
    EXPECT_EQ(CColorPaletteButton::CellColor(11 * 19 + 18), RGB(255, 255, 255));
    // The index is row * 19 + column. Here n = 2, which gives blue 2 * 51 = 102.
    EXPECT_EQ(CColorPaletteButton::CellColor(2 * 19 + 1), RGB(0, 0, 102));
    // Cells repeat every 10 pixels: 15 / 10 is column 1 and 25 / 10 is row 2. The lines at x = 20
    // and y = 30 belong to no cell, and the twelve rows end above y = 125.
    EXPECT_EQ(CColorPaletteButton::CellAt(15, 25), 2 * 19 + 1);
    EXPECT_EQ(CColorPaletteButton::CellAt(20, 25), -1);
    EXPECT_EQ(CColorPaletteButton::CellAt(15, 30), -1);
    EXPECT_EQ(CColorPaletteButton::CellAt(15, 125), -1);
}

TEST_F(ColorPaletteTest, PaletteStaysOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    // The top is 100 + 20 - 1 = 119, so the palette overlaps the button's last pixel row.
    EXPECT_EQ(CColorPaletteButton::PalettePosition(QRect(100, 100, 40, 20), screen),
              QPoint(100, 119));
    // At the right edge the palette moves left so that all 191 pixels show.
    EXPECT_EQ(CColorPaletteButton::PalettePosition(QRect(1000, 100, 24, 20), screen),
              QPoint(1024 - 191, 119));
    EXPECT_EQ(CColorPaletteButton::PalettePosition(QRect(-10, 100, 24, 20), screen),
              QPoint(0, 119));
    // 719 + 150 = 869 would pass the screen's 768, so the palette moves up by its height to 569.
    EXPECT_EQ(CColorPaletteButton::PalettePosition(QRect(100, 700, 24, 20), screen),
              QPoint(100, 719 - 150));
}

TEST_F(ColorPaletteTest, ReleasingOverACellChoosesItsColour) {
    Receiver parent;
    parent.resize(300, 300);
    CColorPaletteButton button(&parent);
    button.SetDlgCtrlID(1042);
    button.setGeometry(10, 10, 40, 22);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    button.SetColor(RGB(1, 2, 3));
    QTest::qWait(1);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].first, 1042u);
    EXPECT_EQ(parent.commands[0].second, reinterpret_cast<LPARAM>(&button));
    // Setting the same colour again posts it too.
    button.SetColor(RGB(1, 2, 3));
    QTest::qWait(1);
    EXPECT_EQ(parent.commands.size(), 2u);

    const QPoint pressAt(5, 5);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, pressAt);
    ASSERT_TRUE(button.IsPaletteShown());
    CColorPaletteWnd* palette = button.PaletteWindow();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->CurrentColor(), RGB(1, 2, 3));
    // Drag onto the cell of column 1, row 2 and release there.
    const QPoint cell = palette->mapToGlobal(QPoint(15, 25));
    const QPoint local = button.mapFromGlobal(cell);
    // A move reports no changed button but the left one held; the release below reports the
    // reverse.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(cell), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    EXPECT_EQ(palette->CurrentColor(), RGB(0, 0, 102));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(cell), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    EXPECT_FALSE(button.IsPaletteShown());
    EXPECT_EQ(button.GetColor(), RGB(0, 0, 102));
    QTest::qWait(1);
    EXPECT_EQ(parent.commands.size(), 3u);

    // Released outside the palette: the old colour stays and nothing is posted.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, pressAt);
    palette = button.PaletteWindow();
    ASSERT_NE(palette, nullptr);
    const QPoint away = palette->mapToGlobal(QPoint(250, 250));
    const QPoint awayLocal = button.mapFromGlobal(away);
    QMouseEvent moveAway(QEvent::MouseMove, QPointF(awayLocal), QPointF(away), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &moveAway);
    QMouseEvent releaseAway(QEvent::MouseButtonRelease, QPointF(awayLocal), QPointF(away),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &releaseAway);
    EXPECT_FALSE(button.IsPaletteShown());
    EXPECT_EQ(button.GetColor(), RGB(0, 0, 102));
    // Without this wait a posted command would still be queued, and the unchanged count would
    // prove nothing.
    QTest::qWait(1);
    EXPECT_EQ(parent.commands.size(), 3u);
}

} // namespace
