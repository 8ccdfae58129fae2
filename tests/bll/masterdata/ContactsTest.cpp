#include "LogWatch.h"
#include "ShopFixture.h"

#include "CustomerBLL.h"

#include <string>
#include <vector>

namespace {

class ContactsTest : public ShopFixture {
protected:
    // A partner row; the other columns keep their table defaults.
    int AddRow(const CString& name, int type, const CString& group, const CString& mobile = u"",
               const CString& tel = u"", const CString& searchCode = u"") {
        m_db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, CompanyType, "
                     u"Mobile, Tel, ContactGroup) values (?, ?, ?, ?, ?, ?, ?)",
                     name, searchCode, searchCode, type, mobile, tel, group);
        return static_cast<int>(m_db.lastRowId());
    }
    static std::vector<CString> Names(CppSQLite3Query query) {
        return Column(std::move(query), u"CompanyName");
    }
    CString Field(const char16_t* column, int id) {
        return m_db.execScalarStr(
            u"select " + CString(column) + u" from Companies where CompanyID=?", id);
    }
    int Groups(const CString& name) {
        return m_db.execScalar(u"select count(*) from Project where ProjectName=?", name);
    }
    CCustomerBLL m_bll;
};

TEST_F(ContactsTest, ContactsByGroupFilterAndCount) {
    AddRow(u"王五", 3, u"同学", u"13900000001", u"", u"WW");
    AddRow(u"供货李", 2, u"供应商", u"", u"0755-1234", u"GHL");
    AddRow(u"张三", 1, u"客户", u"", u"", u"ZS");
    AddRow(u"无组", 1, u"", u"", u"", u"WZ");
    const int nullGroup = AddRow(u"空组", 1, u"");
    m_db.execDML(u"update Companies set ContactGroup=NULL where CompanyID=?", nullGroup);
    AddRow(u"赵六", 3, u"同事", u"13900000002", u"", u"ZL");

    struct Case {
        const char16_t* group;
        const char16_t* key;
        std::vector<CString> names;
    };
    const std::vector<Case> cases = {
        // Seeded partners are system rows; customers, then suppliers, then plain contacts.
        {u"", u"", {u"张三", u"供货李", u"王五", u"赵六"}},
        {u"同学", u"", {u"王五"}},
        {u"", u"1234", {u"供货李"}},     // Tel
        {u"", u"00002", {u"赵六"}},      // Mobile
        {u"", u"Z", {u"张三", u"赵六"}}, // SearchCode
        {u"", u"三", {u"张三"}},         // CompanyName
        {u"同事", u"王", {}},
        {u"没有这组", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.group).ToUtf8() + "/" + CString(c.key).ToUtf8());
        long total = -5;
        EXPECT_EQ(Names(m_bll.GetContactsByGroup(m_db, c.group, c.key, total)), c.names);
        EXPECT_EQ(total, static_cast<long>(c.names.size()));
    }
}

TEST_F(ContactsTest, FailedQueriesComeBackEmptyAndKeepTheTotal) {
    m_db.execDML(u"alter table Companies rename to CompaniesGone");
    long total = 7;
    EXPECT_TRUE(m_bll.GetContactsByGroup(m_db, u"", u"", total).isNull());
    EXPECT_EQ(total, 7);
    EXPECT_TRUE(m_bll.GetContactsBySelect(m_db).isNull());
    EXPECT_EQ(m_bll.IsUseGroup(m_db, u""), -1);
    EXPECT_EQ(m_bll.ClearSelect(m_db), -1);
    EXPECT_EQ(m_bll.UpdateIsSelectByID(m_db, 1, 4), -1);
    EXPECT_EQ(m_bll.AddContacts(m_db, u"同学", u"王五", u"1"), -1);
    m_db.execDML(u"alter table Project rename to ProjectGone");
    EXPECT_TRUE(m_bll.GetContactGroup(m_db, u"", 1).isNull());
    EXPECT_TRUE(m_bll.GetContactsGroup(m_db, u"客户").isNull());
    EXPECT_EQ(m_bll.AddContactsGroup(m_db, u"新组"), -1);
    EXPECT_EQ(m_bll.DeleteContactsGroup(m_db, u"同学"), -1);
}

