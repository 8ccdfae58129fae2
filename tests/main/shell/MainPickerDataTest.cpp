// The main window's picker rows over a real account set, and a picker under an edit of the
// logged-in main window showing them with its "全部…" rows.

#include "MainPickerData.h"
#include "ListPickerDlg.h"
#include "MainWindowTestSupport.h"
#include "PopupHost.h"
#include "SkinEdit.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Keeps the order of the rows, so a comparison with its result checks the order of a query as well
// as its content. Tests for which the order is no matter sort the list themselves.
Names CodesOf(const std::vector<PickRow>& rows) {
    Names codes;
    for (const PickRow& row : rows) {
        codes.push_back(row.code.ToUtf8());
    }
    return codes;
}

Names NamesOf(const std::vector<PickRow>& rows) {
    Names names;
    for (const PickRow& row : rows) {
        names.push_back(row.name.ToUtf8());
    }
    return names;
}

// Reads the rows back from the picker itself. The leading "全部…" row is therefore included, which
// the rows of the data source do not have.
Names PickerNames(const CListPickerDlg& picker) {
    Names names;
    for (int row = 0; row < picker.GetRowCount(); ++row) {
        names.push_back(picker.RowName(row).ToUtf8());
    }
    return names;
}

} // namespace

// Each test runs on a logged-in window whose account set holds the seeded entries plus two
// partners, one bank account and three products. The expected lists below count on exactly these,
// so a row added here changes them.
class MainPickerDataTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        CppSQLite3DB& db = m_dialog->m_db;
        // A customer and a supplier of the shop beside the seeded system partners.
        const char16_t* partner = u"insert into Companies (CompanyName, CompanyCode, SearchCode, "
                                  u"CompanyType, IsSystem) values (?, ?, ?, ?, 0)";
        // The last value is CompanyType: 1 makes a customer, 2 a supplier. They are the same
        // numbers that Partners takes as its kind.
        db.execDML(partner, CString(u"张三商行"), CString(u"C001"), CString(u"ZSSH"), 1);
        db.execDML(partner, CString(u"李四批发"), CString(u"S001"), CString(u"LSPF"), 2);
        db.execDML(u"insert into SettleAcct (SettleAcctName, SearchCode, BankName, BankNo) "
                   u"values (?, ?, ?, ?)",
                   CString(u"工行账户"), CString(u"GHZH"), CString(u"工商银行"),
                   CString(u"6222001"));
        const char16_t* product = u"insert into Products (ProductName, TypeName) values (?, ?)";
        db.execDML(product, CString(u"可乐"), CString(u"饮料"));
        // The second product of type 饮料 is what makes "distinct" testable: three products must
        // give two types.
        db.execDML(product, CString(u"雪碧"), CString(u"饮料"));
        db.execDML(product, CString(u"薯片"), CString(u"零食"));
    }

    // Asks CPopupHost anew at each call instead of keeping the pointer. The reference is good
    // while m_dialog lives, since closing the window clears the source.
    CPickerDataSource& Source() {
        CPickerDataSource* source = CPopupHost::DataSource();
        EXPECT_NE(nullptr, source);
        return *source;
    }
};

TEST_F(MainPickerDataTest, LoginSetsTheSourceAndClosingTheWindowClearsIt) {
    EXPECT_NE(nullptr, dynamic_cast<CMainPickerData*>(CPopupHost::DataSource()));
    // Destroys the window inside the test body. The host must hold a null pointer afterwards, or
    // the next popup would ask a source that went with the window.
    m_dialog.reset();
    EXPECT_EQ(nullptr, CPopupHost::DataSource());
}

TEST_F(MainPickerDataTest, ProductTypesAreTheDistinctTypesInUse) {
    const std::vector<PickRow> rows = Source().ProductTypes();
    Names names = NamesOf(rows);
    // The order of the types is left open. Sorting goes by UTF-8 bytes, which puts 零食 (E9 9B …)
    // before 饮料 (E9 A5 …), as in the expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"零食", "饮料"}));
    for (const PickRow& row : rows) {
        // A type has no code of its own: its name stands in both fields, and the bank fields stay
        // empty.
        EXPECT_EQ(row.code, row.name);
        EXPECT_TRUE(row.bankName.IsEmpty());
    }
}

TEST_F(MainPickerDataTest, AccountsAllOrByNameOrSearchCode) {
    struct Case {
        const char* text;
        bool filtered;
        Names names;
    };
    const std::vector<Case> cases = {
        {"", false, {"现金", "工行账户"}},
        {"zzz", false, {"现金", "工行账户"}}, // unfiltered ignores the text
        {"XJ", true, {"现金"}},               // search code
        {"工行", true, {"工行账户"}},         // name
        {"zzz", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.filtered ? " filtered" : " all"));
        Names names = NamesOf(Source().Accounts(CString(c.text), c.filtered));
        // Both sides are sorted, so the order in which a case lists its names has no meaning.
        Names expected = c.names;
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    // Found by its search code GHZH, the account still carries its name 工行账户 in the code field.
    // The search code does not come back.
    const std::vector<PickRow> bank = Source().Accounts(CString(u"GHZH"), true);
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank[0].code.ToUtf8(), "工行账户");
    EXPECT_EQ(bank[0].bankName.ToUtf8(), "工商银行");
    EXPECT_EQ(bank[0].bankNo.ToUtf8(), "6222001");
}

