// The orders page on a real account set against the fake bridge: the list by order with its
// lines and subtotals, the search, a second read, every way a reply can hold no usable
// trade, a trade that cannot be stored, the region table filled once, and "发货".

#include "TBPageTestSupport.h"

#include "FunctionPage.h"
#include "NetDataBLL.h"
#include "TBDeliveryDlg.h"
#include "TBLoginDlg.h"

#include <filesystem>

namespace {

class TBOrderDlgTest : public TBPageTest {
protected:
    // Two trades of the shop: T1 with two lines (quantities 1.5 and 2.5), T2 with one.
    void ServeTwoTrades() {
        m_bridge.SetReply(
            kOrdersPath,
            FakeTradesReply(std::vector<Json::Value>{
                FakeTrade("T1001", "张小明",
                          {FakeOrderLine("O11", "红茶", "12.30", "1.5", "18.45"),
                           FakeOrderLine("O12", "绿茶", "8.00", "2.5", "19.00")},
                          "6.00"),
                FakeTrade("T1002", "李四", {FakeOrderLine("O21", "花茶", "20.00", "1", "20.00")}),
            }));
    }
    int Trades() { return Count(u"select count(*) from net_tbbillmain"); }
    int Lines() { return Count(u"select count(*) from net_tbbillitem"); }
};

TEST_F(TBOrderDlgTest, TwoTradesAreListedByOrderWithLinesAndSubtotals) {
    ASSERT_TRUE(LogIn());
    // The main window's decimals: quantities 3, money 3.
    m_dialog->m_nCountDecimal = 3;
    m_dialog->m_nMoneyDecimal = 3;
    ServeTwoTrades();
    CScriptedMsgBox boxes;
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        EXPECT_EQ(CString(u"小店掌柜"), page.SellerNick());
        CSpreadGrid* grid = page.Grid();
        Click(page.ReadButton());
        EXPECT_EQ(2, Trades());
        EXPECT_EQ(3, Lines());

        // Order row, lines, subtotal, for each order.
        const char* const kinds[] = {"order", "line", "line", "sub", "order", "line", "sub"};
        for (int row = 1; row <= 7; ++row) {
            SCOPED_TRACE(row);
            const std::string kind = kinds[row - 1];
            EXPECT_EQ(kind == "order", !grid->GetData(CTBOrderDlg::ColTid, row).IsEmpty());
            EXPECT_EQ(kind == "order", grid->GetCellType(CTBOrderDlg::ColAction, row).GetKind() ==
                                           CSpreadCellType::Kind::Button);
        }
        EXPECT_EQ("订单号：T1001，买家昵称：张小明，联系电话：13900001001，联系地址：浙江省杭州市"
                  "西湖区文三路1号",
                  Cell(grid, CTBOrderDlg::ColNumIid, 1));
        EXPECT_EQ("1", Cell(grid, CTBOrderDlg::ColOrderNo, 1));
        EXPECT_EQ("2", Cell(grid, CTBOrderDlg::ColOrderNo, 5));
        EXPECT_EQ("红茶", Cell(grid, CTBOrderDlg::ColName, 2));
        EXPECT_EQ("请尽快发货", Cell(grid, CTBOrderDlg::ColMessage, 2));
        // The exact quantities are added: 1.5 + 2.5 = 4 with the quantity decimals.
        EXPECT_EQ("4.000", Cell(grid, CTBOrderDlg::ColCount, 4));
        // Amounts: 1.5 x 12.30 + 2.5 x 8.00; payments 18.45 + 19.00, post fee 6.00.
        // The amount columns are number cells of two decimals.
        EXPECT_EQ("38.45", Cell(grid, CTBOrderDlg::ColAmount, 4));
        EXPECT_EQ("37.45", Cell(grid, CTBOrderDlg::ColPayment, 4));
        EXPECT_EQ("小计           本单实收金额43.450 （其中含运费:6.000 ）",
                  Cell(grid, CTBOrderDlg::ColNumIid, 4));
        EXPECT_EQ("小计           本单实收金额20.000 （其中含运费:0.000 ）",
                  Cell(grid, CTBOrderDlg::ColNumIid, 7));
        EXPECT_EQ("1.000", Cell(grid, CTBOrderDlg::ColCount, 7));
        EXPECT_EQ(QStringLiteral("共读取 2 条“买家已付款，待发货”订单！"),
                  page.CountText()->text());
        EXPECT_TRUE(page.LastSyncText()->text().startsWith(QStringLiteral("最近一次同步时间 ")));

        // Looks: the order rows red and bold, the subtotals dark blue on grey, column 0
        // joined over each order, at least 15 rows with running numbers below.
        EXPECT_EQ(CSpreadGrid::ColorFromRef(0xFF0000), grid->GetForeColor(CTBOrderDlg::ColName, 5));
        EXPECT_TRUE(grid->GetCellFont(CTBOrderDlg::ColName, 5).bold());
        EXPECT_EQ(CSpreadGrid::ColorFromRef(0xF0F0F0), grid->GetBackColor(CTBOrderDlg::ColName, 4));
        EXPECT_EQ(CSpreadGrid::ColorFromRef(0xA50000), grid->GetForeColor(CTBOrderDlg::ColName, 7));
        int anchorRow = 0;
        int spanRows = 0;
        ASSERT_TRUE(
            grid->GetCellSpan(CTBOrderDlg::ColOrderNo, 3, nullptr, &anchorRow, nullptr, &spanRows));
        EXPECT_EQ(1, anchorRow);
        EXPECT_EQ(4, spanRows);
        EXPECT_EQ(CTBOrderDlg::kMinRows, grid->GetMaxRows());
        EXPECT_EQ("9", Cell(grid, CTBOrderDlg::ColOrderNo, 9));

        // A click on a line highlights it; the order rows keep their look.
        ClickCell(grid, CTBOrderDlg::ColName, 6);
        EXPECT_EQ(6, page.HighlightRow());
        EXPECT_EQ(CSpreadGrid::ColorFromRef(0xFFEBE1), grid->GetBackColor(CTBOrderDlg::ColName, 6));
        EXPECT_EQ(CSpreadGrid::ColorFromRef(0xFF0000), grid->GetForeColor(CTBOrderDlg::ColName, 5));
        EXPECT_EQ(CTBOrderDlg::ColNumIid, grid->GetActiveCol());

        // A second read deletes the first set before it: each trade once.
        Click(page.ReadButton());
        EXPECT_EQ(2, Trades());
        EXPECT_EQ(3, Lines());
        EXPECT_EQ((std::vector<std::string>{"T1001", "T1002"}), ListedOrders(grid));
    });
    EXPECT_TRUE(boxes.Calls().empty());
    // The request carries the account; the log line leaves it out.
    bool sent = false;
    for (const auto& request : m_bridge.Requests()) {
        if (request.path == kOrdersPath) {
            sent = true;
            EXPECT_NE(std::string::npos, request.query.find("axaccount=acct7"));
            EXPECT_NE(std::string::npos, request.query.find("status=WAIT_SELLER_SEND_GOODS"));
        }
    }
    EXPECT_TRUE(sent);
}

