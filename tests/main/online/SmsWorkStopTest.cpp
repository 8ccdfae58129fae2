// The main window's StopSmsWork (run by the exit) stops the modem's worker and frees it.

#include "GsmModem.h"
#include "MainWindowTestSupport.h"
#include "Profile.h"
#include "ProgramFolder.h"

#include <QTest>

#include <atomic>

namespace {

// Counts the worker's pauses and whether one of them saw the stop event.
class WatchingClock : public CGsmClock {
public:
    long long NowSeconds() override { return 0; }
    bool Sleep(int /*ms*/, CGsmEvent& stop) override {
        ++sleeps;
        const bool stopped = stop.Wait(1);
        if (stopped) {
            sawStop = true;
        }
        return stopped;
    }
    std::atomic<int> sleeps{0};
    std::atomic<bool> sawStop{false};
};

class SmsWorkStopTest : public MainWindowTest {};

TEST_F(SmsWorkStopTest, TheExitStopsTheModemWorker) {
    ASSERT_TRUE(LogIn());
    auto clock = std::make_shared<WatchingClock>();
    WritePrivateProfileString(u"GSMMODEM", u"Ports", u"", GetProgramFolder() + u"AWMain.ini");
    CGsmModem::UseDevices(nullptr, clock);
    CGsmModem* modem = CGsmModem::Instance();
    ASSERT_NE(nullptr, modem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->sleeps > 3; }, 5000));
    m_dialog->StopSmsWork();
    EXPECT_TRUE(clock->sawStop);
    const int sleeps = clock->sleeps;
    QTest::qWait(50);
    EXPECT_EQ(sleeps, clock->sleeps.load()); // the worker has ended
    m_dialog->StopSmsWork();                 // nothing left to release
    CGsmModem::UseDevices(nullptr, nullptr);
}

} // namespace
