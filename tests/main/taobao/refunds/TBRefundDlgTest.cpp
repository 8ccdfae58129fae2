// "淘宝数据同步" → 同步退款信息 through the router on a real account set, offscreen, against
// the fake bridge on 127.0.0.1: the reading into blocks of four rows, cancelling it, closing
// while the bridge holds a page, the login asked for, the grid's editing rules, and refunds
// turned into sales returns by 退货 and 批量退货. The worker's pauses do not wait.

#include "TBRefundDlg.h"
#include "DatabaseDump.h"
#include "FakeBridgeRefunds.h"
#include "LogWatch.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "ModalTestSupport.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "Profile.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "TBFigureCheck.h"
#include "TBLoginDlg.h"
#include "TBRefundWorker.h"
#include "TBSyncDlg.h"
#include "WebSettings.h"
#include "WindowPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fake_refunds;

// SetUp hands this name to the main window; the page queries are expected to start with it as
// axaccount.
constexpr const char16_t* kAccount = u"acct7r";
using Dlg = CTBRefundDlg;

// Pauses that do not wait; the first pause of a reading may hold the bridge's next page.
class HookClock : public ITBClock {
public:
    // Answers at once with the present state of the event, so a cancel is still seen although no
    // time passes.
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override { return cancel.IsSet(); }
    void Pause(const CTBCancelEvent& /*cancel*/, int ms) override {
        asked.push_back(ms);
        if (onPause) {
            // The hook is taken out and cleared before it runs, so it fires for one pause only,
            // and a hook that sets a new one does not have it wiped afterwards.
            std::function<void()> once = onPause;
            onPause = nullptr;
            once();
        }
    }
    std::function<void()> onPause;
    // The lengths asked for, in order. The test compares them after the dialog has closed, when no
    // reading is adding to them.
    std::vector<int> asked;
};