TEST_F(TBOrderDlgTest, GridGrowsWithTheOrdersBeyondFifteenRows) {
    ASSERT_TRUE(LogIn());
    std::vector<Json::Value> trades;
    for (int t = 0; t < 5; ++t) {
        const std::string tid = "T" + std::to_string(2000 + t);
        trades.push_back(FakeTrade(tid, "买家" + std::to_string(t),
                                   {FakeOrderLine(tid + "a", "甲", "1.00", "1", "1.00"),
                                    FakeOrderLine(tid + "b", "乙", "1.00", "1", "1.00"),
                                    FakeOrderLine(tid + "c", "丙", "1.00", "1", "1.00")}));
    }
    m_bridge.SetReply(kOrdersPath, FakeTradesReply(trades));
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        // Five orders of five rows each: rows 1 to 25 used, row 26 the free one.
        EXPECT_EQ(26, page.Grid()->GetMaxRows());
        EXPECT_EQ("5", Cell(page.Grid(), CTBOrderDlg::ColOrderNo, 21));
        EXPECT_EQ(5u, ListedOrders(page.Grid()).size());
    });
}

TEST_F(TBOrderDlgTest, SearchByHintTextListsAllAndByPartOfANickThatBuyerOnly) {
    ASSERT_TRUE(LogIn());
    ServeTwoTrades();
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        CSkinEdit* edit = page.SearchEdit();
        ASSERT_EQ(CString(CTBOrderDlg::kSearchHint), edit->GetWindowText());
        Click(page.SearchButton());
        EXPECT_EQ((std::vector<std::string>{"T1001", "T1002"}), ListedOrders(page.Grid()));

        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, QStringLiteral("小明"));
        Click(page.SearchButton());
        EXPECT_EQ(std::vector<std::string>{"T1001"}, ListedOrders(page.Grid()));
        EXPECT_EQ(QStringLiteral("共读取 1 条“买家已付款，待发货”订单！"),
                  page.CountText()->text());

        // An item title finds its order too.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, QStringLiteral("花茶"));
        Click(page.SearchButton());
        EXPECT_EQ(std::vector<std::string>{"T1002"}, ListedOrders(page.Grid()));
    });
}

