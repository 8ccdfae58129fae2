// The skinned pop-up base: frame picture loaded and released, the title cut with an
// ellipsis, corners cut by the key colour, dragging by the body but not by a control.

#include "SkinPopupDlg.h"
#include "PickerTestSupport.h"

#include <QPushButton>

namespace {

class SkinPopupDlgTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A frame picture whose corner pixel is the key colour.
        QImage frame(100, 120, QImage::Format_RGB32);
        frame.fill(qRgb(0x60, 0x90, 0xC0));
        // Only this one pixel carries the key, so the mask must lose (0, 0) while the rest of the
        // picture stays a single colour that is easy to check.
        frame.setPixel(0, 0, qRgb(255, 0, 255));
        WriteImage("skin2/standard/windowbk.bmp", frame, "BMP");
    }
};

TEST_F(SkinPopupDlgTest, FrameTitleAndCorners) {
    CSkinPopupDlg dialog;
    dialog.resize(300, 200);
    dialog.setWindowTitle(Text("通讯录－新增联系人"));
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.HasFrameBitmap());
    EXPECT_EQ(dialog.ShownTitle(), Text("通讯录－新增联系人"));
    const QImage shot = Grab(dialog);
    EXPECT_EQ(Rgb(shot, 150, 100), 0x6090C0u); // the picture's middle band
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(150, 100)));

    // Sixty wide characters fill 300 pixels at only 5 pixels each, so the title has to be cut;
    // 0x2026 is the ellipsis character.
    dialog.setWindowTitle(QString(60, QChar(u'长')));
    EXPECT_TRUE(dialog.ShownTitle().endsWith(QChar(0x2026)));
    EXPECT_TRUE(dialog.DeleteFrameBitmap());
    // The result tells whether there was a picture to release, so a second call in a row must
    // report false.
    EXPECT_FALSE(dialog.DeleteFrameBitmap());
    dialog.OnInitDialog(); // loads again
    EXPECT_TRUE(dialog.HasFrameBitmap());
}

TEST_F(SkinPopupDlgTest, DragsByTheBodyOnly) {
    CSkinPopupDlg dialog;
    dialog.resize(300, 200);
    // The dialog is the parent and deletes the button when it leaves the scope.
    auto* button = new QPushButton("x", &dialog);
    button->setGeometry(200, 150, 60, 24);
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 80));
    // A move is not caused by a button, so the first button argument is empty and the held left
    // button goes in the second. The global position is worked out before the dialog moves. From
    // (50, 80) to (70, 90) is the expected shift of (20, 10).
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 90), dialog.mapToGlobal(QPointF(70, 90)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(70, 90));
    EXPECT_EQ(dialog.pos(), start + QPoint(20, 10));

    const QPoint moved = dialog.pos();
    // The same press, move and release, now sent to the button: it travels 25 pixels each way, and
    // the dialog must stay where the first drag left it.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QMouseEvent buttonMove(QEvent::MouseMove, QPointF(30, 30), button->mapToGlobal(QPointF(30, 30)),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &buttonMove);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(dialog.pos(), moved);
}

} // namespace
