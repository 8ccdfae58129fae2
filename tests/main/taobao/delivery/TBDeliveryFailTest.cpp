// The confirmation's failures: refused or unreadable bridge replies store nothing and make
// no bill; a bill that cannot be made leaves the dialog open and the counters as they were;
// the company list downloaded once when empty, replaced by the refresh.

#include "TBDeliveryTestSupport.h"

#include "ShopBuilders.h"
#include "WindowPictures.h"

#include <QCursor>
#include <QTimer>

namespace delivery_test {
namespace {

// Drives the delivery dialog against a fake bridge and checks what a run that goes wrong leaves
// behind. Each test sets the bridge replies or the stored rows first, then calls Deliver, whose
// callback fills and confirms the open dialog. The results are read back from the message boxes,
// the bridge's request log and the database. Tables, counters and the request log carry over from
// one run to the next within a test, so baselines are taken just before the run they belong to and
// compared after it.
class TBDeliveryFailTest : public TBDeliveryTest {
protected:
    // What a refused confirmation must leave as it was.
    std::string Kept() {
        // Joins the values into one string, so a single comparison before and after a run covers
        // them all. The district and the sender address are the two fields ConfirmChanged edits,
        // so a value stored too early shows up here.
        return Text(u"select group_concat(sender_name||sender_city||sender_address) from "
                    u"net_tbaddress")
                   .ToUtf8() +
               "|" +
               Text(u"select group_concat(receiver_district||companycode||outerid||local_status)"
                    u" from net_tbbillmain")
                   .ToUtf8() +
               "|" + std::to_string(Int(u"select count(*) from SaleBills")) + "|" +
               std::to_string(Int(u"select count(*) from Account")) + "|" +
               std::to_string(Counter(u"XSD")) + "|" + std::to_string(Counter(u"SZD"));
    }
    void ConfirmChanged(Dlg& dlg) {
        // Changes that a refused run must not store.
        EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_BUYER_DISTRICT), QStringLiteral("越秀区")));
        // Together with the district this gives the run one receiver change and one sender change;
        // without real edits an unwanted store would write the same values again and go unnoticed.
        Retype(dlg.Edit(Dlg::IDC_SELLER_ADDRESS), QStringLiteral("新地址"));
        CompleteLogistics(dlg);
        Click(dlg.Button(Dlg::IDC_CONFIRM));
    }
};

