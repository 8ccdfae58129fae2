// The customer, supplier and contact workers over real workbooks and a real account set:
// the balance texts, an existing partner's balance and columns, empty rows, rows naming a
// partner of the other kind, the contact reasons and groups, and re-imports.

#include "CustomerBLL.h"
#include "ImportPartnerWorkers.h"
#include "ImportWorkerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ImportPartnerWorkerTest : public ImportWorkerTest {
protected:
    int AddPartner(const CString& name, int type, const CString& opening = u"0") {
        CString error;
        const int id = CCustomerBLL().InsertCompany(
            m_context.m_db, name, name, u"", u"老李", u"0755-1", u"0755-2", u"a@b.cn", u"12345",
            u"深圳", u"518000", opening, u"旧备注", 0, type, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    double Amount(const char16_t* field, const CString& name) {
        CppSQLite3Query query = m_context.m_db.execQuery(
            CString(u"select ") + field + u" from Companies where CompanyName=?", name);
        return query.eof() ? -1.0 : query.getFloatField(0, 0.0);
    }

    CString m_error;
};

TEST_F(ImportPartnerWorkerTest, BalancesAreWrittenWithTheMoneyFormat) {
    // Quantities without decimals: a balance written with their format would lose cents.
    m_context.m_strCountFmt = u"%.0f";
    m_context.m_strMoneyFmt = u"%.02f";
    struct Case {
        const char* name;
        const char* cell;
        double expected;
    };
    const Case cases[] = {
        {"数字客户", "#1200.5", 1200.50},
        {"文字客户", "无", 0.0},
        {"空白客户", "", 0.0},
        {"货币客户", "￥1,234.5", 1234.50},
        {"美元客户", "$-30.125", -30.13},
        {"两点客户", "1.2.3", 0.0},
        {"四舍五入", "#99.995", 100.00},
    };
    SheetRows rows;
    for (const Case& c : cases) {
        rows.push_back({c.name, "", "", "", "", "", "", "", c.cell});
    }
    CImportCustomers worker(m_context, m_error);
    EXPECT_EQ(Run(worker, rows), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Amount(u"InitAmount", CString::FromUtf8(c.name)), c.expected, 1e-9);
        EXPECT_NEAR(Amount(u"CurAmount", CString::FromUtf8(c.name)), c.expected, 1e-9);
    }
    EXPECT_EQ(m_outcome.added, static_cast<int>(std::size(cases)));
}

TEST_F(ImportPartnerWorkerTest, AnExistingPartnerEndsAtTheImportedBalance) {
    struct Case {
        const char* name;
        int type;
    };
    for (const Case& c : {Case{"customer", 1}, Case{"supplier", 2}}) {
        SCOPED_TRACE(c.name);
        const CString name = c.type == 1 ? u"老客户" : u"老供应商";
        const int id = AddPartner(name, c.type, u"200");
        CString error;
        ASSERT_EQ(CCustomerBLL().AddCurrentAmount(m_context.m_db, id, 300, error), 1);
        ASSERT_NEAR(Amount(u"CurAmount", name), 500, 1e-9);
        std::unique_ptr<CImportWorker> worker;
        if (c.type == 1) {
            worker = std::make_unique<CImportCustomers>(m_context, m_error);
        } else {
            worker = std::make_unique<CImportSuppliers>(m_context, m_error);
        }
        // Cells B to H empty: the stored contact, telephone ... post code are cleared.
        EXPECT_EQ(Run(*worker, {{name.ToUtf8(), "", "", "", "", "", "", "", "#800", "新备注"}}), 1);
        // 800 - 500 + 200: the opening balance moves by what the current one must.
        EXPECT_NEAR(Amount(u"InitAmount", name), 500, 1e-9);
        EXPECT_NEAR(Amount(u"CurAmount", name), 800, 1e-9);
        CString sql;
        sql.Format(u"select Contact, Tel, Fax, Email, QQ, Address, PostCode, Remark, CompanyType "
                   u"from Companies where CompanyID=%d",
                   id);
        EXPECT_EQ(Row(sql), "|||||||新备注|" + std::to_string(c.type));
        EXPECT_EQ(m_outcome.updated, 1);
        EXPECT_EQ(m_outcome.added, 0);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "您共处理1条记录,其中：0条增加，1条更新！");
        // The same row again changes nothing and still counts as updated.
        EXPECT_EQ(Run(*worker, {{name.ToUtf8(), "", "", "", "", "", "", "", "#800", "新备注"}}), 1);
        EXPECT_NEAR(Amount(u"CurAmount", name), 800, 1e-9);
        EXPECT_EQ(m_outcome.updated, 1);
    }
}

