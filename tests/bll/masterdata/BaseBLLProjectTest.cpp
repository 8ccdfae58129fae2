// CBaseBLL's income and expense items on a fresh account set.

#include "BaseBLL.h"

#include "ShopFixture.h"

#include <set>

// Each test calls CBaseBLL on the fixture's m_db and then checks two things: what the call
// returned, and what it left in Project and Account, read back with plain SQL. Items are named in
// the tests and turned into ids by ProjectID, while Book puts an item to use by giving it a
// journal entry. The expected lists rest on the items that a fresh account set holds, so a change
// to those items changes the lists too.
class BaseBLLProjectTest : public ShopFixture {
protected:
    int ProjectID(const CString& name) {
        CppSQLite3Statement statement =
            m_db.compileStatement(u"select ProjectID from Project where ProjectName=?");
        statement.bind(1, name);
        return statement.execScalar();
    }

    // A journal entry of the item as it stands.
    void Book(const CString& name, double amount) {
        // The item's kind picks the column: Book(运费, 50) stores InAmount 0 and OutAmount 50, since
        // 运费 is not 收入. Name, type and kind are copied from Project, so the entry keeps its own
        // copies that a rename has to follow. An unknown name selects no row and so books nothing,
        // without an error.
        CppSQLite3Statement statement = m_db.compileStatement(
            u"insert into Account (AccountID, ProjectID, ProjectName, ProjectType, AccountType, "
            u"InAmount, OutAmount) select 1, ProjectID, ProjectName, ProjectType, AccountType, "
            u"case when AccountType='收入' then ?1 else 0 end, "
            u"case when AccountType='收入' then 0 else ?1 end from Project where ProjectName=?2");
        statement.bind(1, amount);
        statement.bind(2, name);
        statement.execDML();
    }

    // A set drops order and repeated names, so comparisons through it prove neither. Checks that
    // depend on order use Column.
    static std::set<CString> Names(CppSQLite3Query query) {
        std::set<CString> names;
        for (; !query.eof(); query.nextRow()) {
            names.insert(CString(query.getStringField(u"ProjectName")));
        }
        return names;
    }

    CBaseBLL m_base;
    // Takes the message of calls whose text is not checked. Tests that do check it pass a local
    // CString, so text from an earlier call cannot mislead them.
    CString m_error;
};

TEST_F(BaseBLLProjectTest, FindersLeaveOutTransfersAndContactGroups) {
    // With one item disabled, the lists with and without disabled items differ by exactly this
    // name.
    m_db.execDML(u"update Project set IsDisable=1 where ProjectName='房租'");
    const std::set<CString> income = {u"销售收入", u"收订金/欠款", u"经营所得",
                                      u"投资收入", u"利息收入",    u"其它收入"};
    const std::set<CString> expense = {u"进货支出", u"付订金/欠款", u"经营支出", u"办公用品",
                                       u"水电煤气", u"物业管理",    u"员工工资", u"利息支出",
                                       u"税收支出", u"运费",        u"其它支出"};
    std::set<CString> both = income;
    both.insert(expense.begin(), expense.end());
    std::set<CString> withRent = both;
    withRent.insert(u"房租");

    struct Case {
        const char* label;
        const char16_t* accountType;
        int includeDisabled;
        std::set<CString> names;
    };
    // An empty kind means no filter, so income and expense items come together.
    const std::vector<Case> cases = {
        {"both kinds", u"", 0, both},
        {"both kinds with disabled", u"", 1, withRent},
        {"income", u"收入", 0, income},
        {"expense", u"支出", 0, expense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Names(m_base.GetProject(m_db, c.accountType, c.includeDisabled, m_error)),
                  c.names);
    }

    // The key is no part of the name 运费, so the hit comes from the search code. Key and kind must
    // both match: the same key under 收入 finds nothing.
    EXPECT_EQ(Names(m_base.GetProjectByKey(m_db, u"yf", u"支出", 0, 0, m_error)),
              (std::set<CString>{u"运费"}));
    EXPECT_EQ(Names(m_base.GetProjectByKey(m_db, u"yf", u"收入", 0, 0, m_error)),
              std::set<CString>{});
    // The type filter leaves out the system items of type 1 and 2.
    std::vector<CString> ordinary =
        Column(m_base.GetProjectByKey(m_db, u"", u"收入", 3, 0, m_error), u"ProjectName");
    // The empty key matches everything, so the type filter alone cuts the six income items to
    // four: 销售收入 and 收订金/欠款 drop out.
    EXPECT_EQ(std::set<CString>(ordinary.begin(), ordinary.end()),
              (std::set<CString>{u"经营所得", u"投资收入", u"利息收入", u"其它收入"}));
    // System items first.
    EXPECT_EQ(
        Column(m_base.GetProjectByKey(m_db, u"收", u"收入", 0, 0, m_error), u"IsSystem").front(),
        u"1");
    // Transfers stay hidden even with no kind given and disabled items asked for.
    EXPECT_EQ(Names(m_base.GetProjectByKey(m_db, u"转账", u"", 0, 1, m_error)),
              std::set<CString>{});
}

