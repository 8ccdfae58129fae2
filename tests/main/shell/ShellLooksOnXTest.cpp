// The looks of the shell on a real X server with a window manager (ctest
// ShellLooksOnXTest1366x768): the window and tray icons and the scroll thumbs without the
// skin's key colour, window buttons that go dark once the pointer has left, the app
// centre's tabs and descriptions, drop lists kept off the taskbar, the tray menu's frame
// and a narrow window's top bar and home page. Pictures go to
// build/tests/screenshots/shell-looks/ and are checked by code where a rule can be.

#include "AppCenterDlg.h"
#include "AppCentreTestSupport.h"
#include "AppItemDlg.h"
#include "AppListDlg.h"
#include "AutoCompleteEdit.h"
#include "AutoCompleteList.h"
#include "CoolScrollBar.h"
#include "HomeListWnd.h"
#include "HomePanelDlg.h"
#include "PrintTemplateList.h"
#include "PrintTemplatePage.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "UtilUiHooks.h"
#include "XTestPointer.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Steps out of the folder named by LUMARO_TEST_BIN_DIR, so a value of build/bin gives
// build/bin/../tests/screenshots/shell-looks. Without the variable the path starts from the
// working directory. An existing folder is no error for create_directories, so each picture can
// ask for the path anew.
std::filesystem::path ShotFolder() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder = std::filesystem::path(bin != nullptr ? bin : ".") / ".." /
                                         "tests" / "screenshots" / "shell-looks";
    std::filesystem::create_directories(folder);
    return folder;
}

// The screen as the user sees it, saved under the name.
QImage Shoot(const char* name) {
    QApplication::processEvents();
    QTest::qWait(200); // the server draws after the window manager maps the windows
    QApplication::processEvents();
    // Window 0 is the whole screen, so popups and the window manager's frames are in the picture
    // too. Callers use global widget coordinates as pixel coordinates, which holds for a primary
    // screen at the origin with a scale of 1. RGB32 has no transparency, so KeyColoured's alpha
    // test lets every pixel of a screen shot through.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    // A picture that can't be saved fails the test but still goes back to the caller, so the
    // checks on its pixels run as well.
    EXPECT_TRUE(
        shot.save(QString::fromStdString((ShotFolder() / (std::string(name) + ".png")).string())));
    return shot;
}

// Pixels of the skin's key colour (magenta) in the picture's rectangle.
int KeyColoured(const QImage& image, const QRect& where = QRect()) {
    // A null rectangle stands for the whole picture. Any other is cut to the picture first,
    // because pixelColor needs coordinates inside it; a rectangle wholly outside leaves an empty
    // area and the count 0.
    const QRect area = where.isNull() ? image.rect() : where.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The limits take in colours close to pure magenta: 250, 10, 245 counts, while 230, 0,
            // 255 does not. A fully transparent pixel of an icon is not seen by the user, so it
            // does not count even if magenta is stored under it.
            if (colour.alpha() > 0 && colour.red() >= 240 && colour.green() <= 20 &&
                colour.blue() >= 240) {
                ++count;
            }
        }
    }
    return count;
}

// A child's geometry() is relative to its parent, so the corner is mapped to global coordinates;
// the result can then be used to index a picture from Shoot.
QRect OnScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The X server as another client sees it: the pointer of XTest and the windows' states.
class XServer : public XTestPointer {
public:
    // Whether the window asks to stay off the taskbar.
    bool SkipsTaskbar(unsigned long window) {
        // A window that has no _NET_WM_STATE property gives an empty list, and the answer is then
        // false.
        for (unsigned long state : Atoms(window, "_NET_WM_STATE", XA_ATOM)) {
            if (state == XInternAtom(m_display, "_NET_WM_STATE_SKIP_TASKBAR", False)) {
                return true;
            }
        }
        return false;
    }