// Each test queues replies at the fake bridge, opens the dialog with RunPage and works on it
// inside the callback through real mouse and key events. Results are checked on three sides: the
// grid and the status texts, the requests the bridge received, and the tables of the account set.
// Message boxes are answered by a CScriptedMsgBox, which has to exist before the action that
// raises one.
class TBRefundDlgTest : public MainWindowTest {
protected:
    // The bridge runs before the settings point at it, and they do so before the login. The
    // account name is needed because a reading without one asks for a login instead. Zero decimals
    // make the quantities whole numbers, which the editing tests rely on.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(WaitForQuickSearchLists());
        m_dialog->SetTBAccount(kAccount);
        m_dialog->m_nCountDecimal = 0;
    }
    // A test that stopped midway may have left a page held, so it is released before the main
    // window goes. The bridge stops last, so that requests still running while the window closes
    // find it there.
    void TearDown() override {
        m_bridge.Release();
        MainWindowTest::TearDown();
        m_bridge.Stop();
    }

    // Opens the refund dialog with the hub's button; drive works on it, then it is closed.
    void RunPage(const std::function<void(Dlg&)>& drive) {
        m_dialog->OpenFunction(1, u"淘宝数据同步");
        auto* hub = qobject_cast<CTBSyncDlg*>(m_dialog->FindTabWindow(u"淘宝数据同步"));
        ASSERT_NE(hub, nullptr);
        bool seen = false;
        // Set up before the click, because the click opens a modal dialog and returns when that
        // dialog has closed. The test body therefore runs inside the dialog's own event loop.
        ModalDriver<Dlg> driver([&](Dlg& page) {
            seen = true;
            // Set before drive starts a reading, so that no reading waits for real time.
            page.SetClock(&m_clock);
            drive(page);
            // Some tests close the dialog themselves; a second click on the hidden button would
            // fail in Click.
            if (page.isVisible()) {
                Click(page, IDC_TBR_CLOSE_PAGE);
            }
        });
        QTest::mouseClick(hub->TextButton(CTBSyncDlg::ActionRefunds), Qt::LeftButton);
        // Without this, a dialog that did not open would pass the test with none of its checks
        // run.
        EXPECT_TRUE(seen);
    }

    // Requires a visible control, since a click sent to a hidden one would prove nothing. The
    // assertions end this helper, not the test that called it.
    static void Click(Dlg& page, int id) {
        QWidget* control = page.Control(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isVisible()) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    // 读取退款, then the reading's end.
    static void Read(Dlg& page) {
        // Connected before the click, so the signal cannot slip by. The wait keeps the event loop
        // running, which lets the worker's pages reach the dialog.
        QSignalSpy finished(&page, &Dlg::ReadingFinished);
        Click(page, IDC_TBR_READ);
        ASSERT_TRUE(finished.wait(20000));
    }

    // The cells are drawn by an item view inside the grid; mouse events go to its viewport and
    // keys to the view.
    static QAbstractItemView* View(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>();
    }
    static QPoint CellCentre(CSpreadGrid* grid, int col, int row) {
        // The cell is scrolled into sight first and the events are processed, since the rectangle
        // is right only after the scrolling. It is in the grid's coordinates and is mapped to the
        // viewport, which receives the click.
        grid->ShowCell(col, row);
        QApplication::processEvents();
        return View(grid)->viewport()->mapFrom(grid, grid->GetCellRect(col, row).center());
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        QTest::mouseClick(View(grid)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CellCentre(grid, col, row));
        QApplication::processEvents();
    }
    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        // The point is taken once and used for both events. A plain click comes first, as it does
        // when a user double-clicks, so the single-click handling runs here too.
        const QPoint at = CellCentre(grid, col, row);
        QTest::mouseClick(View(grid)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(View(grid)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // Clicks the quantity cell and types over it; the editor stays open.
    static void TypeQuantity(CSpreadGrid* grid, int row, const QString& text) {
        ClickCell(grid, Dlg::ColQuantity, row);
        // The first key opens the editor, and select-all with Backspace then clears it, so an
        // empty text really leaves the cell empty. The value is taken over when a later click
        // leaves the cell.
        QTest::keyClick(View(grid), Qt::Key_0);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor on the quantity";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }
    static std::string Cell(Dlg& page, int col, int row) {
        return CStringOf(page.Grid()->GetText(col, row)).ToUtf8();
    }
    // Column first, then row, in the order of the grid's own calls.
    static std::pair<int, int> Active(Dlg& page) {
        return {page.Grid()->GetActiveCol(), page.Grid()->GetActiveRow()};
    }

    size_t RefundRequests() { return m_bridge.RequestsTo(kRefundsPath).size(); }
    int Count(const CString& sql) { return m_dialog->m_db.execScalar(sql); }
    CString Setting(const char16_t* key) {
        return m_dialog->m_sysBll.GetSysSettingForCString(m_dialog->m_db, key, u"");
    }
    // A refund whose member is replaced by the value.
    static std::string RefundWith(const std::string& id, const std::string& key,
                                  const std::string& value) {
        // The new member is added as a quoted string, and the key is passed as well so that the
        // default member is left out and the name does not occur twice.
        return Refund(id, ",\"" + key + "\":\"" + value + "\"", key);
    }

    FakeTaobaoBridge m_bridge;
    HookClock m_clock;
    LogWatch m_log;
};

TEST_F(TBRefundDlgTest, FivePagesOfRefundsFillFiveBlocksAndGrowTheGrid) {
    // Each page states a total of 5. With two refunds to a page that takes three requests, the
    // last holding a single refund.
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("5", {Refund("1"), Refund("2")}),
                                         RefundPage("5", {Refund("3"), Refund("4")}),
                                         RefundPage("5", {Refund("5")})});
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Lumaro-淘宝退款单信息"));
        EXPECT_EQ(page.Grid()->GetMaxRows(), Dlg::kInitialRows);
        EXPECT_EQ(page.LastSyncText(), CString()) << "never converted";
        EXPECT_FALSE(page.Control(IDC_TBR_CANCEL_READ)->isVisible());
        Read(page);
        EXPECT_EQ(page.Msg1Text().ToUtf8(), "完成读取！已读取5条“已完成”退款单");
        EXPECT_FALSE(page.Control(IDC_TBR_CANCEL_READ)->isVisible());
        EXPECT_FALSE(page.Control(IDC_TBR_MSG2)->isVisible());
        EXPECT_TRUE(page.Control(IDC_TBR_READ)->isEnabled());
        EXPECT_TRUE(page.Control(IDC_TBR_BATCH)->isEnabled());
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "请修改退货数量！");
        // A fifth refund grows the 19 rows to 20; block 5 holds rows 17 to 20.
        EXPECT_EQ(page.Grid()->GetMaxRows(), 20);
        EXPECT_EQ(page.Blocks(), 5);
        // Block n starts at row 4n - 3 and ends with its item row 4n: 4 × 5 - 3 = 17 and 4 × 5 =
        // 20.
        EXPECT_EQ(Cell(page, Dlg::ColNumber, 17), "5");
        EXPECT_EQ(Cell(page, Dlg::ColNumIid, 17),
                  "买家昵称：买家乙, 退款单号：5, 订单号：T5, 物流公司：圆通速递，物流单号：YT5");
        EXPECT_EQ(Cell(page, Dlg::ColNumIid, 18), "退款原因：不喜欢 ");
        EXPECT_EQ(Cell(page, Dlg::ColNumIid, 19), "退款说明：颜色不对 ");
        EXPECT_EQ(CStringOf(page.Grid()->GetDisplayText(Dlg::ColAction, 17)).ToUtf8(), "退货");
        // Columns count from 1, hence col - 1 as the index. The amount is 50.00 × 2, and the last
        // entry is the refund id, which a conversion needs.
        const std::vector<std::string> item = {"701",    "羊毛围巾", "50.00", "2",
                                               "100.00", "80.00",    "",      "5"};
        for (int col = Dlg::ColNumIid; col <= Dlg::ColRefundID; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(Cell(page, col, 20), item[col - 1]);
        }
        EXPECT_TRUE(page.Grid()->IsColHidden(Dlg::ColNumIid));
        EXPECT_TRUE(page.Grid()->IsColHidden(Dlg::ColRefundID));
        // The block's colours: blue heads, the item row grey.
        EXPECT_EQ(page.Grid()->GetForeColor(Dlg::ColNumIid, 17),
                  CSpreadGrid::ColorFromRef(0xA50000));
        EXPECT_EQ(page.Grid()->GetBackColor(Dlg::ColTitle, 20),
                  CSpreadGrid::ColorFromRef(0xF0F0F0));
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColQuantity), 5));
    });
    std::vector<std::string> pages;
    for (const auto& request : m_bridge.RequestsTo(kRefundsPath)) {
        pages.push_back(request.query);
    }
    // The whole query is compared, so the order of the parameters counts as well as their values;
    // the two dates are sent empty.
    const std::string head = "axaccount=acct7r&format=json&status=SUCCESS&start_modified=&"
                             "end_modified=&page_no=";
    EXPECT_EQ(pages, (std::vector<std::string>{head + "1&page_size=2", head + "2&page_size=2",
                                               head + "3&page_size=2"}));
    // Three pages need two pauses: one before the second page and one before the third, with none
    // after the last.
    EXPECT_EQ(m_clock.asked, (std::vector<int>{200, 200}));
    EXPECT_EQ(Count(u"select count(*) from net_tbrefund"), 5);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(TBRefundDlgTest, NoRefundsAndAConvertedOneListNothing) {
    CScriptedMsgBox boxes;
    m_bridge.SetReply(kRefundsPath, RefundPage("0", {}));
    RunPage([&](Dlg& page) {
        Read(page);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption.ToUtf8(), "Lumaro");
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "没有退货单!");
        EXPECT_FALSE(page.Control(IDC_TBR_BATCH)->isEnabled());
        EXPECT_EQ(page.Blocks(), 0);
        EXPECT_EQ(page.Msg1Text().ToUtf8(), "完成读取！已读取0条“已完成”退款单");

        // A refund turned into a bill before is neither listed nor stored again.
        m_bridge.SetReply(kRefundsPath, RefundPage("2", {Refund("8"), Refund("9")}));
        Read(page);
        // The first reading stored both refunds. Marking 8 as converted here makes the second
        // reading of the same reply leave it out and move 9 up to the first block.
        m_dialog->m_db.execDML(u"update net_tbrefund set local_status='1', "
                               u"local_billcode='XSD-OLD' where refund_id='8'");
        Read(page);
        EXPECT_EQ(page.Blocks(), 1);
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "9");
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 8), "");
        EXPECT_EQ(Cell(page, Dlg::ColNumIid, 5), "") << "the earlier block is cleared";
        EXPECT_EQ(CStringOf(page.Grid()->GetDisplayText(Dlg::ColAction, 5)).ToUtf8(), "");
        EXPECT_TRUE(page.Control(IDC_TBR_BATCH)->isEnabled());
    });
    // Storing the refund afresh would have lost the code of its bill.
    EXPECT_EQ(m_dialog->m_db.execScalarStr(
                  u"select local_billcode from net_tbrefund where refund_id='8'"),
              CString(u"XSD-OLD"));
}

