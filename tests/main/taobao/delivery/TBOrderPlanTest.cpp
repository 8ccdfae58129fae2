// Storing a day's downloaded orders, listing them, turning them into sales bills and
// delivering them find each order and its lines through indexes: no statement reads a table
// that grows with every order ever downloaded, and the results are those of the stored rows.

#include "ShopFixture.h"
#include "TBOrderRows.h"

#include "QueryPlans.h"
#include "TBSaleBill.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The shop tables that grow with the download history.
const std::regex kOnlineScan(R"(^SCAN (net_tbbillmain|net_tbbillitem|net_tbrefund|net_tbprod|)"
                             R"(net_tbprodqtv|m|i)\b)");
// The reads of the whole open-orders index are bounded by the orders not yet converted, and
// the newest download time is the first entry of its index.
const std::regex kBoundedScan(R"(USING (COVERING )?INDEX (net_tbbillmain_index_open|)"
                              R"(net_tbbillmain_index_created)\b)");

class TBOrderPlanTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Earlier orders, every one of them a sales bill already.
        for (int i = 0; i < 6; ++i) {
            TBTestOrder order = TwoLineTBOrder();
            order.tid.Format(u"%d", 5000 + i);
            Store(order);
            ASSERT_EQ(TBSaleBillResult::Made,
                      TBCreateSaleBill(m_db, order.tid, 2, u"老板").outcome);
        }
    }
    void Store(const TBTestOrder& order) {
        CString error;
        ASSERT_EQ(1, StoreTBTestOrder(m_db, order, error)) << error.ToUtf8();
    }
    // Runs the step with every statement recorded; returns the plan lines that touched the
    // orders tables, and fails on every unbounded read of a growing table.
    std::string ExpectNoFullScans(const char* name, const std::function<void()>& step) {
        SCOPED_TRACE(name);
        std::vector<std::string> statements;
        {
            StatementRecorder recorder(m_db);
            step();
            statements = recorder.statements();
        }
        std::string plans;
        for (const std::string& sql : statements) {
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            for (const std::string& line : PlanOf(m_db, sql)) {
                if (std::regex_search(line, kOnlineScan) &&
                    !std::regex_search(line, kBoundedScan)) {
                    ADD_FAILURE() << line << "\n  in: " << sql;
                }
                plans += line + "\n";
            }
        }
        return plans;
    }
};

TEST_F(TBOrderPlanTest, StoringListingConvertingAndDeliveringSeekTheOrderByItsNumber) {
    CNetDataBLL net;
    TBTestOrder order = TwoLineTBOrder();
    order.tid = u"9001";
    ExpectNoFullScans("stored", [&] { Store(order); });

    order.tid = u"9002";
    order.buyerNick = u"买家乙";
    ExpectNoFullScans("stored another", [&] { Store(order); });

    ExpectNoFullScans("listed", [&] {
        long total = 0;
        CString error;
        CppSQLite3Query list =
            net.GetOrderBillsData(m_db, u"好运小店", u"", u"", u"", total, error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        EXPECT_EQ(4, total);
        std::vector<CString> tids = Column(list, u"tid");
        ASSERT_EQ(4u, tids.size());
        for (const CString& tid : tids) {
            EXPECT_TRUE(tid == u"9001" || tid == u"9002") << tid.ToUtf8();
        }
    });
    const std::string plans = ExpectNoFullScans("listed by buyer", [&] {
        long total = 0;
        CString error;
        CppSQLite3Query list =
            net.GetOrderBillsData(m_db, u"好运小店", u"买家乙", u"", u"", total, error);
        EXPECT_EQ(2, total);
        for (const CString& tid : Column(list, u"tid")) {
            EXPECT_EQ(CString(u"9002"), tid);
        }
    });
    EXPECT_NE(plans.find("net_tbbillmain_index_open (seller_nick=?)"), std::string::npos) << plans;
    EXPECT_NE(plans.find("net_tbbillitem_index_tid (tid=? AND status=?)"), std::string::npos)
        << plans;

    ExpectNoFullScans("header and lines", [&] {
        CString error;
        EXPECT_EQ(1, Rows(net.GetOrderBillByID(m_db, u"9001", error)));
        long count = 0;
        EXPECT_EQ(2, Rows(net.GetOrderBillItemByID(m_db, u"9001", count, error)));
        EXPECT_EQ(2, count);
        // A converted order has no open header.
        EXPECT_EQ(0, Rows(net.GetOrderBillByID(m_db, u"5000", error)));
    });
    ExpectNoFullScans("address", [&] {
        CString error;
        EXPECT_EQ(1, net.UpdateReceiverAddr(m_db, u"李四", u"13900000002", u"200000", u"上海",
                                            u"上海市", u"浦东新区", u"世纪大道1号", u"YTO", u"圆通",
                                            u"", u"9001", error));
    });
    ExpectNoFullScans("converted", [&] {
        const TBSaleBillResult result = TBCreateSaleBill(m_db, u"9001", 2, u"老板");
        EXPECT_EQ(TBSaleBillResult::Made, result.outcome);
    });
    EXPECT_EQ(CString(u"1"), Text(u"select local_status from net_tbbillmain where tid='9001'"));
    ExpectNoFullScans("converted before", [&] {
        EXPECT_NE(TBSaleBillResult::Made, TBCreateSaleBill(m_db, u"9001", 2, u"老板").outcome);
    });
    ExpectNoFullScans("deliverable", [&] { EXPECT_TRUE(net.IsCanDeliver(m_db, u"9001")); });
    ExpectNoFullScans("newest download", [&] {
        CppSQLite3Query last = net.GetLastDT(m_db);
        ASSERT_FALSE(last.eof());
        EXPECT_FALSE(CString(last.getStringField(0)).IsEmpty());
    });
    // A new read replaces the open orders and keeps the converted ones with their lines.
    ExpectNoFullScans("replaced", [&] { EXPECT_EQ(0, net.DeleteOrderBill(m_db)); });
    EXPECT_EQ(0, Int(u"select count(*) from net_tbbillmain where tid='9002'"));
    EXPECT_EQ(0, Int(u"select count(*) from net_tbbillitem where tid='9002'"));
    EXPECT_EQ(7, Int(u"select count(*) from net_tbbillmain where local_status='1'"));
    EXPECT_EQ(14, Int(u"select count(*) from net_tbbillitem"));
}

} // namespace