TEST_F(TBDeliveryFailTest, RefusedOrUnreadableRepliesStoreNothing) {
    // One round of the table: the two replies to serve, and the requests and message that must
    // result. The first four cases fail at the receiver update and so expect no delivery request;
    // the other five pass it and expect both.
    struct Case {
        const char* name;
        std::string receiverReply;
        std::string deliveryReply;
        std::vector<std::string> paths; // the requests that arrive
        const char16_t* box;            // empty: no message
    };
    const Case cases[] = {
        {"receiver update refused",
         Error("15", "Remote service error", "该订单不能修改地址"),
         Delivered(false),
         {kReceiverPath},
         u"该订单不能修改地址"},
        {"receiver refused without subMsg",
         Error("27", "Invalid session", ""),
         Delivered(false),
         {kReceiverPath},
         u"Invalid session"},
        {"receiver reply null", "", Delivered(false), {kReceiverPath}, u""},
        {"receiver reply no JSON", "Offline", Delivered(false), {kReceiverPath}, u""},
        {"delivery refused",
         ReceiverUpdated("1001"),
         Error("15", "Remote", "运单号不符合规则"),
         {kReceiverPath, kDeliveryPath},
         u"运单号不符合规则"},
        {"delivery not successful",
         ReceiverUpdated("1001"),
         Delivered(false, "false"),
         {kReceiverPath, kDeliveryPath},
         u"淘宝网没有确认这次发货，请稍后再试！"},
        {"delivery reply null", ReceiverUpdated("1001"), "", {kReceiverPath, kDeliveryPath}, u""},
        {"delivery of the other kind",
         ReceiverUpdated("1001"),
         Delivered(true),
         {kReceiverPath, kDeliveryPath},
         u"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
        {"delivery without shipping",
         ReceiverUpdated("1001"),
         "{\"logistics_online_send_response\":{}}",
         {kReceiverPath, kDeliveryPath},
         u"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both replies are set in every round, since a reply from the round before would otherwise
        // still be served.
        m_bridge.SetReply(kReceiverPath, c.receiverReply);
        m_bridge.SetReply(kDeliveryPath, c.deliveryReply);
        // The request log grows over the whole test, so this marks where the round begins. The
        // four receiver cases add one request each, so the mark of "delivery refused" is four
        // higher than that of the first case.
        const size_t sent = m_bridge.Requests().size();
        const std::string before = Kept();
        // Declared inside the loop so that the calls counted below belong to this round only.
        CScriptedMsgBox boxes;
        const Outcome outcome = Deliver([this](Dlg& dlg) { ConfirmChanged(dlg); });
        EXPECT_TRUE(outcome.leftOpen);
        EXPECT_FALSE(outcome.billed);
        std::vector<std::string> paths = Paths();
        // Cuts off the requests of earlier rounds; what remains must match in number and in order,
        // receiver before delivery.
        paths.erase(paths.begin(), paths.begin() + static_cast<long>(sent));
        EXPECT_EQ(c.paths, paths);
        if (*c.box == u'\0') {
            EXPECT_TRUE(boxes.Calls().empty());
        } else {
            // An ASSERT, because the next line reads element 0; on a wrong count the test ends
            // here and the remaining cases do not run.
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(CString(c.box), boxes.Calls()[0].text);
        }
        EXPECT_EQ(before, Kept());
        // The count reported for the fixture's one two-line order is still 2, so the order stays
        // on the list and can be delivered later.
        EXPECT_EQ(2, Listed());
    }
}

TEST_F(TBDeliveryFailTest, ASlowBridgeKeepsTheDialogAliveAndDropsClicksMeanwhile) {
    // Must come before Deliver: the receiver request then stays unanswered until Release, which
    // gives the timer below a moment to inspect the waiting dialog.
    m_bridge.Hold(kReceiverPath);
    bool checked = false;
    QTimer watch;
    watch.setInterval(10);
    // Runs from the event loop while the confirmation waits. It captures locals by reference,
    // which is sound because the timer is itself a local of this test and goes with them.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
        // Ticks that come before the dialog is up or before the request has arrived are passed
        // over; the checks below hold only while a request is pending.
        if (dlg == nullptr || m_bridge.RequestsTo(kReceiverPath).empty()) {
            return;
        }
        // Stopped before processEvents below, which could otherwise fire the timer again and run
        // these checks a second time inside themselves.
        watch.stop();
        checked = true;
        // The dialog is drawn while the bridge is asked, and takes no click meanwhile.
        const QCursor* cursor = QApplication::overrideCursor();
        EXPECT_TRUE(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        EXPECT_FALSE(dlg->isEnabled());
        QTest::mouseClick(dlg->Button(Dlg::IDC_CANCEL), Qt::LeftButton);
        QTest::mouseClick(dlg->Button(Dlg::IDC_CONFIRM), Qt::LeftButton);
        // Gives anything the two clicks may have queued a chance to run before the dialog is
        // checked to be still visible.
        QApplication::processEvents();
        EXPECT_TRUE(dlg->isVisible());
        // Lets the held reply go, so the confirmation can finish. It comes last because the checks
        // above need the waiting state.
        m_bridge.Release();
    });
    watch.start();
    const int billRows = Int(u"select count(*) from SaleBills");
    CScriptedMsgBox boxes;
    const Outcome outcome = Deliver([this](Dlg& dlg) {
        CompleteLogistics(dlg);
        Click(dlg.Button(Dlg::IDC_CONFIRM));
    });
    // Without this the test could pass with none of the timer's expectations ever evaluated.
    EXPECT_TRUE(checked);
    // The one confirmation went through; the cancel and the second confirm were dropped.
    EXPECT_TRUE(outcome.billed);
    // A second confirm that was queued instead of dropped would show here as a second request.
    EXPECT_EQ(m_bridge.RequestsTo(kReceiverPath).size(), 1u);
    EXPECT_EQ(m_bridge.RequestsTo(kDeliveryPath).size(), 1u);
    EXPECT_GT(Int(u"select count(*) from SaleBills"), billRows);
    EXPECT_EQ(Int(u"select count(*) from net_tbbillmain where tid='1001' and local_status='1'"), 1);
    // Qt returns null only when no override cursor is left, so each wait cursor set during the run
    // has been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TBDeliveryFailTest, ABillThatCannotBeMadeLeavesTheDialogOpen) {
    // prepare runs before the order is stored and may change the order or the database;
    // beforeConfirm runs with the dialog already open, for changes that happen behind its back.
    struct Case {
        const char* name;
        std::function<void(TBDeliveryFailTest&, TBTestOrder&)> prepare;
        std::function<void(TBDeliveryFailTest&)> beforeConfirm;
        const char16_t* box;
        bool sent = true; // the receiver address and the delivery went to the bridge
    };
    const auto nothing = [](TBDeliveryFailTest&) {};
    const Case cases[] = {
        {"no lines",
         [](TBDeliveryFailTest&, TBTestOrder& o) {
             // Both lines get the finished status, and the expected message then says that the
             // order has no lines. The delivery has already gone to the bridge by then, so sent
             // keeps its default of true.
             for (TBTestLine& line : o.lines) {
                 line.status = u"TRADE_FINISHED";
             }
         },
         nothing, u"订单无明细!"},
        {"header converted meanwhile", [](TBDeliveryFailTest&, TBTestOrder&) {},
         [](TBDeliveryFailTest& t) {
             // The dialog opened on an unconverted order, so only a check made at confirmation can
             // notice this change.
             t.Db().execDML(u"update net_tbbillmain set local_status='1' where tid='3001'");
         },
         u"该订单已生成销售单！", false},
        // Billed before, listed again by the platform: told before anything is sent.
        {"order billed before and listed again", [](TBDeliveryFailTest&, TBTestOrder&) {},
         [](TBDeliveryFailTest& t) {
             // The row is first marked as billed under XSD-0001, then the same order is stored
             // again as a fresh copy. The message must still name that bill number, so storing
             // again may not lose it.
             TBTestOrder again = TwoLineTBOrder();
             again.tid = u"3001";
             t.Db().execDML(u"update net_tbbillmain set local_status='1', "
                            u"local_billcode='XSD-0001' where tid='3001'");
             t.StoreOrder(again);
         },
         u"该订单已生成销售单（销售单号XSD-0001）！", false},
        // Stored before the figures were checked: neither sent nor posted.
        {"a stored line of quantity 0",
         [](TBDeliveryFailTest&, TBTestOrder& o) { o.lines[1].num = u"0"; }, nothing,
         u"订单生成销售单失败！数量必须大于0！", false},
        {"a stored negative postage",
         [](TBDeliveryFailTest&, TBTestOrder& o) { o.postFee = u"-12.5"; }, nothing,
         u"订单生成销售单失败！运费不能为负数！", false},
        {"a line without product",
         [](TBDeliveryFailTest& t, TBTestOrder&) {
             // Links item 502 to product number 99999 ahead of the delivery. The row does not
             // reach the next case, because each round starts by emptying net_tbprodqtv.
             t.Db().execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values "
                            u"('502', 99999, '')");
         },
         nothing, u"订单生成销售单失败！"},
        {"posting refused",
         [](TBDeliveryFailTest& t, TBTestOrder&) {
             // Stays in force until StopFailingStatements after the run, so the insert into
             // SaleBills fails at the very end, after both requests were sent.
             FailStatements(t.Db(), u"insert", u"SaleBills", nullptr);
         },
         nothing, u"订单生成销售单失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round reuses order 3001, so its lines, its header and the product links are
        // cleared first; a header left at local_status 1 would make later cases fail for the wrong
        // reason.
        Db().execDML(u"delete from net_tbbillitem where tid='3001'");
        Db().execDML(u"delete from net_tbbillmain where tid='3001'");
        Db().execDML(u"delete from net_tbprodqtv");
        TBTestOrder order = TwoLineTBOrder();
        order.tid = u"3001";
        // Before StoreOrder, since what prepare changes in the order must reach the tables.
        c.prepare(*this, order);
        StoreOrder(order);
        const int bills = Int(u"select count(*) from SaleBills");
        const int products = Int(u"select count(*) from Products");
        const int sales = Counter(u"XSD");
        const int entries = Counter(u"SZD");
        const size_t requests = m_bridge.Requests().size();
        CScriptedMsgBox boxes;
        const Outcome outcome = Deliver(
            [&](Dlg& dlg) {
                c.beforeConfirm(*this);
                CompleteLogistics(dlg);
                Click(dlg.Button(Dlg::IDC_CONFIRM));
            },
            u"3001");
        // Lifted before the assertions, as a failing ASSERT leaves the test at once and would skip
        // it.
        StopFailingStatements(Db());
        EXPECT_TRUE(outcome.leftOpen);
        EXPECT_FALSE(outcome.billed);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(c.box), boxes.Calls()[0].text);
        EXPECT_EQ(CString(), boxes.Calls()[0].caption);
        // Two more requests, receiver and delivery, when the failure comes after sending; none
        // when the order is turned down beforehand.
        EXPECT_EQ(c.sent ? requests + 2 : requests, m_bridge.Requests().size());
        EXPECT_EQ(bills, Int(u"select count(*) from SaleBills"));
        EXPECT_EQ(products, Int(u"select count(*) from Products"));
        EXPECT_EQ(sales, Counter(u"XSD"));
        EXPECT_EQ(entries, Counter(u"SZD"));
    }
}

