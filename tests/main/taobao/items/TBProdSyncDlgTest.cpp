// "淘宝数据同步" → 同步商品信息 through the router on a real account set, offscreen, against
// the fake bridge on 127.0.0.1: the view states, a read, links typed into the grid, the sync,
// cancelling a read, a failed link, and every edit refused while a worker runs. The page's
// workers run on a clock that does not wait.

#include "TBProdSyncDlg.h"
#include "FakeBridgeItems.h"
#include "GrapRadioBox.h"
#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "TBSyncDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <sqlite3.h>
#include <string>

namespace {

using namespace fake_items;

// Returns at once from both waits, so the page's workers run without delay; a cancel that is set
// is still reported.
class NoWaitClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override { return cancel.IsSet(); }
    void Pause(const CTBCancelEvent& /*cancel*/, int /*ms*/) override {}
};

class TBProdSyncDlgTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        // These replies fix the row numbers used in the tests: rows 1 and 2 are the two SKUs of
        // item 101, row 3 is item 102 and row 4 is item 201 from the warehouse. That makes four
        // rows, but two items on sale and one in stock.
        m_bridge.SetReply(kOnSalePath,
                          Page(2, {Item("101", "外套", "W", {{"s1", "颜色:红"}, {"s2", "颜色:蓝"}}),
                                   Item("102", "围巾", "S9", {})}));
        m_bridge.SetReply(kInStockPath, Page(1, {Item("201", "帽子", "H", {})}));
        ASSERT_TRUE(LogIn());
        m_dialog->SetTBAccount(u"acct-1");
    }

    // May return null after a recorded failure, because a function with a return value cannot use
    // ASSERT; RunPage checks for it.
    CTBSyncDlg* OpenHub() {
        m_dialog->OpenFunction(1, u"淘宝数据同步");
        auto* hub = qobject_cast<CTBSyncDlg*>(m_dialog->FindTabWindow(u"淘宝数据同步"));
        EXPECT_NE(hub, nullptr);
        if (hub != nullptr) {
            hub->SetLoggedIn(true);
        }
        return hub;
    }

    // Opens the item page with the hub's button; drive works on it, then it is closed.
    void RunPage(const std::function<void(CTBProdSyncDlg&)>& drive) {
        CTBSyncDlg* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        // The driver has to exist before the click that opens the page: Seen() is asked right
        // after mouseClick, so the page is opened, driven and closed within that one call.
        ModalDriver<CTBProdSyncDlg> driver([&](CTBProdSyncDlg& page) {
            // Set before drive starts a worker, so that worker already runs on the clock without
            // waits.
            page.SetClock(&m_clock);
            drive(page);
            // A running page refuses to close, so the close button is only tried on an idle page
            // that is still open.
            if (page.isVisible() && !page.IsRunning()) {
                Click(page, IDC_TBP_CLOSE);
                EXPECT_FALSE(page.isVisible());
            }
        });
        QTest::mouseClick(hub->PictureButton(CTBSyncDlg::ActionItems), Qt::LeftButton);
        // If the page never came up, none of the checks in drive ran, and without this line the
        // test would pass all the same.
        EXPECT_TRUE(driver.Seen());
    }

    // Insists that the control is shown, so that a test cannot use a button the user does not see
    // in that state. A failed check leaves only this helper, and the calling test goes on.
    static void Click(CTBProdSyncDlg& page, int id) {
        QWidget* control = page.Control(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isVisible()) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // Clicks the main button and waits until the worker it starts has ended.
    static void RunMainAction(CTBProdSyncDlg& page) {
        // The spy comes before the click, since it records only signals sent after it is made.
        QSignalSpy finished(&page, &CTBProdSyncDlg::WorkerFinished);
        Click(page, IDC_TBP_MAIN);
        ASSERT_TRUE(finished.wait(20000));
    }

    // Qt's item views take mouse events on their viewport, not on the view itself.
    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }

    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        // The cell is scrolled into view and the pending events are handled first, because its
        // rectangle is taken from the current layout.
        grid->ShowCell(col, row);
        QApplication::processEvents();
        QWidget* viewport = Viewport(grid);
        // GetCellRect is in the grid's coordinates; the click needs those of the viewport.
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }

    // Clicks into the cell and types the text over what it holds; leaves the editor open.
    static void TypeInto(CSpreadGrid* grid, int col, int row, const QString& text) {
        ClickCell(grid, col, row);
        if (!grid->IsEditing()) {
            grid->SetEditMode(true);
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor on the cell";
        editor->selectAll();
        for (const QChar ch : text) {
            // The character travels as the event's text with key code 0. A line edit inserts that
            // text, so no key code has to be found for the character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &release);
        }
    }

    static std::string Cell(CTBProdSyncDlg& page, int col, int row) {
        return CStringOf(page.Grid()->GetText(col, row)).ToUtf8();
    }

    // The page gave the main window's busy flag back: it is free within a moment (the main
    // window's own workers may hold it briefly).
    bool BusyFreeSoon() {
        // At most 500 rounds of 10 ms, about 5 seconds; qWait keeps handling events meanwhile, so
        // work queued for the main thread can finish.
        for (int wait = 0; wait < 500 && m_dialog->m_bBusy.load(); ++wait) {
            QTest::qWait(10);
        }
        return !m_dialog->m_bBusy.load();
    }

    CString Setting(const char16_t* key) {
        return m_dialog->m_sysBll.GetSysSettingForCString(m_dialog->m_db, key, u"");
    }

    FakeTaobaoBridge m_bridge;
    NoWaitClock m_clock;
};

