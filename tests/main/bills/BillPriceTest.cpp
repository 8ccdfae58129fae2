// A product typed into a line: the price by kind and partner, the conversion to another
// unit and back, a product typed again, a new name, a code resolved to its product, the
// warning of a sale below the purchase price, and look-ups that fail in the database.

#include "BillLinesTestSupport.h"
#include "MsgBoxDlg.h"
#include "NumberEdit.h"
#include "PickerList.h"

namespace {

// Every balloon asked for.
class TipLog {
public:
    // SetTipHook returns the hook that was in place, kept here for the destructor. The new hook
    // captures this object's address, so the log must stay where it is while the hook is set.
    TipLog() {
        m_previous = CPPToolTip::SetTipHook([this](const TipRequest& r) { tips.push_back(r); });
    }
    // Puts the earlier hook back, so a balloon asked for after the test's scope ends can't write
    // into a destroyed vector. Nested logs unwind in reverse order.
    ~TipLog() { CPPToolTip::SetTipHook(std::move(m_previous)); }
    std::vector<TipRequest> tips;

private:
    CPPToolTip::TipHook m_previous;
};

class BillPriceTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        // Purchase price 8, retail 12 and wholesale 10 all differ, so the price in a cell tells
        // which one was taken. The last figure is the stock, 5.
        m_pencil = AddProduct({u"铅笔", u"QB", u"支", 8, 12, 10, u"", 0, 5});
        AddProduct({u"橡皮", u"XP", u"块", 1, 2, 1.5});
        // The one product here with a second unit: a 箱 holds 12 瓶.
        AddProduct({u"可乐", u"KL", u"瓶", 2, 3, 2.5, u"箱", 12});
        AddCustomer(u"张三");
        AddCustomer(u"李四");
        // 李四 gets no such price, so both branches are covered: 张三 pays his own 9.50, 李四 falls back
        // to the wholesale 10.00.
        SetCustomerPrice(u"张三", u"铅笔", u"支", u"9.5");
    }

    static QString Text(CBillEditDlg* form, int col, int row) {
        return form->m_pGridLines->GetText(col, row);
    }
    static double Figure(CBillEditDlg* form, int col, int row) {
        return form->m_pGridLines->GetText(col, row).toDouble();
    }

    // The row id AddProduct returned; the hidden ID cell of a line has to show it once the name is
    // resolved.
    int m_pencil = 0;
};

} // namespace

