// The account grid of the receipt and payment form driven by keys, clicks, the account
// picker's message and the row menu's commands.

#include "ListPickerDlg.h"
#include "ReceiptPaymentTestSupport.h"

#include <QScrollBar>
#include <QTableWidget>

namespace {

using Dlg = CReceiptPaymentDlg;

// Drives the account grid of an open receipt form and reads the outcome back from its cells, the
// active cell and the form's own fields. SetUp opens the form for each test, and the helpers and
// test bodies then share m_form and m_grid. Input arrives by three routes: mouse clicks through
// ClickCell, keys sent to whatever holds the focus through PressKey, and window messages in place
// of the picker or the row menu. Rows count from 1, and ClickCell and PressKey process pending
// events before they return, so a test can check the result at once.
class RecPayGridTest : public RecPayTest {
protected:
    void SetUp() override {
        RecPayTest::SetUp();
        m_form = OpenRecPay(u"收款单");
        ASSERT_NE(nullptr, m_form);
        m_grid = m_form->m_pGridAccounts;
    }

    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        // The cell must be scrolled into view before its rectangle is read, or the click could
        // land outside the visible grid.
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        // The click goes to the child widget lying over the cell's centre, with the point mapped
        // into that child's coordinates, because the rectangle is relative to the grid.
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }

    void PressKey(int key) {
        // Keys go to the focused widget rather than to the grid, since a cell's editor may have
        // taken the focus after an earlier move.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(nullptr, target);
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        QApplication::processEvents();
    }

    // The grid holds these account names from row 1 on, then empty rows.
    void ExpectAccounts(const std::vector<const char16_t*>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(QStringOf(CString(names[i])), m_grid->GetText(Dlg::ColAccount, int(i) + 1))
                << "row " << i + 1;
        }
        // The row after the last name must be empty, which catches a surplus row that the loop
        // would miss.
        EXPECT_TRUE(m_grid->GetText(Dlg::ColAccount, int(names.size()) + 1).isEmpty());
    }

    void Pick(const CString& items) {
        // The message carries only the address of the string. SendMessage returns after the form
        // has handled it, so a temporary passed by the caller lives long enough. Items are
        // separated by "~", and the fields name, bank and number inside an item by commas.
        SendMessage(m_form, WM_LISTPICKER_ACCOUNTS, 0, reinterpret_cast<LPARAM>(&items));
    }

    Dlg* m_form = nullptr;
    CSpreadGrid* m_grid = nullptr;
};

} // namespace

TEST_F(RecPayGridTest, ABankNumberKeepsOnlyItsDigits) {
    EXPECT_EQ(CString(u"12345"), Dlg::DigitsOnly(u"ab12-34x5"));
    TypeCell(m_grid, Dlg::ColBankNo, 1, QStringLiteral("ab12-34x5"));
    EXPECT_EQ(QStringLiteral("12345"), m_grid->GetText(Dlg::ColBankNo, 1));
}

TEST_F(RecPayGridTest, EnterWalksAccountBankNumberAmountAndTheNextRow) {
    m_grid->setFocus();
    m_grid->SetActiveCell(Dlg::ColAccount, 1);
    QApplication::processEvents();
    // The start is the account cell of row 1. The third Enter wraps from the amount to row 2, and
    // the fourth shows that the walk carries on there.
    const std::pair<int, int> walk[] = {
        {Dlg::ColBankNo, 1}, {Dlg::ColAmount, 1}, {Dlg::ColAccount, 2}, {Dlg::ColBankNo, 2}};
    for (const auto& [col, row] : walk) {
        PressKey(Qt::Key_Return);
        EXPECT_EQ(col, m_grid->GetActiveCol());
        EXPECT_EQ(row, m_grid->GetActiveRow());
    }
    // On the last row Enter in the amount appends a row and goes to its account cell.
    const int last = m_grid->GetMaxRows();
    m_grid->SetActiveCell(Dlg::ColAmount, last);
    QApplication::processEvents();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(last + 1, m_grid->GetMaxRows());
    EXPECT_EQ(last + 1, m_grid->GetActiveRow());
    EXPECT_EQ(Dlg::ColAccount, m_grid->GetActiveCol());
    EXPECT_EQ(last + 1, m_form->m_nHighlightRow);
}