// Hostile replies: nested too deep, and refunds that would take money in or return a
// negative line. Nothing is listed or stored, and the dialog reads on.
TEST_F(TBRefundDlgTest, HostileRepliesListAndStoreNothing) {
    // The brackets are balanced, so the text is well formed and its depth alone is at issue. A
    // reader that calls itself for each level could run out of stack at 100,000.
    auto nested = [](int depth) {
        return "{\"refunds_receive_get_response\":" + std::string(depth, '[') +
               std::string(depth, ']') + "}";
    };
    const std::string refused = "该退款单没有读取。";
    struct Case {
        const char* name;
        std::string reply;
        std::string box; // empty: no box of the refund's own
    };
    const std::vector<Case> cases = {
        {"nested 1,001 levels", nested(1001), ""},
        {"nested 100,000 levels", nested(100000), ""},
        {"negative refund", RefundPage("1", {RefundWith("5", "refund_fee", "-80.00")}),
         "退款单5的数据有误：实退金额不能为负数！" + refused},
        {"refund no number", RefundPage("1", {RefundWith("5", "refund_fee", "nan")}),
         "退款单5的数据有误：实退金额无效，请输入正确的数字！" + refused},
        {"negative price", RefundPage("1", {RefundWith("5", "price", "-50.00")}),
         "退款单5的数据有误：单价不能为负数！" + refused},
        {"negative quantity", RefundPage("1", {RefundWith("5", "num", "-2")}),
         "退款单5的数据有误：数量不能为负数！" + refused},
    };
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        // All cases run in one dialog, so each also shows that the refusal before it left the
        // dialog able to read.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_bridge.SetReply(kRefundsPath, c.reply);
            const std::string before = DumpDatabase(m_dialog->m_db);
            // The calls add up over the cases, so the new box is found at the count taken before
            // the reading.
            const size_t shown = boxes.Calls().size();
            Read(page);
            EXPECT_TRUE(page.isVisible());
            EXPECT_EQ(page.Blocks(), 0);
            // Compared inside EXPECT_TRUE, which keeps two whole dumps out of the output when they
            // differ.
            EXPECT_TRUE(DumpDatabase(m_dialog->m_db) == before) << "the account set changed";
            if (!c.box.empty()) {
                ASSERT_EQ(boxes.Calls().size(), shown + 1);
                EXPECT_EQ(boxes.Calls()[shown].text.ToUtf8(), c.box);
            }
        }
        // A sound refund is still read and listed.
        m_bridge.SetReply(kRefundsPath, RefundPage("1", {Refund("6")}));
        Read(page);
        EXPECT_EQ(page.Blocks(), 1);
    });
    EXPECT_EQ(Count(u"select count(*) from net_tbrefund"), 1);
}