TEST_F(BillPriceTest, ThePriceFollowsTheKindAndThePartner) {
    struct Case {
        const char* name;
        const char16_t* page;
        const char16_t* partner; // null: the hint stays
        const char* price;
    };
    // An empty partner and the hint must both give the retail price: the hint is display text, not
    // a customer's name. Purchases take 8.00 even for 张三, whose own price counts for sales.
    const Case cases[] = {
        {"sale, no partner", u"销售单", u"", "12.00"},
        {"sale, the hint", u"销售单", nullptr, "12.00"},
        {"sale, 零售客户", u"销售单", u"零售客户", "12.00"},
        {"sale, 批发客户", u"销售单", u"批发客户", "10.00"},
        {"sale, a customer with an own price", u"销售单", u"张三", "9.50"},
        {"sale, a customer without one", u"销售单", u"李四", "10.00"},
        {"purchase", u"进货单", u"张三", "8.00"},
        {"purchase, no partner", u"进货单", u"", "8.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        form->OnBtnClear();
        QApplication::processEvents();
        if (c.partner != nullptr) {
            form->m_editPartner->setText(QStringOf(CString(c.partner)));
        } else {
            // Writes the hint into the field as real text, as the form shows it while nobody has
            // been chosen.
            form->m_editPartner->setText(QStringOf(form->m_strPartnerHint));
        }
        // The partner has to be in its field by now, because typing the name is what proposes the
        // price.
        TypeCell(form->m_pGridLines, form->m_nColName, 1, QStringLiteral("铅笔"));
        // With quantity 1 in the base unit, shown price, base price and amount are the same
        // figure, so one expected string serves all three and the total.
        EXPECT_EQ(QString::fromUtf8(c.price), Text(form, form->m_nColShowPrice, 1));
        EXPECT_EQ(QString::fromUtf8(c.price), Text(form, form->m_nColPrice, 1));
        EXPECT_EQ(QString::fromUtf8(c.price), Text(form, form->m_nColAmount, 1));
        EXPECT_EQ(QStringLiteral("支"), Text(form, form->m_nColShowUnit, 1));
        EXPECT_EQ(QStringLiteral("支"), Text(form, form->m_nColUnit, 1));
        EXPECT_EQ(1.0, Figure(form, form->m_nColShowCount, 1));
        EXPECT_EQ(QString::number(m_pencil), Text(form, form->m_nColID, 1));
        EXPECT_EQ(QStringLiteral("QB"), Text(form, form->m_nColCode, 1));
        // The purchase price is carried along whatever price is proposed; the warning for cheap
        // sales needs it to compare with.
        EXPECT_EQ(8.0, Figure(form, form->m_nColInPrice, 1));
        EXPECT_EQ(5.0, Figure(form, form->m_nColCurStock, 1));
        EXPECT_EQ(QString::fromUtf8(c.price), form->m_pGridTotal->GetText(form->m_nColAmount, 1));
    }
}

// The typed quantity stays 2 through every change of unit, while the figures around it are scaled
// by the coefficient.
TEST_F(BillPriceTest, AUnitOf12ScalesTheLineAndTheBaseUnitTakesItBack) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("可乐"));
    TypeCell(grid, form->m_nColShowCount, 1, QStringLiteral("2"));
    ASSERT_EQ(QStringLiteral("6.00"), Text(form, form->m_nColAmount, 1));

    struct Step {
        const char16_t* unit;
        double coefficient, baseCount, basePrice, shownPrice, amount, inPrice;
    };
    // For 箱: base count 2 x 12 = 24, shown price 3 x 12 = 36, amount 2 x 36 = 72, purchase price 2
    // x 12 = 24, and the base price stays 3. Going back to 瓶 must restore the first figures
    // exactly, and the second 箱 shows that nothing is multiplied twice.
    const Step steps[] = {
        {u"箱", 12, 24, 3, 36, 72, 24},
        {u"瓶", 1, 2, 3, 3, 6, 2},
        {u"箱", 12, 24, 3, 36, 72, 24},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(CString(s.unit).ToUtf8());
        // A stored product's units come from the picker under the unit button.
        ClickIntoCell(grid, form->m_nColUnitBtn, 1);
        CUnitSelectDlg* units = form->m_pUnitSelectDlg;
        ASSERT_NE(nullptr, units);
        ASSERT_TRUE(units->isVisible());
        // Stays -1 when the unit is not offered, which stops the test below before a click on an
        // invalid index.
        int unitRow = -1;
        for (int r = 0; r < units->GetCount(); ++r) {
            if (units->RowText(r) == CString(s.unit)) {
                unitRow = r;
            }
        }
        ASSERT_GE(unitRow, 0);
        CPickerList* list = units->List();
        // visualRect is in viewport coordinates and the viewport receives the mouse events, so the
        // click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(unitRow, 1)).center());
        QApplication::processEvents();
        EXPECT_FALSE(units->isVisible());
        EXPECT_EQ(QStringOf(CString(s.unit)), Text(form, form->m_nColShowUnit, 1));
        EXPECT_EQ(form->m_nColShowCount, grid->GetActiveCol());
        EXPECT_DOUBLE_EQ(s.coefficient, Figure(form, form->m_nColCoeff, 1));
        EXPECT_DOUBLE_EQ(s.baseCount, Figure(form, form->m_nColCount, 1));
        EXPECT_DOUBLE_EQ(s.basePrice, Figure(form, form->m_nColPrice, 1));
        EXPECT_DOUBLE_EQ(s.shownPrice, Figure(form, form->m_nColShowPrice, 1));
        EXPECT_DOUBLE_EQ(s.amount, Figure(form, form->m_nColAmount, 1));
        EXPECT_DOUBLE_EQ(s.inPrice, Figure(form, form->m_nColInPrice, 1));
        EXPECT_DOUBLE_EQ(s.amount, form->m_pGridTotal->GetText(form->m_nColAmount, 1).toDouble());
    }
    // Stored as typed: 2 boxes are 24 bottles at 3.00.
    form->m_editAccount->setText(QStringLiteral("现金"));
    ASSERT_TRUE(form->DoSave(TRUE));
    // The items table keeps the base count, not the 2 shown in the grid. Converting to a number
    // makes the check independent of how the database formats it.
    EXPECT_EQ(24.0, _wtof(Db().execScalarStr(u"select ItemCount from SaleBillItems")));
}

