// A page left open in its tab while another page posts, deletes or enters money shows the
// new figures when the user clicks its tab again: the stock of 货品库存, the debts of
// 客户欠款 and 供应商欠款, the balance of 资金流水 and of 结算账户. Every page is opened
// through the router on a real account set and driven with clicks and keys.

#include "BillsTestSupport.h"
#include "CashJournalDlg.h"
#include "CustomerDlg.h"
#include "LedgerRptContainerDlg.h"
#include "NumberEdit.h"
#include "ProductDlg.h"
#include "RecRptDlg.h"
#include "ReceiptPaymentDlg.h"
#include "ScriptedMsgBox.h"
#include "SettleAcctDlg.h"
#include "ShopBuilders.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SupplierDlg.h"

#include <QDate>

#include <functional>

namespace {

constexpr const char16_t* kProduct = u"铅笔";
constexpr const char16_t* kCustomer = u"张三";
constexpr const char16_t* kSupplier = u"李四";
constexpr const char16_t* kCash = u"现金";

CString Today() {
    return CStringOf(QDate::currentDate().toString(Qt::ISODate));
}

// The text of the row whose key column holds key; "(no row)" when none does.
CString RowText(CSpreadGrid* grid, int keyCol, const CString& key, int col) {
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        if (CStringOf(grid->GetText(keyCol, row)) == key) {
            return CStringOf(grid->GetText(col, row));
        }
    }
    return u"(no row)";
}

} // namespace

class PageFiguresTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        NewProduct(Db(), kProduct, u"QB01", 100, 2);
        AddPartner(Db(), kCustomer, kCustomer, u"C01", 1, u"30");
        AddPartner(Db(), kSupplier, kSupplier, u"S01", 2, u"40");
    }