// The view states as these tests meet them: 0 is the first use, 1 an opening with a stored sync
// time, 2 a running read, 3 a read that has ended, 5 a running sync and 6 a sync that has ended.
TEST_F(TBProdSyncDlgTest, FirstUseReadsAndSyncsAndTheNextOpeningShowsTheTime) {
    CScriptedMsgBox boxes;
    RunPage([&](CTBProdSyncDlg& page) {
        EXPECT_EQ(page.ViewState(), 0);
        EXPECT_EQ(page.StatusText().ToUtf8(),
                  "欢迎使用淘宝数据同步功能，点击右边按钮开始读取同步信息。");
        EXPECT_EQ(page.Grid()->GetMaxRows(), CTBProdSyncDlg::kEmptyRows);
        RunMainAction(page);
        EXPECT_EQ(page.ViewState(), 3);
        EXPECT_EQ(page.StatusText().ToUtf8(), "完成读取！其中销售中的2条，仓库中1条。");
        EXPECT_EQ(CStringOf(static_cast<QPushButton*>(page.Control(IDC_TBP_MAIN))->text()),
                  CString(u"同步至数据库"));
        EXPECT_TRUE(page.Control(IDC_TBP_COPY)->isVisible());
        // The four rows read take the place of blank ones, so the row count does not grow.
        EXPECT_EQ(page.Grid()->GetMaxRows(), CTBProdSyncDlg::kEmptyRows);
        EXPECT_EQ(Cell(page, TBColOuterId, 1), "W-1");
        EXPECT_EQ(Cell(page, TBColTitle, 2), "外套 颜色:蓝 101");
        EXPECT_EQ(Cell(page, TBColState, 4), "仓库中");
        // The same button now starts the sync, as its text above says.
        RunMainAction(page);
        EXPECT_EQ(page.ViewState(), 6);
        EXPECT_EQ(
            page.StatusText().ToUtf8(),
            "同步成功！本次您共同步了3条淘宝商品信息到数据库中,其中销售中的2条，仓库中的1条。");
        EXPECT_EQ(CStringOf(static_cast<QPushButton*>(page.Control(IDC_TBP_BACK))->text()),
                  CString(u"返回"));
        // Unnamed rows became products named and coded after the shop's data.
        EXPECT_EQ(Cell(page, TBColName, 1), "外套 颜色:红 101");
        EXPECT_EQ(Cell(page, TBColCode, 1), "W-1");
        EXPECT_EQ(Cell(page, TBColSync, 3), "已关联");
    });
    // One link for each of the four grid rows, although the status counts three items.
    EXPECT_EQ(m_dialog->m_db.execScalar(u"select count(*) from net_tbprodqtv"), 4);
    EXPECT_EQ(m_dialog->m_db.execScalar(u"select count(*) from net_tbprod"), 4);
    const CString stored = Setting(u"TBProdLastUpdate");
    EXPECT_EQ(stored.GetLength(), 19);
    EXPECT_TRUE(BusyFreeSoon());
    // The quick-search lists know the new products at once.
    CStringArray found;
    m_dialog->SearchProdListCache(u"围巾", 10, found, CString());
    EXPECT_EQ(found.GetSize(), 1);
    EXPECT_TRUE(boxes.Calls().empty());

    RunPage([&](CTBProdSyncDlg& page) {
        EXPECT_EQ(page.ViewState(), 1);
        EXPECT_EQ(page.StatusText(), CString(u"上一次同步淘宝商品信息时间为：") + stored);
        // With a stored time the range has to be chosen first; the main button stays off until
        // then.
        EXPECT_FALSE(page.Control(IDC_TBP_MAIN)->isEnabled());
        QTest::qWait(150); // the range radios show a moment later
        Click(page, IDC_TBP_RECENT);
        EXPECT_TRUE(page.Control(IDC_TBP_MAIN)->isEnabled());
        // The recent range reads from the last sync on. The full range has an empty start time,
        // which the query below carries as "start_modified=&".
        EXPECT_EQ(page.StartModified(), stored);
        Click(page, IDC_TBP_ALL);
        EXPECT_TRUE(page.StartModified().IsEmpty());
        // Empties the list of the first read, so entry 0 below belongs to this one.
        m_bridge.ClearRequests();
        RunMainAction(page);
        ASSERT_FALSE(m_bridge.RequestsTo(kOnSalePath).empty());
        EXPECT_NE(m_bridge.RequestsTo(kOnSalePath)[0].query.find("start_modified=&"),
                  std::string::npos);
        // Linked rows show their products as linked.
        EXPECT_EQ(Cell(page, TBColSync, 1), "已关联");
        EXPECT_EQ(Cell(page, TBColName, 3), "围巾 102");
    });
}