TEST_F(BillPriceTest, TheSameProductAgainChangesNothingAndANewNameStartsTheLineOver) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("铅笔"));
    TypeCell(grid, form->m_nColShowCount, 1, QStringLiteral("5"));
    // Overrides the proposed 12.00, so a later look-up that wrongly ran again would be visible.
    TypeCell(grid, form->m_nColShowPrice, 1, QStringLiteral("15"));
    ASSERT_EQ(QStringLiteral("75.00"), Text(form, form->m_nColAmount, 1));

    // A fresh proposal here would bring back 12.00 and an amount of 60.00; the typed price and 5 x
    // 15 = 75.00 must survive.
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("铅笔"));
    EXPECT_EQ(QStringLiteral("15.00"), Text(form, form->m_nColShowPrice, 1));
    EXPECT_EQ(QStringLiteral("75.00"), Text(form, form->m_nColAmount, 1));

    // Another stored product keeps the quantity: 5 x 2.00.
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("橡皮"));
    EXPECT_EQ(QStringLiteral("2.00"), Text(form, form->m_nColShowPrice, 1));
    EXPECT_EQ(5.0, Figure(form, form->m_nColShowCount, 1));
    EXPECT_EQ(QStringLiteral("10.00"), Text(form, form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("XP"), Text(form, form->m_nColCode, 1));

    // A new name on that line: quantity 1, no unit, code, price or product.
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("新到的货"));
    EXPECT_EQ(1.0, Figure(form, form->m_nColShowCount, 1));
    for (int col : {form->m_nColShowPrice, form->m_nColPrice, form->m_nColCode,
                    form->m_nColShowUnit, form->m_nColID, form->m_nColInPrice}) {
        EXPECT_TRUE(Text(form, col, 1).isEmpty()) << col;
    }
    EXPECT_EQ(0.0, form->m_pGridTotal->GetText(form->m_nColAmount, 1).toDouble());

    // On an empty line a new name brings no quantity, price or product.
    TypeCell(grid, form->m_nColName, 2, QStringLiteral("另一个新货"));
    EXPECT_EQ(0.0, Figure(form, form->m_nColShowCount, 2));
    for (int col : {form->m_nColShowPrice, form->m_nColPrice, form->m_nColID}) {
        EXPECT_TRUE(Text(form, col, 2).isEmpty()) << col;
    }
}

TEST_F(BillPriceTest, ACodeBringsItsProductAndAnUnknownCodeIsToldAtTheCell) {
    // Set before the form is fetched; with this switch on, a new line starts in the code column.
    m_dialog->m_bProdCode = TRUE;
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    TypeCell(grid, form->m_nColCode, 1, QStringLiteral("QB"));
    EXPECT_EQ(QStringLiteral("铅笔"), Text(form, form->m_nColName, 1));
    EXPECT_EQ(QStringLiteral("12.00"), Text(form, form->m_nColShowPrice, 1));

    // Created after the known code was typed, so the count starts with the unknown one.
    TipLog log;
    TypeCell(grid, form->m_nColCode, 1, QStringLiteral("ZZ9"));
    ASSERT_EQ(1u, log.tips.size());
    EXPECT_EQ(CString(u"该货品代码没有对应的货品，请修改货品代码\r\n"
                      u"或在品名规格字段直接录入以新增该货品！  \r\n"),
              log.tips[0].text);
    const QRect cell = grid->GetCellRect(form->m_nColCode, 1);
    // The balloon points 25 pixels left of and 10 above the cell's bottom right corner, converted
    // from grid to screen coordinates.
    EXPECT_EQ(grid->mapToGlobal(QPoint(cell.right() - 25, cell.bottom() - 10)), log.tips[0].point);
    // The wrong code stays for the user to correct, but the product it replaced is removed, so the
    // line can't pair ZZ9 with 铅笔.
    EXPECT_EQ(QStringLiteral("ZZ9"), Text(form, form->m_nColCode, 1));
    for (int col : {form->m_nColName, form->m_nColID, form->m_nColShowPrice, form->m_nColUnit}) {
        EXPECT_TRUE(Text(form, col, 1).isEmpty()) << col;
    }
    // A new code on a line without a product is left as typed, silently.
    TypeCell(grid, form->m_nColCode, 2, QStringLiteral("NEW1"));
    EXPECT_EQ(1u, log.tips.size());
    EXPECT_EQ(QStringLiteral("NEW1"), Text(form, form->m_nColCode, 2));
}

