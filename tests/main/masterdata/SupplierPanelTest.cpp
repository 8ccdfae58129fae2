// The supplier page's edit panel: the payable the user types and what the account set then
// holds, codes of new suppliers, names that are refused, reviving a disabled supplier,
// failures of the business logic, and the payable box's limits.

#include "SupplierTestSupport.h"

#include <utility>

namespace {

// Types and clicks through the edit panel and compares the page with the Companies table after
// each step. A test opens the page, opens the panel with the new button or a row's edit link,
// fills the boxes and saves. Refusals are read from the balloons in m_tips, questions and failures
// from the message boxes in m_boxes. A stored change closes the panel, a stored new supplier
// empties it for the next one, and a refused or failed save leaves it open with the input.
// Balloons and boxes pile up, so looping tests clear or replace the recorders between cases.
class SupplierPanelTest : public SupplierTest {};

} // namespace

// The difference between the typed and the stored current payable is added to both figures. For a
// new supplier the typed amount becomes both.
TEST_F(SupplierPanelTest, TheTypedPayableMovesTheOpeningPayableByTheSameAmount) {
    struct Case {
        const char* name;
        bool edit;          // change a stored supplier (else a new one)
        double opening;     // the stored supplier's
        double current;     // the stored supplier's
        const char* typed;  // into the current-payable box
        double storedInit;  // afterwards
        double storedCur;   // afterwards
        const char* listed; // what the list shows
    };
    // From 100 and 250, typing 350 adds 100 and gives 200 and 350. Typing 0 takes 250 off, which
    // leaves the opening payable at -150, so it may go below zero.
    const Case cases[] = {
        {"raised by 100", true, 100, 250, "350", 200, 350, "350.00"},
        {"lowered to 0", true, 100, 250, "0", -150, 0, "0.00"},
        {"unchanged", true, 40, 60, "60.00", 40, 60, "60.00"},
        {"new with 150", false, 0, 0, "150", 150, 150, "150.00"},
        {"new left empty", false, 0, 0, "", 0, 0, "0.00"},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString name;
        // All cases share one account set, so each needs a name of its own.
        name.Format(u"供应商%d", ++index);
        if (c.edit) {
            AddSupplier(name, c.opening, c.current);
            page->RefreshList();
            ClickLink(page, name, CSupplierDlg::ColEdit);
            ASSERT_TRUE(page->m_bPanelDisplayed);
            EXPECT_FALSE(page->m_bNewMode);
            CString opening;
            opening.Format(u"%.2f", c.opening);
            EXPECT_EQ(QStringOf(opening), page->m_lblInitAmount->text());
            Type(page->m_editCurAmount, QString::fromUtf8(c.typed));
        } else {
            Click(page->m_btnNew);
            ASSERT_TRUE(page->m_bPanelDisplayed);
            EXPECT_EQ(QStringLiteral("0.00"), page->m_lblInitAmount->text());
            Fill(page, QStringOf(name), QString::fromUtf8(c.typed));
        }
        // Enter in a panel box saves.
        QTest::keyClick(page->m_editName, Qt::Key_Return);
        QApplication::processEvents();
        // A refusal would appear as a balloon, so none may exist after a good save.
        EXPECT_TRUE(TipTexts().empty());
        // The columns are read as floating point, hence the tolerance.
        EXPECT_NEAR(c.storedInit, Figure(u"InitAmount", name), 1e-6);
        EXPECT_NEAR(c.storedCur, Figure(u"CurAmount", name), 1e-6);
        const int row = RowOf(page, name);
        ASSERT_GT(row, 0);
        EXPECT_EQ(CString(c.listed), Shown(page->m_pGrid, CSupplierDlg::ColAmount, row));
        // A change closes the panel; a new supplier keeps it open, emptied, for the next one.
        EXPECT_EQ(!c.edit, page->m_bPanelDisplayed);
        // The export button is disabled as long as the panel is open.
        EXPECT_EQ(!c.edit, !page->m_btnExport->isEnabled());
        if (!c.edit) {
            EXPECT_TRUE(page->m_editName->text().isEmpty());
            // With the id back at 0, the next save is not tied to the supplier just stored.
            EXPECT_EQ(0, page->m_nCompanyID);
            // The panel is still open after a new supplier and has to be closed before the next
            // case can use an edit link.
            Click(page->m_btnCancel);
        }
        EXPECT_TRUE(page->m_btnExport->isEnabled());
        m_tips.Clear();
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierPanelTest, ANewSupplierAfterAChangeDrawsACodeOfItsOwn) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CString error;
    // Inserted directly because AddPartner passes an empty code, while this test needs a known
    // one.
    ASSERT_GT(CCustomerBLL().InsertCompany(Db(), u"老供应商", u"老供应商", u"GY0100", u"", u"", u"",
                                           u"", u"", u"", u"", u"0", u"", 0, 2, error),
              0)
        << error.ToUtf8();
    page->RefreshList();
    // Changed and saved, then changed and cancelled: the code shown last never reaches a
    // new supplier, which gets the code the business logic draws.
    ClickLink(page, u"老供应商", CSupplierDlg::ColEdit);
    // Saved with no box touched, so the stored code has to survive an unchanged save.
    Click(page->m_btnSave);
    // Each new supplier draws a code of its own from the customer series (the seeded
    // customer with the highest id holds PF001).
    const std::pair<const char16_t*, const char16_t*> added[] = {{u"新供应商一", u"PF002"},
                                                                 {u"新供应商二", u"PF003"}};
    // Each round loads the supplier with GY0100 into the panel and cancels before pressing new, so
    // a code left over from that would show. Once 新供应商一 holds PF002 it has the highest id, and the
    // next code is PF003.
    for (const auto& [name, code] : added) {
        SCOPED_TRACE(CString(name).ToUtf8());
        ClickLink(page, u"老供应商", CSupplierDlg::ColEdit);
        Click(page->m_btnCancel);
        Click(page->m_btnNew);
        const CString drawn(code);
        Fill(page, QStringOf(CString(name)), QStringLiteral("1"));
        Click(page->m_btnSave);
        // Saving a new supplier keeps the panel open; it is closed here so that the next round can
        // click a link.
        Click(page->m_btnCancel);
        // Field reads the first record of that name, so the name must be unique for the code check
        // to mean anything.
        ASSERT_EQ(1, PartnersNamed(name));
        EXPECT_EQ(drawn, Field(u"CompanyCode", name));
    }
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyCode='GY0100'"));
    EXPECT_EQ(CString(u"GY0100"), Field(u"CompanyCode", u"老供应商"));
}

