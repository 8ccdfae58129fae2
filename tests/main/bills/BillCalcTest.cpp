// Line calculation as the user types: quantity, price and amount in shown and base units,
// returns turned negative, the totals and the money fields they reset, and what leaving
// an empty code or name cell does to a line.

#include "BillsTestSupport.h"
#include "NumberEdit.h"
#include "SkinEdit.h"

namespace {

// Runs each test on a logged-in main window that is really on screen. A test opens a form with
// Form, types into line cells with Type, and then reads the results back from the lines grid, the
// totals grid and the header fields, so the checks cover what leaving a cell sets off, not a
// calculation function called alone.
class BillCalcTest : public BillsTest {
protected:
    // The base SetUp comes first because m_dialog is used right after it. A failed ASSERT here
    // makes GoogleTest skip the test body, so no test runs without a login or a visible window.
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    // ASSERT macros need a function returning void, so this one can only report a null form and
    // still return it. Callers repeat the check with ASSERT_NE before they use the pointer.
    CBillEditDlg* Form(const CString& page) {
        CBillEditDlg* form = OpenForm(page);
        EXPECT_NE(nullptr, form);
        return form;
    }

    void Type(CBillEditDlg* form, int col, int row, const QString& text) {
        TypeCell(form->m_pGridLines, col, row, text);
    }

    // The totals grid keeps its sums in row 1 under the same column numbers as the lines grid, so
    // a column index of the form fits both grids.
    static QString Total(CBillEditDlg* form, int col) {
        return form->m_pGridTotal->GetText(col, 1);
    }
};

} // namespace

