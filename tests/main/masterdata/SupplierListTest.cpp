// The supplier page's list: what a search finds, the zero-payable switch and its stored
// choice, the total, deleting, the keys and double-clicks on the grid, and a list query
// that fails.

#include "SupplierTestSupport.h"

#include "ListPickerDlg.h"
#include "PartnerListRows.h"
#include "SysBLL.h"

#include <algorithm>
#include <iterator>

namespace {

// The tests put partners into the database directly, let the page read them through a refresh or a
// search, and compare the names, cells and total it shows with what was stored. A page that is
// already open needs that refresh or search before new rows count. Message boxes go to m_boxes,
// where a confirmation without a scripted answer is taken as OK. Several tests also add customers
// or disabled suppliers with similar data, so that a list that filters too little fails.
class SupplierListTest : public SupplierTest {};

} // namespace

TEST_F(SupplierListTest, ASearchFindsNameContactPhoneAndInitialsButNeverTheCode) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"华联五金", u"0", 2, u"张伟", u"13800001111");
    AddPartner(u"东方木业", u"12", 2, u"李娜", u"02188886666");
    // Has the contact and phone of 华联五金, so those searches would list two names if disabled
    // suppliers were let through.
    const int disabled = AddPartner(u"停用五金", u"0", 2, u"张伟", u"13800001111");
    Disable(disabled);
    AddPartner(u"五金客户", u"0", 1, u"张伟");
    const CString code = Field(u"CompanyCode", u"东方木业");
    // An empty code would turn its case below into the empty search, which lists everybody.
    ASSERT_FALSE(code.IsEmpty());
    struct Case {
        QString typed;
        std::vector<std::string> listed;
    };
    // 8888 matches in the middle of 02188886666, and the initials are tried in lower and in upper
    // case. The code finds nothing, while the 全部供应商 entry and an empty box both list all.
    const Case cases[] = {
        {QStringLiteral("五金"), {"华联五金"}},
        {QStringLiteral("张伟"), {"华联五金"}},
        {QStringLiteral("8888"), {"东方木业"}},
        {QStringLiteral("dfmy"), {"东方木业"}},
        {QStringLiteral("HLWJ"), {"华联五金"}},
        {QStringOf(code), {}},
        {QStringLiteral("全部供应商"), {"东方木业", "华联五金"}},
        // The seeded default supplier never shows.
        {QStringLiteral("零散"), {}},
        {QString(), {"东方木业", "华联五金"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Search(page, c.typed);
        // The whole vector is compared, so an extra name or another sequence fails too.
        EXPECT_EQ(c.listed, Listed(page));
    }
    // A search without a hit leaves the list empty and opens no box.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierListTest, TheZeroPayableSwitchIsKeptAndListsAccordingly) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"有欠款", u"50");
    AddPartner(u"无欠款", u"0");
    page->RefreshList();
    const std::vector<std::string> all = {"无欠款", "有欠款"};
    const std::vector<std::string> owed = {"有欠款"};
    // The caption names what the next click will do, so it offers hiding while everything is still
    // listed.
    EXPECT_EQ(QStringLiteral("隐藏零欠款(&S)"), page->m_btnZeroPayable->text());
    EXPECT_EQ(all, Listed(page));
    struct Step {
        const char* caption;
        int stored;
        std::vector<std::string> listed;
    };
    // Goes there, back and there again, so both values get stored. It ends on 1, which differs
    // from the state the page first opened in and so gives the reopening below something to prove.
    const Step steps[] = {
        {"显示全部(&S)", 1, owed},
        {"隐藏零欠款(&S)", 0, all},
        {"显示全部(&S)", 1, owed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        Click(page->m_btnZeroPayable);
        EXPECT_EQ(QString::fromUtf8(step.caption), page->m_btnZeroPayable->text());
        // The fallback of -1 is neither stored value, so a setting that was never written fails
        // the check.
        EXPECT_EQ(step.stored, CSysBLL().GetSysSettingForint(Db(), u"HideSuppZeroMoney", -1));
        EXPECT_EQ(step.listed, Listed(page));
    }
    // A new session opens as the last one left it.
    CloseMainWindow();
    // The old pointer belonged to the window just closed, so the page has to be fetched again.
    page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("显示全部(&S)"), page->m_btnZeroPayable->text());
    EXPECT_EQ(owed, Listed(page));
}

TEST_F(SupplierListTest, TheTotalSumsEveryListedSupplierAlsoOneWithoutACode) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"甲", u"100.25");
    AddPartner(u"乙", u"20.5");
    AddPartner(u"丙", u"7");
    AddPartner(u"客户丁", u"1000", 1);
    // A total that skipped rows without a code would come to 120.75.
    Db().execDML(u"update Companies set CompanyCode='' where CompanyName=?", CString(u"丙"));
    page->RefreshList();
    // 100.25 + 20.5 + 7 = 127.75; the customer's 1000 stays out.
    EXPECT_EQ(CString(u"127.75"), TotalShown(page));
    EXPECT_EQ(CString(u"合计"), CStringOf(page->m_pGridTotal->GetText(CSupplierDlg::ColRowNo, 1)));
    Search(page, QStringLiteral("乙"));
    EXPECT_EQ(CString(u"20.50"), TotalShown(page));
    Search(page, QStringLiteral("没有这个"));
    // With nothing listed the total goes back to zero and does not keep the 20.50 of the search
    // before.
    EXPECT_EQ(CString(u"0.00"), TotalShown(page));
}

