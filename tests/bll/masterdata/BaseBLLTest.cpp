// CBaseBLL's units, product-type tree and catalogue types on a fresh account set.

#include "BaseBLL.h"

#include "ShopFixture.h"

#include <set>

namespace {

// Turns literals into the vector type that Column returns, so the two compare directly, order
// included.
std::vector<CString> Texts(std::initializer_list<const char16_t*> texts) {
    return std::vector<CString>(texts.begin(), texts.end());
}

} // namespace

// The tests cover three tables: BaseData for units, AdvancedBaseData for the tree of product types
// and UserSelProdType for chosen catalogue types. Unit and type names are also copied into
// product, bill, stock and price rows. AddCopies fills those rows so that renames can be followed,
// and MakeWalkTree gives the tree tests known ids and levels. Changes add up within a test, so the
// order of its steps matters.
class BaseBLLTest : public ShopFixture {
protected:
    // Only rows of BaseType 2 are units. Other types share the table and may use the same name.
    int UnitID(const CString& name) {
        CppSQLite3Statement statement =
            m_db.compileStatement(u"select ID from BaseData where BaseName=? and BaseType=2");
        statement.bind(1, name);
        return statement.execScalar();
    }

    // One row in each table that copies a unit or type name.
    void AddCopies(const CString& unitName, const CString& typeName, int typeID) {
        // Both unit columns get the same name, so a rename that misses one of them shows up.
        Product product;
        product.name = u"笔";
        product.unitName = unitName;
        product.secUnitName = unitName;
        product.typeName = typeName;
        product.typeID = typeID;
        AddProduct(product);
        for (const char16_t* table : {u"SaleBillItems", u"PurBillItems"}) {
            // SQL cannot bind a table or column name, so these are joined into the text while the
            // values are bound. The two bill tables differ here only in the key column, SaleID or
            // PurID.
            CppSQLite3Statement line =
                m_db.compileStatement(CString(u"insert into ") + table + u" (" +
                                      (CString(table) == u"SaleBillItems" ? u"SaleID" : u"PurID") +
                                      u", ProductID, UnitName, ShowUnitName, TypeID, TypeName) "
                                      u"values (1, 1, ?, ?, ?, ?)");
            line.bind(1, unitName);
            line.bind(2, unitName);
            line.bind(3, typeID);
            line.bind(4, typeName);
            line.execDML();
        }
        for (const char16_t* table : {u"Stocks", u"CompPrice"}) {
            CppSQLite3Statement row = m_db.compileStatement(
                CString(u"insert into ") + table +
                u" (ProductID, UnitName, TypeID, TypeName) values (1, ?, ?, ?)");
            row.bind(1, unitName);
            row.bind(2, typeID);
            row.bind(3, typeName);
            row.execDML();
        }
        // This table gets a unit name but no type name. UnitID is 0, so only the text ties the row
        // to the unit, and a rename has to find it by name.
        CppSQLite3Statement stock = m_db.compileStatement(
            u"insert into ProductStock (ProductID, ProductName, WarehouseID, WarehouseName, "
            u"UnitID, UnitName) values (1, '笔', 1, '默认仓库', 0, ?)");
        stock.bind(1, unitName);
        stock.execDML();
    }

    // The tree of the walk cases: root 1, its children A (3) and B (4), A's child C (5).
    void MakeWalkTree() {
        // Row 2 is the default type. Were it left in, it would appear in every walk from the root.
        m_db.execDML(u"delete from AdvancedBaseData where ID=2");
        m_db.execDML(u"insert into AdvancedBaseData (ID, BaseName, BaseType, ParentID, Level) "
                     u"values (3, 'A', 1, 1, 1), (4, 'B', 1, 1, 1), (5, 'C', 1, 3, 2)");
    }

    CBaseBLL m_base;
    CString m_error;
};