// Every reply that holds no usable trade, and the trades that cannot be stored: what the
// user is told and what the account set keeps.
TEST_F(TBOrderDlgTest, RepliesWithoutUsableTradesAreToldAndStoreWhatIsWhole) {
    ASSERT_TRUE(LogIn());
    const Json::Value t1 = FakeTrade("T1", "甲", {FakeOrderLine("O1", "红茶", "1.00", "1", "1")});
    const Json::Value t2 = FakeTrade("T2", "乙", {FakeOrderLine("O2", "绿茶", "2.00", "1", "2")});
    const Json::Value t3 = FakeTrade("T3", "丙", {FakeOrderLine("O3", "花茶", "3.00", "1", "3")});
    auto response = [](const Json::Value& total, const Json::Value& trades) {
        Json::Value r(Json::objectValue);
        if (!total.isNull()) {
            r["total_results"] = total;
        }
        if (!trades.isNull()) {
            r["trades"] = trades;
        }
        return FakeTradesReply(r);
    };
    auto list = [](std::vector<Json::Value> trades) {
        Json::Value a(Json::arrayValue);
        for (const Json::Value& t : trades) {
            a.append(t);
        }
        return a;
    };
    Json::Value noTid = t2;
    noTid.removeMember("tid");
    Json::Value noLines = t2;
    noLines["orders"] = Json::Value(Json::objectValue);
    Json::Value bare = t2;
    bare.removeMember("buyer_message");
    bare.removeMember("status");
    const std::string noOrders = "当前没有待发货订单!";

    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> texts; // every box shown, in order
        std::string balloon;
        std::vector<std::string> stored; // tids
        bool failT2 = false;
    };
    const std::vector<Case> cases = {
        {"total_results 0", response("0", list({t1})), {noOrders}, "", {}},
        {"total_results empty", response("", list({t1})), {}, "当前没有待发货订单！", {}},
        {"total_results missing", response(Json::Value(), list({t1})), {noOrders}, "", {}},
        {"trades missing", response("1", Json::Value()), {noOrders}, "", {}},
        {"trades no array", response("1", t1), {noOrders}, "", {}},
        {"trades empty", response("1", Json::Value(Json::arrayValue)), {noOrders}, "", {}},
        {"no response member", FakeShopReply(FakeShop("1", "x", "y")), {noOrders}, "", {}},
        // No answer or garbage: the platform could not be read, which is no "no orders".
        {"offline", "Offline", {"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"}, "", {}},
        {"failed request",
         "Error",
         {"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
         "",
         {}},
        {"html",
         "<html>502 Bad Gateway</html>",
         {"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
         "",
         {}},
        {"trade without tid",
         response("3", list({t1, noTid, t3})),
         {"Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
         "",
         {"T1"}},
        {"orders no array",
         response("3", list({t1, noLines, t3})),
         {"订单号T2,没有明细数据"},
         "",
         {"T1", "T3"}},
        {"defaults", response("1", list({bare})), {}, "", {"T2"}},
        {"failing store", response("3", list({t1, t2, t3})), {"?"}, "", {"T1", "T3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().execDML(u"drop trigger if exists fail_t2");
        if (c.failT2) {
            Db().execDML(u"create trigger fail_t2 before insert on net_tbbillmain when "
                         u"new.tid='T2' begin select raise(abort, 'disk full'); end");
        }
        m_bridge.SetReply(kOrdersPath, c.reply);
        CScriptedMsgBox boxes;
        CTipRecorder tips;
        RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) { Click(page.ReadButton()); });
        std::vector<std::string> texts;
        for (const MsgBoxRequest& box : boxes.Calls()) {
            texts.push_back(box.text.ToUtf8());
            if (c.failT2) {
                // The store's own text, as caption and text.
                EXPECT_NE(std::string::npos, box.text.ToUtf8().find("SaveOrderBill()"));
                EXPECT_EQ(box.caption, box.text);
            }
        }
        if (c.failT2) {
            EXPECT_EQ(1u, texts.size());
        } else {
            EXPECT_EQ(c.texts, texts);
        }
        std::string balloon;
        for (const auto& tip : tips.Tips()) {
            balloon = tip.text.ToUtf8();
        }
        EXPECT_EQ(c.balloon, balloon);
        std::vector<std::string> stored;
        CppSQLite3Query rows = Db().execQuery(u"select tid from net_tbbillmain order by tid");
        for (; !rows.eof(); rows.nextRow()) {
            stored.push_back(CString(rows.getStringField(0)).ToUtf8());
        }
        EXPECT_EQ(c.stored, stored);
        if (std::string(c.name) == "defaults") {
            // A missing buyer message stays empty.
            EXPECT_EQ(CString(u"|false"),
                      Text(u"select buyer_message||'|'||status from net_tbbillmain"));
        }
        // Nothing of a trade that was not stored is left behind.
        EXPECT_EQ(0, Count(u"select count(*) from net_tbbillitem where tid not in "
                           u"(select tid from net_tbbillmain)"));
    }
}

TEST_F(TBOrderDlgTest, RegionsAreImportedOnceFromTheAreaFile) {
    // Spelled differently from what the page asks for: found regardless of case.
    const std::string areaPath = m_folder.file("Area.LMR");
    {
        CppSQLite3DB area;
        area.open(CString::FromUtf8(areaPath));
        area.execDML(u"create table net_tbcity([id] TEXT, [name] TEXT, [parent_id] TEXT, "
                     u"[type] TEXT);"
                     u"insert into net_tbcity values('330000', '浙江省', '1', '2');"
                     u"insert into net_tbcity values('330100', '杭州市', '330000', '3');"
                     u"insert into net_tbcity values('330106', '西''湖区', '330100', '4');");
    }
    ASSERT_TRUE(LogIn());
    CScriptedMsgBox boxes;
    RunPage<CTBOrderDlg>([](CTBOrderDlg&) {});
    EXPECT_EQ(3, Count(u"select count(*) from net_tbcity"));
    EXPECT_EQ(CString(u"330106"), Text(u"select id from net_tbcity where name='西''湖区'"));

    // A second opening finds the regions there and imports nothing, not even new ones.
    {
        CppSQLite3DB area;
        area.open(CString::FromUtf8(areaPath));
        area.execDML(u"insert into net_tbcity values('310000', '上海市', '1', '2')");
    }
    RunPage<CTBOrderDlg>([](CTBOrderDlg&) {});
    EXPECT_EQ(3, Count(u"select count(*) from net_tbcity"));

    // Without an area file the table stays empty and nothing is said.
    Db().execDML(u"delete from net_tbcity");
    std::filesystem::remove(areaPath);
    RunPage<CTBOrderDlg>([](CTBOrderDlg&) {});
    EXPECT_EQ(0, Count(u"select count(*) from net_tbcity"));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(TBOrderDlgTest, DeliveryCellOfAnOrderRowRunsTheDelivery) {
    ASSERT_TRUE(LogIn());
    ServeTwoTrades();
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        bool delivering = false;
        {
            ModalDriver<QDialog> delivery([&](QDialog& dialog) {
                auto* shown = qobject_cast<CTBDeliveryDlg*>(&dialog);
                delivering = shown != nullptr;
                if (shown != nullptr) {
                    EXPECT_TRUE(PressButton(shown->Button(CTBDeliveryDlg::IDC_CANCEL)));
                } else {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                }
            });
            ClickCell(page.Grid(), CTBOrderDlg::ColAction, 5);
            EXPECT_TRUE(delivery.Seen());
        }
        EXPECT_TRUE(delivering);
        EXPECT_EQ(5, page.Grid()->GetActiveRow());
        // Nothing was made: the list stays as it was.
        EXPECT_EQ((std::vector<std::string>{"T1001", "T1002"}), ListedOrders(page.Grid()));
        EXPECT_TRUE(page.CountText()->isVisible());
        // A line row has no button.
        ClickCell(page.Grid(), CTBOrderDlg::ColAction, 6);
        EXPECT_EQ(&page, QApplication::activeModalWidget());
    });
}

TEST_F(TBOrderDlgTest, ReadWithoutASessionAsksForALoginAndClosesWhenConfirmed) {
    ASSERT_TRUE(LogIn());
    ServeTwoTrades();
    const std::string relogin = "很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!";
    for (const int answer : {MSGBOX_RESULT_CANCEL, MSGBOX_RESULT_OK}) {
        SCOPED_TRACE(answer);
        CScriptedMsgBox boxes({answer});
        bool closed = false;
        bool loginShown = false;
        RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
            // The main window's account is gone: the page does not read.
            m_dialog->SetTBAccount(CString());
            ModalDriver<CTBLoginDlg> login([&](CTBLoginDlg& dialog) {
                loginShown = true;
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            Click(page.ReadButton());
            closed = !page.isVisible();
            if (answer == MSGBOX_RESULT_CANCEL) {
                // The login driver is not needed: let it see the page's own dialog.
                EXPECT_FALSE(loginShown);
                CloseByItsButton(page);
            }
        });
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(relogin, boxes.Calls()[0].text.ToUtf8());
        EXPECT_EQ(answer == MSGBOX_RESULT_OK, closed);
        EXPECT_EQ(answer == MSGBOX_RESULT_OK, loginShown);
        EXPECT_TRUE(m_bridge.RequestsTo(kOrdersPath).empty());
        EXPECT_EQ(0, Trades());
    }
}

TEST_F(TBOrderDlgTest, KeysReadOnTheReadButtonAndEscapeIsSwallowed) {
    ASSERT_TRUE(LogIn());
    ServeTwoTrades();
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        QTest::keyClick(&page, Qt::Key_Escape);
        EXPECT_TRUE(page.isVisible());
        page.ReadButton()->setFocus();
        QTest::keyClick(page.ReadButton(), Qt::Key_Return);
        EXPECT_EQ(2, Trades());
        Click(page.CloseTextButton());
        EXPECT_FALSE(page.isVisible());
    });
}

} // namespace
