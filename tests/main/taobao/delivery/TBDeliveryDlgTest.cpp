// "确认淘宝发货" through the hub: the stored addresses in the pickers, the confirmation's two
// requests in their order, the addresses kept and the order turned into a sales bill; the
// fifteen checks; the failures that store nothing; the company list.

#include "TBDeliveryTestSupport.h"

#include <cstdlib>

namespace delivery_test {
namespace {

// Runs the delivery dialog on stored orders against the fake bridge and the test database. Deliver
// opens the dialog for an order, lets a lambda work its controls and returns an Outcome: driven,
// billed or left open. Control texts are therefore read inside the lambda, while requests, tips,
// messages and tables are checked after it. A confirmation passes through the checks, sends the
// receiver's address, then the delivery, and ends in a sales bill; the tests stop it at different
// points of that path or follow it to the end. One helper swaps the few test regions for the
// shipped area file.
class TBDeliveryDlgTest : public TBDeliveryTest {
protected:
    // The region tree of the program's own area file in place of the test's few regions.
    void UseShippedRegions() {
        // The test run has to set this variable. A failed assertion leaves just this helper, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        ASSERT_NE(nullptr, bin);
        // The test's own regions go first; otherwise they would stand beside the shipped ones and
        // change the lists and their first items.
        Db().execDML(u"delete from net_tbcity");
        CString error;
        // The import is checked by its result, not merely for being non-zero: a file read in part
        // would leave provinces without their cities and make the later tests fail in misleading
        // places.
        ASSERT_GT(CNetDataBLL().ImportCityInfo(
                      Db(), CString::FromUtf8(std::string(bin) + "/area.lmr"), error),
                  3000)
            << error.ToUtf8();
    }
};

TEST_F(TBDeliveryDlgTest, ConfirmingSendsAddressAndDeliveryThenMakesTheBill) {
    CScriptedMsgBox boxes;
    // Both counters are taken before the dialog runs, because the test expects each to rise by
    // exactly one and does not rely on their starting values.
    const int sales = Counter(u"XSD");
    const int entries = Counter(u"SZD");
    ASSERT_EQ(2, Listed());

    const Outcome outcome = Deliver([](Dlg& dlg) {
        EXPECT_EQ(QStringLiteral("Lumaro-确认淘宝发货"), dlg.windowTitle());
        // The stored sender and the order's receiver, with their regions.
        EXPECT_EQ(QStringLiteral("好运小店"), dlg.Edit(Dlg::IDC_SENDER_NAME)->text());
        EXPECT_EQ(QStringLiteral("13800000000"), dlg.Edit(Dlg::IDC_SENDER_MOBILE)->text());
        EXPECT_EQ(QStringLiteral("深圳市"), dlg.Combo(Dlg::IDC_SELLER_CITY)->currentText());
        EXPECT_EQ(QStringLiteral("南山区"), dlg.Combo(Dlg::IDC_SELLER_DISTRICT)->currentText());
        EXPECT_EQ(QStringLiteral("张三"), dlg.Edit(Dlg::IDC_RECEIVER_NAME)->text());
        EXPECT_EQ(QStringLiteral("510000"), dlg.Edit(Dlg::IDC_RECEIVER_ZIP)->text());
        EXPECT_EQ(QStringLiteral("广东省"), dlg.Combo(Dlg::IDC_BUYER_PROVINCE)->currentText());
        EXPECT_EQ(QStringLiteral("广州市"), dlg.Combo(Dlg::IDC_BUYER_CITY)->currentText());
        EXPECT_EQ(QStringLiteral("天河区"), dlg.Combo(Dlg::IDC_BUYER_DISTRICT)->currentText());
        EXPECT_EQ((QStringList{"天河区", "越秀区"}), Items(dlg.Combo(Dlg::IDC_BUYER_DISTRICT)));
        EXPECT_EQ((QStringList{"物流订单发货", "虚拟物品发货"}),
                  Items(dlg.Combo(Dlg::IDC_DELIVERY_FORM)));
        EXPECT_EQ((QStringList{"顺丰速运", "圆通速递"}), Items(dlg.Combo(Dlg::IDC_COMPANY)));
        // No company is preselected. The check for a missing company in the next test depends on
        // this, as it opens the dialog and simply leaves the picker alone.
        EXPECT_EQ(-1, dlg.Combo(Dlg::IDC_COMPANY)->currentIndex());

        // The buyer moves to another district; an apostrophe and an ampersand typed.
        EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_BUYER_DISTRICT), QStringLiteral("越秀区")));
        Retype(dlg.Edit(Dlg::IDC_BUYER_ADDRESS), QStringLiteral("中山路8号'A&B座"));
        CompleteLogistics(dlg);
        Click(dlg.Button(Dlg::IDC_CONFIRM));
    });
    ASSERT_TRUE(outcome.driven);
    EXPECT_TRUE(outcome.billed);
    EXPECT_FALSE(outcome.leftOpen);

    const auto requests = m_bridge.Requests();
    // The order matters: the receiver's address goes first, and if the platform refuses it the
    // delivery is not sent, as the 东莞市 test shows.
    ASSERT_EQ((std::vector<std::string>{kReceiverPath, kDeliveryPath}), Paths());
    const auto receiver = QueryPairs(requests[0].query);
    // The keys are compared as an ordered list, so a missing, extra or moved parameter fails even
    // when the values checked below are right.
    EXPECT_EQ(
        (std::vector<std::string>{"axaccount", "format", "tid", "receiver_name", "receiver_phone",
                                  "receiver_mobile", "receiver_state", "receiver_city",
                                  "receiver_district", "receiver_address", "receiver_zip"}),
        Keys(receiver));
    // The account itself contains an ampersand. Sent raw, it would split into the value "acct" and
    // a stray key "1"; it arrives whole because the value is encoded.
    EXPECT_EQ("acct&1", ValueOf(receiver, "axaccount"));
    EXPECT_EQ("json", ValueOf(receiver, "format"));
    EXPECT_EQ("1001", ValueOf(receiver, "tid"));
    EXPECT_EQ("张三", ValueOf(receiver, "receiver_name"));
    EXPECT_EQ("020-1234567", ValueOf(receiver, "receiver_phone"));
    EXPECT_EQ("13900000001", ValueOf(receiver, "receiver_mobile"));
    EXPECT_EQ("广东省", ValueOf(receiver, "receiver_state"));
    EXPECT_EQ("广州市", ValueOf(receiver, "receiver_city"));
    EXPECT_EQ("越秀区", ValueOf(receiver, "receiver_district"));
    // The typed apostrophe goes out as an asterisk, while the ampersand stays: 中山路8号'A&B座 becomes
    // 中山路8号*A&B座. The order's row further down holds the same changed text.
    EXPECT_EQ("中山路8号*A&B座", ValueOf(receiver, "receiver_address"));
    EXPECT_EQ("510000", ValueOf(receiver, "receiver_zip"));
    // Encoded on the wire: no raw Chinese, the ampersand of the address inside its value.
    for (unsigned char ch : requests[0].query) {
        // The unsigned type is needed: where char is signed, bytes from 0x80 up would be negative
        // and pass this comparison.
        EXPECT_LT(ch, 0x80);
    }

    const auto delivery = QueryPairs(requests[1].query);
    EXPECT_EQ(
        (std::vector<std::string>{"axaccount", "format", "tid", "type", "outer_id", "company_code",
                                  "seller_name", "seller_area_id", "seller_address", "seller_zip",
                                  "seller_phone", "seller_mobile", "memo"}),
        Keys(delivery));
    EXPECT_EQ("delivery_needed", ValueOf(delivery, "type"));
    EXPECT_EQ("SF1234567", ValueOf(delivery, "outer_id"));
    // The picker shows 顺丰速运, but the request carries the company's code. The order's row keeps
    // both.
    EXPECT_EQ("SF", ValueOf(delivery, "company_code"));
    EXPECT_EQ("好运小店", ValueOf(delivery, "seller_name"));
    // No region names are sent for the seller. Province, city and district are turned into the one
    // id of the district, here 南山区 in 深圳市.
    EXPECT_EQ("440305", ValueOf(delivery, "seller_area_id"));
    EXPECT_EQ("科技园1号", ValueOf(delivery, "seller_address"));
    EXPECT_EQ("518000", ValueOf(delivery, "seller_zip"));
    EXPECT_EQ("13800000000", ValueOf(delivery, "seller_mobile"));
    // An empty memo is still sent as a key, which the list above requires.
    EXPECT_EQ("", ValueOf(delivery, "memo"));

    // Both addresses kept, the logistics data with the receiver's.
    EXPECT_EQ(CString(u"越秀区|中山路8号*A&B座|SF|顺丰速运|SF1234567"),
              Text(u"select receiver_district||'|'||receiver_address||'|'||companycode||'|'||"
                   u"companyname||'|'||outerid from net_tbbillmain where tid='1001'"));
    // The sender's address replaces the stored one; a second row here would mean that confirming
    // adds instead of updating.
    EXPECT_EQ(1, Int(u"select count(*) from net_tbaddress"));

    // The bill of "淘宝网客户" with its postage row.
    const CString last = u" from SaleBills where SaleID=(select max(SaleID) from SaleBills)";
    // The posting trims the remark's closing blanks.
    EXPECT_EQ(CString(u"3|淘宝网客户|50|45|0.9|45|老板|淘宝订单号：1001 买家昵称：买家甲"),
              Text(u"select BillType||'|'||CompanyName||'|'||BillAmount||'|'||DiscountAmount"
                   u"||'|'||DiscountRate||'|'||GetAmount||'|'||UserName||'|'||Remark" +
                   last));
    // The bill is found as the one with the highest SaleID. Its amounts are the goods alone: 50 at
    // a rate of 0.9 gives 45, and 45 is received.
    const CString code = Text(u"select BillCode" + last);
    // Two joined remarks mean that the bill has two item rows, both marked in the same way.
    EXPECT_EQ(CString(u"淘宝发货|淘宝发货"),
              Text(u"select group_concat(Remark, '|') from SaleBillItems where BillCode='" + code +
                   u"'"));
    // Postage is an account row of its own, with -12.5 as its OutAmount, and does not change the
    // bill's 45. The text here keeps the two closing blanks that the bill's remark loses.
    EXPECT_EQ(CString(u"-12.5|买家承担邮费。淘宝订单号：1001 买家昵称：买家甲  "),
              Text(u"select OutAmount||'|'||AccountDesp from Account where ProjectName='运费'"));
    EXPECT_EQ(sales + 1, Counter(u"XSD"));
    EXPECT_EQ(entries + 1, Counter(u"SZD"));
    // Both rows listed at the start are gone, so the order cannot be picked for delivery a second
    // time.
    EXPECT_EQ(0, Listed());
    ASSERT_FALSE(boxes.Calls().empty());
    // The message must name the code of the bill just read from the table, so a number reserved
    // but not used for the bill would show up here.
    EXPECT_EQ(CString(u"订单生成销售单成功！销售单号为") + code, boxes.Calls().back().text);
}