// A return whose figures went wrong in the grid is refused before anything is posted.
TEST(TBRefundFigureTest, FiguresOfTheWrongSignAreRefused) {
    struct Case {
        const char16_t* fee;
        const char16_t* price;
        const char16_t* num;
        const char* fault;
    };
    // Empty texts and "false" count as no fault. A single cent below zero is enough for a refusal.
    // "inf" is refused as no number, while 1e400 is a number but beyond what a double holds, about
    // 1.8e308, and gets the range message.
    const Case cases[] = {
        {u"80.00", u"50.00", u"2", ""},
        {u"", u"false", u"", ""},
        {u"-80.00", u"50.00", u"2", "实退金额不能为负数！"},
        {u"80.00", u"-0.01", u"2", "单价不能为负数！"},
        {u"80.00", u"50.00", u"-1", "数量不能为负数！"},
        {u"inf", u"50.00", u"1", "实退金额无效，请输入正确的数字！"},
        {u"1e400", u"50.00", u"1", "实退金额超出范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(TBRefundFault(c.fee, c.price, c.num).ToUtf8(), c.fault);
    }
}

TEST_F(TBRefundDlgTest, AnUnreadableBridgeIsToldApartFromNoRefunds) {
    const std::string unreadable = "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!";
    struct Case {
        const char* name;
        bool down;
        std::string reply;
        std::string box;
        std::string msg1;
    };
    // A bridge that is down and one that sends garbage end alike: the same text in the box and in
    // the status line. An empty list is a proper answer and gets texts of its own.
    const std::vector<Case> cases = {
        {"down", true, "", unreadable, unreadable},
        {"garbage", false, "<html>502 Bad Gateway</html>", unreadable, unreadable},
        {"no refunds", false, RefundPage("0", {}), "没有退货单!",
         "完成读取！已读取0条“已完成”退款单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with the bridge down leaves the settings pointing at nothing, so each case starts
        // by pointing them back.
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply(kRefundsPath, c.reply);
        if (c.down) {
            ASSERT_TRUE(FakeTaobaoBridge::PointSettingsAtNothing());
        }
        CScriptedMsgBox boxes;
        RunPage([&](Dlg& page) {
            Read(page);
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), c.box);
            EXPECT_EQ(page.Msg1Text().ToUtf8(), c.msg1);
            EXPECT_FALSE(page.Control(IDC_TBR_BATCH)->isEnabled());
            EXPECT_EQ(page.Blocks(), 0);
        });
        EXPECT_EQ(Count(u"select count(*) from net_tbrefund"), 0);
    }
}

TEST_F(TBRefundDlgTest, CancelNoGoesOnAndYesStopsBeforeTheThirdPage) {
    const std::vector<std::string> replies = {RefundPage("5", {Refund("1"), Refund("2")}),
                                              RefundPage("5", {Refund("3"), Refund("4")}),
                                              RefundPage("5", {Refund("5")})};
    // The answers are used up in order: the first round of the loop gets the refusal, the second
    // the consent.
    CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL, MSGBOX_RESULT_OK});
    RunPage([&](Dlg& page) {
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(confirm ? "Yes" : "No");
            // The requests are counted for each round; left over from the first, they would
            // satisfy the wait for two at once.
            m_bridge.ClearRequests();
            m_bridge.QueueReplies(kRefundsPath, replies);
            // The first pause lies between page one and page two. Page one has been answered by
            // then, so holding the bridge now stops page two and gives a steady moment for
            // pressing cancel.
            m_clock.onPause = [this] { m_bridge.Hold(kRefundsPath); };
            QSignalSpy finished(&page, &Dlg::ReadingFinished);
            Click(page, IDC_TBR_READ);
            ASSERT_TRUE(QTest::qWaitFor([&] { return RefundRequests() == 2; }, 10000));
            EXPECT_TRUE(page.IsReading());
            EXPECT_FALSE(page.Control(IDC_TBR_READ)->isEnabled());
            EXPECT_TRUE(page.Control(IDC_TBR_MSG2)->isVisible());
            Click(page, IDC_TBR_CANCEL_READ);
            ASSERT_EQ(boxes.Calls().size(), confirm ? 2u : 1u);
            EXPECT_EQ(boxes.Calls().back().caption.ToUtf8(), "提示信息");
            EXPECT_EQ(boxes.Calls().back().text.ToUtf8(),
                      "正在读取淘宝网店中的数据，是否确认需求读取操作?");
            if (confirm) {
                EXPECT_EQ(page.Msg1Text().ToUtf8(), "正在取消读取数据，请稍后...");
                EXPECT_FALSE(page.Control(IDC_TBR_CANCEL_READ)->isEnabled());
            }
            // Page two is answered in both rounds and its refunds are listed. After a consent the
            // reading stops there, with 2 requests and 4 blocks; otherwise page three follows,
            // with 3 requests and 5 blocks.
            m_bridge.Release();
            ASSERT_TRUE(finished.wait(20000));
            EXPECT_EQ(RefundRequests(), confirm ? 2u : 3u);
            EXPECT_EQ(page.Msg1Text().ToUtf8(), confirm ? "部分信息已读取！已读取4条“已完成”退款单"
                                                        : "完成读取！已读取5条“已完成”退款单");
            EXPECT_EQ(page.Blocks(), confirm ? 4 : 5);
            EXPECT_TRUE(page.Control(IDC_TBR_READ)->isEnabled());
            EXPECT_FALSE(page.Control(IDC_TBR_CANCEL_READ)->isVisible());
        }
    });
}