TEST_F(BaseBLLTest, UnitFinderMatchesTheEndOfNameOrSearchCode) {
    // The row named g has type 1. Its name matches the text G below, so it would show up if the
    // type filter were lost.
    m_db.execDML(u"insert into BaseData (BaseName, SearchCode, BaseType) values "
                 u"('一个', 'YG', 2), ('个人', 'GR', 2), ('g', 'x', 1)");
    struct Case {
        const char16_t* text;
        std::vector<CString> units;
    };
    // The match is at the end: 个 finds 个 and 一个 but not 个人, which only begins with it. Empty text
    // ends every name, so all 17 units come back, the two added ones included.
    const std::vector<Case> cases = {
        {u"个", Texts({u"个", u"一个"})},
        {u"G", Texts({u"个", u"一个"})}, // search codes "g" and "YG"; LIKE ignores ASCII case
        {u"人", Texts({u"个人"})},
        {u"", Texts({u"包", u"本", u"把", u"袋", u"个", u"盒", u"件", u"块", u"瓶", u"双", u"套",
                     u"台", u"条", u"只", u"支", u"一个", u"个人"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        std::vector<CString> units =
            Column(m_base.GetBaseDataByType(m_db, c.text, 2, m_error), u"BaseName");
        // A multiset ignores order but keeps repeats, so a unit returned twice, once for its name
        // and once for its code, would fail.
        std::multiset<CString> got(units.begin(), units.end());
        EXPECT_EQ(got, std::multiset<CString>(c.units.begin(), c.units.end()));
    }
}

TEST_F(BaseBLLTest, UnitsOfAProductComeBaseUnitFirst) {
    Product product;
    product.name = u"毛巾";
    product.searchCode = u"MJ";
    product.unitName = u"条";
    product.unitID = UnitID(u"条");
    product.secUnitName = u"包";
    product.secUnitID = UnitID(u"包");
    AddProduct(product);
    // The product is found by its full name or its full search code.
    for (const char16_t* text : {u"毛巾", u"MJ"}) {
        SCOPED_TRACE(CString(text).ToUtf8());
        EXPECT_EQ(Column(m_base.GetBaseDataByProd(m_db, text, m_error), u"BaseName"),
                  Texts({u"条", u"包"}));
    }
    // Part of the name is not enough here, unlike in the unit finder.
    EXPECT_EQ(Rows(m_base.GetBaseDataByProd(m_db, u"毛", m_error)), 0);
}

TEST_F(BaseBLLTest, InsertBaseData) {
    struct Case {
        const char16_t* name;
        int result;
        const char16_t* error;
        int rowsAdded;
    };
    // An empty name gives 0 without adding a row, so 0 alone does not prove an insert. The second
    // 箱 is refused because the case before it added the first.
    const std::vector<Case> cases = {
        {u"", 0, u"", 0},
        {u"个", 1, u"个存在", 0},
        {u"箱", 0, u"", 1},
        {u"箱", 1, u"箱存在", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        const int before = Int(u"select count(*) from BaseData");
        CString error;
        EXPECT_EQ(m_base.InsertBaseData(m_db, c.name, 2, error), c.result);
        EXPECT_EQ(error, CString(c.error));
        EXPECT_EQ(Int(u"select count(*) from BaseData") - before, c.rowsAdded);
    }
    // The adjoining bars stand for an empty user name and an empty remark. Neither may be null, as
    // a null would make the whole text null.
    EXPECT_EQ(Text(u"select SearchCode || '|' || UserID || '|' || UserName || '|' || Remark || "
                   u"'|' || length(CreateDate) from BaseData where BaseName='箱'"),
              u"X|0|||19");
}

TEST_F(BaseBLLTest, UnitRenameFollowsIntoUnitColumnsOnly) {
    // A product type that shares the unit's name must keep it.
    AddCopies(u"个", u"个", 2);
    // 只 is already a unit, which gives 2 and leaves 个 in place.
    EXPECT_EQ(m_base.UpdateBaseData(m_db, 2, u"个", u"只", m_error), 2);
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='个'"), 1);

    // An assertion that stops the test, since the checks below mean nothing if the rename failed.
    ASSERT_EQ(m_base.UpdateBaseData(m_db, 2, u"个", u"箱", m_error), 0);
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='箱' and BaseType=2"), 1);
    // Inside this test the name hides the fixture's Column function, so cells are read with Text.
    struct Column {
        const char16_t* table;
        const char16_t* column;
    };
    // All nine unit columns that AddCopies fills; a new column that copies the unit name belongs
    // in both places.
    const std::vector<Column> renamed = {
        {u"Products", u"UnitName"},      {u"Products", u"SecUnitName"},
        {u"SaleBillItems", u"UnitName"}, {u"SaleBillItems", u"ShowUnitName"},
        {u"PurBillItems", u"UnitName"},  {u"PurBillItems", u"ShowUnitName"},
        {u"Stocks", u"UnitName"},        {u"ProductStock", u"UnitName"},
        {u"CompPrice", u"UnitName"},
    };
    for (const Column& c : renamed) {
        SCOPED_TRACE(CString(c.table).ToUtf8() + "." + CString(c.column).ToUtf8());
        EXPECT_EQ(Text(CString(u"select ") + c.column + u" from " + c.table), u"箱");
    }
    // ProductStock is absent because AddCopies writes no type name there.
    for (const char16_t* table :
         {u"Products", u"SaleBillItems", u"PurBillItems", u"Stocks", u"CompPrice"}) {
        SCOPED_TRACE(CString(table).ToUtf8());
        EXPECT_EQ(Text(CString(u"select TypeName from ") + table), u"个");
    }
}

TEST_F(BaseBLLTest, UnitRenameInsideCallersTransactionIsUndoneWithIt) {
    AddCopies(u"个", u"其他类别", 2);
    // SQLite does not allow a begin inside an open transaction, so UpdateBaseData has to work
    // within the caller's and leave the commit to it.
    m_db.execDML(u"begin transaction;");
    ASSERT_EQ(m_base.UpdateBaseData(m_db, 2, u"个", u"箱", m_error), 0);
    EXPECT_TRUE(m_db.isInTransaction());
    m_db.execDML(u"rollback transaction;");
    // Both the copied name and the unit itself must return; a commit inside the call would have
    // kept the new name.
    EXPECT_EQ(Text(u"select UnitName from Products"), u"个");
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='个'"), 1);
}

TEST_F(BaseBLLTest, UnitInUseIsNotDeleted) {
    m_db.execDML(u"insert into BaseData (BaseName, SearchCode, BaseType) values ('箱', 'X', 2)");
    const int box = UnitID(u"箱");
    struct Case {
        const char16_t* name;
        CString use; // statement that puts the unit to use; empty: unused
        bool byID;
    };
    CString byProductID;
    // The product's unit name is 桶, so its UnitID is the only link to 箱. A check by name alone
    // would let this delete through.
    byProductID.Format(u"insert into Products (ProductName, UnitID, UnitName, IsLocal) "
                       u"values ('桶装水', %d, '桶', 1)",
                       box);
    // Each case creates a single use, so each place that refers to a unit has to block the delete
    // by itself. The flag switches between the two delete calls, as both must refuse.
    const std::vector<Case> cases = {
        {u"product unit by name",
         u"insert into Products (ProductName, UnitName) values "
         u"('水', '箱')",
         false},
        {u"second unit", u"insert into Products (ProductName, SecUnitName) values ('水', '箱')",
         true},
        {u"product unit by id only", byProductID, false},
        {u"bill line shown unit",
         u"insert into SaleBillItems (SaleID, ProductID, ShowUnitName) "
         u"values (1, 1, '箱')",
         true},
        {u"purchase line",
         u"insert into PurBillItems (PurID, ProductID, UnitName) values "
         u"(1, 1, '箱')",
         false},
        {u"stock ledger", u"insert into Stocks (ProductID, UnitName) values (1, '箱')", true},
        {u"warehouse stock",
         u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
         u"WarehouseName, UnitID, UnitName) values (1, '水', 1, '默认仓库', 0, "
         u"'箱')",
         false},
        {u"customer price", u"insert into CompPrice (ProductID, UnitName) values (1, '箱')", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // Without undoing each use, the first one would still block the delete in all later cases,
        // and they would pass without testing anything.
        m_db.execDML(u"savepoint one_case;");
        m_db.execDML(c.use);
        CString error;
        const int result = c.byID ? m_base.DeleteBaseData(m_db, box, error)
                                  : m_base.DeleteBaseDataByName(m_db, u"箱", 2, error);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(error, u"单位已使用，无法删除!");
        EXPECT_EQ(UnitID(u"箱"), box);
        // Rolling back to a savepoint leaves it open, so it also has to be released.
        m_db.execDML(u"rollback to one_case; release one_case;");
    }
    // With all uses undone the same delete succeeds, which shows that the refusals came from the
    // uses.
    EXPECT_EQ(m_base.DeleteBaseDataByName(m_db, u"箱", 2, m_error), 0);
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='箱'"), 0);
    EXPECT_EQ(m_base.DeleteBaseData(m_db, UnitID(u"瓶"), m_error), 0);
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='瓶'"), 0);
}

TEST_F(BaseBLLTest, TreeWalkIsDepthFirstNewestSiblingFirst) {
    MakeWalkTree();
    struct Case {
        const char16_t* ids;
        const char16_t* namesBefore;
        const char16_t* result;
        const char16_t* namesAfter;
    };
    // In the first case root 1 has the children 4 and 3, higher id first, and 3 is followed by its
    // child 5, which gives 4,3,5. Names are indented by two spaces per level, so B and A at level
    // 1 get two and C at level 2 gets four.
    const std::vector<Case> cases = {
        {u"1", u"", u"4,3,5", u"  B,  A,    C"},
        {u"1", u"X", u"4,3,5", u"X,  B,  A,    C"},
        {u"3", u"", u"5", u"    C"},
        {u"5", u",X,", u"", u"X"},           // a leaf: nothing, and no stray commas
        {u"3,4", u"", u"5", u"    C"},       // the listed nodes themselves are left out
        {u"1,3", u"", u"5,4", u"    C,  B"}, // C is a child of a listed node
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.ids).ToUtf8());
        // The names are appended to what the caller passes in, and commas at either end are
        // removed even when nothing is found: ",X," becomes "X".
        CString names = c.namesBefore;
        EXPECT_EQ(m_base.GetBaseChildIDsByID(m_db, c.ids, 1, names), CString(c.result));
        EXPECT_EQ(names, CString(c.namesAfter));
    }
}

TEST_F(BaseBLLTest, TreeWalkEndsOnADamagedTreeWithACycle) {
    MakeWalkTree();
    // The walk from 3 reaches 5, whose child is 3 again. It must stop there and not list its own
    // starting node.
    m_db.execDML(u"update AdvancedBaseData set ParentID=5 where ID=3"); // A <-> C
    CString names;
    EXPECT_EQ(m_base.GetBaseChildIDsByID(m_db, u"3", 1, names), u"5");
}

TEST_F(BaseBLLTest, TypeMoves) {
    MakeWalkTree();
    struct Case {
        const char16_t* name;
        int id;
        int parent;
        const char16_t* newName;
        int result;
    };
    // -3 stands for a parent that cannot be used: the node itself, one of its descendants, or one
    // that does not exist. -2 stands for a name that another type has, and it also stops a move to
    // a valid parent.
    const std::vector<Case> cases = {
        {u"A under its child C", 3, 5, u"A", -3},
        {u"A under itself", 3, 3, u"A", -3},
        {u"A under a missing node", 3, 99, u"A", -3},
        {u"leaf C to parent 0", 5, 0, u"C", -3},
        {u"A renamed to B", 3, 1, u"B", -2},
        {u"C renamed to B while moving", 5, 4, u"B", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // A null Level would make the row's text null, and group_concat skips nulls. ifnull keeps
        // such a row in the comparison.
        const CString before = Text(u"select group_concat(ID || BaseName || ParentID || "
                                    u"ifnull(Level, 'N'), ';') from AdvancedBaseData");
        CString error;
        EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, c.id, c.parent, c.newName, error), c.result);
        EXPECT_EQ(Text(u"select group_concat(ID || BaseName || ParentID || ifnull(Level, 'N'), "
                       u"';') from AdvancedBaseData"),
                  before);
    }
    // The error text first receives the descendants' display names.
    CString error;
    // On -3 the text holds the names gathered by the walk below A, not a message, so a caller has
    // to decide by the result code.
    EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, 3, 5, u"A", error), -3);
    EXPECT_EQ(error, u"    C");

    // A moves under B with its child; A's level follows its parent, C keeps its own.
    m_db.execDML(u"update AdvancedBaseData set Level=7 where ID=4");
    // B's level was set to 7 so that the new level can only come from the parent's stored value: 7
    // + 1 = 8. A level counted from the tree's depth would be 2.
    EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, 3, 4, u"甲", m_error), 0);
    EXPECT_EQ(Text(u"select BaseName || '|' || SearchCode || '|' || ParentID || '|' || Level "
                   u"from AdvancedBaseData where ID=3"),
              u"甲|J|4|8");
    EXPECT_EQ(Int(u"select Level from AdvancedBaseData where ID=5"), 2);

    // The root keeps its missing parent on a rename.
    EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, 1, -1, u"所有类别", m_error), 0);
    // The parent -1 is stored as it is and gives level 0, although 99 and 0 were refused for other
    // nodes.
    EXPECT_EQ(Text(u"select BaseName || '|' || ParentID || '|' || Level from AdvancedBaseData "
                   u"where ID=1"),
              u"所有类别|-1|0");
}

