// The main window's timer handler, called with ids and a clock of the test (nothing waits
// for a real timer), the usage hours, the memo check and the forum-badge worker against
// loopback servers.

#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "NoticeDlg.h"
#include "ShellTestSupport.h"
#include "SkinBtn.h"
#include "bll/LogWatch.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>

using namespace main_timer;

namespace {

CTime At(int year, int month, int day, int hour, int minute, int second) {
    return CTime(year, month, day, hour, minute, second);
}

// Fails the test when any event reaches the watched widgets on another thread.
class UiThreadWatch : public QObject {
public:
    // Atomic because a stray event would be counted on the other thread while the test reads the
    // number on its own.
    std::atomic<int> offThread{0};
    // Returns false so that the watched widgets still get their events; the filter counts and
    // changes nothing.
    bool eventFilter(QObject*, QEvent*) override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            ++offThread;
        }
        return false;
    }
};

} // namespace

// Time stands still unless a test moves m_now, and the tests call OnTimer themselves. Elapsed
// hours and dates are therefore exact, whatever the real clock says.
class MainTimersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_now = At(2024, 3, 5, 10, 0, 0);
        // The lambda reads m_now through the fixture, so a later change of m_now is seen at once.
        // The start time is put on the same clock, so that no usage time has passed when a test
        // begins.
        m_dialog->SetClock([this]() { return m_now; });
        m_dialog->m_timeStart = m_now;
    }

    // Reads the total from the account set and not from a member of the window, so it shows what
    // was really stored.
    double BookedHours() { return m_dialog->m_sysBll.GetUsedHour(m_dialog->m_db); }

    // Timer 3's cache loader holds the busy flag while it reads: tests that deliver events
    // keep it out.
    void StopCacheLoader() {
        // The timer is disarmed before the wait. The other way round it could start a new loader
        // just after the last one had ended.
        m_dialog->DisarmTimer(ProdCache);
        while (m_dialog->Workers().Running("ProdListCacheThreadProc") > 0) {
            QThread::yieldCurrentThread();
        }
    }

    CTime m_now;
};

TEST_F(MainTimersTest, OpeningArmsTheTimerTable) {
    // Periods are in milliseconds: the usage hours come every 30 minutes, the message count every
    // 5. The cache loader's 10 ms let it start as soon as events are delivered.
    const std::pair<UINT_PTR, UINT> armed[] = {{UpgradeCheck, 30000}, {MsgCount, 300000},
                                               {UsedHours, 1800000},  {MemoCheck, 120000},
                                               {AppStore, 10000},     {ProdCache, 10}};
    for (const auto& timer : armed) {
        SCOPED_TRACE(timer.first);
        EXPECT_EQ(timer.second, m_dialog->TimerPeriod(timer.first));
    }
}

TEST_F(MainTimersTest, BusyBlocksEveryTimerAndAOneShotRunsAtItsFirstFreeTick) {
    m_dialog->m_bBusy = true;
    // Two hours pass while the window is busy. They must not be lost: the tick at the end of the
    // test books them as 2.0.
    m_now = m_now + CTimeSpan(0, 2, 0, 0);
    for (UINT_PTR id : {UpgradeCheck, ProdCache, Usage, MsgCount, UsedHours, MemoCheck, AppStore}) {
        m_dialog->OnTimer(id);
    }
    EXPECT_EQ(0, m_dialog->m_nUsageSeconds);
    EXPECT_DOUBLE_EQ(0.0, BookedHours());
    // A one-shot timer may be disarmed only by a tick that does its work. If a blocked tick
    // disarmed it, the upgrade check would never run in this session.
    EXPECT_EQ(30000u, m_dialog->TimerPeriod(UpgradeCheck)) << "a one-shot stays armed";
    EXPECT_EQ(10000u, m_dialog->TimerPeriod(AppStore));
    m_dialog->m_bBusy = false;
    m_dialog->OnTimer(AppStore);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(AppStore));
    m_dialog->OnTimer(ProdCache);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(ProdCache));
    // Timer 3 started the cache loader, which holds the flag while it reads.
    while (m_dialog->Workers().Running("ProdListCacheThreadProc") > 0) {
        QThread::yieldCurrentThread();
    }
    m_dialog->OnTimer(UsedHours);
    EXPECT_DOUBLE_EQ(2.0, BookedHours());
}

