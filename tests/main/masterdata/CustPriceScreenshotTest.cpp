// The customer price page as the user sees it: the list and both entry views.

#include "CustPriceTestSupport.h"

#include "ListPickerDlg.h"
#include "UnitSelectDlg.h"

namespace {

class CustPriceScreenshotTest : public CustPriceTest {};

} // namespace

TEST_F(CustPriceScreenshotTest, ListAndEntryViews) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"华联五金批发部");
    Customer(u"东方木业");
    Product(u"不锈钢水管 4分", 12.5, 10, true);
    Product(u"铜芯龙头", 58, 45);
    StorePrice(u"华联五金批发部", u"不锈钢水管 4分", u"个", u"9.8");
    StorePrice(u"华联五金批发部", u"不锈钢水管 4分", u"箱", u"110");
    StorePrice(u"东方木业", u"铜芯龙头", u"个", u"43.5");
    Click(page->m_btnFind);
    Flush();
    SaveShot(page, "custprice_list.png");
    // The filter bar's row stays inside the page and above the views.
    EXPECT_GE(page->m_editPartner->x(), page->m_btnTitle->geometry().right());
    EXPECT_LE(page->m_btnFind->geometry().right(), page->width());
    EXPECT_LE(page->m_btnExport->geometry().bottom(), page->m_pListDlg->y());

    ClickCell(page->m_pListDlg->m_pGrid, CCustPriceListDlg::ColEdit, 1);
    Flush();
    SaveShot(page, "custprice_by_partner.png");
    // A key in the unit cell's "…" opens the unit picker under the unit.
    CSpreadGrid* grid = page->m_pEditDlg->m_pGrid;
    grid->SetActiveCell(CCustPriceEditDlg::ColUnitPick, 1);
    QTest::keyClick(KeyTarget(grid), Qt::Key_Space);
    Flush();
    ASSERT_NE(nullptr, page->m_pEditDlg->m_pUnitPicker);
    ASSERT_TRUE(page->m_pEditDlg->m_pUnitPicker->isVisible());
    SaveShot(page->m_pEditDlg->m_pUnitPicker, "custprice_unit_picker.png");
    Click(page->m_pEditDlg->m_btnCancel);

    Click(page->m_btnAddByProduct);
    page->m_pProdDlg->m_editProduct->setText(QStringLiteral("铜芯龙头"));
    page->m_pProdDlg->UpdateInfo();
    page->m_pProdDlg->m_pGrid->SetText(CProdCustPriceDlg::ColPartner, 1, CString(u"东方木业"));
    page->m_pProdDlg->ApplyPartner(1);
    Flush();
    SaveShot(page, "custprice_by_product.png");
    // Typing a partner shows the customers under the cell.
    TypeInCell(page->m_pProdDlg->m_pGrid, CProdCustPriceDlg::ColPartner, 2, QStringLiteral("华"));
    ASSERT_NE(nullptr, page->m_pProdDlg->m_pPartnerPicker);
    ASSERT_TRUE(page->m_pProdDlg->m_pPartnerPicker->isVisible());
    SaveShot(page, "custprice_by_product_typing.png");
    SaveShot(page->m_pProdDlg->m_pPartnerPicker, "custprice_partner_list.png");
}