TEST_F(TBRefundDlgTest, ClosingWhileTheBridgeHoldsPageTwoEndsTheWorkerFirst) {
    // The held request ends by its time-out.
    WritePrivateProfileString(CWebSettings::kSection, u"HttpIdleTimeout", u"600",
                              CWebSettings::GetIniPath());
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("6", {Refund("1"), Refund("2")}),
                                         RefundPage("6", {Refund("3"), Refund("4")})});
    m_clock.onPause = [this] { m_bridge.Hold(kRefundsPath); };
    CScriptedMsgBox boxes;
    // These live outside the callback because the dialog is destroyed after the callback has
    // returned. The QPointer turns null when the worker is deleted, so it can be asked at any
    // time.
    QPointer<CTBRefundWorker> worker;
    std::atomic<bool> endedFirst{false};
    bool destroyed = false;
    RunPage([&](Dlg& page) {
        Click(page, IDC_TBR_READ);
        ASSERT_TRUE(QTest::qWaitFor([&] { return RefundRequests() == 2; }, 10000));
        worker = page.Worker();
        ASSERT_FALSE(worker.isNull());
        // Checked at the moment the dialog goes: the worker has to be finished or deleted by then,
        // or it could still report to a dialog that no longer exists.
        QObject::connect(&page, &QObject::destroyed, [&] {
            destroyed = true;
            endedFirst = worker.isNull() || worker->isFinished();
        });
        // This test does not release the held page before closing, so the worker has to get out of
        // the request without an answer.
        Click(page, IDC_TBR_CLOSE_PAGE);
        EXPECT_FALSE(page.isVisible());
    });
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(endedFirst) << "the worker outlived the dialog";
    EXPECT_EQ(RefundRequests(), 2u);
    // Gives the event loop time to carry out a deletion that is still pending.
    QTest::qWait(50);
    EXPECT_TRUE(worker.isNull()) << "the worker deletes itself once it ended";
}

TEST_F(TBRefundDlgTest, AMissingLoginIsOfferedBeforeAnythingIsCleared) {
    m_bridge.SetReply(kRefundsPath, RefundPage("1", {Refund("1")}));
    CScriptedMsgBox boxes({MSGBOX_RESULT_CLOSED, MSGBOX_RESULT_OK});
    bool loginShown = false;
    RunPage([&](Dlg& page) {
        Read(page);
        ASSERT_EQ(page.Blocks(), 1);
        // An empty account name is what makes the next reading ask for a login. The requests are
        // cleared so that the final count shows whether one was sent without it.
        m_dialog->SetTBAccount(CString());
        m_bridge.ClearRequests();
        // Closed with the title-bar button: the dialog stays, idle, its grid as it was.
        Click(page, IDC_TBR_READ);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption.ToUtf8(), "Qutavo");
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(),
                  "很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!");
        EXPECT_EQ(boxes.Calls()[0].iconKind, 16);
        EXPECT_TRUE(page.isVisible());
        EXPECT_FALSE(page.IsReading());
        EXPECT_TRUE(page.Control(IDC_TBR_READ)->isEnabled());
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "1");
        // OK: the bridge login (shop information first), then the dialog closes.
        ModalDriver<CTBLoginDlg> login([&](CTBLoginDlg& dialog) {
            loginShown = true;
            EXPECT_EQ(dialog.PendingAction(), CTBSyncDlg::ActionShopInfo);
            // The login is left without being completed, and the refund dialog closes all the
            // same.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        Click(page, IDC_TBR_READ);
        EXPECT_FALSE(page.isVisible());
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "1");
    });
    EXPECT_TRUE(loginShown);
    EXPECT_EQ(RefundRequests(), 0u);
}

