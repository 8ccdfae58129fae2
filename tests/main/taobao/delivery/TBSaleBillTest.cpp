// A delivered order into a sales bill of "淘宝网客户": lines, sums, rate and remark, the
// postage journal row, the bill counters, and the refusals that leave the account set as
// it was.

#include "ShopFixture.h"
#include "TBOrderRows.h"

#include "TBSaleBill.h"

#include <cstdio>
#include <functional>

namespace {

class TBSaleBillTest : public ShopFixture {
protected:
    void Store(const TBTestOrder& order) {
        CString error;
        ASSERT_EQ(1, StoreTBTestOrder(m_db, order, error)) << error.ToUtf8();
    }
    TBSaleBillResult Create(const CString& tid = u"1001") {
        return TBCreateSaleBill(m_db, tid, 2, u"老板");
    }
    int Counter(const char16_t* type) {
        return Int(CString(u"select coalesce(sum(LastNO), 0) from BillCode where BillType='") +
                   type + u"'");
    }
};

TEST(TBSaleBillLineTest, LineTextsAndRate) {
    BillItemRow row;
    FillTBBillLine(row, u"A01", u"连衣裙", u"10", u"2");
    const char16_t* expected[] = {u"A01",      u"连衣裙", u"", u"10", u"2", u"20.00000000",
                                  u"淘宝发货", u"",       u"", u"1",  u"2", u"10"};
    for (int i = 0; i < BillItemRow::ColumnCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CString(expected[i]), row[i]);
    }
    FillTBBillLine(row, u"B", u"帽子", u"30", u"1");
    EXPECT_EQ(CString(u"30.00000000"), row[BillItemRow::Amount]);

