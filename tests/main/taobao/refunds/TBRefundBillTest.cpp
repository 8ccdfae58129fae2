// A listed refund into a sales return of "淘宝网客户": the figures and the rate, the bill
// and its counter, the refund marked converted, the product made and linked for a new item,
// and the refusals that leave the account set as it was.

#include "ShopFixture.h"
#include "TBRefundRows.h"

#include "LogWatch.h"
#include "TBRefundBill.h"

namespace {

// Each test prepares rows in the fixture's account set, converts through TBCreateRefundBill or
// TBCreateRefundBills, and reads the tables back by SQL. The refund row has to be stored before
// Convert, because a conversion with no stored row ends as Failed with "退货单不存在". Where nothing may
// change, a Dump taken before is compared with one taken after.
class TBRefundBillTest : public ShopFixture {
protected:
    // A failed ASSERT leaves just this helper; the calling test runs on and its later checks fail
    // too.
    void Store(const TBTestRefund& refund) { ASSERT_EQ(1, StoreTBTestRefund(m_db, refund)); }
    // The price is fixed at 50.00, so the quantity alone sets the line amount: "2" gives -100.00
    // and "1" gives -50.00. The quantity comes from the caller, as it does from the grid, and may
    // differ from the stored refund.
    TBRefundResult Convert(const CString& refundID, const CString& quantity,
                           const CString& refundAmount = u"80.00") {
        return TBCreateRefundBill(m_db, {refundID, u"50.00", quantity, refundAmount}, {2, 0, 2},
                                  u"老板");
    }
    // sum over no rows is null, so coalesce gives 0 while the counter has no row yet. Tests
    // compare differences, since the starting value is not fixed.
    int Counter() {
        return Int(u"select coalesce(sum(LastNO), 0) from BillCode where BillType='XSD'");
    }
    // Picks the bill with the highest SaleID, so call it right after the conversion in question.
    // The columns go into the statement as written.
    static CString LastBill(const char16_t* columns) {
        return CString(u"select ") + columns +
               u" from SaleBills where SaleID=(select max(SaleID) from SaleBills)";
    }
};

TEST(TBRefundFiguresTest, LineAndRate) {
    BillItemRow line;
    FillTBRefundLine(line, u"WJ-01", u"羊毛围巾", u"50", u"2", {2, 0, 2});
    // One text for each column, in the column order of BillItemRow. The loop runs to ColumnCount,
    // so a new column needs an entry here or the loop reads past the end. Count and amount are
    // negative because goods come back.
    const char16_t* expected[] = {u"WJ-01",    u"羊毛围巾", u"", u"50.00", u"-2", u"-100.00",
                                  u"淘宝退货", u"",         u"", u"1",     u"-2", u"50.00"};
    for (int i = 0; i < BillItemRow::ColumnCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CString(expected[i]), line[i]);
    }
    // The amount is the product of the texts as written, not of the raw cells.
    FillTBRefundLine(line, u"A", u"B", u"12.5", u"3", {2, 0, 2});
    EXPECT_EQ(CString(u"-37.50"), line[BillItemRow::Amount]);
    // 0.333 is written as 0.33 and 1.6 as 2, and 0.33 × 2 = 0.66. The raw figures would give 0.333
    // × 1.6 = 0.5328, that is 0.53.
    FillTBRefundLine(line, u"A", u"B", u"0.333", u"1.6", {2, 0, 2});
    EXPECT_EQ(CString(u"-2"), line[BillItemRow::Count]);
    EXPECT_EQ(CString(u"-0.66"), line[BillItemRow::Amount]);

