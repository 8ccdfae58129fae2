// Every inner write of a sales or purchase posting, replacement and deletion made to fail in
// turn: the member comes back with -1 and a text, never with an exception, and the bill
// form's rollback leaves every table as it was.

#include "PostingFixture.h"

#include "CustomerBLL.h"
#include "PurBLL.h"
#include "SaleBLL.h"

#include <string>
#include <vector>

namespace {

// The calls made to fail.
enum Op : unsigned {
    kPostNew = 1,    // new partner, new account, numbered, a new product
    kPostKnown = 2,  // known partner and account, the day's journal row exists
    kPostReturn = 4, // a return to the known partner
    kReplace = 8,    // UpdateBillByID of the posted bill
    kDelete = 16,    // DeleteBillByID of the posted bill
    kPostings = kPostNew | kPostKnown | kPostReturn | kReplace,
    kKnown = kPostKnown | kPostReturn | kReplace,
};

struct FailureCase {
    const char16_t* event;
    const char16_t* table; // "<head>" and "<lines>" stand for the bill's own tables
    const char16_t* when;  // "<ledger>" stands for the bill's own stock-ledger type
    unsigned saleOps;      // the calls this write fails, for a sale and for a purchase
    unsigned purchaseOps;
};

const FailureCase kCases[] = {
    {u"insert", u"<head>", nullptr, kPostings, kPostings},
    {u"insert", u"<lines>", nullptr, kPostings, kPostings},
    {u"insert", u"Stocks", u"<ledger>", kPostings, kPostings},
    {u"insert", u"Stocks", u"new.BillType='期初'", kPostNew, kPostNew},
    {u"insert", u"Products", nullptr, kPostNew, kPostNew},
    {u"insert", u"ProdCache", nullptr, kPostNew, kPostNew},
    {u"update of CurStock", u"Products", nullptr, kPostings | kDelete, kPostings | kDelete},
    // The price memory: a sale fills an unset wholesale price, a purchase sets InPrice.
    {u"update of WholesalePrice", u"Products", nullptr, kPostNew, 0},
    {u"update of InPrice", u"Products", nullptr, 0, kPostings},
    {u"insert", u"ProductStock", nullptr, kPostNew, kPostNew},
    {u"update", u"ProductStock", nullptr, kKnown | kDelete, kKnown | kDelete},
    {u"insert", u"Companies", nullptr, kPostNew, kPostNew},
    {u"update of IsDisable", u"Companies", nullptr, kKnown, kKnown},
    {u"update of CurAmount", u"Companies", nullptr, kPostings | kDelete, kPostings | kDelete},
    {u"insert", u"SettleAcct", nullptr, kPostNew, kPostNew},
    {u"update of CurAmount", u"SettleAcct", nullptr, kPostings | kDelete, kPostings | kDelete},
    {u"insert", u"Account", nullptr, kPostNew, kPostNew},
    {u"update", u"Account", nullptr, kKnown | kDelete, kKnown | kDelete},
    {u"insert", u"AccountMonth", nullptr, kPostNew, kPostNew},
    {u"update", u"AccountMonth", nullptr, kKnown | kDelete, kKnown | kDelete},
    {u"insert", u"BillCode", nullptr, kPostNew, kPostNew},
    {u"update", u"BillCode", nullptr, kPostNew, kPostNew},
    {u"delete", u"Stocks", nullptr, kReplace | kDelete, kReplace | kDelete},
    {u"update", u"Stocks", nullptr, kReplace | kDelete, kReplace | kDelete},
    {u"delete", u"<lines>", nullptr, kReplace | kDelete, kReplace | kDelete},
    {u"delete", u"<head>", nullptr, kReplace | kDelete, kReplace | kDelete},
};

class BillPostingFailureTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲客户", 1, error), 0) << error.ToUtf8();
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error), 0) << error.ToUtf8();
        Product apple;
        apple.name = u"苹果";
        apple.code = u"PG01";
        apple.curStock = 10;
        AddProduct(apple);
        AddAccount(u"农行", u"100");
        // Earlier bills of both kinds on the day: the journal row, the warehouse rows and
        // earlier ledger rows exist, so the known postings update them.
        m_sale = Sale(Known(true, u"XSD202403050001"));
        m_purchase = Purchase(Known(false, u"JHD202403050001"));
        ASSERT_GT(Sale(Known(true, u"XSD202403050002")), 0);
        ASSERT_GT(Purchase(Known(false, u"JHD202403050002")), 0);
    }

    static BillInput Known(bool sale, const CString& code) {
        BillInput b;
        b.code = code;
        b.account = u"农行";
        b.partner = sale ? u"甲客户" : u"甲供应商";
        b.paid = u"3";
        b.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        return b;
    }
    static BillInput New(bool sale) {
        BillInput b;
        b.account = u"新账户";
        b.partner = sale ? u"新客户" : u"新供应商";
        b.date = u"2024-04-09";
        b.paid = u"3";
        b.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}, {u"", u"新货", u"箱", 3, 1, u""}};
        return b;
    }
    static BillInput Return(bool sale) {
        BillInput b = Known(sale, sale ? u"XSD202403050009" : u"JHD202403050009");
        b.kind = u"2";
        b.paid = u"-3";
        b.lines = {{u"PG01", u"苹果", u"个", 5, -2, u""}};
        return b;
    }

    int Run(bool sale, Op op, CString& error) {
        switch (op) {
        case kPostNew:
            return sale ? PostSale(New(sale), error) : PostPurchase(New(sale), error);
        case kPostKnown:
            return sale ? PostSale(Known(sale, u""), error) : PostPurchase(Known(sale, u""), error);
        case kPostReturn:
            return sale ? PostSale(Return(sale), error) : PostPurchase(Return(sale), error);
        case kReplace:
            return Replace(sale, error);
        case kDelete:
            return sale ? DeleteSale(m_sale, error) : DeletePurchase(m_purchase, error);
        default:
            return 0;
        }
    }
    int Replace(bool sale, CString& error) {
        const BillInput b = Completed(Known(sale, sale ? u"XSD202403050001" : u"JHD202403050001"));
        return AsBillForm(
            [&](CString& e) {
                return sale ? CSaleBLL().UpdateBillByID(
                                  m_db, m_sale, b.code, u"1", b.account, b.date, b.partner, b.total,
                                  b.due, b.rate, b.paid, u"改单", Rows(b.lines), 1, u"操作员", e)
                            : CPurBLL().UpdateBillByID(m_db, m_purchase, b.code, u"1", b.account,
                                                       b.date, b.partner, b.total, b.due, b.rate,
                                                       b.paid, u"改单", Rows(b.lines), 1, u"操作员",
                                                       e);
            },
            error);
    }

    int m_sale = 0;
    int m_purchase = 0;
};