TEST_F(SupplierPanelTest, NamesOfOtherPartnersAndBlankNamesAreRefused) {
    struct Case {
        const char* name;
        const char16_t* partner; // an existing partner of that name, or null
        int type;
        bool disabled;
        const char16_t* typed;
        const char* tip;
    };
    const char* const taken = "名称在客户或供应商资料中已经存在，请确认！";
    // Suppliers and customers share one set of names, and a disabled customer still blocks its
    // name. A null partner means nothing is inserted first: the name is already in the account set
    // or is blank. A disabled supplier is missing here because it leads to a question instead of a
    // refusal.
    const Case cases[] = {
        {"enabled supplier", u"同名供应商", 2, false, u"同名供应商", taken},
        {"enabled customer", u"同名客户", 1, false, u"同名客户", taken},
        {"disabled customer", u"停用的客户", 1, true, u"停用的客户", taken},
        {"seeded customer", nullptr, 0, false, u"零售客户", taken},
        {"blank", nullptr, 0, false, u"   ", "供应商名称不能为空！"},
        {"ideographic blanks", nullptr, 0, false, u"\u3000\u3000", "供应商名称不能为空！"},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Opened once for all cases, since each refusal has to leave the panel open.
    Click(page->m_btnNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.partner != nullptr) {
            // The partner gets 10 and no contact while 30 and 老王 are typed below, so overwritten
            // data would be noticed.
            const int id = AddPartner(c.partner, u"10", c.type);
            if (c.disabled) {
                Disable(id);
            }
        }
        // Counted after the partner was added, so only the save could change the number.
        const int partners = Count(u"select count(*) from Companies");
        m_tips.Clear();
        Fill(page, QStringOf(CString(c.typed)), QStringLiteral("30"), QStringLiteral("老王"));
        Click(page->m_btnSave);
        // Comparing the whole list also rules out a second balloon.
        EXPECT_EQ(std::vector<std::string>{c.tip}, TipTexts());
        EXPECT_EQ(partners, Count(u"select count(*) from Companies"));
        // The panel keeps what was typed; the other partner keeps its figures and state.
        EXPECT_TRUE(page->m_bPanelDisplayed);
        EXPECT_EQ(QStringLiteral("老王"), page->m_editContact->text());
        if (c.partner != nullptr) {
            EXPECT_NEAR(10, Figure(u"CurAmount", c.partner), 1e-6);
            EXPECT_EQ(CString(c.disabled ? u"1" : u"0"), Field(u"IsDisable", c.partner));
            EXPECT_EQ(CString(u""), Field(u"Contact", c.partner));
        }
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierPanelTest, AChangedNameTakenByACustomerIsRefused) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"改名供应商", u"5");
    AddPartner(u"别人的名字", u"0", 1);
    page->RefreshList();
    ClickLink(page, u"改名供应商", CSupplierDlg::ColEdit);
    // Type replaces the whole name, so the text equals the customer's name exactly.
    Type(page->m_editName, QStringLiteral("别人的名字"));
    Click(page->m_btnSave);
    EXPECT_EQ(std::vector<std::string>{"名称在客户或供应商资料中已经存在，请确认！"}, TipTexts());
    // The record is still found under its old name, so the refused change was not written.
    EXPECT_EQ(1, PartnersNamed(u"改名供应商"));
    EXPECT_TRUE(page->m_bPanelDisplayed);
}

