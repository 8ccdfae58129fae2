/*
 * Drives the dialog that adds or edits a product category without its modal loop, then compares
 * the stored AdvancedBaseData rows with what was entered. Open sets the two name members and runs
 * the initialisation, Save types into the name edit and presses Enter, and Saved reads parent and
 * level back from the account set. Refusals are seen through a tip recorder that must exist before
 * the action it watches. The tests share nothing but the fixture's login, so each one builds the
 * categories it needs.
 */
#include "MasterdataTestSupport.h"
#include "PPToolTip.h"
#include "ProdTypeEditDlg.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"

#include <QSignalSpy>

namespace {

// Both fields start at -99, a value no test expects, so a category that was not stored cannot pass
// for one directly under the root.
struct SavedCategory {
    int parentID = -99;
    int level = -99;
};

} // namespace

// Fixture whose helpers work on a dialog the test owns; several dialogs may be open in one test,
// each having read the categories as they stood when it was opened.
class ProdTypeEditTest : public MasterdataTest {
protected:
    // Opens the dialog as the product page does, without running its loop.
    std::unique_ptr<CProdTypeEditDlg> Open(const CString& typeName, const CString& parentName) {
        // The names go in before OnInitDialog because the opening state follows from them: an
        // empty type name gives the title for a new category, a filled one the title for a change,
        // and the parent name picks the list entry.
        auto dialog = std::make_unique<CProdTypeEditDlg>(*m_dialog);
        dialog->m_strTypeName = typeName;
        dialog->m_strParentName = parentName;
        dialog->OnInitDialog();
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Types the name over the edit's text and presses Enter in it; true when it ended
    // with IDOK.
    bool Save(CProdTypeEditDlg& dialog, const QString& name) {
        // The spy records only what is emitted after its construction, so it has to stand before
        // the key press.
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The old text is removed first; otherwise a rename would add the typed characters to the
        // name already in the edit.
        dialog.NameEdit()->selectAll();
        dialog.NameEdit()->clear();
        TypeText(dialog.NameEdit(), name);
        QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
        // False covers both a dialog that stayed open and one that ended in any other way than
        // accepted.
        return finished.count() == 1 && finished.at(0).at(0).toInt() == QDialog::Accepted;
    }

    // Matches on the end of the entry because entries are indented by depth: "果汁" finds "    果汁".
    // The first hit wins, so a name that ends another entry's name could pick the wrong one. A
    // failed ASSERT leaves only this helper, not the calling test.
    static void ChooseParent(CProdTypeEditDlg& dialog, const QString& entry) {
        const int index = dialog.ParentList()->findText(entry, Qt::MatchEndsWith);
        ASSERT_GE(index, 0) << entry.toStdString();
        dialog.ParentList()->setCurrentIndex(index);
        // Changing the index in code is followed by a direct call of the handler, so the choice
        // takes effect without relying on a signal.
        dialog.OnSelchangeParent();
    }

    // Entries keep their leading blanks, since the indentation is part of what the tests compare.
    static QStringList Entries(CProdTypeEditDlg& dialog) {
        QStringList entries;
        for (int i = 0; i < dialog.ParentList()->count(); ++i) {
            entries << dialog.ParentList()->itemText(i);
        }
        return entries;
    }

    // Looks for the name among rows of BaseType 1; a NULL column also comes back as -99, just like
    // a missing row.
    SavedCategory Saved(const CString& name) {
        SavedCategory saved;
        CppSQLite3Query query = Db().execQuery(
            u"select ParentID, Level from AdvancedBaseData where BaseName=? and BaseType=1", name);
        if (!query.eof()) {
            saved.parentID = query.getIntField(0, -99);
            saved.level = query.getIntField(1, -99);
        }
        return saved;
    }
};

TEST_F(ProdTypeEditTest, NewCategoriesAndTheIndentedParentList) {
    // The root's ID is read rather than assumed, and serves as the expected parent for everything
    // on the first level.
    const int root = CategoryID(u"全部类别");
    auto first = Open(u"", u"");
    EXPECT_EQ(QStringLiteral("货品类别 - 新增"), first->windowTitle());
    EXPECT_EQ((QStringList{QStringLiteral("全部类别"), QStringLiteral("  其他类别")}),
              Entries(*first));
    EXPECT_EQ(root, first->ParentID());
    ASSERT_TRUE(Save(*first, QStringLiteral("饮料")));
    // After adding, the dialog leaves the new category's own name in m_strParentName, where the
    // caller can read it.
    EXPECT_EQ(CString(u"饮料"), first->m_strParentName);
    EXPECT_EQ(root, Saved(u"饮料").parentID);
    EXPECT_EQ(1, Saved(u"饮料").level);

    auto child = Open(u"", u"饮料");
    EXPECT_EQ(QStringLiteral("  饮料"), child->ParentList()->currentText());
    ASSERT_TRUE(Save(*child, QStringLiteral("果汁")));
    EXPECT_EQ(CategoryID(u"饮料"), Saved(u"果汁").parentID);
    // Level is the parent's level plus one: 饮料 under the root has 1, so 果汁 under 饮料 has 2.
    EXPECT_EQ(2, Saved(u"果汁").level);

    // Depth first, siblings newest first, two blanks per level.
    auto list = Open(u"", u"");
    // 饮料 was added after the seeded 其他类别 and so stands before it, with its child directly below at
    // four blanks.
    EXPECT_EQ((QStringList{QStringLiteral("全部类别"), QStringLiteral("  饮料"),
                           QStringLiteral("    果汁"), QStringLiteral("  其他类别")}),
              Entries(*list));

    // Moving keeps the name and follows the new parent's level.
    auto move = Open(u"果汁", u"饮料");
    EXPECT_EQ(QStringLiteral("货品类别 - 修改"), move->windowTitle());
    EXPECT_EQ(QStringLiteral("果汁"), move->NameEdit()->text());
    ChooseParent(*move, QStringLiteral("其他类别"));
    ASSERT_TRUE(Save(*move, QStringLiteral("果汁")));
    EXPECT_EQ(CategoryID(u"其他类别"), Saved(u"果汁").parentID);
    EXPECT_EQ(2, Saved(u"果汁").level);
    auto back = Open(u"果汁", u"其他类别");
    ChooseParent(*back, QStringLiteral("全部类别"));
    // The unchanged name must not count as a duplicate of itself, or a category could never be
    // moved without renaming it.
    ASSERT_TRUE(Save(*back, QStringLiteral("果汁")));
    EXPECT_EQ(root, Saved(u"果汁").parentID);
    EXPECT_EQ(1, Saved(u"果汁").level);
}

TEST_F(ProdTypeEditTest, EveryRefusalIsABalloonUnderTheNameAndKeepsTheDialogOpen) {
    AddCategory(u"饮料");
    AddCategory(u"果汁", u"饮料");
    // Builds the chain 饮料 > 果汁 > 鲜榨, so that a direct child and a grandchild can each be offered
    // as parent of 饮料.
    AddCategory(u"鲜榨", u"果汁");
    struct Case {
        const char* name;
        const char16_t* typeName; // empty: a new category
        const char16_t* parent;   // the entry chosen
        QString typed;
        CString hint;
    };
    // The rows also fix the order of the checks. Renaming 果汁 to 饮料 under the parent 饮料 breaks two
    // rules, and the duplicate is the one reported. The last row shows that the hint quotes the
    // typed name 饮品, not the stored 饮料.
    const Case cases[] = {
        {"blank name", u"", u"全部类别", QStringLiteral("   "), u"请输入货品类别！"},
        {"duplicate new", u"", u"全部类别", QStringLiteral("果汁"), u"类别[果汁]已经存在,请确认!"},
        {"duplicate rename", u"果汁", u"饮料", QStringLiteral("饮料"),
         u"货品类别已存在，请重新修改！"},
        {"itself as parent", u"饮料", u"饮料", QStringLiteral("饮料"), u"父类别不能和类别相同！"},
        {"child as parent", u"饮料", u"果汁", QStringLiteral("饮料"),
         u"[果汁]已经是[饮料]下的类别!不能修改！"},
        {"grandchild as parent", u"饮料", u"鲜榨", QStringLiteral("饮品"),
         u"[鲜榨]已经是[饮品]下的类别!不能修改！"},
    };
    const int rows = Db().execScalar(u"select count(*) from AdvancedBaseData");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder for each case, made before the dialog opens, so the single tip expected
        // below can only come from this case.
        CTipRecorder tips;
        auto dialog = Open(c.typeName, u"");
        ChooseParent(*dialog, QStringOf(CString(c.parent)));
        EXPECT_FALSE(Save(*dialog, c.typed));
        ASSERT_EQ(1u, tips.Tips().size());
        EXPECT_EQ(c.hint, tips.Tips()[0].text);
        const QRect name(dialog->NameEdit()->mapToGlobal(QPoint(0, 0)), dialog->NameEdit()->size());
        // The balloon points 20 to the right of the edit's left edge and 10 above its lower end:
        // an edit at (100, 200) and 22 high gives (120, 212).
        EXPECT_EQ(QPoint(name.left() + 20, name.top() + name.height() - 10), tips.Tips()[0].point);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(c.typed, dialog->NameEdit()->text());
        // A key hides the balloon again.
        QTest::keyClick(dialog->NameEdit(), Qt::Key_End);
        EXPECT_EQ(CString(), dialog->Balloon()->ShownText());
    }
    // The count shows that nothing was inserted; a wrong move would not change it, so the parents
    // are checked as well.
    EXPECT_EQ(rows, Db().execScalar(u"select count(*) from AdvancedBaseData"));
    EXPECT_EQ(CategoryID(u"饮料"), Saved(u"果汁").parentID);
    EXPECT_EQ(CategoryID(u"全部类别"), Saved(u"饮料").parentID);
}