TEST_F(BillPostingFailureTest, EachFailingWriteFailsTheCallWithItsTextAndWritesNothing) {
    const Op ops[] = {kPostNew, kPostKnown, kPostReturn, kReplace, kDelete};
    const char* opNames[] = {"post new", "post known", "return", "replace", "delete"};
    for (bool sale : {true, false}) {
        const CString head = sale ? u"SaleBills" : u"PurBills";
        const CString lines = sale ? u"SaleBillItems" : u"PurBillItems";
        const CString ledger = sale ? u"new.BillType='出货'" : u"new.BillType='进货'";
        for (const FailureCase& c : kCases) {
            const CString table = CString(c.table) == u"<head>"    ? head
                                  : CString(c.table) == u"<lines>" ? lines
                                                                   : CString(c.table);
            const CString when = c.when && CString(c.when) == u"<ledger>" ? ledger
                                 : c.when                                 ? CString(c.when)
                                                                          : CString();
            for (size_t i = 0; i < std::size(ops); ++i) {
                if (!((sale ? c.saleOps : c.purchaseOps) & ops[i])) {
                    continue;
                }
                SCOPED_TRACE(std::string(sale ? "sale, " : "purchase, ") + opNames[i] + ", " +
                             CString(c.event).ToUtf8() + " " + table.ToUtf8() + " " +
                             when.ToUtf8());
                const std::string before = Dump();
                FailOn(c.event, table.str().c_str(), when.IsEmpty() ? nullptr : when.str().c_str());
                CString error;
                const int result = Run(sale, ops[i], error);
                StopFailing();
                EXPECT_EQ(-1, result);
                EXPECT_FALSE(error.IsEmpty());
                EXPECT_EQ("", Diff(before, Dump()));
            }
        }
    }
}

// The stock ledger of a sale: its failure is the posting's, with the ledger's text.
TEST_F(BillPostingFailureTest, FailingLedgerRowOfASaleGivesTheLedgerText) {
    const std::string before = Dump();
    FailOn(u"insert", u"Stocks", u"new.BillType='出货'");
    BillInput b = Known(true, u"XSD202403050003");
    CString error;
    EXPECT_EQ(-1, PostSale(b, error));
    StopFailing();
    EXPECT_EQ(CString(u"写入库存台账失败，单据编号:XSD202403050003"), error);
    EXPECT_EQ("", Diff(before, Dump()));
}

} // namespace
