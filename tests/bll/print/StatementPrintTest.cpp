// Staging rows of the statements of account and of the receipt and payment vouchers.

#include "RecPayFixture.h"

#include "PrintData.h"
#include "PrintStagingChecks.h"
#include "SysBLL.h"

namespace {

using Lines = std::vector<std::string>;

// Sets up a customer (type 1) and a supplier (type 2) with contact data, which the vouchers print.
// Tests compare the complete list from PrintRows, so SetUp ends by emptying SysPrintData.
class StatementPrintTest : public RecPayFixture {
protected:
    void SetUp() override {
        RecPayFixture::SetUp();
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
        AddPartner(u"张三", u"C01", u"ZS", 1, u"老张", u"139");
        AddPartner(u"供货商", u"S01", u"GHS", 2, u"老王", u"137");
        m_db.execDML(u"delete from SysPrintData");
    }
    // The store rows that SetUp's SystemInfo values lead to. Statements begin with them, while
    // vouchers put them after their own four header rows.
    static Lines Head() {
        return {"-1|StoreName|小店|varchar", "-1|StoreAddr|路1号|varchar",
                "-1|StoreLink|138|varchar"};
    }
    // Takes the first list by value and appends to that copy, so calls can be nested to build
    // longer lists in staging order.
    static Lines Join(Lines first, const Lines& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
    CPrintData m_print;
};

TEST_F(StatementPrintTest, CustomerStatementRunsTheBalanceLineByLine) {
    // Opening 100 - 30 = 70; "张三丰" also matches the keyword and must not lend its balance.
    AddPartner(u"张三丰", u"A00", u"ZSF", 1);
    // This partner's code A00 sorts before C01, so a lookup by part of the name could take it
    // first. Its 999 would then show up in the opening balance.
    PostBill(u"SaleBills", u"XS0", u"张三丰", u"2012-01-02", 999, 0, u"农行");
    PostBill(u"SaleBills", u"XS1", u"张三", u"2012-01-05", 100, 0, u"农行");
    Receipt(u"农行", u"张三", u"2012-01-10", u"SK1", 30);
    // The bill's id is kept to attach an item line to it. The bill falls inside the period, so it
    // is printed line by line instead of going into the opening balance.
    const int sale = PostBill(u"SaleBills", u"XS2", u"张三", u"2012-02-05", 300, 50, u"农行");
    AddLine(u"SaleBillItems", u"SaleID", sale, u"XS2", 1, u"苹果", 3, 100);
    Receipt(u"农行", u"张三", u"2012-02-10", u"SK2", 200);

    CString error = u"old";
    long count = 0;
    EXPECT_EQ(0, m_print.InsertStatementAccountByCust(m_db, u"2012-02-01", u"2012-02-29", u"张三",
                                                      u"对账单", count, error));
    // The count is the number of numbered entries plus three: here opening, bill, item and receipt
    // make 4 + 3 = 7. The supplier statement below has the opening alone and gives 4.
    EXPECT_EQ(7, count);
    // The balance runs 70 + 300 - 50 = 320, then 320 - 200 = 120. The item line carries no
    // balance, because its amount is already in the bill's line. A receipt still writes its sale
    // columns, with empty values. Computed figures have two decimals, while amounts taken from the
    // records stay as they are, such as 300. The closing sums cover the period without the
    // opening: received is 50 + 200 = 250.
    const Lines expected = Join(Head(), {"-1|CompanyName|张三|varchar",
                                         "-1|BillSdt|2012-02-01|varchar",
                                         "-1|BillEdt|2012-02-29|varchar",
                                         "1|RowNo|1|varchar",
                                         "1|ProductName|期初|varchar",
                                         "1|EndAmount|70.00|varMoneyfloat",
                                         "2|RowNo|2|varchar",
                                         "2|ProductName|2012-02-05 销售 XS2|varchar",
                                         "2|SaleAmount|300|varMoneyfloat",
                                         "2|DisAmount|0|varMoneyfloat",
                                         "2|AddAmount|300|varMoneyfloat",
                                         "2|GetAmount|50|varMoneyfloat",
                                         "2|EndAmount|320.00|varMoneyfloat",
                                         "3|RowNo|3|varchar",
                                         "3|ProductCode|苹果01|varchar",
                                         "3|ProductName|苹果|varchar",
                                         "3|UnitName|个|varchar",
                                         "3|OutCount|3|varCountfloat",
                                         "3|SalePrice|100|varPricefloat",
                                         "3|SaleAmount|300|varMoneyfloat",
                                         "4|RowNo|4|varchar",
                                         "4|ProductName|2012-02-10 收款 SK2|varchar",
                                         "4|SaleAmount||varMoneyfloat",
                                         "4|DisAmount||varMoneyfloat",
                                         "4|AddAmount||varMoneyfloat",
                                         "4|GetAmount|200|varMoneyfloat",
                                         "4|EndAmount|120.00|varMoneyfloat",
                                         "-1|SumAddAmount|300.00|varMoneyfloat",
                                         "-1|SumGetAmount|250.00|varMoneyfloat"});
    EXPECT_EQ(expected, PrintRows());
}

TEST_F(StatementPrintTest, EmptySupplierStatementPrintsOpeningAndZeroSums) {
    // Dated before the period, so the bill shows only in the opening balance: 200 - 50 = 150.
    // Nothing is posted in February, so both sums are zero.
    PostBill(u"PurBills", u"JH1", u"供货商", u"2012-01-20", 200, 50, u"农行");
    CString error;
    long count = 0;
    EXPECT_EQ(0, m_print.InsertStatementAccountBySupply(m_db, u"2012-02-01", u"2012-02-29",
                                                        u"供货商", u"对账单", count, error));
    EXPECT_EQ(4, count);
    const Lines expected =
        Join(Head(), {"-1|CompanyName|供货商|varchar", "-1|BillSdt|2012-02-01|varchar",
                      "-1|BillEdt|2012-02-29|varchar", "1|RowNo|1|varchar",
                      "1|ProductName|期初|varchar", "1|EndAmount|150.00|varMoneyfloat",
                      "-1|SumAddAmount|0.00|varMoneyfloat", "-1|SumGetAmount|0.00|varMoneyfloat"});
    EXPECT_EQ(expected, PrintRows());
    // A partner not listed opens at "0.00".
    m_db.execDML(u"delete from SysPrintData");
    EXPECT_EQ(0, m_print.InsertStatementAccountBySupply(m_db, u"2012-02-01", u"2012-02-29", u"无名",
                                                        u"对账单", count, error));
    // Index 8 is the opening's EndAmount: three store rows, three filter rows, then RowNo and
    // ProductName come before it. An unknown partner therefore still gets a statement, and the
    // call returns 0.
    EXPECT_EQ("1|EndAmount|0.00|varMoneyfloat", PrintRows().at(8));
}

TEST_F(StatementPrintTest, FailedStatementOrVoucherLeavesNoRowsAndKeepsTheCallersWork) {
    // Both vouchers must exist for the failure to occur, because an unknown voucher writes no rows
    // and so could not run into the limit.
    Receipt(u"农行", u"张三", u"2012-02-20", u"SK9", 30.5);
    Payment(u"农行", u"供货商", u"2012-02-21", u"FK9", 45);
    // Each of the four stagings writes more than five rows, so each one breaks after part of its
    // rows is in the table.
    FailStagingAfter(m_db, 5);
    // Covers both statements and both vouchers in one callable, so the same four failures can be
    // repeated inside the caller's own work.
    auto stageAll = [&] {
        CString error;
        long count = -7;
        const CString from = u"2012-02-01";
        const CString to = u"2012-02-29";
        EXPECT_THROW(
            m_print.InsertStatementAccountByCust(m_db, from, to, u"张三", u"对账单", count, error),
            CppSQLite3Exception);
        EXPECT_THROW(m_print.InsertStatementAccountBySupply(m_db, from, to, u"供货商", u"对账单",
                                                            count, error),
                     CppSQLite3Exception);
        EXPECT_THROW(
            m_print.InsertRecAccountBillPrintData(m_db, count, u"张三", u"SK9", u"收款单", error),
            CppSQLite3Exception);
        EXPECT_THROW(
            m_print.InsertPayAccountBillPrintData(m_db, count, u"供货商", u"FK9", u"付款单", error),
            CppSQLite3Exception);
    };
    stageAll();
    EXPECT_EQ(0, StagedRowCount(m_db));
    // The second round tests the other half of the rule: undoing a failed staging must not undo
    // what the caller had done before it.
    ExpectFailedStagingKeepsCallersWork(m_db, stageAll);
    StopFailingStaging(m_db);
}

TEST_F(StatementPrintTest, VouchersListEverySettlementAccountWithTheTotal) {
    // Two receipts with the same number SK9 form one voucher with an entry per settlement account.
    // The total is 30.5 + 20 = 50.5.
    Receipt(u"农行", u"张三", u"2012-02-20", u"SK9", 30.5);
    Receipt(u"现金", u"张三", u"2012-02-20", u"SK9", 20);
    Payment(u"农行", u"供货商", u"2012-02-21", u"FK9", 45);
    // The amount in words is taken from the same conversion the program offers, so the test checks
    // which amount is converted and not the wording.
    const CString words = CSysBLL().Double2RMB(50.5);
    struct Case {
        const char* label;
        bool receipt;
        const char16_t* partner;
        const char16_t* code;
        // Number of settlement accounts on the voucher. Unlike for the statements, nothing is
        // added for header rows.
        long count;
        Lines rows;
    };
    // The order is voucher header, store, partner data, accounts, totals. The partner had no
    // bills, so the money moved leaves a negative balance: -50.5 for the customer, -45 for the
    // supplier. Cash has no bank data, yet its BankName and BankNo rows are written empty. A
    // receipt uses the keyword InAmount, a payment OutAmount. The last two cases expect no rows,
    // since number and partner must belong together: FK9 exists, but for the supplier.
    const std::vector<Case> cases = {
        {"receipt on two accounts", true, u"张三", u"SK9", 2,
         Join(Join({"-1|AccountDesp|收款|varchar", "-1|BillCode|SK9|varchar",
                    "-1|AccountDate|2012-02-20|varchar", "-1|CompanyName|张三|varchar"},
                   Head()),
              {"-1|Contact|老张|varchar",
               "-1|Tel|139|varchar",
               "-1|Fax||varchar",
               "-1|ProviderRemark||varchar",
               "-1|Email||varchar",
               "-1|QQ||varchar",
               "-1|Address||varchar",
               "-1|PostCode||varchar",
               "-1|InitAmount|0.00000000|varMoneyfloat",
               "-1|CurAmount|-50.50000000|varMoneyfloat",
               "1|RowNo|1|varchar",
               "1|SettleAcctName|农行|varchar",
               "1|BankName|工行|varchar",
               "1|BankNo|6222|varchar",
               "1|InAmount|30.5|varMoneyfloat",
               "2|RowNo|2|varchar",
               "2|SettleAcctName|现金|varchar",
               "2|BankName||varchar",
               "2|BankNo||varchar",
               "2|InAmount|20|varMoneyfloat",
               "-1|SumAmount|50.50|varMoneyfloat",
               "-1|BillAmountRMB|" + words.ToUtf8() + "|varchar"})},
        {"payment", false, u"供货商", u"FK9", 1,
         Join(Join({"-1|AccountDesp|付款|varchar", "-1|BillCode|FK9|varchar",
                    "-1|AccountDate|2012-02-21|varchar", "-1|CompanyName|供货商|varchar"},
                   Head()),
              {"-1|Contact|老王|varchar", "-1|Tel|137|varchar", "-1|Fax||varchar",
               "-1|ProviderRemark||varchar", "-1|Email||varchar", "-1|QQ||varchar",
               "-1|Address||varchar", "-1|PostCode||varchar",
               "-1|InitAmount|0.00000000|varMoneyfloat", "-1|CurAmount|-45.00000000|varMoneyfloat",
               "1|RowNo|1|varchar", "1|SettleAcctName|农行|varchar", "1|BankName|工行|varchar",
               "1|BankNo|6222|varchar", "1|OutAmount|45|varMoneyfloat",
               "-1|SumAmount|45.00|varMoneyfloat",
               "-1|BillAmountRMB|" + CSysBLL().Double2RMB(45).ToUtf8() + "|varchar"})},
        {"unknown voucher writes nothing", true, u"张三", u"SK8", 9, {}},
        {"payment number under another partner", false, u"张三", u"FK9", 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_db.execDML(u"delete from SysPrintData");
        CString error;
        // The start value 9 equals the count expected for vouchers not found, which shows that the
        // call leaves the count alone then and still returns 0.
        long count = 9;
        EXPECT_EQ(0, c.receipt ? m_print.InsertRecAccountBillPrintData(m_db, count, c.partner,
                                                                       c.code, u"收款单", error)
                               : m_print.InsertPayAccountBillPrintData(m_db, count, c.partner,
                                                                       c.code, u"付款单", error));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.rows, PrintRows());
    }
}

} // namespace