// Every case starts from a dialog that would pass, spoils one thing and expects one tip at one
// control. Some spoil more than their own control: the blank province leaves the buyer's city and
// district empty too, yet the tip must ask for the province. That fixes the order of those checks
// from province down to district.
TEST_F(TBDeliveryDlgTest, EachCheckStopsAtItsControlInTurn) {
    // A province without cities, a blank province and a city without districts.
    for (const auto& row : std::vector<std::vector<CString>>{{u"710000", u"台湾省", u"1"},
                                                             {u"990000", u" ", u"1"},
                                                             {u"440400", u"珠海市", u"440000"}}) {
        // The parent decides the level: "1" puts a row among the provinces, while 440000 puts 珠海市
        // below 广东省. The blank name is there because a filled province picker otherwise has a name
        // selected.
        Db().execDML(u"insert into net_tbcity (id, name, parent_id, type) values (?, ?, ?, '2')",
                     row[0], row[1], row[2]);
    }
    struct Case {
        const char* name;
        std::function<void(Dlg&)> spoil;
        const char16_t* tip;
        int id;
    };
    // Both helpers return lambdas that run long after the helper has returned, so they capture the
    // id and the text pointer by value.
    const auto clear = [](int id) { return [id](Dlg& dlg) { Retype(dlg.Edit(id), QString()); }; };
    const auto pick = [](int id, const char* text) {
        return [id, text](Dlg& dlg) { EXPECT_TRUE(Pick(dlg.Combo(id), QString::fromUtf8(text))); };
    };
    const Case cases[] = {
        {"sender name", clear(Dlg::IDC_SENDER_NAME), u"请填写发货人名称！", Dlg::IDC_SENDER_NAME},
        {"sender mobile", clear(Dlg::IDC_SENDER_MOBILE), u"请填写发货人手机号码！",
         Dlg::IDC_SENDER_MOBILE},
        {"sender zip", clear(Dlg::IDC_SENDER_ZIP), u"请填写发货人邮政编码！", Dlg::IDC_SENDER_ZIP},
        {"seller province", pick(Dlg::IDC_SELLER_PROVINCE, " "), u"请选择您所在的省！",
         Dlg::IDC_SELLER_PROVINCE},
        {"seller city", pick(Dlg::IDC_SELLER_PROVINCE, "台湾省"), u"请选择您所在的市！",
         Dlg::IDC_SELLER_CITY},
        {"seller street", clear(Dlg::IDC_SELLER_ADDRESS), u"请填写您的详细地址！",
         Dlg::IDC_SELLER_ADDRESS},
        {"receiver name", clear(Dlg::IDC_RECEIVER_NAME), u"请填写收货人名称！",
         Dlg::IDC_RECEIVER_NAME},
        {"receiver mobile", clear(Dlg::IDC_RECEIVER_MOBILE), u"请填写收货人手机号码！",
         Dlg::IDC_RECEIVER_MOBILE},
        {"receiver zip", clear(Dlg::IDC_RECEIVER_ZIP), u"请填写收货人邮政编码！",
         Dlg::IDC_RECEIVER_ZIP},
        {"buyer province", pick(Dlg::IDC_BUYER_PROVINCE, " "), u"请选择买家所在的省！",
         Dlg::IDC_BUYER_PROVINCE},
        {"buyer city", pick(Dlg::IDC_BUYER_PROVINCE, "台湾省"), u"请选择买家所在的市！",
         Dlg::IDC_BUYER_CITY},
        {"buyer district", pick(Dlg::IDC_BUYER_CITY, "珠海市"), u"请选择买家所在的区！",
         Dlg::IDC_BUYER_DISTRICT},
        {"buyer street", clear(Dlg::IDC_BUYER_ADDRESS), u"请填写买家的详细地址！",
         Dlg::IDC_BUYER_ADDRESS},
        // No company chosen (none is at opening).
        {"company", [](Dlg&) {}, u"请选择物流公司名称！", Dlg::IDC_COMPANY},
        {"waybill", clear(Dlg::IDC_WAYBILL), u"请填写物流单号！", Dlg::IDC_WAYBILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes;
        CTipRecorder tips;
        // The bridge is not cleared between cases, so the number of requests is compared with the
        // one before this case rather than with zero.
        const size_t sent = m_bridge.Requests().size();
        QPoint expected;
        bool focused = false;
        const Outcome outcome = Deliver([&](Dlg& dlg) {
            // CompleteLogistics would choose a company and hide the check. Filling in just the
            // waybill leaves the company as the one thing missing.
            if (c.id == Dlg::IDC_COMPANY) {
                Retype(dlg.Edit(Dlg::IDC_WAYBILL), QStringLiteral("SF1234567"));
            } else {
                CompleteLogistics(dlg);
            }
            // Spoiling comes after the completion, since the waybill case clears the very field
            // that CompleteLogistics fills.
            c.spoil(dlg);
            Click(dlg.Button(Dlg::IDC_CONFIRM));
            // A tip is expected 10 pixels right of and below the control's top left corner, in
            // screen coordinates. The point is worked out here, while the dialog stands where the
            // tip was shown.
            expected = dlg.GetDlgItem(c.id)->mapToGlobal(QPoint(10, 10));
            focused = dlg.focusWidget() == dlg.GetDlgItem(c.id);
        });
        EXPECT_TRUE(outcome.leftOpen);
        EXPECT_FALSE(outcome.billed);
        ASSERT_EQ(1u, tips.Tips().size());
        EXPECT_EQ(CString(c.tip), tips.Tips()[0].text);
        EXPECT_EQ(expected, tips.Tips()[0].point);
        if (c.id == Dlg::IDC_WAYBILL) {
            EXPECT_TRUE(focused);
        }
        EXPECT_EQ(sent, m_bridge.Requests().size());
        EXPECT_TRUE(boxes.Calls().empty());
        // Nothing was billed, so the order is still listed and the next case can open it again.
        EXPECT_EQ(2, Listed());
    }
}

TEST_F(TBDeliveryDlgTest, DongguanPassesWithoutStreetOrDistrict) {
    // The receiver update is refused, so that each run stops right after the checks.
    m_bridge.SetReply(kReceiverPath, Error("15", "Remote service error", "停在这里"));
    // Each change clears what the checks would normally stop at: the seller's street, or the
    // buyer's district. 东莞市 has no districts below it, so neither may be demanded there; 珠海市 in
    // the test above has none either and is still stopped.
    struct Case {
        const char* name;
        std::function<void(Dlg&)> change;
        std::string district; // as sent
    };
    const Case cases[] = {
        {"seller in 东莞市 without street",
         [](Dlg& dlg) {
             EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_SELLER_CITY), QStringLiteral("东莞市")));
             EXPECT_EQ(0, dlg.Combo(Dlg::IDC_SELLER_DISTRICT)->count());
             Retype(dlg.Edit(Dlg::IDC_SELLER_ADDRESS), QString());
         },
         "天河区"},
        {"buyer in 东莞市 without district",
         [](Dlg& dlg) {
             EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_BUYER_CITY), QStringLiteral("东莞市")));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes;
        CTipRecorder tips;
        const size_t sent = m_bridge.Requests().size();
        const Outcome outcome = Deliver([&](Dlg& dlg) {
            CompleteLogistics(dlg);
            // The change is made on an otherwise complete form, so a tip could come from nothing
            // but the missing street or district.
            c.change(dlg);
            Click(dlg.Button(Dlg::IDC_CONFIRM));
        });
        EXPECT_TRUE(outcome.leftOpen);
        EXPECT_TRUE(tips.Tips().empty());
        // Exactly one request more: the refused address update. The delivery must not follow it.
        ASSERT_EQ(sent + 1, m_bridge.Requests().size());
        const auto query = QueryPairs(m_bridge.Requests().back().query);
        // The first case alters the seller alone, so the buyer's 天河区 is still sent. In the second
        // the district goes out as an empty value.
        EXPECT_EQ(c.district, ValueOf(query, "receiver_district"));
        ASSERT_EQ(1u, boxes.Calls().size());
        // Of the reply's parts it is the third, the platform's own explanation, that the owner
        // sees, both as the text and as the caption.
        EXPECT_EQ(CString(u"停在这里"), boxes.Calls()[0].text);
        EXPECT_EQ(CString(u"停在这里"), boxes.Calls()[0].caption);
    }
}