TEST_F(SupplierListTest, DeleteRemovesOnlyASupplierWithoutDocuments) {
    struct Case {
        const char* name;
        const char16_t* document; // a row that makes it a supplier with business, or null
        int answer;
        bool deleted;
    };
    // The ? in the two inserts takes the id of the supplier made for that case, which ties the
    // document to it.
    const Case cases[] = {
        {"no documents, confirmed", nullptr, MSGBOX_RESULT_OK, true},
        {"no documents, cancelled", nullptr, MSGBOX_RESULT_CANCEL, false},
        {"a purchase bill",
         u"insert into PurBills (BillCode, BillType, CompanyID, CompanyName, BillDate, IsSystem) "
         u"values ('JHD0001', 1, ?, 'x', '2024-01-01', 0)",
         MSGBOX_RESULT_OK, false},
        {"a payment",
         u"insert into Account (AccountID, CompanyID, CompanyName, AccountType, ProjectType, "
         u"OutAmount) select ifnull(max(AccountID), 0) + 1, ?, 'x', '支出', 2, 5 from Account",
         MSGBOX_RESULT_OK, false},
    };
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // A bystander that has to survive each case, the confirmed deletion included.
    AddPartner(u"留着", u"0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An opening amount of 30 is no obstacle by itself: the first case still deletes the
        // supplier.
        const int id = AddPartner(u"要删的", u"30");
        if (c.document != nullptr) {
            Db().execDML(c.document, id);
        }
        page->RefreshList();
        // Starts a new record of boxes with this case's answer, which the check for exactly one
        // call relies on.
        ScriptBoxes({c.answer});
        ClickLink(page, u"要删的", CSupplierDlg::ColDelete);
        ASSERT_EQ(1u, m_boxes->Calls().size());
        const MsgBoxRequest& box = m_boxes->Calls()[0];
        EXPECT_EQ(CString(u"供应商"), box.caption);
        // A supplier with documents gets the refusal as its only box; the question is not asked
        // first.
        if (c.document != nullptr) {
            EXPECT_EQ(CString(u"供应商已经发生业务，无法直接删除！"), box.text);
            EXPECT_EQ(MSGBOX_BUTTONS_OK, box.buttonSet);
        } else {
            EXPECT_EQ(CString(u"您确认删除当前选中的供应商吗？"), box.text);
            EXPECT_EQ(MSGBOX_ICON_QUESTION, box.iconKind);
        }
        // The database and the grid are checked separately, since either could be right without
        // the other.
        EXPECT_EQ(c.deleted ? 0 : 1, PartnersNamed(u"要删的"));
        EXPECT_EQ(!c.deleted, RowOf(page, u"要删的") > 0);
        EXPECT_GT(RowOf(page, u"留着"), 0);
        // The next case starts from a fresh supplier of the name.
        Db().execDML(u"delete from PurBills where CompanyID=?", id);
        Db().execDML(u"delete from Account where CompanyID=?", id);
        CString error;
        // After the confirmed case the supplier is already gone, so the outcome of this call is
        // not looked at.
        CCustomerBLL().DeleteCompany(Db(), id, error);
    }
}

TEST_F(SupplierListTest, AFailedDeleteShowsTheReason) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"删不掉", u"0");
    page->RefreshList();
    // Aborts the delete inside the database, after the page has asked its question.
    Db().execDML(u"create trigger fail_injected before delete on Companies begin "
                 u"select raise(abort, 'injected'); end;");
    ClickLink(page, u"删不掉", CSupplierDlg::ColDelete);
    Db().execDML(u"drop trigger fail_injected");
    // The first box is the confirmation, the second the failure.
    ASSERT_EQ(2u, m_boxes->Calls().size());
    const MsgBoxRequest& box = m_boxes->Calls()[1];
    // Find gives 0 when the text starts with this. Only the beginning is fixed, as details may
    // follow.
    EXPECT_EQ(0, box.text.Find(u"操作失败!\r\n1:删除客户资料执行失败!")) << box.text.ToUtf8();
    EXPECT_EQ(MSGBOX_ICON_WARNING, box.iconKind);
    EXPECT_EQ(1, PartnersNamed(u"删不掉"));
}