    // The client windows a panel lists as taskbar entries: managed (the window manager's
    // client list) and without the skip-taskbar state.
    std::set<unsigned long> TaskbarEntries() {
        // A set, so that two results compare equal whatever order the window manager lists its
        // clients in.
        std::set<unsigned long> entries;
        for (unsigned long window :
             Atoms(DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW)) {
            bool skip = false;
            for (unsigned long state : Atoms(window, "_NET_WM_STATE", XA_ATOM)) {
                skip = skip || state == XInternAtom(m_display, "_NET_WM_STATE_SKIP_TASKBAR", False);
            }
            if (!skip) {
                entries.insert(window);
            }
        }
        return entries;
    }

private:
    // Reads a property that holds a list of 32-bit items. Xlib hands such items over as an array
    // of C longs, 8 bytes each on 64-bit Linux, which is why the data is read as unsigned long and
    // not as a 32-bit type. The length 4096 is counted in 32-bit units, so at most 4096 items come
    // back. A missing property, or one of another type than kind, gives an empty list.
    std::vector<unsigned long> Atoms(Window window, const char* property, Atom kind) {
        std::vector<unsigned long> values;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, property, False), 0, 4096,
                               False, kind, &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
            // Xlib allocated the buffer and the caller must release it; the values were copied
            // into the vector before this.
            XFree(data);
        }
        return values;
    }
};

} // namespace

class ShellLooksOnXTest : public AppCentreTest {
protected:
    void SetUp() override {
        // The skip returns from here before the base class sets anything up, and GoogleTest then
        // leaves the test body out.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "the looks are checked on a real X server (xvfb-run)";
        }
        AppCentreTest::SetUp();
        ASSERT_TRUE(m_x.Open());
    }

    // Many apps with long descriptions: the list scrolls.
    void ManyApps() {
        // Replaces the fixture's functions by V1 to V14, all applied for and in use. Call it after
        // LogInAndShow, since it writes through the dialog's database, and before OpenCentre, so
        // that the centre is built from these rows.
        std::vector<FixtureFunc> funcs;
        for (int i = 1; i <= 14; ++i) {
            FixtureFunc func;
            func.code = CStringOf(QStringLiteral("V%1").arg(i));
            func.name = CStringOf(QStringLiteral("应用%1").arg(i));
            func.isApply = 1;
            func.isUse = 1;
            func.smallIcon = u"F1040_B.bmp";
            funcs.push_back(func);
        }
        SetFuncs(funcs);
        // The update has no where clause and reaches every row of Func, so it has to follow
        // SetFuncs: rows written later would lack the long text. Desc is quoted because it is a
        // keyword of SQL.
        m_dialog->m_db.execDML(u"update Func set \"Desc\"='进货助手帮您记下每一次进货的货品、数量和"
                               u"价格，随时查看供应商的往来账目，月底一键对账。'");
    }

    XServer m_x;
};

// Icons are checked as pictures rendered from the QIcon, scroll bars as the part of a screen shot
// that lies under the bar. Both must have no key-coloured pixel at all.
TEST_F(ShellLooksOnXTest, IconsAndScrollThumbsShowNoKeyColour) {
    LogInAndShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    // The taskbar's and the tray's picture of the program.
    const QImage window = m_dialog->windowIcon().pixmap(64, 64).toImage();
    // A null picture has no pixels, so the count below would be 0 and pass without having looked
    // at anything.
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(0, KeyColoured(window)) << "the window icon";
    if (m_dialog->TrayIcon() != nullptr) {
        EXPECT_EQ(0, KeyColoured(m_dialog->TrayIcon()->icon().pixmap(22, 22).toImage()))
            << "the tray icon";
    }
    window.save(QString::fromStdString((ShotFolder() / "window_icon.png").string()));

    // Fourteen apps make the list longer than its window; otherwise there would be no visible bar
    // to look at.
    ManyApps();
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    CCoolScrollBar* appBar = centre->List()->ScrollBar();
    // With a hidden bar the rectangle would show whatever lies there instead, and the colour check
    // would prove nothing.
    ASSERT_TRUE(appBar->isVisible()) << "the app list does not scroll";
    const QImage apps = Shoot("app_centre_scroll");
    EXPECT_EQ(0, KeyColoured(apps, OnScreen(appBar))) << "the app centre's scroll bar";

    m_dialog->OpenFunction(1, u"打印模板设置");
    Flush();
    auto* templates =
        dynamic_cast<CPrintTemplatePage*>(m_dialog->m_tabBar->FindTabWindow(u"打印模板设置"));
    // The cast gives null both when no tab has that title and when the tab holds another kind of
    // page.
    ASSERT_NE(nullptr, templates);
    CCoolScrollBar* noteBar = templates->List()->ScrollBar();
    ASSERT_TRUE(noteBar->isVisible()) << "the template list does not scroll";
    const QImage notes = Shoot("template_centre_scroll");
    EXPECT_EQ(0, KeyColoured(notes, OnScreen(noteBar))) << "the template centre's scroll bar";
}