TEST_F(TBProdSyncDlgTest, LinksTypedIntoTheGridAreSynced) {
    NewProduct(m_dialog->m_db, u"红外套", u"P100", 0, 1);
    CScriptedMsgBox boxes;
    RunPage([&](CTBProdSyncDlg& page) {
        RunMainAction(page);
        CSpreadGrid* grid = page.Grid();
        // A local product's code in row 1: leaving the cell fills name and state.
        TypeInto(grid, TBColCode, 1, QStringLiteral("P100"));
        // Clicking another cell is what ends the edit and makes the page apply the rule for
        // leaving a code cell.
        ClickCell(grid, TBColTitle, 3);
        EXPECT_EQ(Cell(page, TBColName, 1), "红外套");
        EXPECT_EQ(Cell(page, TBColSync, 1), "未关联");
        // The same code in row 2 copies row 1's product; Enter goes on to the next row.
        TypeInto(grid, TBColCode, 2, QStringLiteral("P100"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Cell(page, TBColName, 2), "红外套");
        EXPECT_EQ(grid->GetActiveRow(), 3);
        EXPECT_EQ(grid->GetActiveCol(), TBColCode);
        // Down from the last row goes to row 1.
        grid->SetActiveCell(TBColCode, grid->GetMaxRows());
        QTest::keyClick(grid->findChild<QAbstractItemView*>(), Qt::Key_Down);
        EXPECT_EQ(grid->GetActiveRow(), 1);
        RunMainAction(page);
        EXPECT_EQ(page.ViewState(), 6);
    });
    // Both SKU rows of item 101 point to the typed product, and the check after this one shows
    // that no product was made from the shop's title 外套.
    EXPECT_EQ(m_dialog->m_db.execScalar(
                  u"select count(*) from net_tbprodqtv q join Products p on p.ProductID=q.prodid "
                  u"where p.ProductName='红外套' and q.num_iid='101'"),
              2);
    EXPECT_EQ(m_dialog->m_db.execScalar(u"select count(*) from Products where ProductName like "
                                        u"'外套%'"),
              0);
}

// A local product coded with the item's outer id and named after one variant: only that
// variant's row offers it; 同步至数据库 links the other variant to a product of its own.
TEST_F(TBProdSyncDlgTest, AVariantIsNotOfferedAnotherVariantsProduct) {
    // The name is exactly the text the page builds for variant z1 from title, properties and
    // num_iid, while the item's code HU is shared by both variants. A match by code alone would
    // offer the product to z2 too.
    const int red = NewProduct(m_dialog->m_db, u"紫砂壶 泥料:朱泥 301", u"HU", 0, 1);
    m_bridge.SetReply(kOnSalePath, Page(1, {Item("301", "紫砂壶", "HU",
                                                 {{"z1", "泥料:朱泥"}, {"z2", "泥料:段泥"}})}));
    m_bridge.SetReply(kInStockPath, NoItems());
    CScriptedMsgBox boxes;
    RunPage([&](CTBProdSyncDlg& page) {
        RunMainAction(page);
        EXPECT_EQ(Cell(page, TBColName, 1), "紫砂壶 泥料:朱泥 301");
        EXPECT_EQ(Cell(page, TBColSync, 1), "未关联");
        EXPECT_EQ(Cell(page, TBColName, 2), "");
        EXPECT_EQ(Cell(page, TBColCode, 2), "");
        EXPECT_EQ(Cell(page, TBColSync, 2), "");
        RunMainAction(page);
        EXPECT_EQ(page.ViewState(), 6);
        EXPECT_EQ(Cell(page, TBColName, 2), "紫砂壶 泥料:段泥 301");
        EXPECT_EQ(Cell(page, TBColSync, 2), "已关联");
    });
    CppSQLite3DB& db = m_dialog->m_db;
    EXPECT_EQ(db.execScalar(u"select prodid from net_tbprodqtv where sku_id='z1'"), red);
    // z2 must get a ProductID of its own, and the name check below shows that this product was
    // made from the variant's own title.
    const int other = db.execScalar(u"select prodid from net_tbprodqtv where sku_id='z2'");
    EXPECT_NE(other, red);
    EXPECT_EQ(db.execScalarStr(CString(u"select ProductName from Products where ProductID=") +
                               CString(std::to_string(other).c_str())),
              CString(u"紫砂壶 泥料:段泥 301"));
}

TEST_F(TBProdSyncDlgTest, NothingCanBeEditedOrClosedWhileAReadRuns) {
    // The OK answers the question that the cancel button raises.
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    // The reply for the items on sale is kept back until Release(), so the read stays running for
    // as long as the checks below need.
    m_bridge.Hold(kOnSalePath);
    RunPage([&](CTBProdSyncDlg& page) {
        QSignalSpy finished(&page, &CTBProdSyncDlg::WorkerFinished);
        Click(page, IDC_TBP_MAIN);
        // The read starts once the main window's busy flag is free.
        for (int wait = 0; wait < 500 && !page.IsRunning(); ++wait) {
            QTest::qWait(10);
        }
        EXPECT_EQ(page.ViewState(), 2);
        EXPECT_TRUE(page.IsRunning());
        EXPECT_TRUE(m_dialog->m_bBusy.load());
        // Typing into a cell, the copy link and the close box change nothing.
        ClickCell(page.Grid(), TBColCode, 1);
        // The keys have to go somewhere even if the refused click left no widget with the focus;
        // then the grid's view takes them.
        QWidget* typed = QApplication::focusWidget() != nullptr
                             ? QApplication::focusWidget()
                             : page.Grid()->findChild<QAbstractItemView*>();
        QTest::keyClicks(typed, QStringLiteral("P1"));
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(Cell(page, TBColCode, 1), "");
        Click(page, IDC_TBP_CLOSE);
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "正在处理商品信息，请稍后关闭");
        // Cancelling asks, then the read ends with what it has and skips the warehouse.
        Click(page, IDC_TBP_CANCEL_READ);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(),
                  "正在读取淘宝网店中的数据，是否确认需求读取操作?");
        EXPECT_EQ(page.StatusText().ToUtf8(), "正在取消读取数据，请稍后...");
        // Released only after the cancel, so the reply comes to a read that is already cancelled;
        // its two items are not counted, and the status shows 0.
        m_bridge.Release();
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(page.ViewState(), 3);
        EXPECT_EQ(page.StatusText().ToUtf8(), "部分信息已读取！其中销售中的0条，仓库中0条。");
        EXPECT_FALSE(page.IsRunning());
        EXPECT_TRUE(BusyFreeSoon());
    });
    EXPECT_TRUE(m_bridge.RequestsTo(kInStockPath).empty());
}