TEST_F(ImportPartnerWorkerTest, AnEmptyRowCountsInvalidAndTheOthersAreAdded) {
    CImportCustomers worker(m_context, m_error);
    EXPECT_EQ(Run(worker, {{"甲", "张三", "13800138000"}, {}, {"乙"}}), 1);
    EXPECT_EQ(m_outcome.added, 2);
    EXPECT_EQ(m_outcome.invalid, 1);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "您共处理3条记录,其中：2条增加，0条更新,1条无效");
    // A new partner gets the telephone as mobile too, and its group by its kind.
    EXPECT_EQ(Row(u"select Contact, Tel, Mobile, ContactGroup, CompanyType from Companies "
                  u"where CompanyName='甲'"),
              "张三|13800138000|13800138000|客户|1");
}

TEST_F(ImportPartnerWorkerTest, ARowNamingAPartnerOfTheOtherKindIsRefused) {
    struct Case {
        const char* name;
        int storedType;
        int sheetType;
    };
    const Case cases[] = {{"customer sheet, supplier", 2, 1}, {"supplier sheet, customer", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = c.storedType == 1 ? u"某客户" : u"某供应商";
        AddPartner(name, c.storedType, u"100");
        CString sql;
        sql.Format(u"select * from Companies where CompanyName='%s'", name);
        const std::string before = Row(sql);
        std::unique_ptr<CImportWorker> worker;
        if (c.sheetType == 1) {
            worker = std::make_unique<CImportCustomers>(m_context, m_error);
        } else {
            worker = std::make_unique<CImportSuppliers>(m_context, m_error);
        }
        EXPECT_EQ(Run(*worker, {{name.ToUtf8(), "新联系人", "", "", "", "", "", "", "#900"}}), 0);
        EXPECT_EQ(m_outcome.invalid, 1);
        EXPECT_EQ(Row(sql), before);
    }
}

TEST_F(ImportPartnerWorkerTest, ContactRowsKeepTheirFirstReason) {
    struct Case {
        const char* group;
        const char* name;
        const char* mobile;
        const char* reason;
    };
    const Case cases[] = {
        {"", "", "", "联系人为空"},
        {"朋友", "", "13900000001", "联系人为空"},
        {"", "张三", "13900000002", "组名为空"},
        {"朋友", "李四", "", "手机号码为空"},
    };
    SheetRows rows;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        rows.push_back({c.group, c.name, c.mobile});
        expected.push_back(std::string(c.group) + "|" + c.name + "|" + c.mobile + "|" + c.reason);
    }
    CImportContacts worker(m_context);
    EXPECT_EQ(RunAndExport(worker, rows), 0);
    EXPECT_EQ(m_outcome.invalid, 4);
    EXPECT_EQ(ExportedRows(4), expected);
    EXPECT_EQ(Int(u"select count(*) from Companies where CompanyType=3"), 0);
}

TEST_F(ImportPartnerWorkerTest, ContactsAreAddedThenUpdated) {
    CImportContacts worker(m_context);
    const SheetRows rows{{"朋友", "李四", "13900000003"}, {"客户", "王五", "13700000000"}};
    EXPECT_EQ(Run(worker, rows), 1);
    EXPECT_EQ(m_outcome.added, 2);
    // A new group is made with its first contact.
    EXPECT_EQ(Int(u"select count(*) from Project where ProjectName='朋友' and ProjectType=6"), 1);
    EXPECT_EQ(Row(u"select CompanyType, Mobile, ContactGroup from Companies where "
                  u"CompanyName='李四'"),
              "3|13900000003|朋友");
    // Group 客户 without such a partner adds a customer with the mobile as telephone.
    EXPECT_EQ(Row(u"select CompanyType, Tel, Mobile, ContactGroup from Companies where "
                  u"CompanyName='王五'"),
              "1|13700000000|13700000000|客户");

    EXPECT_EQ(Run(worker, {{"朋友", "李四", "13900000009"}, {"客户", "王五", "13700000009"}}), 1);
    EXPECT_EQ(m_outcome.added, 0);
    EXPECT_EQ(m_outcome.updated, 2);
    EXPECT_EQ(Text(u"select Mobile from Companies where CompanyName='李四'"), u"13900000009");
    EXPECT_EQ(Text(u"select Mobile from Companies where CompanyName='王五'"), u"13700000009");
    EXPECT_EQ(Int(u"select count(*) from Companies where CompanyName in ('李四','王五')"), 2);
}

TEST_F(ImportPartnerWorkerTest, ABalanceOutOfRangeIsAnInvalidRowAndTheOthersAreStored) {
    CImportCustomers worker(m_context, m_error);
    EXPECT_EQ(Run(worker, {{"好客户", "", "", "", "", "", "", "", "#10"},
                           {"巨额客户", "", "", "", "", "", "", "", "#1e300"},
                           {"又一客户", "", "", "", "", "", "", "", "#20"}}),
              1);
    EXPECT_FALSE(m_outcome.databaseFailed);
    EXPECT_EQ(m_outcome.added, 2);
    EXPECT_EQ(m_outcome.invalid, 1);
    EXPECT_EQ(Amount(u"InitAmount", u"好客户"), 10.0);
    EXPECT_EQ(Amount(u"InitAmount", u"又一客户"), 20.0);
    EXPECT_EQ(Amount(u"InitAmount", u"巨额客户"), -1.0);
}

} // namespace
