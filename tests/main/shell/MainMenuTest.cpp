// The main-menu panel (rows, geometry, hover, clicks beside the rows, what each row does)
// and the About box, with screenshots of the panel, the About box and the exit question
// in build-<dir>/tests/screenshots for review.

#include "AboutDlg.h"
#include "CommonTool.h"
#include "ExitConfirmDlg.h"
#include "MainMenuDlg.h"
#include "MainWindowTestSupport.h"
#include "MemberRegDlg.h"
#include "MessageIds.h"
#include "ModalTestSupport.h"
#include "Profile.h"
#include "ScriptedMsgBox.h"
#include "ShellModal.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinImage.h"
#include "SkinLabel.h"
#include "SkinMenuManager.h"
#include "UtilUiHooks.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

namespace {

// Drives the main-menu panel with simulated mouse events and compares its rows, pixels and
// resulting dialogs with fixed expectations. Tests of the panel log in, click the window's menu
// button to open it, then aim at the rectangles stored in its items. Message boxes and dialogs are
// answered by scripted objects or hooks installed before the click that triggers them, and
// replaced hooks are put back afterwards. Pictures go to a folder built from LUMARO_TEST_BIN_DIR,
// or from the current directory when it is unset.
std::filesystem::path ScreenshotFolder() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// The ASSERT on an empty grab returns from this helper only; the calling test is marked failed but
// runs on.
void Save(QWidget& widget, const char* name) {
    widget.repaint();
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotFolder() / name).string())));
}

// Keeps the order of Items(), so comparing the result with a list checks the sequence of the rows
// as well as their names.
std::vector<CString> Names(const CMainMenuDlg& panel) {
    std::vector<CString> names;
    for (const CMainMenuItem& item : panel.Items()) {
        names.push_back(item.m_strName);
    }
    return names;
}

} // namespace

class MainMenuTest : public MainWindowTest {
protected:
    // Uses EXPECT because a gtest ASSERT cannot return from a function with a result. A failed
    // login therefore does not stop it, and callers must check the pointer before using it.
    CMainMenuDlg* OpenPanel() {
        EXPECT_TRUE(LogIn());
        m_dialog->show();
        QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
        CMainMenuDlg* panel = m_dialog->MainMenu();
        EXPECT_NE(nullptr, panel);
        return panel;
    }
};

TEST_F(MainMenuTest, FourRowsMakeAPanel205PixelsHigh) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ((std::vector<CString>{u"注册与登录", u"关于Lumaro", u"更改用户", u"退出系统"}),
              Names(*panel));
    EXPECT_EQ(205, panel->height());
    // Rows are 20 high with 5 between them, hence steps of 25. The last ends at 175 + 20 = 195,
    // which leaves 10 below it in the 205-pixel panel.
    const std::vector<int> tops = {100, 125, 150, 175};
    int index = 0;
    for (const CMainMenuItem& item : panel->Items()) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tops[index], item.m_rc.top());
        EXPECT_EQ(20, item.m_rc.height());
        EXPECT_EQ(10, item.m_rc.left());
        // QRect::right() is left + width - 1, so 1 is added to get the outer edge. On a panel 200
        // wide the row would have right() 189, and 190 is the expected edge.
        EXPECT_EQ(panel->width() - 10, item.m_rc.right() + 1);
        ++index;
    }
    // A duplicate is refused; a removed row comes back with the next showing.
    EXPECT_FALSE(panel->AddItem(u"更改用户", u""));
    panel->RemoveItem(u"注册与登录");
    EXPECT_EQ(3u, panel->Items().size());
    panel->hide();
    // The panel pointer from the first opening is read again after this click, so the test also
    // relies on the window reusing one panel object.
    QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
    EXPECT_EQ(4u, panel->Items().size());
    Save(*panel, "main_menu.png");
}

