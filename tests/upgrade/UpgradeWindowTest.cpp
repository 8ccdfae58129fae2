// The upgrade window and its message box as the user sees them: screenshots of both (on
// a real X server under a window manager when run there), the box's buttons by set, and
// the progress bar and link of the window's controls.

#include "UpgradeTestSupport.h"
#include "WindowPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

using window_pictures::Colours;
using window_pictures::DarkShare;
using window_pictures::OnRealScreen;
using window_pictures::Shown;

void Save(const QImage& image, const QString& name) {
    window_pictures::Save(image, QStringLiteral(LUMARO_SCREENSHOT_DIR), name);
}

class UpgradeWindowTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        smallui::SetMsgBoxHook(nullptr); // the real box
        // The skin pictures of the build's program folder.
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        std::filesystem::copy(std::string(bin) + "/Skin2", m_folder.file("Skin2"),
                              std::filesystem::copy_options::recursive);
    }

    // Shows a box and, once it is up, runs the action on it; the box's result.
    int RunBox(int iconKind, int buttonSet, const CString& text,
               const std::function<void(smallui::CMsgBoxDlg&)>& action) {
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* box = qobject_cast<smallui::CMsgBoxDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            action(*box);
        });
        return smallui::ShowMsgBox(u"提示", text, iconKind, buttonSet);
    }
};

TEST_F(UpgradeWindowTest, WindowShowsItsSkinAndTexts) {
    InstallMainProgram("2.0.8.0");
    LoopbackServer server([](httplib::Server& http) {
        http.Get("/v.xml", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(VersionFile("2.1.0.0", "Lumaro.zip", "http://h/Lumaro.zip",
                                             "1. 新增在线升级\r\n2. 修正打印问题"),
                                 "text/xml");
        });
    });
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(server.Url("/v.xml"));
    Check(dialog);
    dialog.Control(IDC_LBL_PROGRESS_CAPTION)->show();
    auto* progress = static_cast<smallui::CSkinLabel*>(dialog.Control(IDC_LBL_PROGRESS));
    progress->show();
    progress->SetProgress(40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lumaro升级程序"));
    EXPECT_EQ(Text(dialog, IDC_BTN_TITLE), CString(u"欢迎使用在线升级功能！"));
    EXPECT_EQ(Text(dialog, IDC_LBL_RESULT), CString(u"您可以升级至：V2.1.0.0"));
    const QImage shown = Shown(dialog);
    Save(shown, QStringLiteral("upgrade-window"));
    {
        // The percentage stays readable over the full bar: dark on the green blocks.
        progress->SetProgress(100);
        const QImage bar = progress->grab().toImage();
        int dark = 0;
        for (int y = 0; y < bar.height(); ++y) {
            for (int x = bar.width() / 2 - 20; x < bar.width() / 2 + 20; ++x) {
                dark += bar.pixelColor(x, y).lightness() < 110 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 15) << "the 100% text is drawn dark";
        progress->SetProgress(40);
    }
    EXPECT_GT(Colours(shown), 30);
    EXPECT_LT(DarkShare(shown), 0.2);
    // The five buttons keep their places at the client edges.
    EXPECT_EQ(dialog.Control(IDC_BTN_CLOSE)->geometry(), QRect(dialog.width() - 36, 0, 36, 24));
    EXPECT_EQ(dialog.Control(IDC_BTN_START)->geometry(),
              QRect(dialog.width() - 174, dialog.height() - 34, 77, 24));
    for (int id : {IDC_LBL_VERSION, IDC_LBL_RESULT, IDC_LBL_DESCRIPTION_HEAD, IDC_EDIT_DESCRIPTION,
                   IDC_LNK_WEB, IDC_LBL_PROGRESS, IDC_BTN_START, IDC_BTN_CANCEL}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(dialog.rect().contains(dialog.Control(id)->geometry())) << "not clipped";
    }
}

TEST_F(UpgradeWindowTest, MainProgramRaisesTheWindowThroughItsChannel) {
    InstallMainProgram("2.0.8.0");
    CUpgradeDlg dialog;
    dialog.OnInitDialog();
    KillTimer(&dialog, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isMinimized(); }));
    QLocalSocket socket;
    socket.connectToServer(
        QString::fromStdString(upgrade_handoff::UpgradeChannelName(GetProgramFolder().ToUtf8())));
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(upgrade_handoff::kRaiseRequest);
    socket.waitForBytesWritten(2000);
    EXPECT_TRUE(WaitUntil([&] { return !dialog.isMinimized() && dialog.isVisible(); }));
}

