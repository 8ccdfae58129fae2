/*
 * Checks the frame that AttachWindowSkin puts around a window: its picture, cut corners, caption
 * dragging and close button, and then the aligned text of CSkinStatic. The fixture writes the
 * frame and close pictures and shows an owner window, and MakeDialog attaches the skin to a dialog
 * over it and shows it. Messages run two ways: the frame asks the skinned window to paint its
 * content, and it tells the owner when it has closed. Both test windows record what they receive,
 * and the tests compare these records with grabbed pixels.
 */
#include "WndSkin.h"
#include "ControlsTestSupport.h"
#include "MessageIds.h"
#include "SkinStatic.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <vector>

namespace {

constexpr QRgb kFramePicture = 0x6080A0;
// Differs from the frame picture's colour, so a pixel shows whether the frame or the window's own
// content was painted last.
constexpr QRgb kContent = 0x20C020;

// The parent of the skinned window: counts the frame's close notices.
class Owner : public CMessageWindow<QWidget> {
public:
    // Returns 0 for every message, the counted one included.
    LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_SKIN_CLOSED) {
            ++closedNotices;
        }
        return 0;
    }
    int closedNotices = 0;
};

// A skinned window that draws its content when the frame asks.
template <class Base> class Skinned : public CMessageWindow<Base> {
public:
    using CMessageWindow<Base>::CMessageWindow;
    // For a content request wParam carries a QPainter pointer and lParam a pointer to the
    // rectangle. The rectangle is copied, because the test reads it after the call has ended.
    // Returning 1 marks this request as handled; other messages get 0.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SKIN_PAINTCONTENT) {
            auto* dc = reinterpret_cast<QPainter*>(wParam);
            lastRect = *reinterpret_cast<const QRect*>(lParam);
            // Read before anything is drawn, so it is the text colour that the frame had set on
            // the painter.
            textColour = dc->pen().color();
            // Covers x 60 to 69 and y 70 to 79: the tests find the content at (65, 75) and still
            // see the frame picture at (100, 100).
            dc->fillRect(QRect(60, 70, 10, 10), QColor::fromRgb(kContent));
            ++contentPaints;
            return 1;
        }
        return 0;
    }
    QRect lastRect;
    QColor textColour;
    int contentPaints = 0;
};

class WndSkinTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        // The window picture with key-coloured corner pixels, as the generator draws it.
        QImage frame(100, 120, QImage::Format_RGB32);
        frame.fill(kFramePicture);
        // The top-left corner has two extra key pixels, so the mask test can tell a corner that
        // follows the picture from one that loses a single pixel.
        for (const QPoint& corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(99, 0),
                                     QPoint(0, 119), QPoint(99, 119)}) {
            frame.setPixel(corner, 0xFF00FF);
        }
        WriteImage("Skin2/standard/windowbk.bmp", frame, "BMP");
        WriteSolid("Skin2/standard/close_normal.bmp", 0x101010, 20, 16);
        WriteSolid("Skin2/standard/close_over.bmp", 0x202020, 20, 16);
        WriteSolid("Skin2/standard/close_down.bmp", 0x303030, 20, 16);
        // Away from the dialogs: pointer moves go to the first window under the pointer.
        m_owner.setGeometry(0, 300, 600, 400);
        m_owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
    }

    // A top-level dialog over the owner, skinned and shown.
    Skinned<QDialog>* MakeDialog(BOOL noClose = FALSE) {
        auto* dialog = new Skinned<QDialog>(&m_owner);
        dialog->setWindowTitle(QStringLiteral("删除单据"));
        dialog->resize(200, 150);
        // Attached before show(): the skin makes the window frameless, and Qt hides a visible
        // widget when its window flags change.
        EXPECT_EQ(AttachWindowSkin(dialog, TRUE, noClose), 1);
        dialog->move(100, 100);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    Owner m_owner;
};