TEST_F(TBRefundDlgTest, TheGridTakesOnlyTheQuantityOfAListedRefund) {
    // The default quantity is 2, so both blocks start at 2 × 12.5 = 25.00.
    m_bridge.SetReply(kRefundsPath, RefundPage("2", {RefundWith("1", "price", "12.5"),
                                                     RefundWith("2", "price", "12.5")}));
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        Read(page);
        CSpreadGrid* grid = page.Grid();
        EXPECT_EQ(Cell(page, Dlg::ColAmount, 4), "25.00");
        // Row headers below the blocks are numbered on.
        EXPECT_EQ(Cell(page, Dlg::ColNumber, 9), "3");
        EXPECT_EQ(Cell(page, Dlg::ColNumber, 10), "4");
        struct Case {
            const char* name;
            int col;
            int row;
            int activeCol;
        };
        // A click keeps the active cell on the quantity of an item row alone. Elsewhere the active
        // cell goes to the hidden refund id column of the clicked row, where no typing can start,
        // while the highlight follows to any row, even an empty one.
        const Case clicks[] = {
            {"quantity of an item row", Dlg::ColQuantity, 4, Dlg::ColQuantity},
            {"title of an item row", Dlg::ColTitle, 8, Dlg::ColRefundID},
            {"quantity of a header row", Dlg::ColQuantity, 5, Dlg::ColRefundID},
            {"an empty row", Dlg::ColQuantity, 12, Dlg::ColRefundID},
        };
        for (const Case& c : clicks) {
            SCOPED_TRACE(c.name);
            ClickCell(grid, c.col, c.row);
            EXPECT_EQ(Active(page), std::make_pair(c.activeCol, c.row));
            EXPECT_EQ(page.HighlightedRow(), c.row);
            EXPECT_EQ(grid->GetBackColor(Dlg::ColPrice, c.row),
                      CSpreadGrid::ColorFromRef(0xFFEBE1));
        }
        // The block colours come back on a row no longer highlighted.
        EXPECT_EQ(grid->GetBackColor(Dlg::ColPrice, 4), CSpreadGrid::ColorFromRef(0xF0F0F0));
        // A double click always parks the active cell in the hidden column.
        DoubleClickCell(grid, Dlg::ColQuantity, 8);
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColRefundID), 8));
        // Typing 3 and leaving: 3 × 12.5.
        TypeQuantity(grid, 4, QStringLiteral("3"));
        // The click on another cell ends the editing and brings the new amount.
        ClickCell(grid, Dlg::ColTitle, 3);
        EXPECT_EQ(Cell(page, Dlg::ColAmount, 4), "37.50");
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColRefundID), 3));
        // Zero is refused as well: it stays 0 and is not taken as the least quantity.
        TypeQuantity(grid, 4, QStringLiteral("0"));
        ClickCell(grid, Dlg::ColTitle, 2);
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "请输入大于0的整数！");
        // The click went to row 2, but the refused quantity takes the active cell back to row 4.
        // The amount stays at the last accepted figure, 3 × 12.5 = 37.50.
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColQuantity), 4));
        EXPECT_EQ(Cell(page, Dlg::ColQuantity, 4), "0");
        EXPECT_EQ(Cell(page, Dlg::ColAmount, 4), "37.50");
        // A valid quantity has to be put back first, or the refused cell would go on drawing the
        // active cell to itself.
        TypeQuantity(grid, 4, QStringLiteral("3"));
        ClickCell(grid, Dlg::ColTitle, 3);
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColRefundID), 3));
        // The next refusal shows the same words, so the old hint is taken away to make sure that a
        // new one is seen.
        page.Balloon()->HideHint();
        // Emptied: the hint, the cell keeps the focus, the amount stays.
        TypeQuantity(grid, 8, QString());
        ClickCell(grid, Dlg::ColTitle, 2);
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "请输入大于0的整数！");
        {
            // The hint stands at its cell, not past the whole grid.
            const QRect local = grid->GetCellRect(Dlg::ColQuantity, 8);
            // The balloon is placed in screen coordinates, so the cell is mapped to them before
            // the two are compared.
            const QRect cell(grid->mapToGlobal(local.topLeft()), local.size());
            const QRect shown = page.Balloon()->ShownPlace().window;
            EXPECT_FALSE(shown.intersects(cell));
            // One of the two differences is negative, depending on the side the balloon stands on.
            // With a cell from 100 to 120 and a balloon from 125 to 160 they are 5 and -60, so the
            // gap is 5.
            const int gap = std::max(shown.top() - cell.bottom(), cell.top() - shown.bottom());
            EXPECT_LE(gap, 12) << "cell " << cell.top() << ", balloon " << shown.top();
        }
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColQuantity), 8));
        EXPECT_EQ(Cell(page, Dlg::ColAmount, 8), "25.00");
        // Text cells take no typing.
        ClickCell(grid, Dlg::ColTitle, 4);
        QTest::keyClicks(View(grid), QStringLiteral("99"));
        EXPECT_EQ(Cell(page, Dlg::ColTitle, 4), "羊毛围巾");
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "1");
        // Esc does not close the dialog.
        QTest::keyClick(&page, Qt::Key_Escape);
        EXPECT_TRUE(page.isVisible());
    });
}