TEST_F(TBDeliveryDlgTest, VirtualGoodsSkipCompanyAndWaybill) {
    CScriptedMsgBox boxes;
    m_bridge.SetReply(kDeliveryPath, Delivered(true));
    bool disabled = false;
    const Outcome outcome = Deliver([&](Dlg& dlg) {
        // Waybill and company are filled in before the form of delivery changes. The empty values
        // checked below are therefore dropped by the dialog, not merely missing from the start.
        Retype(dlg.Edit(Dlg::IDC_WAYBILL), QStringLiteral("SF9"));
        EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_COMPANY), QStringLiteral("圆通速递")));
        EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_DELIVERY_FORM), QStringLiteral("虚拟物品发货")));
        disabled = !dlg.GetDlgItem(Dlg::IDC_COMPANY)->isEnabled() &&
                   !dlg.GetDlgItem(Dlg::IDC_WAYBILL)->isEnabled() &&
                   !dlg.GetDlgItem(Dlg::IDC_REFRESH_COMPANIES)->isEnabled();
        Click(dlg.Button(Dlg::IDC_CONFIRM));
    });
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(outcome.billed);
    ASSERT_EQ((std::vector<std::string>{kReceiverPath, kDeliveryPath}), Paths());
    const auto delivery = QueryPairs(m_bridge.Requests()[1].query);
    // The second delivery form travels as "virtual", where the logistics order sends
    // "delivery_needed".
    EXPECT_EQ("virtual", ValueOf(delivery, "type"));
    EXPECT_EQ("", ValueOf(delivery, "outer_id"));
    EXPECT_EQ("", ValueOf(delivery, "company_code"));
    // The company name stays as read; code and waybill are empty.
    EXPECT_EQ(CString(u"|圆通速递|"), Text(u"select companycode||'|'||companyname||'|'||outerid "
                                           u"from net_tbbillmain where tid='1001'"));
    // Virtual goods are billed like the others and leave the list too.
    EXPECT_EQ(0, Listed());
}

