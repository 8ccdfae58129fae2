// Figures that are no shop figures (huge, infinite, not a number, not a number text) are
// refused on every road into the books, with their reason, and nothing is written; the
// figures of today's forms pass as before.

#include "LogWatch.h"
#include "PostingFixture.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "SaleBLL.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A refused text and the ending of its reason. The road supplies the beginning, so the message a
// test expects is what + suffix, such as 实收金额 followed by 超出范围！.
struct BadText {
    const char16_t* text;
    const char16_t* suffix; // what the reason says after the figure's name
};

// The first three read as numbers but are too large; 1e309 does not even fit a double, whose limit
// is about 1.8e308, and still has to give the range reason. The others count as no number at all:
// the words inf and nan, letters, and a comma in its full-width and its ASCII form.
const BadText kBadTexts[] = {
    {u"1e300", u"超出范围！"},
    {u"12345678901234567890123456", u"超出范围！"},
    {u"1e309", u"超出范围！"},
    {u"inf", u"无效，请输入正确的数字！"},
    {u"nan", u"无效，请输入正确的数字！"},
    {u"abc", u"无效，请输入正确的数字！"},
    {u"1，5", u"无效，请输入正确的数字！"},
    {u"1,5", u"无效，请输入正确的数字！"},
};

// One road into the books: runs it with the figure and tells whether it was refused.
struct Road {
    const char* name;
    const char16_t* what; // the figure's name in the reason
    bool emptyIsRequired; // an empty text is refused too ("<what>不能为空！")
    // Returns true for a refusal and leaves the reason in error. The functions built in Roads
    // capture the fixture's this, so a Road must not outlive the test that made it.
    std::function<bool(const CString& figure, CString& error)> refused;
};

class RefusedFiguresTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        CString error;
        // The partners, the product and the account that the roads name are made first, so that a
        // refusal is about the figure and not about a missing row.
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲客户", 1, error), 0) << error.ToUtf8();
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error), 0) << error.ToUtf8();
        m_apple = NewProduct(u"苹果", u"PG01", 10, 3);
        AddAccount(u"农行", u"100");
    }

    // A bill of one line whose field (a line column, or -1 for the paid amount) holds the
    // figure, posted as the bill form does.
    int Post(bool sale, int column, const CString& figure, CString& error) {
        BillInput b;
        b.code = sale ? u"XSD202403050001" : u"JHD202403050001";
        b.account = u"农行";
        b.partner = sale ? u"甲客户" : u"甲供应商";
        b.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        // The bill is completed while its figures are still good. The tested figure goes in
        // afterwards, so Completed never sees a text such as abc.
        b = Completed(b);
        if (column < 0) {
            b.paid = figure;
        }
        return AsBillForm(
            [&](CString& e) {
                // The line holds its price and count as numbers, which cannot carry a bad text, so
                // the figure is written over the cell of the finished row. The rows are built
                // inside the callback because InsertBill takes ownership of them.
                std::unique_ptr<BillItemRow[]> rows = Rows(b.lines);
                if (column >= 0) {
                    rows[0][column] = figure;
                }
                // The two calls order their arguments differently: the sale takes the kind last,
                // the purchase takes it right after the code.
                return sale ? CSaleBLL().InsertBill(m_db, b.code, b.account, b.date, b.partner,
                                                    b.total, b.due, b.rate, b.paid, b.remark,
                                                    std::move(rows), 1, u"操作员", e, b.kind)
                            : CPurBLL().InsertBill(m_db, b.code, b.kind, b.account, b.date,
                                                   b.partner, b.total, b.due, b.rate, b.paid,
                                                   b.remark, std::move(rows), 1, u"操作员", e);
            },
            error);
    }

    // The product form's add: a refused figure comes as the exception the page shows.
    bool AddProductRefused(int figureIndex, const CString& figure, CString& error) {
        // Indexes 0 to 3 are opening stock, purchase price, retail price and wholesale price, as
        // Roads numbers them. The other texts stay good, so the reason can name just the figure
        // under test. No road replaces the fifth.
        CString texts[] = {u"5", u"3", u"4", u"3.5", u"1"};
        texts[figureIndex] = figure;
        bool exists = false;
        try {
            // Each call takes two serial numbers, one for the name and one for the code. C++ does
            // not fix which argument is evaluated first, so do not rely on name and code ending in
            // a particular number.
            CProductsBLL().AddProducts(m_db, Serial(u"新货"), Serial(u"XH"), u"", u"个", texts[0],
                                       texts[1], texts[2], texts[3], u"", texts[4], false, u"",
                                       exists);
        } catch (const CppSQLite3Exception& e) {
            error = e.errorMessage();
            return true;
        }
        // The exception is the one sign of a refusal here; the exists flag is not consulted.
        return false;
    }
    // UpdateProducts and AddStockProducts give no text: their reason is in the log.
    static CString LoggedReason(const LogWatch& watch, const CString& what) {
        // Tries the known endings in turn and rebuilds the full message, so that these roads can
        // be compared like those that return a text. With nothing logged the result is empty,
        // which fails the comparison for a bad figure.
        for (const char16_t* suffix : {u"超出范围！", u"无效，请输入正确的数字！", u"不能为空！"}) {
            if (watch.Logged(what + suffix)) {
                return what + suffix;
            }
        }
        return CString();
    }
    // Works on the one product 苹果 and passes its name and code unchanged, so it can run again and
    // again. The caller gives the full name of the figure, since that is what the log is searched
    // for.
    bool UpdateProductRefused(int figureIndex, const CString& figure, const CString& what,
                              CString& error) {
        CString texts[] = {u"10", u"3", u"4", u"3.5", u"1"};
        texts[figureIndex] = figure;
        // The watch has to exist before the call, because the reason appears in the log while the
        // call runs.
        const LogWatch watch;
        const int result =
            CProductsBLL().UpdateProducts(m_db, m_apple, u"苹果", u"PG01", u"", u"个", texts[0],
                                          texts[1], texts[2], texts[3], u"", u"", texts[4]);
        error = LoggedReason(watch, what);
        return result == -1;
    }

    std::vector<Road> Roads() {
        using C = BillItemRow;
        // The called methods signal a refusal in different ways: -1, 1, false or an exception.
        // Each function turns its own sign into true. Where emptyIsRequired is false, the tests
        // leave out the empty texts; they do not check that such texts pass.
        std::vector<Road> roads = {
            {"sale line quantity", u"货品[苹果]的数量", true,
             [this](const CString& f, CString& e) { return Post(true, C::Count, f, e) == -1; }},
            {"sale line price", u"货品[苹果]的单价", true,
             [this](const CString& f, CString& e) { return Post(true, C::Price, f, e) == -1; }},
            {"sale line shown price", u"货品[苹果]的录入单价", false,
             [this](const CString& f, CString& e) { return Post(true, C::ShowPrice, f, e) == -1; }},
            {"sale paid amount", u"实收金额", true,
             [this](const CString& f, CString& e) { return Post(true, -1, f, e) == -1; }},
            {"purchase line quantity", u"货品[苹果]的数量", true,
             [this](const CString& f, CString& e) { return Post(false, C::Count, f, e) == -1; }},
            {"purchase line price", u"货品[苹果]的单价", true,
             [this](const CString& f, CString& e) { return Post(false, C::Price, f, e) == -1; }},
            {"purchase paid amount", u"实付金额", true,
             [this](const CString& f, CString& e) { return Post(false, -1, f, e) == -1; }},
            {"new product opening stock", u"期初库存", false,
             [this](const CString& f, CString& e) { return AddProductRefused(0, f, e); }},
            {"new product purchase price", u"进货价", false,
             [this](const CString& f, CString& e) { return AddProductRefused(1, f, e); }},
            {"new product retail price", u"零售价", false,
             [this](const CString& f, CString& e) { return AddProductRefused(2, f, e); }},
            {"new product wholesale price", u"批发价", false,
             [this](const CString& f, CString& e) { return AddProductRefused(3, f, e); }},
            {"product stock change", u"货品[苹果]的当前库存", false,
             [this](const CString& f, CString& e) {
                 // The name is repeated because the helper cannot see the Road it belongs to; both
                 // copies must stay the same.
                 return UpdateProductRefused(0, f, u"货品[苹果]的当前库存", e);
             }},
            {"product price change", u"货品[苹果]的零售价", false,
             [this](const CString& f, CString& e) {
                 return UpdateProductRefused(2, f, u"货品[苹果]的零售价", e);
             }},
            {"warehouse stock", u"货品[苹果]的当前库存", false,
             [this](const CString& f, CString& e) {
                 const LogWatch watch;
                 const bool refused = !CProductsBLL().AddStockProducts(m_db, u"苹果", u"默认仓库",
                                                                       u"个", u"0", f, u"0", u"0");
                 e = LoggedReason(watch, u"货品[苹果]的当前库存");
                 return refused;
             }},
            {"partner opening debt", u"期初欠款", false,
             [this](const CString& f, CString& e) {
                 // The fresh name serves as the partner's code as well.
                 const CString name = Serial(u"新客户");
                 return CCustomerBLL().InsertCompany(m_db, name, name, u"", u"", u"", u"", u"", u"",
                                                     u"", u"", f, u"", 0, 1, e) == -1;
             }},
            {"partner opening debt change", u"期初欠款", false,
             [this](const CString& f, CString& e) {
                 // The update keeps the name 甲客户, so this lookup still finds the partner on the
                 // next run, after an accepted change too.
                 const int id = Int(u"select CompanyID from Companies where CompanyName='甲客户'");
                 return CCustomerBLL().UpdateCompany(m_db, id, u"甲客户", u"甲客户", u"KH9", u"",
                                                     u"", u"", u"", u"", u"", u"", f, u"", 0,
                                                     e) == -1;
             }},
            {"account opening balance", u"期初余额", false,
             [this](const CString& f, CString& e) {
                 // Here 1 means refused, unlike the -1 of the bill and partner calls.
                 return CAccInfoBLL().InsertLIstData(m_db, 1, Serial(u"新账户"), u"", u"", f, e) ==
                        1;
             }},
            {"account balance change", u"账户余额", false,
             [this](const CString& f, CString& e) {
                 const int id = Int(u"select SettleAcctID from SettleAcct where "
                                    u"SettleAcctName='农行'");
                 // As with the new account, a result of 1 is the refusal.
                 return CAccInfoBLL().UpdateBaseData(m_db, id, u"1", u"农行", u"工行", u"6222", f,
                                                     e, 1) == 1;
             }},
            {"customer price", u"客户价格", false,
             [this](const CString& f, CString& e) {
                 return CProductsBLL().UpdateCompPrice(m_db, 0, u"甲客户", u"苹果", u"个", f, e,
                                                       true) == -1;
             }},
            {"sales receipt of the day", u"金额", true,
             [this](const CString& f, CString& e) {
                 return CAccountBLL().UpdateAccountBySale(m_db, u"农行", 0, u"2024-03-05", f, e) ==
                        -1;
             }},
        };
        return roads;
    }

    // A new name for each new row, so that every run adds afresh.
    CString Serial(const CString& name) {
        // The counter rises before use and also for attempts that are refused, so names may have
        // gaps but do not repeat within a test. GoogleTest makes a new fixture for each test,
        // where the count starts at 1 again.
        CString text;
        text.Format(u"%s%d", name, ++m_serial);
        return text;
    }

    // Product id of 苹果, set in SetUp and needed by UpdateProducts.
    int m_apple = 0;
    int m_serial = 0;
};