TEST_F(SupplierListTest, UpAndDownWrapAndABlankRowStartsANewSupplier) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"一号", u"0");
    AddPartner(u"二号", u"0");
    page->RefreshList();
    CSpreadGrid* grid = page->m_pGrid;
    const int last = grid->GetMaxRows();
    // With two suppliers listed, more than two rows means that the last one is a filler, which the
    // double-click below needs.
    ASSERT_GT(last, 2);
    ClickCell(grid, CSupplierDlg::ColName, 1);
    // The grid may hand the focus to a widget inside it, so the keys are sent to whichever has it.
    QWidget* view = QApplication::focusWidget();
    ASSERT_TRUE(view == grid || grid->isAncestorOf(view));
    struct Step {
        Qt::Key key;
        int row;
    };
    // From row 1, Up wraps to the last row and Down wraps back to 1; then come a plain Down to 2
    // and a plain Up to 1.
    const Step steps[] = {
        {Qt::Key_Up, last}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QApplication::processEvents();
        EXPECT_EQ(step.row, grid->GetActiveRow());
        EXPECT_EQ(step.row, page->m_nHighlightRow);
        // Only the new row wears the highlight, over every column but the row header.
        for (int row = 1; row <= last; ++row) {
            COLORREF back = 0;
            COLORREF fore = 0;
            grid->GetColor(CSupplierDlg::ColName, row, &back, &fore);
            // Every row is looked at, so a highlight left behind on the previous row is caught.
            EXPECT_EQ(row == step.row ? 0xFFEBE1u : 0xFFFFFFu, back) << row;
        }
        COLORREF back = 0;
        COLORREF fore = 0;
        grid->GetColor(CSupplierDlg::kLastCol, step.row, &back, &fore);
        EXPECT_EQ(0xFFEBE1u, back);
        EXPECT_EQ(0x3C3C3Cu, fore);
    }
    // A double-click on a filler row opens the panel for a new supplier.
    DoubleClickCell(grid, CSupplierDlg::ColName, last);
    EXPECT_TRUE(page->m_bPanelDisplayed);
    EXPECT_TRUE(page->m_bNewMode);
    EXPECT_TRUE(page->m_editName->text().isEmpty());
    EXPECT_EQ(QStringLiteral("0.00"), page->m_lblInitAmount->text());
    // Closes the panel, so that the checks after the next double-click cannot pass on what the
    // first one opened.
    Click(page->m_btnCancel);
    // One on a supplier opens it.
    DoubleClickCell(page->m_pGrid, CSupplierDlg::ColName, RowOf(page, u"二号"));
    EXPECT_TRUE(page->m_bPanelDisplayed);
    EXPECT_FALSE(page->m_bNewMode);
    EXPECT_EQ(QStringLiteral("二号"), page->m_editName->text());
}

TEST_F(SupplierListTest, LinksOnAFillerRowAskForARow) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    page->RefreshList();
    // No supplier was added, so row 3 is a filler.
    page->m_pGrid->SetActiveCell(CSupplierDlg::ColName, 3);
    page->EditSupplier();
    page->DeleteSupplier();
    // One tip for each call. Both stop there, before the panel opens or a deletion is asked about.
    EXPECT_EQ((std::vector<std::string>{"请先选择一行数据", "请先选择一行数据"}), TipTexts());
    EXPECT_FALSE(page->m_bPanelDisplayed);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierListTest, AFailingListQueryIsShownAndLeavesTheGridEmpty) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"看不见", u"5");
    // Makes the list query fail with a real SQL error while the supplier and its 5 stay stored, so
    // the empty grid and zero total come from the failure.
    Db().execDML(u"alter table Companies rename to CompaniesAway");
    page->RefreshList();
    // Renamed back straight after the refresh, so that only the list query meets the missing
    // table.
    Db().execDML(u"alter table CompaniesAway rename to Companies");
    ASSERT_EQ(1u, m_boxes->Calls().size());
    EXPECT_EQ(0, m_boxes->Calls()[0].text.Find(u"1:SQL执行失败!")) << BoxTexts()[0];
    EXPECT_TRUE(Listed(page).empty());
    EXPECT_EQ(CString(u"0.00"), TotalShown(page));
}

