// The customer page's edit panel: the receivable the user types and what the account set
// then holds, names that are refused, reviving a disabled partner, a customer deleted while
// it was open, codes of new customers, and failures of the business logic.

#include "CustomerTestSupport.h"

namespace {

// Adds to the shared fixture a way to store customers whose opening debt and current receivable
// differ.
class CustomerPanelTest : public CustomerTest {
protected:
    // A customer whose opening debt is opening and whose current receivable is current.
    int AddCustomer(const CString& name, double opening, double current) {
        // InsertCompany takes only an opening debt, which also becomes the current receivable. The
        // difference is then posted on top: opening 100 and current 250 post 150. Equal figures
        // post nothing.
        CString text;
        text.Format(u"%.08lf", opening);
        const int id = AddPartner(name, text);
        CString error;
        if (current != opening) {
            EXPECT_EQ(1, CCustomerBLL().AddCurrentAmount(Db(), id, current - opening, error))
                << error.ToUtf8();
        }
        return id;
    }
};

} // namespace

TEST_F(CustomerPanelTest, TheTypedReceivableIsWhatTheAccountSetHolds) {
    struct Case {
        const char* name;
        bool edit;          // change a stored customer (else a new one)
        double opening;     // the stored customer's
        double current;     // the stored customer's
        const char* typed;  // into the current-receivable field
        double storedInit;  // afterwards
        double storedCur;   // afterwards
        const char* listed; // what the list shows
    };
    // A change moves the opening debt by as much as the receivable. From 100 and 250, typing 300
    // adds 50 to both, giving 150 and 300; from 0 and 80, typing -20.5 takes 100.5 off both,
    // giving -100.5 and -20.5. A new customer gets the typed figure in both.
    const Case cases[] = {
        {"change 250 to 300", true, 100, 250, "300", 150, 300, "300.00"},
        {"new with 150", false, 0, 0, "150", 150, 150, "150.00"},
        {"new left empty", false, 0, 0, "", 0, 0, "0.00"},
        {"new negative", false, 0, 0, "-20.5", -20.5, -20.5, "-20.50"},
        {"negative kept by a change", true, -20.5, -20.5, "-20.50", -20.5, -20.5, "-20.50"},
        {"change to negative", true, 0, 80, "-20.5", -100.5, -20.5, "-20.50"},
    };
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString name;
        // All cases share one account set and look customers up by name, so each case needs a name
        // of its own.
        name.Format(u"客户%d", ++index);
        if (c.edit) {
            AddCustomer(name, c.opening, c.current);
            // AddCustomer writes to the database without the page knowing, and ClickLink can only
            // click a row that is already listed.
            page->RefreshList();
            ClickLink(page, name, CCustomerDlg::ColEdit);
            ASSERT_TRUE(page->m_bPanelDisplayed);
            EXPECT_FALSE(page->m_bNewMode);
            // Only the receivable is typed here; name and contact stay as loaded, so the save must
            // keep the customer under the same name.
            Type(page->m_editCurAmount, QString::fromUtf8(c.typed));
        } else {
            Click(page->m_btnNew);
            ASSERT_TRUE(page->m_bPanelDisplayed);
            EXPECT_EQ(QStringLiteral("0.00"), page->m_lblInitAmount->text());
            Fill(page, QStringOf(name), QString::fromUtf8(c.typed));
        }
        // Enter in a panel field saves.
        QTest::keyClick(page->m_editName, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(TipTexts().empty());
        // The database is compared with a small tolerance because the amounts are doubles.
        EXPECT_NEAR(c.storedInit, Figure(u"InitAmount", name), 1e-6);
        EXPECT_NEAR(c.storedCur, Figure(u"CurAmount", name), 1e-6);
        // The test does not refresh the list itself, so the row and its amount must come from a
        // reload done by the save.
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0);
        EXPECT_EQ(CString(c.listed), Shown(page->m_pGrid, CCustomerDlg::ColAmount, row));
        // A change closes the panel; a new customer keeps it open, emptied, for the next one.
        EXPECT_EQ(!c.edit, page->m_bPanelDisplayed);
        if (!c.edit) {
            EXPECT_TRUE(page->m_editName->text().isEmpty());
            // A new customer leaves the panel open, so it is closed here to have the stored record
            // loaded afresh below.
            Click(page->m_btnCancel);
        }
        // Opened again, the panel shows what was stored.
        ClickLink(page, name, CCustomerDlg::ColEdit);
        EXPECT_EQ(QString::fromUtf8(c.listed), page->m_editCurAmount->text());
        Click(page->m_btnCancel);
        EXPECT_FALSE(page->m_bPanelDisplayed);
        // The recorder collects over all cases, and the next one expects no tips at all after its
        // save.
        m_tips.Clear();
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CustomerPanelTest, NamesTakenOrBlankAreRefused) {
    struct Case {
        const char16_t* name;
        const char* tip;
    };
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Type 2 is a supplier: a customer may not take a supplier's name either.
    AddPartner(u"供应商甲", u"0", 2);
    // 零售客户, 批发客户 and 零散供应商 are refused although this test never adds them. The last two names are
    // blank, one in ordinary spaces and one in full-width spaces (U+3000), so both kinds must
    // count as empty.
    const Case cases[] = {
        {u"供应商甲", "请输入与客户或供应商不重复的名称！"},
        {u"零售客户", "请输入与客户或供应商不重复的名称！"},
        {u"批发客户", "请输入与客户或供应商不重复的名称！"},
        {u"零散供应商", "请输入与客户或供应商不重复的名称！"},
        {u"   ", "客户名称不能为空！"},
        {u"\u3000\u3000", "客户名称不能为空！"},
    };
    // Counted after the supplier is added, so any record a refused save left behind would show as
    // a difference.
    const int partners = Count(u"select count(*) from Companies");
    // Pressed once for all cases: each refusal leaves the panel open, and the next name is typed
    // into the same panel.
    Click(page->m_btnNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        m_tips.Clear();
        Fill(page, QStringOf(CString(c.name)), QStringLiteral("30"), QStringLiteral("老王"));
        Click(page->m_btnSave);
        // Comparing the whole list demands exactly one tip, not merely that the right one is among
        // them.
        EXPECT_EQ(std::vector<std::string>{c.tip}, TipTexts());
        EXPECT_EQ(partners, Count(u"select count(*) from Companies"));
        // The panel keeps what was typed.
        EXPECT_TRUE(page->m_bPanelDisplayed);
        EXPECT_EQ(QStringLiteral("老王"), page->m_editContact->text());
    }
    EXPECT_TRUE(BoxTexts().empty());
    // 30 was typed together with this supplier's name; the refusal must not have put it on the
    // supplier's account.
    EXPECT_NEAR(0, Figure(u"CurAmount", u"供应商甲"), 1e-6);
}

