// The migration tool's window and its message box as the user sees them: screenshots of
// both (on a real X server under a window manager when run there), the skin drawn, the
// texts in place and the progress bar shown during a run.

#include "AWMainDlg.h"
#include "ProgramFolderFixture.h"
#include "SkinnedTestSupport.h"
#include "UpdateLook.h"
#include "UpdateTestSupport.h"
#include "WindowPictures.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinLabel.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace lumaro_update;

namespace {

using window_pictures::Colours;
using window_pictures::DarkShare;
using window_pictures::OnRealScreen;
using window_pictures::Shown;

// The folder is a macro that the build has to define; the name is passed on without an extension.
void Save(const QImage& image, const QString& name) {
    window_pictures::Save(image, QStringLiteral(LUMARO_SCREENSHOT_DIR), name);
}

// The order in SetUp matters: the application must exist before a test makes widgets, and the base
// class's SetUp runs before the pictures are copied into m_folder.
class UpdateWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        StartSkinnedTestApplication();
        ProgramFolderTest::SetUp();
        CopyBuiltSkinPictures(m_folder.path());
        // With no hook set, the real box opens. The two box tests below depend on that, since they
        // look for it as the active modal widget.
        smallui::SetMsgBoxHook(nullptr);
    }
};

} // namespace

TEST_F(UpdateWindowTest, WindowShowsItsSkinAndControls) {
    CAWMainDlg dlg;
    // The tests call OnInitDialog themselves, before show(), so the controls can be fetched by id
    // afterwards.
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.size(), QSize(480, 300));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumaro-数据迁移工具"));
    // The close cross in the top right corner.
    EXPECT_EQ(dlg.Control(IDC_BTN_CLOSE)->geometry(), QRect(480 - 36, 0, 36, 24));
    // The cast is unchecked: this id must keep naming a CSkinBtn, or the calls on it are
    // undefined.
    auto* start = static_cast<smallui::CSkinBtn*>(dlg.Control(IDC_BTN_START));
    EXPECT_TRUE(start->HasBitmap(smallui::CSkinBtn::Normal));
    auto* hint = static_cast<smallui::CSkinBtn*>(dlg.Control(IDC_BTN_HINT));
    EXPECT_FALSE(hint->HasHandCursor());
    // isVisible() is true only while the parent window is shown as well, so both checks have to
    // follow show(). Outside a run the bar is hidden and its caption is not.
    EXPECT_FALSE(dlg.Control(IDC_LBL_PROGRESS)->isVisible());
    EXPECT_TRUE(dlg.Control(IDC_LBL_PROGRESS_CAPTION)->isVisible());
    // No control reaches past the window or covers another.
    const int ids[] = {IDC_BTN_START,  IDC_EDIT_PATH, IDC_BTN_BROWSE,
                       IDC_BTN_CANCEL, IDC_BTN_HINT,  IDC_LBL_PROGRESS_CAPTION};
    // The hidden progress label is left out of the list, so it may share its place with other
    // controls.
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(dlg.rect().contains(dlg.Control(id)->geometry()));
        for (int other : ids) {
            if (other != id) {
                // Rectangles that merely touch do not intersect, so controls may sit edge to edge.
                EXPECT_FALSE(
                    dlg.Control(id)->geometry().intersects(dlg.Control(other)->geometry()));
            }
        }
    }
    const QImage shown = Shown(dlg);
    Save(shown, QStringLiteral("update-window"));
    // A window painted in one flat colour fails the first check, and a mostly dark one fails the
    // second.
    EXPECT_GT(Colours(shown), 10);
    EXPECT_LT(DarkShare(shown), 0.2);
    // The skin's frame: the rounded corner is cut from the window's shape.
    EXPECT_FALSE(dlg.mask().isEmpty());
}

TEST_F(UpdateWindowTest, ProgressBarDuringARun) {
    CAWMainDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* bar = static_cast<smallui::CSkinLabel*>(dlg.Control(IDC_LBL_PROGRESS));
    // No migration is started: the test shows the bar by hand and sets its value directly.
    bar->show();
    bar->SetProgress(66);
    const QImage shown = Shown(dlg);
    Save(shown, QStringLiteral("update-window-progress"));
    const QImage barImage = bar->grab().toImage();
    bool green = false;
    // Walks the row at half height from the left and stops at the first strongly green pixel. One
    // such pixel is enough, so the filled length is not checked against 66.
    for (int x = 0; x < barImage.width() && !green; ++x) {
        const QColor colour = barImage.pixelColor(x, barImage.height() / 2);
        green = colour.green() > 200 && colour.red() < 60 && colour.blue() < 60;
    }
    EXPECT_TRUE(green);
}