TEST_F(BaseBLLTest, TypeRenameFollowsIntoLocalCopies) {
    MakeWalkTree();
    AddCopies(u"个", u"A", 3);
    Product catalogue;
    catalogue.name = u"目录笔";
    catalogue.typeName = u"A";
    catalogue.typeID = 3;
    // The rename reaches local products only, so this one must keep the type name A even though
    // its typeID is 3.
    catalogue.isLocal = 0;
    AddProduct(catalogue);

    // Parent 1 is already A's parent, so only the name changes.
    ASSERT_EQ(m_base.UpdateADBaseData(m_db, 1, 3, 1, u"文具", m_error), 0);
    // Ordering by ProductID puts the local product from AddCopies first and the catalogue product
    // second.
    EXPECT_EQ(Column(u"select TypeName from Products order by ProductID"), Texts({u"文具", u"A"}));
    for (const char16_t* table : {u"SaleBillItems", u"PurBillItems", u"Stocks", u"CompPrice"}) {
        SCOPED_TRACE(CString(table).ToUtf8());
        EXPECT_EQ(Text(CString(u"select TypeName from ") + table), u"文具");
    }
}

TEST_F(BaseBLLTest, TypeMoveWorksInsideCallersTransaction) {
    MakeWalkTree();
    m_db.execDML(u"begin transaction;");
    // The move has to join the open transaction, as the unit rename does.
    EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, 5, 4, u"C", m_error), 0);
    EXPECT_TRUE(m_db.isInTransaction());
    m_db.execDML(u"rollback transaction;");
    // C is back under A, so the call committed nothing on its own.
    EXPECT_EQ(Int(u"select ParentID from AdvancedBaseData where ID=5"), 3);
}

