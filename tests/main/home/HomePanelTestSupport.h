#pragma once

// The home page on a logged-in main window: the function list and the stock warnings of
// the account set set up by the test, the router recorded (and passed on to the real one),
// the window sized so that the page area has a given size.

#include "AppItem.h"
#include "HomeHost.h"
#include "HomeListWnd.h"
#include "HomePanelDlg.h"
#include "HomeReportWnd.h"
#include "HomeToolsDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"

#include <QImage>
#include <QTest>

#include <string>
#include <vector>

struct RoutedCall {
    int source;
    CString name;
    int reserved;
};

struct FixtureApp {
    CString name;
    CString smallIcon;
    int isUse = 1;
};

class HomePanelTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        // Inside the offscreen screen, where pointer moves reach the window.
        m_dialog->move(0, 0);
        ASSERT_NE(nullptr, Home());
        Home()->Host().SetRouter([this](int source, const CString& name, int reserved) {
            m_calls.push_back(RoutedCall{source, name, reserved});
            m_dialog->OpenFunction(source, name, reserved);
        });
    }

    CHomePanelDlg* Home() { return qobject_cast<CHomePanelDlg*>(m_dialog->m_pHomeDlg); }
    CHomeToolsDlg& Strip() { return *Home()->ToolsDlg(); }

    // The main window sized for a page area of that size.
    void SizePageArea(int width, int height) {
        m_dialog->resize(width + 11, height + 110);
        Flush();
        ASSERT_EQ(QSize(width, height), m_dialog->PageArea().size());
    }

    // Table Func holds exactly these apps (no right code, in this order), loaded as the
    // main window loads them when the home page comes back.
    void SetApps(const std::vector<FixtureApp>& apps) {
        CppSQLite3DB& db = m_dialog->m_db;
        db.execDML(u"delete from Func");
        int order = 0;
        for (const FixtureApp& app : apps) {
            ++order;
            db.execDML(u"insert into Func (FuncId, FuncType, FuncName, SmallIcon, BigIcon, "
                       u"FuncStyle, FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
                       u"OrderNo) values ('900', '1', ?, ?, '', '1', 'F9000', '', 1, 0, 1, ?, ?)",
                       app.name, app.smallIcon, app.isUse, order);
        }
        m_dialog->LoadFunctionList();
        Home()->Refresh();
        Paint(Strip());
    }

    static std::vector<FixtureApp> NumberedApps(int count) {
        std::vector<FixtureApp> apps;
        for (int i = 1; i <= count; ++i) {
            CString name;
            name.Format(u"应用%02d", i);
            apps.push_back(FixtureApp{name, CString(u"F1030_S.bmp")});
        }
        return apps;
    }

    // count products of the account set beyond their limits (stock below zero).
    void SetStockWarnings(int count) {
        CppSQLite3DB& db = m_dialog->m_db;
        db.execDML(u"delete from ProductStock");
        for (int i = 1; i <= count; ++i) {
            db.execDML(u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
                       u"WarehouseName, UnitID, UnitName, CurStock, HighLimit, LowLimit) "
                       u"values (?, ?, 1, '默认仓库', 1, '个', -1, 0, 0)",
                       i, CString(u"货品") + CString(std::to_string(i)));
        }
    }

    // Paints the widget as the screen would, with the repaints it asks for.
    static QImage Paint(QWidget& widget) {
        widget.grab();
        QCoreApplication::processEvents();
        return widget.grab().toImage();
    }

    // Pixels of the area that are plainly red, as the warning count is drawn.
    static int RedPixels(const QImage& image, const QRect& area) {
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Red text blended into white: full red, the other two alike and far lower.
                const QColor colour = image.pixelColor(x, y);
                if (colour.red() > 200 && colour.red() - colour.green() > 60 &&
                    std::abs(colour.green() - colour.blue()) < 30) {
                    ++red;
                }
            }
        }
        return red;
    }

    // Pixels of the area darker than the light frame and backgrounds: drawn text.
    static int DarkPixels(const QImage& image, const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    ++dark;
                }
            }
        }
        return dark;
    }

    // Ticks of the slide timer, as the timer would deliver them.
    void Slide(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Strip().OnTimer(CHomeToolsDlg::kSlideTimer);
        }
    }

    bool HasTab(const CString& name) const {
        const std::vector<CString> names = m_dialog->m_tabBar->TabNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::vector<RoutedCall> m_calls;
};