TEST_F(MainPickerDataTest, PartnersByKindSystemFlagFilterAndBillQuery) {
    struct Case {
        const char* label;
        const char* filter;
        int kind;
        bool includeSystem;
        bool forBill;
        Names codes;
        Names names;
    };
    // Nothing is sorted here, so the lists fix the order too: system partners stand before the
    // shop's own, and LSPF comes before ZSSH although it was inserted later. The code of a row is
    // the SearchCode, not the CompanyCode such as C001. For a bill the shop's partners of the
    // other kind follow at the end, but not its system partners: "bill, suppliers" has ZSSH and
    // neither LSKH nor PFKH.
    const std::vector<Case> cases = {
        {"all with system",
         "",
         0,
         true,
         false,
         {"LSGYS", "LSKH", "PFKH", "LSPF", "ZSSH"},
         {"零散供应商", "零售客户", "批发客户", "李四批发", "张三商行"}},
        {"customers without system", "", 1, false, false, {"ZSSH"}, {"张三商行"}},
        {"suppliers with system",
         "",
         2,
         true,
         false,
         {"LSGYS", "LSPF"},
         {"零散供应商", "李四批发"}},
        {"filter on search code",
         "LS",
         0,
         true,
         false,
         {"LSGYS", "LSKH", "LSPF"},
         {"零散供应商", "零售客户", "李四批发"}},
        {"filter on name", "商行", 0, true, false, {"ZSSH"}, {"张三商行"}},
        // Bill entry: suppliers first, then the shop's own customers.
        {"bill, suppliers",
         "",
         2,
         true,
         true,
         {"LSGYS", "LSPF", "ZSSH"},
         {"零散供应商", "李四批发", "张三商行"}},
        {"bill, customers",
         "",
         1,
         true,
         true,
         {"LSKH", "PFKH", "ZSSH", "LSPF"},
         {"零售客户", "批发客户", "张三商行", "李四批发"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<PickRow> rows =
            Source().Partners(CString(c.filter), c.kind, c.includeSystem, c.forBill);
        EXPECT_EQ(CodesOf(rows), c.codes);
        EXPECT_EQ(NamesOf(rows), c.names);
    }
}

// Needs no window and no login: the source is built directly on a database object that was never
// opened. An exception that got out of a query would fail the test.
TEST(MainPickerDataClosedTest, AClosedAccountSetGivesNoRowsInsteadOfThrowing) {
    CppSQLite3DB closed;
    CMainPickerData data(closed);
    EXPECT_TRUE(data.ProductTypes().empty());
    EXPECT_TRUE(data.Accounts(CString(), false).empty());
    EXPECT_TRUE(data.Accounts(CString(u"现金"), true).empty());
    EXPECT_TRUE(data.Partners(CString(), 0, true, false).empty());
    EXPECT_TRUE(data.Partners(CString(), 2, true, true).empty());
}

TEST_F(MainPickerDataTest, PickerUnderAnEditOfTheMainWindowShowsTheRows) {
    // The window owns the edit as its parent. The picker below lives on the stack and is gone
    // before the fixture destroys the window, so it is not deleted twice.
    CSkinEdit* edit = new CSkinEdit(m_dialog.get());
    edit->setGeometry(40, 120, 150, 24);
    m_dialog->show();
    m_dialog->activateWindow();
    QApplication::setActiveWindow(m_dialog.get());
    // The edit can take the keyboard focus only in an active window, so activation is waited for
    // before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    edit->show();
    edit->setFocus();
    CListPickerDlg picker(m_dialog.get());

    // Four rows: the "全部客户" row, the two system customers and 张三商行.
    EXPECT_EQ(picker.ShowPartners(CString(), 1, edit, m_dialog.get(), TRUE, TRUE, FALSE), 4);
    EXPECT_EQ(PickerNames(picker), (Names{"全部客户", "零售客户", "批发客户", "张三商行"}));
    EXPECT_TRUE(picker.isVisible());
    // With the second flag off the system supplier 零散供应商 drops out, which leaves the "全部供应商" row
    // and 李四批发.
    EXPECT_EQ(picker.ShowPartners(CString(), 2, edit, m_dialog.get(), TRUE, FALSE, FALSE), 2);
    EXPECT_EQ(PickerNames(picker), (Names{"全部供应商", "李四批发"}));

    EXPECT_EQ(picker.ShowProductTypes(edit), 3);
    EXPECT_EQ(picker.RowName(0).ToUtf8(), "全部类别");

    // The text XJ leaves one account beside the "全部账户" row. The highlight is on row 1, the match,
    // and not on row 0, so ReturnSelection writes 现金 into the edit and hides the picker.
    EXPECT_EQ(picker.ShowAccounts(CString(u"XJ"), 1, edit, FALSE, 0, TRUE, TRUE), 2);
    EXPECT_EQ(PickerNames(picker), (Names{"全部账户", "现金"}));
    EXPECT_EQ(picker.GetHighlightedRow(), 1);
    picker.ReturnSelection(TRUE);
    EXPECT_EQ(edit->text().toStdString(), "现金");
    EXPECT_FALSE(picker.isVisible());
}
