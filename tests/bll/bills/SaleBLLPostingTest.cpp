// Sales bill posting, deletion and replacement: every figure moved and reversed, the partner,
// account, code and price rules, and the caller's rollback after each failing inner step.

#include "PostingFixture.h"

#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "SaleBLL.h"
#include "ScopedTimeZone.h"
#include "SysBLL.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class SaleBLLPostingTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        CString error;
        m_customer = CCustomerBLL().InsertCompany(m_db, u"甲客户", 1, error);
        ASSERT_GT(m_customer, 3) << error.ToUtf8();
        Product apple;
        apple.name = u"苹果";
        apple.code = u"PG01";
        apple.curStock = 10;
        m_apple = AddProduct(apple);
        m_bank = AddAccount(u"农行", u"100");
    }

    // 甲客户 buys 4 apples at 5 and 10 new goods at 3 (entered in 件), 95 %, pays 30.
    static BillInput Bill() {
        BillInput b;
        b.code = u"XSD202403050001";
        b.account = u"农行";
        b.partner = u"甲客户";
        b.total = u"50";
        b.due = u"47.5";
        b.rate = u"95";
        b.paid = u"30";
        b.remark = u"首单";
        b.lines = {{u"PG01", u"苹果", u"个", 5, 4, u""}, {u"", u"新货", u"箱", 3, 10, u"件"}};
        return b;
    }
    static CString Id(int id) { return CString(std::to_string(id).c_str()); }
    double Stock(const CString& name) {
        return Number(u"select CurStock from Products where ProductName='" + name + u"'");
    }
    double Debt(const CString& name = u"甲客户") {
        return CurAmount(u"Companies", u"CompanyName", name);
    }
    double Balance(const CString& name = u"农行") {
        return CurAmount(u"SettleAcct", u"SettleAcctName", name);
    }
    double DayIncome(const CString& date = u"2024-03-05") {
        return Number(u"select ifnull(sum(InAmount), 0) from Account where ProjectType=1 and "
                      u"AccountType='收入' and AccountDate='" +
                      date + u"'");
    }

    int m_customer = 0;
    int m_apple = 0;
    int m_bank = 0;
};