public:
    // The steps of the cases, called from their table.
    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // Opens the page through the router and leaves it in its tab.
    QWidget* Open(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        QApplication::processEvents();
        return m_dialog->m_tabBar->FindTabWindow(name);
    }

    // A click on the tab of that name, as the user comes back to the page.
    void ClickTab(const CString& name) {
        for (int i = 0; i < m_dialog->m_tabBar->TabCount(); ++i) {
            TabRecord* record = m_dialog->m_tabBar->TabAt(i);
            if (record != nullptr && record->name == name) {
                QTest::mouseClick(m_dialog->m_tabBar, Qt::LeftButton, {}, record->rect.center());
                Flush();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no tab " << name.ToUtf8();
    }

    void CloseAllTabs() {
        while (m_dialog->m_tabBar->TabCount() > 0) {
            m_dialog->m_tabBar->CloseTab(m_dialog->m_tabBar->TabAt(0));
            Flush();
        }
    }

    double Stored(const CString& sql, const CString& key) {
        CppSQLite3Query query = Db().execQuery(sql, key);
        return query.eof() ? -99999 : query.getFloatField(0);
    }

    // A bill typed into the form of that page, saved with its button: three 铅笔 at 5 on
    // credit.
    void SaveBillOnCredit(const CString& page, const CString& partner) {
        CBillEditDlg* form = OpenForm(page);
        ASSERT_NE(nullptr, form);
        form->m_editPartner->setText(QStringOf(partner));
        PutLine(form, 1, kProduct, 3, 5);
        form->m_editPaid->SetValueText(u"0");
        CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(form->m_strBillID.IsEmpty() || _wtoi(form->m_strBillID) > 0);
    }

    // 收款单 or 付款单: 20 over 现金 for the partner, saved with its button.
    void SaveEntry(const CString& page, const CString& partner) {
        auto* form = dynamic_cast<CReceiptPaymentDlg*>(Open(page));
        ASSERT_NE(nullptr, form);
        form->m_editPartner->SetNumberText(partner);
        CSpreadGrid* grid = form->m_pGridAccounts;
        grid->SetText(CReceiptPaymentDlg::ColAccount, 1, CString(kCash));
        grid->SetText(CReceiptPaymentDlg::ColAmount, 1, CString(u"20.00"));
        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }

    // An income of 50 entered in the pane of 资金流水.
    void EnterIncome() {
        auto* journal = dynamic_cast<CCashJournalDlg*>(Open(u"资金流水"));
        ASSERT_NE(nullptr, journal);
        QTest::mouseClick(journal->m_btnIncome, Qt::LeftButton);
        QApplication::processEvents();
        journal->m_editAmount->setText(QStringLiteral("50"));
        journal->m_editItem->setText(QStringLiteral("利息收入"));
        QTest::mouseClick(journal->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A paid sale posted before the pages open, deleted in 销售单查询 with Space on its
    // 删除 cell and the question answered OK.
    void DeleteInBillList() {
        CBillPageDlg* page = OpenBillPage(u"销售单查询");
        ASSERT_NE(nullptr, page);
        CBillListDlg* list = page->List();
        ASSERT_NE(nullptr, list);
        int row = 0;
        for (int r = 1; r <= list->m_pGridBills->GetMaxRows(); ++r) {
            if (list->RowBillID(r) == m_nPaidSale) {
                row = r;
            }
        }
        ASSERT_GT(row, 0) << "the paid sale is not listed";
        list->m_pGridBills->setFocus();
        list->m_pGridBills->SetActiveCell(CBillListDlg::kColDelete, row);
        QApplication::processEvents();
        CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::processEvents();
        ASSERT_EQ(0, Db().execScalar(u"select count(*) from SaleBills where SaleID=?",
                                     CString(std::to_string(m_nPaidSale).c_str())))
            << "the sale was not deleted";
    }

    void PostPaidSale() {
        BillInput bill;
        bill.code = u"XSDT0001";
        bill.partner = kCustomer;
        bill.date = Today();
        bill.paid = u"8";
        bill.account = kCash;
        bill.lines = {{u"QB01", kProduct, u"个", 8, 1, CString()}};
        m_nPaidSale = Sale(Db(), bill);
    }

    int m_nPaidSale = 0;
};

TEST_F(PageFiguresTest, APageLeftOpenShowsTheNewFiguresWhenItsTabIsClickedAgain) {
    using Action = std::function<void(PageFiguresTest&)>;
    using Shown = std::function<CString(QWidget * page)>;
    // The figure the page shows, read from its grid.
    const Shown stock = [](QWidget* page) {
        auto* products = static_cast<CProductDlg*>(page);
        return RowText(products->m_pGrid, CProductDlg::ColName, kProduct, CProductDlg::ColStock);
    };
    const Shown customerDebt = [](QWidget* page) {
        auto* customers = static_cast<CCustomerDlg*>(page);
        return RowText(customers->m_pGrid, CCustomerDlg::ColName, kCustomer,
                       CCustomerDlg::ColAmount);
    };
    const Shown supplierDebt = [](QWidget* page) {
        auto* suppliers = static_cast<CSupplierDlg*>(page);
        return RowText(suppliers->m_pGrid, CSupplierDlg::ColName, kSupplier,
                       CSupplierDlg::ColAmount);
    };
    const Shown journalBalance = [](QWidget* page) {
        auto* journal = static_cast<CCashJournalDlg*>(page);
        return CStringOf(journal->m_pGrid->GetText(CCashJournalDlg::ColBalance, 1));
    };
    const Shown accountBalance = [](QWidget* page) {
        auto* accounts = static_cast<CSettleAcctDlg*>(page);
        return RowText(accounts->m_pGrid, CSettleAcctDlg::kColName, kCash,
                       CSettleAcctDlg::kColAmount);
    };
    const Shown listedSales = [](QWidget* page) {
        CBillListDlg* list = static_cast<CBillPageDlg*>(page)->List();
        int listed = 0;
        for (int row = 1; row <= list->m_pGridBills->GetMaxRows(); ++row) {
            listed += list->RowBillID(row) > 0 ? 1 : 0;
        }
        CString text;
        text.Format(u"%d", listed);
        return text;
    };
    const Shown reportedDebt = [](QWidget* page) {
        auto* report =
            static_cast<CRecPayRptDlg*>(static_cast<CLedgerRptContainerDlg*>(page)->ReportPage());
        return RowText(report->m_pGrid, 2, kCustomer, 6); // name, closing debt
    };
    const CString stockSql = u"select CurStock from Products where ProductName=?";
    const CString debtSql = u"select CurAmount from Companies where CompanyName=?";
    const CString cashSql = u"select CurAmount from SettleAcct where SettleAcctName=?";

    struct Case {
        const char* name;
        const char16_t* page; // left open in its tab
        Shown shown;
        CString storedSql;
        const char16_t* storedKey;
        Action prepare; // before the page opens; may be empty
        Action action;  // on other pages
    };
    const Case cases[] = {
        {"a sale saved in 销售单, 货品库存", u"货品库存", stock, stockSql, kProduct, nullptr,
         [](PageFiguresTest& t) { t.SaveBillOnCredit(u"销售单", kCustomer); }},
        {"a purchase saved in 进货单, 货品库存", u"货品库存", stock, stockSql, kProduct, nullptr,
         [](PageFiguresTest& t) { t.SaveBillOnCredit(u"进货单", kSupplier); }},
        {"a sale on credit saved in 销售单, 客户欠款", u"客户欠款", customerDebt, debtSql,
         kCustomer, nullptr, [](PageFiguresTest& t) { t.SaveBillOnCredit(u"销售单", kCustomer); }},
        {"a purchase on credit saved in 进货单, 供应商欠款", u"供应商欠款", supplierDebt, debtSql,
         kSupplier, nullptr, [](PageFiguresTest& t) { t.SaveBillOnCredit(u"进货单", kSupplier); }},
        {"a sale saved in 销售单, 销售单查询", u"销售单查询", listedSales,
         u"select count(*) from SaleBills where CompanyName=? and IsSystem=0", kCustomer, nullptr,
         [](PageFiguresTest& t) { t.SaveBillOnCredit(u"销售单", kCustomer); }},
        {"a receipt saved in 收款单, 客户欠款", u"客户欠款", customerDebt, debtSql, kCustomer,
         nullptr, [](PageFiguresTest& t) { t.SaveEntry(u"收款单", kCustomer); }},
        {"a receipt saved in 收款单, 应收欠款报告", u"应收欠款报告", reportedDebt, debtSql,
         kCustomer, nullptr, [](PageFiguresTest& t) { t.SaveEntry(u"收款单", kCustomer); }},
        {"a receipt saved in 收款单, 资金流水", u"资金流水", journalBalance, cashSql, kCash,
         nullptr, [](PageFiguresTest& t) { t.SaveEntry(u"收款单", kCustomer); }},
        {"a payment saved in 付款单, 结算账户", u"结算账户", accountBalance, cashSql, kCash,
         nullptr, [](PageFiguresTest& t) { t.SaveEntry(u"付款单", kSupplier); }},
        {"an income entered in 资金流水, 结算账户", u"结算账户", accountBalance, cashSql, kCash,
         nullptr, [](PageFiguresTest& t) { t.EnterIncome(); }},
        {"a paid sale deleted in 销售单查询, 资金流水", u"资金流水", journalBalance, cashSql, kCash,
         [](PageFiguresTest& t) { t.PostPaidSale(); },
         [](PageFiguresTest& t) { t.DeleteInBillList(); }},
        {"a paid sale deleted in 销售单查询, 货品库存", u"货品库存", stock, stockSql, kProduct,
         [](PageFiguresTest& t) { t.PostPaidSale(); },
         [](PageFiguresTest& t) { t.DeleteInBillList(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) {
            c.prepare(*this);
        }
        QWidget* page = Open(c.page);
        ASSERT_NE(nullptr, page);
        const double before = Stored(c.storedSql, c.storedKey);
        ASSERT_NEAR(before, _wtof(c.shown(page)), 1e-6) << c.shown(page).ToUtf8();

        c.action(*this);
        if (HasFatalFailure()) {
            return;
        }
        const double after = Stored(c.storedSql, c.storedKey);
        ASSERT_GT(std::fabs(after - before), 0.5) << "the action changed nothing";
        EXPECT_FALSE(page->isVisible());

        ClickTab(c.page);
        ASSERT_TRUE(page->isVisible());
        EXPECT_NEAR(after, _wtof(c.shown(page)), 1e-6)
            << "shows " << c.shown(page).ToUtf8() << ", stored " << after;
        CloseAllTabs();
    }
}

TEST_F(PageFiguresTest, APageShownWhileItsFiguresChangeReadsThemAtOnceAndAClosedOneIsLeftAlone) {
    QWidget* products = Open(u"货品库存");
    ASSERT_NE(nullptr, products);
    QPointer<QWidget> journal = Open(u"资金流水");
    ASSERT_NE(nullptr, journal.data());
    // The journal's tab goes; the next notice must not reach the page it deleted.
    for (int i = 0; i < m_dialog->m_tabBar->TabCount(); ++i) {
        if (m_dialog->m_tabBar->TabAt(i)->name == CString(u"资金流水")) {
            m_dialog->m_tabBar->CloseTab(m_dialog->m_tabBar->TabAt(i));
        }
    }
    Flush();
    ASSERT_TRUE(journal.isNull());
    ClickTab(u"货品库存");
    ASSERT_TRUE(products->isVisible());
    // A posting with the product page on the screen (a dialog over it posts, as the import
    // does): the list follows without a click.
    PostPaidSale();
    m_dialog->NotifyFiguresChanged(CPageContext::FiguresStock);
    QApplication::processEvents();
    auto* page = static_cast<CProductDlg*>(products);
    EXPECT_NEAR(
        Stored(u"select CurStock from Products where ProductName=?", kProduct),
        _wtof(RowText(page->m_pGrid, CProductDlg::ColName, kProduct, CProductDlg::ColStock)), 1e-6);
}