TEST_F(BaseBLLProjectTest, InsertProjectOutcomes) {
    // Outcome 2 needs a disabled item of the same name and kind, so this must come before the
    // cases.
    m_db.execDML(u"update Project set IsDisable=1 where ProjectName='运费'");
    struct Case {
        const char16_t* name;
        const char16_t* accountType;
        int outcome; // -7: left as the caller set it
        const char16_t* error;
        int rowsAdded;
    };
    // Names that the finders hide still count as taken, hence outcome 1 for a contact group or a
    // transfer item.
    const std::vector<Case> cases = {
        {u"同学", u"支出", 1, u"请输入不重复的项目名称！", 0},         // a contact group
        {u"资金转账转入", u"收入", 1, u"请输入不重复的项目名称！", 0}, // a transfer item
        {u"运费", u"支出", 2, u"名称在收支项目中已经存在，但已经停用，是否立即启用？", 0},
        {u"运费", u"收入", 1, u"请输入不重复的项目名称！", 0}, // disabled, but the other kind
        {u"快递费", u"支出", -7, u"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        const int before = Int(u"select count(*) from Project");
        // No refusal uses -7, so finding it afterwards shows that a successful insert leaves the
        // parameter alone. A caller has to set it before the call.
        int outcome = -7;
        CString error;
        // The returned query lists the whole Project table, refused or not, including the items
        // that the finders leave out. That is why its size must equal the row count.
        std::vector<CString> all = Column(
            m_base.InsertProject(m_db, c.name, c.accountType, outcome, error), u"ProjectName");
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(error, CString(c.error));
        EXPECT_EQ(Int(u"select count(*) from Project") - before, c.rowsAdded);
        EXPECT_EQ(static_cast<int>(all.size()), before + c.rowsAdded);
        EXPECT_EQ(all.front(), u"销售收入");
    }
    // A null in any of these columns would turn the whole text null, so the check also proves that
    // each one is filled. CreateDate differs on every run, so only its length is compared.
    EXPECT_EQ(Text(u"select ProjectType || '|' || AccountType || '|' || SearchCode || '|' || "
                   u"IsSystem || IsDisable || IsDelete || SyncState || UserID || '|' || "
                   u"length(CreateDate) from Project where ProjectName='快递费'"),
              u"3|支出|KDF|00000|19");
}

TEST_F(BaseBLLProjectTest, KindOfAnItemInUseStays) {
    Book(u"运费", 50);
    // Both items start disabled, so the 0 expected for IsDisable below shows that a successful
    // update also enables the item.
    m_db.execDML(u"update Project set IsDisable=1 where ProjectName in ('运费', '房租')");
    struct Case {
        const char* label;
        const char16_t* item;
        const char16_t* newName;
        const char16_t* newKind;
        int result;
        const char16_t* error;
    };
    // The cases build on each other: the third renames 运费 to 运输费, and the fourth looks the item up
    // by that new name.
    const std::vector<Case> cases = {
        {"used expense item to income", u"运费", u"运费", u"收入", 1,
         u"收支项目已使用，不能更改收支类型!"},
        {"unused expense item to income", u"房租", u"租金收入", u"收入", 0, u""},
        {"used item renamed, same kind", u"运费", u"运输费", u"支出", 0, u""},
        {"name of another item", u"运输费", u"同事", u"支出", 1, u"请输入不重复的项目名称！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int id = ProjectID(c.item);
        // Folds the journal into one text, 运费支出0/50 at the start, so that a refused update can be
        // shown to have changed nothing there.
        const CString journalBefore =
            Text(u"select group_concat(ProjectName || AccountType || InAmount || '/' || "
                 u"OutAmount) from Account");
        CString error;
        EXPECT_EQ(m_base.UpdateProject(m_db, id, c.newName, c.newKind, error), c.result);
        EXPECT_EQ(error, CString(c.error));
        if (c.result != 0) {
            EXPECT_EQ(Text(u"select group_concat(ProjectName || AccountType || InAmount || '/' "
                           u"|| OutAmount) from Account"),
                      journalBefore);
            continue;
        }
        CppSQLite3Statement item = m_db.compileStatement(
            u"select ProjectName || '|' || AccountType || '|' || IsDisable from Project where "
            u"ProjectID=?");
        item.bind(1, id);
        EXPECT_EQ(item.execScalarStr(), CString(c.newName) + u"|" + c.newKind + u"|0");
    }
    // The journal follows the rename and keeps its amounts.
    EXPECT_EQ(Text(u"select ProjectName || '|' || AccountType || '|' || InAmount || '|' || "
                   u"OutAmount from Account"),
              u"运输费|支出|0|50");
}

TEST_F(BaseBLLProjectTest, ItemInUseIsNotDeleted) {
    // The journal entry is the only difference in use between the two items; 房租 has none.
    Book(u"运费", 50);
    const int used = ProjectID(u"运费");
    const int unused = ProjectID(u"房租");
    EXPECT_TRUE(m_base.IsUsed(m_db, used, m_error));
    EXPECT_FALSE(m_base.IsUsed(m_db, unused, m_error));
    CString error;
    EXPECT_EQ(m_base.DeleteProject(m_db, used, error), 1);
    EXPECT_EQ(error, u"收支项目已使用，无法删除!");
    // The same id as before shows that the row itself survived, not just an item of that name.
    EXPECT_EQ(ProjectID(u"运费"), used);
    EXPECT_EQ(m_base.DeleteProject(m_db, unused, m_error), 0);
    EXPECT_EQ(Int(u"select count(*) from Project where ProjectName='房租'"), 0);
}

TEST_F(BaseBLLProjectTest, DisableAndEnable) {
    const int id = ProjectID(u"房租");
    EXPECT_EQ(m_base.DisableProject(m_db, id, true, m_error), 0);
    EXPECT_EQ(Int(u"select IsDisable from Project where ProjectName='房租'"), 1);
    // By name only disabled rows change: disabling again by name does nothing new, an
    // enabled item is never disabled by name.
    EXPECT_EQ(m_base.DisableProject(m_db, CString(u"运费"), true, m_error), 0);
    EXPECT_EQ(Int(u"select IsDisable from Project where ProjectName='运费'"), 0);
    // Works by name because the call by id above left 房租 disabled.
    EXPECT_EQ(m_base.DisableProject(m_db, CString(u"房租"), false, m_error), 0);
    EXPECT_EQ(Int(u"select IsDisable from Project where ProjectName='房租'"), 0);

    // The second argument is an id to leave out of the search. With its own id 同学 no longer counts
    // as a duplicate, which lets an item keep its name in an update.
    EXPECT_TRUE(m_base.IsExist(m_db, 0, u"同学", m_error));
    EXPECT_FALSE(m_base.IsExist(m_db, ProjectID(u"同学"), u"同学", m_error));
    EXPECT_FALSE(m_base.IsExist(m_db, 0, u"无此项目", m_error));
}

TEST_F(BaseBLLProjectTest, DatabaseErrorsGiveTheMessage) {
    // Without the journal table the check for use cannot run. The delete must then give 1 and keep
    // the item, rather than treat it as unused.
    m_db.execDML(u"drop table Account");
    CString error;
    EXPECT_EQ(m_base.DeleteProject(m_db, 5, error), 1);
    EXPECT_NE(error.Find(u"Account"), -1) << error;
    EXPECT_EQ(Int(u"select count(*) from Project where ProjectID=5"), 1);
    // Emptied so that the next check cannot pass on the text left by DeleteProject.
    error.Empty();
    // On a database error the answer is false, as for an unused item; only the error text tells
    // the two apart.
    EXPECT_FALSE(m_base.IsUsed(m_db, 5, error));
    EXPECT_FALSE(error.IsEmpty());
}