TEST_F(SaleBLLPostingTest, PostingMovesEveryFigure) {
    CString error;
    const int id = PostSale(Bill(), error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(id, Int(u"select max(SaleID) from SaleBills"));
    EXPECT_EQ("XSD202403050001|1|甲客户|" +
                  Text(u"select CompanyCode from Companies where CompanyName='甲客户'").ToUtf8() +
                  "|50|47.5|0.95|30|17.5|" + std::to_string(m_bank) +
                  "|农行|2024-03-05|0|0|0|操作员|首单",
              Row(u"select BillCode, BillType, CompanyName, CompanyCode, BillAmount, "
                  u"DiscountAmount, DiscountRate, GetAmount, OweAmount, SettleAcctID, "
                  u"SettleAcctName, BillDate, IsSystem, IsDelete, UserID, UserName, Remark "
                  u"from SaleBills where SaleID=" +
                  Id(id)));
    // The known product keeps its code; the shown unit equal to the base unit gives 1.
    EXPECT_EQ("苹果|PG01|个|4|5|20|1|个", Row(u"select ProductName, ProductCode, UnitName, "
                                              u"ItemCount, Price, Amount, Coefficient, "
                                              u"ShowUnitName from SaleBillItems where "
                                              u"ProductName='苹果'"));
    EXPECT_EQ(Int(u"select UnitID from SaleBillItems where ProductName='苹果'"),
              Int(u"select ShowUnitID from SaleBillItems where ProductName='苹果'"));
    // A new product is made from its line; its stock goes negative.
    ASSERT_GT(Int(u"select ProductID from Products where ProductName='新货'"), 0);
    EXPECT_EQ("件|10", Row(u"select ShowUnitName, ShowItemCount from SaleBillItems where "
                           u"ProductName='新货'"));
    EXPECT_DOUBLE_EQ(6, Stock(u"苹果"));
    EXPECT_DOUBLE_EQ(-10, Stock(u"新货"));
    EXPECT_DOUBLE_EQ(-4, Number(u"select CurStock from ProductStock where ProductName='苹果' "
                                u"and WarehouseName='默认仓库'"));
    // Ledger rows after discount, uncalculated.
    EXPECT_EQ("4|4.75|19|0|0|0", Row(u"select OutCount, SalePrice, SaleAmount, OutPrice, "
                                     u"OutAmount, IsCale from Stocks where BillType='出货' and "
                                     u"ProductName='苹果'"));
    EXPECT_EQ(2, Int(u"select count(*) from Stocks where BillType='出货' and "
                     u"BillCode='XSD202403050001'"));
    // Money: the account receives 30, the day's sales income shows it, the customer owes 17.5.
    EXPECT_DOUBLE_EQ(130, Balance());
    EXPECT_DOUBLE_EQ(30, DayIncome());
    EXPECT_DOUBLE_EQ(17.5, Debt());
    // A sale to a partner of its own fills the wholesale price while it is unset.
    EXPECT_DOUBLE_EQ(5, Number(u"select WholesalePrice from Products where ProductName='苹果'"));
    Product pear;
    pear.name = u"梨";
    pear.code = u"LI01";
    pear.wholesalePrice = 9;
    AddProduct(pear);
    BillInput again = Bill();
    again.code = u"";
    again.lines = {{u"LI01", u"梨", u"个", 7, 1, u""}};
    ASSERT_GT(PostSale(again, error), 0) << error.ToUtf8();
    EXPECT_DOUBLE_EQ(9, Number(u"select WholesalePrice from Products where ProductName='梨'"));
}

// Each line moves the stock its product holds when the line comes, and fills the partner's
// price of the product only while it is zero: a product on two lines of one bill moves twice
// and keeps the first line's price; a return line brings stock back; a set price stays.
TEST_F(SaleBLLPostingTest, LinesMoveTheStockTheyFindAndFillOnlyAnEmptyPrice) {
    struct Case {
        const char* name;
        CString partner; // empty: the default customer, whose price is the retail one
        const char* priceColumn;
    };
    const Case cases[] = {{"default customer", u"", "Price"},
                          {"own customer", u"甲客户", "WholesalePrice"}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString suffix = Id(++round);
        Product empty;
        empty.name = u"空价货" + suffix;
        empty.code = u"KJ" + suffix;
        empty.curStock = 10;
        AddProduct(empty);
        Product priced;
        priced.name = u"定价货" + suffix;
        priced.code = u"DJ" + suffix;
        priced.curStock = 5;
        priced.price = 7;
        priced.wholesalePrice = 7;
        AddProduct(priced);

        BillInput bill = Bill();
        bill.code = u"";
        bill.partner = c.partner;
        bill.account = u"";
        bill.paid = u"0";
        bill.total = u"";
        bill.due = u"";
        bill.rate = u"100";
        bill.lines = {{empty.code, empty.name, u"个", 12, 2, u""},
                      {priced.code, priced.name, u"个", 9, -3, u""},
                      {empty.code, empty.name, u"个", 13, 1.5, u""},
                      {priced.code, priced.name, u"个", 8, 1, u""}};
        if (c.partner.IsEmpty()) {
            // The default customer owes nothing: the bill is paid in full.
            bill.paid = u"24.5";
        }
        CString error;
        ASSERT_GT(PostSale(bill, error), 0) << error.ToUtf8();
        EXPECT_DOUBLE_EQ(6.5, Stock(empty.name));
        EXPECT_DOUBLE_EQ(7, Stock(priced.name));
        const std::string column = c.priceColumn;
        EXPECT_DOUBLE_EQ(12, Number(CString(("select " + column +
                                             " from Products where "
                                             "ProductName='")
                                                .c_str()) +
                                    empty.name + u"'"));
        EXPECT_DOUBLE_EQ(7, Number(CString(("select " + column +
                                            " from Products where "
                                            "ProductName='")
                                               .c_str()) +
                                   priced.name + u"'"));
        // The other price is left as it was.
        const std::string other = column == "Price" ? "WholesalePrice" : "Price";
        EXPECT_DOUBLE_EQ(0, Number(CString(("select " + other +
                                            " from Products where "
                                            "ProductName='")
                                               .c_str()) +
                                   empty.name + u"'"));
        EXPECT_DOUBLE_EQ(-3.5, Number(u"select CurStock from ProductStock where ProductName='" +
                                      empty.name + u"'"));
        EXPECT_DOUBLE_EQ(2, Number(u"select CurStock from ProductStock where ProductName='" +
                                   priced.name + u"'"));
    }
}

TEST_F(SaleBLLPostingTest, PartnerRules) {
    CString error;
    // No partner and something owed: refused before anything is written.
    const std::string before = Dump();
    BillInput owing = Bill();
    owing.partner = u"";
    owing.paid = u"47.49";
    EXPECT_EQ(-1, PostSale(owing, error));
    EXPECT_EQ(CString(u"该单存在欠款，必须选择一个确定的客户！"), error);
    EXPECT_EQ("", Diff(before, Dump()));

    // No partner, nothing owed: the retail customer, whose retail price is filled.
    BillInput retail = Bill();
    retail.partner = u"  ";
    retail.paid = u"47.5";
    const int id = PostSale(retail, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ("零售客户|1|1", Row(u"select c.CompanyName, c.IsSystem, c.CompanyType from "
                                  u"SaleBills s join Companies c on c.CompanyID=s.CompanyID "
                                  u"where s.SaleID=" +
                                  Id(id)));
    EXPECT_DOUBLE_EQ(5, Number(u"select Price from Products where ProductName='苹果'"));

    struct Case {
        const char16_t* partner;
        const char16_t* setup; // run before the posting
        int type;              // partner's type afterwards
        double debtChange;
    };
    const Case cases[] = {
        {u"新客户", nullptr, 1, 17.5},
        {u"甲客户", u"update Companies set IsDisable=1, IsDelete=1 where CompanyName='甲客户'", 1,
         17.5},
        // A sale to a supplier lowers what is owed to it.
        {u"乙供应商",
         u"insert into Companies (CompanyName, CompanyCode, CompanyType, CurAmount) "
         u"values ('乙供应商', 'GY9', 2, 50)",
         2, -17.5},
    };
    int n = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.partner).ToUtf8());
        if (c.setup) {
            m_db.execDML(c.setup);
        }
        const double debt =
            Int(u"select count(*) from Companies where CompanyName='" + CString(c.partner) + u"'")
                ? Debt(c.partner)
                : 0;
        BillInput b = Bill();
        b.code.Format(u"XSD20240305%04d", n++);
        b.partner = c.partner;
        ASSERT_GT(PostSale(b, error), 0) << error.ToUtf8();
        EXPECT_EQ("0|0|" + std::to_string(c.type),
                  Row(u"select IsDisable, IsDelete, CompanyType from Companies where "
                      u"CompanyName='" +
                      CString(c.partner) + u"'"));
        EXPECT_DOUBLE_EQ(debt + c.debtChange, Debt(c.partner));
    }
    EXPECT_EQ(1, Int(u"select count(*) from Companies where CompanyName='新客户'"));
}