TEST_F(TBProdSyncDlgTest, AMissingLoginIsAskedForAndNothingIsRead) {
    m_dialog->SetTBAccount(CString());
    CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
    RunPage([&](CTBProdSyncDlg& page) {
        Click(page, IDC_TBP_MAIN);
        // The question comes up a moment after the click, so it is waited for, up to about 5
        // seconds.
        for (int wait = 0; wait < 500 && boxes.Calls().empty(); ++wait) {
            QTest::qWait(10);
        }
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(),
                  "很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录!");
        EXPECT_FALSE(page.IsRunning());
        // Cancelling the login leaves the page open as it was, in its first state and with the
        // busy flag given back.
        EXPECT_EQ(page.ViewState(), 0);
        EXPECT_TRUE(page.isVisible());
        EXPECT_TRUE(BusyFreeSoon());
    });
    EXPECT_TRUE(m_bridge.RequestsTo(kOnSalePath).empty());
}

TEST_F(TBProdSyncDlgTest, AFailedLinkIsShownAndTheLastSyncTimeStays) {
    // With a stored time the page opens in state 1, and the last check can see whether the sync
    // changed it.
    m_dialog->m_sysBll.UpdateSysSetting(m_dialog->m_db, u"TBProdLastUpdate",
                                        u"2026-01-01 08:00:00");
    // Fails only the link of item 102, which is row 3; the warehouse item in row 4 must still be
    // linked after it.
    m_dialog->m_db.execDML(u"create trigger fail_link before insert on net_tbprodqtv when "
                           u"new.num_iid='102' begin select raise(abort, 'injected'); end;");
    CScriptedMsgBox boxes;
    RunPage([&](CTBProdSyncDlg& page) {
        EXPECT_EQ(page.ViewState(), 1);
        QTest::qWait(150);
        Click(page, IDC_TBP_ALL);
        // The first run reads, the second syncs.
        RunMainAction(page);
        RunMainAction(page);
        EXPECT_EQ(page.ViewState(), 6);
        EXPECT_EQ(Cell(page, TBColSync, 3), "同步失败");
        EXPECT_EQ(Cell(page, TBColSync, 4), "已关联");
        EXPECT_EQ(page.FailedCount(), 1);
        EXPECT_NE(page.StatusText().Find(u"其中1条商品信息同步失败"), -1)
            << page.StatusText().ToUtf8();
    });
    // A sync with a failed row does not move the time on, so a later read of the recent range
    // still starts at the old time.
    EXPECT_EQ(Setting(u"TBProdLastUpdate"), CString(u"2026-01-01 08:00:00"));
}