TEST_F(RecPayGridTest, DownNeverReachesTheEmptyLastRow) {
    const int rows = m_grid->GetMaxRows();
    m_grid->setFocus();
    // With 10 rows this starts on row 8: the first Down reaches row 9, and the second skips row 10
    // and wraps to row 1 in the same column.
    m_grid->SetActiveCell(Dlg::ColAmount, rows - 2);
    QApplication::processEvents();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(rows - 1, m_grid->GetActiveRow());
    PressKey(Qt::Key_Down);
    EXPECT_EQ(1, m_grid->GetActiveRow());
    EXPECT_EQ(Dlg::ColAmount, m_grid->GetActiveCol());
    EXPECT_EQ(1, m_form->m_nHighlightRow);
}

TEST_F(RecPayGridTest, LeavingTheAccountCellLooksTheAccountUp) {
    AddAccount(u"工行", u"62220001");
    struct Case {
        const char16_t* name;
        const char16_t* bankNo;
        const char16_t* mark;
    };
    // A stored account brings its bank number and the mark 1; an unknown name leaves the number
    // empty and gets the mark 0.
    const Case cases[] = {{u"工行", u"62220001", u"1"}, {u"新账户", u"", u"0"}};
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        ClickCell(m_grid, Dlg::ColAccount, row);
        ASSERT_TRUE(m_form->m_editCell->isVisible()) << "the account editor opens on the cell";
        TypeText(m_form->m_editCell, QStringOf(CString(c.name)));
        // Clicking another cell of the same row is what leaves the account cell and so triggers
        // the look-up.
        ClickCell(m_grid, Dlg::ColAmount, row);
        EXPECT_EQ(QStringOf(CString(c.name)), m_grid->GetText(Dlg::ColAccount, row));
        EXPECT_EQ(QStringOf(CString(c.bankNo)), m_grid->GetText(Dlg::ColBankNo, row));
        EXPECT_EQ(QStringOf(CString(c.mark)), m_grid->GetText(Dlg::ColKnown, row));
        ++row;
    }
    // A known account's bank-number cell sends the user to its account cell.
    ClickCell(m_grid, Dlg::ColBankNo, 1);
    EXPECT_EQ(Dlg::ColAccount, m_grid->GetActiveCol());
}

TEST_F(RecPayGridTest, LeavingTheLastRowFilledAppendsAnEmptyRow) {
    const int last = m_grid->GetMaxRows();
    // The text has to be in place before the active cell moves, because the row is appended on
    // leaving a last row that is filled.
    m_grid->SetText(Dlg::ColAccount, last, CString(u"现金"));
    m_grid->SetActiveCell(Dlg::ColAccount, last);
    m_grid->SetActiveCell(Dlg::ColAmount, last);
    EXPECT_EQ(last + 1, m_grid->GetMaxRows());
}

