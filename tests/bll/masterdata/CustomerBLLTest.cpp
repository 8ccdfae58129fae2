#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "LogWatch.h"
#include "PrintData.h"
#include "PurBLL.h"

#include <functional>
#include <map>

namespace {

class CustomerBLLTest : public ShopFixture {
protected:
    int Add(const CString& name, int type, const CString& debt = u"0") {
        CString error;
        return m_customer.InsertCompany(m_db, name, name, u"", u"", u"", u"", u"", u"", u"", u"",
                                        debt, u"", 0, type, error);
    }
    int Update(int id, const CString& name, const CString& code, const CString& debt,
               CString& error) {
        return m_customer.UpdateCompany(m_db, id, name, name, code, u"", u"", u"", u"", u"", u"",
                                        u"", debt, u"", 0, error);
    }
    CString Field(const char16_t* sql, int id) { return m_db.execScalarStr(sql, id); }
    CCustomerBLL m_customer;
};

// New partners without a code continue the customer series, each with a code of its own,
// one at a time and in a run with the import's cache alike.
class CustomerCodeSeriesTest : public CustomerBLLTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(CustomerCodeSeriesTest, NewPartnersContinueTheCustomerCodeSeries) {
    struct Case {
        const char16_t* name;
        int type;
        const char16_t* given;
        const char16_t* code;
    };
    // The seeded customer with the highest id is 批发客户 (PF001).
    const Case cases[] = {
        {u"张三", 1, u"", u"PF002"},
        {u"供货商甲", 2, u"", u"PF003"},
        {u"供货商乙", 2, u"", u"PF004"}, // not the supplier's code again
        {u"李四", 3, u"", u"PF005"},
        {u"王五", 1, u"VIP7", u"VIP7"}, // a customer's own code moves the series
        {u"供货商丙", 2, u"", u"VIP8"},
        {u"赵六", 1, u"", u"VIP9"},           // past the code the supplier took
        {u"供货商丁", 2, u"PF006", u"PF006"}, // a supplier's own code does not move it
        {u"钱八", 1, u"PF004", u"PF004"},     // a code given twice is kept as given
        {u"周九", 1, u"", u"PF007"},          // past PF005 and PF006, both held
        {u"张三", 2, u"", u"PF002"},          // known before: re-used with its code
        {u"供货商戊", 2, u"", u"PF008"},
    };
    const bool withCache = GetParam();
    CCompanyInsertCache cache;
    std::map<std::u16string, int> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        CString error;
        const int id =
            withCache ? m_customer.InsertCompany(m_db, c.name, c.name, c.given, u"", u"", u"", u"",
                                                 u"", u"", u"", u"0", u"", 0, c.type, error, cache)
                      : m_customer.InsertCompany(m_db, c.name, c.name, c.given, u"", u"", u"", u"",
                                                 u"", u"", u"", u"0", u"", 0, c.type, error);
        ASSERT_GT(id, 3) << error.ToUtf8();
        const auto known = ids.emplace(c.name, id);
        EXPECT_EQ(known.first->second, id);
        EXPECT_EQ(CString(c.code),
                  Field(u"select CompanyCode from Companies where CompanyID=?", id));
    }
    EXPECT_EQ(1, Int(u"select count(*) from Companies where CompanyCode='PF008'"));
}

INSTANTIATE_TEST_SUITE_P(OneAtATimeAndInARun, CustomerCodeSeriesTest, ::testing::Bool());