TEST_F(MainMenuTest, EveryRowShowsItsIconBeforeItsText) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    // Counts pixels whose blue exceeds red by more than 60 and whose brightest channel is below
    // 230. RGB (40, 90, 200) counts; a pale (200, 220, 255) fails both conditions. The loops
    // include bottom() and right() because QRect's last row and column belong to it.
    auto iconPixels = [](const QImage& image, const QRect& box) {
        int coloured = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The icons are blue glyphs; the panel and the text are not.
                coloured += c.blue() > c.red() + 60 && c.value() < 230 ? 1 : 0;
            }
        }
        return coloured;
    };
    // The plain pass has to come first: once the mouse has been moved onto a row, the panel has a
    // hovered item.
    for (bool hovered : {false, true}) {
        for (const CMainMenuItem& item : panel->Items()) {
            SCOPED_TRACE(item.m_strName.ToUtf8() + (hovered ? " hovered" : ""));
            if (hovered) {
                QTest::mouseMove(panel, item.m_rc.center());
                // Compares addresses, so the loop must take items by reference; a copy would never
                // equal the hovered item.
                ASSERT_EQ(&item, panel->HoverItem());
            }
            ASSERT_NE(nullptr, item.m_pIcon);
            EXPECT_EQ(16, item.m_pIcon->GetWidth());
            EXPECT_EQ(16, item.m_pIcon->GetHeight());
            panel->repaint();
            const QImage image = panel->grab().toImage();
            // The icon box sits 2 pixels inside the row: for the first row, at 10,100, it covers x
            // 12 to 27 and y 102 to 117.
            const QRect icon(item.m_rc.left() + 2, item.m_rc.top() + 2, 16, 16);
            EXPECT_GT(iconPixels(image, icon), 12);
            // Nothing of the icon reaches the text.
            const QRect gap(icon.right() + 2, item.m_rc.top(), 8, item.m_rc.height());
            // For an icon ending at x 27 the strip checked is x 29 to 36, over the full row
            // height.
            EXPECT_EQ(0, iconPixels(image, gap));
        }
    }
    Save(*panel, "main_menu_icons.png");
}

TEST_F(MainMenuTest, TheHoverFollowsTheMouseAndGoesWhenItLeaves) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    const CMainMenuItem& about = *std::next(panel->Items().begin());
    QTest::mouseMove(panel, about.m_rc.center());
    EXPECT_EQ(&about, panel->HoverItem());
    Save(*panel, "main_menu_hover.png");
    QTest::mouseMove(panel, QPoint(50, 60)); // above the rows
    EXPECT_EQ(nullptr, panel->HoverItem());
    QTest::mouseMove(panel, about.m_rc.center());
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns, so the hover can be checked on the next
    // line.
    QCoreApplication::sendEvent(panel, &leave);
    EXPECT_EQ(nullptr, panel->HoverItem());
}

TEST_F(MainMenuTest, AClickBesideTheRowsDoesNothing) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    CScriptedMsgBox box;
    // Turns any dialog that reaches the hook into a failure and returns at once, so a wrong hit
    // cannot leave the test waiting.
    const ShellModalHook previous = SetShellModalHook([](QDialog&) {
        ADD_FAILURE() << "no dialog";
        return 0;
    });
    // The points miss in three ways: above the first row, which starts at 100; in the gap between
    // the first row's last line, 119, and the second's top, 125; and left of the rows' edge at 10
    // while level with the first.
    for (const QPoint point : {QPoint(50, 60), QPoint(50, 122), QPoint(5, 110)}) {
        SCOPED_TRACE(testing::Message() << point.x() << "," << point.y());
        QTest::mouseClick(panel, Qt::LeftButton, {}, point);
        EXPECT_TRUE(panel->isVisible());
    }
    SetShellModalHook(previous);
    EXPECT_TRUE(box.Calls().empty());
    EXPECT_FALSE(m_dialog->HasExited());
    // The window must also answer 0 to the menu message when both parameters are zero, sent here
    // without going through the panel.
    EXPECT_EQ(0, SendMessage(m_dialog.get(), WM_MAINMENU_ITEM, 0, 0));
}

