// The usage counts, the shop profile and the online state against loopback HTTP servers,
// over a real account set and web.info, with the HTTP calls the main window makes.

#include "UsageReport.h"
#include "AccountSetTestSupport.h"
#include "CodePage.h"
#include "CommonTool.h"
#include "ShellTestSupport.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Exercises CUsageReport through a recording HTTP host, the OperateInfo table and the program's
// log files. Monthly counts are uploaded one request per month and their rows are removed after
// acceptance, so the tests compare the requests with the months still stored. The fixture lends
// the report a busy flag and a fetch function, and the flag must be free again after each run that
// took it. The log is not emptied between tests, so they compare a count taken before the call
// with one taken after. An unset folder variable gives an empty string here, because a std::string
// must not be built from a null pointer.
const std::string g_logFolder = std::getenv("LUMARO_HOME") ? std::getenv("LUMARO_HOME") : "";

// Adds up the matches in all three log files, so it does not matter which one receives the line. A
// file that cannot be opened contributes nothing.
int LogCount(const CString& text) {
    std::string all;
    for (const char* name : {"log1.txt", "log2.txt", "log3.txt"}) {
        std::ifstream in(g_logFolder + "/" + name, std::ios::binary);
        // The files hold UTF-16LE, so they are read as raw bytes and converted whole. The extra
        // parentheses around the first iterator keep the line from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        all += CString(MultiByteToWide(CP_UTF16LE, bytes)).ToUtf8();
    }
    const std::string needle = text.ToUtf8();
    int count = 0;
    for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

CString FetchLikeTheWindow(const CString& url, BOOL shortWait) {
    // The flag picks the call: a short wait takes the asynchronous one limited to 3000 ms,
    // otherwise the plain one runs without a limit given here.
    if (shortWait) {
        CCommonTool tool;
        return tool.HttpPostAndResponeAsync(url, FALSE, 3000);
    }
    return CCommonTool::HttpPostAndRespone(url, FALSE);
}

struct Request {
    std::string path;
    std::string target; // as sent, still encoded
    std::string data;   // decoded
    std::string id;
    // httplib returns an empty string for a parameter that was not sent, so an empty value here
    // can also mean that it was absent.
    std::string off;
};

// Plays the statistics host: records every request and answers from a list ("1" after it).
class StatisticsHost {
public:
    explicit StatisticsHost(std::vector<std::string> answers = {})
        : m_answers(std::move(answers)), m_server([this](httplib::Server& http) {
              // One recorder serves both paths, so the list keeps the order across them and the
              // answers are used up by overall position. With {"0", "1"} the first request of
              // either kind gets "0", the second "1", and later ones the default "1".
              auto record = [this](const httplib::Request& request, httplib::Response& reply) {
                  std::lock_guard<std::mutex> lock(m_mutex);
                  m_requests.push_back(
                      {request.path, request.target, request.get_param_value("data"),
                       request.get_param_value("id"), request.get_param_value("off")});
                  // The index is taken after the push and under the same lock, so two simultaneous
                  // requests cannot receive the same answer.
                  const std::size_t n = m_requests.size() - 1;
                  reply.set_content(n < m_answers.size() ? m_answers[n] : "1", "text/plain");
              };
              http.Get("/api/qtv/tongji.php", record);
              http.Get("/api/qtv/user_state.php", record);
          }) {
        UseLoopbackWebSettings(m_server.Host());
    }
    CString Host() const { return m_server.Host(); }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    std::vector<std::string> m_answers;
    std::mutex m_mutex;
    std::vector<Request> m_requests;
    // Last member, hence destroyed first, before the list and mutex that its handlers use.
    LoopbackServer m_server;
};

class UsageReportTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        ASSERT_TRUE(Open());
        m_web.open(CString(WebPath()));
        m_data.open(CString(DataPath()));
        // Starts without any counted month, so the request counts in the tests come only from the
        // rows they add themselves.
        m_web.execDML(u"DELETE FROM OperateInfo");
    }

    CUsageReport Report(const CString& host, const CString& guid = u"GUID-1") {
        return CUsageReport(host, guid,
                            {[this] { return !m_busy.exchange(true); }, [this] { m_busy = false; }},
                            FetchLikeTheWindow);
    }

    // Months "2026/01" ... each with a login count and one function row.
    void AddMonths(int count) {
        for (int month = 1; month <= count; ++month) {
            CString sql;
            // The login count equals the month number, so a document with the wrong month's figure
            // would show: February gets 2 for '111' and 3 for '204'. The two-digit month makes
            // text order equal to calendar order, on which Months relies.
            sql.Format(u"INSERT INTO OperateInfo VALUES('2026/%02d','111',%d);"
                       u"INSERT INTO OperateInfo VALUES('2026/%02d','204',3);",
                       month, month, month);
            m_web.execDML(sql);
        }
    }

    std::vector<CString> Months() {
        return Column(WebPath(), u"SELECT DISTINCT UseDate FROM OperateInfo ORDER BY UseDate");
    }

    CppSQLite3DB m_web;
    CppSQLite3DB m_data;
    std::atomic<bool> m_busy{false};
};