TEST_F(RecPayGridTest, SeveralPickedAccountsFillRowsWithoutOverwritingOne) {
    // Empty rows: three consecutive rows from the active row.
    m_grid->SetActiveCell(Dlg::ColAccount, 2);
    // Starting from row 2, the items take rows 2, 3 and 4 and row 1 stays empty. The last item has
    // empty bank fields and still gets its row.
    Pick(u"甲,甲行,111~乙,乙行,222~丙,,");
    ExpectAccounts({u"", u"甲", u"乙", u"丙"});
    EXPECT_EQ(QStringLiteral("乙行"), m_grid->GetText(Dlg::ColBankName, 3));
    EXPECT_EQ(QStringLiteral("222"), m_grid->GetText(Dlg::ColBankNo, 3));
    EXPECT_EQ(4, m_grid->GetActiveRow()) << "on the last item's row";

    // A filled row below moves down intact.
    m_form->OnCancel();
    FillRow(m_form, 2, u"现金", u"12", u"999");
    m_grid->SetActiveCell(Dlg::ColAccount, 1);
    // Row 1 is free and takes the first item. Row 2 is occupied, so 现金 is pushed down two rows to
    // row 4 with its number and amount.
    Pick(u"甲,甲行,111~乙,乙行,222~丙,丙行,333");
    ExpectAccounts({u"甲", u"乙", u"丙", u"现金"});
    EXPECT_EQ(QStringLiteral("999"), m_grid->GetText(Dlg::ColBankNo, 4));
    EXPECT_EQ(QStringLiteral("12"), m_grid->GetText(Dlg::ColAmount, 4).left(2));

    // Near the end the grid grows, and an empty row still follows.
    m_form->OnCancel();
    const int last = m_grid->GetMaxRows();
    m_grid->SetActiveCell(Dlg::ColAccount, last - 1);
    // Items may also be bare names. With 10 rows they fill rows 9, 10 and 11, and row 12 is added
    // as the empty one.
    Pick(u"甲~乙~丙");
    EXPECT_EQ(last + 2, m_grid->GetMaxRows());
    EXPECT_EQ(QStringLiteral("丙"), m_grid->GetText(Dlg::ColAccount, last + 1));
    EXPECT_TRUE(m_grid->GetText(Dlg::ColAccount, last + 2).isEmpty());
}