TEST_F(BaseBLLTest, InsertTypeTakesParentLevelPlusOne) {
    MakeWalkTree();
    struct Case {
        const char16_t* name;
        int parent;
        int result;
        int level;
    };
    // A missing parent is accepted here and gives level 0, whereas UpdateADBaseData refuses it
    // with -3. The level -1 in the last case is never compared, because that insert is refused.
    const std::vector<Case> cases = {
        {u"D", 5, 0, 3},  // under C of level 2
        {u"E", 99, 0, 0}, // no such parent
        {u"A", 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        CString error;
        EXPECT_EQ(m_base.InsertADBaseData(m_db, c.name, 1, c.parent, error), c.result);
        if (c.result == 0) {
            EXPECT_EQ(Int(u"select Level from AdvancedBaseData where BaseName='" + CString(c.name) +
                          u"'"),
                      c.level);
        } else {
            EXPECT_EQ(error, u"类别[A]已经存在,请确认!");
            // The refused insert must not leave a second A.
            EXPECT_EQ(Int(u"select count(*) from AdvancedBaseData where BaseName='A'"), 1);
        }
    }
}

TEST_F(BaseBLLTest, TypeWithChildrenIsNotDeleted) {
    MakeWalkTree();
    CString error;
    // A still has its child C at this point. The leaf C is deleted only afterwards, because
    // without it A would no longer be refused.
    EXPECT_EQ(m_base.DeleteAdBaseData(m_db, u"A", 1, error), -1);
    EXPECT_EQ(error, u"该类别存在子类别，不容许删除，请确认！");
    EXPECT_EQ(m_base.DeleteAdBaseData(m_db, u"C", 1, m_error), 0);
    EXPECT_EQ(Column(u"select BaseName from AdvancedBaseData order by ID"),
              Texts({u"全部类别", u"A", u"B"}));
}

TEST_F(BaseBLLTest, TreeLookups) {
    MakeWalkTree();
    // Adds a second name that contains A, placed under parent 0, which the lookups below depend
    // on.
    m_db.execDML(u"insert into AdvancedBaseData (ID, BaseName, BaseType, ParentID, Level) "
                 u"values (6, 'AA', 1, 0, 0)");
    // Direct children only, higher id first; C, one level deeper, is left out.
    EXPECT_EQ(Column(m_base.GetADBaseChildDataByName(m_db, u"全部类别", 1, m_error), u"ID"),
              Texts({u"4", u"3"}));
    // An unknown name is not an empty result: it gives the nodes whose parent is 0, here AA.
    EXPECT_EQ(Column(m_base.GetADBaseChildDataByName(m_db, u"无此类别", 1, m_error), u"ID"),
              Texts({u"6"}));
    // Part of a name is enough, so A finds AA as well, higher id first.
    EXPECT_EQ(Column(m_base.GetAdBaseDataByType(m_db, u"A", 1, m_error), u"ID"),
              Texts({u"6", u"3"}));
    // The same two matches, but joined with the lower id first.
    EXPECT_EQ(m_base.GetTypeIDsByName(m_db, u"A", 1, m_error), u"3,6");
    EXPECT_EQ(m_base.GetTypeIDsByName(m_db, u"Z", 1, m_error), u"");
    EXPECT_EQ(m_base.GetADBaseDataID(m_db, u"C", 1, m_error), 5);
    // 0 means not found: C exists, but under type 1.
    EXPECT_EQ(m_base.GetADBaseDataID(m_db, u"C", 2, m_error), 0);
    EXPECT_TRUE(m_base.IsExistSubType(m_db, u"A"));
    EXPECT_FALSE(m_base.IsExistSubType(m_db, u"C"));
    // An unknown type gives the same false as a leaf.
    EXPECT_FALSE(m_base.IsExistSubType(m_db, u"无此类别"));
    EXPECT_TRUE(m_base.IsTypeExist(m_db, u"B", 1, m_error));
    EXPECT_FALSE(m_base.IsTypeExist(m_db, u"B", 2, m_error));
}

TEST_F(BaseBLLTest, DefaultTypeName) {
    EXPECT_EQ(m_base.GetDefaultTypeName(m_db), u"其他类别");
    // The new name comes back, so the default type is not looked up by its name.
    m_db.execDML(u"update AdvancedBaseData set BaseName='杂货' where ID=2");
    EXPECT_EQ(m_base.GetDefaultTypeName(m_db), u"杂货");
    // The row is recognised by its Remark. Without it the fixed name 其他类别 is returned, which no
    // longer equals the stored 杂货 and so must be the fallback.
    m_db.execDML(u"update AdvancedBaseData set Remark='' where ID=2");
    EXPECT_EQ(m_base.GetDefaultTypeName(m_db), u"其他类别");
    // Even a missing table gives the fallback and no exception.
    m_db.execDML(u"drop table AdvancedBaseData");
    EXPECT_EQ(m_base.GetDefaultTypeName(m_db), u"其他类别");
}

TEST_F(BaseBLLTest, CatalogueTypes) {
    // The argument selects the parent: 0 lists the top level and an industry's id lists the types
    // below it. Both counts follow the catalogue that comes with the account set.
    EXPECT_EQ(Rows(m_base.GetSystemProdType(m_db, 0)), 12);
    const int food = m_base.GetSystemProdTypeID(m_db, u"食品饮料");
    EXPECT_GT(food, 0);
    EXPECT_EQ(m_base.GetSystemProdTypeID(m_db, u"无此行业"), 0);
    EXPECT_EQ(Rows(m_base.GetSystemProdType(m_db, food)), 7);

    // 零食 has one row with IsImport 1 and one with 0, while 饮料 has only a 0. The checks below need
    // all three rows.
    m_db.execDML(u"insert into UserSelProdType (TypeName, Industry, IsImport) values "
                 u"('零食', '食品饮料', 1), ('饮料', '食品饮料', 0), ('零食', '食品饮料', 0)");
    // Only a row with IsImport 1 counts, so 饮料 is reported as absent although it has a row.
    EXPECT_TRUE(m_base.IsExistUserSelType(m_db, u"零食"));
    EXPECT_FALSE(m_base.IsExistUserSelType(m_db, u"饮料"));
    EXPECT_EQ(Column(m_base.GetUserSelProdType(m_db, u"零食"), u"IsImport"), Texts({u"1"}));
    // The delete ignores IsImport and returns the number of rows removed: both 零食 rows go, and the
    // second call finds none.
    EXPECT_EQ(m_base.DeleteUserSelProdType(m_db, u"零食"), 2);
    EXPECT_EQ(m_base.DeleteUserSelProdType(m_db, u"零食"), 0);
}

TEST_F(BaseBLLTest, DatabaseErrorsGiveTheMessage) {
    m_db.execDML(u"drop table BaseData");
    CString error;
    // A database error gives the same 1 as a name that is taken, so the message alone tells them
    // apart.
    EXPECT_EQ(m_base.InsertBaseData(m_db, u"箱", 2, error), 1);
    EXPECT_NE(error.Find(u"BaseData"), -1) << error;
    error.Empty();
    // The finder catches the failure and returns a null query, which a caller should test for
    // before reading rows.
    EXPECT_TRUE(m_base.GetBaseDataByType(m_db, u"", 2, error).isNull());
    EXPECT_FALSE(error.IsEmpty());
    m_db.execDML(u"drop table AdvancedBaseData");
    error.Empty();
    // -1 marks a database error, apart from -2 for a taken name and -3 for an unusable parent.
    EXPECT_EQ(m_base.UpdateADBaseData(m_db, 1, 3, 1, u"X", error), -1);
    EXPECT_FALSE(error.IsEmpty());
    // A transaction left open by the failed call would make the next begin fail and hold back
    // later changes.
    EXPECT_FALSE(m_db.isInTransaction());
}
