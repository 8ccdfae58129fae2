// Shop orders and refunds into sales bills: the local product of a line, the delivery check,
// and the conversion that posts the bill and marks its source, all or nothing.

#include "MirrorRows.h"
#include "ShopFixture.h"

#include "NetDataBLL.h"

#include <memory>

namespace {

class NetDataConversionTest : public ShopFixture {
protected:
    // A pending order whose lines are the shop items num_iid.
    void StoreOrder(const CString& tid, const std::vector<CString>& numIids) {
        OrderHeaderRow header;
        MakeHeader(header, tid, u"买家");
        std::unique_ptr<OrderLineRow[]> lines(new OrderLineRow[numIids.size() + 1]);
        for (size_t i = 0; i < numIids.size(); ++i) {
            MakeLine(lines[i], tid, tid + u"-" + numIids[i], u"商品");
            lines[i][7] = numIids[i];
        }
        CString error;
        ASSERT_EQ(1, m_net.SaveOrderBill(m_db, header, lines.get(),
                                         static_cast<int>(numIids.size()), error))
            << error.ToUtf8();
    }
    void StoreRefund(const CString& refundID) {
        CStringArray row = MakeRefund(refundID, u"10");
        ASSERT_EQ(1, m_net.UpdateTBRefund(m_db, row, u""));
    }
    int ConvertOrder(const CString& tid, CString& code, const std::vector<BillLine>& lines,
                     const CString& paid = u"20") {
        return m_net.InsertTBBillToSaleBill(m_db, code, u"支付宝", u"2024-03-05", u"20", u"20",
                                            u"100", paid, u"网店订单", Rows(lines),
                                            static_cast<int>(lines.size()), u"操作员", tid);
    }
    int ConvertRefund(const CString& refundID, const std::vector<BillLine>& lines) {
        return m_net.InsertRefundToSaleBill(m_db, u"", u"支付宝", u"2024-03-06", u"-10", u"-10",
                                            u"100", u"-10", u"退款", Rows(lines),
                                            static_cast<int>(lines.size()), u"操作员", refundID);
    }
    CString LinkOf(const CString& numIid) {
        return Text(u"select group_concat(prodid||'/'||sku_id) from net_tbprodqtv where "
                    u"num_iid='" +
                    numIid + u"'");
    }
    static CString Id(int id) { return CString(std::to_string(id).c_str()); }

    CNetDataBLL m_net;
};

TEST_F(NetDataConversionTest, LocalProductByLinkByCodeOrMadeNew) {
    Product shirt;
    shirt.name = u"衬衫";
    shirt.code = u"CS01";
    const int shirtID = AddProduct(shirt);
    Product hat;
    hat.name = u"帽子";
    hat.code = u"MZ01";
    const int hatID = AddProduct(hat);
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('500', ?, 'k1')",
                 Id(hatID));

    // A link wins over the outer id naming another product.
    EXPECT_EQ(Id(hatID), m_net.GetLocalProdID(m_db, u"500", u"CS01", u"k1", u"帽", u""));
    // Unlinked with the code of a local product: that product, no link stored, twice.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Id(shirtID), m_net.GetLocalProdID(m_db, u"600", u"CS01", u"", u"衬", u""));
    }
    EXPECT_EQ(CString(), LinkOf(u"600"));

    // Unlinked, unknown code: the product "title properties num_iid" made, linked, reused.
    const CString made = m_net.GetLocalProdID(m_db, u"123", u"A1", u"s7", u"T恤", u"颜色:红");
    ASSERT_NE(CString(u"0"), made);
    EXPECT_EQ(CString(u"A1"),
              Text(u"select ProductCode from Products where ProductName='T恤 颜色:红 123'"));
    EXPECT_EQ(made, Text(u"select ProductID from Products where ProductName='T恤 颜色:红 123'"));
    EXPECT_EQ(1, Int(u"select count(*) from Stocks where BillType='期初' and ProductID=" + made));
    EXPECT_EQ(made + u"/s7", LinkOf(u"123"));
    m_db.execDML(u"update Products set ProductCode='B2' where ProductID=" + made);
    EXPECT_EQ(made, m_net.GetLocalProdID(m_db, u"123", u"A1", u"s7", u"T恤", u"颜色:红"));

    // A disabled product of the composed name is enabled again and linked.
    Product old;
    old.name = u"旧衣 大 700";
    old.isDisable = 1;
    const int oldID = AddProduct(old);
    EXPECT_EQ(Id(oldID), m_net.GetLocalProdID(m_db, u"700", u"", u"", u"旧衣", u"大"));
    EXPECT_EQ(0, Int(u"select IsDisable from Products where ProductID=" + Id(oldID)));
    EXPECT_EQ(Id(oldID) + u"/", LinkOf(u"700"));

    // The linked product read back; a link to a missing product keeps the id only.
    CString id;
    CString code;
    CString name;
    EXPECT_TRUE(m_net.GetLocalProdBySkuID(m_db, u"500", u"k1", id, code, name));
    EXPECT_EQ(Id(hatID) + u"|MZ01|帽子", id + u"|" + code + u"|" + name);
    EXPECT_FALSE(m_net.GetLocalProdBySkuID(m_db, u"500", u"k9", id, code, name));
    EXPECT_EQ(CString(), id);
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('800', '9999', '')");
    EXPECT_FALSE(m_net.GetLocalProdBySkuID(m_db, u"800", u"", id, code, name));
    EXPECT_EQ(CString(u"9999"), id);
}

