// The main window dragged by its frame and top bar: a press whose release came at once (a
// touchpad tap), on a free point, a home-page link or a shortcut, never leaves the window
// following the pointer; a press held and moved drags or resizes it. Offscreen with Qt Test
// events, and with XTest under xvfb-run with openbox (ctest WindowDragTestX11), where the
// window manager would take over a move started after the button was already up.

#include "HomePanelTestSupport.h"
#ifdef LUMARO_HAVE_XTEST
#include "XTestPointer.h"
#endif

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#ifdef LUMARO_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace {

// Where a tap lands: a free point of the top bar, a link of 报表中心 or a shortcut.
enum class Target { TopBar, ReportLink, Shortcut };

struct TapCase {
    const char* name;
    Target target;
    bool opensPage;
};

const TapCase kTapCases[] = {
    {"a free point of the top bar", Target::TopBar, false},
    {"a link of the home page", Target::ReportLink, true},
    {"a shortcut of the home page", Target::Shortcut, true},
};

} // namespace

class WindowDragTest : public HomePanelTest {
protected:
    // A free point of the top bar, in the main window.
    QPoint TopBarPoint() const {
        const QPoint point(m_dialog->width() / 2 - 60, 14);
        EXPECT_EQ(nullptr, m_dialog->childAt(point)) << "the point is not free";
        return point;
    }

    // The target of the case as a widget and a point in it.
    std::pair<QWidget*, QPoint> Place(Target target) {
        switch (target) {
        case Target::TopBar:
            return {m_dialog.get(), TopBarPoint()};
        case Target::ReportLink: {
            CHomeReportWnd& report = *Home()->ReportWnd();
            Paint(report);
            return {&report, report.Items().at(0).rect.center()};
        }
        case Target::Shortcut: {
            CHomeListWnd& list = *Home()->ListWnd();
            Paint(list);
            return {&list, list.Items().at(0).rect.center()};
        }
        }
        return {nullptr, {}};
    }

    void BackHome() {
        QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {},
                          m_dialog->m_tabBar->HomeRect().center());
        Flush();
        Flush();
    }
};

TEST_F(WindowDragTest, ATapNeverDragsAndAHeldPressDragsOrResizes) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "on X the window manager places the window: the XTest case checks there";
    }
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        BackHome();
        const QRect before = m_dialog->geometry();
        const auto [widget, point] = Place(c.target);
        ASSERT_NE(nullptr, widget);
        QTest::mousePress(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
        Flush();
        Flush();
        // The pointer goes on without the button: the window stays where it was.
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(m_dialog.get(), TopBarPoint() + QPoint(30 * step, 20 * step));
        }
        Flush();
        EXPECT_EQ(before, m_dialog->geometry());
        EXPECT_EQ(c.opensPage, !Home()->isVisible());
    }

    // A press held on a home-page link and moved opens nothing and drags nothing.
    BackHome();
    {
        const QRect before = m_dialog->geometry();
        CHomeReportWnd& report = *Home()->ReportWnd();
        const auto [widget, point] = Place(Target::ReportLink);
        QTest::mousePress(widget, Qt::LeftButton, {}, point);
        QTest::mouseMove(widget, point + QPoint(40, 30));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point + QPoint(40, 30));
        Flush();
        EXPECT_EQ(before, m_dialog->geometry());
        EXPECT_TRUE(report.isVisible());
    }

    // Held and moved on the top bar the window follows; on the right border it widens.
    struct DragCase {
        const char* name;
        QPoint press; // in the window
        QPoint delta;
        QRect expected; // the height grows to the smallest size a resize allows
    };
    m_dialog->setGeometry(20, 10, 900, 640);
    Flush();
    const QRect start = m_dialog->geometry();
    const DragCase drags[] = {
        {"the top bar moves the window", TopBarPoint(), QPoint(50, 40), start.translated(50, 40)},
        {"the right border widens it", QPoint(start.width() - 1, start.height() / 2),
         QPoint(60, 25), start.translated(50, 40).adjusted(0, 0, 60, 0)},
    };
    for (const DragCase& d : drags) {
        SCOPED_TRACE(d.name);
        const QPoint global = m_dialog->mapToGlobal(d.press);
        QTest::mousePress(m_dialog.get(), Qt::LeftButton, {}, d.press);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(m_dialog.get(), m_dialog->mapFromGlobal(global + d.delta * step / 4));
        }
        const QPoint end = m_dialog->mapFromGlobal(global + d.delta);
        QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, {}, end);
        Flush();
        EXPECT_EQ(d.expected, m_dialog->geometry());
        // After the release the pointer moves alone.
        QTest::mouseMove(m_dialog.get(), end + QPoint(30, 30));
        Flush();
        EXPECT_EQ(d.expected, m_dialog->geometry());
    }
}

#ifdef LUMARO_HAVE_XTEST
namespace {

// The pointer of the X server, driven as a touchpad drives it: a tap is a press and release
// in the same instant.
class Pointer : public XTestPointer {
public:
    void Tap() { Click(); }
};

} // namespace

TEST_F(WindowDragTest, OnXATapLeavesTheWindowInPlaceAndTheNextClickReachesThePage) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "no X11 display: the offscreen test covers the window's own drag";
    }
    Pointer pointer;
    ASSERT_TRUE(pointer.Open());
    const QRect placed(60, 40, 900, 640);
    m_dialog->setGeometry(placed);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    ASSERT_TRUE(WaitForCondition([&]() { return m_dialog->geometry() == placed; }));
    m_dialog->activateWindow();
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        if (c.target == Target::TopBar) {
            m_dialog->OpenFunction(1, u"进货单查询"); // the tap must not bring the home page
            Flush();
            ASSERT_FALSE(Home()->isVisible());
        }
        ASSERT_TRUE(WaitForCondition([this]() { return m_dialog->isActiveWindow(); }));
        const QRect before = m_dialog->geometry();
        const auto [widget, point] = Place(c.target);
        ASSERT_NE(nullptr, widget);
        const QPoint at = widget->mapToGlobal(point);
        pointer.MoveTo(at);
        ASSERT_TRUE(WaitForCondition([&]() { return QCursor::pos() == at; }));
        pointer.Tap();
        // The pointer moves on to the tab bar's home tab and clicks it: it reaches the tab
        // bar (a window that followed the pointer would swallow the click).
        const QPoint home =
            m_dialog->m_tabBar->mapToGlobal(m_dialog->m_tabBar->HomeRect().center());
        if (c.opensPage) {
            EXPECT_TRUE(WaitForCondition([this]() { return !Home()->isVisible(); }));
        }
        for (int step = 1; step <= 5; ++step) {
            pointer.MoveTo(at + (home - at) * step / 5 + QPoint(0, step % 2 == 0 ? 30 : 0));
        }
        pointer.MoveTo(home);
        pointer.Tap();
        EXPECT_TRUE(WaitForCondition([this]() { return Home()->isVisible(); }))
            << "the click on the home tab did not reach it";
        EXPECT_EQ(before, m_dialog->geometry());
    }
}
#endif
