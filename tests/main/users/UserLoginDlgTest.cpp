// The login dialog over a real account set: the seeded users, logging in, the wrong
// password, cancelling, the remembered user and password, and its look.

#include "UserLoginDlg.h"
#include "CapsLockState.h"
#include "GrapChexBox.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "UsersTestSupport.h"
#include "WindowTimer.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#ifdef LUMARO_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

#include <memory>

namespace {

constexpr const char16_t* WRONG_PASSWORD = u"密码错误！请确认用户身份和密码是否正确?";
constexpr const char16_t* CAPS_LOCK = u"键盘为Caps Lock大写状态！";
constexpr const char16_t* EMPTY_PASSWORD = u"初始密码为空！请直接点击“登录”按钮。";

// The keyboard's Caps Lock state as the test sets it.
class CapsLockScope {
public:
    explicit CapsLockScope(bool on) : m_on(on) {
        SetCapsLockReader([this]() { return m_on; });
    }
    ~CapsLockScope() { SetCapsLockReader({}); }
    void Set(bool on) { m_on = on; }

private:
    bool m_on;
};

class UserLoginDlgTest : public LoginAccountSetFixture {
protected:
    static void SetUpTestSuite() { StartSkinnedTestApplication(); }

    std::unique_ptr<CUserLoginDlg> Open() {
        auto dialog = std::make_unique<CUserLoginDlg>(m_db, m_dbWeb);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static void Type(CUserLoginDlg& dialog, const QString& password) {
        dialog.PasswordBox()->clear();
        QTest::keyClicks(dialog.PasswordBox(), password);
    }

    static void SelectUser(CUserLoginDlg& dialog, int index) {
        dialog.UserList()->setCurrentIndex(index);
    }

    void SetPassword(const char16_t* user, const char16_t* password) {
        CSysBLL sysBll;
        ASSERT_TRUE(sysBll.ChangePassword(m_db, user, password));
    }

    void SetLastUser(const char16_t* value) {
        CSysBLL sysBll;
        sysBll.UpdateSysSetting(m_db, LOGIN_LASTUSER_KEY, value);
    }
};

} // namespace

TEST_F(UserLoginDlgTest, SeededAdministratorLogsInWithEnter) {
    auto dialog = Open();
    ASSERT_EQ(2, dialog->UserList()->count());
    EXPECT_EQ(QStringLiteral("老板"), dialog->UserList()->itemText(0));
    EXPECT_EQ(QStringLiteral("营业员"), dialog->UserList()->itemText(1));
    EXPECT_EQ(0, dialog->SelectedUser());
    EXPECT_TRUE(dialog->FindPasswordLink()->isVisibleTo(dialog.get()));
    EXPECT_EQ(20, dialog->PasswordBox()->maxLength());

    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Return);

    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ("老板", dialog->m_strUserName.ToUtf8());
    EXPECT_EQ("1", dialog->m_strUserID.ToUtf8());
    EXPECT_TRUE(dialog->m_bIsAdmin);
    // The last user is remembered by ID, not by list position.
    EXPECT_EQ("1", Setting(LOGIN_LASTUSER_KEY).ToUtf8());
}

TEST_F(UserLoginDlgTest, WrongPasswordShowsTheHintAndKeepsTheDialogOpen) {
    SetPassword(u"营业员", u"abc123");
    auto dialog = Open();
    SelectUser(*dialog, 1);
    Type(*dialog, QStringLiteral("wrong"));
    QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);

    EXPECT_EQ(WRONG_PASSWORD, dialog->Balloon()->ShownText().str());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(QDialog::Accepted, dialog->result());
    EXPECT_EQ(QStringLiteral("wrong"), dialog->PasswordBox()->selectedText());
    EXPECT_TRUE(dialog->m_strUserID.IsEmpty());

    // A name that no user has fails the same way.
    dialog->UserList()->setEditText(QStringLiteral("没有此人"));
    Type(*dialog, QStringLiteral("abc123"));
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Enter);
    EXPECT_EQ(WRONG_PASSWORD, dialog->Balloon()->ShownText().str());

    // The right password then logs the clerk in as no administrator.
    SelectUser(*dialog, 1);
    Type(*dialog, QStringLiteral("abc123"));
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Return);
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ("2", dialog->m_strUserID.ToUtf8());
    EXPECT_FALSE(dialog->m_bIsAdmin);
}