TEST_F(MainTimersTest, TheDayMarkComesAtThe2881stTick) {
    m_dialog->ArmTimer(Usage, UsageMs); // as timer 2 does
    // One tick stands for 30 seconds, so 2880 ticks make 86400, a full day. That value alone does
    // not trigger the mark; the next tick does, and it sets the counter back to 0 and arms timer
    // 6.
    for (int tick = 1; tick <= 2880; ++tick) {
        m_dialog->OnTimer(Usage);
    }
    EXPECT_EQ(86400, m_dialog->m_nUsageSeconds);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(BackOnline));
    m_dialog->OnTimer(Usage);
    EXPECT_EQ(0, m_dialog->m_nUsageSeconds);
    EXPECT_EQ(10000u, m_dialog->TimerPeriod(BackOnline));
    EXPECT_EQ(30000u, m_dialog->TimerPeriod(UpgradeCheck));
    EXPECT_EQ(30000u, m_dialog->TimerPeriod(Usage));
    // Timer 6 writes the login code again.
    const int before = UseCount(u"111");
    m_dialog->OnTimer(BackOnline);
    // Compared with the count taken just before, so what the login in SetUp wrote does not matter.
    // Timer 6 is a one-shot and disarms itself.
    EXPECT_EQ(before + 1, UseCount(u"111"));
    EXPECT_EQ(0u, m_dialog->TimerPeriod(BackOnline));
}

TEST_F(MainTimersTest, TheMonthMarkArmsTimer14OncePerMonth) {
    struct Step {
        CTime now;
        UINT monthTimer; // period of timer 14 after the tick, 0 when not armed
        int armed;
    };
    // The steps build on each other and must stay in this order. The expected periods fit (seconds
    // + 1) × 30 s: 10 seconds past midnight gives 11 × 30000, 3 seconds gives 4 × 30000. Armed
    // again at second 40, the timer would show 41 × 30000, so the unchanged 11 × 30000 proves that
    // the third step left it alone. On the 2nd the mark goes back to 0 while the timer itself
    // stays armed.
    const Step steps[] = {
        {At(2024, 3, 31, 23, 59, 40), 0, 0},
        {At(2024, 4, 1, 0, 0, 10), 11 * 30000, 1},
        {At(2024, 4, 1, 0, 0, 40), 11 * 30000, 1}, // the same minute: not again
        {At(2024, 4, 1, 0, 1, 10), 11 * 30000, 1},
        {At(2024, 4, 2, 0, 0, 10), 11 * 30000, 0}, // the 2nd makes it ready again
        {At(2024, 5, 1, 0, 0, 3), 4 * 30000, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now.Format(u"%Y-%m-%d %H:%M:%S").ToUtf8());
        m_now = step.now;
        m_dialog->OnTimer(Usage);
        EXPECT_EQ(step.monthTimer, m_dialog->TimerPeriod(MonthReport));
        EXPECT_EQ(step.armed, m_dialog->m_bMonthReportArmed);
    }
    // The monthly timer runs once, disarms itself and arms timer 6, which no earlier step did.
    m_dialog->OnTimer(MonthReport);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(MonthReport));
    EXPECT_EQ(10000u, m_dialog->TimerPeriod(BackOnline));
}