TEST_F(BillPriceTest, ASaleBelowThePurchasePriceIsBlueAndAskedAboutOnce) {
    m_dialog->m_bCheckPrice = TRUE;
    // The value is a COLORREF, with blue in the high byte, hence 0xFF0000 for blue and not red.
    const QColor blue = CSpreadGrid::ColorFromRef(0xFF0000);
    for (const char16_t* page : {u"销售单", u"进货单"}) {
        SCOPED_TRACE(CString(page).ToUtf8());
        const bool sale = CString(page) == u"销售单";
        CBillEditDlg* form = Form(page);
        ASSERT_NE(nullptr, form);
        CSpreadGrid* grid = form->m_pGridLines;
        form->m_editPartner->setText(QStringLiteral("张三"));
        TypeCell(grid, form->m_nColName, 1, QStringLiteral("橡皮"));
        TypeCell(grid, form->m_nColName, 2, QStringLiteral("铅笔"));
        TypeCell(grid, form->m_nColShowPrice, 2, QStringLiteral("7"));
        TypeCell(grid, form->m_nColName, 3, QStringLiteral("铅笔"));
        TypeCell(grid, form->m_nColShowPrice, 3, QStringLiteral("6"));
        TypeCell(grid, form->m_nColName, 4, QStringLiteral("橡皮"));
        EXPECT_EQ(sale, grid->GetForeColor(form->m_nColShowPrice, 2) == blue);
        EXPECT_EQ(sale, grid->GetForeColor(form->m_nColShowPrice, 3) == blue);
        EXPECT_NE(blue, grid->GetForeColor(form->m_nColShowPrice, 1));

        const CString table = sale ? u"SaleBills" : u"PurBills";
        const int before = Bills(table);
        {
            // Cancel answers the question: the sale is not stored and the cursor goes to the first
            // cheap line, 2, not 3. Two cheap lines still give one box. A purchase is stored
            // without asking.
            CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
            EXPECT_EQ(!sale, form->DoSave(TRUE) != FALSE);
            if (sale) {
                ASSERT_EQ(1u, boxes.Calls().size());
                EXPECT_EQ(CString(u"Lumaro提示"), boxes.Calls()[0].caption);
                EXPECT_EQ(CString(u"单价异常,是否继续并保存单据？"), boxes.Calls()[0].text);
                EXPECT_EQ(before, Bills(table));
                EXPECT_EQ(form->m_nColShowPrice, grid->GetActiveCol());
                EXPECT_EQ(2, grid->GetActiveRow());
            } else {
                EXPECT_TRUE(boxes.Calls().empty());
                EXPECT_EQ(before + 1, Bills(table));
            }
        }
        // The refusal is not remembered: saving again asks once more, and OK then stores the bill.
        if (sale) {
            CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
            EXPECT_TRUE(form->DoSave(TRUE));
            EXPECT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(before + 1, Bills(table));
        }
    }
}

TEST_F(BillPriceTest, ALookUpThatFailsInTheDatabaseIsLoggedAndProposesNothing) {
    m_dialog->m_bProdCode = TRUE;
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    // A named customer sends the price through the customer-price look-up, the one about to fail.
    form->m_editPartner->setText(QStringLiteral("张三"));
    // The customer-price look-ups join this table.
    Db().execDML(u"alter table CompPrice rename to CompPriceGone");
    LogWatch log;
    TypeCell(form->m_pGridLines, form->m_nColName, 1, QStringLiteral("铅笔"));
    EXPECT_TRUE(log.Logged(u"GetCustProductByProdName"));
    // Neither price nor product is filled in, not even the general price, while the typed name
    // stays in its cell.
    EXPECT_TRUE(Text(form, form->m_nColShowPrice, 1).isEmpty());
    EXPECT_TRUE(Text(form, form->m_nColID, 1).isEmpty());
    EXPECT_EQ(QStringLiteral("铅笔"), Text(form, form->m_nColName, 1));

    // Now the look-up by code fails as well; the form has to log it and stay open.
    Db().execDML(u"alter table Products rename to ProductsGone");
    TypeCell(form->m_pGridLines, form->m_nColCode, 2, QStringLiteral("XP"));
    EXPECT_TRUE(log.Logged(u"GetProductByCode"));
    EXPECT_TRUE(form->isVisible());
}
