// The shop information page on a real account set against the fake bridge: the read half a
// second after opening, what is stored and kept, the copy into the account set, and the
// replies that cannot be stored.

#include "TBPageTestSupport.h"

namespace {

class TBShopInfoDlgTest : public TBPageTest {
protected:
    static bool WaitForRead(CTBShopInfoDlg& page) {
        return QTest::qWaitFor([&] { return page.SyncButton()->isEnabled(); }, 3000);
    }
    int ShopRequests() {
        int count = 0;
        for (const auto& request : m_bridge.Requests()) {
            count += request.path == kShopPath ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TBShopInfoDlgTest, ReadStoresTheShopAndKeepsTheFirstSenderAddress) {
    ASSERT_TRUE(LogIn());
    Json::Value first = FakeShop("1001", "小店", "文三路1号");
    first.removeMember("sid");
    m_bridge.SetReply(kShopPath, FakeShopReply(first));
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
        // Nothing is read before the page shows.
        EXPECT_FALSE(page.SyncButton()->isEnabled());
        EXPECT_FALSE(page.CancelButton()->isEnabled());
        EXPECT_TRUE(page.LastSyncText()->text().isEmpty());
        ASSERT_TRUE(WaitForRead(page));
        EXPECT_TRUE(page.CancelButton()->isEnabled());
        EXPECT_EQ(QStringLiteral("2"), page.CountText()->text());
        CSpreadGrid* grid = page.Grid();
        EXPECT_EQ("店铺标题", Cell(grid, 1, 1));
        EXPECT_EQ("小店", Cell(grid, 2, 1));
        EXPECT_EQ("将其同步至Lumaro的[店铺名称]", Cell(grid, 3, 1));
        EXPECT_EQ("店铺地址", Cell(grid, 1, 2));
        EXPECT_EQ("文三路1号", Cell(grid, 2, 2));
        EXPECT_EQ("将其同步至Lumaro的[店铺地址]", Cell(grid, 3, 2));
    });
    // Without sid the shop is still stored, with sid "0".
    EXPECT_EQ(CString(u"0|14|小店|文三路1号"),
              Text(u"select sid||'|'||cid||'|'||title||'|'||address from net_tbshop"));
    EXPECT_EQ(CString(u"浙江省|杭州市|西湖区|文三路1号|310012"),
              Text(u"select sender_state||'|'||sender_city||'|'||sender_district||'|'||"
                   u"sender_address||'|'||sender_zip from net_tbaddress"));

    m_bridge.SetReply(kShopPath, FakeShopReply(FakeShop("1002", "新店名", "莫干山路8号")));
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) { ASSERT_TRUE(WaitForRead(page)); });
    EXPECT_EQ(1, Count(u"select count(*) from net_tbshop"));
    EXPECT_EQ(CString(u"1002|新店名"), Text(u"select sid||'|'||title from net_tbshop"));
    EXPECT_EQ(1, Count(u"select count(*) from net_tbaddress"));
    EXPECT_EQ(CString(u"文三路1号"), Text(u"select sender_address from net_tbaddress"));
    // The shop page reads without a session check and without touching the account set's
    // own name.
    EXPECT_NE(CString(u"新店名"), Text(u"select CompanyName from SystemInfo"));
}

TEST_F(TBShopInfoDlgTest, CopyTakesTitleAndAddressFromTheGridAndIsRemembered) {
    ASSERT_TRUE(LogIn());
    CTipRecorder tips;
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
        ASSERT_TRUE(WaitForRead(page));
        const int requests = ShopRequests();
        Click(page.SyncButton());
        // Copied from the grid: no second request.
        EXPECT_EQ(requests, ShopRequests());
        EXPECT_EQ(QStringLiteral("共同步了"), page.CountLead()->text());
        EXPECT_TRUE(page.LastSyncText()->text().startsWith(QStringLiteral("最后一次同步时间 ：")));
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString(u"恭喜，店铺信息同步成功！"), tips.Tips().back().text);
    });
    EXPECT_EQ(CString(u"小店|文三路1号"),
              Text(u"select CompanyName||'|'||StoreAddress from SystemInfo"));
    // The main window shows the new name.
    EXPECT_EQ(CString(u"小店"), m_dialog->m_strShopName);
    const CString stored =
        Text(u"select SettingVal from SysSetting where SettingType='TBShopLastUpdate'");
    ASSERT_EQ(19, stored.GetLength());

    // Reopened, the page shows the time of the copy before it reads.
    m_bridge.SetReply(kShopPath, "Offline");
    CScriptedMsgBox boxes;
    RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
        EXPECT_EQ(QStringOf(CString(u"最后一次同步时间 ：") + stored), page.LastSyncText()->text());
        // No JSON: the owner is told the shop could not be read; the buttons stay off.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Calls().empty(); }, 5000));
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(),
                  "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!");
        EXPECT_FALSE(page.SyncButton()->isEnabled());
    });
}

TEST_F(TBShopInfoDlgTest, UnusableRepliesAreToldAndEnableNothing) {
    ASSERT_TRUE(LogIn());
    Json::Value noNick = FakeShop("1001", "小店", "文三路1号");
    noNick.removeMember("nick");
    struct Case {
        const char* name;
        std::string reply;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty sid", FakeShopReply(FakeShop("", "小店", "文三路1号")),
         "读取数据过程中出现错误!\r\n数据内容为空！"},
        {"no nick", FakeShopReply(noNick), "Lumaro无法读取到有效的淘宝数据，请检查网络是否畅通!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bridge.SetReply(kShopPath, c.reply);
        CScriptedMsgBox boxes;
        RunPage<CTBShopInfoDlg>([&](CTBShopInfoDlg& page) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Calls().empty(); }, 3000));
            EXPECT_FALSE(page.SyncButton()->isEnabled());
            EXPECT_EQ(QStringLiteral("0"), page.CountText()->text());
        });
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(c.text, boxes.Calls()[0].text.ToUtf8());
        EXPECT_EQ(0, Count(u"select count(*) from net_tbshop"));
    }
}

} // namespace