// Moves the real pointer of the X server, so that the buttons get their enter and leave events the
// way they do from a user's mouse. For each case the button must first light up, then lose both
// its hover flag and its hot state.
TEST_F(ShellLooksOnXTest, WindowButtonsGoDarkOnceThePointerHasLeftThem) {
    LogInAndShow();
    m_dialog->move(100, 60);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    // The window manager carries out the move in its own time. The button positions below are
    // taken from the window, so they are right only once it has arrived.
    ASSERT_TRUE(WaitForCondition([this] { return m_dialog->pos() == QPoint(100, 60); }));
    struct Case {
        const char* name;
        CSkinBtn* button;
        bool click; // clicked, the window changes under the pointer
    };
    // The maximise case stands last because it changes the window's size and has to undo that; the
    // first two leave the window where it was.
    const Case cases[] = {
        {"close, pointer away", m_dialog->m_btnClose, false},
        {"maximise, pointer away", m_dialog->m_btnMax, false},
        {"maximise clicked: the window grows away from the pointer", m_dialog->m_btnMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint on = c.button->mapToGlobal(c.button->rect().center());
        m_x.MoveTo(on);
        ASSERT_TRUE(WaitForCondition([&] { return c.button->IsHover(); })) << "no hover";
        if (c.click) {
            m_x.Click();
            ASSERT_TRUE(WaitForCondition([this] { return m_dialog->m_bMaximized != FALSE; }));
            // The pointer has not moved since the click. The window grew and took the button with
            // it, so the button has to notice by itself that the pointer is no longer over it.
            EXPECT_TRUE(WaitForCondition([&] { return !c.button->IsHover(); }))
                << "lit under a pointer that is elsewhere";
            Shoot("maximised_buttons");
            // Moved away before the window shrinks, or the button could come back under the
            // pointer and light up rightly. The restored window starts at x 100, so x 20 lies to
            // the left of it.
            m_x.MoveTo(QPoint(20, 700));
            m_dialog->OnMaximizeButton(); // back to the first size
            EXPECT_TRUE(WaitForCondition([&] { return !c.button->IsHover(); }));
        } else {
            m_x.MoveTo(QPoint(on.x() + 200, on.y() + 300)); // off the window, past its corner
            EXPECT_TRUE(WaitForCondition([&] { return !c.button->IsHover(); }));
        }
        // IsHover and the state that picks the button's picture are asked separately: the flag may
        // be cleared while the hot picture is still chosen.
        EXPECT_EQ(CSkinBtn::StateNormal, c.button->CurrentState());
    }
    // The button's state can be right while old pixels are still on the screen, so the end result
    // is also read from a picture.
    const QImage shot = Shoot("window_buttons_left");
    const QRect close = OnScreen(m_dialog->m_btnClose);
    // The normal picture is pale; the hot one red.
    int red = 0;
    for (int y = close.top(); y <= close.bottom(); ++y) {
        for (int x = close.left(); x <= close.right(); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            red += colour.red() > 180 && colour.green() < 90 && colour.blue() < 90 ? 1 : 0;
        }
    }
    // Up to 19 reddish pixels are let through; a button left in its hot picture has far more than
    // that.
    EXPECT_LT(red, 20) << "the close button is still red";
}

// Compares the taskbar entries before and after the search box opens its drop list, and then looks
// at the list's own window state, on the first showing and on a second one.
TEST_F(ShellLooksOnXTest, DropListsStayOffTheTaskbar) {
    LogInAndShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    ASSERT_TRUE(WaitForQuickSearchLists());
    m_dialog->m_db.execDML(u"insert into Products (SearchCode, ProductName, ProductCode, "
                           u"TypeName, IsLocal, IsDisable) values ('PG', '苹果', 'A1', '', 1, 0)");
    // The product was written straight into the database, so the cache is reloaded before anything
    // is typed. The code is stored as PG and typed as pg, so the match must not depend on case.
    m_dialog->ReloadProdListCache(0);
    const std::set<unsigned long> before = m_x.TaskbarEntries();
    // The search box's list of products.
    m_dialog->activateWindow();
    m_dialog->m_editSearch->setFocus();
    QTest::keyClicks(m_dialog->m_editSearch, QStringLiteral("pg"));
    CAutoCompleteList* list = m_dialog->m_editSearch->List();
    ASSERT_TRUE(WaitForCondition([&] { return list->isVisible(); })) << "no drop list";
    QTest::qWait(300); // the window manager lists a new client once it is mapped
    Shoot("search_drop_list");
    EXPECT_EQ(before, m_x.TaskbarEntries()) << "the drop list is a taskbar entry";
    // Names the list's own window: the comparison of the two sets alone would also pass if that
    // window had been an entry from the start.
    EXPECT_EQ(0u, m_x.TaskbarEntries().count(static_cast<unsigned long>(list->winId())));
    EXPECT_TRUE(WaitForCondition(
        [&] { return m_x.SkipsTaskbar(static_cast<unsigned long>(list->winId())); }));
    // Shown again after a hide (the state goes with the withdrawal), it stays off.
    QTest::keyClick(m_dialog->m_editSearch, Qt::Key_Escape);
    ASSERT_TRUE(WaitForCondition([&] { return !list->isVisible(); }));
    // Takes the g away so that typing it again changes the text back to pg, and this change brings
    // the list up a second time.
    QTest::keyClick(m_dialog->m_editSearch, Qt::Key_Backspace);
    QTest::keyClicks(m_dialog->m_editSearch, QStringLiteral("g"));
    ASSERT_TRUE(WaitForCondition([&] { return list->isVisible(); }));
    QTest::qWait(300);
    EXPECT_TRUE(WaitForCondition(
        [&] { return m_x.SkipsTaskbar(static_cast<unsigned long>(list->winId())); }));
    EXPECT_EQ(before, m_x.TaskbarEntries());
}

// Opens the centre once for each source. Tabs are judged by the pixels of a screen shot,
// descriptions by the lines each tile reports and the height they need.
TEST_F(ShellLooksOnXTest, AppCentreShowsItsChosenTabAndWholeDescriptionLines) {
    LogInAndShow();
    ManyApps();
    struct Case {
        const char* name;
        int source; // the router's source: 1 my apps, else a category of the store
        bool myApps;
    };
    const Case cases[] = {{"我的应用", 1, true},
                          {"店铺 of the store", 4, false},
                          {"经营报告 of the store", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name carries the source number, so the three pictures do not overwrite one
        // another.
        CAppCenterDlg* centre = OpenCentre(c.source);
        ASSERT_NE(nullptr, centre);
        const QImage shot = Shoot(("app_centre_source" + std::to_string(c.source)).c_str());
        // The chosen tab wears its lit picture; the other one none.
        const auto lit = [&shot](CSkinBtn* tab) {
            const QRect at = OnScreen(tab);
            int count = 0;
            for (int y = at.top(); y <= at.bottom(); ++y) {
                for (int x = at.left(); x <= at.right(); ++x) {
                    count += shot.pixelColor(x, y) == QColor(225, 235, 255) ? 1 : 0;
                }
            }
            // Lit means that more than a third of the tab has exactly this colour, which leaves
            // room for the caption and the border. A tab of 90 by 30 has 2700 pixels and needs at
            // least 901 of them. Multiplying the count by 3 avoids a rounded division.
            return count * 3 > at.width() * at.height();
        };
        EXPECT_EQ(c.myApps, lit(centre->MyAppsTab()));
        EXPECT_EQ(!c.myApps, lit(centre->StoreTab()));
        // Every description line lies inside its tile; a longer text ends in an ellipsis.
        for (CAppItemDlg* tile : centre->List()->Tiles()) {
            const QStringList lines = tile->DescriptionLines();
            // Needed before lines.last() below, which must not be called on an empty list; a tile
            // without any line would also pass the height check.
            ASSERT_FALSE(lines.isEmpty());
            // The lower end of the last line: with a top of 40, two lines and a line spacing of 16
            // it is 72, and the tile must be at least that high. The sum fits only while the tile
            // draws its description in SkinFont(12), so a change of font there belongs here too.
            const int bottom =
                tile->DescriptionRect().top() +
                static_cast<int>(lines.size()) * QFontMetrics(SkinFont(12)).lineSpacing();
            EXPECT_LE(bottom, tile->height()) << "a description line is cut by the tile";
            // Joined without a separator, the lines must give back the full text, or the last must
            // end in an ellipsis (U+2026). Text dropped without a sign fails.
            EXPECT_TRUE(lines.join(QString()) == QStringOf(tile->Item()->Desc) ||
                        lines.last().endsWith(QChar(0x2026)))
                << lines.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(ShellLooksOnXTest, ANarrowWindowKeepsItsTopBarAndHomePageWhole) {
    LogInAndShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    struct Case {
        const char* name;
        QSize asked; // as the window manager asks for it on the user's drag
    };
    // The middle size asks for less than the window may take: 520 is requested, yet the last check
    // of the round wants a width of at least 700, so the window has to hold its own minimum
    // against the request.
    const Case cases[] = {{"the first size", QSize(860, 590)},
                          {"as narrow as the user drags it", QSize(520, 400)},
                          {"a little narrower than the first", QSize(780, 560)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->resize(c.asked);
        // The resize and the layouts it sets off are spread over several events, and the window
        // manager may answer late. Hence events are handled, awaited and handled again before
        // anything is measured.
        Flush();
        QTest::qWait(100);
        Flush();
        const QImage shot = Shoot(("narrow_" + std::to_string(c.asked.width())).c_str());
        // The top bar's controls stand apart.
        std::vector<QWidget*> bar = {m_dialog->m_btnMainMenu,     m_dialog->m_btnSetupMenu,
                                     m_dialog->m_btnBusinessMenu, m_dialog->m_btnReportMenu,
                                     m_dialog->m_btnForum,        m_dialog->m_btnQuestion,
                                     m_dialog->m_btnHelp,         m_dialog->m_btnMin,
                                     m_dialog->m_btnMax,          m_dialog->m_btnClose};
        // Direct children only, because geometry() is relative to the parent and can be compared
        // only between siblings. Hidden labels and labels without text cover nothing the user
        // would miss.
        for (QLabel* label :
             m_dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isVisible() && !label->text().isEmpty()) {
                bar.push_back(label);
            }
        }
        // Starting j at i + 1 takes each pair once and no control against itself; the ten buttons
        // alone make 45 pairs. Controls that merely touch, such as x 0 to 9 beside x 10 to 19, do
        // not intersect.
        for (size_t i = 0; i < bar.size(); ++i) {
            for (size_t j = i + 1; j < bar.size(); ++j) {
                if (bar[i]->isVisible() && bar[j]->isVisible()) {
                    EXPECT_FALSE(bar[i]->geometry().intersects(bar[j]->geometry()))
                        << bar[i]->metaObject()->className() << " "
                        << bar[i]->property("text").toString().toStdString() << " and "
                        << bar[j]->property("text").toString().toStdString();
                }
            }
        }
        // The home page's windows lie whole inside it.
        QWidget* home = m_dialog->m_pHomeDlg;
        ASSERT_NE(nullptr, home);
        // Again only direct children, whose geometry is in the home page's own coordinates and so
        // fits its rect().
        for (QWidget* child : home->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                EXPECT_TRUE(home->rect().contains(child->geometry()))
                    << child->metaObject()->className() << " cut by the home page";
            }
        }
        EXPECT_TRUE(m_dialog->rect().contains(home->geometry()));
        // The shortcuts are drawn whole inside their window.
        CHomeListWnd* shortcuts = static_cast<CHomePanelDlg*>(home)->ListWnd();
        // repaint() paints at once instead of queuing the work, so the item rectangles read below
        // belong to a finished drawing at the current size.
        shortcuts->repaint();
        for (const auto& [key, item] : shortcuts->Items()) {
            EXPECT_TRUE(shortcuts->rect().contains(item.rect))
                << "shortcut " << key << " cut at " << item.rect.x() << "," << item.rect.y();
        }
        EXPECT_GE(m_dialog->width(), 700) << "narrower than the home page's narrowest layout";
    }
}

// Opens the save dialog on a folder with one subfolder and one file, switches it to the detail
// view, and compares the type and date columns with the expected texts and with the width those
// texts need.
TEST_F(ShellLooksOnXTest, TheFileDialogSpeaksChineseAndShowsWholeDates) {
    LogInAndShow();
    const std::filesystem::path folder = m_folder.path() / "导出";
    std::filesystem::create_directories(folder / "月报");
    { std::ofstream(folder / "销售.xlsx") << "x"; }
    SaveFileRequest request;
    request.title = u"导出";
    request.proposedName = CString((folder / "货品.xlsx").u16string());
    // The filter is a list of text and pattern parts divided by bars, and a double bar ends it.
    request.filter = u"Excel 文件 (*.xlsx)|*.xlsx||";
    struct Row {
        const char* name;
        QString type;
    };
    const Row rows[] = {{"月报", QStringLiteral("文件夹")},
                        {"销售.xlsx", QStringLiteral("XLSX 文件")}};
    bool seen = false;
    // AskSaveFilePath does not return until the dialog is closed, so the checks are queued
    // beforehand and run in the dialog's own event loop. The flag seen tells afterwards that they
    // found a dialog at all.
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        seen = true;
        // The button and the view are found by the object names Qt gives them in its own file
        // dialog, so this works with Qt's dialog and not with one of the desktop.
        auto* detail = dialog->findChild<QToolButton*>(QStringLiteral("detailModeButton"));
        ASSERT_NE(nullptr, detail);
        QTest::mouseClick(detail, Qt::LeftButton);
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(nullptr, view);
        // Qt's file model reads the folder in the background, so the two entries may turn up some
        // time after the dialog does.
        ASSERT_TRUE(
            WaitForCondition([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            QModelIndex name;
            // Rows are looked up by name, because their order depends on how the view sorts. In
            // Qt's file model column 0 is the name, 2 the type and 3 the date of change.
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
                const QModelIndex at = view->model()->index(r, 0, view->rootIndex());
                if (at.data().toString() == QString::fromUtf8(row.name)) {
                    name = at;
                }
            }
            ASSERT_TRUE(name.isValid());
            EXPECT_EQ(row.type, name.siblingAtColumn(2).data().toString());
            // The column must hold the text and 8 pixels more: a text 60 wide needs a column of at
            // least 68.
            EXPECT_GE(view->columnWidth(2), view->fontMetrics().horizontalAdvance(row.type) + 8)
                << "the type is cut";
            const QString date = name.siblingAtColumn(3).data().toString();
            // Four digits for the year and two for every other part; a month or an hour written
            // without its leading zero fails.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$"))
                            .match(date)
                            .hasMatch())
                << date.toStdString();
            EXPECT_GE(view->columnWidth(3), view->fontMetrics().horizontalAdvance(date) + 8)
                << "the date is cut";
        }
        Shoot("file_dialog");
        // Ends the dialog's event loop. The cancel must come back as the empty path that is
        // checked after the call.
        dialog->reject();
    });
    EXPECT_TRUE(AskSaveFilePath(request, m_dialog.get()).IsEmpty());
    EXPECT_TRUE(seen) << "no file dialog";
}

TEST_F(ShellLooksOnXTest, TheTrayMenuHasAFrame) {
    LogInAndShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    QCursor::setPos(600, 400);
    bool seen = false;
    // OnTrayNotify stays in the menu's event loop until the menu closes, so the checks are queued
    // before the call and run while the menu is up.
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, menu);
        seen = true;
        const QImage shot = Shoot("tray_menu");
        const QRect at = menu->frameGeometry();
        // Each edge of the menu is a line darker than the menu's inside.
        const QColor inside = shot.pixelColor(at.center().x(), at.top() + at.height() / 2);
        const struct {
            const char* edge;
            QPoint point;
        } edges[] = {{"top", QPoint(at.center().x(), at.top())},
                     {"bottom", QPoint(at.center().x(), at.bottom())},
                     {"left", QPoint(at.left(), at.center().y())},
                     {"right", QPoint(at.right(), at.center().y())}};
        for (const auto& edge : edges) {
            const QColor colour = shot.pixelColor(edge.point);
            // Lightness runs from 0 to 255, and the edge must be more than 40 below the inside:
            // for an inside of 250 the edge may be 209 at most. The points at bottom() and right()
            // are the last row and column that still belong to the menu.
            EXPECT_LT(colour.lightness() + 40, inside.lightness())
                << edge.edge << " edge " << colour.name().toStdString() << " inside "
                << inside.name().toStdString();
        }
        // Lets OnTrayNotify return, so it comes after the picture has been taken and measured.
        menu->close();
    });
    m_dialog->OnTrayNotify(128, WM_TRAY_RBUTTONUP);
    EXPECT_TRUE(seen) << "no tray menu";
}