TEST_F(ContactsTest, FailureLineNamesMemberStatementAndValues) {
    const LogWatch watch;
    m_db.execDML(u"alter table Companies rename to CompaniesGone");
    EXPECT_EQ(m_bll.UpdateIsSelectByID(m_db, 1, 4), -1);
    EXPECT_EQ(m_bll.AddContacts(m_db, u"同学", u"王五", u"139"), -1);
    EXPECT_TRUE(watch.Logged(u"UpdateIsSelectByID:update Companies set IsSelect=? where "
                             u"CompanyID=? [1, 4]\r\n"));
    EXPECT_TRUE(watch.Logged(u"AddContacts:select CompanyID from Companies where CompanyType=3 "
                             u"and CompanyName=? and ContactGroup=? order by CompanyID limit 1 "
                             u"['王五', '同学']"));
}

TEST_F(ContactsTest, GroupListsByKindAndKeyword) {
    ASSERT_EQ(m_bll.AddContactsGroup(m_db, u"朋友"), 0);
    struct Case {
        const char16_t* key;
        int allKinds;
        std::vector<CString> names;
    };
    // Items of type 4 with an AccountType ("账户操作") are never groups.
    const std::vector<Case> cases = {
        {u"", 1, {u"客户", u"供应商", u"亲人", u"同事", u"同学", u"朋友"}},
        {u"", 0, {u"亲人", u"同事", u"同学", u"朋友"}},
        {u"同", 0, {u"同事", u"同学"}},
        {u"客", 1, {u"客户"}},
        {u"客", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.key).ToUtf8() + std::to_string(c.allKinds));
        // By type, then by name in the database's byte order.
        EXPECT_EQ(Column(m_bll.GetContactGroup(m_db, c.key, c.allKinds), u"ProjectName"), c.names);
    }
    EXPECT_EQ(Rows(m_bll.GetContactsGroup(m_db, u"供应商")), 1);
    EXPECT_EQ(Rows(m_bll.GetContactsGroup(m_db, u"账户操作")), 0);
}

TEST_F(ContactsTest, NewGroupRowAndRefusals) {
    EXPECT_EQ(m_bll.AddContactsGroup(m_db, u"朋友"), 0);
    CppSQLite3Query row = m_db.execQuery(
        u"select ProjectType, AccountType, SearchCode, IsDisable, IsDelete, IsSystem, SyncState, "
        u"UserID, UserName, length(CreateDate), CreateDate=LastUpdateDate from Project where "
        u"ProjectName='朋友'");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getIntField(0), 6);
    EXPECT_STREQ(CString(row.getStringField(1)).ToUtf8().c_str(), "");
    EXPECT_STREQ(CString(row.getStringField(2)).ToUtf8().c_str(), "PY");
    for (int i = 3; i <= 7; ++i) {
        EXPECT_EQ(row.getIntField(i, -1), 0) << i;
    }
    EXPECT_STREQ(CString(row.getStringField(8)).ToUtf8().c_str(), "");
    EXPECT_EQ(row.getIntField(9), 19);
    EXPECT_EQ(row.getIntField(10), 1);
    row.finalize();

    const std::string before = Dump();
    EXPECT_EQ(m_bll.AddContactsGroup(m_db, u"朋友"), 1);
    EXPECT_EQ(m_bll.AddContactsGroup(m_db, u"客户"), 1);
    // The name of an income item trips the unique index.
    EXPECT_EQ(m_bll.AddContactsGroup(m_db, u"房租"), -1);
    EXPECT_EQ(Dump(), before);
}

TEST_F(ContactsTest, SelectionTicksAndClears) {
    const int a = AddRow(u"甲", 3, u"同学");
    const int b = AddRow(u"乙", 1, u"客户");
    const int noGroup = AddRow(u"丙", 1, u"");
    for (int id : {a, b, noGroup, 2}) {
        EXPECT_EQ(m_bll.UpdateIsSelectByID(m_db, 1, id), 0);
    }
    // Rows without a group and the seeded partners are never ticked contacts.
    EXPECT_EQ(Names(m_bll.GetContactsBySelect(m_db)), (std::vector<CString>{u"乙", u"甲"}));
    EXPECT_EQ(m_bll.UpdateIsSelectByID(m_db, 0, b), 0);
    EXPECT_EQ(Names(m_bll.GetContactsBySelect(m_db)), (std::vector<CString>{u"甲"}));
    EXPECT_EQ(m_bll.ClearSelect(m_db), 0);
    EXPECT_EQ(Int(u"select count(*) from Companies where IsSelect<>0"), 0);
}