TEST_F(UpgradeWindowTest, BoxButtonsFollowTheSet) {
    const struct {
        const char* name;
        int set;
        const char* first; // nullptr: hidden
        const char* second;
        // 1 the first button, 2 the second, 3 the close button; Enter and Esc as keys.
        int press;
        int key;
        int result;
    } cases[] = {
        {"set 0, its button", 0, nullptr, "确 定", 2, 0, 2},
        {"set 0, Enter", 0, nullptr, "确 定", 0, Qt::Key_Return, 1},
        {"set 0, Enter on its button", 0, nullptr, "确 定", 2, Qt::Key_Enter, 1},
        {"set 1, OK", 1, "确 定", "取 消", 1, 0, 1},
        {"set 1, cancel", 1, "确 定", "取 消", 2, 0, 2},
        {"set 1, Esc", 1, "确 定", "取 消", 0, Qt::Key_Escape, 2},
        {"set 4, yes", 4, "是", "否", 1, 0, 1},
        {"set 4, close button", 4, "是", "否", 3, 0, 2},
        {"other set", 7, "确定", "取消", 2, 0, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const int result = RunBox(0x60, row.set, u"内容", [&](smallui::CMsgBoxDlg& box) {
            if (row.first == nullptr) {
                EXPECT_TRUE(box.FirstButton()->isHidden());
            } else {
                EXPECT_FALSE(box.FirstButton()->isHidden());
                EXPECT_EQ(box.FirstButton()->text(), QString::fromUtf8(row.first));
            }
            EXPECT_EQ(box.SecondButton()->text(), QString::fromUtf8(row.second));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Lumaro"));
            QPushButton* button = row.press == 1   ? box.FirstButton()
                                  : row.press == 2 ? box.SecondButton()
                                                   : box.CloseButton();
            if (row.key != 0) {
                QWidget* target = row.press == 0 ? static_cast<QWidget*>(&box) : button;
                target->setFocus();
                QTest::keyClick(target, static_cast<Qt::Key>(row.key));
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(UpgradeWindowTest, BoxIconAndTextPlaces) {
    const struct {
        const char* name;
        int kind;
        bool icon;
        int textLeft;
    } cases[] = {
        {"info 0x60", 0x60, true, 92},    {"info 0", 0, true, 92},
        {"pass", 0x10, true, 92},         {"question", 0x20, true, 92},
        {"warning 0x30", 0x30, true, 92}, {"warning 0x40", 0x40, true, 92},
        {"none 0x50", 0x50, false, 17},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RunBox(row.kind, 0, u"内容", [&](smallui::CMsgBoxDlg& box) {
            EXPECT_EQ(box.HasIcon(), row.icon);
            box.repaint();
            EXPECT_EQ(box.TextRect().left(), row.textLeft);
            QTest::keyClick(&box, Qt::Key_Escape);
        });
    }
    // A long text is cut above the buttons; the failure box is saved as the user sees it.
    RunBox(0x30, 0, CString(u"Lumaro软件升级失败!"), [&](smallui::CMsgBoxDlg& box) {
        const QImage shown = Shown(box);
        Save(shown, QStringLiteral("upgrade-box"));
        EXPECT_GT(Colours(shown), 10);
        EXPECT_LT(DarkShare(shown), 0.2);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    CString longText;
    for (int i = 0; i < 60; ++i) {
        longText += u"很长的说明文字";
    }
    RunBox(0x60, 0, longText, [&](smallui::CMsgBoxDlg& box) {
        box.repaint();
        EXPECT_EQ(box.TextRect().bottom(), box.height() - 48);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
}

TEST_F(UpgradeWindowTest, BoxComesCentredOnItsWindowAndOnTop) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const struct {
        const char* name;
        bool withWindow;
        QPoint windowAt; // from the screen's top left
    } cases[] = {
        {"over its window", true, QPoint(area.width() / 2 - 100, area.height() / 3)},
        {"its window at the top left", true, QPoint(0, 0)},
        {"its window at the bottom right", true, QPoint(area.width() - 150, area.height() - 100)},
        {"no window", false, QPoint()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QDialog window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.resize(420, 300);
        if (row.withWindow) {
            window.move(area.topLeft() + row.windowAt);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        QRect placed;
        bool onTop = false;
        RunBox(0x60, 1, u"是否立即安装？", [&](smallui::CMsgBoxDlg& box) {
            ASSERT_TRUE(WaitUntil([&] { return box.isActiveWindow(); }));
            placed = box.frameGeometry();
            onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (OnRealScreen()) {
                Save(Shown(box), QStringLiteral("upgrade-box-placed"));
            }
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(area.contains(placed)) << "wholly on the screen";
        const QPoint wanted = row.withWindow ? window.frameGeometry().center() : area.center();
        const bool atEdge = !area.adjusted(placed.width() / 2, placed.height() / 2,
                                           -placed.width() / 2, -placed.height() / 2)
                                 .contains(wanted);
        if (!atEdge) {
            EXPECT_LE((placed.center() - wanted).manhattanLength(), 4)
                << placed.center().x() << "," << placed.center().y();
        }
        EXPECT_GT((placed.topLeft() - area.topLeft()).manhattanLength(), 20)
            << "not at the screen's top left";
    }
}

TEST_F(UpgradeWindowTest, ProgressBarTakesOnlyPercentages) {
    smallui::CSkinLabel label;
    label.resize(282, 19);
    label.SetProgressMode(RGB(178, 178, 178));
    const int step = 12;
    const int fit = (282 - 6) / step;
    const struct {
        int set;
        int progress;
        int blocks;
    } cases[] = {
        {50, 50, fit * 50 / 100 + 1},
        {101, 50, fit * 50 / 100 + 1},
        {-1, 50, fit * 50 / 100 + 1},
        {0, 0, 0},
        {1, 1, 1},
        {100, 100, fit + 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.set);
        label.SetProgress(row.set);
        EXPECT_EQ(label.GetProgress(), row.progress);
        EXPECT_EQ(label.BlockCount(), row.blocks);
    }
    // At 100 the last block ends at the right edge of the inner area (3 pixels in, less
    // its gap); at 0 the bar is white.
    const QImage full = label.grab().toImage();
    EXPECT_EQ(full.pixelColor(282 - 3 - 1 - 2, 9), QColor(0, 255, 10));
    label.SetProgress(0);
    const QImage empty = label.grab().toImage();
    EXPECT_EQ(empty.pixelColor(10, 9), QColor(Qt::white));
}

TEST_F(UpgradeWindowTest, LinkOpensOnlyAnAddress) {
    std::vector<CString> opened;
    smallui::CSkinLink::SetUrlOpener([&](const CString& url) {
        opened.push_back(url);
        return true;
    });
    smallui::CSkinLink link;
    link.resize(200, 14);
    link.SetWindowText(u"访问网站");
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 7));
    EXPECT_TRUE(opened.empty());
    link.SetUrl(u"http://www.example.invalid/");
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 7));
    EXPECT_EQ(opened, std::vector<CString>{CString(u"http://www.example.invalid/")});
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    smallui::CSkinLink::SetUrlOpener(nullptr);
}

} // namespace