TEST_F(ProdTypeEditTest, NamesAreStoredCleanedAndAtMostThirtyLong) {
    auto dialog = Open(u"", u"");
    ASSERT_TRUE(Save(*dialog, QStringLiteral(" a'b|c%d,e ")));
    // Blanks at both ends go, the quote becomes an asterisk, and bar, percent sign and comma
    // become their full-width forms.
    EXPECT_EQ(1, Db().execScalar(u"select count(*) from AdvancedBaseData where BaseName=?",
                                 CString(u"a*b｜c％d，e")));
    auto longName = Open(u"", u"");
    TypeText(longName->NameEdit(), QString(40, QLatin1Char('x')));
    EXPECT_EQ(30, longName->NameEdit()->text().size());
}

TEST_F(ProdTypeEditTest, ARenameIsCarriedIntoProductsAndBillLines) {
    // The product row starts with an empty TypeName and the bill line with the old name. Both must
    // end with the new one, so the products cannot be matched by the old name; the category ID is
    // what ties them.
    const int drinks = AddCategory(u"饮料");
    AddProduct(u"可乐", u"KL", UnitID(u"瓶"), 0, drinks);
    Db().execDML(u"insert into SaleBillItems (SaleID, ProductID, TypeID, TypeName) values "
                 u"(1, 1, ?, '饮料')",
                 drinks);
    auto dialog = Open(u"饮料", u"全部类别");
    ASSERT_TRUE(Save(*dialog, QStringLiteral("饮品")));
    EXPECT_EQ(CString(u"饮品"), dialog->m_strTypeName);
    EXPECT_EQ(CString(u"饮品"),
              Db().execScalarStr(u"select TypeName from Products where ProductName='可乐'"));
    EXPECT_EQ(CString(u"饮品"),
              Db().execScalarStr(u"select TypeName from SaleBillItems where TypeID=?", drinks));
}