TEST_F(BillCalcTest, LineFiguresFollowWhatIsTyped) {
    // The order of the steps counts, because each typed cell recalculates the line from what is
    // already there: quantity 2 and then amount 30 gives the price 30 / 2 = 15.00.
    struct Step {
        char what; // q quantity, p price, a amount
        const char* text;
    };
    // The first three results are in the shown unit, the last two in the base unit. The base
    // quantity is the shown one times the coefficient and the base price is the shown one divided
    // by it: with 12, -3 becomes -36.00 and 10 becomes 0.83.
    struct Case {
        const char* name;
        bool returnBill;
        const char16_t* coefficient; // null: the cell stays empty
        std::vector<Step> steps;
        const char* quantity;
        const char* price;
        const char* amount;
        const char* baseQuantity;
        const char* basePrice;
    };
    // On a return the quantity and amount turn negative while the price stays positive. On a
    // normal bill a negative amount does the same to the quantity: 5 with -50 becomes -5 at 10.00.
    // Without a quantity there is nothing to divide by, so the price stays 0.00 and the typed
    // amount of 20.00 is kept.
    const Case cases[] = {
        {"a return of 3 x 10",
         true,
         nullptr,
         {{'q', "3"}, {'p', "10"}},
         "-3.00",
         "10.00",
         "-30.00",
         "-3.00",
         "10.00"},
        {"a return in a unit of 12",
         true,
         u"12",
         {{'q', "3"}, {'p', "10"}},
         "-3.00",
         "10.00",
         "-30.00",
         "-36.00",
         "0.83"},
        {"a return typed as an amount",
         true,
         nullptr,
         {{'q', "2"}, {'a', "30"}},
         "-2.00",
         "15.00",
         "-30.00",
         "-2.00",
         "15.00"},
        {"normal 5 with amount -50",
         false,
         nullptr,
         {{'q', "5"}, {'a', "-50"}},
         "-5.00",
         "10.00",
         "-50.00",
         "-5.00",
         "10.00"},
        {"an amount without quantity",
         false,
         nullptr,
         {{'a', "20"}},
         "0.00",
         "0.00",
         "20.00",
         "0.00",
         "0.00"},
        {"an empty coefficient",
         false,
         nullptr,
         {{'q', "4"}, {'p', "2.5"}},
         "4.00",
         "2.50",
         "10.00",
         "4.00",
         "2.50"},
        {"5 x 2.00",
         false,
         u"1",
         {{'q', "5"}, {'p', "2.00"}},
         "5.00",
         "2.00",
         "10.00",
         "5.00",
         "2.00"},
        {"a coefficient of 0 counts as 1",
         false,
         u"0",
         {{'q', "6"}, {'p', "3"}},
         "6.00",
         "3.00",
         "18.00",
         "6.00",
         "3.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillEditDlg* form = Form(u"销售单");
        ASSERT_NE(nullptr, form);
        // View 2 with the id -1 puts a blank bill on the form, so row 1 carries nothing over from
        // the case before.
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
        // The return radio button is switched with the header fields; the kind is what counts.
        form->m_strBillType = c.returnBill ? u"2" : u"1";
        CSpreadGrid* grid = form->m_pGridLines;
        Type(form, form->m_nColName, 1, QStringLiteral("铅笔"));
        // The coefficient goes into the cell directly and before the steps, so the figures typed
        // next are converted with it.
        grid->SetText(form->m_nColCoeff, 1, c.coefficient ? CString(c.coefficient) : CString());
        for (const Step& step : c.steps) {
            // Any letter other than q and p selects the amount column, so a mistyped step letter
            // would type into the amount without a warning.
            const int col = step.what == 'q'   ? form->m_nColShowCount
                            : step.what == 'p' ? form->m_nColShowPrice
                                               : form->m_nColAmount;
            Type(form, col, 1, QString::fromUtf8(step.text));
        }
        EXPECT_EQ(QString::fromUtf8(c.quantity), grid->GetText(form->m_nColShowCount, 1));
        EXPECT_EQ(QString::fromUtf8(c.price), grid->GetText(form->m_nColShowPrice, 1));
        EXPECT_EQ(QString::fromUtf8(c.amount), grid->GetText(form->m_nColAmount, 1));
        EXPECT_EQ(QString::fromUtf8(c.baseQuantity), grid->GetText(form->m_nColCount, 1));
        EXPECT_EQ(QString::fromUtf8(c.basePrice), grid->GetText(form->m_nColPrice, 1));
        // The bill has a single line, so its total must equal the amount of that line, sign
        // included.
        EXPECT_EQ(QString::fromUtf8(c.amount), Total(form, form->m_nColAmount));
        EXPECT_TRUE(form->m_bModified);
        EXPECT_FALSE(form->m_bLineEdited);
    }
}

// A changed total of 4 x 5 = 20.00 is written to the amount due and puts the rate back to 100. The
// paid field follows the total on a walk-in sale and becomes 0 for a named customer or on a
// purchase.
TEST_F(BillCalcTest, TotalsResetTheMoneyFieldsForWhoPays) {
    struct Case {
        const char16_t* page;
        const char16_t* partner; // null: left on its hint
        const char* paid;
    };
    // A partner field on its hint, an emptied one and the two general customer names all count as
    // walk-in. On a purchase nothing is filled in as paid, not even for the general supplier
    // 零散供应商.
    const Case cases[] = {
        {u"销售单", nullptr, "20.00"},     {u"销售单", u"", "20.00"},
        {u"销售单", u"零售客户", "20.00"}, {u"销售单", u"批发客户", "20.00"},
        {u"销售单", u"华联超市", "0"},     {u"进货单", nullptr, "0"},
        {u"进货单", u"零散供应商", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.page).ToUtf8() + " " +
                     (c.partner ? CString(c.partner).ToUtf8() : std::string("hint")));
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
        if (c.partner != nullptr) {
            form->m_editPartner->setText(QStringOf(CString(c.partner)));
        }
        // The rate starts at 90 so that finding 100 later proves a reset; an untouched field could
        // hold 100 anyway.
        form->m_editDiscountRate->SetValueText(u"90");
        Type(form, form->m_nColName, 1, QStringLiteral("订书机"));
        Type(form, form->m_nColShowCount, 1, QStringLiteral("4"));
        Type(form, form->m_nColShowPrice, 1, QStringLiteral("5"));
        EXPECT_EQ(QStringLiteral("20.00"), form->m_editDiscountAmount->text());
        EXPECT_EQ(QStringLiteral("100"), form->m_editDiscountRate->text());
        EXPECT_EQ(QString::fromUtf8(c.paid), form->m_editPaid->text());

        // A remark changes no total, so what the user set stays.
        form->m_editPaid->SetValueText(u"7.00");
        form->m_editDiscountRate->SetValueText(u"95");
        // Leaving this cell must not copy the 20.00 over the 7.00 or put the 95 back to 100.
        Type(form, form->m_nColRemark, 1, QStringLiteral("送货上门"));
        EXPECT_EQ(QStringLiteral("7.00"), form->m_editPaid->text());
        EXPECT_EQ(QStringLiteral("95"), form->m_editDiscountRate->text());
    }
}