TEST_F(WndSkinTest, TheFrameDrawsThePictureThenAsksForTheContent) {
    auto* dialog = MakeDialog();
    EXPECT_EQ(AttachWindowSkin(dialog, TRUE, FALSE), 0); // once only
    EXPECT_NE(GetWindowSkin(dialog), nullptr);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);

    const QImage image = Grab(*dialog);
    // At least one, as showing the dialog may already have painted it before the grab.
    EXPECT_GE(dialog->contentPaints, 1);
    EXPECT_EQ(dialog->lastRect, QRect(0, 0, 200, 150));
    EXPECT_EQ(dialog->textColour, QColor(0x59, 0x59, 0x59));
    EXPECT_EQ(Rgb(image, 100, 100), kFramePicture);
    EXPECT_EQ(Rgb(image, 65, 75), kContent);
    // The close picture flush with the top-right corner.
    EXPECT_EQ(GetWindowSkin(dialog)->CloseRect(), QRect(180, 0, 20, 16));
    EXPECT_EQ(Rgb(image, 190, 8), 0x101010u);

    // Corners are cut where the key colour shows.
    const QRegion mask = dialog->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(1, 0)));
    // The picture is 120 high and the window 150, so its bottom-left key pixel at y 119 has to
    // appear at y 149.
    EXPECT_FALSE(mask.contains(QPoint(0, 149)));
    // The first pixel of the top row that is not key-coloured in the picture, right beside the two
    // that are cut.
    EXPECT_TRUE(mask.contains(QPoint(2, 0)));
    EXPECT_TRUE(mask.contains(QPoint(100, 75)));
    delete dialog;
}

