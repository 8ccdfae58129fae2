// The owner's daily summary SMS against a loopback system SMS host, over a real account
// set and web.info, with the 3000 ms request the main window makes.

#include "SysSms.h"
#include "AccountSetTestSupport.h"
#include "CommonTool.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Runs CSysSms against a small HTTP server and checks both what reached that server and what
// stayed in the StoreMgrInfo table. A test stores a phone number, builds a host with chosen
// answers, calls Send with a fixed time and then reads the captured messages. The host must exist
// before Send, because its address goes into the CSysSms object. The server's handlers and the
// test body share the host's counters and message list, so both sides take the same mutex.
struct Sms {
    std::string mobile;
    std::string content;
};

// Plays the system SMS host: the device state and the send, each with its own answer.
class SmsHost {
public:
    // The defaults describe the good path: the state query answers "1" and the send answers return
    // code "0". A test passes other values only for the step it wants to fail.
    explicit SmsHost(std::string status = "1", std::string code = "0")
        : m_status(std::move(status)), m_code(std::move(code)),
          m_server([this](httplib::Server& http) {
              http.Get("/qtv/liant/getStatus",
                       [this](const httplib::Request& request, httplib::Response& reply) {
                           std::lock_guard<std::mutex> lock(m_mutex);
                           ++m_statusAsks;
                           m_imsi = request.get_param_value("imsi");
                           reply.set_content(m_status, "text/plain");
                       });
              http.Get("/qtv/sms/sendSysSMS",
                       [this](const httplib::Request& request, httplib::Response& reply) {
                           std::lock_guard<std::mutex> lock(m_mutex);
                           m_sent.push_back({request.get_param_value("mobileNum"),
                                             request.get_param_value("content")});
                           reply.set_content("<root><returnCode>" + m_code + "</returnCode></root>",
                                             "text/xml");
                       });
          }) {
        // Done in the constructor, so a loop that builds a new host for each case also points the
        // web settings at that new host.
        UseLoopbackWebSettings(m_server.Host());
    }
    CString Host() const { return m_server.Host(); }
    // Returns a copy made under the lock, so the caller can index it while a handler might still
    // append to the original.
    std::vector<Sms> Sent() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    int StatusAsks() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statusAsks;
    }

private:
    std::string m_status;
    std::string m_code;
    std::mutex m_mutex;
    std::vector<Sms> m_sent;
    int m_statusAsks = 0;
    std::string m_imsi;
    // Declared last on purpose: members are destroyed in reverse order, so the server goes first,
    // while the mutex, answers and list its handlers use still exist.
    LoopbackServer m_server;
};

class SysSmsTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        ASSERT_TRUE(Open());
        m_data.open(CString(DataPath()));
        m_web.open(CString(WebPath()));
    }

    void SetMobile(const CString& mobile) {
        // The old row goes first, so exactly one SysSmsMobile row is left however often a test
        // calls this.
        m_data.execDML(u"DELETE FROM SysSetting WHERE SettingType='SysSmsMobile'");
        m_data.execDML(u"INSERT INTO SysSetting(SettingType, SettingVal) VALUES('SysSmsMobile', ?)",
                       mobile);
    }

    void Send(SmsHost& host, const CTime& now) {
        // Each call builds a fresh CSysSms, so nothing held in the object carries over from one
        // send to the next. Only the databases can tell a second call that the day is done.
        CSysSms sms(host.Host(), [](const CString& url) {
            CCommonTool tool;
            return tool.HttpPostAndResponeAsync(url, FALSE, 3000);
        });
        sms.SendShopSummary(m_data, m_web, now);
    }

    // The row is keyed by the day of sending, not the day reported: the summary of 2026-04-30 is
    // found under 2026-05-01.
    int SentFlag(const CString& day) {
        return m_web.execScalar(u"SELECT IsSend FROM StoreMgrInfo WHERE UpdateTime=?", day);
    }

    CppSQLite3DB m_data;
    CppSQLite3DB m_web;
    const CTime m_firstMay{2026, 5, 1, 9, 0, 0};
};

