// Purchase bill posting, deletion and replacement: every figure moved and reversed, and the
// caller's rollback after each failing inner step.

#include "PostingFixture.h"

#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "SysBLL.h"

namespace {

using Line = BillLine;

// Each test posts a Header through Insert, which hands it to the purchase service inside
// AsBillForm, then reads the tables back with plain SQL. SetUp gives the starting figures that the
// expected values build on: 10 apples in stock, 100 in the bank account and a supplier of type 2.
class PurBLLPostingTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        CString error;
        m_supplier = CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error);
        ASSERT_GT(m_supplier, 0) << error;
        Product apple;
        apple.name = u"苹果";
        apple.code = u"PG01";
        apple.curStock = 10;
        m_apple = AddProduct(apple);
        m_bank = AddAccount(u"农行", u"100");
    }

    // The fixture's lines with a remark and twelve base units per shown unit.
    static std::unique_ptr<BillItemRow[]> Rows(const std::vector<Line>& lines) {
        // The base class must be named here: this Rows hides the inherited one, and an unqualified
        // call would call itself without end.
        std::unique_ptr<BillItemRow[]> rows = PostingFixture::Rows(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            rows[i][BillItemRow::Remark] = u"备注";
            // Set on every line, also where shown and base unit are the same. The posting has to
            // correct that case to 1 by itself, which PostingMovesEveryFigure checks on the apple
            // line.
            rows[i][BillItemRow::Coefficient] = u"12";
        }
        return rows;
    }

    // The figures belong together: 5 x 4 + 3 x 10 = 50 in total, 95 percent of it is 47.5 due, and
    // 30 paid leaves 17.5 owed. The first line names a known product; the second has no code and
    // an unknown name, so it makes a new product. A test that changes only the lines leaves the
    // money figures as they are.
    struct Header {
        CString code = u"JHD202403050001";
        CString account = u"农行";
        CString date = u"2024-03-05";
        CString supplier = u"甲供应商";
        CString total = u"50";
        CString due = u"47.5";
        CString rate = u"95";
        CString paid = u"30";
        std::vector<Line> lines = {{u"PG01", u"苹果", u"个", 5, 4, u"个"},
                                   {u"", u"新货", u"箱", 3, 10, u"件"}};
    };

    // Returns the new bill's id, or a negative number with the reason in error. The rows are built
    // afresh for each call, and their count goes along separately because the array does not carry
    // its length.
    int Insert(const Header& h, CString& error) {
        return AsBillForm(
            [&](CString& e) {
                return m_pur.InsertBill(m_db, h.code, u"1", h.account, h.date, h.supplier, h.total,
                                        h.due, h.rate, h.paid, u"首单", Rows(h.lines),
                                        static_cast<int>(h.lines.size()), u"操作员", e);
            },
            error);
    }
    int Delete(int id, CString& error) {
        return AsBillForm([&](CString& e) { return m_pur.DeleteBillByID(m_db, id, e); }, error);
    }
    // Looks the account up by name, so it also works for accounts that a posting has just created.
    double AccountBalance(const CString& name) {
        return CurAmount(u"SettleAcct", u"SettleAcctName", name);
    }
    // Bound to the supplier made in SetUp; tests with another partner read Companies themselves.
    double Debt() {
        return Number(u"select CurAmount from Companies where CompanyName='甲供应商'");
    }

    CPurBLL m_pur;
    int m_supplier = 0;
    int m_apple = 0;
    int m_bank = 0;
};