TEST_F(UserLoginDlgTest, EscAndTheCloseButtonCancelTheLogin) {
    {
        auto dialog = Open();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        ASSERT_EQ(1, finished.count());
        EXPECT_EQ(QDialog::Rejected, dialog->result());
        EXPECT_TRUE(dialog->m_strUserID.IsEmpty());
    }
    {
        auto dialog = Open();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        ASSERT_EQ(1, finished.count());
        EXPECT_EQ(QDialog::Rejected, dialog->result());
    }
    EXPECT_EQ("<none>", Setting(LOGIN_LASTUSER_KEY).ToUtf8());
}

TEST_F(UserLoginDlgTest, LastUserSettingPreselectsByUserID) {
    struct Row {
        const char16_t* stored;
        int selected;
    };
    const std::vector<Row> rows = {{u"", 0}, {u"2", 1}, {u"1", 0}, {u"9", 0}, {u"x", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.stored).ToUtf8());
        SetLastUser(row.stored);
        auto dialog = Open();
        EXPECT_EQ(row.selected, dialog->SelectedUser());
        EXPECT_EQ(row.selected, dialog->UserList()->currentIndex());
        // The retrieval link shows only while the first user is selected.
        EXPECT_EQ(row.selected == 0, dialog->FindPasswordLink()->isVisibleTo(dialog.get()));
    }
}

TEST_F(UserLoginDlgTest, RemembersOnlyTheLastUsersPasswordSealed) {
    SetPassword(u"营业员", u"abc123");
    CSysBLL sysBll;
    ASSERT_EQ(1, sysBll.AddUser(m_db, u"店员三", u"", u"男", u"", u""));
    {
        auto dialog = Open();
        SelectUser(*dialog, 1);
        Type(*dialog, QStringLiteral("abc123"));
        dialog->RememberBox()->SetCheck(1);
        QTest::keyClick(dialog->PasswordBox(), Qt::Key_Return);
        ASSERT_EQ(QDialog::Accepted, dialog->result());
    }
    const CString sealed = Setting(LOGIN_SECRET_KEY);
    EXPECT_EQ(-1, sealed.Find(u"abc123"));
    EXPECT_FALSE(sealed.IsEmpty());

    auto dialog = Open();
    EXPECT_EQ(1, dialog->SelectedUser());
    EXPECT_EQ(QStringLiteral("abc123"), dialog->PasswordBox()->text());
    EXPECT_EQ(1, dialog->RememberBox()->GetCheck());

    // Another user without the flag: the box is emptied and the check cleared.
    SelectUser(*dialog, 2);
    EXPECT_TRUE(dialog->PasswordBox()->text().isEmpty());
    EXPECT_EQ(0, dialog->RememberBox()->GetCheck());
    EXPECT_EQ(u"初始密码为空！请直接点击“登录”按钮。", dialog->Balloon()->ShownText().str());

    // Back to the clerk: the remembered password comes back.
    SelectUser(*dialog, 1);
    EXPECT_EQ(QStringLiteral("abc123"), dialog->PasswordBox()->text());

    // Logging in without the check forgets the credential.
    dialog->RememberBox()->SetCheck(0);
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Return);
    ASSERT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_TRUE(Setting(LOGIN_SECRET_KEY).IsEmpty());
}