// Runs each road with the eight bad texts, and with two blank ones more where a figure is
// required. Since no case may change the database, the cases do not depend on their order.
TEST_F(RefusedFiguresTest, EachRoadRefusesEachBadFigureAndWritesNothing) {
    for (const Road& road : Roads()) {
        // A copy for each road, so that the blank texts added below do not reach roads where an
        // empty figure is allowed.
        std::vector<BadText> bad(std::begin(kBadTexts), std::end(kBadTexts));
        if (road.emptyIsRequired) {
            bad.push_back({u"", u"不能为空！"});
            // A text of blanks alone has to count as empty and give the same reason.
            bad.push_back({u"  ", u"不能为空！"});
        }
        for (const BadText& b : bad) {
            // The angle brackets tell the two blanks from the empty text in a failure message.
            SCOPED_TRACE(std::string(road.name) + " <" + CString(b.text).ToUtf8() + ">");
            // Dumped anew for each text, so that a stray write is reported with the road and
            // figure that caused it.
            const std::string before = Dump();
            CString error;
            EXPECT_TRUE(road.refused(b.text, error));
            EXPECT_EQ(CString(road.what) + b.suffix, error);
            EXPECT_EQ("", Diff(before, Dump()));
        }
    }
}

// The counterpart of the refusals: a check that turned down everything would fail here. Accepted
// figures stay in the database, so later roads run on what earlier ones wrote.
TEST_F(RefusedFiguresTest, TodaysFiguresStillPass) {
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        // The padded 7 comes last, which the queries below use. The opening stock road adds one
        // product with 2 and one with 7, while the other new product roads keep 5, so exactly one
        // row has InitStock 7.
        for (const char16_t* good : {u"2", u" 7 "}) {
            CString error;
            EXPECT_FALSE(road.refused(good, error)) << error.ToUtf8();
        }
    }
    // The accepted texts are stored as before: " 7 " is 7.
    EXPECT_EQ(1, Int(u"select count(*) from Products where ProductName like '新货%' and "
                     u"InitStock=7 and InPrice=3 and Price=4"));
    // The opening debt road adds two partners, first with 2 and then with 7; the highest id is the
    // second.
    EXPECT_DOUBLE_EQ(7, Number(u"select InitAmount from Companies where CompanyName like "
                               u"'新客户%' order by CompanyID desc limit 1"));
}