TEST_F(CustomerPanelTest, ADisabledNamesakeIsRevivedWithTheTypedValues) {
    struct Case {
        const char16_t* name;
        int type;
        int answer;
    };
    // Covers a disabled customer and a disabled supplier that are both revived, and a customer for
    // whom the question is declined.
    const Case cases[] = {
        {u"停用客户", 1, MSGBOX_RESULT_OK},
        {u"停用供应商", 2, MSGBOX_RESULT_OK},
        {u"不启用的客户", 1, MSGBOX_RESULT_CANCEL},
    };
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    for (const Case& c : cases) {
        const CString name(c.name);
        SCOPED_TRACE(name.ToUtf8());
        const int id = AddPartner(name, u"40", c.type, u"旧联系人");
        Disable(id);
        // Read before the save, to show afterwards that reviving does not hand out a new code.
        const CString code = Field(u"CompanyCode", name);
        const int before = Count(u"select count(*) from Companies");
        // A new recorder per case holds this case's answer and starts with no calls, so the count
        // of one box below is exact.
        Script({c.answer});
        Click(page->m_btnNew);
        Fill(page, QStringOf(name), QStringLiteral("999"), QStringLiteral("新联系人"));
        Click(page->m_btnSave);
        ASSERT_EQ(1u, m_boxes->Calls().size());
        EXPECT_EQ(CString(u"名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？"),
                  m_boxes->Calls()[0].text);
        EXPECT_EQ(CString(u"客户"), m_boxes->Calls()[0].caption);
        // The buttons are yes and no, while the scripted results are OK and CANCEL: OK revives the
        // partner and CANCEL leaves it disabled.
        EXPECT_EQ(MSGBOX_BUTTONS_YESNO, m_boxes->Calls()[0].buttonSet);
        EXPECT_EQ(before, Count(u"select count(*) from Companies")) << "no second record";
        const bool revived = c.answer == MSGBOX_RESULT_OK;
        EXPECT_EQ(revived ? u"0" : u"1", Field(u"IsDisable", name));
        EXPECT_EQ(revived ? u"新联系人" : u"旧联系人", Field(u"Contact", name));
        // The record keeps its own debt and code.
        EXPECT_NEAR(40, Figure(u"CurAmount", name), 1e-6);
        // The typed 999 is dropped on revival; both figures stay at the stored 40, although the
        // contact is taken over.
        EXPECT_NEAR(40, Figure(u"InitAmount", name), 1e-6);
        EXPECT_EQ(code, Field(u"CompanyCode", name));
        EXPECT_EQ(CString(c.type == 1 ? u"1" : u"2"), Field(u"CompanyType", name));
        // A revived supplier remains type 2 and so stays out of the customer list. Only the first
        // case ends with a listed row.
        EXPECT_EQ(revived && c.type == 1, RowOf(page, name) > 0);
        if (!revived) {
            EXPECT_EQ(QStringLiteral("新联系人"), page->m_editContact->text());
        }
        Click(page->m_btnCancel);
    }
}

