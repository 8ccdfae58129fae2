// The customer price page as the user sees it: the list and both entry views.

#include "CustPriceTestSupport.h"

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
    Click(page->m_pEditDlg->m_btnCancel);

    Click(page->m_btnAddByProduct);
    page->m_pProdDlg->m_editProduct->setText(QStringLiteral("铜芯龙头"));
    page->m_pProdDlg->UpdateInfo();
    page->m_pProdDlg->m_pGrid->SetText(CProdCustPriceDlg::ColPartner, 1, CString(u"东方木业"));
    page->m_pProdDlg->ApplyPartner(1);
    Flush();
    SaveShot(page, "custprice_by_product.png");
}
