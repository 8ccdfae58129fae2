// The supplier page as the user sees it: the list, and the list below the open panel.

#include "SupplierTestSupport.h"

namespace {

class SupplierScreenshotTest : public SupplierTest {};

} // namespace

TEST_F(SupplierScreenshotTest, ListAndPanel) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CString error;
    CCustomerBLL().InsertCompany(Db(), u"华联五金批发部", u"华联五金批发部", u"", u"张伟",
                                 u"13800001111", u"", u"", u"", u"", u"", u"1250.5", u"", 0, 2,
                                 error);
    AddPartner(u"东方木业", u"320", 2, u"李娜", u"021-88886666");
    AddPartner(u"新星电器", u"0", 2, u"王强", u"0571-5551234");
    page->resize(900, 600);
    page->RefreshList();
    Flush();
    SaveShot(page, "supplier_list.png");

    ClickLink(page, u"东方木业", CSupplierDlg::ColEdit);
    ASSERT_TRUE(page->m_bPanelDisplayed);
    Flush();
    SaveShot(page, "supplier_panel.png");
    // The panel's boxes sit above the grid and inside the page.
    EXPECT_LE(page->m_btnSave->geometry().bottom(), page->m_pGrid->y());
    EXPECT_LE(page->m_pGridTotal->geometry().bottom(), page->height() - 47);
}
