// The hint balloon as the user sees it: the login window's initial-password balloon and a
// bare balloon must show their text and frame on the screen, not one flat colour. Run
// offscreen it reads the balloon's own window; run on an X server (the ctest entry under
// xvfb-run) it reads the screen itself, where a window the server cannot draw shows black.

#include "GrapChexBox.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "UserLoginDlg.h"
#include "UsersTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool OnRealScreen() {
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

// What the screen shows where the balloon lies.
QImage ShownPixels(CPPToolTip& balloon) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return QImage();
    }
    // Let the window system map and paint the balloon before reading it.
    QTest::qWait(OnRealScreen() ? 500 : 50);
    QCoreApplication::processEvents();
    if (OnRealScreen()) {
        const QRect shown(balloon.mapToGlobal(QPoint(0, 0)), balloon.size());
        return screen
            ->grabWindow(0, shown.x() - screen->geometry().x(), shown.y() - screen->geometry().y(),
                         shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    return screen->grabWindow(balloon.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int ColourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y) & 0xFFFFFFu);
        }
    }
    return static_cast<int>(colours.size());
}

// The balloon's text is dark on a light background inside a bluish frame: many colours,
// mostly light, never a black block.
void ExpectDrawnBalloon(const QImage& shot, const QSize& size, const char* name) {
    ASSERT_EQ(size, shot.size());
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    const QString file = QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name) +
                         (OnRealScreen() ? QStringLiteral("_x11.png") : QStringLiteral(".png"));
    EXPECT_TRUE(shot.save(file));
    EXPECT_GT(ColourCount(shot), 4);
    int light = 0;
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            light += grey > 0xD0 ? 1 : 0;
            dark += grey < 0x60 ? 1 : 0;
        }
    }
    const int all = shot.width() * shot.height();
    EXPECT_GT(light, all / 2) << "the background is not drawn";
    EXPECT_GT(dark, 0) << "the text is not drawn";
    EXPECT_LT(dark, all / 4) << "a dark block instead of the balloon";
    // The frame: the middle of the top edge is neither the background nor the text.
    const QRgb edge = shot.pixel(shot.width() / 2, 0);
    EXPECT_LT(qBlue(edge) - qRed(edge), 0x60);
    EXPECT_GT(qBlue(edge), qRed(edge)) << "no frame on the top edge";
}

class HintBalloonTest : public LoginAccountSetFixture {
protected:
    static void SetUpTestSuite() { StartSkinnedTestApplication(); }
};

} // namespace

TEST_F(HintBalloonTest, InitialPasswordBalloonOfTheLoginIsDrawn) {
    // The seeded administrator has an empty password: the balloon opens with the dialog.
    auto dialog = std::make_unique<CUserLoginDlg>(m_db, m_dbWeb);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    CPPToolTip* balloon = dialog->Balloon();
    ASSERT_TRUE(QTest::qWaitFor([&] { return balloon->isVisible(); }, 2000));
    EXPECT_EQ(u"初始密码为空！请直接点击“登录”按钮。", balloon->ShownText().str());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon));
    // On the screen, clear of the password box it points at and of the controls around it.
    const QRect placed = balloon->frameGeometry();
    EXPECT_TRUE(balloon->screen()->availableGeometry().contains(placed));
    const QWidget* controls[] = {dialog->PasswordBox(), dialog->RememberBox(),
                                 dialog->FindPasswordLink(), dialog->UserList(),
                                 dialog->LoginButton()};
    for (const QWidget* control : controls) {
        if (control->isVisible()) {
            EXPECT_FALSE(
                placed.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                << control->metaObject()->className();
        }
    }
    ExpectDrawnBalloon(ShownPixels(*balloon), balloon->size(), "login_balloon");
}

TEST_F(HintBalloonTest, BalloonWithoutOwnerWindowIsDrawnAndHides) {
    CPPToolTip balloon(nullptr);
    balloon.ShowHint(CString(u"密码错误！请输入当前用户的密码."), QPoint(60, 60), 1500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&balloon));
    ExpectDrawnBalloon(ShownPixels(balloon), balloon.size(), "lock_balloon");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.isVisible(); }, 5000));
    EXPECT_TRUE(balloon.ShownText().IsEmpty());
}