// A stored name need not be complete or in the right case: "macau" selects Macau and "MACAU PEN"
// selects Macau Peninsula. With "广" the first match after the first item is 广西壮族自治区, so 广东省 is
// passed over. 重庆市 is not among the test's regions, so the pickers stay on 广东省 and 广州市.
TEST_F(TBDeliveryDlgTest, StoredNamesFindTheirRegionByPrefix) {
    struct Case {
        const char16_t* tid;
        const char16_t* state;
        const char16_t* city;
        const char* province; // selected
        const char* shownCity;
    };
    // "广" matches 广东省 and 广西壮族自治区: the search starts at the second item.
    const Case cases[] = {
        {u"2001", u"广", u"南宁", "广西壮族自治区", "南宁市"},
        {u"2002", u"macau", u"MACAU PEN", "Macau", "Macau Peninsula"},
        {u"2003", u"广东省", u"深圳", "广东省", "深圳市"},
        {u"2004", u"重庆市", u"重庆市", "广东省", "广州市"}, // unknown: the first items stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province);
        // Each case stores an order under its own tid, and Deliver gets the same tid to open that
        // one instead of its default order.
        TBTestOrder order = TwoLineTBOrder();
        order.tid = c.tid;
        order.receiverState = c.state;
        order.receiverCity = c.city;
        StoreOrder(order);
        QString province;
        QString city;
        // The lambda reads the pickers and does not confirm, so no request or bill is involved and
        // the outcome is not needed.
        Deliver(
            [&](Dlg& dlg) {
                province = dlg.Combo(Dlg::IDC_BUYER_PROVINCE)->currentText();
                city = dlg.Combo(Dlg::IDC_BUYER_CITY)->currentText();
            },
            c.tid);
        EXPECT_EQ(QString::fromUtf8(c.province), province);
        EXPECT_EQ(QString::fromUtf8(c.shownCity), city);
    }
    // A stored sender without name shows the shop's nick.
    CNetDataBLL().UpdateSenderAddr(Db(), u"", u"13800000000", u"518000", u"广东省", u"深圳市",
                                   u"南山区", u"科技园1号");
    QString sender;
    Deliver([&](Dlg& dlg) { sender = dlg.Edit(Dlg::IDC_SENDER_NAME)->text(); });
    EXPECT_EQ(QStringLiteral("好运小店"), sender);
}