TEST_F(CustomerPanelTest, ACustomerDeletedWhileOpenIsNotSavedSilently) {
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    const int id = AddPartner(u"王五", u"10");
    page->RefreshList();
    ClickLink(page, u"王五", CCustomerDlg::ColEdit);
    ASSERT_TRUE(page->m_bPanelDisplayed);
    // Gone behind the page's back.
    CString error;
    // Deleted through the business logic and not through the grid, so the page still has him open
    // as an existing customer.
    ASSERT_EQ(1, CCustomerBLL().DeleteCompany(Db(), id, error)) << error.ToUtf8();
    Type(page->m_editCurAmount, QStringLiteral("25"));
    Click(page->m_btnSave);
    EXPECT_EQ(std::vector<std::string>{"该客户可能已被删除，不能保存请取消！"}, TipTexts());
    // The save must not quietly insert him again. The next test differs: there the page itself
    // deletes the customer, and a save does create a new record.
    EXPECT_EQ(0, PartnersNamed(u"王五"));
    EXPECT_TRUE(page->m_bPanelDisplayed);
}

TEST_F(CustomerPanelTest, APanelLeftOpenOnItsDeletedCustomerSavesItAnew) {
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"赵六", u"10");
    AddPartner(u"孙七", u"5");
    page->RefreshList();
    ClickLink(page, u"孙七", CCustomerDlg::ColEdit);
    // Another customer deleted: the panel keeps its own.
    ClickLink(page, u"赵六", CCustomerDlg::ColDelete);
    // Deleting through the list must leave the panel's customer alone, so the save below still
    // updates 孙七.
    EXPECT_EQ(0, PartnersNamed(u"赵六"));
    Type(page->m_editCurAmount, QStringLiteral("6"));
    Click(page->m_btnSave);
    EXPECT_EQ(1, PartnersNamed(u"孙七"));
    EXPECT_NEAR(6, Figure(u"CurAmount", u"孙七"), 1e-6);

    // Saving a change closed the panel, so it is opened again before its own customer is deleted
    // from the list.
    ClickLink(page, u"孙七", CCustomerDlg::ColEdit);
    ClickLink(page, u"孙七", CCustomerDlg::ColDelete);
    ASSERT_EQ(0, PartnersNamed(u"孙七"));
    ASSERT_TRUE(page->m_bPanelDisplayed);
    Type(page->m_editCurAmount, QStringLiteral("7"));
    Click(page->m_btnSave);
    // No record was left after the deletion, so this one was newly inserted, with 7 as both
    // opening debt and receivable.
    EXPECT_EQ(1, PartnersNamed(u"孙七"));
    EXPECT_NEAR(7, Figure(u"InitAmount", u"孙七"), 1e-6);
    EXPECT_NEAR(7, Figure(u"CurAmount", u"孙七"), 1e-6);
}

