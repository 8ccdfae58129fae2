/*
 * Drives the app centre of a main window in tests and reads back what it shows and stores. A test
 * logs in first, then fills table Func through the window's own database, opens the centre and
 * looks at its tiles or at the table. The helpers share m_dialog, and Flush follows each user-like
 * step.
 */
#pragma once

// The app centre opened through the router on a logged-in main window, over apps of table
// Func set up by the test.

#include "AppCenterDlg.h"
#include "AppItem.h"
#include "AppItemDlg.h"
#include "AppListDlg.h"
#include "CoolScrollBar.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "SkinBtn.h"

#include <QTest>

struct FixtureFunc {
    CString code{};
    CString name{};
    CString type = u"1";
    int isApply = 0;
    int isUse = 0;
    CString resCode{};
    CString smallIcon{};
    double price = 0;
    double rating = 5;
    int comments = 0;
};

class AppCentreTest : public MainWindowTest {
protected:
    // A failed assertion leaves only this helper: the caller carries on with a window that was not
    // shown.
    void LogInAndShow(int userIndex = kOwnerIndex) {
        ASSERT_TRUE(LogIn(userIndex));
        m_dialog->resize(CAWMainDlg::DefaultWidth, CAWMainDlg::DefaultHeight);
        m_dialog->show();
        m_dialog->move(0, 0);
        Flush();
    }

    // Table Func holds exactly these apps, in this order.
    void SetFuncs(const std::vector<FixtureFunc>& funcs) {
        CppSQLite3DB& db = m_dialog->m_db;
        db.execDML(u"delete from Func");
        int order = 0;
        for (const FixtureFunc& func : funcs) {
            // The arguments must follow the order of the question marks. The rows share FuncId
            // 900, so FuncCode is what tells them apart.
            db.execDML(u"insert into Func (FuncId, FuncType, FuncName, SmallIcon, BigIcon, "
                       u"FuncStyle, FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
                       u"OrderNo, Price, Rating, TotalComments, ReleaseDate, \"Desc\") "
                       u"values ('900', ?, ?, ?, '', '1', ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, "
                       u"'2026-12-01', '一个应用')",
                       func.type, func.name, func.smallIcon, func.code, func.resCode, func.isApply,
                       func.isUse, ++order, func.price, func.rating, func.comments);
        }
    }

    // Null when no tab has that title or its window is of another class.
    CAppCenterDlg* OpenCentre(int source = 4) {
        m_dialog->OpenFunction(source, u"应用中心");
        Flush();
        return qobject_cast<CAppCenterDlg*>(m_dialog->m_tabBar->FindTabWindow(u"应用中心"));
    }

    static void Click(QWidget* widget) {
        ASSERT_NE(nullptr, widget);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Flush();
    }

    static CAppItemDlg* TileOf(CAppListDlg* list, const CString& name) {
        for (CAppItemDlg* tile : list->Tiles()) {
            if (tile->Item() != nullptr && tile->Item()->FuncName == name) {
                return tile;
            }
        }
        return nullptr;
    }

    // Reads the item of each tile unchecked, so the list must hold no tile without one; TileOf
    // skips such tiles.
    static std::vector<CString> Names(CAppListDlg* list) {
        std::vector<CString> names;
        for (CAppItemDlg* tile : list->Tiles()) {
            names.push_back(tile->Item()->FuncName);
        }
        return names;
    }

    // The aggregate yields a row even when no app has the code, so a missing app reads as -1. The
    // column name is spliced in because SQL cannot bind names.
    int Flag(const CString& code, const char16_t* column) {
        return m_dialog->m_db.execScalar(
            CString(u"select ifnull(max(") + column + u"), -1) from Func where FuncCode=?", code);
    }
};