TEST_F(UpdateWindowTest, TheFullBarKeepsItsPercentageReadable) {
    CAWMainDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* bar = static_cast<smallui::CSkinLabel*>(dlg.Control(IDC_LBL_PROGRESS));
    bar->show();
    bar->SetProgress(100);
    Save(Shown(dlg), QStringLiteral("update-window-progress-100"));
    // The text's pixels in the middle of the full bar stand out from the green runs: each
    // is far darker than the runs (a contrast ratio of at least 7, as small text needs).
    const QImage image = bar->grab().toImage();
    // Relative luminance from 0 for black to 1 for white. Pure green gives 0.7152, so against it a
    // text pixel reaches the ratio of 7 only at a luminance of about 0.059 or less: 0.7652 / 7 -
    // 0.05.
    auto luminance = [](const QColor& colour) {
        auto channel = [](double value) {
            value /= 255.0;
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
               0.0722 * channel(colour.blue());
    };
    // The runs' colour: the commonest colour of the bar's middle.
    std::map<QRgb, int> counts;
    // One row is enough to find the runs' colour, as long as the runs cover more of it than any
    // single colour of the text or the gaps.
    for (int x = 0; x < image.width(); ++x) {
        ++counts[image.pixel(x, image.height() / 2)];
    }
    const QRgb runs = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    const double brightest = luminance(QColor(runs));
    int readable = 0;
    // Forty columns around the centre, without the two top and two bottom rows. For a bar of 200
    // by 20 that is x 80 to 119 and y 2 to 17; QRect's right() and bottom() are the last pixels
    // inside, hence the <= in the loops.
    const QRect middle(image.width() / 2 - 20, 2, 40, image.height() - 4);
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const double text = luminance(image.pixelColor(x, y));
            // The runs' luminance is the numerator, so only pixels darker than the runs can count;
            // a lighter one gives a ratio below 1.
            readable += (brightest + 0.05) / (text + 0.05) >= 7.0 ? 1 : 0;
        }
    }
    // More than twenty pixels are asked for, so a few dark specks do not pass as text.
    EXPECT_GT(readable, 20);
}

TEST_F(UpdateWindowTest, TheResultBoxIsCentredOnTheWindow) {
    CAWMainDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Puts the window off the screen's centre, so a box centred on the screen would fail. With a
    // size of 480 by 300 the window's centre lands about 140 right of and 90 below the screen's,
    // far beyond the 4 pixels allowed.
    dlg.move(dlg.screen()->availableGeometry().center() - QPoint(100, 60));
    QTest::qWait(0);
    bool checked = false;
    // Queued before the click, because the click opens a modal box and returns only when that is
    // closed. The box's own event loop runs this function, and the locals it captures by reference
    // are still alive then.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<smallui::CMsgBoxDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        Save(window_pictures::Shown(dlg), QStringLiteral("update-window-with-box"));
        const QPoint offset = box->frameGeometry().center() - dlg.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4)
            << offset.x() << "," << offset.y() << " box " << box->frameGeometry().x() << ","
            << box->frameGeometry().y() << " window " << dlg.frameGeometry().x() << ","
            << dlg.frameGeometry().y();
        // Set only after the assertions above, which on failure leave just this function; the
        // check after the click then reports it.
        checked = true;
        QWidget* ok = box->SecondButton();
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    // An empty path: the tool asks for a file in its box.
    QWidget* start = dlg.Control(IDC_BTN_START);
    // Blocks until the queued function has clicked the box's button.
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UpdateWindowTest, MessageBoxShowsTheResult) {
    bool checked = false;
    // Queued first for the same reason as above: ShowMsgBox returns only once the box is closed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<smallui::CMsgBoxDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_TRUE(box->HasIcon());
        EXPECT_FALSE(box->FirstButton()->isVisible());
        const QImage shown = Shown(*box);
        Save(shown, QStringLiteral("update-box"));
        EXPECT_GT(Colours(shown), 10);
        EXPECT_LT(DarkShare(shown), 0.2);
        // repaint() paints at once, so TextRect() is read after a completed paint.
        box->repaint();
        EXPECT_TRUE(box->rect().contains(box->TextRect()));
        checked = true;
        // Closes the box with Escape, which lets ShowMsgBox return; the 2 expected below is its
        // result for that way out.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMsgBox(u"Lumaro", u"升级成功!", 0x60, 0), 2);
    EXPECT_TRUE(checked);
}