    struct Case {
        const char16_t* amount;
        const char16_t* refund;
        const char16_t* rate;
    };
    // The rate is the refund as a percentage of the amount: 80 / 100 gives 80.00, 80 / 50 gives
    // 160.00 and 1 / 3 gives 33.33. An amount of zero cannot be divided by and yields 100.00.
    // "-100.0" against "-100.00" shows that the way a figure is written does not matter.
    const Case cases[] = {{u"-100.00", u"-80.00", u"80.00"},   {u"-50.00", u"-80.00", u"160.00"},
                          {u"-100.00", u"-100.00", u"100.00"}, {u"0.00", u"-80.00", u"100.00"},
                          {u"-100.00", u"-100.0", u"100.00"},  {u"-3.00", u"-1.00", u"33.33"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(CString(c.rate), TBRefundRate(c.amount, c.refund));
    }
    EXPECT_EQ(CString(u"淘宝网退货单，买家ID：乙,淘宝单号：7"), TBRefundRemark(u"乙", u"7"));
}

TEST_F(TBRefundBillTest, RefundsBecomeReturnsWithTheirFigures) {
    struct Case {
        const char16_t* id;
        const char16_t* quantity;
        const char16_t* refund;
        const char* count;
        const char* amount;
        const char16_t* discount;
        const char16_t* rate;
        const char* storedRate;
        const char* storedDiscount;
    };
    // 9002 returns one piece at 50 but refunds 80, so its rate exceeds 100 %. The rate text is a
    // percentage while the bill stores a fraction: 160.00 becomes 1.6.
    const Case cases[] = {
        {u"9001", u"2", u"80.00", "-2", "-100", u"-80.00", u"80.00", "0.8", "-80"},
        {u"9002", u"1", u"80.00", "-1", "-50", u"-80.00", u"160.00", "1.6", "-80"},
        {u"9003", u"2", u"100.00", "-2", "-100", u"-100.00", u"100.00", "1", "-100"},
    };
    NewProduct(u"羊毛围巾", u"WJ-01", 10, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.id).ToUtf8());
        TBTestRefund refund;
        refund.refundID = c.id;
        refund.refundFee = c.refund;
        Store(refund);
        // Read again for each refund, so that every bill is shown to take exactly one number.
        const int counter = Counter();

        const TBRefundResult result = Convert(c.id, c.quantity, c.refund);
        ASSERT_EQ(TBRefundResult::Converted, result.outcome) << result.error.ToUtf8();
        EXPECT_EQ(CString(), result.error);
        EXPECT_EQ(CString(c.count), result.texts.line[BillItemRow::Count]);
        EXPECT_EQ(CString(c.amount) + u".00", result.texts.billAmount);
        EXPECT_EQ(CString(c.discount), result.texts.discountAmount);
        EXPECT_EQ(CString(c.rate), result.texts.rate);
        EXPECT_EQ(CString(u"2026-11-03"), result.texts.billDate);