TEST_F(WndSkinTest, DraggingByTheTopThirtyPixelsOnly) {
    auto* dialog = MakeDialog();
    struct Row {
        const char* what;
        QPoint press;
        bool moves;
    };
    // Rows 29 and 30 lie on the two sides of the limit. The close button is inside the top 30 rows
    // too, yet a press on it must not start a drag.
    const std::vector<Row> rows = {
        {"caption zone", QPoint(50, 10), true},
        {"just above the line", QPoint(50, 29), true},
        {"below the caption", QPoint(50, 30), false},
        {"on the close button", QPoint(190, 5), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from the same place, whatever the row before did to the window.
        dialog->move(100, 100);
        const QPoint before = dialog->pos();
        QTest::mouseMove(dialog, row.press);
        QTest::mousePress(dialog, Qt::LeftButton, {}, row.press);
        QTest::mouseMove(dialog, row.press + QPoint(30, 12));
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, row.press + QPoint(30, 12));
        EXPECT_EQ(dialog->pos() != before, row.moves);
        if (row.moves) {
            EXPECT_EQ(dialog->pos(), before + QPoint(30, 12));
        }
    }
    // In the last row the press was on the close button but the release at (190, 5) + (30, 12) =
    // (220, 17), outside it, so the dialog must still be open.
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

TEST_F(WndSkinTest, TheCloseButtonClosesOnlyWhenReleasedOverIt) {
    struct Row {
        const char* what;
        std::vector<QPoint> movesWhileHeld;
        bool closes;
    };
    // The button covers x 180 to 199 and y 0 to 15: (100, 80) is off it and (188, 6) is on it
    // again. What decides is where the pointer is at the release.
    const std::vector<Row> rows = {
        {"press and release on it", {}, true},
        {"moved off before release", {QPoint(100, 80)}, false},
        {"moved off and back", {QPoint(100, 80), QPoint(188, 6)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One owner serves all rows, so the count starts again for each.
        m_owner.closedNotices = 0;
        auto* dialog = MakeDialog();
        const QPoint on(190, 8);
        // The pointer may rest on that spot already; a move onto it must be a move.
        QTest::mouseMove(dialog, QPoint(100, 100));
        QTest::mouseMove(dialog, on);
        EXPECT_TRUE(GetWindowSkin(dialog)->IsCloseHover());
        EXPECT_EQ(Rgb(Grab(*dialog), 190, 8), 0x202020u);
        QTest::mousePress(dialog, Qt::LeftButton, {}, on);
        EXPECT_EQ(Rgb(Grab(*dialog), 190, 8), 0x303030u);
        QPoint last = on;
        for (const QPoint& point : row.movesWhileHeld) {
            QTest::mouseMove(dialog, point);
            // The release has to happen where the last move ended, or on the button itself if
            // there was no move.
            last = point;
        }
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, last);
        // Lets any closing work still in the event queue run before the results are read.
        QCoreApplication::processEvents();
        // The dialog is still read here, so closing may hide it but must not delete it.
        EXPECT_EQ(!dialog->isVisible(), row.closes);
        EXPECT_EQ(m_owner.closedNotices, row.closes ? 1 : 0);
        delete dialog;
    }
}

TEST_F(WndSkinTest, NoCloseButtonWhenAskedOrWhenItsPicturesAreMissing) {
    auto* noClose = MakeDialog(TRUE);
    EXPECT_TRUE(GetWindowSkin(noClose)->CloseRect().isEmpty());
    EXPECT_EQ(Rgb(Grab(*noClose), 190, 8), kFramePicture);
    delete noClose;

    // One missing picture of the three is enough to leave the button out.
    std::filesystem::remove(m_folder.file("Skin2/standard/close_down.bmp"));
    // Drops pictures loaded earlier, so that the missing file is noticed.
    CSkinImageCache::ReleaseInstance();
    auto* missing = MakeDialog();
    EXPECT_TRUE(GetWindowSkin(missing)->CloseRect().isEmpty());
    // A full click where the button would have been must leave the window open.
    QTest::mousePress(missing, Qt::LeftButton, {}, QPoint(190, 8));
    QTest::mouseRelease(missing, Qt::LeftButton, {}, QPoint(190, 8));
    EXPECT_TRUE(missing->isVisible());
    delete missing;
}

TEST_F(WndSkinTest, AChildGetsPictureAndTitleOnly) {
    // Has no delete of its own: the owner is its parent and destroys it with the fixture.
    auto* child = new Skinned<QWidget>(&m_owner);
    child->setGeometry(300, 100, 200, 150);
    child->show();
    EXPECT_EQ(AttachWindowSkin(child, FALSE, FALSE), 1);
    const QImage image = Grab(*child);
    EXPECT_EQ(Rgb(image, 100, 100), kFramePicture);
    EXPECT_GE(child->contentPaints, 1);
    EXPECT_TRUE(GetWindowSkin(child)->IsChild());
    EXPECT_TRUE(GetWindowSkin(child)->CloseRect().isEmpty());
    EXPECT_TRUE(child->mask().isEmpty());
    const QPoint before = child->pos();
    // The same press at (50, 10) that drags a dialog must leave a child in place.
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(child, QPoint(80, 20));
    QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(80, 20));
    EXPECT_EQ(child->pos(), before);
}

// Ink columns of a rendered static: first and last column darker than the background.
std::pair<int, int> InkSpan(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(WndSkinTest, SkinStaticAlignsAsItsStyleSaysAndPaintsItsBackground) {
    struct Row {
        const char* what;
        Qt::Alignment alignment;
        int minFirst;
        int maxFirst;
        int minLast;
        int maxLast;
    };
    // The label is 200 wide, so its columns are 0 to 199. The edge that the alignment fixes has a
    // narrow range and the other a wide one, because the text's width depends on the font.
    const std::vector<Row> rows = {
        {"left", Qt::AlignLeft, 0, 2, 20, 120},
        {"centre", Qt::AlignHCenter, 60, 110, 90, 140},
        {"right", Qt::AlignRight, 80, 200, 196, 199},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSkinStatic label(QStringLiteral("每日价格"), &m_owner);
        label.setGeometry(10, 10, 200, 20);
        label.setAlignment(row.alignment);
        label.SetTextColor(RGB(0, 0, 0));
        label.show();
        const auto [first, last] = InkSpan(Grab(label));
        // Also catches a label that drew nothing: its first column is -1, below every minimum.
        EXPECT_GE(first, row.minFirst);
        EXPECT_LE(first, row.maxFirst);
        EXPECT_GE(last, row.minLast);
        EXPECT_LE(last, row.maxLast);
        // Centred text sits in the middle.
        if (row.alignment == Qt::AlignHCenter) {
            // With ink from 70 to 131 the middle is 201 / 2 = 100, half the label's width.
            EXPECT_NEAR((first + last) / 2, 100, 3);
        }
    }

    CSkinStatic empty(QString(), &m_owner);
    empty.setGeometry(10, 40, 50, 20);
    // Three different channel values, so that swapped red and blue would show.
    empty.SetBkColor(RGB(0x10, 0x20, 0x30));
    empty.show();
    const QImage image = Grab(empty);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Fatal, so a wrong background reports one pixel and not up to 50 * 20 = 1000 of them.
            ASSERT_EQ(Rgb(image, x, y), 0x102030u);
        }
    }
}

} // namespace