TEST_F(SupplierListTest, ThePickerOffersSuppliersAndGoesWhenTheBoxLosesTheFocus) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"木材甲", u"0");
    AddPartner(u"木材乙", u"0");
    AddPartner(u"木材客户", u"0", 1);
    page->RefreshList();
    Type(page->m_editSearch, QStringLiteral("木材"));
    ASSERT_NE(nullptr, page->m_pListPicker);
    EXPECT_TRUE(page->m_pListPicker->isVisible());
    // Two rows: the customer matches 木材 as well but is not offered.
    EXPECT_EQ(2, page->m_pListPicker->GetRowCount());
    // Choosing writes the name into the box; the list waits for 查找(&F) or Enter.
    const std::vector<std::string> before = Listed(page);
    QTest::keyClick(page->m_editSearch, Qt::Key_Down);
    page->m_pListPicker->ReturnSelection(TRUE);
    QApplication::processEvents();
    const QString chosen = page->m_editSearch->text();
    // Which of the two the Down key lands on is left open; what follows works with the one chosen.
    EXPECT_TRUE(chosen == QStringLiteral("木材甲") || chosen == QStringLiteral("木材乙"))
        << chosen.toStdString();
    EXPECT_EQ(before, Listed(page));
    QTest::keyClick(page->m_editSearch, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{chosen.toStdString()}, Listed(page));

    // The drop button lists every supplier; the focus leaving the box takes the picker away.
    Click(page->m_btnDrop);
    ASSERT_NE(nullptr, page->m_pListPicker);
    // The box still holds the chosen name, yet both suppliers are offered, so the button does not
    // filter by it.
    EXPECT_EQ(2, page->m_pListPicker->GetRowCount());
    // The offscreen platform activates the picker's window; a desktop keeps the page's.
    QApplication::setActiveWindow(m_dialog.get());
    // The box must have the focus first, or there would be none to lose. The picker has to outlast
    // this step.
    page->m_editSearch->setFocus();
    QApplication::processEvents();
    ASSERT_NE(nullptr, page->m_pListPicker);
    page->m_pGrid->setFocus();
    QApplication::processEvents();
    // The pointer itself is cleared, so the picker is gone and not merely hidden.
    EXPECT_EQ(nullptr, page->m_pListPicker);
}

TEST_F(SupplierListTest, EveryColumnShowsTheStoredSupplierInSearchCodeOrder) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    using Partner = ListedPartner;
    // The last text is the amount as the list shows it: 12.345 appears as 12.35, and -7 keeps its
    // sign.
    const Partner partners[] = {
        {u"华联五金", u"0", u"张伟", u"13800001111", u"021-1", u"0.00"},
        {u"东方木业", u"12.345", u"李娜", u"", u"", u"12.35"},
        {u"北辰纸品", u"-7", u"", u"02188886666", u"021-3", u"-7.00"},
    };
    for (const Partner& p : partners) {
        const int id = AddPartner(p.name, p.opening, 2, p.contact, p.tel);
        Db().execDML(u"update Companies set Fax=? where CompanyID=?", CString(p.fax), id);
    }
    Disable(AddPartner(u"停用木业", u"3"));
    AddPartner(u"木业客户", u"4", 1);
    // Takes indices into partners: {1, 2} expects 东方木业 and 北辰纸品.
    const auto check = [&](const std::vector<int>& expected) {
        // What each row shows is what the database holds for that partner.
        const PartnerListColumns columns{{CSupplierDlg::ColCode, CSupplierDlg::ColName,
                                          CSupplierDlg::ColContact, CSupplierDlg::ColTel,
                                          CSupplierDlg::ColFax, CSupplierDlg::ColDisabled,
                                          CSupplierDlg::ColID},
                                         CSupplierDlg::ColAmount,
                                         CSupplierDlg::ColPayment,
                                         u"付款"};
        const int row = ExpectPartnerRows(
            Db(), 2, page->m_pGrid, partners, expected, columns,
            [](CSpreadGrid* grid, int col, int at) { return Shown(grid, col, at); });
        // The count must match as well, so a row too many fails even when the expected ones are
        // right.
        EXPECT_EQ(static_cast<int>(expected.size()), row);
        EXPECT_EQ(static_cast<size_t>(row), Listed(page).size());
    };
    Search(page, QString());
    check({0, 1, 2});
    // 0 + 12.345 - 7 = 5.345, shown as 5.35. The disabled supplier's 3 and the customer's 4 are
    // not in it.
    EXPECT_EQ(CString(u"5.35"), TotalShown(page));
    // A keyword of blanks reads as none; a phone or a contact finds its supplier.
    Search(page, QStringLiteral("  "));
    check({0, 1, 2});
    Search(page, QStringLiteral("8888"));
    check({2});
    Search(page, QStringLiteral("李娜"));
    check({1});
    // Hiding those owed nothing keeps the others' every column.
    Search(page, QString());
    Click(page->m_btnZeroPayable);
    // Only the zero amount goes: 北辰纸品 with -7 stays listed, so the switch does not hide negative
    // amounts.
    check({1, 2});
}
