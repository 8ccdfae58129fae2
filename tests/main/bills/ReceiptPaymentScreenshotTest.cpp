// A two-row receipt as the user sees it, saved into the build's screenshots folder.

#include "ReceiptPaymentTestSupport.h"

#include <QDir>
#include <QImage>

namespace {

// Fills a receipt without saving it, checks the formatted total and the partner's balance, and
// writes a picture of the form to disk.
class RecPayScreenshotTest : public RecPayTest {};

} // namespace

TEST_F(RecPayScreenshotTest, ATwoRowReceipt) {
    AddPartner(u"张三", 1, u"200");
    AddAccount(u"工商银行", u"6222020200112233");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    m_dialog->resize(1000, 680);
    // Pending events are handled after resizing, so that the layout has settled before the form is
    // filled.
    Flush();
    form->m_editPartner->setText(QStringLiteral("张三"));
    FillRow(form, 1, u"现金", u"50");
    FillRow(form, 2, u"工商银行", u"1250.5", u"6222020200112233");
    form->m_pGridAccounts->SetText(CReceiptPaymentDlg::ColBankName, 2, CString(u"工商银行"));
    form->m_pGridAccounts->SetActiveCell(CReceiptPaymentDlg::ColAmount, 2);
    form->HighlightRow();
    form->CalcTotal();
    Flush();
    // The sum of 50 and 1250.5 is shown with a thousands separator and two decimals.
    EXPECT_EQ(QStringLiteral("1,300.50"), form->m_pGridTotal->GetDisplayText(4, 1));
    EXPECT_EQ(QStringLiteral("应收余额：200.00"), form->m_btnBalance->text());

    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/receipt_two_rows.png")));
}
