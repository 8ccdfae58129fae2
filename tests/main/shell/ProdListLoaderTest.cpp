// The quick-search cache loader of a logged-in main window: timer 3 starts it, it fills
// the lists on its own connection under the busy flag, the category list is reloaded on the
// UI thread afterwards, a search waits for it, and the close stops it within its bound.

#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MainWorkers.h"
#include "ProdListCache.h"

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Runs the background loader of the product cache in a logged-in window and checks what it leaves
// behind. LoadProdListCache starts a worker under this name, which fills the lists under the busy
// flag; a message it posts is then handled on the UI thread. The tests poll the worker by name and
// call Flush separately, so they can act between the end of the load and the delivery of its
// message. Window, cache, flag and the ProdCache log are shared between both sides.
const char* const kLoader = "ProdListCacheThreadProc";

} // namespace

// Starts each test with two own products and one catalogue product in the table, and with no
// loader running.
class ProdListLoaderTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        // The test drives timer 3 itself.
        m_dialog->DisarmTimer(main_timer::ProdCache);
        WaitForLoader(); // should the timer have come already
        CppSQLite3DB& db = m_dialog->m_db;
        db.execDML(u"delete from Products");
        AddProduct(u"a1", u"苹果", u"水果", 1);
        AddProduct(u"b1", u"香蕉", u"水果", 1);
        AddProduct(u"n1", u"目录梨", u"水果", 0);
    }

    // Writes the product only. Tests that want the change in the log add the ProdCache row
    // themselves.
    void AddProduct(const CString& code, const CString& name, const CString& type, int isLocal) {
        m_dialog->m_db.execDML(u"insert into Products (SearchCode, ProductName, TypeName, "
                               u"IsLocal, IsDisable) values (?, ?, ?, ?, 0)",
                               code, name, type, isLocal);
    }

    // Until the loader has ended, with its posted message delivered.
    void WaitForLoader() {
        while (m_dialog->Workers().Running(kLoader) > 0) {
            QThread::yieldCurrentThread();
        }
        Flush();
    }
};

TEST_F(ProdListLoaderTest, TimerThreeLoadsBothListsAndThenTheCategories) {
    // Emptied first, so that any category found at the end must come from the reload after the
    // load.
    m_dialog->m_arrCategories.clear();
    m_dialog->ArmTimer(main_timer::ProdCache, main_timer::ProdCacheMs);
    // Called directly instead of waiting for the period; the handler must disarm the timer it was
    // armed with.
    m_dialog->OnTimer(main_timer::ProdCache);
    EXPECT_EQ(0u, m_dialog->TimerPeriod(main_timer::ProdCache)) << "a one-shot";
    WaitForLoader();
    const CStringArray own = m_dialog->ProdListCache().LocalList();
    const CStringArray catalogue = m_dialog->ProdListCache().NetList();
    EXPECT_EQ((std::vector<CString>(own.begin(), own.end())),
              (std::vector<CString>{u"a1|苹果|水果", u"b1|香蕉|水果"}));
    EXPECT_EQ((std::vector<CString>(catalogue.begin(), catalogue.end())),
              (std::vector<CString>{u"n1|目录梨|水果"}));
    EXPECT_FALSE(m_dialog->m_bBusy.load());
    EXPECT_FALSE(m_dialog->m_arrCategories.empty()) << "reloaded after the lists";
}

TEST_F(ProdListLoaderTest, TheLoadEmptiesOnlyTheLogRowsItHolds) {
    CppSQLite3DB& db = m_dialog->m_db;
    db.execDML(
        u"insert into ProdCache (Flag, UpdateValue, OldValue) values (1, 'a1|苹果|水果', '')");
    ASSERT_TRUE(m_dialog->LoadProdListCache(0));
    // Waits without Flush, which keeps the loader's message in the queue while the next rows are
    // written.
    while (m_dialog->Workers().Running(kLoader) > 0) {
        QThread::yieldCurrentThread();
    }
    // Written after the loader's read, before its message comes: for the next replay.
    AddProduct(u"c1", u"新桃", u"水果", 1);
    db.execDML(
        u"insert into ProdCache (Flag, UpdateValue, OldValue) values (1, 'c1|新桃|水果', '')");
    Flush();
    EXPECT_EQ(CString(u"c1|新桃|水果"),
              db.execScalarStr(u"select group_concat(UpdateValue, ';') from ProdCache"));
    // Only the row of "c1" is left to apply. Had the row of "a1" survived, the replay would append
    // that line a second time, since flag 1 adds without looking for an equal line.
    m_dialog->UpdateProdListCache();
    const CStringArray own = m_dialog->ProdListCache().LocalList();
    EXPECT_EQ((std::vector<CString>(own.begin(), own.end())),
              (std::vector<CString>{u"a1|苹果|水果", u"b1|香蕉|水果", u"c1|新桃|水果"}))
        << "the row the load held is not applied twice";
    EXPECT_EQ(0, db.execScalar(u"select count(*) from ProdCache"));
}

