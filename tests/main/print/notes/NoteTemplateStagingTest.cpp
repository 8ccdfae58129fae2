// For the stagings of a few note types, run on a real shop: every field the shipped template
// asks for is a field the staging wrote, as the print dialog finds it (SysPrintData joined
// to the note type's captions), so a renamed keyword or caption fails here.

#include "ShippedNotes.h"
#include "ShopFixture.h"

#include "AccountBLL.h"
#include "CustomerBLL.h"
#include "PrintData.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "RecPayBLL.h"
#include "SaleBLL.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <functional>

namespace {

// Stages one small shop, then runs a table of print stagings against it and compares what each one
// wrote with what its template asks for. SetUp enters the partners, bills and journal entry that
// the stagings read, so the constants here tie both ends together. The two dates enclose every
// bill and entry SetUp posts, and the two codes are used to save the bills and later to stage
// them. For each table row the test clears SysPrintData, runs the row's function, reads the
// captions back under the row's note type and looks up the template's fields among them.
constexpr const char16_t* kFrom = u"2024-03-01";
constexpr const char16_t* kTo = u"2024-03-31";
constexpr const char16_t* kSaleCode = u"XSD202403050001";
constexpr const char16_t* kPurCode = u"JHD202403010001";

// 好运商店 buys 苹果 from 甲供应商 and sells some to 甲客户, who leaves part unpaid; the
// money moves through 工行.
class NoteTemplateStagingTest : public ShopFixture {
protected:
    // Builds the shop in order of dependence: partners, product and account come before the bills
    // that name them. A fatal assertion here makes GoogleTest skip the test body, so the stagings
    // never run on a half-built shop.
    void SetUp() override {
        ShopFixture::SetUp();
        m_db.execDML(u"update SystemInfo set CompanyName='好运商店', StoreAddress='北京路1号', "
                     u"Contact='13800000000'");
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲客户", u"甲客户", u"KH001", u"王五",
                                               u"010", u"011", u"a@b.cn", u"123", u"路2号",
                                               u"100000", u"50", u"老客", 0, 1, error),
                  0)
            << error;
        // The argument before error is 2 for the supplier and 1 for the customer above. The
        // CustListBill and SupListBill rows pass the same two numbers to select their partners.
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲供应商", u"甲供应商", u"GYS01", u"赵六",
                                               u"020", u"021", u"", u"", u"路3号", u"", u"0", u"",
                                               0, 2, error),
                  0)
            << error;
        NewProduct(u"苹果", u"PG01", 0, 5);
        AddAccount(u"工行", u"100");
        BillInput purchase = Bill(kPurCode, u"2024-03-01", u"甲供应商", u"10");
        // The line comes to 3 × 10 = 30 and the bill pays 10, so 20 stays owed to the supplier.
        // The payables stagings need such an open amount to have something to list.
        purchase.lines = {{u"PG01", u"苹果", u"个", 3, 10, u""}};
        Purchase(purchase);
        BillInput sale = Bill(kSaleCode, u"2024-03-05", u"甲客户", u"4");
        sale.remark = u"首单";
        // The sale comes to 5 × 2 = 10 with 4 paid, which leaves 6 for the receivables stagings.
        // The purchase above is booked first, because the product is created with a 0 before its
        // price of 5.
        sale.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        Sale(sale);
        CString error2;
        // InsertAccount takes the account's id next to its name, so the id is looked up instead of
        // assumed.
        const int bank = Int(u"select SettleAcctID from SettleAcct where SettleAcctName='工行'");
        // Posts an income of 50 under 收入 and 利息收入, dated inside the window. The 收支统计明细 row filters
        // by exactly this pair of names, so the literals in both places have to change together.
        ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"工行", bank, u"收入", u"2024-03-06", u"SR1",
                                             u"", u"", u"利息收入", 50, error2, 3))
            << error2;
        // A failed assertion inside a helper only leaves that helper, and SetUp would carry on.
        // This check turns any failure so far, fatal or not, into a fatal one and so keeps the
        // test body from running.
        ASSERT_FALSE(HasFailure());
        m_db.execDML(u"delete from SysPrintData");
    }

    // Fills in the fields both bills share and always pays through 工行. The caller still has to set
    // the lines, and the remark if the bill has one.
    static BillInput Bill(const CString& code, const CString& date, const CString& partner,
                          const CString& paid) {
        BillInput bill;
        bill.code = code;
        bill.account = u"工行";
        bill.date = date;
        bill.partner = partner;
        bill.paid = paid;
        return bill;
    }

    // The captions the print dialog answers for the note type from the staged rows.
    std::set<QString> StagedCaptions(const CString& noteType) {
        // A set is enough because the comparison only asks whether a caption is there; a caption
        // that repeats from entry to entry collapses into one element.
        std::set<QString> captions;
        CString error;
        CppSQLite3Query query = CSysBLL().GetPrintValues(m_db, noteType, 0, error);
        // The check is non-fatal because GoogleTest's ASSERT macros need a function returning
        // void. After an error the set is still returned, and the test stops on it if it is empty.
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        // isNull is asked before eof, so a query that reports itself null ends the loop at once
        // and gives an empty set.
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            // The caption goes through UTF-8 to become a QString, the type the template's field
            // names are compared in.
            captions.insert(
                QString::fromStdString(CString(query.getStringField(u"FCitationName")).ToUtf8()));
        }
        return captions;
    }
};

