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
        const int id = PostPaidBill(c.sale, u"张三");
        CBillEditDlg* form = OpenStoredBill(c.sale, id);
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
        const int id = PostPaidBill(sale, u"张三");
        CBillEditDlg* form = OpenStoredBill(sale, id);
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

TEST_F(BillStoredPrintTest, AStoredBillPaidNothingPrintsAsItIsStoredOnceItsAccountIsCleared) {
    m_runner.onPrint = [](CPageContext&, NotePrintRequest&) { return 2; };
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        m_runner.prints.clear();
        // Stored with an account though nothing was paid (an older or converted bill).
        const int id = PostPaidBill(sale, u"张三", u"0");
        CBillEditDlg* form = OpenStoredBill(sale, id);
        ASSERT_NE(nullptr, form);
        // The form's timer empties the account of a bill paid nothing.
        ASSERT_TRUE(QTest::qWaitFor(
            [form] { return form->m_editAccount->text() != QStringLiteral("现金"); }, 10000));
        const std::string before = DumpDatabase(Db());
        QTest::mouseClick(form->m_btnPrint, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(1u, m_runner.prints.size());
        EXPECT_EQ(before, DumpDatabase(Db())) << "the print stored the bill again";
        EXPECT_EQ(QString::number(id), QStringOf(form->m_strBillID));
    }
}