TEST_F(SupplierPanelTest, ADisabledSupplierIsRevivedWithTheTypedValuesAndItsOwnPayable) {
    struct Case {
        const char16_t* name;
        int answer;
    };
    // The box offers yes and no, but its answers come back as the OK and cancel results.
    const Case cases[] = {
        {u"停用供应商", MSGBOX_RESULT_OK},
        {u"不启用的供应商", MSGBOX_RESULT_CANCEL},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    for (const Case& c : cases) {
        const CString name(c.name);
        SCOPED_TRACE(name.ToUtf8());
        const int id = AddPartner(name, u"40", 2, u"旧联系人");
        Disable(id);
        // Read before the save, to be compared with the code after the revival.
        const CString code = Field(u"CompanyCode", name);
        const int before = Count(u"select count(*) from Companies");
        // A fresh recorder for each round, so the first call below belongs to this round and not
        // to an earlier one.
        ScriptBoxes({c.answer});
        Click(page->m_btnNew);
        // The typed 999 must be dropped even when the supplier is revived: the contact is taken
        // over, the payable stays at 40.
        Fill(page, QStringOf(name), QStringLiteral("999"), QStringLiteral("新联系人"));
        Click(page->m_btnSave);
        ASSERT_EQ(1u, m_boxes->Calls().size());
        const MsgBoxRequest& box = m_boxes->Calls()[0];
        EXPECT_EQ(CString(u"名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？"),
                  box.text);
        EXPECT_EQ(CString(u"供应商"), box.caption);
        EXPECT_EQ(MSGBOX_ICON_QUESTION, box.iconKind);
        EXPECT_EQ(MSGBOX_BUTTONS_YESNO, box.buttonSet);
        EXPECT_EQ(before, Count(u"select count(*) from Companies")) << "no second record";
        const bool revived = c.answer == MSGBOX_RESULT_OK;
        EXPECT_EQ(CString(revived ? u"0" : u"1"), Field(u"IsDisable", name));
        EXPECT_EQ(CString(revived ? u"新联系人" : u"旧联系人"), Field(u"Contact", name));
        // The record keeps its own payable and code.
        EXPECT_NEAR(40, Figure(u"CurAmount", name), 1e-6);
        EXPECT_NEAR(40, Figure(u"InitAmount", name), 1e-6);
        EXPECT_EQ(code, Field(u"CompanyCode", name));
        // The list leaves out disabled suppliers, so a row appears only after the revival.
        EXPECT_EQ(revived, RowOf(page, name) > 0);
        if (!revived) {
            EXPECT_EQ(QStringLiteral("新联系人"), page->m_editContact->text());
        }
        Click(page->m_btnCancel);
    }
}

TEST_F(SupplierPanelTest, AFailedSaveShowsTheBusinessLogicsTextAndKeepsThePanel) {
    struct Case {
        const char* name;
        bool edit;
        const char16_t* trigger;
    };
    const Case cases[] = {
        {"insert", false, u"insert"},
        {"update", true, u"update"},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"已有供应商", u"3");
    page->RefreshList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no answers given, the boxes are answered with OK and earlier calls are forgotten.
        ScriptBoxes();
        const CString name = c.edit ? CString(u"已有供应商") : CString(u"失败供应商");
        if (c.edit) {
            ClickLink(page, name, CSupplierDlg::ColEdit);
        } else {
            Click(page->m_btnNew);
        }
        Fill(page, QStringOf(name), QStringLiteral("88"), QStringLiteral("不丢"));
        // Makes the insert or the update abort inside the database, after the page's own checks of
        // the input have passed.
        Db().execDML(CString(u"create trigger fail_injected before ") + c.trigger +
                     u" on Companies begin select raise(abort, 'injected'); end;");
        Click(page->m_btnSave);
        // Dropped straight after the click, because the second save below has to succeed.
        Db().execDML(u"drop trigger fail_injected");
        ASSERT_EQ(1u, m_boxes->Calls().size());
        const MsgBoxRequest& box = m_boxes->Calls()[0];
        EXPECT_EQ(CString(u"供应商"), box.caption);
        EXPECT_EQ(MSGBOX_ICON_WARNING, box.iconKind);
        // Position 0 means the text starts with this line; the length check after it demands that
        // a reason follows.
        EXPECT_EQ(0, box.text.Find(u"操作失败!\r\n")) << box.text.ToUtf8();
        EXPECT_GT(box.text.GetLength(), CString(u"操作失败!\r\n").GetLength());
        EXPECT_TRUE(page->m_bPanelDisplayed);
        EXPECT_EQ(QStringLiteral("不丢"), page->m_editContact->text());
        // The typed 88 reads as 88.00 here, after the focus has moved on to other boxes.
        EXPECT_EQ(QStringLiteral("88.00"), page->m_editCurAmount->text());
        // The failed insert leaves no record, while the failed update leaves the existing one,
        // whose payable is still 3.
        EXPECT_EQ(c.edit ? 1 : 0, PartnersNamed(name));
        if (c.edit) {
            EXPECT_NEAR(3, Figure(u"CurAmount", name), 1e-6);
        }
        // Saved once the failure is gone.
        Click(page->m_btnSave);
        EXPECT_NEAR(88, Figure(u"CurAmount", name), 1e-6);
        // A saved change has already closed the panel, a saved new supplier has not.
        if (page->m_bPanelDisplayed) {
            Click(page->m_btnCancel);
        }
    }
}