TEST_F(SysSmsTest, TheFirstOfMayReportsTheLastOfAprilToTheStoredNumber) {
    SetMobile(u"13800138000");
    SmsHost host;
    Send(host, m_firstMay);
    ASSERT_EQ(host.Sent().size(), 1u);
    EXPECT_EQ(host.Sent()[0].mobile, "13800138000");
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // text is left open.
    EXPECT_EQ(host.Sent()[0].content.rfind("2026-04-30日店铺收入0.00元", 0), 0u)
        << host.Sent()[0].content;
    EXPECT_EQ(SentFlag(u"2026-05-01"), 1);
}

TEST_F(SysSmsTest, NoNumberOrABadDeviceOrANumberThatIsNotDigitsSendsNothing) {
    struct Case {
        const char* name;
        const char16_t* mobile;
        const char* status;
        int statusAsks;
    };
    // The state is asked once in each row, even without a usable number, so a bad number does not
    // spare that request. In the row with "&", a number joined unescaped into the query would
    // bring its own content parameter.
    const Case cases[] = {
        {"no number", u"2", "1", 1},
        {"empty number", u"", "1", 1},
        {"device down", u"13800138000", "0", 1},
        {"number with &", u"13800138000&content=x", "1", 1},
        {"number with letters", u"1380013800a", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the day's row, so a case cannot stay silent merely because an earlier one left
        // its mark there.
        m_web.execDML(u"DELETE FROM StoreMgrInfo");
        SetMobile(c.mobile);
        SmsHost host(c.status);
        Send(host, m_firstMay);
        EXPECT_TRUE(host.Sent().empty());
        EXPECT_EQ(host.StatusAsks(), c.statusAsks);
    }
}

TEST_F(SysSmsTest, ALongSummaryIsCutTo62CharactersAndThreeDots) {
    SetMobile(u"+8613800138000");
    const CString text(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                       u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                       u"一二三四五六七八九十");
    ASSERT_EQ(text.GetLength(), 70);
    // With a text already stored for the day, that text is sent instead of a newly computed
    // summary. The 70 characters become 62 plus three dots, 65 in all. The cut counts characters,
    // not bytes: each of these takes three bytes in UTF-8.
    m_web.execDML(u"INSERT INTO StoreMgrInfo(UpdateTime,StoreInfo) VALUES('2026-05-01',?)", text);
    SmsHost host;
    Send(host, m_firstMay);
    ASSERT_EQ(host.Sent().size(), 1u);
    EXPECT_EQ(host.Sent()[0].content, (text.Left(62) + u"...").ToUtf8());
    // A plus sign left raw in a query decodes to a space, so this also shows that the number is
    // escaped.
    EXPECT_EQ(host.Sent()[0].mobile, "+8613800138000");
}

TEST_F(SysSmsTest, TwoSavesSendOnceAfterASuccessAndTwiceAfterAFailure) {
    SetMobile(u"13800138000");
    struct Case {
        const char* code;
        size_t sent;
        int flag;
    };
    // With "0" the first call sets the flag to 1 and the second sends nothing. With "-1" the flag
    // stays 0, so the second call sends again, giving two messages. Either way both calls share
    // one row.
    for (const Case& c : {Case{"0", 1, 1}, Case{"-1", 2, 0}}) {
        SCOPED_TRACE(c.code);
        m_web.execDML(u"DELETE FROM StoreMgrInfo");
        SmsHost host("1", c.code);
        Send(host, m_firstMay);
        Send(host, m_firstMay);
        EXPECT_EQ(host.Sent().size(), c.sent);
        EXPECT_EQ(SentFlag(u"2026-05-01"), c.flag);
        EXPECT_EQ(m_web.execScalar(u"SELECT count(*) FROM StoreMgrInfo"), 1);
    }
}

TEST_F(SysSmsTest, AFailedSummaryIsNeitherStoredNorSent) {
    SetMobile(u"13800138000");
    // Without this table the summary cannot be computed. No row may remain, since a stored text
    // would be sent by a later call.
    m_data.execDML(u"DROP TABLE Companies");
    SmsHost host;
    Send(host, m_firstMay);
    EXPECT_TRUE(host.Sent().empty());
    EXPECT_EQ(m_web.execScalar(u"SELECT count(*) FROM StoreMgrInfo"), 0);
}

} // namespace
