// The customer, supplier and contact workers over real workbooks and a real account set:
// the balance texts, an existing partner's balance and columns, empty rows, rows naming a
// partner of the other kind, the contact reasons and groups, and re-imports.

#include "CustomerBLL.h"
#include "ImportPartnerWorkers.h"
#include "ImportWorkerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the three partner workers on a real account set and looks at the stored columns, the counts
// in m_outcome and the messages. Partners that have to exist before an import are made through
// CCustomerBLL, as bills and balances depend on more than one table.
class ImportPartnerWorkerTest : public ImportWorkerTest {
protected:
    // Type 1 is a customer and type 2 a supplier. The contact columns get real values, so a test
    // can tell a column the import has cleared from one that was never filled. The id is checked
    // here, since a partner that was not stored would make the later checks misleading.
    int AddPartner(const CString& name, int type, const CString& opening = u"0") {
        CString error;
        const int id = CCustomerBLL().InsertCompany(
            m_context.m_db, name, name, u"", u"老李", u"0755-1", u"0755-2", u"a@b.cn", u"12345",
            u"深圳", u"518000", opening, u"旧备注", 0, type, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    // Gives -1 when no partner has the name, which the tests use to show that a row was not
    // stored. The field name is put into the statement as it is, so it must be a column name; the
    // partner name is bound as a parameter.
    double Amount(const char16_t* field, const CString& name) {
        CppSQLite3Query query = m_context.m_db.execQuery(
            CString(u"select ") + field + u" from Companies where CompanyName=?", name);
        return query.eof() ? -1.0 : query.getFloatField(0, 0.0);
    }

    // Passed to the customer and supplier workers when they are made; the contact worker needs
    // only the context.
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
    // Balances are rounded to two decimals with halves going away from zero: -30.125 gives -30.13
    // and 99.995 gives 100.00. A currency sign and the comma between thousands are dropped. Text
    // that is no number, such as "1.2.3", counts as 0 and does not make the row invalid.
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
        // The name is in the first column and the balance in the ninth; the seven cells between
        // them are left empty.
        rows.push_back({c.name, "", "", "", "", "", "", "", c.cell});
    }
    CImportCustomers worker(m_context, m_error);
    EXPECT_EQ(Run(worker, rows), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a new partner the opening and the current balance are the same amount, so both
        // columns are compared with one expected value.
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
    // Customers and suppliers have to behave alike here, so one body runs for both and only the
    // worker and the stored type differ.
    for (const Case& c : {Case{"customer", 1}, Case{"supplier", 2}}) {
        SCOPED_TRACE(c.name);
        const CString name = c.type == 1 ? u"老客户" : u"老供应商";
        const int id = AddPartner(name, c.type, u"200");
        CString error;
        // Moves the current balance from 200 to 500 while the opening one stays at 200. With the
        // two apart, an import that simply wrote 800 into both columns would be noticed.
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
        // The seven bars at the start stand for seven empty columns, from the contact to the post
        // code. The type at the end shows that updating leaves the kind of partner alone.
        EXPECT_EQ(Row(sql), "|||||||新备注|" + std::to_string(c.type));
        EXPECT_EQ(m_outcome.updated, 1);
        EXPECT_EQ(m_outcome.added, 0);
        ASSERT_EQ(BoxTexts().size(), 1u);
        // Without invalid rows the message ends after the updated count; the part about invalid
        // rows is added only when there are some.
        EXPECT_EQ(BoxTexts()[0], "您共处理1条记录,其中：0条增加，1条更新！");
        // The same row again changes nothing and still counts as updated.
        EXPECT_EQ(Run(*worker, {{name.ToUtf8(), "", "", "", "", "", "", "", "#800", "新备注"}}), 1);
        // The current balance is already 800, so the difference is 0 and nothing moves. Adding the
        // imported amount instead of aiming at it would give 1600 here.
        EXPECT_NEAR(Amount(u"CurAmount", name), 800, 1e-9);
        EXPECT_EQ(m_outcome.updated, 1);
    }
}

TEST_F(ImportPartnerWorkerTest, AnEmptyRowCountsInvalidAndTheOthersAreAdded) {
    CImportCustomers worker(m_context, m_error);
    // The empty row lies between two good ones, so the test shows that it neither ends the reading
    // nor undoes the row before it. The result is 1 as long as something was stored.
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
    // Both directions are tried, because each worker has to recognise a partner of the type it
    // does not handle.
    const Case cases[] = {{"customer sheet, supplier", 2, 1}, {"supplier sheet, customer", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = c.storedType == 1 ? u"某客户" : u"某供应商";
        AddPartner(name, c.storedType, u"100");
        CString sql;
        sql.Format(u"select * from Companies where CompanyName='%s'", name);
        // The whole row is kept as text, so a change to any column would show, not only one to the
        // contact or the balance that the sheet tries to set.
        const std::string before = Row(sql);
        std::unique_ptr<CImportWorker> worker;
        if (c.sheetType == 1) {
            worker = std::make_unique<CImportCustomers>(m_context, m_error);
        } else {
            worker = std::make_unique<CImportSuppliers>(m_context, m_error);
        }
        // The only row is refused, so nothing is stored and Run returns 0; it is counted as
        // invalid and not as a database failure.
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
    // A row may lack several cells but gets one reason. The first case lacks all three and is told
    // that the name is empty, so the name is checked before the group and the mobile number. The
    // next cases lack one cell each.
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
        // An exported row is the three cells as they were read, then the reason, so the user can
        // correct the file with the original values in view.
        expected.push_back(std::string(c.group) + "|" + c.name + "|" + c.mobile + "|" + c.reason);
    }
    CImportContacts worker(m_context);
    // No row was valid, so the result is 0 although the export itself was made.
    EXPECT_EQ(RunAndExport(worker, rows), 0);
    EXPECT_EQ(m_outcome.invalid, 4);
    EXPECT_EQ(ExportedRows(4), expected);
    EXPECT_EQ(Int(u"select count(*) from Companies where CompanyType=3"), 0);
}

TEST_F(ImportPartnerWorkerTest, ContactsAreAddedThenUpdated) {
    CImportContacts worker(m_context);
    // The two rows take different ways: an ordinary group gives a contact of type 3, while the
    // group 客户 leads to a customer of type 1.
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

    // Only the mobile numbers differ from the first run. Both rows are still found as known
    // partners, so the number cannot be what they are matched by.
    EXPECT_EQ(Run(worker, {{"朋友", "李四", "13900000009"}, {"客户", "王五", "13700000009"}}), 1);
    EXPECT_EQ(m_outcome.added, 0);
    EXPECT_EQ(m_outcome.updated, 2);
    EXPECT_EQ(Text(u"select Mobile from Companies where CompanyName='李四'"), u"13900000009");
    EXPECT_EQ(Text(u"select Mobile from Companies where CompanyName='王五'"), u"13700000009");
    // Two rows in total for the two names: the second run changed the partners and added none
    // beside them.
    EXPECT_EQ(Int(u"select count(*) from Companies where CompanyName in ('李四','王五')"), 2);
}

TEST_F(ImportPartnerWorkerTest, ABalanceOutOfRangeIsAnInvalidRowAndTheOthersAreStored) {
    // The amount 1e300 is a valid number but too large for a balance. It has to be refused as a
    // row before it can break the run, since a database failure would take the other two customers
    // with it.
    CImportCustomers worker(m_context, m_error);
    EXPECT_EQ(Run(worker, {{"好客户", "", "", "", "", "", "", "", "#10"},
                           {"巨额客户", "", "", "", "", "", "", "", "#1e300"},
                           {"又一客户", "", "", "", "", "", "", "", "#20"}}),
              1);
    EXPECT_FALSE(m_outcome.databaseFailed);
    EXPECT_EQ(m_outcome.added, 2);
    EXPECT_EQ(m_outcome.invalid, 1);
    // 10 and 20 are exact in binary, so they can be compared without a tolerance. The -1 expected
    // for the third name means that no such partner exists.
    EXPECT_EQ(Amount(u"InitAmount", u"好客户"), 10.0);
    EXPECT_EQ(Amount(u"InitAmount", u"又一客户"), 20.0);
    EXPECT_EQ(Amount(u"InitAmount", u"巨额客户"), -1.0);
}

} // namespace

namespace {

// Every column of the rows of the table in id order, cells joined by "|", rows by "\n"; the
// stamps of the clock are left out.
std::string TableRows(CppSQLite3DB& db, const char16_t* table, const char16_t* order) {
    // The table and the order are put into the statement as given, so they must be plain names
    // from the test itself. Ordering by a key keeps the text the same from run to run.
    std::string text;
    CppSQLite3Query query =
        db.execQuery(CString(u"select * from ") + table + u" order by " + order);
    for (; !query.eof(); query.nextRow()) {
        // The columns are taken from the result and not from a list, so a column added to one of
        // these tables changes the text and has to be added to the expected one.
        for (int field = 0; field < query.numFields(); ++field) {
            const CString name = query.fieldName(field);
            // These two hold the time of the run and would make each comparison fail.
            if (name == u"CreateDate" || name == u"LastUpdateDate") {
                continue;
            }
            text += CString(query.getStringField(field)).ToUtf8() + "|";
        }
        text += "\n";
    }
    return text;
}

} // namespace

// A customer sheet and then a supplier sheet with the rows an import meets: repeated names,
// empty cells and names, opening debts of every form, a partner of the other kind, and one
// known before. The partners, their opening-debt bills and the bill numbers are stored as
// they always were, with every stored type and value, except that each new supplier has a
// code of its own (they all had the one after the last customer's).
TEST_F(ImportPartnerWorkerTest, ImportsStoreThePartnersAndBillsTheyAlwaysStored) {
    // Gets the id 4 and the code PF002, after the three partners the account set starts with. The
    // sheet later takes its balance from 50 to 80.
    AddPartner(u"老客户", 1, u"50");
    // 甲客户 comes twice: the second row updates the first, so it ends with 李四, 137 and -20.13, but
    // keeps 138 as the mobile number set when it was added. The row without a name uses up no
    // code: 乙客户 has PF004 and 丙客户 PF005. The apostrophe in the last name is stored as "*".
    const SheetRows customers = {
        {"甲客户", "张三", "138", "", "", "", "深圳", "518000", "1200.5", "备注"},
        {"乙客户", "", "", "", "", "", "", "", "", ""},
        {"", "无名", "139", "", "", "", "", "", "30", ""},
        {"甲客户", "李四", "137", "0755", "a@b.cn", "123", "广州", "510000", "-20.125", "再来"},
        {"丙客户", "王五", "", "", "", "", "", "", "0", ""},
        {"丁客户", "", "", "", "", "", "", "", "1200", ""},
        {"老客户", "赵六", "", "", "", "", "", "", "80", ""},
        {"戊客户'", "", "", "", "", "", "", "", "￥1,234.5", ""},
    };
    CImportCustomers customerWorker(m_context, m_error);
    EXPECT_EQ(Run(customerWorker, customers), 1);
    // 甲客户 is a customer, so its row here is refused and its balance stays -20.13. 甲供应商 goes to 300
    // and then to 0.004, which is rounded to 0.
    const SheetRows suppliers = {
        {"甲供应商", "钱七", "", "", "", "", "", "", "300", ""},
        {"甲客户", "", "", "", "", "", "", "", "10", ""},
        {"乙供应商", "", "", "", "", "", "", "", "", ""},
        {"甲供应商", "孙八", "", "", "", "", "", "", "0.004", ""},
        {"丙供应商", "", "", "", "", "", "", "", "-5", ""},
    };
    CImportSuppliers supplierWorker(m_context, m_error);
    // The suppliers run second, which fixes their ids at 10 to 12 and lets their codes go on from
    // the customers' with PF008 to PF010. The refused row does not turn the result to 0.
    EXPECT_EQ(Run(supplierWorker, suppliers), 1);

    CppSQLite3DB& db = m_context.m_db;
    // The four tables are joined in a fixed order, partners before bills, so the expected text
    // below can be read in the same parts.
    std::string stored = TableRows(db, u"Companies", u"CompanyID");
    stored += TableRows(db, u"SaleBills", u"SaleID");
    stored += TableRows(db, u"PurBills", u"PurID");
    stored += TableRows(db, u"BillCode", u"rowid");
    // The stored types too: a debt that never moved stays the integer 0.
    for (CppSQLite3Query query =
             db.execQuery(u"select CompanyName, typeof(CurAmount), typeof(InitAmount) from "
                          u"Companies order by CompanyID");
         !query.eof(); query.nextRow()) {
        // TableRows shows only the text of a value, in which an integer 0 and a stored real can
        // look alike; the type names make such a change visible.
        stored += CString(query.getStringField(0)).ToUtf8() + ":" +
                  CString(query.getStringField(1)).ToUtf8() + ":" +
                  CString(query.getStringField(2)).ToUtf8() + "\n";
    }
    // Each partner touched by the sheets has one bill, also with a balance of 0 and also after two
    // rows: 甲客户 has a single one over -20.13, not another over 1200.5. Customers have theirs in
    // SaleBills and suppliers in PurBills. Whole amounts are stored as integers, and only -20.13
    // and 1234.5 are real.
    const char* const expected =
        "1|零散供应商|LS001|LSGYS||2||||||||0|0|1|0|0|0|0|0||||供应商|0|\n"
        "2|零售客户|LS001|LSKH||1||||||||0|0|1|0|0|0|0|0||||客户|0|\n"
        "3|批发客户|PF001|PFKH||1||||||||0|0|1|0|0|0|0|0||||客户|0|\n"
        "4|老客户|PF002|LKH|老客户|1|赵六|||||||80|80|0|0|0|0|0|0|Admin||0755-1|客户|0|\n"
        "5|甲客户|PF003|JKH|甲客户|1|李四|137|0755|123|a@b.cn|广州|510000|-20.13|-20.13|0|0|0|0|0|"
        "0|Admin|再来|138|客户|0|\n"
        "6|乙客户|PF004|YKH|乙客户|1||||||||0|0|0|0|0|0|0|0|Admin|||客户|0|\n"
        "7|丙客户|PF005|BKH|丙客户|1|王五|||||||0|0|0|0|0|0|0|0|Admin|||客户|0|\n"
        "8|丁客户|PF006|DKH|丁客户|1||||||||1200|1200|0|0|0|0|0|0|Admin|||客户|0|\n"
        "9|戊客户*|PF007|WKH*|戊客户*|1||||||||1234.5|1234.5|0|0|0|0|0|0|Admin|||客户|0|\n"
        "10|甲供应商|PF008|JGYS|甲供应商|2|孙八|||||||0|0|0|0|0|0|0|0|Admin|||供应商|0|\n"
        "11|乙供应商|PF009|YGYS|乙供应商|2||||||||0|0|0|0|0|0|0|0|Admin|||供应商|0|\n"
        "12|丙供应商|PF010|BGYS|丙供应商|2||||||||-5|-5|0|0|0|0|0|0|Admin|||供应商|0|\n"
        "1|XSD1970010001|0|4|PF002|老客户|80|80|1|0|80|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "2|XSD1970010001|0|5|PF003|甲客户|-20.13|-20.13|1|0|-20.13|0||1970-01-01|0|1|0|0|Admin|"
        "虚拟单据|\n"
        "3|XSD1970010001|0|6|PF004|乙客户|0|0|1|0|0|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "4|XSD1970010001|0|7|PF005|丙客户|0|0|1|0|0|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "5|XSD1970010001|0|8|PF006|丁客户|1200|1200|1|0|1200|0||1970-01-01|0|1|0|0|Admin|虚拟单据|"
        "\n"
        "6|XSD1970010001|0|9|PF007|戊客户*|1234.5|1234.5|1|0|1234.5|0||1970-01-01|0|1|0|0|Admin|"
        "虚拟单据|\n"
        "1|JHD1970010001|0|10|PF008|甲供应商|0|0|1|0|0|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "2|JHD1970010001|0|11|PF009|乙供应商|0|0|1|0|0|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "3|JHD1970010001|0|12|PF010|丙供应商|-5|-5|1|0|-5|0||1970-01-01|0|1|0|0|Admin|虚拟单据|\n"
        "XSD|XSD|201004|0|\n"
        "JHD|JHD|201004|0|\n"
        "SKD|SKD|201004|0|\n"
        "FKD|FKD|201004|0|\n"
        "SZD|SZD|201004|0|\n"
        "ZKD|ZKD|201004|0|\n"
        "XSD|XSD|197001|0|\n"
        "JHD|JHD|197001|0|\n"
        "零散供应商:integer:integer\n"
        "零售客户:integer:integer\n"
        "批发客户:integer:integer\n"
        "老客户:integer:integer\n"
        "甲客户:real:real\n"
        "乙客户:integer:integer\n"
        "丙客户:integer:integer\n"
        "丁客户:integer:integer\n"
        "戊客户*:real:real\n"
        "甲供应商:integer:integer\n"
        "乙供应商:integer:integer\n"
        "丙供应商:integer:integer\n";
    // The stored text is printed on failure, so the rows can be compared as a whole.
    EXPECT_EQ(stored, expected) << stored;
}