TEST_F(SupplierPanelTest, ASupplierDeletedWhileOpenIsNotSavedSilently) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    const int id = AddPartner(u"王五", u"10");
    page->RefreshList();
    ClickLink(page, u"王五", CSupplierDlg::ColEdit);
    ASSERT_TRUE(page->m_bPanelDisplayed);
    CString error;
    // Deleted through the business logic, so the open panel still holds the id of a record that is
    // gone.
    ASSERT_EQ(1, CCustomerBLL().DeleteCompany(Db(), id, error)) << error.ToUtf8();
    Type(page->m_editCurAmount, QStringLiteral("25"));
    Click(page->m_btnSave);
    EXPECT_EQ(std::vector<std::string>{"该供应商可能已被删除，不能保存请取消！"}, TipTexts());
    // The save must not bring the supplier back as a new record.
    EXPECT_EQ(0, PartnersNamed(u"王五"));
    EXPECT_TRUE(page->m_bPanelDisplayed);
}

TEST_F(SupplierPanelTest, NewWhileThePanelIsOpenOnlyFocusesTheName) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"正在改", u"10");
    page->RefreshList();
    ClickLink(page, u"正在改", CSupplierDlg::ColEdit);
    const int id = page->m_nCompanyID;
    ASSERT_GT(id, 0);
    // The focus is first put on another box, so the check below proves that the click moved it to
    // the name.
    page->m_editContact->setFocus();
    Click(page->m_btnNew);
    EXPECT_FALSE(page->m_bNewMode);
    EXPECT_EQ(id, page->m_nCompanyID);
    EXPECT_EQ(QStringLiteral("正在改"), page->m_editName->text());
    EXPECT_EQ(page->m_editName, QApplication::focusWidget());
    // The name is fully selected, so the next key typed would replace it.
    EXPECT_EQ(page->m_editName->text(), page->m_editName->selectedText());
}

TEST_F(SupplierPanelTest, ThePayableBoxTakesNoSignAndTwelveIntegerDigits) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Signs are dropped and the digits kept. Of 13 integer digits the last is refused, and a third
    // decimal is cut, not rounded: .345 ends as .34.
    const Case cases[] = {
        {"-20", "20"},
        {"+5", "5"},
        {"1234567890123", "123456789012"},
        {"123456789012.345", "123456789012.34"},
        {"12.5", "12.5"},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Click(page->m_btnNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The text goes in key by key with the focus left in the box, so 12.5 is read back without
        // the second decimal.
        Type(page->m_editCurAmount, QString::fromUtf8(c.typed));
        EXPECT_EQ(QString::fromUtf8(c.shown), page->m_editCurAmount->text());
    }
}