TEST_F(ContactsTest, GroupInUseCountsOnlyLiveMembers) {
    struct Case {
        const char16_t* flags; // the member's flags, as an assignment list
        int used;
    };
    const std::vector<Case> cases = {{u"IsDisable=1", 0},
                                     {u"IsDelete=1", 0},
                                     {u"IsSystem=1", 0},
                                     {u"IsDisable=0, IsDelete=0, IsSystem=0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.flags).ToUtf8());
        m_db.execDML(u"delete from Companies where CompanyID>3");
        const int id = AddRow(u"成员", 3, u"同学");
        m_db.execDML(u"update Companies set " + CString(c.flags) + u" where CompanyID=?", id);
        EXPECT_EQ(m_bll.IsUseGroup(m_db, u"同学"), c.used);
        EXPECT_EQ(m_bll.IsUseGroup(m_db, u"同事"), 0);
        // An empty name asks about any group; the seeded partners are system rows.
        EXPECT_EQ(m_bll.IsUseGroup(m_db, u""), c.used);
    }
}

TEST_F(ContactsTest, AddContactsReusesPlainContactOfTheGroup) {
    EXPECT_EQ(m_bll.AddContacts(m_db, u"同学", u"王五", u"139"), 0);
    const int id = Int(u"select max(CompanyID) from Companies");
    CppSQLite3Query row = m_db.execQuery(
        u"select CompanyCode, SearchCode, CompanyType, Mobile, ContactGroup, Tel, CurAmount "
        u"from Companies where CompanyID=?",
        id);
    EXPECT_EQ(CString(row.getStringField(0)), CString(u"WW"));
    EXPECT_EQ(CString(row.getStringField(1)), CString(u"WW"));
    EXPECT_EQ(row.getIntField(2), 3);
    EXPECT_EQ(CString(row.getStringField(3)), CString(u"139"));
    EXPECT_EQ(CString(row.getStringField(4)), CString(u"同学"));
    EXPECT_EQ(CString(row.getStringField(5)), CString(u""));
    EXPECT_EQ(row.getFloatField(6), 0.0);
    row.finalize();

    struct Case {
        const char16_t* group;
        const char16_t* name;
        int result; // -100: the id of the first contact
        int contacts;
    };
    const std::vector<Case> cases = {
        {u"同学", u"王五", -100, 1}, // same group: the existing contact
        {u"同事", u"王五", 0, 2},    // another group: a second contact
        {u"球友", u"王五", 0, 3},    // a new group is made first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.group).ToUtf8());
        EXPECT_EQ(m_bll.AddContacts(m_db, c.group, c.name, u"138"),
                  c.result == -100 ? id : c.result);
        EXPECT_EQ(Int(u"select count(*) from Companies where CompanyName='王五'"), c.contacts);
    }
    EXPECT_EQ(Groups(u"球友"), 1);
    // A customer of that name in the group is no plain contact: a contact is added.
    AddRow(u"客甲", 1, u"客户");
    EXPECT_EQ(m_bll.AddContacts(m_db, u"客户", u"客甲", u""), 0);
    EXPECT_EQ(Int(u"select count(*) from Companies where CompanyName='客甲'"), 2);
}

TEST_F(ContactsTest, AddContactsIsAllOrNothing) {
    const std::string before = Dump();
    FailOn(u"insert", u"Companies");
    EXPECT_EQ(m_bll.AddContacts(m_db, u"球友", u"王五", u"139"), -1);
    StopFailing();
    EXPECT_EQ(Dump(), before); // the group made first went too
}

TEST_F(ContactsTest, UpdateContactMovesTypesAndCopiesTheName) {
    const int plain = AddRow(u"王五", 3, u"同学", u"139", u"", u"WW");
    const int customer = AddRow(u"张三", 1, u"客户", u"", u"010", u"ZS");
    const int supplier = AddRow(u"李四", 2, u"供应商", u"", u"", u"LS");
    const int plain2 = AddRow(u"赵六", 3, u"同学", u"137", u"", u"ZL");
    const int zhou = AddRow(u"周八", 3, u"同学");
    AddRow(u"周八", 3, u"同学");
    AddRow(u"吴九", 3, u"同事");
    const int bill = AddBill(u"SaleBills", MakeBill(u"XS001", customer, u"张三", u"2026-01-02"));
    m_db.execDML(u"insert into CompPrice (CompanyID, CompanyName, CompanyCode, ProductName) "
                 u"values (?, '张三', 'ZS', '苹果')",
                 customer);
    struct Case {
        int id;
        const char16_t* group;
        const char16_t* name;
        int result;
        int type; // afterwards
    };
    const std::vector<Case> cases = {
        {plain, u"客户", u"王五", 0, 1},      // a plain contact into 客户 becomes a customer
        {plain2, u"供应商", u"赵六", 0, 2},   // into 供应商 a supplier
        {customer, u"朋友", u"张三丰", 0, 1}, // a customer keeps its type in a user group
        {supplier, u"同学", u"张三丰", 1, 2}, // another customer has the name
        {supplier, u"朋友", u"李四", 0, 2},
        {supplier, u"朋友", u"张三丰", 1, 2}, // another customer has the name
        {zhou, u"同事", u"吴九", 1, 3},       // a contact has the name in the target group
        {zhou, u"同学", u"周八", 1, 3},       // so does a later row, not only the first
        {zhou, u"同事", u"周八", 0, 3},
        {9999, u"同学", u"无名", 1, 0}, // no such partner: nothing changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + " " + std::to_string(c.id));
        const std::string before = Dump();
        EXPECT_EQ(m_bll.UpdateContactByID(m_db, c.group, c.name, u"135", c.id), c.result);
        if (c.result != 0) {
            EXPECT_EQ(Dump(), before);
            continue;
        }
        EXPECT_EQ(Field(u"CompanyType", c.id), CString(std::to_string(c.type).c_str()));
        EXPECT_EQ(Field(u"ContactGroup", c.id), CString(c.group));
        EXPECT_EQ(Field(u"Tel", c.id), CString(u"135"));
        EXPECT_EQ(Field(u"Mobile", c.id), CString(u"135"));
        EXPECT_EQ(Groups(c.group), 1);
    }
    // The code follows the name's initials, the search code stays.
    EXPECT_EQ(Field(u"CompanyCode", customer), CString(u"ZSF"));
    EXPECT_EQ(Field(u"SearchCode", customer), CString(u"ZS"));
    EXPECT_EQ(m_db.execScalarStr(u"select CompanyName||CompanyCode from CompPrice"),
              CString(u"张三丰ZSF"));
    EXPECT_EQ(m_db.execScalarStr(u"select CompanyName from SaleBills where SaleID=?", bill),
              CString(u"张三丰"));
}

TEST_F(ContactsTest, UpdateContactFailsWholeAtEveryStep) {
    const int customer = AddRow(u"张三", 1, u"客户", u"", u"010", u"ZS");
    AddBill(u"SaleBills", MakeBill(u"XS001", customer, u"张三", u"2026-01-02"));
    AddBill(u"PurBills", MakeBill(u"JH001", customer, u"张三", u"2026-01-02"));
    m_db.execDML(u"insert into CompPrice (CompanyID, CompanyName, CompanyCode, ProductName) "
                 u"values (?, '张三', 'ZS', '苹果')",
                 customer);
    m_db.execDML(u"insert into Stocks (CompanyID, CompanyName, CompanyCode) values (?, '张三', "
                 u"'ZS')",
                 customer);
    m_db.execDML(u"insert into Account (AccountID, CompanyID, CompanyName, CompanyCode) values "
                 u"(1, ?, '张三', 'ZS')",
                 customer);
    struct Step {
        const char16_t* event;
        const char16_t* table;
    };
    const std::vector<Step> steps = {{u"update", u"Companies"}, {u"update", u"CompPrice"},
                                     {u"insert", u"Project"},   {u"update", u"SaleBills"},
                                     {u"update", u"PurBills"},  {u"update", u"Stocks"},
                                     {u"update", u"Account"}};
    const std::string before = Dump();
    for (const Step& step : steps) {
        SCOPED_TRACE(CString(step.table).ToUtf8());
        FailOn(step.event, step.table);
        EXPECT_EQ(m_bll.UpdateContactByID(m_db, u"球友", u"张三丰", u"135", customer), -1);
        StopFailing();
        EXPECT_EQ(Dump(), before);
    }
    EXPECT_EQ(m_bll.UpdateContactByID(m_db, u"球友", u"张三丰", u"135", customer), 0);
    EXPECT_EQ(Int(u"select count(*) from Stocks where CompanyName='张三丰'"), 1);
    EXPECT_EQ(Int(u"select count(*) from Account where CompanyName='张三丰'"), 1);
    EXPECT_EQ(Int(u"select count(*) from PurBills where CompanyName='张三丰'"), 1);
}

TEST_F(ContactsTest, RenameGroupMovesMembersOrNothing) {
    const int a = AddRow(u"甲", 3, u"同学");
    const int b = AddRow(u"乙", 1, u"同学");
    const int other = AddRow(u"丙", 3, u"同事");
    {
        const std::string before = Dump();
        EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"同学", u"同事"), 1);
        EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"同学", u"客户"), 1);
        EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"同学", u"房租"), -1); // an income item
        FailOn(u"update", u"Companies");
        EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"同学", u"校友"), -1);
        StopFailing();
        EXPECT_EQ(Dump(), before);
    }
    EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"同学", u"校友"), 0);
    EXPECT_EQ(Groups(u"同学"), 0);
    EXPECT_EQ(Groups(u"校友"), 1);
    EXPECT_EQ(Field(u"ContactGroup", a), CString(u"校友"));
    EXPECT_EQ(Field(u"ContactGroup", b), CString(u"校友"));
    EXPECT_EQ(Field(u"ContactGroup", other), CString(u"同事"));
    // A seeded group can be renamed too.
    EXPECT_EQ(m_bll.UpdateContactsGroup(m_db, u"客户", u"顾客"), 0);
    EXPECT_EQ(Int(u"select count(*) from Companies where ContactGroup='顾客'"), 2);
}