TEST_F(MainTimersTest, UsageHoursAreBookedAboveATenthOfAnHourAndNeverTwice) {
    struct Row {
        const char* name;
        int minutes;
        double booked;
    };
    // Six minutes are exactly a tenth of an hour and not yet enough. Seven minutes are 7 / 60 =
    // 0.1167, stored as 0.12.
    const Row rows[] = {{"5 minutes", 5, 0.0}, {"6 minutes", 6, 0.0}, {"7 minutes", 7, 0.12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_dialog->m_db.execDML(u"update SystemInfo set TotalHour=0");
        m_dialog->m_timeStart = m_now;
        const CTime start = m_now;
        // Every row lasts 30 seconds longer than its whole minutes, to show what becomes of the
        // remainder.
        m_now = m_now + CTimeSpan(0, 0, row.minutes, 30);
        m_dialog->OnTimer(UsedHours);
        EXPECT_NEAR(row.booked, BookedHours(), 1e-6);
        // After a booking the start moves by the whole minutes only: of 7 min 30 s, 7 minutes are
        // booked and 30 seconds count towards the next time. Without a booking the start stays, so
        // short spans add up.
        EXPECT_EQ(row.booked > 0 ? start + CTimeSpan(0, 0, row.minutes, 0) : start,
                  m_dialog->m_timeStart);
    }
    // Busy: the time stays, and the flag is left as it was.
    m_dialog->m_db.execDML(u"update SystemInfo set TotalHour=0");
    m_dialog->m_timeStart = m_now;
    m_now = m_now + CTimeSpan(0, 1, 0, 0);
    m_dialog->m_bBusy = true;
    // Called directly, so that the function's own look at the busy flag is tested and not one made
    // in OnTimer. It must not clear a flag that somebody else holds.
    m_dialog->AddUsedHour();
    EXPECT_TRUE(m_dialog->m_bBusy.load());
    EXPECT_DOUBLE_EQ(0.0, BookedHours());
    m_dialog->m_bBusy = false;

    // Timer 8 after 30 minutes, the exit 20 minutes later: 50 minutes in all.
    m_dialog->m_timeStart = m_now;
    m_now = m_now + CTimeSpan(0, 0, 30, 0);
    m_dialog->OnTimer(UsedHours);
    EXPECT_NEAR(0.5, BookedHours(), 1e-6);
    m_now = m_now + CTimeSpan(0, 0, 20, 0);
    const std::string folder = m_folder.str();
    // Destroying the window closes its database, so the total is read afterwards over a new
    // connection to the same folder. That proves the last booking reached the file.
    m_dialog.reset(); // the close path books the rest
    CppSQLite3DB db;
    CppSQLite3DB web;
    CAccountSetDB accountSet(db, web, CString(folder));
    CString error;
    ASSERT_TRUE(accountSet.OpenDataBase(error));
    // 0.5 from the timer and 20 / 60 = 0.33 from the exit. Had the exit counted from the first
    // start again, the total would be 1.33.
    EXPECT_NEAR(0.83, CSysBLL().GetUsedHour(db), 1e-6);
}

TEST_F(MainTimersTest, DueMemosPopUpOnceAndTheAnswerIgnoresThem) {
    // Flush delivers events, which could fire the 10 ms cache timer. Its loader would hold the
    // busy flag, and the memo check would be skipped.
    StopCacheLoader();
    CSysBLL sys;
    for (int i = 0; i < 2; ++i) {
        // Two unread memos of the logged-in user, due at 09:00 and 09:01, so both are overdue on
        // the test's clock of 10:00.
        m_dialog->m_db.execDML(
            u"insert into ActiveNotes (ActiveNoteTime, ActiveContent, ActiveNoteType, "
            u"Frequency, Aheadtime, IsActive, IsRead, IsCancel, UserName) "
            u"values (?, ?, 0, 0, 0, 1, 0, 0, ?)",
            CString(u"2024-03-05 09:0") + CString(std::to_string(i)),
            CString(u"备忘") + CString(std::to_string(i)), m_dialog->m_strUserName);
    }
    m_dialog->m_bMsgCountRunning = true;
    m_dialog->OnTimer(MemoCheck);
    Flush();
    EXPECT_TRUE(m_dialog->m_arrNoticeWnds.empty()) << "the message-count worker has the way";
    m_dialog->m_bMsgCountRunning = false;

    m_dialog->OnTimer(MemoCheck);
    Flush();
    ASSERT_EQ(1u, m_dialog->m_arrNoticeWnds.size());
    // A QPointer turns null when its object is destroyed, which later shows that the old pop-up is
    // gone and not just out of the list. Both memos share this one window as two texts.
    QPointer<CNoticeDlg> first = m_dialog->m_arrNoticeWnds[0];
    EXPECT_EQ(2, first->m_arrTexts.GetSize());
    EXPECT_FALSE(m_dialog->m_bBusy.load());

    m_now = m_now + CTimeSpan(0, 0, 2, 0);
    m_dialog->OnTimer(MemoCheck); // still unread: the same place, not one more pop-up
    Flush();
    // Widgets given up with deleteLater are destroyed only when their deferred-delete event is
    // handled. Sending it here makes that happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(1u, m_dialog->m_arrNoticeWnds.size());

    QTest::mouseClick(m_dialog->m_arrNoticeWnds[0]->m_btnAction, Qt::LeftButton); // 忽略全部
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Flush();
    // The answer is stored with the memos as IsCancel. That is why the check two minutes later
    // finds nothing to show, although both are still overdue.
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from ActiveNotes where IsCancel=0"));
    m_now = m_now + CTimeSpan(0, 0, 2, 0);
    m_dialog->OnTimer(MemoCheck);
    Flush();
    EXPECT_TRUE(m_dialog->m_arrNoticeWnds.empty());
}

// Keeps the cache loader out for every badge test: they deliver events while they wait, and the
// loader would take the busy flag that the badge worker needs.
class ForumBadgeTest : public MainTimersTest {
protected:
    void SetUp() override {
        MainTimersTest::SetUp();
        StopCacheLoader();
    }
    // The name holds a space, an ampersand and Chinese characters. Put into the query unencoded,
    // it would end at the "&" and the server would see a shorter user.
    void BindOnlineAccount() { m_dialog->m_strOnlineLocUser = u"老 板&1"; }
};

TEST_F(ForumBadgeTest, TheReplySetsTheBadgeOnTheUiThread) {
    std::string reply;
    std::string askedUser;
    // The handler runs on a server thread and uses both strings by reference, so they are declared
    // before the server. The reply is changed only while no badge worker is running.
    LoopbackServer server([&](httplib::Server& http) {
        http.Get("/api/qtv/msg.php",
                 [&](const httplib::Request& request, httplib::Response& response) {
                     askedUser = request.get_param_value("user");
                     response.set_content(reply, "text/plain");
                 });
    });
    UseLoopbackWebSettings(server.Host());
    // A child widget counts as visible only when its window is shown; without this line the rows
    // with a visible badge would fail.
    m_dialog->show();
    UiThreadWatch watch;
    m_dialog->m_btnMsgCount->installEventFilter(&watch);
    m_dialog->installEventFilter(&watch);
    BindOnlineAccount();
    struct Row {
        const char* name;
        std::string reply;
        bool shown;
        const char* text;
    };
    // The rows run in order and share the badge. "Error" must leave the (3) of the row before it,
    // whereas a reply that is not JSON or has no qty clears the badge as a zero does. "again
    // three" fills it first, so that the clearing can be seen.
    const Row rows[] = {
        {"three", "{\"qty\":3}", true, "(3)"},
        {"error leaves it", "Error", true, "(3)"},
        {"zero", "{\"qty\":0}", false, ""},
        {"again three", "{\"qty\":3}", true, "(3)"},
        {"not json", "<html>oops</html>", false, ""},
        {"without qty", "{\"count\":5}", false, ""},
        // A text outside GBK beside the count.
        {"emoji title", "{\"qty\":4,\"title\":\"\xE6\x96\xB0\xF0\x9F\x98\x80\"}", true, "(4)"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reply = row.reply;
        m_dialog->OnTimer(MsgCount);
        // The worker has to end first; Flush then handles what it left for the UI thread. Read
        // earlier, the badge could still show the row before.
        ASSERT_TRUE(QTest::qWaitFor(
            [this]() { return m_dialog->Workers().Running("MsgCountThreadProc") == 0; }, 5000));
        Flush();
        EXPECT_EQ(row.shown, m_dialog->m_btnMsgCount->isVisible());
        EXPECT_EQ(QString::fromUtf8(row.text), m_dialog->m_btnMsgCount->text());
        // Checked after every row, bad replies included: a flag left set would block the timers
        // from then on.
        EXPECT_FALSE(m_dialog->m_bBusy.load());
        EXPECT_FALSE(m_dialog->m_bMsgCountRunning.load());
    }
    EXPECT_EQ("老 板&1", askedUser) << "the name travels as one query value";
    EXPECT_EQ(0, watch.offThread.load());
}

TEST_F(ForumBadgeTest, TheMembersNicknameTakesThePlaceOfTheAccount) {
    // Server threads write these strings while the test reads and clears them, so each access
    // takes the lock.
    std::mutex mutex;
    std::string portalReply;
    std::string askedUser;
    std::string portalTarget;
    LoopbackServer server([&](httplib::Server& http) {
        http.Get("/federation/commonservice/servicePortal.do",
                 [&](const httplib::Request& request, httplib::Response& response) {
                     std::lock_guard<std::mutex> lock(mutex);
                     portalTarget = request.target;
                     response.set_content(portalReply, "text/xml; charset=utf-8");
                 });
        http.Get("/api/qtv/msg.php",
                 [&](const httplib::Request& request, httplib::Response& response) {
                     std::lock_guard<std::mutex> lock(mutex);
                     askedUser = request.get_param_value("user");
                     response.set_content("{\"qty\":2}", "text/plain");
                 });
    });
    UseLoopbackWebSettings(server.Host());
    BindOnlineAccount();
    struct Row {
        const char* name;
        std::string reply;
        const char* user;
    };
    // The nickname is used only when the status is 0 and the name is not empty. The refused row
    // carries the name "x", so a worker that ignored the status would be caught. The "#" in 小店 #2
    // would cut off the query if it were sent unencoded.
    const Row rows[] = {{"nickname",
                         "<response><status>0</status><data><attr name=\"nickName\">小店 #2</attr>"
                         "</data></response>",
                         "小店 #2"},
                        {"empty nickname",
                         "<response><status>0</status><data><attr name=\"nickName\"></attr>"
                         "</data></response>",
                         "老 板&1"},
                        {"refused",
                         "<response><status>1</status><data><attr name=\"nickName\">x</attr>"
                         "</data></response>",
                         "老 板&1"},
                        {"no portal answer", "", "老 板&1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // The lock ends with this block. Held during the wait, it would block the handlers and
            // the worker would get no answer. Clearing both strings makes sure that each row sees
            // its own requests.
            std::lock_guard<std::mutex> lock(mutex);
            portalReply = row.reply;
            askedUser.clear();
            portalTarget.clear();
        }
        m_dialog->OnTimer(MsgCount);
        ASSERT_TRUE(QTest::qWaitFor(
            [this]() { return m_dialog->Workers().Running("MsgCountThreadProc") == 0; }, 5000));
        Flush();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(row.user, askedUser);
        // Checked in the fallback rows as well: the account name may stand in only after the
        // portal was asked.
        EXPECT_NE(std::string::npos, portalTarget.find("cipherCode=")) << "asked the portal";
        EXPECT_EQ(QStringLiteral("(2)"), m_dialog->m_btnMsgCount->text());
        EXPECT_FALSE(m_dialog->m_bBusy.load());
    }
}

TEST_F(ForumBadgeTest, NoBoundAccountEmptiesTheBadgeAndStartsNothing) {
    // Given a text first, since an empty badge would pass the test without any work being done.
    m_dialog->m_btnMsgCount->setText(QStringLiteral("(2)"));
    m_dialog->OnTimer(MsgCount);
    EXPECT_TRUE(m_dialog->m_btnMsgCount->text().isEmpty());
    EXPECT_EQ(0, m_dialog->Workers().Running("MsgCountThreadProc"));
}

TEST_F(ForumBadgeTest, ABusyWindowMakesTheWorkerReturnAtOnce) {
    std::atomic<int> requests{0};
    LoopbackServer server([&](httplib::Server& http) {
        http.Get("/api/qtv/msg.php", [&](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content("{\"qty\":1}", "text/plain");
        });
    });
    UseLoopbackWebSettings(server.Host());
    BindOnlineAccount();
    // The worker set gets flags of its own instead of the window's, so the busy flag is up before
    // the worker starts and OnTimer has no part in it. The flags and the target are declared first
    // because they must outlive the workers that point to them.
    std::atomic<bool> busy{true};
    std::atomic<bool> running{false};
    QObject target;
    CMainWorkers workers(&target, &busy, &running);
    ASSERT_TRUE(workers.Start("MsgCountThreadProc", [](CWorkerContext& context) {
        CAWMainDlg::LoadMsgCount(u"店主", context);
    }));
    // Waits for the worker to end, so the request count read next is final.
    EXPECT_TRUE(workers.StopAll(5000));
    EXPECT_EQ(0, requests.load());
    EXPECT_TRUE(busy.load()) << "the flag of the other holder stays";
}

TEST_F(ForumBadgeTest, StopAndJoinEndsAWorkerHangingOnASilentServer) {
    SilentServer silent;
    UseLoopbackWebSettings(silent.Host());
    BindOnlineAccount();
    m_dialog->OnTimer(MsgCount);
    // The worker raises this flag itself. Waiting for it makes sure that a running worker is
    // stopped, and not one that has yet to begin.
    ASSERT_TRUE(QTest::qWaitFor([this]() { return m_dialog->m_bMsgCountRunning.load(); }, 5000));
    ASSERT_TRUE(m_dialog->m_bBusy.load());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_dialog->StopWorkers(1000));
    const auto took = std::chrono::steady_clock::now() - start;
    // Well inside the request's own 3 s time-out: the stop flag ended it.
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    // The close path books the last usage hours, and AddUsedHour books nothing while the flag is
    // up.
    EXPECT_FALSE(m_dialog->m_bBusy.load()) << "given back for the last booking";
    // Once stopped, the worker set refuses new work, so nothing can start behind the back of a
    // closing window.
    EXPECT_FALSE(m_dialog->Workers().Start("late", [](CWorkerContext&) {}));
}

TEST_F(MainTimersTest, AFailureInAnyTimerIsLoggedOnceAndTheTimersGoOn) {
    StopCacheLoader();
    struct Timer {
        UINT_PTR id;
        const char16_t* text;
    };
    // Each of these timers is run with each fault, 33 rounds in all, and must write its own text.
    // A timer added to the handler needs a row here.
    const Timer timers[] = {
        {UpgradeCheck, u"检查程序更新 异常."},
        {ProdCache, u"加载货品资料缓存 异常."},
        {Usage, u"统计在线用户及运行时长 异常."},
        {BackOnline, u"自动下线后发送上线请求 异常."},
        {MsgCount, u"读消息数 异常."},
        {UsedHours, u"AddUsedHour() 异常."},
        {TrayMenuRelease, u"menu release errors! "},
        {MemoCheck, u"读取备忘录定时提醒信息 异常."},
        {AppStore, u"读取应用商店 异常."},
        {TaobaoKeepAlive, u"淘宝连接保持 异常."},
        {MonthReport, u"月度使用报告 异常."},
    };
    struct Fault {
        const char* name;
        std::function<void()> raise;
    };
    // The three kinds need separate handling: the integer is no std::exception and is caught only
    // by a catch-all.
    const Fault faults[] = {
        {"a database error", [] { throw CppSQLite3Exception(1, CString(u"磁盘已满")); }},
        {"a standard exception", [] { throw std::runtime_error("out of range"); }},
        {"anything else", [] { throw 42; }},
    };
    for (const Timer& timer : timers) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::to_string(timer.id) + " " + fault.name);
            const bool database = fault.name == std::string("a database error");
            // The message count is the one timer here with a text of its own for database errors;
            // the others use one text for all three faults.
            const CString text = timer.id == MsgCount && database ? CString(u"读消息数 DBError:")
                                                                  : CString(timer.text);
            // Made anew in each round, so the count covers the lines of that round and "once" can
            // be tested.
            const LogWatch log;
            // The observer is called from inside OnTimer, so its exception rises where a failure
            // of the timer's own work would. It is taken out again before the next round.
            m_dialog->SetTimerObserver([&fault](UINT_PTR) { fault.raise(); });
            EXPECT_NO_THROW(m_dialog->OnTimer(timer.id));
            m_dialog->SetTimerObserver(nullptr);
            EXPECT_EQ(1, log.Count(text));
            EXPECT_FALSE(m_dialog->m_bBusy.load());
        }
    }
    // The timers go on: the next usage-hour tick books its time.
    m_dialog->m_timeStart = m_now;
    m_now = m_now + CTimeSpan(0, 1, 0, 0);
    m_dialog->OnTimer(UsedHours);
    EXPECT_NEAR(1.0, BookedHours(), 1e-6);
}