TEST_F(UserLoginDlgTest, InitialPasswordHintShowsForThePreselectedUser) {
    SetPassword(u"营业员", LOGIN_INITIAL_PASSWORD);
    SetLastUser(u"2");
    auto dialog = Open();
    EXPECT_TRUE(dialog->InitialPasswordHint()->isVisibleTo(dialog.get()));
    EXPECT_EQ(QStringLiteral("初始密码为357291，请及时修改！"),
              dialog->InitialPasswordHint()->text());
    SetLastUser(u"1");
    auto other = Open();
    EXPECT_FALSE(other->InitialPasswordHint()->isVisibleTo(other.get()));
}

TEST_F(UserLoginDlgTest, LooksLikeTheLoginWindow) {
    auto dialog = Open();
    EXPECT_EQ(QSize(CUserLoginDlg::Width, CUserLoginDlg::Height), dialog->size());
    EXPECT_EQ(QStringLiteral("Lumaro-用户登录"), dialog->windowTitle());
    // Positions measured from the client area's edges.
    EXPECT_EQ(QRect(345, 0, 35, 24), dialog->CloseButton()->geometry());
    EXPECT_EQ(QRect(313, 0, 32, 24), dialog->MinimizeButton()->geometry());
    EXPECT_EQ(QRect(110, 144, 188, 18), dialog->UserList()->geometry());
    EXPECT_EQ(QRect(110, 178, 188, 18), dialog->PasswordBox()->geometry());
    EXPECT_EQ(QRect(107, 206, 100, 15), dialog->RememberBox()->geometry());
    EXPECT_EQ(QRect(220, 206, 100, 15), dialog->FindPasswordLink()->geometry());
    EXPECT_EQ(QRect(285, 234, 80, 24), dialog->LoginButton()->geometry());

    const QImage shot = dialog->grab().toImage();
    EXPECT_EQ(QSize(380, 268), shot.size());
    // The background picture is drawn (no key colour left inside the window).
    EXPECT_NE(0xFF00FFu, shot.pixel(190, 60) & 0xFFFFFFu);
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/login_dialog.png")));
}

TEST_F(UserLoginDlgTest, BoxFramesHoldTheBoxesAndTheRememberBoxShowsTheWindowBehindIt) {
    auto dialog = Open();
    const QImage shot = dialog->grab().toImage();
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    const QImage* frame = cache->GetBitmap(CString(u"\\Skin2\\seach_price.bmp"));
    CSkinImage* back = cache->GetImage(CString(u"\\skin2\\main\\loginwnd.bmp"));
    ASSERT_TRUE(frame != nullptr && back != nullptr && back->GetHBitmap() != nullptr);
    const QImage& backdrop = *back->GetHBitmap();
    auto rgb = [](QRgb pixel) { return pixel & 0xFFFFFFu; };

    // The search-bar picture is narrower than the boxes: its caps frame each box with three
    // pixels on both sides, and the window's picture goes on right after the right cap.
    const int fw = frame->width();
    const int row = frame->height() / 2;
    struct Box {
        const char* name;
        QWidget* widget;
        int frameTop;
    };
    const Box boxes[] = {{"user", dialog->UserList(), 143},
                         {"password", dialog->PasswordBox(), 175}};
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        const QRect place = box.widget->geometry();
        const int y = box.frameTop + row;
        ASSERT_TRUE(place.contains(place.center().x(), y));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rgb(shot.pixel(place.left() - 3 + i, y)), rgb(frame->pixel(i, row))) << i;
            EXPECT_EQ(rgb(shot.pixel(place.right() + 1 + i, y)), rgb(frame->pixel(fw - 3 + i, row)))
                << i;
        }
        const int after = place.right() + 4;
        EXPECT_EQ(rgb(shot.pixel(after, y)), rgb(backdrop.pixel(after, y)));
    }

    // No face of its own: beside its text the check box shows the window's picture.
    const QRect remember = dialog->RememberBox()->geometry();
    for (const QPoint& point : {QPoint(remember.right() - 5, remember.top() + 2),
                                QPoint(remember.right() - 5, remember.bottom() - 1)}) {
        SCOPED_TRACE(testing::Message() << point.x() << "," << point.y());
        EXPECT_EQ(rgb(shot.pixel(point)), rgb(backdrop.pixel(point)));
    }
}