TEST_F(RecPayGridTest, RowCommandsMoveWholeRowsWithTheirMarksAndTheTotalFollows) {
    struct Case {
        UINT command;
        std::vector<const char16_t*> accounts;
        const char* total;
    };
    // The rows hold the amounts 1 to 4, together 10. Inserting adds nothing, copying row 2 appends
    // another 2 to make 12, and deleting or clearing row 2 leaves 8. Deleting closes the gap,
    // while clearing keeps an empty row.
    const Case cases[] = {
        {Dlg::ID_ROW_INSERT, {u"A", u"", u"B", u"C", u"D"}, "10.00"},
        {Dlg::ID_ROW_COPY, {u"A", u"B", u"C", u"D", u"B"}, "12.00"},
        {Dlg::ID_ROW_DELETE, {u"A", u"C", u"D"}, "8.00"},
        {Dlg::ID_ROW_CLEAR, {u"A", u"", u"C", u"D"}, "8.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_form->OnCancel();
        // Away from the account cells, so that no look-up re-marks the rows.
        m_grid->SetActiveCell(Dlg::ColRowNo, 10);
        const char16_t* names[] = {u"A", u"B", u"C", u"D"};
        for (int row = 1; row <= 4; ++row) {
            FillRow(m_form, row, names[row - 1], CString(std::to_string(row)));
            // Odd rows are marked 1 and even rows 0, so a mark left behind by its moving row shows
            // up as a mismatch.
            m_grid->SetText(Dlg::ColKnown, row, CString(row % 2 ? u"1" : u"0"));
        }
        // The row the menu would have been opened on is set directly, and the command message then
        // acts on it.
        m_form->m_nMenuRow = 2;
        SendMessage(m_form, WM_COMMAND, c.command, 0);
        for (size_t i = 0; i < c.accounts.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const CString name = c.accounts[i];
            EXPECT_EQ(QStringOf(name), m_grid->GetText(Dlg::ColAccount, int(i) + 1));
            if (!name.IsEmpty()) {
                // The letter gives the row the account started in: C is row 3, so its amount must
                // begin with 3 and its mark be 1 wherever it has moved.
                const int original = name[0] - u'A' + 1;
                EXPECT_EQ(QString::number(original),
                          m_grid->GetText(Dlg::ColAmount, int(i) + 1).left(1));
                EXPECT_EQ(QStringLiteral("%1").arg(original % 2),
                          m_grid->GetText(Dlg::ColKnown, int(i) + 1));
            }
        }
        EXPECT_EQ(QString::fromUtf8(c.total), m_form->m_pGridTotal->GetText(4, 1));
        EXPECT_EQ(4, m_grid->GetActiveRow()) << "the menu row + 2";
    }
}

TEST_F(RecPayGridTest, TheTotalSumsTheAmountsRoundedToTheMoneyDecimals) {
    // At two decimals 1.005 counts as 1.01 and 2.004 as 2.00; less 0.50 that makes 2.51. Cutting
    // the surplus digits off would give 2.50.
    FillRow(m_form, 1, u"A", u"1.005");
    FillRow(m_form, 2, u"B", u"2.004");
    FillRow(m_form, 3, u"C", u"-0.5");
    m_form->CalcTotal();
    EXPECT_EQ(QStringLiteral("2.51"), m_form->m_pGridTotal->GetText(4, 1));
}

TEST_F(RecPayGridTest, AnAccountTypedInTheEditorIsPickedWithEnter) {
    AddAccount(u"工商银行", u"62220001");
    ClickCell(m_grid, Dlg::ColAccount, 1);
    ASSERT_TRUE(m_form->m_editCell->isVisible());
    // Only the first half of the stored name is typed, so the full name checked below can come
    // only from the picker.
    TypeText(m_form->m_editCell, QStringLiteral("工商"));
    ASSERT_NE(nullptr, m_form->m_pAccountPicker);
    ASSERT_TRUE(m_form->m_pAccountPicker->isVisible()) << "the picker follows the typed text";
    QTest::keyClick(m_form->m_editCell, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("工商银行"), m_grid->GetText(Dlg::ColAccount, 1));
    EXPECT_EQ(QStringLiteral("62220001"), m_grid->GetText(Dlg::ColBankNo, 1));
    EXPECT_FALSE(m_form->m_editCell->isVisible());
    EXPECT_EQ(0, Count(u"select count(*) from Account where ProjectType=2"))
        << "Enter took the account; it did not save";
}

// The "…" cell of a row opens the account picker under it and keeps it open, every account
// listed without a scroll bar, whichever row and however many accounts.
TEST_F(RecPayGridTest, TheAccountButtonOpensThePickerWithEveryAccount) {
    const struct {
        const char16_t* name;
        const char16_t* number;
    } accounts[] = {{u"工商银行", u"62220001"},
                    {u"农业银行", u"62220002"},
                    {u"建设银行", u"62220003"},
                    {u"招商银行", u"62220004"}};
    int added = 0;
    for (const auto& account : accounts) {
        AddAccount(account.name, account.number);
        ++added;
        // Each list length is tried on two rows, so that both the picker's height and its position
        // vary.
        for (const int row : {1, 3}) {
            SCOPED_TRACE(std::to_string(added) + " accounts, row " + std::to_string(row));
            ClickCell(m_grid, Dlg::ColAccountBtn, row);
            // A further round of events gives a picker that closes again right after opening the
            // chance to do so before it is checked.
            QApplication::processEvents();
            CListPickerDlg* picker = m_form->m_pAccountPicker;
            ASSERT_NE(nullptr, picker);
            EXPECT_TRUE(picker->isVisible());
            auto* list = picker->findChild<QTableWidget*>();
            ASSERT_NE(nullptr, list);
            // 现金 and the accounts added.
            EXPECT_EQ(added + 1, list->rowCount());
            EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            // A hidden scroll bar alone would not prove that all rows fit, so the visible height
            // is compared with the rows' total height.
            EXPECT_GE(list->viewport()->height(), list->rowCount() * list->rowHeight(0));
            EXPECT_EQ(Dlg::ColAccount, m_grid->GetActiveCol());
            EXPECT_EQ(row, m_grid->GetActiveRow());
            // Hiding the picker makes the visibility check of the next round depend on a new
            // opening.
            picker->hide();
        }
    }
}