        EXPECT_EQ(CString(u"淘宝网退货单，买家ID：买家乙,淘宝单号：55501"), result.texts.remark);
        const std::string discount = c.storedDiscount;
        // The discount appears twice because DiscountAmount and GetAmount are equal: the sum after
        // discount is paid out in full. BillType 4 is the value the later counts use to find these
        // returns.
        EXPECT_EQ(std::string("4|淘宝网客户|") + c.amount + "|" + discount + "|" + c.storedRate +
                      "|" + discount + "|现金|老板|2026-11-03",
                  Row(LastBill(u"BillType, CompanyName, BillAmount, DiscountAmount, "
                               u"DiscountRate, GetAmount, SettleAcctName, UserName, BillDate")));
        // The posting stores the remark cleaned for SQL text.
        EXPECT_EQ(CString(u"淘宝网退货单，买家ID：买家乙，淘宝单号：55501"),
                  Text(LastBill(u"Remark")));
        EXPECT_EQ(std::string(c.count) + "|50|" + c.amount + "|淘宝退货|WJ-01",
                  Row(u"select ItemCount, Price, Amount, Remark, ProductCode from SaleBillItems "
                      u"where SaleID=(select max(SaleID) from SaleBills)"));
        const CString code = Text(LastBill(u"BillCode"));
        EXPECT_EQ(0, code.Find(u"XSD"));
        // The refund row keeps the code of its bill, which ties the two together and marks the
        // refund as done.
        EXPECT_EQ("1|" + code.ToUtf8(),
                  Row(CString(u"select local_status, local_billcode from net_tbrefund where "
                              u"refund_id='") +
                      c.id + u"'"));
        EXPECT_EQ(counter + 1, Counter());
    }
    EXPECT_EQ(3, Int(u"select count(*) from SaleBills where BillType='4'"));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TBRefundBillTest, ConvertedBeforeCountsAsDoneWithoutWriting) {
    NewProduct(u"羊毛围巾", u"WJ-01", 10, 50);
    Store(TBTestRefund());
    ASSERT_EQ(TBRefundResult::Converted, Convert(u"9001", u"2").outcome);
    const std::string after = Dump();
    const TBRefundResult again = Convert(u"9001", u"2");
    EXPECT_EQ(TBRefundResult::ConvertedBefore, again.outcome);
    // ConvertedBefore counts as success, so a batch that meets such a refund does not report a
    // failure.
    EXPECT_TRUE(again.Succeeded());
    EXPECT_EQ(CString(), again.error);
    EXPECT_EQ("", Diff(after, Dump()));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TBRefundBillTest, RefusalsLeaveTheAccountSetAsItWas) {
    struct Case {
        const char* name;
        const char16_t* id;
        const char16_t* quantity;
        TBRefundResult::Outcome outcome;
        const char16_t* error;
        bool failPosting;
        size_t boxes;
    };
    // Both quantity refusals carry an empty error text and leave the wording to the caller. The
    // last case has no product prepared, so the conversion makes one before the insert into
    // SaleBills fails, and that product has to vanish again.
    const Case cases[] = {
        {"quantity below 0.1", u"9001", u"0.05", TBRefundResult::QuantityRefused, u"", false, 0},
        {"quantity emptied", u"9001", u"", TBRefundResult::QuantityRefused, u"", false, 0},
        {"stored row gone", u"4711", u"2", TBRefundResult::Failed, u"退货单不存在", false, 0},
        {"posting refused", u"9001", u"2", TBRefundResult::Failed, u"生成退货单失败", true, 1},
    };
    // Stored once for all cases: each refusal has to leave 9001 unconverted, or the next case
    // would end as ConvertedBefore.
    Store(TBTestRefund());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        if (c.failPosting) {
            FailOn(u"insert", u"SaleBills");
        }
        const std::string before = Dump();
        const TBRefundResult result = Convert(c.id, c.quantity);
        StopFailing();
        EXPECT_EQ(c.outcome, result.outcome);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(CString(c.error), result.error);
        // A refused posting also takes back the product made for the never-linked item.
        EXPECT_EQ("", Diff(before, Dump()));
        EXPECT_EQ(c.boxes, m_boxes.size());
    }
}

TEST_F(TBRefundBillTest, NeverLinkedItemGetsItsProductAndLinkOnce) {
    TBTestRefund first;
    // No product has this code, so the first conversion has to make one. The second refund is a
    // copy and names the same shop item.
    first.outerID = u"NOCODE-9";
    Store(first);
    TBTestRefund second = first;
    second.refundID = u"9002";
    Store(second);
    const int products = Int(u"select count(*) from Products");

    ASSERT_EQ(TBRefundResult::Converted, Convert(u"9001", u"2").outcome);
    EXPECT_EQ(products + 1, Int(u"select count(*) from Products"));
    EXPECT_EQ("NOCODE-9", Row(u"select ProductCode from Products where ProductName="
                              u"'羊毛围巾 灰色 701'"));
    EXPECT_EQ(1, Int(u"select count(*) from net_tbprodqtv where num_iid='701'"));
    const CString linked = Text(u"select prodid from net_tbprodqtv where num_iid='701'");

    // The link stored by the first conversion leads the second to the same product: the product
    // count stays, and both bill lines carry one ProductID.
    ASSERT_EQ(TBRefundResult::Converted, Convert(u"9002", u"1").outcome);
    EXPECT_EQ(products + 1, Int(u"select count(*) from Products"));
    EXPECT_EQ(1, Int(u"select count(*) from net_tbprodqtv"));
    EXPECT_EQ(2, Int(CString(u"select count(*) from SaleBillItems where ProductID=") + linked));
    EXPECT_EQ("羊毛围巾 灰色 701|-1", Row(u"select ProductName, ItemCount from SaleBillItems where "
                                          u"SaleID=(select max(SaleID) from SaleBills)"));
}