TEST_F(ProdListLoaderTest, AReplayBeforeTheLoadersMessageAppliesOnlyLaterRows) {
    CppSQLite3DB& db = m_dialog->m_db;
    db.execDML(
        u"insert into ProdCache (Flag, UpdateValue, OldValue) values (1, 'a1|苹果|水果', '')");
    ASSERT_TRUE(m_dialog->LoadProdListCache(0));
    while (m_dialog->Workers().Running(kLoader) > 0) {
        QThread::yieldCurrentThread();
    }
    // The load has already read "a1" from Products, so its log row must be skipped here even
    // though the message has not been handled yet.
    m_dialog->UpdateProdListCache(); // the message is still queued
    const CStringArray own = m_dialog->ProdListCache().LocalList();
    EXPECT_EQ((std::vector<CString>(own.begin(), own.end())),
              (std::vector<CString>{u"a1|苹果|水果", u"b1|香蕉|水果"}));
    Flush();
    EXPECT_EQ(0, db.execScalar(u"select count(*) from ProdCache"));
}

TEST_F(ProdListLoaderTest, ASearchWaitsForARunningLoader) {
    CProdListCache& cache = m_dialog->ProdListCache();
    // A stale cache: the loader will bring the product added after it.
    m_dialog->ReloadProdListCache(0);
    AddProduct(u"c1", u"新桃", u"水果", 1);

    std::atomic<bool> loaderHolds{false};
    std::atomic<bool> release{false};
    std::atomic<int> waits{0};
    // Holds the loader inside its work with the busy flag set until release is true, so the search
    // below is certain to meet a running load.
    cache.SetLoaderHook([&]() {
        loaderHolds = true;
        while (!release) {
            std::this_thread::yield();
        }
    });
    // Called while the search waits for the flag. It lets the loader go on; without it both would
    // wait for each other forever.
    cache.SetBusyWaitHook([&]() {
        ++waits;
        release = true;
    });
    ASSERT_TRUE(m_dialog->LoadProdListCache(0));
    while (!loaderHolds) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(m_dialog->m_bBusy.load());
    CStringArray result;
    m_dialog->SearchProdListCache(u"新桃", 1000, result, u"全部类别");
    EXPECT_GE(waits.load(), 1);
    ASSERT_EQ(1, result.GetSize());
    EXPECT_EQ(result[0], u"c1|新桃|水果|1");
    WaitForLoader();
    // The hooks hold references to the local atomics, so they are taken out before the test
    // returns, and only once the loader has ended.
    cache.SetLoaderHook(nullptr);
    cache.SetBusyWaitHook(nullptr);
}

TEST_F(ProdListLoaderTest, TheLoaderGivesTheFlagBackWhenItFails) {
    m_dialog->ReloadProdListCache(0);
    std::atomic<int> runs{0};
    // The exception is thrown on the worker's thread. It must end there, with the flag released
    // and the two own lines of the earlier reload still in place.
    m_dialog->ProdListCache().SetLoaderHook([&]() {
        ++runs;
        throw std::runtime_error("load failed");
    });
    ASSERT_TRUE(m_dialog->LoadProdListCache(0));
    WaitForLoader();
    EXPECT_EQ(1, runs.load());
    EXPECT_FALSE(m_dialog->m_bBusy.load());
    EXPECT_EQ(2, m_dialog->ProdListCache().LocalList().GetSize()) << "the lists stay";
    m_dialog->ProdListCache().SetLoaderHook(nullptr);
}

TEST_F(ProdListLoaderTest, TheCloseStopsALoaderThatWaitsForTheFlag) {
    // Nobody clears the flag in this test, so the loader can never begin its load. The stop has to
    // end its wait within the bound, and the own list stays empty.
    m_dialog->m_bBusy = true; // long work holds the window
    ASSERT_TRUE(m_dialog->LoadProdListCache(0));
    EXPECT_TRUE(m_dialog->StopWorkers(CMainWorkers::kDefaultStopBoundMs));
    EXPECT_TRUE(m_dialog->ProdListCache().LocalList().IsEmpty());
    EXPECT_FALSE(m_dialog->LoadProdListCache(0)) << "no worker starts after the close";
}