TEST_F(UsageReportTest, NineMonthsGoSevenInTheFirstRunAndTwoInTheNext) {
    AddMonths(9);
    StatisticsHost host;
    EXPECT_TRUE(Report(host.Host()).PostServiceData(m_web, FALSE));
    // One run uploads at most seven of the nine months, oldest first, which leaves August and
    // September.
    ASSERT_EQ(host.Requests().size(), 7u);
    EXPECT_EQ(Months(), (std::vector<CString>{u"2026/08", u"2026/09"}));
    EXPECT_FALSE(m_busy);

    EXPECT_TRUE(Report(host.Host()).PostServiceData(m_web, TRUE));
    // The host keeps its list across both runs, so this is the total: seven from the first and two
    // from the second.
    EXPECT_EQ(host.Requests().size(), 9u);
    EXPECT_TRUE(Months().empty());

    // The first month's document, ACTIVE before FUNC, as the host decodes it.
    const Request first = host.Requests().front();
    // The count of function 111 appears twice, once as the ACTIVE figure and again as an ordinary
    // FUNC entry.
    EXPECT_EQ(first.data, "<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n"
                          "<ID>GUID-1</ID>\r\n"
                          "<ACTIVE>\r\n<COUNT>1</COUNT>\r\n<DATE>2026/01</DATE>\r\n</ACTIVE>\r\n"
                          "<FUNC>\r\n<FUNCID>111</FUNCID>\r\n<COUNT>1</COUNT>\r\n"
                          "<DATE>2026/01</DATE>\r\n</FUNC>\r\n"
                          "<FUNC>\r\n<FUNCID>204</FUNCID>\r\n<COUNT>3</COUNT>\r\n"
                          "<DATE>2026/01</DATE>\r\n</FUNC>\r\n"
                          "</CATALOG>\r\n");
    // Nothing of the document goes unescaped into the query.
    const std::string value = first.target.substr(first.target.find("data=") + 5);
    EXPECT_EQ(
        value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%+"),
        std::string::npos);
}

TEST_F(UsageReportTest, ARefusedMonthStaysWithEveryLaterMonthAndIsLogged) {
    AddMonths(9);
    // January is accepted and its rows go; February is refused and ends the run. That makes two
    // requests and leaves eight months, with February in front.
    StatisticsHost host({"1", "0"});
    const int logged = LogCount(u"PostWedServiceData() 提交数据失败!");
    EXPECT_FALSE(Report(host.Host()).PostServiceData(m_web, FALSE));
    EXPECT_EQ(host.Requests().size(), 2u);
    EXPECT_EQ(Months().size(), 8u);
    EXPECT_EQ(Months().front(), CString(u"2026/02"));
    EXPECT_EQ(LogCount(u"PostWedServiceData() 提交数据失败!"), logged + 1);
    EXPECT_FALSE(m_busy);
}

TEST_F(UsageReportTest, WhileTheBusyFlagIsHeldNothingIsSentOrDeleted) {
    AddMonths(2);
    StatisticsHost host;
    // Set by the test as if other work held it. A report that fails to take the flag must not
    // release it either, which the last check of this test covers.
    m_busy = true;
    CUsageReport report = Report(host.Host());
    EXPECT_FALSE(report.PostServiceData(m_web, FALSE));
    EXPECT_FALSE(report.PostUserData(m_data, FALSE)); // never an empty profile
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(Months().size(), 2u);
    EXPECT_TRUE(m_busy); // still the other work's
}