TEST_F(SaleBLLPostingTest, AccountsAndBillCodes) {
    CString error;
    // A new account is made and receives the payment; nothing paid moves no balance.
    BillInput b = Bill();
    b.account = u"新账户";
    ASSERT_GT(PostSale(b, error), 0) << error.ToUtf8();
    EXPECT_DOUBLE_EQ(30, Balance(u"新账户"));
    // The taken code gives the next free one.
    BillInput unpaid = Bill();
    unpaid.paid = u"0";
    ASSERT_GT(PostSale(unpaid, error), 0) << error.ToUtf8();
    EXPECT_EQ(1, Int(u"select count(*) from SaleBills where BillCode='XSD202403050002'"));
    EXPECT_DOUBLE_EQ(100, Balance());
    // Without an account the bill has account 0 and the journal still runs.
    BillInput noAccount = Bill();
    noAccount.account = u"";
    noAccount.code = u"";
    noAccount.date = u"2024-05-09";
    const int id = PostSale(noAccount, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ("XSD2024050001|0", Row(u"select BillCode, SettleAcctID from SaleBills where "
                                     u"SaleID=" +
                                     Id(id)));
    // The counter of the month was taken once.
    EXPECT_EQ(CString(u"XSD2024050002"), CSysBLL().GetBillCode(m_db, u"XSD", u"2024-05-09"));

    // The given code and the next 100 all taken: the retry message.
    for (int i = 0; i <= 100; ++i) {
        CString code;
        code.Format(u"XS%03d", i);
        m_db.execDML(u"insert into SaleBills (BillCode, BillDate) values (?, '2024-06-01')", code);
    }
    BillInput crowded = Bill();
    crowded.code = u"XS000";
    crowded.date = u"2024-06-01";
    EXPECT_EQ(-1, PostSale(crowded, error));
    EXPECT_EQ(CString(u"生成单据编号错误!err:重新尝试生成新单据编号超过100次!"), error);
}

TEST_F(SaleBLLPostingTest, CustomerPriceMemory) {
    struct Case {
        const char16_t* name;
        const char16_t* partner;
        const char16_t* kind;
        const char16_t* mode;
        const char16_t* showUnit;
        const char16_t* expected; // the CompPrice row, or "" for none
    };
    const Case cases[] = {
        {u"own customer", u"甲客户", u"1", u"1", u"", u"甲客户|苹果|个|5"},
        {u"shown unit", u"甲客户", u"1", u"1", u"箱", u"甲客户|苹果|箱|5"},
        {u"return", u"甲客户", u"2", u"1", u"", u"甲客户|苹果|个|5"},
        {u"web order", u"甲客户", u"3", u"1", u"", u""},
        {u"web refund", u"甲客户", u"4", u"1", u"", u""},
        {u"other mode", u"甲客户", u"1", u"0", u"", u""},
        {u"wholesale partner", u"批发客户", u"1", u"1", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        m_db.execDML(u"delete from CompPrice");
        CSysBLL().UpdateSysSetting(m_db, u"AccountMode", c.mode);
        BillInput b = Bill();
        b.code = u"";
        b.kind = c.kind;
        b.partner = c.partner;
        b.lines = {{u"PG01", u"苹果", u"个", 5, 1, c.showUnit}};
        CString error;
        ASSERT_GT(PostSale(b, error), 0) << error.ToUtf8();
        EXPECT_EQ(std::string(CString(c.expected).ToUtf8()),
                  Row(u"select CompanyName, ProductName, UnitName, Price from CompPrice"));
    }
}

TEST_F(SaleBLLPostingTest, ReturnBringsStockBackAndLowersMoney) {
    CString error;
    ASSERT_GT(PostSale(Bill(), error), 0) << error.ToUtf8();
    BillInput back;
    back.code = u"XSD202403050002";
    back.kind = u"2";
    back.account = u"农行";
    back.partner = u"甲客户";
    back.total = u"-10";
    back.due = u"-10";
    back.paid = u"-4";
    back.lines = {{u"PG01", u"苹果", u"个", 5, -2, u""}};
    ASSERT_GT(PostSale(back, error), 0) << error.ToUtf8();
    EXPECT_DOUBLE_EQ(8, Stock(u"苹果"));
    EXPECT_DOUBLE_EQ(17.5 - 6, Debt());
    EXPECT_DOUBLE_EQ(126, Balance());
    EXPECT_DOUBLE_EQ(26, DayIncome());
    EXPECT_EQ("-2|-10", Row(u"select OutCount, SaleAmount from Stocks where "
                            u"BillCode='XSD202403050002'"));
}

TEST_F(SaleBLLPostingTest, MismatchedCodeAndNameIsRefusedWithMinusTwo) {
    const std::string before = Dump();
    BillInput b = Bill();
    b.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}, {u"QT99", u"苹果", u"个", 2, 1, u""}};
    CString error;
    EXPECT_EQ(-2, PostSale(b, error));
    EXPECT_EQ(CString(u"QT99~苹果"), error);
    EXPECT_EQ("", Diff(before, Dump()));
}