TEST_F(ProdTypeEditTest, AProposedParentThatIsGoneSelectsTheRoot) {
    auto dialog = Open(u"", u"不存在的类别");
    // Index 0 is the root, which heads the list; saving then works as if the root had been chosen.
    EXPECT_EQ(0, dialog->ParentList()->currentIndex());
    EXPECT_EQ(CategoryID(u"全部类别"), dialog->ParentID());
    ASSERT_TRUE(Save(*dialog, QStringLiteral("新类")));
    EXPECT_EQ(CategoryID(u"全部类别"), Saved(u"新类").parentID);
    EXPECT_EQ(1, Saved(u"新类").level);
}

TEST_F(ProdTypeEditTest, CancelEmptiesTheParentAndSavesNothing) {
    auto dialog = Open(u"", u"其他类别");
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    TypeText(dialog->NameEdit(), QStringLiteral("未存"));
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Return);
    ASSERT_EQ(1, finished.count());
    EXPECT_EQ(QDialog::Rejected, finished.at(0).at(0).toInt());
    // The dialog was opened with 其他类别 as parent, so the empty name here is the work of the cancel,
    // not a leftover.
    EXPECT_EQ(CString(), dialog->m_strParentName);
    // CategoryID gives 0 for a name without a row.
    EXPECT_EQ(0, CategoryID(u"未存"));
}

TEST_F(ProdTypeEditTest, ADatabaseErrorAtOpeningIsABalloonAndTheDialogCanBeCancelled) {
    // A table the lookups need is gone: the opening reports it and still offers the root.
    Db().execDML(u"alter table AdvancedBaseData rename to AdvancedBaseDataGone");
    // The recorder comes before Open because the tip is raised during the initialisation.
    CTipRecorder tips;
    auto dialog = Open(u"", u"");
    EXPECT_FALSE(tips.Tips().empty());
    EXPECT_EQ(QStringList{QStringLiteral("全部类别")}, Entries(*dialog));
    // Saving needs the same table, so it fails too and the dialog stays open until it is
    // cancelled.
    EXPECT_FALSE(Save(*dialog, QStringLiteral("新类")));
    dialog->OnCancel();
    EXPECT_FALSE(dialog->isVisible());
    // The table gets its name back before the fixture tears the main window down.
    Db().execDML(u"alter table AdvancedBaseDataGone rename to AdvancedBaseData");
}

TEST_F(ProdTypeEditTest, Screenshot) {
    AddCategory(u"饮料");
    auto dialog = Open(u"饮料", u"全部类别");
    QApplication::processEvents();
    SaveShot(dialog.get(), "ProdTypeEdit.png");
}