TEST_F(MainMenuTest, TheAboutRowShowsTitleVersionAndTheMakersLink) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    int shown = 0;
    QString version;
    std::vector<CString> opened;
    // Records the target and reports success, so the link can be checked after the dialog has
    // closed.
    const ShellOpenHook previousOpen = SetShellOpenHook([&](const CString& target) {
        opened.push_back(target);
        return TRUE;
    });
    const ShellModalHook previous = SetShellModalHook([&](QDialog& dialog) {
        // The cast is unchecked: the hook may only be active while the About row is the one
        // clicked.
        auto& about = static_cast<CAboutDlg&>(dialog);
        ++shown;
        version = about.VersionLabel()->text();
        EXPECT_EQ(QSize(CAboutDlg::Width, CAboutDlg::Height), about.size());
        EXPECT_EQ(QRect(CAboutDlg::Width - 35, 0, 35, 24), about.CloseButton()->geometry());
        // The hook stands in for the modal run, so it has to show the box itself before the
        // picture and the clicks.
        about.show();
        Save(about, "about_box.png");
        QTest::mouseClick(about.LinkButton(), Qt::LeftButton);
        QTest::mouseClick(about.CloseButton(), Qt::LeftButton);
        // The close button ends the box with 2, which is neither QDialog's Rejected (0) nor
        // Accepted (1).
        EXPECT_EQ(2, about.result());
        return about.result();
    });
    const CMainMenuItem& row = *std::next(panel->Items().begin());
    QTest::mouseClick(panel, Qt::LeftButton, {}, row.m_rc.center());
    // Both hooks capture locals of this test by reference, so they are replaced before an ASSERT
    // below could leave the function.
    SetShellModalHook(previous);
    SetShellOpenHook(previousOpen);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(1, shown);
    EXPECT_EQ(QStringLiteral("Lumaro V") +
                  QString::fromStdU16String(CCommonTool::GetFileVersion().str()),
              version);
    // Three dots separate four parts, hence the added 1; the "Lumaro V" prefix contains no dot.
    EXPECT_EQ(4, version.count(QLatin1Char('.')) + 1); // four parts
    ASSERT_EQ(1u, opened.size());
    // Find returns a position, so 0 means the target begins with "http".
    EXPECT_EQ(0, opened[0].Find(u"http"));
    EXPECT_EQ(1, UseCount(u"317"));
}