TEST_F(TBDeliveryDlgTest, WithoutRegionTableThePickersAreEmpty) {
    Db().execDML(u"delete from net_tbcity");
    CTipRecorder tips;
    // The start value of -1 tells a dialog that was never driven from one whose six pickers are
    // really empty, which gives 0.
    int regions = -1;
    const Outcome outcome = Deliver([&](Dlg& dlg) {
        regions = 0;
        for (int id : {Dlg::IDC_SELLER_PROVINCE, Dlg::IDC_SELLER_CITY, Dlg::IDC_SELLER_DISTRICT,
                       Dlg::IDC_BUYER_PROVINCE, Dlg::IDC_BUYER_CITY, Dlg::IDC_BUYER_DISTRICT}) {
            regions += dlg.Combo(id)->count();
        }
        // Everything but the regions is filled in, so the seller's province is the first check to
        // fail. It comes before the buyer's, which is empty as well.
        CompleteLogistics(dlg);
        Click(dlg.Button(Dlg::IDC_CONFIRM));
    });
    EXPECT_EQ(0, regions);
    EXPECT_TRUE(outcome.leftOpen);
    ASSERT_EQ(1u, tips.Tips().size());
    EXPECT_EQ(CString(u"请选择您所在的省！"), tips.Tips()[0].text);
    EXPECT_TRUE(m_bridge.Requests().empty());
}