TEST_F(TBRefundDlgTest, OneReturnByItsButtonWithTheQuantityChanged) {
    m_bridge.SetReply(kRefundsPath, RefundPage("2", {Refund("1"), Refund("2")}));
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        Read(page);
        CSpreadGrid* grid = page.Grid();
        TypeQuantity(grid, 4, QStringLiteral("1"));
        ClickCell(grid, Dlg::ColTitle, 2);
        EXPECT_EQ(Cell(page, Dlg::ColAmount, 4), "50.00");
        // The button is in the first row of the block, while the quantity and the refund id it
        // works with are three rows below, in the item row.
        ClickCell(grid, Dlg::ColAction, 1);
        EXPECT_EQ(Cell(page, Dlg::ColAction, 1), "OK");
        // The emptied id marks the block as done: a second press and the batch both pass over it,
        // and its quantity is closed to typing.
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "");
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "操作成功，该单已经生成Lumaro的退货单！");
        EXPECT_EQ(Count(u"select count(*) from SaleBills where BillType='4'"), 1);
        // Pressed again: nothing more.
        ClickCell(grid, Dlg::ColAction, 1);
        EXPECT_EQ(Count(u"select count(*) from SaleBills where BillType='4'"), 1);
        // The converted quantity takes no more input.
        ClickCell(grid, Dlg::ColQuantity, 4);
        QTest::keyClick(View(grid), Qt::Key_7);
        EXPECT_EQ(Cell(page, Dlg::ColQuantity, 4), "1");
        // The batch finds only the other refund.
        Click(page, IDC_TBR_BATCH);
        // One refund was left and it succeeded, so the batch reports no failure and uses the
        // congratulation.
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "恭喜，淘宝退款单数据同步成功！");
        EXPECT_EQ(Cell(page, Dlg::ColAction, 5), "OK");
    });
    // Quantity 1 of 50.00 with 80.00 refunded: -50.00, -80.00 after discount and paid, 160 %.
    EXPECT_EQ(Count(u"select count(*) from SaleBills where BillType='4' and "
                    u"abs(BillAmount+50)<1e-6 and abs(DiscountAmount+80)<1e-6 and "
                    u"abs(GetAmount+80)<1e-6 and abs(DiscountRate-1.6)<1e-6"),
              1);
    EXPECT_EQ(Count(u"select count(*) from net_tbrefund where local_status='1'"), 2);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(TBRefundDlgTest, ButtonFailuresShowInTheirBlock) {
    m_bridge.SetReply(kRefundsPath, RefundPage("2", {Refund("1"), Refund("2")}));
    CScriptedMsgBox boxes;
    // The posting shows its refusal through the program's message box, as the program does.
    const MessageBoxHook previous = SetMessageBoxHook({});
    // Sends the program's own boxes to the scripted one, so that the refusal can be counted and no
    // real box waits for an answer.
    InstallMsgBoxAsPlatformMessageBox();
    RunPage([&](Dlg& page) {
        Read(page);
        CSpreadGrid* grid = page.Grid();
        // The posting refused: its own text shown once, the block says why.
        FailStatements(m_dialog->m_db, u"insert", u"SaleBills");
        ClickCell(grid, Dlg::ColAction, 1);
        // Lifted at once, because the second block has to be able to post its bill further down.
        StopFailingStatements(m_dialog->m_db);
        EXPECT_EQ(Cell(page, Dlg::ColAction, 1), "错误:生成退货单失败");
        EXPECT_EQ(boxes.Calls().size(), 1u);
        // A failed block keeps its refund id, so its button can be pressed again.
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 4), "1");
        // A database error: logged, shown in the block, and the dialog goes on.
        m_dialog->m_db.execDML(u"alter table net_tbrefund rename to net_tbrefund_away");
        ClickCell(grid, Dlg::ColAction, 5);
        // Named back at once, so that the second press of the same button finds its row again.
        m_dialog->m_db.execDML(u"alter table net_tbrefund_away rename to net_tbrefund");
        // rfind from position 0 asks whether the text starts with the prefix. What follows is the
        // database's own message, so just a part of it is looked for.
        EXPECT_EQ(Cell(page, Dlg::ColAction, 5).rfind("错误:", 0), 0u);
        EXPECT_NE(Cell(page, Dlg::ColAction, 5).find("no such table"), std::string::npos);
        EXPECT_TRUE(m_log.Logged(u"CreateRefundBill 异常:"));
        // Once mended, the same button converts.
        ClickCell(grid, Dlg::ColAction, 5);
        EXPECT_EQ(Cell(page, Dlg::ColAction, 5), "OK");
        // A quantity below 0.1 is refused at the cell.
        TypeQuantity(grid, 4, QString());
        ClickCell(grid, Dlg::ColAction, 1);
        // These are not the words shown on leaving an empty quantity, so the answer comes from the
        // button's own check. Nothing is posted.
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "请输入大于1的数值！");
        EXPECT_EQ(Active(page), std::make_pair(int(Dlg::ColQuantity), 4));
    });
    // The hook is shared by the whole process; tests that run later need the one that was in place
    // before.
    SetMessageBoxHook(previous);
    EXPECT_EQ(Count(u"select count(*) from SaleBills where BillType='4'"), 1);
    // The refused posting is the single failure that opens a box; the database error and the
    // quantity are reported in the grid and by the balloon.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(TBRefundDlgTest, BatchOfThreeWithOneStoredRowGone) {
    // The total of 3 takes two pages, and the blocks end at rows 4, 8 and 12.
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("3", {Refund("1"), Refund("2")}),
                                         RefundPage("3", {Refund("3")})});
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        // Nothing listed yet: 0 and 0, and no time stored.
        Click(page, IDC_TBR_BATCH);
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "淘宝退款单数据同步成功0条，失败0！");
        EXPECT_EQ(page.LastSyncText(), CString());
        EXPECT_EQ(Setting(u"TBRefundLastUpdate"), CString());
        Read(page);
        // The row is removed from the account set but stays in the grid, which shows that a
        // conversion depends on the stored refund and not on what is listed.
        m_dialog->m_db.execDML(u"delete from net_tbrefund where refund_id='2'");
        Click(page, IDC_TBR_BATCH);
        EXPECT_EQ(page.Balloon()->ShownText().ToUtf8(), "淘宝退款单数据同步成功2条，失败1！");
        EXPECT_EQ(Cell(page, Dlg::ColAction, 1), "OK");
        EXPECT_EQ(Cell(page, Dlg::ColAction, 5), "错误:退货单不存在");
        EXPECT_EQ(Cell(page, Dlg::ColAction, 9), "OK");
        // The failed refund keeps its id and can be tried again; the converted one has lost it.
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 8), "2");
        EXPECT_EQ(Cell(page, Dlg::ColRefundID, 12), "");
        const CString stored = Setting(u"TBRefundLastUpdate");
        EXPECT_EQ(stored.GetLength(), 19);
        // The line in the dialog is made from the stored setting, so the two have to agree to the
        // second.
        EXPECT_EQ(page.LastSyncText(), CString(u"最后一次同步时间 ：") + stored);
    });
    // The last listed was posted first.
    EXPECT_EQ(m_dialog->m_db.execScalarStr(
                  u"select group_concat(refund_id, ',') from (select refund_id from net_tbrefund "
                  u"where local_status='1' order by local_billcode)"),
              CString(u"3,1"));
    EXPECT_EQ(Count(u"select count(*) from SaleBills where BillType='4'"), 2);
    // The next opening shows the time.
    const CString stored = Setting(u"TBRefundLastUpdate");
    // Nothing is read or converted this time, so the line has to come from the stored setting.
    RunPage([&](Dlg& page) {
        EXPECT_EQ(page.LastSyncText(), CString(u"最后一次同步时间 ：") + stored);
    });
}