TEST_F(UsageReportTest, TheOnlineReportFollowsTheUsageAndIsRetriedOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        BOOL result;
        size_t onlineRequests;
    };
    // A third attempt would be answered "1" by the host's default, so it would show up in both the
    // result and the request count.
    const Case cases[] = {
        {"accepted at once", {"1"}, TRUE, 1},
        {"accepted on the retry", {"0", "1"}, TRUE, 2},
        {"refused twice", {"0", "Error"}, FALSE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsHost host(c.answers);
        const int logged = LogCount(u"SendOnlineStatus() 上线失败.");
        EXPECT_EQ(Report(host.Host()).SendOnline(m_web), c.result);
        const std::vector<Request> requests = host.Requests();
        ASSERT_EQ(requests.size(), c.onlineRequests); // no month counted: no upload
        for (const Request& request : requests) {
            EXPECT_EQ(request.path, "/api/qtv/user_state.php");
            EXPECT_EQ(request.id, "GUID-1");
            EXPECT_EQ(request.off, "");
        }
        // The failure is logged once for the whole call, not once per attempt: two refusals add
        // one line, and a success on the retry adds none.
        EXPECT_EQ(LogCount(u"SendOnlineStatus() 上线失败."), logged + (c.result ? 0 : 1));
    }
}

TEST_F(UsageReportTest, UsageGoesBeforeTheOnlineReport) {
    AddMonths(1);
    StatisticsHost host;
    EXPECT_TRUE(Report(host.Host()).SendOnline(m_web));
    const std::vector<Request> requests = host.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/qtv/tongji.php");
    EXPECT_EQ(requests[1].path, "/api/qtv/user_state.php");
}

TEST_F(UsageReportTest, AnEmptyGuidSendsNothing) {
    AddMonths(1);
    StatisticsHost host;
    // A counted month and a willing host are both present, so the empty identifier alone stops the
    // upload as well as the online report, and the month stays for later.
    EXPECT_FALSE(Report(host.Host(), CString()).SendOnline(m_web));
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(Months().size(), 1u);
}

TEST_F(UsageReportTest, TheProfileCarriesPaddedUtf8Values) {
    struct Case {
        const char16_t* mode;
        const char* sentMode;
    };
    // A value with an odd number of characters gets a closing underscore: three become four, while
    // two and zero stay as they are.
    const Case cases[] = {{u"批发", "批发"}, {u"批发零", "批发零_"}, {u"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.mode).ToUtf8());
        CString sql;
        sql.Format(u"UPDATE SystemInfo SET OperMode='%s', Industry='服装', SafeEmail='a@b.cn',"
                   u" Contact='张三', StoreAddress='东街1号'",
                   c.mode);
        m_data.execDML(sql);
        m_data.execDML(u"DELETE FROM UserSelProdType");
        m_data.execDML(u"INSERT INTO UserSelProdType(Industry,TypeName) VALUES('服装','男装')");
        m_data.execDML(u"INSERT INTO UserSelProdType(Industry,TypeName) VALUES('服装','童装')");
        StatisticsHost host;
        EXPECT_TRUE(Report(host.Host()).PostUserData(m_data, FALSE));
        ASSERT_EQ(host.Requests().size(), 1u);
        // "服装|a@b.cn|张三|东街1号" has 17 characters, "男装_童装" 5.
        EXPECT_EQ(host.Requests()[0].data,
                  std::string("<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n"
                              "<ID>GUID-1</ID>\r\n<JYFS>") +
                      c.sentMode +
                      "</JYFS>\r\n<HYFW>服装|a@b.cn|张三|东街1号_</HYFW>\r\n"
                      "<JYCP>男装_童装_</JYCP>\r\n</CATALOG>\r\n");
        EXPECT_FALSE(m_busy);
    }
}

TEST_F(UsageReportTest, ARefusedProfileIsLogged) {
    StatisticsHost host({"0"});
    const int logged = LogCount(u"PostWebUserData() 失败!");
    EXPECT_FALSE(Report(host.Host()).PostUserData(m_data, TRUE));
    EXPECT_EQ(LogCount(u"PostWebUserData() 失败!"), logged + 1);
}

TEST_F(UsageReportTest, TheOfflineReportNamesTheInstallation) {
    // The refusal is deliberate: the single request below shows that the offline report, unlike
    // the online one, is not repeated.
    StatisticsHost host({"0"});
    Report(host.Host()).SendOffline(TRUE);
    const std::vector<Request> requests = host.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/qtv/user_state.php");
    EXPECT_EQ(requests[0].id, "GUID-1");
    EXPECT_EQ(requests[0].off, "true");
}

TEST_F(UsageReportTest, ASilentHostEndsInTheTimeOutAndKeepsTheCounts) {
    AddMonths(1);
    SilentServer silent;
    UseLoopbackWebSettings(silent.Host());
    // Every call returns at its time-out instead of hanging.
    EXPECT_FALSE(Report(silent.Host()).SendOnline(m_web));
    EXPECT_EQ(Months().size(), 1u);
    // The flag has to be released on the failing path too, otherwise every later report would be
    // turned away as busy.
    EXPECT_FALSE(m_busy);
}

} // namespace
