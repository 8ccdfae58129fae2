// Printing and previewing a stored bill opened in the form: a bill shown as it is stored is
// printed as it is, whatever the print dialog answers, so its ID, its times and its journal
// row stay; a bill changed on screen is saved once before it prints.

#include "BillLinesTestSupport.h"
#include "DatabaseDump.h"
#include "GridClicks.h"
#include "NotePrintDlg.h"
#include "RecordingDialogRunner.h"
#include "SkinBitmapButton.h"

namespace {

class BillStoredPrintTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        AddCustomer(u"张三");
    }

    // A stored bill of 10 pencils at 5.00 for 张三, 30.00 of it paid from 现金 (a journal row).
    int PostPaidBill(bool sale) {
        auto items = std::make_unique<BillItemRow[]>(1);
        BillItemRow& row = items[0];
        row[BillItemRow::ProductName] = u"铅笔";
        row[BillItemRow::UnitName] = u"支";
        row[BillItemRow::ShowUnitName] = u"支";
        row[BillItemRow::Coefficient] = u"1";
        row[BillItemRow::Price] = u"5.00";
        row[BillItemRow::ShowPrice] = u"5.00";
        row[BillItemRow::Count] = u"10";
        row[BillItemRow::ShowItemCount] = u"10";
        row[BillItemRow::Amount] = u"50.00";
        CString error;
        const int id = sale ? CSaleBLL().InsertBill(Db(), u"XSD2012050001", u"现金", u"2012-05-10",
                                                    u"张三", u"50", u"50", u"100", u"30", u"",
                                                    std::move(items), 1, u"1", error, u"1")
                            : CPurBLL().InsertBill(Db(), u"JHD2012050001", u"1", u"现金",
                                                   u"2012-05-10", u"张三", u"50", u"50", u"100",
                                                   u"30", u"", std::move(items), 1, u"1", error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }

    CBillEditDlg* OpenStored(bool sale, int id) {
        CBillPageDlg* page = OpenBillPage(sale ? u"销售单" : u"进货单");
        if (page == nullptr) {
            return nullptr;
        }
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, id);
        QApplication::processEvents();
        return page->Form();
    }

    CRecordingDialogRunner m_runner;
};

enum class PrintWay { Print, Preview, PrintCancelled };

} // namespace

TEST_F(BillStoredPrintTest, AnUnchangedStoredBillPrintsAsItIsStored) {
    struct Case {
        const char* name;
        bool sale;
        PrintWay way;
    };
    const Case cases[] = {
        {"sale, print", true, PrintWay::Print},
        {"sale, preview", true, PrintWay::Preview},
        {"sale, print cancelled", true, PrintWay::PrintCancelled},
        {"purchase, print", false, PrintWay::Print},
        {"purchase, preview", false, PrintWay::Preview},
        {"purchase, print cancelled", false, PrintWay::PrintCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_runner.prints.clear();
        m_runner.onPrint = [&c](CPageContext&, NotePrintRequest&) {
            return c.way == PrintWay::PrintCancelled ? 0 : 2;
        };
        const int id = PostPaidBill(c.sale);
        CBillEditDlg* form = OpenStored(c.sale, id);
        ASSERT_NE(nullptr, form);
        // Looked at and clicked into, not changed.
        grid_clicks::ClickCell(form->m_pGridLines, form->m_nColShowCount, 1);
        const std::string before = DumpDatabase(Db());
        CSkinBitmapButton* button =
            c.way == PrintWay::Preview ? form->m_btnPreview : form->m_btnPrint;
        for (int time = 0; time < 3; ++time) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_EQ(3u, m_runner.prints.size());
        EXPECT_GT(m_runner.prints[0].stagedRows, 0);
        EXPECT_EQ(c.way == PrintWay::Preview ? NOTEPRINT_PREVIEW : NOTEPRINT_PRINT,
                  m_runner.prints[0].request.m_nAction);
        EXPECT_EQ(before, DumpDatabase(Db())) << "the print stored the bill again";
        EXPECT_EQ(QString::number(id), QStringOf(form->m_strBillID));
        EXPECT_EQ(QStringLiteral("10.00"), form->m_pGridLines->GetText(form->m_nColShowCount, 1));
    }
}

TEST_F(BillStoredPrintTest, AChangedStoredBillIsSavedOnceBeforeItPrints) {
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        m_runner.prints.clear();
        const CString table = sale ? u"SaleBills" : u"PurBills";
        const CString key = sale ? u"SaleID" : u"PurID";
        const int id = PostPaidBill(sale);
        CBillEditDlg* form = OpenStored(sale, id);
        ASSERT_NE(nullptr, form);
        const int bills = Bills(table);
        // 10 pencils become 8, typed into the cell; still in the editor when 打印 is clicked.
        grid_clicks::ClickCell(form->m_pGridLines, form->m_nColShowCount, 1);
        QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(nullptr, editor);
        TypeText(editor, QStringLiteral("8"));
        QTest::mouseClick(form->m_btnPrint, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(1u, m_runner.prints.size());
        EXPECT_EQ(bills, Bills(table)) << "updated in place of a second bill";
        const CString stored = form->m_strBillID;
        EXPECT_EQ(stored, m_dialog->m_db.execScalarStr(u"select max(" + key + u") from " + table));
        EXPECT_DOUBLE_EQ(40.0,
                         _wtof(m_dialog->m_db.execScalarStr(u"select DiscountAmount from " + table +
                                                            u" where " + key + u"=" + stored)));

        // Printed again without a change: stored no more.
        const std::string after = DumpDatabase(Db());
        QTest::mouseClick(form->m_btnPreview, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(2u, m_runner.prints.size());
        EXPECT_EQ(after, DumpDatabase(Db()));
        EXPECT_EQ(stored, form->m_strBillID);
    }
}