TEST_F(TBRefundDlgTest, ScreenshotWithTwoBlocks) {
    m_bridge.SetReply(kRefundsPath,
                      RefundPage("2", {Refund("2026110301"),
                                       RefundWith("2026110302", "title", "真丝方巾 90cm 礼盒装")}));
    CScriptedMsgBox boxes;
    RunPage([&](Dlg& page) {
        Read(page);
        // Puts the highlight on the first item row, so that the picture shows it beside the plain
        // colours of the second block.
        ClickCell(page.Grid(), Dlg::ColQuantity, 4);
        QTest::qWait(100);
        const QImage shot = window_pictures::Shown(page);
        // An unpainted window would be one flat colour or largely black; the number of colours and
        // the share of dark points rule out both.
        EXPECT_GT(window_pictures::Colours(shot), 8);
        EXPECT_LT(window_pictures::DarkShare(shot), 0.2);
        EXPECT_TRUE(window_pictures::SaveGrab(&page, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                                              QStringLiteral("tb_refunds.png")));
        // The grid lies between the status lines and the buttons, the buttons side by side.
        const QRect grid = page.Grid()->geometry();
        // Compares the edges of neighbours, so the check holds for any size of the dialog as long
        // as nothing overlaps.
        EXPECT_GE(grid.top(), page.Control(IDC_TBR_READ)->geometry().bottom());
        EXPECT_LT(grid.bottom(), page.Control(IDC_TBR_BATCH)->geometry().top());
        EXPECT_LE(page.Control(IDC_TBR_BATCH)->geometry().right(),
                  page.Control(IDC_TBR_CLOSE_PAGE)->geometry().left());
        EXPECT_LE(page.Control(IDC_TBR_LAST_SYNC)->geometry().right(),
                  page.Control(IDC_TBR_BATCH)->geometry().left());
    });
}

} // namespace