TEST_F(SaleBLLPostingTest, BillWithoutLinesStillPostsItsMoney) {
    BillInput b = Bill();
    b.lines.clear();
    CString error;
    const int id = PostSale(b, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(0, Int(u"select count(*) from SaleBillItems"));
    EXPECT_DOUBLE_EQ(17.5, Debt());
    EXPECT_DOUBLE_EQ(30, DayIncome());
}

// A bill posted and deleted leaves every table as it was, ids aside; a replacement posts
// the new figures afresh under a new id.
TEST_F(SaleBLLPostingTest, DeleteAndReplaceReverseEveryFigure) {
    CString error;
    // Warehouse rows that exist before: a first posting would make them, which no deletion
    // takes back.
    ASSERT_TRUE(
        CProductsBLL().AddStockProducts(m_db, u"苹果", u"默认仓库", u"个", u"0", u"0", u"0", u"0"));
    // The price memory keeps the last price by design; start with it filled.
    m_db.execDML(u"update Products set WholesalePrice=5 where ProductID=?", m_apple);
    // The day's journal row, which stays with the day once made.
    BillInput seed = Bill();
    seed.code = u"XSD202403050099";
    seed.lines.clear();
    ASSERT_GT(PostSale(seed, error), 0) << error.ToUtf8();
    BillInput first = Bill();
    first.lines = {{u"PG01", u"苹果", u"个", 5, 4, u""}};
    const std::string before = WithoutIds(Dump());
    const int id = PostSale(first, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(1, DeleteSale(id, error)) << error.ToUtf8();
    // Only the names the ledger row carried stay: StockNames keeps every tuple it has held.
    EXPECT_EQ("+" + std::to_string(m_apple) + "|苹果|PG01||其他类别|\n",
              Diff(before, WithoutIds(Dump())));

    const int again = PostSale(first, error);
    ASSERT_GT(again, id) << error.ToUtf8();
    BillInput changed = Completed(Bill());
    changed.paid = u"10";
    changed.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}};
    const int replaced = AsBillForm(
        [&](CString& e) {
            return CSaleBLL().UpdateBillByID(m_db, again, changed.code, u"1", changed.account,
                                             changed.date, changed.partner, changed.total,
                                             changed.due, changed.rate, changed.paid, u"改单",
                                             Rows(changed.lines), 1, u"操作员", e);
        },
        error);
    ASSERT_GT(replaced, again) << error.ToUtf8();
    EXPECT_EQ("XSD202403050001|改单",
              Row(u"select BillCode, Remark from SaleBills where SaleID=" + Id(replaced)));
    EXPECT_EQ(0, Int(u"select count(*) from SaleBills where SaleID=" + Id(again)));
    EXPECT_DOUBLE_EQ(9, Stock(u"苹果"));
    EXPECT_DOUBLE_EQ(140, Balance());
    EXPECT_DOUBLE_EQ(17.5 + 37.5, Debt());
    EXPECT_DOUBLE_EQ(40, DayIncome());
    EXPECT_EQ(1, Int(u"select count(*) from Stocks where BillType='出货'"));

    // A missing bill: -1 and nothing written.
    const std::string now = Dump();
    EXPECT_EQ(-1, DeleteSale(9999, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ("", Diff(now, Dump()));
}

TEST_F(SaleBLLPostingTest, FailingInnerStepFailsThePostingAndRollsBack) {
    ExpectEachPostingFailureRollsBack(u"SaleBills", u"SaleBillItems", u"农行",
                                      [&](const CString& account, CString& error) {
                                          BillInput b = Bill();
                                          b.account = account;
                                          return PostSale(b, error);
                                      });
}

TEST_F(SaleBLLPostingTest, FailingReversalFailsTheDeleteAndRollsBack) {
    CString error;
    const int id = PostSale(Bill(), error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    ExpectEachFailureRollsBack(ReversalSteps(u"SaleBills", u"SaleBillItems"),
                               [&](CString& e) { return DeleteSale(id, e); });
}

// The opening-debt bill is dated by the local clock: in one of two zones 26 hours apart the
// local date differs from the UTC date at any moment.
TEST_F(SaleBLLPostingTest, OpeningDebtBillIsDatedByTheLocalClock) {
    for (const char* zone : {"Etc/GMT-14", "Etc/GMT+12"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone inZone(zone);
        const int customer = Int(u"select CompanyID from Companies where CompanyName='甲客户'");
        CString error;
        ASSERT_EQ(1, CSaleBLL().InsertVirtualBill(m_db, u"5", customer, error)) << error.ToUtf8();
        const CString today = CSysBLL().GetTimeNowShort();
        EXPECT_EQ(today, Text(u"select CreateDate from SaleBills where IsSystem=1 order by "
                              u"SaleID desc limit 1"));
        EXPECT_EQ(today, Text(u"select LastUpdateDate from SaleBills where IsSystem=1 order "
                              u"by SaleID desc limit 1"));
    }
}

} // namespace