TEST_F(TBDeliveryFailTest, NoPostageOrAFailedPostageRowMakesNoJournalRow) {
    TBTestOrder order = TwoLineTBOrder();
    order.tid = u"4001";
    order.postFee = u"0.00";
    StoreOrder(order);
    // Taken once and used after both runs below, since neither may move this counter.
    const int entries = Counter(u"SZD");
    CScriptedMsgBox boxes;
    EXPECT_TRUE(Deliver(
                    [](Dlg& dlg) {
                        CompleteLogistics(dlg);
                        Click(dlg.Button(Dlg::IDC_CONFIRM));
                    },
                    u"4001")
                    .billed);
    EXPECT_EQ(0, Int(u"select count(*) from Account where ProjectName='运费'"));
    EXPECT_EQ(entries, Counter(u"SZD"));

    // A postage row that cannot be added is told once the bill stands; the dialog ends as
    // done, since the order is converted, and the "SZD" counter stays.
    FailStatements(Db(), u"insert", u"Account", u"new.ProjectName='运费'");
    CScriptedMsgBox failing;
    // Read after the first delivery, which made a bill too, so the later sales + 1 counts only the
    // second one.
    const int sales = Counter(u"XSD");
    EXPECT_TRUE(Deliver([](Dlg& dlg) {
                    CompleteLogistics(dlg);
                    Click(dlg.Button(Dlg::IDC_CONFIRM));
                }).billed);
    StopFailingStatements(Db());
    ASSERT_EQ(2u, failing.Calls().size());
    EXPECT_FALSE(failing.Calls()[0].text.IsEmpty());
    // A position of 0 means that the text starts with this phrase; the rest of the bill number is
    // left open.
    EXPECT_EQ(0, failing.Calls()[1].text.Find(u"订单生成销售单成功！销售单号为XSD"));
    EXPECT_EQ(CString(u"1"), Text(u"select local_status from net_tbbillmain where tid='1001'"));
    EXPECT_EQ(sales + 1, Counter(u"XSD"));
    EXPECT_EQ(entries, Counter(u"SZD"));
    EXPECT_EQ(0, Int(u"select count(*) from Account where ProjectName='运费'"));
}