TEST_F(NetDataConversionTest, DeliveryNeedsEveryLineLinked) {
    StoreOrder(u"T1", {u"500", u"501"});
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('500', '1', 'x')");
    EXPECT_FALSE(m_net.IsCanDeliver(m_db, u"T1"));
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('501', '1', '')");
    EXPECT_TRUE(m_net.IsCanDeliver(m_db, u"T1"));
    EXPECT_TRUE(m_net.IsCanDeliver(m_db, u"T-none"));
}

TEST_F(NetDataConversionTest, OrderBecomesASaleOnceAndIsMarked) {
    StoreOrder(u"T1", {u"500"});
    AddAccount(u"支付宝", u"0");
    CString code;
    ASSERT_EQ(0, ConvertOrder(u"T1", code, {{u"", u"网货", u"件", 10, 2, u""}}));
    EXPECT_EQ(CString(u"XSD2024030001"), code);
    EXPECT_EQ("1|XSD2024030001", Row(u"select local_status, local_billcode from net_tbbillmain "
                                     u"where tid='T1'"));
    EXPECT_EQ(1, Int(u"select count(*) from net_tbbillmain where tid='T1' and local_date "
                     u"like '____-__-__ __:__:__'"));
    EXPECT_EQ("3|淘宝网客户|20|2", Row(u"select s.BillType, s.CompanyName, s.GetAmount, "
                                       u"i.ItemCount from SaleBills s join SaleBillItems i on "
                                       u"i.SaleID=s.SaleID where s.BillCode='XSD2024030001'"));
    EXPECT_EQ(1, Int(u"select CompanyType from Companies where CompanyName='淘宝网客户'"));
    EXPECT_DOUBLE_EQ(20, CurAmount(u"SettleAcct", u"SettleAcctName", u"支付宝"));

    // Converted once: a second conversion, or one of an order never stored, leaves nothing.
    const std::string before = Dump();
    CString again;
    EXPECT_EQ(-1, ConvertOrder(u"T1", again, {{u"", u"网货", u"件", 10, 2, u""}}));
    EXPECT_EQ(-1, ConvertOrder(u"T9", again, {{u"", u"网货", u"件", 10, 2, u""}}));
    EXPECT_EQ("", Diff(before, Dump()));
}

TEST_F(NetDataConversionTest, RefusedPostingLeavesNothingAndTheRefundSaysWhy) {
    Product shirt;
    shirt.name = u"衬衫";
    shirt.code = u"CS01";
    AddProduct(shirt);
    StoreOrder(u"T1", {u"500"});
    StoreRefund(u"R1");
    const std::vector<BillLine> clash = {{u"ZZ99", u"衬衫", u"件", 10, 2, u""}};
    const std::string before = Dump();
    CString code;
    EXPECT_EQ(-1, ConvertOrder(u"T1", code, clash));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(-1, ConvertRefund(u"R1", clash));
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(CString(u"ZZ99~衬衫"), m_boxes[0]);
    // No bill, no shop customer, no account, both sources still pending.
    EXPECT_EQ("", Diff(before, Dump()));

    // The refund converts as a return and is marked with its bill.
    ASSERT_EQ(0, ConvertRefund(u"R1", {{u"CS01", u"衬衫", u"件", 10, -1, u""}}));
    EXPECT_EQ("1|XSD2024030001", Row(u"select local_status, local_billcode from net_tbrefund "
                                     u"where refund_id='R1'"));
    EXPECT_EQ("4|-10", Row(u"select BillType, GetAmount from SaleBills where "
                           u"BillCode='XSD2024030001'"));
    EXPECT_DOUBLE_EQ(1, Number(u"select CurStock from Products where ProductName='衬衫'"));
}

} // namespace
