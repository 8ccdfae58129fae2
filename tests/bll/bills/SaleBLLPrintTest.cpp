// Print staging of one sales bill and of the sales bill list, row by row, on posted bills.

#include "SalesFixture.h"

#include "PrintData.h"
#include "PrintStagingChecks.h"
#include "SysBLL.h"

#include <algorithm>
#include <functional>

namespace {

// Each test stages a print job into SysPrintData through m_sale and then compares the table with
// the full text of the rows it must hold. The bills come from SalesFixture, so a change to its
// amounts, dates or remarks changes the numbers expected here.
class SaleBLLPrintTest : public SalesFixture {
protected:
    // The base set-up runs first because the update needs the tables and the SystemInfo row to
    // exist. An update on an empty table would change nothing and raise no error, and the store
    // rows in kStore would then not match.
    void SetUp() override {
        SalesFixture::SetUp();
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
    }
    // Counts staged rows whose BillType differs from the given one. A result of 0 also holds for
    // an empty table, so the callers compare the rows themselves as well.
    int RowsOfOtherTypes(const char16_t* type) {
        return m_db.execScalar(u"select count(*) from SysPrintData where BillType<>?",
                               CString(type));
    }
};

// The rows both print jobs stage for the shop, holding the values written by SetUp. The leading -1
// marks a row that belongs to the whole print; a row of a bill line or list line starts with its
// number from 1 on.
const std::vector<std::string> kStore = {"-1|StoreName|小店|varchar", "-1|StoreAddr|路1号|varchar",
                                         "-1|StoreLink|138|varchar"};

TEST_F(SaleBLLPrintTest, BillOfTwoLinesRowByRow) {
    // Starts at a value that is no valid line count, so the 2 checked below must have been written
    // by the call.
    long lines = -1;
    CString error;
    ASSERT_EQ(0, m_sale.InsertPrintData(m_db, u"XSD202403050001", 0, lines, error)) << error;
    EXPECT_EQ(2, lines);
    // The customer's name comes before the store rows and the other customer fields after them, so
    // the expected rows are joined from three parts.
    std::vector<std::string> expected = {"-1|CompanyName|甲客户|varchar"};
    expected.insert(expected.end(), kStore.begin(), kStore.end());
    // The amounts follow from the two lines: 2 x 5 = 10 and 4 x 5 = 20 give 30, of which 20 was
    // received and 10 is owed. The final Count adds the quantities, 2 + 4 = 6, not the lines.
    const std::vector<std::string> rest = {
        "-1|Contact|王五|varchar",
        "-1|Tel|010|varchar",
        "-1|Fax|011|varchar",
        "-1|CustomerRemark|老客|varchar",
        "-1|Email|a@b.cn|varchar",
        "-1|QQ|123|varchar",
        "-1|Address|路2号|varchar",
        "-1|PostCode|100000|varchar",
        "-1|InitAmount|50.00000000|varMoneyfloat",
        "-1|CurAmount|69.00000000|varMoneyfloat", // 50 opening, 10 owed on A, 9 on B
        "-1|BillDate|2024-03-05|varchar",
        "-1|BillCode|XSD202403050001|varchar",
        "-1|Remark|首单|varchar",
        "-1|DiscountAmount|30.00000000|varMoneyfloat",
        "-1|OweAmount|10.00000000|varMoneyfloat",
        "-1|SettleAcct|工行|varchar",
        "-1|DisCountRate|100.00%|varchar",
        "-1|BillAmountRMB|" + CSysBLL().Double2RMB(30).ToUtf8() + "|varchar",
        "-1|BillAmount|30.00000000|varMoneyfloat",
        "-1|GetAmount|20.00000000|varMoneyfloat",
        "1|ProductName|苹果|varchar",
        "1|ProductCode|PG01|varchar",
        "1|UnitName|个|varchar",
        "1|ItemCount|2.00000000|varCountfloat",
        "1|Price|5.00000000|varPricefloat",
        "1|Amount|10.00000000|varMoneyfloat",
        "1|ItemRemark||varchar",
        "1|RowNo|1|varchar",
        "2|ProductName|梨|varchar",
        "2|ProductCode|LI01|varchar",
        "2|UnitName|箱|varchar", // the shown unit
        "2|ItemCount|4.00000000|varCountfloat",
        "2|Price|5.00000000|varPricefloat",
        "2|Amount|20.00000000|varMoneyfloat",
        "2|ItemRemark|礼盒|varchar",
        "2|RowNo|2|varchar",
        "-1|Count|6.00000000|varCountfloat",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Compares whole vectors, so a missing, extra or reordered row fails just as a wrong value
    // does.
    EXPECT_EQ(expected, PrintRows());
    EXPECT_EQ(0, RowsOfOtherTypes(u"销售单"));
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where RecordNo<>0"));
}

// Runs one staging per case and checks the parts that depend on the bill's data: the ten customer
// rows, the rate row, the closing count and the eight rows of each line.
TEST_F(SaleBLLPrintTest, BillCasesRateContactAndMissingBill) {
    struct Case {
        const char* trace;
        const char16_t* prepare; // a statement run before, or nullptr
        CString code;
        long lines;
        int partnerRows;  // Contact ... CurAmount
        // The stored factor is staged as a percentage with two decimals, so 0.95 must read
        // "95.00%". With nullptr the row must be absent, not present with an empty value.
        const char* rate; // the DisCountRate row's value, nullptr: none
        const char* count;
    };
    // A sales bill whose partner is a supplier. It stages its lines and its rate, but none of the
    // ten partner rows, the same as for a disabled customer.
    BillInput supplierBill = Bill(u"XSD202406010001", u"2024-06-01", u"甲供应商", u"5");
    supplierBill.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}};
    Sale(supplierBill);
    // Each case changes what the later ones do not read.
    const Case cases[] = {
        {"rate 1", nullptr, u"XSD202403050001", 2, 10, "100.00%", "6.00000000"},
        {"rate 0.95", nullptr, u"XSD202404100001", 1, 10, "95.00%", "2.00000000"},
        {"bill without lines", nullptr, u"XSD202405020001", 0, 10, "100.00%", "0.00000000"},
        {"bill of a supplier", nullptr, u"XSD202406010001", 1, 0, "100.00%", "1.00000000"},
        {"unknown code", nullptr, u"XSD209901010001", 0, 0, nullptr, "0.00000000"},
        {"rate NULL", u"update SaleBills set DiscountRate=NULL where BillCode='XSD202403050001'",
         u"XSD202403050001", 2, 10, nullptr, "6.00000000"},
        {"disabled customer", u"update Companies set IsDisable=1 where CompanyName='甲客户'",
         u"XSD202403050001", 2, 0, nullptr, "6.00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Empties the table so that the counts below see this case's rows alone.
        m_db.execDML(u"delete from SysPrintData");
        if (c.prepare != nullptr) {
            // The change is not undone. The rate set to NULL for bill A is still NULL in the
            // disabled customer case after it, which therefore expects no rate row either. The
            // cases that need A's rate of 100.00% must stay ahead of both.
            m_db.execDML(c.prepare);
        }
        long lines = -1;
        CString error;
        ASSERT_EQ(0, m_sale.InsertPrintData(m_db, c.code, 0, lines, error)) << error;
        EXPECT_EQ(c.lines, lines);
        const std::vector<std::string> rows = PrintRows();
        // The ten names are staged together or not at all: the cases expect either 10 or 0, never
        // a part of them.
        EXPECT_EQ(c.partnerRows,
                  Int(u"select count(*) from SysPrintData where KeyWordName in ('Contact', 'Tel', "
                      u"'Fax', 'CustomerRemark', 'Email', 'QQ', 'Address', 'PostCode', "
                      u"'InitAmount', 'CurAmount')"));
        const std::string rate =
            c.rate ? std::string("-1|DisCountRate|") + c.rate + "|varchar" : "";
        // Counting by name catches a second rate row and, where none is expected, a row with any
        // value. The search in the next check only proves that the right text is there.
        EXPECT_EQ(c.rate ? 1 : 0,
                  Int(u"select count(*) from SysPrintData where KeyWordName='DisCountRate'"));
        EXPECT_TRUE(!c.rate || std::find(rows.begin(), rows.end(), rate) != rows.end()) << rate;
        // Stops the test here if nothing was staged, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(rows.empty());
        // The count must be the last row in every case, and it is staged as 0.00000000 even when
        // the bill has no lines or does not exist.
        EXPECT_EQ(std::string("-1|Count|") + c.count + "|varCountfloat", rows.back());
        // Each line once with its row number; nothing else under a line's entry.
        EXPECT_EQ(c.lines * 8, Int(u"select count(*) from SysPrintData where EntryNo>0"));
        // RowNo must equal the row's own EntryNo, so a job that numbers lines wrongly or repeats a
        // number is noticed even if it stages the right number of rows.
        EXPECT_EQ(c.lines, Int(u"select count(*) from SysPrintData where KeyWordName='RowNo' "
                               u"and KeyWordValue=EntryNo"));
        // A code no bill has stages the count alone.
        EXPECT_EQ(c.rate == nullptr && c.lines == 0, rows.size() == 1u);
    }
}

// Fails the job at two points, while reading the bill and while writing rows. Both must give -1, a
// logged text that starts with SalePrintErr, an untouched line count and an empty staging table.
TEST_F(SaleBLLPrintTest, FailedBillStagingIsReportedAndLeavesNoRows) {
    struct Case {
        const char* trace;
        // Each case brings its own pair of steps: inject breaks the database just before the call
        // and heal puts it back just after, so the next case starts from a working one.
        std::function<void()> inject;
        std::function<void()> heal;
        CString error; // the whole text
    };
    const Case cases[] = {
        {"bill unreadable", [&] { m_db.execDML(u"alter table SaleBills rename to Away"); },
         [&] { m_db.execDML(u"alter table Away rename to SaleBills"); },
         u"SalePrintErr:no such table: SaleBills\r\nselect B.CompanyName"},
        {"staging fails after four rows", [&] { FailStagingAfter(m_db, 4); },
         [&] { StopFailingStaging(m_db); },
         CString(u"SalePrintErr:injected\r\n") + CPrintData::kInsertRowSql},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        m_db.execDML(u"delete from SysPrintData");
        c.inject();
        // A value that is neither a line count nor a return code, so that any write to it by the
        // failed call shows.
        long lines = -7;
        CString error;
        // This is an EXPECT and not an ASSERT because heal has to run even when the result is
        // wrong. Otherwise the checks that follow would meet a broken database.
        EXPECT_EQ(-1, m_sale.InsertPrintData(m_db, u"XSD202403050001", 0, lines, error));
        c.heal();
        // Find gives the position of the text, so 0 means that the error begins with it. What
        // follows the expected part is left open.
        EXPECT_EQ(0, error.Find(c.error)) << error;
        EXPECT_TRUE(Logged(error)) << error;
        EXPECT_EQ(-7, lines);
        // In the second case four rows were already written when the failure came, so an empty
        // table shows that they were taken back.
        EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
    }
}

TEST_F(SaleBLLPrintTest, FailedStagingInsideTheCallersTransactionKeepsTheCallersWork) {
    // A row of an earlier print the caller has not emptied yet stays as well.
    CPrintData::InsertRow(m_db, 1, u"Earlier", u"x", u"其他", CPrintData::kVarchar);
    // Set after the earlier row is in place, so that the failure hits the rows of the two jobs
    // below and not that one.
    FailStagingAfter(m_db, 5);
    // Both jobs fail inside a transaction the caller opened. They may take back their own rows
    // only, and the caller's work and the earlier row have to survive.
    ExpectFailedStagingKeepsCallersWork(m_db, [&] {
        long lines = -7;
        CString error;
        EXPECT_EQ(-1, m_sale.InsertPrintData(m_db, u"XSD202403050001", 0, lines, error));
        EXPECT_EQ(-7, lines);
        long count = -7;
        // Cleared so that the list job does not start with the text the bill job left.
        error.Empty();
        EXPECT_EQ(-1, m_sale.InsertSaleListPrintData(m_db, u"", u"", u"", u"", u"", count, error));
        // The two jobs differ here: the failed bill job leaves its line count at -7, while the
        // failed list job sets its count to 0.
        EXPECT_EQ(0, count);
    });
    // Staging must work again before the next part, which expects a whole job to succeed.
    StopFailingStaging(m_db);
    // Inside the caller's transaction a whole job stays for the caller to commit.
    m_db.execDML(u"begin transaction;");
    long lines = 0;
    CString error;
    ASSERT_EQ(0, m_sale.InsertPrintData(m_db, u"XSD202403050001", 0, lines, error)) << error;
    // SQLite refuses a commit when no transaction is open, so this statement would throw if the
    // job had ended the caller's transaction itself.
    m_db.execDML(u"commit transaction;");
    EXPECT_EQ(1, Int(u"select count(*) from SysPrintData where BillType='其他'"));
    // A complete job for this bill stages 41 rows, so more than 20 rows shows that it was kept
    // whole and not cut short.
    EXPECT_LT(20, Int(u"select count(*) from SysPrintData where BillType='销售单'"));
}

// The nine rows of one bill in the list.
std::vector<std::string> ListLine(int n, const std::string& date, const std::string& code,
                                  const std::string& partner, const std::string& amounts,
                                  const std::string& remark) {
    const std::string e = std::to_string(n) + "|";
    std::vector<std::string> rows = {e + "BillDate|" + date + "|varchar",
                                     e + "BillCode|" + code + "|varchar",
                                     e + "CompanyName|" + partner + "|varchar"};
    const char* names[] = {"BillAmount", "DiscountAmount", "GetAmount"};
    // Cuts amounts at single spaces, one value for each name. In "20.00000000 19.00000000
    // 10.00000000" the first space is at 11, so the first value is characters 0 to 10 and the next
    // starts at 12. For the last value find gives npos and substr takes the rest. The text must
    // therefore hold exactly three values.
    size_t start = 0;
    for (const char* name : names) {
        const size_t end = amounts.find(' ', start);
        rows.push_back(e + name + "|" + amounts.substr(start, end - start) + "|varMoneyfloat");
        start = end + 1;
    }
    rows.push_back(e + "Remark|" + remark + "|varchar");
    rows.push_back(e + "SettleAcct|工行|varchar");
    rows.push_back(e + "RowNo|" + std::to_string(n) + "|varchar");
    return rows;
}

TEST_F(SaleBLLPrintTest, ListRowsAndSums) {
    const std::vector<std::string> c = ListLine(1, "2024-04-10", "XSD202404100002", "零售客户",
                                                "5.00000000 5.00000000 5.00000000", "");
    const std::vector<std::string> b = ListLine(2, "2024-04-10", "XSD202404100001", "甲客户",
                                                "20.00000000 19.00000000 10.00000000", "急单");
    const std::vector<std::string> a = ListLine(3, "2024-03-05", "XSD202403050001", "甲客户",
                                                "30.00000000 30.00000000 20.00000000", "首单");
    struct Case {
        const char* trace;
        CString from;
        CString to;
        CString key;
        long count;
        std::vector<std::vector<std::string>> lines;
        std::vector<std::string> sums;
    };
    // Builds the three closing rows. SumInAmount adds the BillAmount values, 5 + 20 + 30 = 55,
    // SumDiscountAmount gives 5 + 19 + 30 = 54, and SumOutAmount adds GetAmount, 5 + 10 + 20 = 35.
    auto sums = [](const char* in, const char* discount, const char* out) {
        return std::vector<std::string>{std::string("-1|SumInAmount|") + in + "|varMoneyfloat",
                                        std::string("-1|SumDiscountAmount|") + discount +
                                            "|varMoneyfloat",
                                        std::string("-1|SumOutAmount|") + out + "|varMoneyfloat"};
    };
    const Case cases[] = {
        {"every bill, newest first",
         u"",
         u"",
         u"",
         3,
         {c, b, a},
         sums("55.00000000", "54.00000000", "35.00000000")},
        {"keyword",
         u"",
         u"",
         u"急单",
         1,
         {ListLine(1, "2024-04-10", "XSD202404100001", "甲客户",
                   "20.00000000 19.00000000 10.00000000", "急单")},
         sums("20.00000000", "19.00000000", "10.00000000")},
        {"empty period",
         u"2024-03-06",
         u"2024-04-09",
         u"",
         0,
         {},
         sums("0.00000000", "0.00000000", "0.00000000")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.trace);
        m_db.execDML(u"delete from SysPrintData");
        long count = -7; // a stale count from an earlier print
        CString error;
        ASSERT_EQ(0,
                  m_sale.InsertSaleListPrintData(m_db, u"", k.from, k.to, k.key, u"", count, error))
            << error;
        EXPECT_EQ(k.count, count);
        std::vector<std::string> expected = kStore;
        for (const std::vector<std::string>& line : k.lines) {
            expected.insert(expected.end(), line.begin(), line.end());
        }
        expected.insert(expected.end(), k.sums.begin(), k.sums.end());
        EXPECT_EQ(expected, PrintRows());
        // The list is staged under a BillType of its own, apart from that of the single bill.
        EXPECT_EQ(0, RowsOfOtherTypes(u"销售单列表"));
    }
}

TEST_F(SaleBLLPrintTest, FailedListIsReportedNotPrintedEmpty) {
    // The list cannot be read: -1 with the list's own text, nothing staged, count 0.
    m_db.execDML(u"alter table SaleBillItems rename to Away");
    long count = -7; // a stale count from an earlier print
    CString error;
    EXPECT_EQ(-1, m_sale.InsertSaleListPrintData(m_db, u"", u"", u"", u"", u"", count, error));
    // The table gets its name back before the checks, so a failed check cannot leave it renamed.
    m_db.execDML(u"alter table Away rename to SaleBillItems");
    EXPECT_EQ(0, error.Find(u"执行查询错误。\r\nno such table: SaleBillItems\r\n")) << error;
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
    // Staging fails after the store rows: -1, the text untouched, nothing staged.
    FailStagingAfter(m_db, 3);
    // Cleared so that the emptiness checked below tells about the second call and not the first.
    error.Empty();
    EXPECT_EQ(-1, m_sale.InsertSaleListPrintData(m_db, u"", u"", u"", u"", u"", count, error));
    StopFailingStaging(m_db);
    // A failure while staging the list gives no text, unlike the single bill, so a caller must go
    // by the -1 and not by the error string.
    EXPECT_TRUE(error.IsEmpty()) << error;
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
}

} // namespace