TEST_F(TBDeliveryDlgTest, TheShippedRegionFileFillsThePickers) {
    // Without this wrapper a failed import would end the helper alone, and the test would go on
    // with an empty region table.
    ASSERT_NO_FATAL_FAILURE(UseShippedRegions());
    TBTestOrder order = TwoLineTBOrder();
    order.tid = u"5001";
    order.receiverCity = u"东莞市";
    order.receiverDistrict = u"";
    StoreOrder(order);
    CScriptedMsgBox boxes;
    QStringList provinces;
    int dongguanDistricts = -1;
    const Outcome outcome = Deliver(
        [&](Dlg& dlg) {
            provinces = Items(dlg.Combo(Dlg::IDC_BUYER_PROVINCE));
            EXPECT_EQ(QStringLiteral("东莞市"), dlg.Combo(Dlg::IDC_BUYER_CITY)->currentText());
            dongguanDistricts = dlg.Combo(Dlg::IDC_BUYER_DISTRICT)->count();
            EXPECT_EQ(QStringLiteral("南山区"), dlg.Combo(Dlg::IDC_SELLER_DISTRICT)->currentText());
            CompleteLogistics(dlg);
            Click(dlg.Button(Dlg::IDC_CONFIRM));
        },
        u"5001");
    EXPECT_EQ(31, provinces.size()); // the mainland's provinces
    EXPECT_TRUE(provinces.contains(QStringLiteral("广东省")));
    EXPECT_EQ(0, dongguanDistricts);
    // The missing district is accepted all the way to the bill here, not just past the checks, and
    // reaches the platform as an empty value.
    EXPECT_TRUE(outcome.billed);
    ASSERT_EQ((std::vector<std::string>{kReceiverPath, kDeliveryPath}), Paths());
    const auto delivery = QueryPairs(m_bridge.Requests()[1].query);
    // 南山区 of 深圳市, not the one of 双鸭山市.
    EXPECT_EQ("440305", ValueOf(delivery, "seller_area_id"));
    const auto receiver = QueryPairs(m_bridge.Requests()[0].query);
    EXPECT_EQ("东莞市", ValueOf(receiver, "receiver_city"));
    EXPECT_EQ("", ValueOf(receiver, "receiver_district"));
}

