/*
 * Checks Windows-style timers over Qt's event loop. A timer is known by its target and id, and
 * each tick calls the target's OnTimer, where a ticker counts per id. Ticks arrive only while
 * events are processed, so the tests wait for a count with a generous bound. To show that a timer
 * is silent they run the events for several more periods and compare the counts.
 */
#include "WindowTimer.h"
#include "QtTestApplication.h"
#include "WindowMessage.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

class Ticker : public CMessageObject {
public:
    void OnTimer(UINT_PTR id) override {
        ++ticks[id];
        // Kills the timer from inside its own tick, the case where a further tick might already be
        // due.
        if (id == killOnFirstTick) {
            KillTimer(this, id);
        }
    }

    std::map<UINT_PTR, int> ticks;
    // Stands for no id. Zero could not, as it is a valid timer id; the largest id set in the tests
    // is one below this value.
    UINT_PTR killOnFirstTick = ~UINT_PTR(0);
};

// Lets the event loop run for a while without expecting anything.
void RunEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Gives up the processor briefly in each round instead of spinning until the time is over.
        QTest::qSleep(1);
    }
}

class WindowTimerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(WindowTimerTest, RepeatsUntilKilledAndThenStops) {
    Ticker target;
    ASSERT_EQ(SetTimer(&target, 3, 15), 3u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[3] >= 3; }, 10000));
    EXPECT_TRUE(KillTimer(&target, 3));
    // Taken after the kill; the 150 ms that follow are ten periods of 15 ms in which the count
    // must not move.
    const int ticks = target.ticks[3];
    RunEvents(150);
    EXPECT_EQ(target.ticks[3], ticks);
    // A killed timer no longer exists, so killing it again reports false.
    EXPECT_FALSE(KillTimer(&target, 3));
}

TEST_F(WindowTimerTest, AHandlerThatKillsItsTimerGetsOneTick) {
    Ticker target;
    target.killOnFirstTick = 9;
    SetTimer(&target, 9, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[9] == 1; }, 10000));
    // Twelve periods of 10 ms, enough for a surviving timer to show a second tick.
    RunEvents(120);
    EXPECT_EQ(target.ticks[9], 1);
}

TEST_F(WindowTimerTest, SettingARunningIdRestartsItWithTheNewPeriod) {
    Ticker target;
    // One hour, replaced by 20 ms: the same timer, not a second one beside it.
    SetTimer(&target, 5, 3600 * 1000);
    SetTimer(&target, 5, 20);
    // The wait is bounded at 10 seconds, far below the hour, so the ticks can come only from the
    // new period.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[5] >= 2; }, 10000));
    KillTimer(&target, 5);

    // Re-set well within its period again and again, it never comes due; left alone it does.
    SetTimer(&target, 6, 400);
    QElapsedTimer clock;
    clock.start();
    // Three times the period of 400 ms: a timer that setting again did not restart would have
    // ticked by now.
    while (clock.elapsed() < 1200) {
        RunEvents(20);
        SetTimer(&target, 6, 400);
    }
    EXPECT_EQ(target.ticks[6], 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[6] == 1; }, 10000));
    KillTimer(&target, 6);
}

TEST_F(WindowTimerTest, IdsAreIndependent) {
    Ticker target;
    SetTimer(&target, 1, 10);
    SetTimer(&target, 2, 10);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return target.ticks[1] >= 2 && target.ticks[2] >= 2; }, 10000));
    EXPECT_TRUE(KillTimer(&target, 1));
    const int ones = target.ticks[1];
    const int twos = target.ticks[2];
    // Three more ticks of the second timer prove that time has passed and events have run while
    // the killed one stayed still.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[2] >= twos + 3; }, 10000));
    EXPECT_EQ(target.ticks[1], ones);
    KillTimer(&target, 2);
    // A zero period is raised to the minimum instead of spinning.
    SetTimer(&target, 4, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.ticks[4] >= 1; }, 10000));
    KillTimer(&target, 4);
}

TEST_F(WindowTimerTest, RefusedCalls) {
    Ticker target;
    EXPECT_EQ(SetTimer(nullptr, 1, 10), 0u);
    EXPECT_FALSE(KillTimer(&target, 77));
    // Starts at 1 so that the 0 expected later must come from the call.
    UINT_PTR fromWorker = 1;
    // The target lives on the main thread; setting its timer from another thread is refused with
    // 0.
    std::thread worker([&]() { fromWorker = SetTimer(&target, 8, 10); });
    worker.join();
    EXPECT_EQ(fromWorker, 0u);
    RunEvents(50);
    EXPECT_EQ(target.ticks[8], 0);
}

TEST_F(WindowTimerTest, EveryIdWorksZeroIncluded) {
    // Windows programs use id 0 too; success is non-zero whatever the id.
    const UINT_PTR ids[] = {0, 1, 0xFFFF, ~UINT_PTR(0) - 1};
    Ticker target;
    for (const UINT_PTR id : ids) {
        SCOPED_TRACE(id);
        // Id 0 cannot be returned as itself, because 0 means refusal, so the test asks just for a
        // non-zero result.
        EXPECT_NE(SetTimer(&target, id, 10), 0u);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The inner lambda is called on the spot and gives true once every id has two ticks.
            // Looking up an id that has not ticked yet adds it with a count of 0.
            return [&] {
                for (const UINT_PTR id : ids) {
                    if (target.ticks[id] < 2) {
                        return false;
                    }
                }
                return true;
            }();
        },
        10000));
    for (const UINT_PTR id : ids) {
        EXPECT_TRUE(KillTimer(&target, id)) << id;
    }
    // A copy of the whole map, so the comparison would also catch a tick under an unexpected id.
    const std::map<UINT_PTR, int> ticks = target.ticks;
    RunEvents(100);
    EXPECT_EQ(target.ticks, ticks);
    // Id 0 killed by its handler gets one tick, like any other.
    Ticker once;
    once.killOnFirstTick = 0;
    SetTimer(&once, 0, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return once.ticks[0] == 1; }, 10000));
    RunEvents(100);
    EXPECT_EQ(once.ticks[0], 1);
}

TEST_F(WindowTimerTest, ARunningTimerGoesWithItsTarget) {
    auto* target = new Ticker;
    SetTimer(target, 1, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->ticks[1] >= 1; }, 10000));
    // The timer is still running here. The next 50 ms are five periods, in which a tick left
    // behind would call into the destroyed object; the test passes by getting through them.
    delete target;
    RunEvents(50);
}

} // namespace