TEST_F(RefusedFiguresTest, ReceiptsAndJournalEntriesRefuseAmountsBeyondAnyShop) {
    // These methods take a double, not a text. The value -1e13 shows that size counts whatever the
    // sign. Infinity belongs to the range reason here, while the text inf is refused as no number.
    const double bad[] = {1e300, -1e13, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    CAccountBLL journal;
    for (double amount : bad) {
        SCOPED_TRACE(amount);
        // One dump serves the three calls below, as none of them may write.
        const std::string before = Dump();
        const CString reason =
            std::isnan(amount) ? u"金额无效，请输入正确的数字！" : u"金额超出范围！";
        CString error;
        EXPECT_EQ(-1, journal.InsertAccountByRec(m_db, u"农行", 1, u"甲客户", u"2024-03-05",
                                                 u"SK001", u"收款", amount, error));
        EXPECT_EQ(reason, error);
        // Emptied so that the reason left by the previous call cannot satisfy the next comparison.
        error.Empty();
        EXPECT_EQ(-1, journal.InsertAccountByPay(m_db, u"农行", 1, u"甲供应商", u"2024-03-05",
                                                 u"FK001", u"付款", amount, error));
        EXPECT_EQ(reason, error);
        error.Empty();
        EXPECT_EQ(-1, journal.InsertAccount(m_db, u"农行", 1, u"支出", u"2024-03-05", u"ZC001",
                                            u"房租", u"", u"房租", amount, error, 3));
        EXPECT_EQ(reason, error);
        EXPECT_EQ("", Diff(before, Dump()));
    }
    CString error;
    // The same receipt with 12.5 goes through, which shows that the refusals came from the amount
    // and not from another argument.
    EXPECT_GE(journal.InsertAccountByRec(m_db, u"农行", 1, u"甲客户", u"2024-03-05", u"SK001",
                                         u"收款", 12.5, error),
              0)
        << error.ToUtf8();
}

// Count and price are each acceptable alone, but their product is stored as an amount and has a
// bound of its own.
TEST_F(RefusedFiguresTest, AStockAmountBeyondAnyShopIsRefusedThoughEachFigurePasses) {
    struct Case {
        const char* name;
        const char16_t* count;
        const char16_t* inPrice;
        bool refused;
    };
    // The products are 1e7 × 9e5 = 9e12, -2e6 × 1e6 = -2e12 and 1e5 × 9e6 = 9e11. The first two
    // lie beyond the 1e12 used in the closing queries, the second on the negative side, and the
    // third stays below it.
    const Case cases[] = {
        {"both large", u"1e7", u"9e5", true},
        {"a negative count", u"-2e6", u"1e6", true},
        {"just below the bound", u"1e5", u"9e6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Dump();
        CString error;
        // A new product: its InitAmount and the opening stock row's amount.
        CString texts[] = {c.count, c.inPrice, u"4", u"3.5", u"1"};
        bool exists = false;
        bool addRefused = false;
        try {
            CProductsBLL().AddProducts(m_db, Serial(u"大额"), Serial(u"DE"), u"", u"个", texts[0],
                                       texts[1], texts[2], texts[3], u"", texts[4], false, u"",
                                       exists);
        } catch (const CppSQLite3Exception& e) {
            addRefused = true;
            error = e.errorMessage();
        }
        // Compared in both directions, so an exception in the accepted case fails the test too.
        EXPECT_EQ(addRefused, c.refused);
        if (c.refused) {
            EXPECT_EQ(error, CString(u"期初库存×进货价超出范围！"));
            // Checked for refusals only, since an accepted add does change the database. For the
            // same reason the update below starts from a dump of its own.
            EXPECT_EQ("", Diff(before, Dump()));
        }
        // A change of a product: its new stock at the new price.
        const std::string beforeUpdate = Dump();
        const LogWatch watch;
        const int result =
            CProductsBLL().UpdateProducts(m_db, m_apple, u"苹果", u"PG01", u"", u"个", c.count,
                                          c.inPrice, u"4", u"3.5", u"", u"", u"1");
        EXPECT_EQ(result == -1, c.refused);
        if (c.refused) {
            // The update names the product in its reason and gives it in the log, whereas the add
            // names just the two figures and throws.
            EXPECT_TRUE(watch.Logged(u"货品[苹果]的当前库存×进货价超出范围！"));
            EXPECT_EQ("", Diff(beforeUpdate, Dump()));
        }
    }
    // A last look at the stored amounts themselves, whichever call wrote them; abs covers the
    // negative case. The accepted 9e11 remains in the tables and passes.
    EXPECT_EQ(0, Int(u"select count(*) from Products where abs(InitAmount) >= 1e12"));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where abs(LastAmount) >= 1e12"));
}

} // namespace