TEST_F(TBDeliveryFailTest, EmptyCompanyListIsDownloadedOnceAndReplacedByRefresh) {
    Db().execDML(u"delete from net_tblogst");
    // The replies are queued in order: the first answers the download at opening, the second the
    // refresh. The two lists share no company, so a merged list would be told from a replaced one.
    m_bridge.QueueReplies(kLogisticsPath, {Companies({{"SF", 1, "顺丰速运"}, {"EMS", 3, "EMS"}}),
                                           Companies({{"ZTO", 7, "中通快递"}})});
    QStringList opened;
    QStringList refreshed;
    Deliver([&](Dlg& dlg) {
        opened = Items(dlg.Combo(Dlg::IDC_COMPANY));
        Click(dlg.Button(Dlg::IDC_REFRESH_COMPANIES));
        // Read straight after the click, so the refresh has to be complete when the click returns.
        refreshed = Items(dlg.Combo(Dlg::IDC_COMPANY));
    });
    EXPECT_EQ((QStringList{"顺丰速运", "EMS"}), opened);
    EXPECT_EQ((QStringList{"中通快递"}), refreshed);
    EXPECT_EQ((std::vector<std::string>{kLogisticsPath, kLogisticsPath}), Paths());
    EXPECT_EQ(CString(u"ZTO|7|中通快递"),
              Text(u"select group_concat(code||'|'||id||'|'||name) from net_tblogst"));
    const auto query = QueryPairs(m_bridge.Requests()[0].query);
    EXPECT_EQ((std::vector<std::string>{"axaccount", "format", "caller"}), Keys(query));

    // A list there already is not downloaded at opening.
    Deliver([](Dlg&) {});
    // Still the two requests from before: the refresh left one company stored, so this opening
    // finds a list.
    EXPECT_EQ(2u, m_bridge.Requests().size());
}

TEST_F(TBDeliveryFailTest, ScreenshotOfTheFilledDialog) {
    QImage picture;
    Deliver([&](Dlg& dlg) {
        CompleteLogistics(dlg);
        // Taken inside the callback, because Deliver closes the dialog once the callback is done.
        picture = window_pictures::Shown(dlg);
    });
    // Also catches the case that the callback never ran, which leaves the picture null.
    ASSERT_FALSE(picture.isNull());
    window_pictures::Save(picture, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                          QStringLiteral("tb_delivery"));
    // Rough bounds rather than a comparison with a stored picture: a blank window has too few
    // colours and a mostly black one too large a dark share.
    EXPECT_GT(window_pictures::Colours(picture), 10);
    EXPECT_LT(window_pictures::DarkShare(picture), 0.3);
}

} // namespace
} // namespace delivery_test
