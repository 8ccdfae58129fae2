// The main window's usage counts, profile and online state as its timers, its upgrade
// worker and the end of the session send them to a loopback statistics host; and the
// feedback button.

#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MainWorkers.h"
#include "ShellTestSupport.h"
#include "SkinBtn.h"

#include <QTest>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

using namespace main_timer;

namespace {

struct Sent {
    std::string path;
    std::string id;
    std::string off;
    std::string data;
};

} // namespace

class UsageStatusTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            auto record = [this](const httplib::Request& request, httplib::Response& reply) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sent.push_back({request.path, request.get_param_value("id"),
                                  request.get_param_value("off"), request.get_param_value("data")});
                reply.set_content("1", "text/plain");
            };
            http.Get("/api/qtv/tongji.php", record);
            http.Get("/api/qtv/user_state.php", record);
        });
        UseLoopbackWebSettings(m_server->Host());
        ASSERT_TRUE(LogIn());
        m_dialog->DisarmTimer(ProdCache);
        while (m_dialog->Workers().Running("ProdListCacheThreadProc") > 0) {
            QThread::yieldCurrentThread();
        }
        ASSERT_FALSE(m_dialog->m_strUserGUID.IsEmpty());
        m_guid = m_dialog->m_strUserGUID.ToUtf8();
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        m_server.reset();
    }

    std::vector<Sent> TakeSent() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Sent> sent;
        sent.swap(m_sent);
        return sent;
    }

    // "usage", "profile", "online" or "offline" per request, in order.
    std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const Sent& sent : TakeSent()) {
            if (sent.path == "/api/qtv/tongji.php") {
                kinds.push_back(sent.data.find("<JYFS>") != std::string::npos ? "profile"
                                                                              : "usage");
                EXPECT_NE(sent.data.find("<ID>" + m_guid + "</ID>"), std::string::npos);
            } else {
                kinds.push_back(sent.off == "true" ? "offline" : "online");
                EXPECT_EQ(sent.id, m_guid);
            }
        }
        return kinds;
    }

    using Kinds_t = std::vector<std::string>;

    std::unique_ptr<LoopbackServer> m_server;
    std::mutex m_mutex;
    std::vector<Sent> m_sent;
    std::string m_guid;
};

TEST_F(UsageStatusTest, TheDayMarkUploadsAndGoesOfflineThenTimer6ComesBackOnline) {
    for (int tick = 1; tick <= 2881; ++tick) {
        m_dialog->OnTimer(Usage);
    }
    EXPECT_EQ(Kinds(), (Kinds_t{"usage", "offline"}));
    EXPECT_EQ(0, UseCount(u"111")) << "the accepted month is deleted";
    m_dialog->OnTimer(BackOnline);
    EXPECT_EQ(Kinds(), (Kinds_t{"usage", "online"})) << "the new login count goes first";
    EXPECT_EQ(0, UseCount(u"111"));
}

TEST_F(UsageStatusTest, TimerFourteenReAnnouncesWithoutTouchingTimersTwoAndFour) {
    m_dialog->DisarmTimer(UpgradeCheck);
    m_dialog->OnTimer(MonthReport);
    EXPECT_EQ(Kinds(), (Kinds_t{"usage", "offline"}));
    EXPECT_EQ(10000u, m_dialog->TimerPeriod(BackOnline));
    EXPECT_EQ(0u, m_dialog->TimerPeriod(UpgradeCheck));
}

TEST_F(UsageStatusTest, TheUpgradeWorkerReportsOnlineAndSendsTheProfile) {
    m_dialog->OnTimer(UpgradeCheck);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return m_dialog->Workers().Running("UpgradeCheckThreadProc") == 0; }, 20000));
    EXPECT_EQ(Kinds(), (Kinds_t{"usage", "online", "profile"}));
    EXPECT_FALSE(m_dialog->m_bBusy.load());
}

TEST_F(UsageStatusTest, WhileBusyTheUpgradeWorkerRetriesInsteadOfAnEmptyProfile) {
    m_dialog->m_bBusy = true; // other work holds the window while the worker runs
    const CString url = m_server->Host() + u"/version.xml";
    const CString guid = m_dialog->m_strUserGUID;
    ASSERT_TRUE(m_dialog->Workers().Start("UpgradeCheckThreadProc", [url, guid](auto& context) {
        CAWMainDlg::UpGradeCheckMT(url, guid, context);
    }));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return m_dialog->Workers().Running("UpgradeCheckThreadProc") == 0; }, 20000));
    Flush();
    EXPECT_EQ(Kinds(), (Kinds_t{"online"})) << "no usage and no profile while busy";
    EXPECT_EQ(UpgradeRetryMs, m_dialog->TimerPeriod(UpgradeCheck));
    m_dialog->m_bBusy = false;
}

TEST_F(UsageStatusTest, TheEndOfTheSessionUploadsTheUsageAndTheProfile) {
    m_dialog->OnEndSession();
    EXPECT_EQ(Kinds(), (Kinds_t{"usage", "profile"}));
    EXPECT_TRUE(m_dialog->HasExited());
}

TEST_F(UsageStatusTest, TheFeedbackButtonCountsItselfAndPausesTheHotKeys) {
    m_dialog->show();
    Flush();
    int runs = 0;
    BOOL hotkeysDuringRun = TRUE;
    m_dialog->SetFeedbackRunner([&] {
        ++runs;
        hotkeysDuringRun = m_dialog->m_bHotkeysOn;
    });
    m_dialog->m_bHotkeysOn = TRUE;
    const int before = UseCount(u"306");
    QTest::mouseClick(m_dialog->m_btnQuestion, Qt::LeftButton, {},
                      m_dialog->m_btnQuestion->rect().center());
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(hotkeysDuringRun);
    EXPECT_TRUE(m_dialog->m_bHotkeysOn);
    EXPECT_EQ(before + 1, UseCount(u"306"));

    m_dialog->m_bLocked = TRUE; // the lock balloon instead of the dialog
    QTest::mouseClick(m_dialog->m_btnQuestion, Qt::LeftButton, {},
                      m_dialog->m_btnQuestion->rect().center());
    EXPECT_EQ(1, runs);
    EXPECT_EQ(before + 2, UseCount(u"306"));
    m_dialog->m_bLocked = FALSE;
}