TEST_F(ContactsTest, DeleteGroupKeepsMembersVisible) {
    AddRow(u"甲", 3, u"同学");
    EXPECT_EQ(m_bll.DeleteContactsGroup(m_db, u"同学"), 0);
    EXPECT_EQ(Groups(u"同学"), 0);
    long total = 0;
    EXPECT_EQ(Names(m_bll.GetContactsByGroup(m_db, u"", u"", total)), std::vector<CString>{u"甲"});
    EXPECT_EQ(Names(m_bll.GetContactsByGroup(m_db, u"同学", u"", total)),
              std::vector<CString>{u"甲"});
}

TEST_F(ContactsTest, DeleteGroupAndContactsRefusesMembersWithBusiness) {
    struct Business {
        const char16_t* what;
        int type;
        const char16_t* billTable; // a real bill there, or else a journal row
        int projectType;
        const char16_t* accountType;
    };
    const std::vector<Business> cases = {
        {u"customer with a sale bill", 1, u"SaleBills", 0, u""},
        {u"customer with a receipt", 1, nullptr, 2, u"收入"},
        {u"supplier with a payment", 2, nullptr, 2, u"支出"},
        {u"supplier with a purchase bill", 2, u"PurBills", 0, u""},
        {u"contact with a purchase bill", 3, u"PurBills", 0, u""},
        {u"contact with cash flow", 3, nullptr, 3, u"支出"},
    };
    for (const Business& c : cases) {
        SCOPED_TRACE(c.what);
        m_db.execDML(u"delete from Companies where CompanyID>3");
        m_db.execDML(u"delete from SaleBills");
        m_db.execDML(u"delete from PurBills");
        m_db.execDML(u"delete from Account");
        AddRow(u"乙", 3, u"同学");
        const int id = AddRow(u"甲", c.type, u"同学");
        if (c.billTable) {
            AddBill(c.billTable, MakeBill(u"DJ001", id, u"甲", u"2026-01-02"));
        } else {
            m_db.execDML(u"insert into Account (AccountID, CompanyID, ProjectType, AccountType) "
                         u"values (1, ?, ?, ?)",
                         id, c.projectType, CString(c.accountType));
        }
        const std::string before = Dump();
        EXPECT_EQ(m_bll.DeletGroupandContacts(m_db, u"同学"), -2);
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(ContactsTest, DeleteGroupAndContactsDeletesFreshOnesWhole) {
    const int customer = AddRow(u"甲", 1, u"同学");
    AddRow(u"乙", 3, u"同学");
    AddRow(u"丙", 3, u"同事");
    // An opening-debt bill is no business.
    Bill opening = MakeBill(u"QC001", customer, u"甲", u"2026-01-02");
    opening.isSystem = 1;
    AddBill(u"SaleBills", opening);
    const std::string before = Dump();
    for (const char16_t* table : {u"Project", u"Companies"}) {
        SCOPED_TRACE(CString(table).ToUtf8());
        FailOn(u"delete", table);
        EXPECT_EQ(m_bll.DeletGroupandContacts(m_db, u"同学"), -1);
        StopFailing();
        EXPECT_EQ(Dump(), before);
    }
    EXPECT_EQ(m_bll.DeletGroupandContacts(m_db, u"同学"), 0);
    EXPECT_EQ(Groups(u"同学"), 0);
    EXPECT_EQ(Int(u"select count(*) from Companies where ContactGroup='同学'"), 0);
    EXPECT_EQ(Int(u"select count(*) from Companies where ContactGroup='同事'"), 1);
    // An empty group goes too.
    EXPECT_EQ(m_bll.DeletGroupandContacts(m_db, u"亲人"), 0);
    EXPECT_EQ(Groups(u"亲人"), 0);
}

} // namespace