// Ties a template file to the note type its rows are staged under. Some stage functions pass the
// note type on themselves and others call a method that takes none; either way noteType must equal
// the name the rows end up with, or StagedCaptions finds nothing for it.
struct StagingCase {
    const char* file;
    const char16_t* noteType;
    // Stages the print as its page does: the entries.
    std::function<long(CppSQLite3DB&)> stage;
};

// Expects the result code 0 and hands the count through even when that fails, so the caller's
// check on the count still runs. Callers store the result in a variable first: C++ leaves the
// order of argument evaluation open, and with the staging call written inside the argument list,
// count could be copied before it was filled.
long Checked(int result, long count, const CString& error) {
    EXPECT_EQ(0, result) << error.ToUtf8();
    return count;
}

const std::vector<StagingCase>& Cases() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The lambdas capture nothing; the dates and codes they use are constants at
    // namespace scope.
    static const std::vector<StagingCase> cases = {
        {"AccItemBill.ndf", u"资金流水",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             // No result code is looked at here. Failure shows only as a non-empty error text, so
             // the lambda checks that text itself instead of going through Checked.
             CAccountBLL().InsertPrintData(db, kFrom, kTo, 1, 0, u"资金流水", count, error,
                                           u"工行");
             EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
             return count;
         }},
        {"SettleAccount.ndf", u"结算账户",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result =
                 CPrintData().InsertClearanceAccountPrintData(db, count, u"结算账户", error);
             return Checked(result, count, error);
         }},
        {"SaleBillList.ndf", u"销售单列表",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result =
                 CSaleBLL().InsertSaleListPrintData(db, u"", kFrom, kTo, u"", u"", count, error);
             return Checked(result, count, error);
         }},
        {"PurBillList.ndf", u"进货单列表",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result =
                 CPurBLL().InsertPurListPrintData(db, u"", kFrom, kTo, u"", u"", count, error);
             return Checked(result, count, error);
         }},
        {"SaleBill.ndf", u"销售单",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             // Stages a single bill, found by its code instead of by dates, so kSaleCode has to be
             // the code SetUp saved the sale under.
             const int result = CSaleBLL().InsertPrintData(db, kSaleCode, 0, count, error);
             return Checked(result, count, error);
         }},
        {"PurBill.ndf", u"进货单",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CPurBLL().InsertPrintData(db, kPurCode, 0, count, error);
             return Checked(result, count, error);
         }},
        {"CostList.ndf", u"库存统计报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             const int result = CStocksBLL().InsertPrintDataByInfo(
                 db, u"", kFrom, kTo, u"库存统计报告", 1, count, u"", {});
             // The staging call has no error parameter, so Checked gets an empty text and a
             // failure shows the result code alone.
             return Checked(result, count, u"");
         }},
        {"RecBill.ndf", u"应收欠款报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             // Has an entry to stage because 甲客户 paid 4 of 10; a sale paid in full would leave
             // this customer no debt from the bill.
             const int result = CRecPayBLL().InsertRecPrintData(db, u"", u"", kFrom, kTo, 1,
                                                                u"应收欠款报告", count, error);
             return Checked(result, count, error);
         }},
        {"PayBill.ndf", u"应付欠款报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CRecPayBLL().InsertPayPrintData(db, u"", u"", kFrom, kTo, 1,
                                                                u"应付欠款报告", count, error);
             return Checked(result, count, error);
         }},
        {"SaleBillRpt.ndf", u"销售统计报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             // The number after db picks the kind of bill: 1 here for sales, 2 in the 进货统计报告 row
             // for purchases.
             const int result = CStocksBLL().InsertPrintBillRptTotal(db, 1, u"", kFrom, kTo, count);
             return Checked(result, count, u"");
         }},
        {"RecAccountChecking.ndf", u"应收对账单",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CPrintData().InsertStatementAccountByCust(
                 db, kFrom, kTo, u"甲客户", u"应收对账单", count, error);
             return Checked(result, count, error);
         }},
        {"PurBillRpt.ndf", u"进货统计报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             const int result = CStocksBLL().InsertPrintBillRptTotal(db, 2, u"", kFrom, kTo, count);
             return Checked(result, count, u"");
         }},
        {"SaleBillRptDetail.ndf", u"销售统计报告明细",
         [](CppSQLite3DB& db) {
             long count = 0;
             const int result =
                 CStocksBLL().InsertPrintBillRptDetail(db, 1, u"", u"", u"", kFrom, kTo, count);
             return Checked(result, count, u"");
         }},
        {"CustListBill.ndf", u"应收欠款",
         [](CppSQLite3DB& db) {
             long count = 0;
             // Neither a result code nor an error text is checked for this call, so a failure can
             // show only through the count or the captions the test reads afterwards.
             CCustomerBLL().InsertPrintData(db, u"", 1, true, u"应收欠款", 1, count);
             return count;
         }},
        {"SupListBill.ndf", u"应付欠款",
         [](CppSQLite3DB& db) {
             long count = 0;
             CCustomerBLL().InsertPrintData(db, u"", 2, true, u"应付欠款", 1, count);
             return count;
         }},
        {"ProdStockBill.ndf", u"货品库存",
         [](CppSQLite3DB& db) {
             long count = 0;
             CProductsBLL().InsertPrintProdData(db, u"", u"全部类别", false, u"货品库存", 1, count);
             return count;
         }},
        {"RecItemBill.ndf", u"应收欠款明细",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CRecPayBLL().InsertRecItemPrintData(
                 db, u"甲客户", u"甲客户", kFrom, kTo, 1, u"应收欠款明细", count, error);
             return Checked(result, count, error);
         }},
        {"PayItemBill.ndf", u"应付欠款明细",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CRecPayBLL().InsertPayItemPrintData(
                 db, u"甲供应商", u"甲供应商", kFrom, kTo, 1, u"应付欠款明细", count, error);
             return Checked(result, count, error);
         }},
        {"PayAccountChecking.ndf", u"应付对账单",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CPrintData().InsertStatementAccountBySupply(
                 db, kFrom, kTo, u"甲供应商", u"应付对账单", count, error);
             return Checked(result, count, error);
         }},
        {"AccReportBill.ndf", u"收支统计报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             CAccountBLL().InsertAccReportPrintData(db, u"", u"", kFrom, kTo, 1, u"收支统计报告",
                                                    count, error);
             EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
             return count;
         }},
        {"AccReportItemBill.ndf", u"收支统计明细",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             // The two names narrow the report to the category of the 50 that SetUp posted,
             // whereas the 收支统计报告 row above leaves both empty.
             CAccountBLL().InsertAccItemReportPrintData(db, u"收入", u"利息收入", kFrom, kTo, 1,
                                                        u"收支统计明细", count, error, true);
             EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
             return count;
         }},
        {"CustProfitBill.ndf", u"客户利润报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CStocksBLL().InsertCustProfitPrintData(
                 db, u"", kFrom, kTo, 1, u"客户利润报告", count, error);
             return Checked(result, count, error);
         }},
        {"ProdProfitBill.ndf", u"货品利润报告",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             const int result = CStocksBLL().InsertProdProfitPrintData(
                 db, u"", kFrom, kTo, 1, u"货品利润报告", count, error, u"");
             return Checked(result, count, error);
         }},
        {"CustProfitItemBill.ndf", u"客户利润明细",
         [](CppSQLite3DB& db) {
             long count = 0;
             CString error;
             // The call is given no note type, so the 客户利润明细 of this row has to match the name the
             // method stages under.
             const int result = CStocksBLL().InsertItemProfitPrintData(db, u"", kFrom, kTo, 1, 1,
                                                                       count, error, u"");
             return Checked(result, count, error);
         }},
    };
    return cases;
}

} // namespace

// All rows share one shop and one SetUp, so a staging must not depend on what an earlier row did.
// The comparison runs one way: a staged caption that no template field uses is accepted.
TEST_F(NoteTemplateStagingTest, EveryFieldOfTheTemplateIsStaged) {
    for (const StagingCase& row : Cases()) {
        SCOPED_TRACE(row.file);
        // Removes the previous row's entries, so a caption left over from another staging cannot
        // stand in for one that this staging fails to write.
        m_db.execDML(u"delete from SysPrintData");
        EXPECT_GE(row.stage(m_db), 1);
        const std::set<QString> staged = StagedCaptions(row.noteType);
        // Stops the whole test, not just this row, so the templates after it go unchecked in that
        // run. A missing field below is non-fatal, and all missing fields of a template are
        // reported together.
        ASSERT_FALSE(staged.empty());
        for (const QString& field : NoteFields(ShippedNote(QString::fromUtf8(row.file)))) {
            EXPECT_TRUE(IsOneOf(field, staged)) << field.toStdString() << " is not staged";
        }
    }
}