// Names repeat across the shipped tree: every municipality's city level is "市辖区", and
// "省直辖县级行政区划" is a city of three provinces. Each level is looked up below the one
// above it, so the receiver's district and the seller's area id are the province's own.
TEST_F(TBDeliveryDlgTest, MunicipalitiesAndSharedCityNamesKeepTheirOwnDistricts) {
    ASSERT_NO_FATAL_FAILURE(UseShippedRegions());
    // The seller in the second 省直辖县级行政区划 of the file (湖北省's).
    CNetDataBLL().UpdateSenderAddr(Db(), u"好运小店", u"13800000000", u"433000", u"湖北省",
                                   u"省直辖县级行政区划", u"仙桃市", u"沔阳大道1号");
    // The city as sent and the city shown can differ. For 北京市 the platform repeats the province's
    // name, no city below it is called that, and the picker stays on its first city, 市辖区. That
    // shown name is also what the receiver request carries. 吉林市 is a real city of its province and
    // is found by name.
    struct Case {
        const char16_t* state;
        const char16_t* city; // as the platform sends it
        const char16_t* district;
        const char* shownCity;
        const char* firstDistrict; // the list below the city starts with the province's own
    };
    const Case cases[] = {
        {u"北京市", u"北京市", u"朝阳区", "市辖区", "东城区"},
        {u"天津市", u"天津市", u"和平区", "市辖区", "和平区"},
        {u"上海市", u"上海市", u"浦东新区", "市辖区", "黄浦区"},
        {u"重庆市", u"重庆市", u"渝中区", "市辖区", "万州区"},
        {u"河南省", u"省直辖县级行政区划", u"济源市", "省直辖县级行政区划", "济源市"},
        {u"吉林省", u"吉林市", u"船营区", "吉林市", "昌邑区"},
    };
    int tid = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.state).ToUtf8() + CString(c.district).ToUtf8());
        TBTestOrder order = TwoLineTBOrder();
        // The number is raised before it is formatted, so the orders get the tids 6001 to 6006 and
        // no case meets the order of another.
        order.tid.Format(u"%d", ++tid);
        order.receiverState = c.state;
        order.receiverCity = c.city;
        order.receiverDistrict = c.district;
        StoreOrder(order);
        // Cleared for each order, so that the two paths and the indexes 0 and 1 below belong to
        // this delivery.
        m_bridge.ClearRequests();
        CScriptedMsgBox boxes;
        QString province, city, district, firstDistrict, sellerDistrict;
        const Outcome outcome = Deliver(
            [&](Dlg& dlg) {
                province = dlg.Combo(Dlg::IDC_BUYER_PROVINCE)->currentText();
                city = dlg.Combo(Dlg::IDC_BUYER_CITY)->currentText();
                district = dlg.Combo(Dlg::IDC_BUYER_DISTRICT)->currentText();
                // The first item shows whose list this is. Both 北京市 and 上海市 have a city called
                // 市辖区, but one list must start with 东城区 and the other with 黄浦区; the selected
                // district alone would not prove that.
                firstDistrict = dlg.Combo(Dlg::IDC_BUYER_DISTRICT)->itemText(0);
                sellerDistrict = dlg.Combo(Dlg::IDC_SELLER_DISTRICT)->currentText();
                CompleteLogistics(dlg);
                Click(dlg.Button(Dlg::IDC_CONFIRM));
            },
            order.tid);
        EXPECT_EQ(QStringOf(c.state), province);
        EXPECT_EQ(QString::fromUtf8(c.shownCity), city);
        EXPECT_EQ(QStringOf(c.district), district);
        EXPECT_EQ(QString::fromUtf8(c.firstDistrict), firstDistrict);
        EXPECT_EQ(QStringLiteral("仙桃市"), sellerDistrict);
        EXPECT_TRUE(outcome.billed);
        ASSERT_EQ((std::vector<std::string>{kReceiverPath, kDeliveryPath}), Paths());
        const auto receiver = QueryPairs(m_bridge.Requests()[0].query);
        EXPECT_EQ(CString(c.state).ToUtf8(), ValueOf(receiver, "receiver_state"));
        EXPECT_EQ(std::string(c.shownCity), ValueOf(receiver, "receiver_city"));
        EXPECT_EQ(CString(c.district).ToUtf8(), ValueOf(receiver, "receiver_district"));
        const auto delivery = QueryPairs(m_bridge.Requests()[1].query);
        // The seller is the same for every order. His city shares its name with the one in 河南省, so
        // a lookup by city name alone could end in the wrong province; 仙桃市 has to give the id
        // below 湖北省.
        EXPECT_EQ("429004", ValueOf(delivery, "seller_area_id"));
    }
    // The area id of the seller's district through the names, for every province's own.
    struct Chain {
        const char16_t* province;
        const char16_t* city;
        const char16_t* district;
        // A null id marks a chain that must find nothing: 东城区 belongs to 北京市, and asking for it
        // below 上海市 must not fall back on the district of the same name elsewhere.
        const char16_t* id;
    };
    const Chain chains[] = {
        {u"上海市", u"市辖区", u"浦东新区", u"310115"},
        {u"北京市", u"市辖区", u"朝阳区", u"110105"},
        {u"天津市", u"市辖区", u"和平区", u"120101"},
        {u"重庆市", u"市辖区", u"渝中区", u"500103"},
        {u"河南省", u"省直辖县级行政区划", u"济源市", u"419001"},
        {u"上海市", u"市辖区", u"东城区", nullptr},
    };
    CString error;
    for (const Chain& c : chains) {
        SCOPED_TRACE(CString(c.province).ToUtf8() + CString(c.district).ToUtf8());
        CppSQLite3Query area =
            CNetDataBLL().GetCityInfoByName(Db(), c.province, c.city, c.district, error);
        // A failed query is ruled out first. Otherwise it could be mistaken for one that ran and
        // found no row, which is the right result for the last chain.
        ASSERT_FALSE(area.isNull());
        if (c.id == nullptr) {
            EXPECT_TRUE(area.eof());
        } else {
            ASSERT_FALSE(area.eof());
            EXPECT_EQ(CString(c.id), CString(area.getStringField(u"id")));
        }
    }
}

} // namespace
} // namespace delivery_test