TEST_F(MainTimersTest, AMemoCheckThatFailsGivesTheBusyFlagBack) {
    StopCacheLoader();
    const LogWatch log;
    // The clock fails inside the check, after it took the busy flag.
    m_dialog->SetClock([]() -> CTime { throw std::runtime_error("clock"); });
    EXPECT_NO_THROW(m_dialog->OnTimer(MemoCheck));
    EXPECT_EQ(1, log.Count(u"读取备忘录定时提醒信息 异常."));
    EXPECT_FALSE(m_dialog->m_bBusy.load()) << "every timer would stay paused";
    // The working clock must be back before the next tick, since booking the hours reads it too.
    m_dialog->SetClock([this]() { return m_now; });
    m_dialog->m_timeStart = m_now;
    m_now = m_now + CTimeSpan(0, 2, 0, 0);
    m_dialog->OnTimer(UsedHours);
    EXPECT_NEAR(2.0, BookedHours(), 1e-6);
}

TEST_F(MainTimersTest, TheTaobaoSessionIsKeptAliveUntilItsAccountIsEmptied) {
    std::mutex mutex;
    std::vector<std::string> asked;
    LoopbackServer server([&](httplib::Server& http) {
        // The pattern takes every bridge path, so keep-alive and remove requests land in one list,
        // in the order they came.
        http.Get(R"(/lmr/.*)", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(request.path + " " + request.get_param_value("axaccount"));
            response.set_content("<ok/>", "text/xml");
        });
    });
    UseLoopbackWebSettings(server.Host());
    SetWebSetting(u"BridgeHost", server.Host());
    // Returns a copy made under the lock, so that the checks do not read a list that a server
    // thread is changing.
    auto seen = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return asked;
    };
    // No shop linked: the exit sends nothing.
    m_dialog->TBRemoveSession();
    EXPECT_TRUE(seen().empty());

    m_dialog->SetTBAccount(u"shop&1 店");
    // Setting an account is what arms the timer, here with 1500000 ms, or 25 minutes. The request
    // is over when OnTimer returns, which is why the list can be read without a wait.
    EXPECT_EQ(1500000u, m_dialog->TimerPeriod(TaobaoKeepAlive));
    m_dialog->OnTimer(TaobaoKeepAlive);
    // One query value, its UTF-8 bytes as every bridge request sends them.
    EXPECT_EQ(seen(), std::vector<std::string>{"/lmr/taobao/keepalive shop&1 \xE5\xBA\x97"});
    EXPECT_EQ(1500000u, m_dialog->TimerPeriod(TaobaoKeepAlive));
    // A busy window loses the tick.
    m_dialog->m_bBusy = true;
    m_dialog->OnTimer(TaobaoKeepAlive);
    m_dialog->m_bBusy = false;
    EXPECT_EQ(seen().size(), 1u);
    // Unlike the keep-alive this goes out once, at the exit, and becomes the second entry of the
    // list.
    m_dialog->TBRemoveSession();
    EXPECT_EQ(seen().back(), "/lmr/remove shop&1 \xE5\xBA\x97");

    // Emptied: the next tick stops the timer without a request.
    m_dialog->SetTBAccount(CString());
    m_dialog->OnTimer(TaobaoKeepAlive);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(TaobaoKeepAlive));
    // Still two requests, one keep-alive and one remove: neither the last tick nor a further exit
    // sends anything for an empty account.
    EXPECT_EQ(seen().size(), 2u);
    m_dialog->TBRemoveSession();
    EXPECT_EQ(seen().size(), 2u);
    // The kit's timer ends at its first tick.
    m_dialog->ArmTimer(KitInstalled, 1000);
    m_dialog->OnTimer(KitInstalled);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(KitInstalled));
}