TEST_F(MainMenuTest, TheMemberRowFollowsTheBoundAccountAndOpensTheMemberDialog) {
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    CScriptedMsgBox box;
    // Unbound: the registration view.
    {
        // Must exist before the click that opens the dialog; its callback presses Cancel so that
        // the dialog ends and the click returns.
        ModalDriver<CMemberRegDlg> driver([](CMemberRegDlg& dialog) {
            EXPECT_EQ(1, dialog.m_nShowMode);
            EXPECT_TRUE(dialog.AccountBox()->isVisible());
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->Items().front().m_rc.center());
        EXPECT_TRUE(driver.Seen());
    }
    CString error;
    ASSERT_EQ(1, m_dialog->m_sysBll.SaveOnlineUser(m_dialog->m_db, u"member", u"secret", u"", u"",
                                                   u"1", u"老板", error));
    // The caption is expected to change only with a new showing, so the panel is hidden and opened
    // again after the account is saved.
    panel->hide();
    QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
    ASSERT_FALSE(panel->Items().empty());
    EXPECT_EQ(CString(u"重新登录Ardnet"), panel->Items().front().m_strName);
    // Bound: the login view.
    {
        ModalDriver<CMemberRegDlg> driver([](CMemberRegDlg& dialog) {
            EXPECT_EQ(0, dialog.m_nShowMode);
            EXPECT_TRUE(dialog.LoginAccountBox()->isVisible());
            EXPECT_FALSE(dialog.AccountBox()->isVisible());
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->Items().front().m_rc.center());
        EXPECT_TRUE(driver.Seen());
    }
    EXPECT_TRUE(box.Calls().empty());
    // One count for each of the two openings above, unbound and bound.
    EXPECT_EQ(2, UseCount(u"312"));
}

TEST_F(MainMenuTest, TheExitRowGoesThroughTheCloseButton) {
    WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", u"1", u"\\AWMain.ini");
    CMainMenuDlg* panel = OpenPanel();
    ASSERT_NE(nullptr, panel);
    // Created after the panel is open, so its calls cover just the exit click. The scripted Cancel
    // is what keeps the program running.
    CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->Items().back().m_rc.center());
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(CString(u"是否确认退出Lumaro?"), box.Calls()[0].text);
    EXPECT_FALSE(m_dialog->HasExited());
}

TEST_F(MainMenuTest, SavesTheExitQuestion) {
    ASSERT_TRUE(LogIn());
    CExitConfirmDlg question;
    // Called by hand because the dialog is displayed with show() and not run modally; the title
    // and geometry are checked after it.
    question.OnInitDialog();
    question.show();
    Save(question, "exit_question.png");
    EXPECT_EQ(QStringLiteral("Lumaro提示"), question.windowTitle());
    EXPECT_EQ(QRect(20, 182, 70, 15), question.NoReminder()->geometry());
    // Both buttons are placed from the right edge: Cancel leaves 10 pixels beside it, and OK ends
    // 100 from the edge, 10 before Cancel starts.
    EXPECT_EQ(QRect(question.width() - 90, 177, 80, 25), question.CancelButton()->geometry());
    EXPECT_EQ(QRect(question.width() - 180, 177, 80, 25), question.OkButton()->geometry());
}

TEST_F(MainMenuTest, SavesTheTopBarMenusAndTheWindowWithThePanel) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    int saved = 0;
    // Takes the place of the menu's own run: popup() returns at once, where exec() would wait for
    // a choice, and nullptr reports that no action was picked. Skinning is switched on before the
    // popup so the picture shows it, and off again before the menu goes back to the caller.
    m_dialog->SetMenuRunner([&](QMenu& menu, const QPoint& at) -> QAction* {
        CSkinMenuManager::GetInstance()->SetDefaultBitmaps();
        CSkinMenuManager::GetInstance()->Enable(TRUE, &menu, m_dialog.get());
        menu.popup(at);
        const std::string name = "top_menu_" + std::to_string(++saved) + ".png";
        Save(menu, name.c_str());
        menu.hide();
        CSkinMenuManager::GetInstance()->Enable(FALSE, &menu, m_dialog.get());
        return nullptr;
    });
    QTest::mouseClick(m_dialog->m_btnSetupMenu, Qt::LeftButton);
    QTest::mouseClick(m_dialog->m_btnReportMenu, Qt::LeftButton);
    EXPECT_EQ(2, saved);
    // The window with its panel open, as the owner sees them together.
    QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
    CMainMenuDlg* panel = m_dialog->MainMenu();
    ASSERT_NE(nullptr, panel);
    m_dialog->repaint();
    panel->repaint();
    QPixmap shot = m_dialog->grab();
    {
        // Grabbing the window leaves out the panel, whose position is in screen coordinates, so it
        // is drawn in at the mapped point: a window at 100,50 and a panel at 110,90 give 10,40.
        // The inner scope ends the painter before the pixmap is saved.
        QPainter painter(&shot);
        painter.drawPixmap(m_dialog->mapFromGlobal(panel->pos()), panel->grab());
    }
    EXPECT_TRUE(shot.save(
        QString::fromStdString((ScreenshotFolder() / "main_window_menu_panel.png").string())));
}