TEST_F(TBProdSyncDlgTest, AnUnreadableBridgeIsToldApartFromAnEmptyShop) {
    const std::string unreadable = "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!";
    struct Case {
        const char* name;
        bool down;
        std::string reply;
        std::vector<std::string> boxes;
        std::string status;
    };
    // The first two cases differ in how the bridge fails, by not answering or by answering
    // something that is no JSON, yet look the same to the user; an empty shop is a successful read
    // with counts of 0 and no box.
    const std::vector<Case> cases = {
        {"down", true, "", {unreadable}, unreadable},
        {"garbage", false, "<html>502 Bad Gateway</html>", {unreadable}, unreadable},
        {"an empty shop", false, NoItems(), {}, "完成读取！其中销售中的0条，仓库中0条。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in every round, because the first case leaves the settings pointing at nothing.
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply(kOnSalePath, c.reply);
        m_bridge.SetReply(kInStockPath, c.reply);
        if (c.down) {
            ASSERT_TRUE(FakeTaobaoBridge::PointSettingsAtNothing());
        }
        CScriptedMsgBox boxes;
        RunPage([&](CTBProdSyncDlg& page) {
            RunMainAction(page);
            EXPECT_EQ(page.StatusText().ToUtf8(), c.status);
            EXPECT_EQ(page.ViewState(), 3);
        });
        std::vector<std::string> texts;
        for (const MsgBoxRequest& box : boxes.Calls()) {
            texts.push_back(box.text.ToUtf8());
            EXPECT_EQ(box.iconKind, MSGBOX_ICON_HINT);
        }
        // Both lists are unreadable in the failing cases, but the box is shown once, not once per
        // list.
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(m_dialog->m_db.execScalar(u"select count(*) from net_tbprod"), 0);
        EXPECT_TRUE(BusyFreeSoon());
    }
}

TEST_F(TBProdSyncDlgTest, TheReadAndTheSyncShowTheWaitCursor) {
    // Qt's override cursor applies to the whole application and is null when none is set.
    const auto waitCursor = [] {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    };
    m_bridge.Hold(kOnSalePath);
    RunPage([&](CTBProdSyncDlg& page) {
        EXPECT_FALSE(waitCursor());
        QSignalSpy finished(&page, &CTBProdSyncDlg::WorkerFinished);
        Click(page, IDC_TBP_MAIN);
        // A request at the bridge proves that the worker is reading; the held reply keeps it there
        // while the cursor is checked.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !m_bridge.RequestsTo(kOnSalePath).empty(); }, 10000));
        EXPECT_TRUE(waitCursor());
        m_bridge.Release();
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_FALSE(waitCursor());

        // The sync waits on a lock of the account set held here, showing the wait cursor.
        ASSERT_TRUE(BusyFreeSoon());
        // A second connection to the same database file, since a SQLite lock only holds up other
        // connections than its own.
        CppSQLite3DB other;
        other.open(CString::FromUtf8(sqlite3_db_filename(m_dialog->m_db.handle(), "main")));
        // Takes the write lock at once, without waiting for a first write, so the sync started
        // below cannot write until the rollback.
        other.execDML(u"begin immediate");
        Click(page, IDC_TBP_MAIN);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.IsRunning(); }, 5000));
        EXPECT_EQ(page.ViewState(), 5);
        EXPECT_TRUE(waitCursor());
        // Gives up the lock and changes nothing, so the waiting sync can go on.
        other.execDML(u"rollback");
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(page.ViewState(), 6);
        EXPECT_FALSE(waitCursor());
    });
    // The sync that had to wait still linked all four rows.
    EXPECT_EQ(m_dialog->m_db.execScalar(u"select count(*) from net_tbprodqtv"), 4);
}

TEST_F(TBProdSyncDlgTest, ScreenshotAfterARead) {
    CScriptedMsgBox boxes;
    RunPage([&](CTBProdSyncDlg& page) {
        RunMainAction(page);
        ClickCell(page.Grid(), TBColCode, 2);
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        QString file = QStringLiteral("tb_prod_sync.png");
        // The variable lets another run keep its picture beside the usual one: _b turns the name
        // into tb_prod_sync_b.png.
        const QByteArray suffix = qgetenv("LUMARO_SCREENSHOT_SUFFIX");
        if (!suffix.isEmpty()) {
            file.replace(QStringLiteral(".png"), QString::fromUtf8(suffix) + ".png");
        }
        const QImage shot = page.grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + file));
        // The grid sits under the status lines and above the buttons.
        EXPECT_GE(page.Grid()->geometry().top(), page.Control(IDC_TBP_MSG1)->geometry().bottom());
        EXPECT_LT(page.Grid()->geometry().bottom(), page.Control(IDC_TBP_SAVE)->geometry().top());
        EXPECT_LE(page.Control(IDC_TBP_SAVE)->geometry().right(),
                  page.Control(IDC_TBP_CLOSE_PAGE)->geometry().left());
    });
}

} // namespace