TEST_F(PurBLLPostingTest, PostingMovesEveryFigure) {
    const Header h;
    CString error;
    const int id = Insert(h, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(id, Int(u"select max(PurID) from PurBills"));
    // The rate goes in as the percentage 95 and is stored as the fraction 0.95. The owed 17.5 is
    // not passed in: the service works it out as 47.5 - 30. The two zeros are IsSystem and
    // IsDelete.
    EXPECT_EQ("JHD202403050001|1|甲供应商|" +
                  CString(Text(u"select CompanyCode from Companies "
                               u"where CompanyName='甲供应商'"))
                      .ToUtf8() +
                  "|50|47.5|0.95|30|17.5|" + std::to_string(m_bank) +
                  "|农行|2024-03-05|0|0|操作员|首单",
              Row(u"select BillCode, BillType, CompanyName, CompanyCode, BillAmount, "
                  u"DiscountAmount, DiscountRate, GetAmount, OweAmount, SettleAcctID, "
                  u"SettleAcctName, BillDate, IsSystem, IsDelete, UserName, Remark from PurBills "
                  u"where PurID=" +
                  CString(std::to_string(id).c_str())));
    // The known product keeps its code; the shown unit equal to the base unit gives 1.
    EXPECT_EQ("苹果|PG01|个|4|5|20|1|备注", Row(u"select ProductName, ProductCode, UnitName, "
                                                u"ItemCount, Price, Amount, Coefficient, Remark "
                                                u"from PurBillItems where ProductName='苹果'"));
    // For the apple line both unit names are the same, so both ids must point to the same unit.
    EXPECT_EQ(Int(u"select UnitID from PurBillItems where ProductName='苹果'"),
              Int(u"select ShowUnitID from PurBillItems where ProductName='苹果'"));
    // A new product is made from its line and gets a code of its own.
    const int fresh = Int(u"select ProductID from Products where ProductName='新货'");
    // An assertion that stops the test, since the checks on the new product below mean nothing
    // without it.
    ASSERT_GT(fresh, 0);
    // Here the shown unit differs from the base unit, so the 12 from Rows is kept.
    EXPECT_EQ("12|件|10", Row(u"select Coefficient, ShowUnitName, ShowItemCount from "
                              u"PurBillItems where ProductName='新货'"));
    // Stock: product figure, default warehouse, ledger; the purchase price is remembered.
    EXPECT_DOUBLE_EQ(14, Number(u"select CurStock from Products where ProductName='苹果'"));
    // The new product starts from nothing, so its stock is just the 10 bought; the apples go from
    // 10 to 14.
    EXPECT_DOUBLE_EQ(10, Number(u"select CurStock from Products where ProductName='新货'"));
    EXPECT_DOUBLE_EQ(5, Number(u"select InPrice from Products where ProductName='苹果'"));
    // The warehouse row shows the 4 bought and not 14: the 10 seeded on the product are not part
    // of this figure.
    EXPECT_DOUBLE_EQ(4, Number(u"select CurStock from ProductStock where ProductName='苹果'"));
    // The ledger takes the price after discount, 5 x 0.95 = 4.75, and 4 x 4.75 = 19. The price
    // remembered on the product above is the undiscounted 5.
    EXPECT_EQ("4|4.75|19", Row(u"select InCount, InPrice, InAmount from Stocks where "
                               u"BillType='进货' and ProductName='苹果'"));
    EXPECT_EQ(2, Int(u"select count(*) from Stocks where BillType='进货' and "
                     u"BillCode='JHD202403050001'"));
    // Money: the account pays 30, the day's purchase entry shows it, the supplier is owed 17.5.
    EXPECT_DOUBLE_EQ(70, AccountBalance(u"农行"));
    EXPECT_DOUBLE_EQ(30, Number(u"select sum(OutAmount) from Account where ProjectType=1 and "
                                u"AccountDate='2024-03-05'"));
    // The month's figures carry the same 30, and -30 is 0 less 30.
    EXPECT_EQ("0|30|-30", Month(u"农行", u"2024-03"));
    EXPECT_DOUBLE_EQ(17.5, Debt());
}

TEST_F(PurBLLPostingTest, SuppliersAccountsAndCodes) {
    CString error;
    // An empty supplier with a debt is refused; without one it is the default supplier.
    Header h;
    // With the default figures 17.5 stays owed, and a debt needs a named supplier to stand
    // against.
    h.supplier = u"";
    EXPECT_EQ(-1, Insert(h, error));
    EXPECT_EQ(CString(u"该单存在欠款，必须选择一个确定的供应商!"), error);
    // Paying the full 47.5 brings the debt to 0, so the same empty supplier is now accepted.
    h.paid = u"47.5";
    const int id = Insert(h, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(1, Int(u"select c.IsSystem from PurBills p join Companies c on "
                     u"c.CompanyID=p.CompanyID where p.PurID=" +
                     CString(std::to_string(id).c_str())));
    // A taken code gives the next free one; a new supplier and a new account are made.
    Header again;
    // The code is still the default one, which the bill above has taken, so this bill is stored
    // under the number ending in 0002.
    again.supplier = u"新供应商";
    again.account = u"新账户";
    ASSERT_GT(Insert(again, error), 0) << error.ToUtf8();
    EXPECT_EQ(1, Int(u"select count(*) from PurBills where BillCode='JHD202403050002'"));
    EXPECT_EQ(2, Int(u"select CompanyType from Companies where CompanyName='新供应商'"));
    EXPECT_DOUBLE_EQ(17.5, Number(u"select CurAmount from Companies where CompanyName='新供应商'"));
    // The new account starts at 0 and pays 30. The posting lets a balance go below zero.
    EXPECT_DOUBLE_EQ(-30, AccountBalance(u"新账户"));
    // An empty code is numbered from the month and the counter taken once.
    Header numbered;
    numbered.code = u"";
    numbered.date = u"2024-05-09";
    ASSERT_GT(Insert(numbered, error), 0) << error.ToUtf8();
    EXPECT_EQ(1, Int(u"select count(*) from PurBills where BillCode='JHD2024050001'"));
    // The posting used number 1 of the month, so the next code asked for is 2. A higher number
    // would mean that the counter had moved more than once for one bill.
    EXPECT_EQ(CString(u"JHD2024050002"), CSysBLL().GetBillCode(m_db, u"JHD", u"2024-05-09"));
}

TEST_F(PurBLLPostingTest, MismatchedCodeAndNameIsRefusedWithMinusTwo) {
    const std::string before = Dump();
    Header h;
    // The first line is valid and the second gives the apple's name with another code. The good
    // line ahead of the bad one shows that nothing of the bill is kept when a later line is
    // refused.
    h.lines = {{u"PG01", u"苹果", u"个", 5, 1, u"个"}, {u"QT99", u"苹果", u"个", 2, 1, u"个"}};
    CString error;
    EXPECT_EQ(-2, Insert(h, error));
    // The error carries code and name joined by a tilde, not a sentence, so a caller must tell -2
    // from -1 before showing it.
    EXPECT_EQ(CString(u"QT99~苹果"), error);
    EXPECT_EQ("", Diff(before, Dump()));
}

// A bill posted and deleted leaves every table as it was, ids aside.
TEST_F(PurBLLPostingTest, DeleteAndReplaceReverseEveryFigure) {
    CString error;
    Header first;
    // This bill stays in place until the replacement at the end. Its header keeps the default 30
    // paid and 17.5 owed although the line comes to 6: the posting takes the header's figures as
    // given.
    first.lines = {{u"", u"梨", u"个", 2, 3, u"个"}};
    ASSERT_GT(Insert(first, error), 0) << error.ToUtf8();
    // Warehouse rows of products out of stock: a posting onto stock already there takes
    // that stock as the row's opening stock, which no deletion gives back.
    Product banana;
    banana.name = u"香蕉";
    banana.code = u"XJ01";
    const int bananaID = AddProduct(banana);
    for (const char16_t* name : {u"苹果", u"香蕉"}) {
        ASSERT_TRUE(CProductsBLL().AddStockProducts(m_db, name, u"默认仓库", u"个", u"0", u"0",
                                                    u"0", u"0"));
    }
    // Taken after the first bill and the empty warehouse rows, so the comparison covers just the
    // second bill and its deletion.
    const std::string before = WithoutIds(Dump());
    Header second;
    second.code = u"JHD202403050009";
    second.lines = {{u"PG01", u"苹果", u"个", 5, 4, u"个"}, {u"XJ01", u"香蕉", u"个", 4, 2, u"件"}};
    const int id = Insert(second, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    EXPECT_EQ(1, Delete(id, error)) << error.ToUtf8();
    // The purchase price remembered from the bill stays: it is the last price paid.
    EXPECT_DOUBLE_EQ(5, Number(u"select InPrice from Products where ProductName='苹果'"));
    EXPECT_DOUBLE_EQ(4, Number(u"select InPrice from Products where ProductName='香蕉'"));
    // The kept prices would show up in the comparison below, so they are put back to 0 by hand.
    m_db.execDML(u"update Products set InPrice=0 where ProductID in (?, ?)", m_apple, bananaID);
    // Only the names the ledger rows carried stay: StockNames keeps every tuple it has held.
    EXPECT_EQ("+" + std::to_string(m_apple) + "|苹果|PG01||其他类别|\n+" +
                  std::to_string(bananaID) + "|香蕉|XJ01||其他类别|\n",
              Diff(before, WithoutIds(Dump())));

    // Replacing keeps the code, takes a new id and posts the new figures afresh.
    const int old = Int(u"select PurID from PurBills where BillCode='JHD202403050001'");
    Header changed;
    changed.paid = u"10";
    changed.lines = {{u"PG01", u"苹果", u"个", 5, 1, u"个"}};
    // The old bill's effects are taken back first and the new ones applied. The account goes 70 +
    // 30 - 10 = 90, the debt 17.5 - 17.5 + 37.5 = 37.5, and the apples from 10 to 11.
    const int replaced = AsBillForm(
        [&](CString& e) {
            return m_pur.UpdateBillByID(m_db, old, changed.code, u"1", changed.account,
                                        changed.date, changed.supplier, changed.total, changed.due,
                                        changed.rate, changed.paid, u"改单", Rows(changed.lines), 1,
                                        u"操作员", e);
        },
        error);
    ASSERT_GT(replaced, old) << error.ToUtf8();
    EXPECT_EQ(CString(u"JHD202403050001"), Text(u"select BillCode from PurBills where PurID=" +
                                                CString(std::to_string(replaced).c_str())));
    // The old row is gone from the table, not just marked with IsDelete.
    EXPECT_EQ(0, Int(u"select count(*) from PurBills where PurID=" +
                     CString(std::to_string(old).c_str())));
    EXPECT_DOUBLE_EQ(11, Number(u"select CurStock from Products where ProductName='苹果'"));
    EXPECT_DOUBLE_EQ(90, AccountBalance(u"农行"));
    EXPECT_DOUBLE_EQ(37.5, Debt());
    // One row for the apple: the ledger rows of the pear and of the deleted second bill are gone.
    EXPECT_EQ(1, Int(u"select count(*) from Stocks where BillType='进货'"));
}

TEST_F(PurBLLPostingTest, ACustomerAsSupplierOwesLessAndDeleteGivesItBack) {
    const CString customer = u"批发客户";
    // Read and not assumed, because this customer is not made in SetUp and may start with any
    // balance.
    const double start = CurAmount(u"Companies", u"CompanyName", customer);
    Header h;
    h.supplier = customer;
    CString error;
    const int id = Insert(h, error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    // For a customer the balance is what he owes the shop, so 17.5 left unpaid to him lowers it.
    // For a supplier the same purchase raises the balance.
    EXPECT_DOUBLE_EQ(start - 17.5, CurAmount(u"Companies", u"CompanyName", customer));
    EXPECT_EQ(1, Int(u"select CompanyType from Companies where CompanyName='批发客户'"));
    EXPECT_EQ(1, Delete(id, error)) << error.ToUtf8();
    EXPECT_DOUBLE_EQ(start, CurAmount(u"Companies", u"CompanyName", customer));
    EXPECT_DOUBLE_EQ(100, AccountBalance(u"农行"));
    EXPECT_DOUBLE_EQ(10, Number(u"select CurStock from Products where ProductName='苹果'"));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where BillType='进货'"));
}

TEST_F(PurBLLPostingTest, DeletingAMissingBillWritesNothing) {
    const std::string before = Dump();
    CString error;
    EXPECT_EQ(-1, Delete(9999, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ("", Diff(before, Dump()));
}

TEST_F(PurBLLPostingTest, FailingInnerStepFailsThePostingAndRollsBack) {
    // The default header reaches the listed steps: its new product needs the insert into Products,
    // its known one the update, and the unpaid 17.5 the change to Companies. A fresh header is
    // made for each call, so no attempt depends on an earlier one.
    ExpectEachPostingFailureRollsBack(u"PurBills", u"PurBillItems", u"农行",
                                      [&](const CString& account, CString& error) {
                                          Header h;
                                          h.account = account;
                                          return Insert(h, error);
                                      });
}

TEST_F(PurBLLPostingTest, FailingReversalFailsTheDeleteAndRollsBack) {
    CString error;
    const int id = Insert(Header(), error);
    ASSERT_GT(id, 0) << error.ToUtf8();
    // One bill serves all the steps, because each failed deletion must leave it whole for the
    // next. If a step did not roll back fully, the later ones would start from a damaged bill.
    ExpectEachFailureRollsBack(ReversalSteps(u"PurBills", u"PurBillItems"),
                               [&](CString& e) { return Delete(id, e); });
}

} // namespace
