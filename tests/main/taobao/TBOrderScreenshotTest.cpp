// The orders page with two trades read and the shop page after its read, saved as pictures
// (offscreen, and once more on a real X server with a window manager) for a look.

#include "TBPageTestSupport.h"

namespace {

class TBOrderScreenshotTest : public TBPageTest {};

TEST_F(TBOrderScreenshotTest, OrdersPageWithTwoTrades) {
    ASSERT_TRUE(LogIn());
    m_bridge.SetReply(
        kOrdersPath,
        FakeTradesReply(std::vector<Json::Value>{
            FakeTrade("2026122810001", "张小明",
                      {FakeOrderLine("O11", "西湖龙井 明前特级 250g", "128.00", "1", "128.00"),
                       FakeOrderLine("O12", "安吉白茶 礼盒装", "86.50", "2", "160.00")},
                      "10.00"),
            FakeTrade("2026122810002", "李四",
                      {FakeOrderLine("O21", "茉莉花茶 100g", "25.00", "3", "75.00")}),
        }));
    RunPage<CTBOrderDlg>([&](CTBOrderDlg& page) {
        Click(page.ReadButton());
        ClickCell(page.Grid(), CTBOrderDlg::ColName, 2);
        QTest::qWait(100);
        SaveShot(&page, "tb_orders.png");
    });
}

} // namespace

namespace {

TEST_F(TBOrderScreenshotTest, ShopPageAfterARead) {
    ASSERT_TRUE(LogIn());
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.SyncButton()->isEnabled(); }, 3000));
        SaveShot(&page, "tb_shop.png");
    });
}

} // namespace