    struct Case {
        double payment;
        double amount;
        const char16_t* rate;
    };
    const Case cases[] = {{45, 50, u"90.00"}, {50, 50, u"100.00"}, {0, 0, u"100.00"},
                          {5, 0, u"100.00"},  {1, 3, u"33.33"},    {2, 3, u"66.67"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(CString(c.rate), TBDiscountRate(c.payment, c.amount));
    }
    EXPECT_EQ(CString(u"淘宝订单号：7 买家昵称：甲  "), TBBillRemark(u"7", u"甲", u""));
    EXPECT_EQ(CString(u"淘宝订单号：7 买家昵称：甲  买家留言：快点发"),
              TBBillRemark(u"7", u"甲", u"快点发"));
}

TEST_F(TBSaleBillTest, TwoLinesWithPostageBecomeOneBillAndOneJournalRow) {
    TBTestOrder order = TwoLineTBOrder();
    order.buyerMessage = u"请包装好";
    Store(order);
    const int sales = Counter(u"XSD");
    const int entries = Counter(u"SZD");
    const double cash = CurAmount(u"SettleAcct", u"SettleAcctName", u"现金");

    const TBSaleBillResult result = Create();
    ASSERT_EQ(TBSaleBillResult::Made, result.outcome);
    EXPECT_EQ(CString(), result.postageError);
    // The 45 received and the buyer's 12.5 postage are in the cash balance.
    EXPECT_NEAR(cash + 57.5, CurAmount(u"SettleAcct", u"SettleAcctName", u"现金"), 1e-6);
    EXPECT_EQ(CString(u"50.00"), result.billAmount);
    EXPECT_EQ(CString(u"45.00"), result.payment);
    EXPECT_EQ(CString(u"90.00"), result.rate);
    const CString remark = u"淘宝订单号：1001 买家昵称：买家甲  买家留言：请包装好";
    EXPECT_EQ(remark, result.remark);

    const CString last = u" from SaleBills where SaleID=(select max(SaleID) from SaleBills)";
    EXPECT_EQ(result.billCode, Text(u"select BillCode" + last));
    EXPECT_EQ(0, result.billCode.Find(u"XSD"));
    EXPECT_EQ("3|淘宝网客户|50|45|0.9|45|0|现金|老板", Row(u"select BillType, CompanyName, "
                                                           u"BillAmount, DiscountAmount, "
                                                           u"DiscountRate, GetAmount, OweAmount, "
                                                           u"SettleAcctName, UserName" +
                                                           last));
    EXPECT_EQ(remark, Text(u"select Remark" + last));
    const std::vector<std::string> lines = FieldRows(
        m_db.execQuery(u"select ProductName, ItemCount, Price, Amount, Coefficient, Remark from "
                       u"SaleBillItems order by SaleItemID"),
        {u"ProductName", u"ItemCount", u"Price", u"Amount", u"Coefficient", u"Remark"});
    EXPECT_EQ((std::vector<std::string>{"连衣裙  501|2|10|20|1|淘宝发货",
                                        "帽子  502|1|30|30|1|淘宝发货"}),
              lines);
    // Each line has its own product, linked to its item.
    EXPECT_EQ(2, Int(u"select count(distinct ProductID) from SaleBillItems"));
    EXPECT_EQ(2, Int(u"select count(*) from net_tbprodqtv"));

    EXPECT_EQ("1|" + result.billCode.ToUtf8(),
              Row(u"select local_status, local_billcode from net_tbbillmain"));
    EXPECT_EQ(sales + 1, Counter(u"XSD"));
    EXPECT_EQ(entries + 1, Counter(u"SZD"));

    ASSERT_EQ(1, Int(u"select count(*) from Account where ProjectName='运费'"));
    EXPECT_EQ("支出|-12.5|0|现金|淘宝网客户|买家承担邮费。" + remark.ToUtf8(),
              Row(u"select AccountType, OutAmount, InAmount, SettleAcctName, CompanyName, "
                  u"AccountDesp from Account where ProjectName='运费'"));
    EXPECT_EQ(0, Text(u"select AccountCode from Account where ProjectName='运费'").Find(u"SZD"));

    // Converted once: the order is no longer there to be billed again.
    const std::string after = Dump();
    EXPECT_EQ(TBSaleBillResult::Refused, Create().outcome);
    EXPECT_EQ("", Diff(after, Dump()));
}

TEST_F(TBSaleBillTest, LinesFoundByLinkAndCodeKeepTheirOwnProducts) {
    const int hat = NewProduct(u"礼帽", u"HAT1", 5, 8);
    const int dress = NewProduct(u"长裙", u"DR1", 5, 8);
    char link[120];
    std::snprintf(link, sizeof link,
                  "insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('601', %d, '')",
                  dress);
    m_db.execDML(CString::FromUtf8(link));
    TBTestOrder order;
    order.lines = {MakeTBTestLine(u"601", u"10", u"1", u"10"),
                   MakeTBTestLine(u"602", u"5", u"2", u"10", u"帽", u"HAT1")};
    Store(order);
    ASSERT_EQ(TBSaleBillResult::Made, Create().outcome);
    EXPECT_EQ((std::vector<CString>{u"DR1|长裙", u"HAT1|礼帽"}),
              Column(u"select ProductCode||'|'||ProductName from SaleBillItems order by "
                     u"SaleItemID"));
    EXPECT_EQ((std::vector<CString>{CString(std::to_string(dress).c_str()),
                                    CString(std::to_string(hat).c_str())}),
              Column(u"select ProductID from SaleBillItems order by SaleItemID"));
}

TEST_F(TBSaleBillTest, FailuresLeaveTheAccountSetAsItWas) {
    struct Case {
        const char* name;
        TBSaleBillResult::Outcome outcome;
        // Prepares the stored order.
        std::function<void(TBTestOrder&)> prepare;
    };
    const Case cases[] = {
        {"no lines", TBSaleBillResult::NoLines, [](TBTestOrder& o) { o.lines.clear(); }},
        {"every line shipped already", TBSaleBillResult::NoLines,
         [](TBTestOrder& o) {
             for (TBTestLine& line : o.lines) {
                 line.status = u"WAIT_BUYER_CONFIRM_GOODS";
             }
         }},
        // The second line's link names a product that is gone: the first line's new
        // product goes again with the bill that was not made.
        {"a line without product", TBSaleBillResult::Refused,
         [this](TBTestOrder&) {
             m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values "
                          u"('502', 99999, '')");
         }},
        // Figures that would raise the stock on a sale or pay the buyer.
        {"a line of quantity 0", TBSaleBillResult::Refused,
         [](TBTestOrder& o) { o.lines[0].num = u"0"; }},
        {"a line of quantity -1", TBSaleBillResult::Refused,
         [](TBTestOrder& o) { o.lines[1].num = u"-1"; }},
        {"a negative price", TBSaleBillResult::Refused,
         [](TBTestOrder& o) { o.lines[0].price = u"-10"; }},
        {"a negative payment", TBSaleBillResult::Refused,
         [](TBTestOrder& o) { o.lines[0].payment = u"-18"; }},
        {"a negative postage", TBSaleBillResult::Refused,
         [](TBTestOrder& o) { o.postFee = u"-12.5"; }},
        {"posting refused", TBSaleBillResult::Refused,
         [this](TBTestOrder&) { FailOn(u"insert", u"SaleBills"); }},
        {"database error while linking", TBSaleBillResult::Failed,
         [this](TBTestOrder&) { FailOn(u"insert", u"net_tbprodqtv"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(u"delete from net_tbbillitem");
        m_db.execDML(u"delete from net_tbbillmain");
        m_db.execDML(u"delete from net_tbprodqtv");
        TBTestOrder order = TwoLineTBOrder();
        c.prepare(order);
        Store(order);
        const std::string before = Dump();
        const int sales = Counter(u"XSD");
        const int entries = Counter(u"SZD");
        const TBSaleBillResult result = Create();
        StopFailing();
        EXPECT_EQ(c.outcome, result.outcome);
        EXPECT_EQ(CString(), result.billCode);
        EXPECT_EQ("", Diff(before, Dump()));
        EXPECT_EQ(sales, Counter(u"XSD"));
        EXPECT_EQ(entries, Counter(u"SZD"));
    }
    // An unknown order, or lines whose header went: nothing written.
    EXPECT_EQ(TBSaleBillResult::NoLines, Create(u"4711").outcome);
    m_db.execDML(u"delete from net_tbbillmain");
    const std::string before = Dump();
    EXPECT_EQ(TBSaleBillResult::Refused, Create().outcome);
    EXPECT_EQ("", Diff(before, Dump()));
}

TEST_F(TBSaleBillTest, PostageZeroOrFailedLeavesTheBillWithoutJournalRow) {
    struct Case {
        const char* name;
        const char16_t* postFee;
        bool failJournal;
    };
    const Case cases[] = {{"no postage", u"0", false},
                          {"empty postage", u"", false},
                          {"journal row refused", u"12.5", true}};
    int tid = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBTestOrder order = TwoLineTBOrder();
        order.tid.Format(u"%d", ++tid);
        order.postFee = c.postFee;
        Store(order);
        if (c.failJournal) {
            FailOn(u"insert", u"Account", u"new.ProjectName='运费'");
        }
        const int sales = Counter(u"XSD");
        const int entries = Counter(u"SZD");
        const int rows = Int(u"select count(*) from Account");
        const TBSaleBillResult result = Create(order.tid);
        StopFailing();
        ASSERT_EQ(TBSaleBillResult::Made, result.outcome);
        EXPECT_EQ(c.failJournal, !result.postageError.IsEmpty()) << result.postageError.ToUtf8();
        EXPECT_EQ(CString(u"1"),
                  Text(u"select local_status from net_tbbillmain where tid='" + order.tid + u"'"));
        EXPECT_EQ(sales + 1, Counter(u"XSD"));
        EXPECT_EQ(entries, Counter(u"SZD"));
        EXPECT_EQ(0, Int(u"select count(*) from Account where ProjectName='运费'"));
        // The bill's own receipt row of the day may come or grow, but no postage row.
        EXPECT_GE(Int(u"select count(*) from Account"), rows);
    }
}

} // namespace