// A name that cleans to nothing makes no partner, and the caller learns why.
TEST_F(CustomerBLLTest, EmptyNameIsRefusedWithItsReason) {
    for (const char16_t* name : {u"", u"   ", u"\u3000\u3000", u"\t"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        const std::string before = Dump();
        for (int type : {1, 2}) {
            CString error;
            EXPECT_EQ(-1, m_customer.InsertCompany(m_db, name, type, error));
            EXPECT_EQ(CString(u"往来单位名称不能为空！"), error);
        }
        EXPECT_EQ("", Diff(before, Dump()));
    }
}

TEST_F(CustomerBLLTest, ExistingOrDisabledNameIsReused) {
    const int supplier = Add(u"甲公司", 2);
    CString error;
    ASSERT_EQ(1, m_customer.SetEnableByID(m_db, supplier, 1, error));
    struct Case {
        const char* trace;
        int disabled;
    };
    for (const Case& c : {Case{"disabled", 1}, Case{"enabled", 0}}) {
        SCOPED_TRACE(c.trace);
        m_db.execDML(u"update Companies set IsDisable=? where CompanyID=?", c.disabled, supplier);
        const int rows = Int(u"select count(*) from Companies");
        EXPECT_EQ(supplier, Add(u"甲公司", 1));
        EXPECT_EQ(rows, Int(u"select count(*) from Companies"));
        EXPECT_EQ(0,
                  m_db.execScalar(u"select IsDisable from Companies where CompanyID=?", supplier));
        EXPECT_EQ(
            2, m_db.execScalar(u"select CompanyType from Companies where CompanyID=?", supplier));
    }
}

TEST_F(CustomerBLLTest, OpeningDebtMovesCurrentDebtByTheDifference) {
    struct Case {
        int type;
        const char16_t* bills;
    };
    for (const Case& c : {Case{1, u"SaleBills"}, Case{2, u"PurBills"}}) {
        SCOPED_TRACE(c.type);
        const int id = Add(c.type == 1 ? u"客户A" : u"供应商A", c.type, u"120.5");
        const CString bill = CString(u"select BillAmount from ") + c.bills +
                             u" where CompanyID=? and IsSystem=1 and Remark='虚拟单据'";
        EXPECT_DOUBLE_EQ(120.5,
                         _tstof(Field(u"select CurAmount from Companies where CompanyID=?", id)));
        EXPECT_DOUBLE_EQ(120.5, _tstof(m_db.execScalarStr(bill, id)));
        CString error;
        ASSERT_EQ(1, Update(id, c.type == 1 ? u"客户A" : u"供应商A", u"X1", u"100", error))
            << error;
        EXPECT_DOUBLE_EQ(100,
                         _tstof(Field(u"select CurAmount from Companies where CompanyID=?", id)));
        EXPECT_DOUBLE_EQ(100, _tstof(m_db.execScalarStr(bill, id)));
        // Unchanged debt moves nothing.
        ASSERT_EQ(1, Update(id, c.type == 1 ? u"客户A" : u"供应商A", u"X1", u"100", error));
        EXPECT_DOUBLE_EQ(100,
                         _tstof(Field(u"select CurAmount from Companies where CompanyID=?", id)));
    }
}

TEST_F(CustomerBLLTest, UpdateOfAPartnerThatIsNotThereChangesNothing) {
    const int contact = Add(u"联系人", 3);
    ASSERT_GT(contact, 0);
    // No row of that ID, a deleted row's ID, and a row that is neither customer nor supplier.
    const int missing = Int(u"select max(CompanyID) from Companies") + 5;
    for (int id : {missing, 0, contact}) {
        SCOPED_TRACE(id);
        const std::string before = Dump();
        LogWatch log;
        CString error;
        EXPECT_EQ(-1, Update(id, u"新名字", u"XM01", u"100", error));
        EXPECT_EQ(u"查找不到客户/供应商的资料数据，名称=新名字", error.str());
        EXPECT_TRUE(log.Logged(error));
        EXPECT_EQ(before, Dump());
    }
}

TEST_F(CustomerBLLTest, RenameReachesEveryCopyAndFailureLeavesNothing) {
    const int id = Add(u"老名字", 1);
    for (const char16_t* sql :
         {u"insert into PurBills (CompanyID, CompanyName) values (?, '老名字')",
          u"insert into Stocks (CompanyID, CompanyName) values (?, '老名字')",
          u"insert into Account (AccountID, CompanyID, CompanyName) values (1, ?, '老名字')",
          u"insert into CompPrice (CompanyID, CompanyName) values (?, '老名字')"}) {
        m_db.execDML(sql, id);
    }
    const char16_t* tables[] = {u"SaleBills", u"PurBills",  u"Stocks",
                                u"Account",   u"CompPrice", u"Companies"};
    // Each inner step failing leaves the account set as it was.
    for (const char16_t* table : tables) {
        SCOPED_TRACE(CString(table).ToUtf8());
        const std::string before = Dump();
        FailOn(u"update", table);
        CString error;
        EXPECT_EQ(-1, Update(id, u"新名字", u"N1", u"50", error));
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
    CString error;
    ASSERT_EQ(1, Update(id, u"新名字", u"N1", u"0", error)) << error;
    for (const char16_t* table : tables) {
        SCOPED_TRACE(CString(table).ToUtf8());
        EXPECT_EQ(0, m_db.execScalar(CString(u"select count(*) from ") + table +
                                         u" where CompanyID=? and CompanyName<>'新名字'",
                                     id));
    }
    EXPECT_EQ(2, Update(Add(u"别人", 2), u"新名字", u"", u"0", error));
}

TEST_F(CustomerBLLTest, InsertFailureInAnyStepLeavesNothing) {
    const char16_t* tables[] = {u"Companies", u"SaleBills", u"BillCode"};
    for (const char16_t* table : tables) {
        SCOPED_TRACE(CString(table).ToUtf8());
        const std::string before = Dump();
        FailOn(u"insert", table);
        EXPECT_EQ(-1, Add(u"新客户", 1, u"30"));
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
    const std::string before = Dump();
    FailOn(u"update", u"Companies");
    EXPECT_EQ(-1, Add(u"新客户", 1, u"30"));
    StopFailing();
    EXPECT_EQ(before, Dump());
}

TEST_F(CustomerBLLTest, DeleteIsRefusedWithBusinessAndCascadesOtherwise) {
    struct Case {
        const char16_t* trace;
        int type;
        const char16_t* business; // nullptr: only the opening-debt bill
        int result;
        const char16_t* error;
    };
    const Case cases[] = {
        {u"customer with sale", 1, u"insert into SaleBills (CompanyID, IsSystem) values (?, 0)", -1,
         u"该客户关联有销售单据，不允许删除数据!"},
        {u"supplier with receipt", 2, u"insert into Account (AccountID, CompanyID) values (7, ?)",
         -1, u"该供应商关联有采购单据，不允许删除数据!"},
        {u"contact with purchase", 3, u"insert into PurBills (CompanyID, IsSystem) values (?, 0)",
         -1, u"不允许删除该数据!"},
        {u"opening bill only", 1, nullptr, 1, u""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.trace).ToUtf8());
        CString name;
        name.Format(u"伙伴%d", ++n);
        const int id = Add(name, c.type, u"5");
        if (c.business) {
            m_db.execDML(c.business, id);
        }
        CString error;
        EXPECT_EQ(c.result, m_customer.DeleteCompany(m_db, id, error));
        EXPECT_EQ(CString(c.error), error);
        EXPECT_EQ(c.result == 1 ? 0 : 1,
                  m_db.execScalar(u"select count(*) from Companies where CompanyID=?", id));
        if (c.result == 1) {
            EXPECT_EQ(0, m_db.execScalar(u"select count(*) from SaleBills where CompanyID=?", id));
        }
    }
}

TEST_F(CustomerBLLTest, BillSelectListsTheAskedKindFirst) {
    Add(u"Bcust", 1);
    Add(u"Asupp", 2);
    CString error;
    EXPECT_EQ(
        (std::vector<CString>{u"Asupp", u"Bcust"}),
        Column(m_customer.QueryCompForBillSelect(m_db, u"", false, 2, error), u"CompanyName"));
    EXPECT_EQ(
        (std::vector<CString>{u"Bcust", u"Asupp"}),
        Column(m_customer.QueryCompForBillSelect(m_db, u"", false, 1, error), u"CompanyName"));
    EXPECT_TRUE(m_customer.HaveCustData(m_db));
}

TEST_F(CustomerBLLTest, PrintRowsUseTheHeadEntryAndNumberTheLines) {
    m_db.execDML(u"insert into SystemInfo (CompanyName) values ('小店')");
    Add(u"欠款户", 1, u"12");
    long last = -5;
    m_customer.InsertPrintData(m_db, u"", 1, false, u"应收欠款", 1, last);
    EXPECT_EQ(1, last);
    EXPECT_EQ(3, Int(u"select count(*) from SysPrintData where EntryNo=-1"));
    EXPECT_EQ(CString(u"1"),
              Text(u"select KeyWordValue from SysPrintData where KeyWordName='RowNo'"));
    EXPECT_EQ(CString(u"12.00000000"),
              Text(u"select KeyWordValue from SysPrintData where KeyWordName='CurAmount'"));
    m_db.execDML(u"delete from SysPrintData");
    m_customer.InsertPrintData(m_db, u"无此人", 1, false, u"应收欠款", 1, last);
    EXPECT_EQ(0, last);
    EXPECT_EQ(3, Int(u"select count(*) from SysPrintData"));
}

} // namespace

TEST_F(CustomerBLLTest, CurrentDebtKeepsTheDecimalsOfTheAmountsMovedIn) {
    struct Case {
        const char* name;
        const char16_t* stored;    // CurAmount before
        std::vector<double> moves; // added; a second list subtracts
        std::vector<double> taken;
        double expected;
    };
    const Case cases[] = {
        {"1.234 added to 2", u"2", {1.234}, {}, 3.234},
        {"four decimals add up", u"0", {1.2345, 0.0001, 0.0001}, {}, 1.2347},
        {"sub-cent steps are not lost", u"0", {0.004, 0.004, 0.004}, {0.0015}, 0.0105},
        {"a stored two-decimal figure reads unchanged", u"3.23", {0.0}, {}, 3.23},
        {"taken below zero", u"1.5", {}, {2.1234}, -0.6234},
    };
    const int id = Add(u"客户B", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(u"update Companies set CurAmount=? where CompanyID=?", CString(c.stored), id);
        CString error;
        for (const double move : c.moves) {
            ASSERT_EQ(1, m_customer.AddCurrentAmount(m_db, id, move, error)) << error;
        }
        for (const double move : c.taken) {
            ASSERT_EQ(1, m_customer.DecCurrentAmount(m_db, id, move, error)) << error;
        }
        EXPECT_NEAR(c.expected,
                    _tstof(Field(u"select CurAmount from Companies where CompanyID=?", id)), 1e-9);
    }
}
