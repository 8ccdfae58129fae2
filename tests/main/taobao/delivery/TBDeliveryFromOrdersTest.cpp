// "发货" on a listed order of the orders page: the delivery confirmed against the fake bridge,
// the order billed with its postage, and the list without it afterwards.

#include "TBPageTestSupport.h"

#include "FakeBridgeDelivery.h"
#include "NetDataBLL.h"
#include "ScriptedMsgBox.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "TBDeliveryDlg.h"
#include "TBRegionRows.h"

#include "AccountBLL.h"
#include "LogWatch.h"
#include "SaleBLL.h"
#include "SettleAcctDlg.h"
#include "SpreadGrid.h"
#include "TBRefundBill.h"
#include "refunds/TBRefundRows.h"

#include <QKeyEvent>

#include <cstdio>

namespace {

using namespace FakeBridgeDelivery;

class TBDeliveryFromOrdersTest : public TBPageTest {
protected:
    int Counter(const char16_t* type) {
        return Count(CString(u"select coalesce(sum(LastNO), 0) from BillCode where "
                             u"BillType='") +
                     type + u"'");
    }
    // The regions, one logistics company and the shop's sender address of a delivery.
    void PrepareDelivery() {
        FillTBTestRegions(Db());
        CString error;
        const LogisticsCompanyRow companies[] = {{u"SF", u"1", u"顺丰速运"}};
        ASSERT_EQ(0, CNetDataBLL().UpdateCompany(Db(), companies, 1, error));
        CNetDataBLL().UpdateSenderAddr(Db(), u"小店掌柜", u"13800000000", u"518000", u"广东省",
                                       u"深圳市", u"南山区", u"科技园1号");
    }
    static int RowOf(CSpreadGrid* grid, const char* tid) {
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (Cell(grid, CTBOrderDlg::ColTid, row) == tid) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(TBDeliveryFromOrdersTest, DeliveringAListedOrderBillsItAndTakesItOffTheList) {
    ASSERT_TRUE(LogIn());
    ASSERT_NO_FATAL_FAILURE(PrepareDelivery());
    m_bridge.SetReply(
        kOrdersPath, FakeTradesReply(std::vector<Json::Value>{
                         FakeTrade("T2001", "买家甲",
                                   {FakeOrderLine("O1", "连衣裙", "10", "2", "18"),
                                    FakeOrderLine("O2", "帽子", "30", "1", "27")},
                                   "12.5"),
                         FakeTrade("T2002", "买家乙", {FakeOrderLine("O3", "围巾", "5", "1", "5")}),
                     }));
    m_bridge.SetReply(kReceiverPath, ReceiverUpdated("T2001"));
    m_bridge.SetReply(kDeliveryPath, Delivered(false));
    const int sales = Counter(u"XSD");
    const int entries = Counter(u"SZD");
    CScriptedMsgBox boxes;
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool confirmed = false;
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        before = ListedOrders(page.Grid());
        const int row = RowOf(page.Grid(), "T2001");
        ASSERT_GT(row, 0);
        ModalDriver<CTBDeliveryDlg> delivery([&](CTBDeliveryDlg& dlg) {
            EXPECT_EQ(QStringLiteral("浙江省"),
                      dlg.Combo(CTBDeliveryDlg::IDC_BUYER_PROVINCE)->currentText());
            EXPECT_EQ(QStringLiteral("西湖区"),
                      dlg.Combo(CTBDeliveryDlg::IDC_BUYER_DISTRICT)->currentText());
            CSkinComboBox* company = dlg.Combo(CTBDeliveryDlg::IDC_COMPANY);
            QTest::keyClick(company, Qt::Key_Down);
            CSkinEdit* waybill = dlg.Edit(CTBDeliveryDlg::IDC_WAYBILL);
            Click(waybill);
            QTest::keyClicks(waybill, QStringLiteral("SF88"));
            // Enter on the focused confirm button confirms.
            QWidget* confirm = dlg.GetDlgItem(CTBDeliveryDlg::IDC_CONFIRM);
            confirm->setFocus();
            QTest::keyClick(confirm, Qt::Key_Return);
            QTest::qWait(10);
            confirmed = !dlg.isVisible();
            if (!confirmed) {
                Click(dlg.GetDlgItem(CTBDeliveryDlg::IDC_CANCEL));
            }
        });
        ClickCell(page.Grid(), CTBOrderDlg::ColAction, row);
        EXPECT_TRUE(delivery.Seen());
        after = ListedOrders(page.Grid());
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ((std::vector<std::string>{"T2001", "T2002"}), before);
    EXPECT_EQ((std::vector<std::string>{"T2002"}), after);

    // The receiver update first, then the delivery, each with the account and its keys.
    std::vector<std::string> paths;
    for (const auto& request : m_bridge.Requests()) {
        if (request.path != kOrdersPath && request.path != kShopPath) {
            paths.push_back(request.path);
        }
    }
    EXPECT_EQ((std::vector<std::string>{kReceiverPath, kDeliveryPath}), paths);

    const CString last = u" from SaleBills where SaleID=(select max(SaleID) from SaleBills)";
    EXPECT_EQ(CString(u"3|淘宝网客户|50|45|0.9|45"),
              Text(u"select BillType||'|'||CompanyName||'|'||BillAmount||'|'||DiscountAmount"
                   u"||'|'||DiscountRate||'|'||GetAmount" +
                   last));
    EXPECT_EQ(CString(u"-12.5"),
              Text(u"select group_concat(OutAmount) from Account where ProjectName='运费'"));
    EXPECT_EQ(sales + 1, Counter(u"XSD"));
    EXPECT_EQ(entries + 1, Counter(u"SZD"));
    EXPECT_EQ(CString(u"1"), Text(u"select local_status from net_tbbillmain where tid='T2001'"));
}

// The postage row moves the cash account's balance with its journal: after the delivery,
// after a return and after the bill is deleted, the journal's closing balance of 现金 and
// the account's balance agree.
TEST_F(TBDeliveryFromOrdersTest, PostageMovesTheCashBalanceWithItsJournal) {
    ASSERT_TRUE(LogIn());
    ASSERT_NO_FATAL_FAILURE(PrepareDelivery());
    CString error;
    // A trade without a buyer message.
    Json::Value trade = FakeTrade("T3001", "买家甲",
                                  {FakeOrderLine("O1", "连衣裙", "10", "2", "18"),
                                   FakeOrderLine("O2", "帽子", "30", "1", "27")},
                                  "10.00");
    trade.removeMember("buyer_message");
    m_bridge.SetReply(kOrdersPath, FakeTradesReply(std::vector<Json::Value>{trade}));
    m_bridge.SetReply(kReceiverPath, ReceiverUpdated("T3001"));
    m_bridge.SetReply(kDeliveryPath, Delivered(false));
    auto journal = [this]() {
        CString strError;
        CppSQLite3Query header =
            CAccountBLL().GetAccountHeader(Db(), u"9999-12-31", strError, u"现金");
        EXPECT_FALSE(header.isNull()) << strError.ToUtf8();
        return header.isNull() ? -1e9 : header.getFloatField(u"Balance");
    };
    auto account = [this]() {
        return _wtof(Text(u"select CurAmount from SettleAcct where SettleAcctName='现金'"));
    };
    // What 结算账户 shows for 现金, opened (or brought back) through the router.
    auto shown = [this]() {
        m_dialog->OpenFunction(1, u"结算账户");
        Flush();
        auto* page = dynamic_cast<CSettleAcctDlg*>(m_dialog->FindTabWindow(u"结算账户"));
        EXPECT_NE(nullptr, page);
        CSpreadGrid* grid = page == nullptr ? nullptr : page->m_pGrid;
        for (int row = 1; grid != nullptr && row <= grid->GetMaxRows(); ++row) {
            if (grid->GetText(CSettleAcctDlg::kColName, row) == QStringLiteral("现金")) {
                return grid->GetDisplayText(CSettleAcctDlg::kColAmount, row).toStdString();
            }
        }
        return std::string("<none>");
    };
    auto money = [](double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    const double start = account();
    ASSERT_NEAR(start, journal(), 1e-6);

    CScriptedMsgBox boxes;
    LogWatch log;
    bool confirmed = false;
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        const int row = RowOf(page.Grid(), "T3001");
        ASSERT_GT(row, 0);
        // The missing message shows as nothing on the order's lines.
        EXPECT_EQ("", Cell(page.Grid(), CTBOrderDlg::ColMessage, row + 1));
        EXPECT_EQ("连衣裙", Cell(page.Grid(), CTBOrderDlg::ColName, row + 1));
        ModalDriver<CTBDeliveryDlg> delivery([&](CTBDeliveryDlg& dlg) {
            QTest::keyClick(dlg.Combo(CTBDeliveryDlg::IDC_COMPANY), Qt::Key_Down);
            CSkinEdit* waybill = dlg.Edit(CTBDeliveryDlg::IDC_WAYBILL);
            Click(waybill);
            QTest::keyClicks(waybill, QStringLiteral("SF99"));
            Click(dlg.GetDlgItem(CTBDeliveryDlg::IDC_CONFIRM));
            QTest::qWait(10);
            confirmed = !dlg.isVisible();
            if (!confirmed) {
                Click(dlg.GetDlgItem(CTBDeliveryDlg::IDC_CANCEL));
            }
        });
        ClickCell(page.Grid(), CTBOrderDlg::ColAction, row);
        EXPECT_TRUE(delivery.Seen());
    });
    ASSERT_TRUE(confirmed);
    // The journal rows were posted without their statements in the log.
    EXPECT_FALSE(log.Logged(u"insert into Account"));
    // Nothing of a missing message in the bill's remark.
    EXPECT_EQ(CString(u"淘宝订单号：T3001 买家昵称：买家甲"),
              Text(u"select Remark from SaleBills where BillType='3'"));
    // 45 received and the buyer's 10.00 postage, in the journal and in the balance.
    EXPECT_NEAR(start + 55, journal(), 1e-6);
    EXPECT_NEAR(journal(), account(), 1e-6);
    EXPECT_EQ(money(start + 55), shown());

    // A return of one piece at 50.00 with 80.00 refunded.
    TBTestRefund refund;
    ASSERT_EQ(1, StoreTBTestRefund(Db(), refund));
    TBRefundInput input;
    input.refundID = refund.refundID;
    input.price = u"50.00";
    input.quantity = u"1";
    input.refundAmount = u"80.00";
    ASSERT_EQ(TBRefundResult::Converted,
              TBCreateRefundBill(Db(), input, TBRefundPlaces(), u"老板").outcome);
    EXPECT_NEAR(start + 55 - 80, journal(), 1e-6);
    EXPECT_NEAR(journal(), account(), 1e-6);

    // The sales bill deleted: its receipt goes, the postage row stays, both sides alike.
    const int saleID = Count(u"select SaleID from SaleBills where BillType='3'");
    ASSERT_GT(saleID, 0);
    ASSERT_EQ(1, CSaleBLL().DeleteBillByID(Db(), saleID, error)) << error.ToUtf8();
    EXPECT_NEAR(start + 10 - 80, journal(), 1e-6);
    EXPECT_NEAR(journal(), account(), 1e-6);
    EXPECT_EQ(money(start + 10 - 80), shown());
}

} // namespace