TEST_F(UserLoginDlgTest, CapsLockHintComesBeforeTheEmptyPasswordHint) {
    // The seeded administrator has no password: with Caps Lock off the empty-password hint
    // shows after opening, with it on the Caps Lock hint takes its place.
    struct Case {
        bool capsLock;
        const char16_t* hint;
    };
    for (const Case& c : {Case{true, CAPS_LOCK}, Case{false, EMPTY_PASSWORD}}) {
        SCOPED_TRACE(c.capsLock ? "Caps Lock on" : "Caps Lock off");
        CapsLockScope caps(c.capsLock);
        auto dialog = Open();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialog->Balloon()->ShownText().IsEmpty(); }, 10000));
        EXPECT_EQ(c.hint, dialog->Balloon()->ShownText().str());
        EXPECT_EQ(c.capsLock, dialog->CapsHintShown());
    }
}

TEST_F(UserLoginDlgTest, CapsLockKeyAndEmptiedBoxShowTheCapsLockHint) {
    SetPassword(u"老板", u"abc123");
    CapsLockScope caps(false);
    auto dialog = Open();
    // The opening check has run or will not come: what follows comes from the keys alone.
    KillTimer(dialog.get(), 2);
    caps.Set(true);
    QTest::keyClicks(dialog->PasswordBox(), QStringLiteral("x"));
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Backspace);
    // Emptying the box shows the hint only once it has been shown.
    EXPECT_FALSE(dialog->CapsHintShown());
    EXPECT_TRUE(dialog->Balloon()->ShownText().IsEmpty());

    // Caps Lock pressed in the password box: the hint follows the key.
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_CapsLock);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->Balloon()->ShownText().str() == std::u16string(CAPS_LOCK); }, 10000));
    EXPECT_TRUE(dialog->CapsHintShown());

    // Typing and then emptying the box with Backspace shows it again.
    dialog->Balloon()->HideHint();
    QTest::keyClicks(dialog->PasswordBox(), QStringLiteral("AB"));
    EXPECT_TRUE(dialog->Balloon()->ShownText().IsEmpty());
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Backspace);
    EXPECT_TRUE(dialog->Balloon()->ShownText().IsEmpty());
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Backspace);
    EXPECT_EQ(CAPS_LOCK, dialog->Balloon()->ShownText().str());

    // With Caps Lock off again an emptied box shows nothing, and the key starts no check.
    caps.Set(false);
    dialog->Balloon()->HideHint();
    QTest::keyClicks(dialog->PasswordBox(), QStringLiteral("a"));
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_Backspace);
    QTest::keyClick(dialog->PasswordBox(), Qt::Key_CapsLock);
    QTest::qWait(800);
    EXPECT_TRUE(dialog->Balloon()->ShownText().IsEmpty());
}

#ifdef LUMARO_HAVE_XTEST
// Caps Lock pressed on the X server's keyboard (XTest): the dialog reads the lock from the
// keyboard's indicators (UserLoginDlgTestX11).
TEST_F(UserLoginDlgTest, CapsLockIsReadFromTheKeyboard) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "the keyboard is read on a real X server (xvfb-run)";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    auto toggle = [display]() {
        const KeyCode code = XKeysymToKeycode(display, XK_Caps_Lock);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        XFlush(display);
    };
    const bool before = IsCapsLockOn();
    toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsCapsLockOn() == !before; }, 10000));
    if (!IsCapsLockOn()) {
        toggle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsCapsLockOn(); }, 10000));
    }
    {
        auto dialog = Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->CapsHintShown(); }, 10000));
        EXPECT_EQ(CAPS_LOCK, dialog->Balloon()->ShownText().str());
    }
    toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !IsCapsLockOn(); }, 10000));
    XCloseDisplay(display);
}
#endif