TEST_F(CustomerPanelTest, NoCodeLeaksFromAChangeIntoTheNextNewCustomer) {
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"老客户", u"0");
    const CString oldCode = Field(u"CompanyCode", u"老客户");
    // With an empty code the comparisons further down would prove nothing.
    ASSERT_FALSE(oldCode.IsEmpty());
    page->RefreshList();
    // Changed and saved, then changed and cancelled: neither code reaches a new customer.
    ClickLink(page, u"老客户", CCustomerDlg::ColEdit);
    // Saved with nothing typed: loading and saving the old customer is enough to put its code
    // through the panel.
    Click(page->m_btnSave);
    for (const char16_t* name : {u"新客户一", u"新客户二"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        // The old customer is opened and cancelled right before each new one, so a code left in
        // the panel would end up in the new record.
        ClickLink(page, u"老客户", CCustomerDlg::ColEdit);
        Click(page->m_btnCancel);
        Click(page->m_btnNew);
        Fill(page, QStringOf(CString(name)), QStringLiteral("1"));
        Click(page->m_btnSave);
        Click(page->m_btnCancel);
        const CString code = Field(u"CompanyCode", name);
        EXPECT_FALSE(code.IsEmpty());
        EXPECT_NE(oldCode, code);
    }
    // Only 老客户 itself may carry the old code.
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyCode='" + oldCode + u"'"));
    EXPECT_NE(Field(u"CompanyCode", u"新客户一"), Field(u"CompanyCode", u"新客户二"));
}

TEST_F(CustomerPanelTest, AFailedSaveShowsTheBusinessLogicsTextAndKeepsTheInput) {
    struct Case {
        const char* name;
        bool edit;
        const char16_t* trigger;
        const char* textStart;
    };
    const Case cases[] = {
        {"insert", false, u"insert", "新增客户["},
        {"update", true, u"update", ""},
    };
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Stored before any trigger exists, since the insert trigger would reject this record as well.
    AddPartner(u"已有客户", u"3");
    page->RefreshList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts an empty recorder, so the single box expected below belongs to this case.
        Script();
        const CString name = c.edit ? CString(u"已有客户") : CString(u"失败客户");
        if (c.edit) {
            ClickLink(page, name, CCustomerDlg::ColEdit);
        } else {
            Click(page->m_btnNew);
        }
        Fill(page, QStringOf(name), QStringLiteral("88"), QStringLiteral("不丢"));
        // Created after the typing and dropped right after the click, so it hits this one save and
        // nothing else.
        Db().execDML(CString(u"create trigger fail_injected before ") + c.trigger +
                     u" on Companies begin select raise(abort, 'injected'); end;");
        Click(page->m_btnSave);
        Db().execDML(u"drop trigger fail_injected");
        ASSERT_EQ(1u, m_boxes->Calls().size());
        const MsgBoxRequest& box = m_boxes->Calls()[0];
        EXPECT_EQ(CString(u"客户"), box.caption);
        EXPECT_EQ(MSGBOX_ICON_WARNING, box.iconKind);
        EXPECT_FALSE(box.text.IsEmpty());
        EXPECT_EQ(0, box.text.Find(CString::FromUtf8(c.textStart))) << box.text.ToUtf8();
        EXPECT_TRUE(page->m_bPanelDisplayed);
        EXPECT_EQ(QStringLiteral("不丢"), page->m_editContact->text());
        // Typed as 88, the field reads 88.00 by now; the input is kept in its formatted form.
        EXPECT_EQ(QStringLiteral("88.00"), page->m_editCurAmount->text());
        EXPECT_EQ(c.edit ? 1 : 0, PartnersNamed(name));
        // In the insert case there is no record to read, so 3 is compared with itself; in the
        // update case the stored debt must be unchanged.
        EXPECT_NEAR(3, c.edit ? Figure(u"CurAmount", name) : 3, 1e-6);
        // Saved again once the failure is gone.
        Click(page->m_btnSave);
        // Nothing is typed again before the second save, so 88 can only come from the input that
        // the panel kept.
        EXPECT_NEAR(88, Figure(u"CurAmount", name), 1e-6);
        Click(page->m_btnCancel);
    }
}