// The three parts share one bill and build on each other: the 6.00 of row 1 has to survive what
// happens on rows 2 and 3.
TEST_F(BillCalcTest, EmptyCodeAndNameCells) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    // The code column has to be visible, since the test types into its cells.
    ASSERT_TRUE(form->m_pGridLines->GetColWidth(form->m_nColCode) > 0);
    CSpreadGrid* grid = form->m_pGridLines;

    // A name typed without a stored product keeps its line when the empty code is left.
    Type(form, form->m_nColName, 1, QStringLiteral("新到的货"));
    Type(form, form->m_nColShowCount, 1, QStringLiteral("2"));
    Type(form, form->m_nColShowPrice, 1, QStringLiteral("3"));
    // The empty product id is the precondition here: it marks the name as free text with no stored
    // product behind it, the case in which an empty code must not wipe the line.
    ASSERT_TRUE(grid->GetText(form->m_nColID, 1).isEmpty());
    Type(form, form->m_nColCode, 1, QString());
    EXPECT_EQ(QStringLiteral("新到的货"), grid->GetText(form->m_nColName, 1));
    EXPECT_EQ(QStringLiteral("6.00"), grid->GetText(form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("6.00"), Total(form, form->m_nColAmount));

    // A second line, then its name deleted: its figures go and the totals drop them.
    Type(form, form->m_nColName, 2, QStringLiteral("橡皮"));
    Type(form, form->m_nColShowCount, 2, QStringLiteral("1"));
    Type(form, form->m_nColShowPrice, 2, QStringLiteral("4"));
    EXPECT_EQ(QStringLiteral("10.00"), Total(form, form->m_nColAmount));
    Type(form, form->m_nColName, 2, QString());
    // Shown and base figures alike must become empty text, not 0.00. The total then falls from
    // 6.00 + 4.00 = 10.00 back to 6.00.
    for (int col : {form->m_nColShowCount, form->m_nColShowPrice, form->m_nColAmount,
                    form->m_nColCount, form->m_nColPrice}) {
        EXPECT_TRUE(grid->GetText(col, 2).isEmpty()) << col;
    }
    EXPECT_EQ(QStringLiteral("6.00"), Total(form, form->m_nColAmount));
    EXPECT_EQ(QStringLiteral("2.00"), Total(form, form->m_nColShowCount));

    // Figures left on a line without code, product and name go when its code is left.
    grid->SetText(form->m_nColCount, 3, CString(u"9"));
    grid->SetText(form->m_nColShowUnit, 3, CString(u"箱"));
    Type(form, form->m_nColCode, 3, QString());
    EXPECT_TRUE(grid->GetText(form->m_nColCount, 3).isEmpty());
    EXPECT_TRUE(grid->GetText(form->m_nColShowUnit, 3).isEmpty());
    // The coefficient is not emptied like the other cells but goes back to 1, the factor that
    // leaves a quantity and price unchanged.
    EXPECT_EQ(QStringLiteral("1.000000"), grid->GetText(form->m_nColCoeff, 3));
}

TEST_F(BillCalcTest, ANameOnTheLastRowAddsARow) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    // The row count is read before typing, because naming the last row makes the grid grow by one.
    const int rows = grid->GetMaxRows();
    Type(form, form->m_nColName, rows, QStringLiteral("最后一行"));
    EXPECT_EQ(rows + 1, grid->GetMaxRows());
    EXPECT_TRUE(grid->GetText(form->m_nColName, rows + 1).isEmpty());
    // The highlight follows the cursor: its "…" cells are on the active line only.
    grid->SetActiveCell(form->m_nColName, 2);
    // The highlight is refreshed by a direct call, so the checks below do not depend on when the
    // form would do it by itself.
    form->HighlightRow();
    EXPECT_EQ(QStringLiteral("…"), grid->GetText(form->m_nColNameBtn, 2));
    EXPECT_TRUE(grid->GetText(form->m_nColNameBtn, rows).isEmpty());
    EXPECT_EQ(CSpreadGrid::ColorFromRef(0xFFEBE1), grid->GetBackColor(form->m_nColName, 2));
    EXPECT_EQ(CSpreadGrid::ColorFromRef(0xFFFFFF), grid->GetBackColor(form->m_nColName, rows));
}
