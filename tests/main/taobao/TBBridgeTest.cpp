// Bridge requests as the bridge receives them: paths, keys in their order, and every value
// URL-encoded as UTF-8.

#include "TBBridge.h"
#include "FakeTaobaoBridge.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

namespace {

class TBBridgeTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
    }

    FakeTaobaoBridge m_bridge;
};

TEST_F(TBBridgeTest, TheShopRequestReachesTheBridgeWithItsKeysInOrder) {
    m_bridge.SetReply("/lmr/taobao/shop/get", R"({"shop_get_response":{}})");
    EXPECT_EQ(TBGet(TBRequestUrl(TBOperation::Shop, u"ab12", {})),
              CString(u"{\"shop_get_response\":{}}"));
    const auto requests = m_bridge.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/lmr/taobao/shop/get");
    EXPECT_EQ(requests[0].query, "axaccount=ab12&format=json&caller=qtv");
}

} // namespace