TEST_F(TBRefundBillTest, BatchFromTheBottomUpWithItsSummary) {
    NewProduct(u"羊毛围巾", u"WJ-01", 10, 50);
    for (const char16_t* id : {u"9001", u"9002", u"9003"}) {
        TBTestRefund refund;
        refund.refundID = id;
        Store(refund);
    }
    // The missing row sits in the middle, so the batch has to go on after a failure to reach 9001.
    m_db.execDML(u"delete from net_tbrefund where refund_id='9002'");
    const int counter = Counter();
    // The first figure is the grid row of the item line, a multiple of four because a refund fills
    // four rows.
    auto row = [](int item, const char16_t* id) {
        return TBRefundBatchRow{item, {id, u"50.00", u"2", u"80.00"}};
    };
    // Row 12 was converted earlier in the dialog: its id is gone and it is skipped.
    const TBRefundBatchResult batch = TBCreateRefundBills(
        m_db, {row(4, u"9001"), row(8, u"9002"), row(12, u""), row(16, u"9003")}, {2, 0, 2},
        u"老板");
    // Four rows go in, but the one with the empty id is not attempted and gets no cell: 3
    // attempts, 2 successes, 1 failure.
    EXPECT_EQ(3, batch.attempts);
    EXPECT_EQ(2, batch.successes);
    ASSERT_EQ(3u, batch.cells.size());
    const std::pair<int, const char16_t*> expected[] = {
        {16, u"OK"}, {8, u"错误:退货单不存在"}, {4, u"OK"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].first, batch.cells[i].row);
        EXPECT_EQ(CString(expected[i].second), batch.cells[i].text);
    }
    EXPECT_EQ(CString(u"淘宝退款单数据同步成功2条，失败1！"), batch.summary);
    EXPECT_FALSE(batch.lastUpdate.IsEmpty());
    EXPECT_EQ(batch.lastUpdate,
              Text(u"select SettingVal from SysSetting where SettingType='TBRefundLastUpdate'"));
    // The failed refund uses up no bill number.
    EXPECT_EQ(counter + 2, Counter());
    // The refund listed last is posted first.
    EXPECT_EQ("9003|9001", Row(u"select group_concat(refund_id, '|') from (select refund_id "
                               u"from net_tbrefund where local_status='1' order by "
                               u"local_billcode)"));

    // Nothing left to convert: 0 and 0, and no time stored.
    m_db.execDML(u"delete from SysSetting where SettingType='TBRefundLastUpdate'");
    const std::string before = Dump();
    const TBRefundBatchResult empty = TBCreateRefundBills(m_db, {row(4, u"")}, {2, 0, 2}, u"");
    EXPECT_EQ(CString(u"淘宝退款单数据同步成功0条，失败0！"), empty.summary);
    EXPECT_TRUE(empty.lastUpdate.IsEmpty());
    EXPECT_EQ("", Diff(before, Dump()));

    // All of them converted, one before: the congratulation, no second bill.
    const TBRefundBatchResult again =
        TBCreateRefundBills(m_db, {row(4, u"9001")}, {2, 0, 2}, u"老板");
    // The bill made before counts as the one success and nothing failed, so the wording changes
    // from figures to the congratulation.
    EXPECT_EQ(CString(u"恭喜，淘宝退款单数据同步成功！"), again.summary);
    EXPECT_EQ(counter + 2, Counter());
    EXPECT_EQ(2, Int(u"select count(*) from SaleBills where BillType='4'"));
}

TEST_F(TBRefundBillTest, DatabaseErrorEndsTheBatchKeepingWhatWasConverted) {
    NewProduct(u"羊毛围巾", u"WJ-01", 10, 50);
    Store(TBTestRefund());
    // Without the row, storing the time has to insert one, and that insert is what fails next. The
    // refund has been converted by then and stays so.
    m_db.execDML(u"delete from SysSetting where SettingType='TBRefundLastUpdate'");
    FailOn(u"insert", u"SysSetting");
    const LogWatch log;
    const TBRefundBatchResult batch =
        TBCreateRefundBills(m_db, {{4, {u"9001", u"50.00", u"2", u"80.00"}}}, {2, 0, 2}, u"老板");
    StopFailing();
    // An empty summary tells the caller that the batch broke off, as opposed to a batch with
    // failures, which reports its counts.
    EXPECT_TRUE(batch.summary.IsEmpty());
    EXPECT_TRUE(batch.lastUpdate.IsEmpty());
    EXPECT_TRUE(log.Logged(u"CreateRefundBill 异常:"));
    EXPECT_EQ(CString(u"1"), Text(u"select local_status from net_tbrefund"));
    EXPECT_EQ(0, Int(u"select count(*) from SysSetting where SettingType='TBRefundLastUpdate'"));
}

} // namespace
