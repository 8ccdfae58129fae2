// The modem's probe and worker against modems played on pseudo-terminals, with the
// worker's sleeps and clock kept by the test.

#include "GsmModem.h"
#include "CodePage.h"
#include "FakeGsmModem.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The port's own thread runs an event loop, which wants an application object.
class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
        // static and outlast this method.
        static int argc = 1;
        static char name[] = "GsmModemTest";
        static char* argv[] = {name, nullptr};
        m_app = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QCoreApplication* m_app = nullptr;
};
// Registered while statics are initialised, before the tests are run. GoogleTest takes ownership
// of the environment, so nothing here deletes it.
const auto* const g_app = ::testing::AddGlobalTestEnvironment(new CoreApplication);

// The record starts zeroed, which is what terminates szText after the memcpy of its four GBK
// bytes. A dcs of 8 asks for UCS-2, so the two characters go out as four octets.
GsmSmsRecord Hello() {
    GsmSmsRecord record{};
    std::strcpy(record.szSmsc, "8613800100500");
    std::strcpy(record.szPeer, "8613912345678");
    record.dcs = 8;
    const std::string text = WideToMultiByte(CP_GBK, u"你好");
    std::memcpy(record.szText, text.data(), text.size());
    return record;
}

// Polls every 5 ms against the real steady clock, not the test's fake one, so a stuck worker ends
// in a failed assertion instead of a hang. The condition is tried before the limit is looked at,
// so it is evaluated at least once.
template <typename Condition> bool WaitUntil(Condition condition, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class GsmModemTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_clock = std::make_shared<FakeClock>();
        // Put in place before a test first calls Instance(), since that call already starts the
        // worker, which must sleep on the fake clock from its first pause.
        CGsmModem::UseDevices([] { return std::make_unique<CSerialGsmPort>(20, 60, 0, 100); },
                              m_clock);
    }
    // The order matters: releasing the instance ends the worker first, then the port factory and
    // clock are put back, and only then do the modems it was talking to go away.
    void TearDown() override {
        CGsmModem::ReleaseInstance();
        CGsmModem::UseDevices(nullptr, nullptr);
        m_modems.clear();
    }
    // The modems as COM1, COM2 ...
    FakeModem& AddModem(bool silent = false) {
        // The vector holds pointers, so a reference returned for one modem stays good when a later
        // call makes the vector grow.
        m_modems.push_back(std::make_unique<FakeModem>(m_clock.get(), silent));
        // The whole list is written anew on each call, in the order of adding: a second modem
        // turns "a" into "a,b". Modems therefore have to be added before the port is opened.
        std::string ports;
        for (const auto& modem : m_modems) {
            ports += (ports.empty() ? "" : ",") + modem->Device();
        }
        WritePrivateProfileString(u"GSMMODEM", u"Ports", CString::FromUtf8(ports),
                                  GetProgramFolder() + u"AWMain.ini");
        return *m_modems.back();
    }
    // For tests that need an open modem but not its numbers. It uses EXPECT because the ASSERT
    // macros return without a value and cannot stand in a function that returns one.
    CGsmModem* Open() {
        CGsmModem* modem = CGsmModem::Instance();
        char imsi[128] = {};
        char smsc[128] = {};
        char reserved[128] = {};
        EXPECT_EQ(1, modem->OpenModem(imsi, smsc, reserved));
        return modem;
    }

    // Declared before m_modems, and so destroyed after them, because each modem keeps a plain
    // pointer to this clock.
    std::shared_ptr<FakeClock> m_clock;
    std::vector<std::unique_ptr<FakeModem>> m_modems;
};

TEST_F(GsmModemTest, TheProbeSkipsASilentPortAndPreparesTheModem) {
    FakeModem& silent = AddModem(true);
    FakeModem& modem = AddModem();
    bool silentClosed = false;
    // Notes whether the silent port was already closed when the second modem got its first
    // command; the probe must let go of one port before it tries the next.
    modem.SetFirstCommandCheck([&] { silentClosed = silent.HungUp(); });
    CGsmModem* gsm = CGsmModem::Instance();
    char imsi[128] = {};
    char smsc[128] = {};
    char reserved[128] = {};
    ASSERT_EQ(1, gsm->OpenModem(imsi, smsc, reserved));
    EXPECT_STREQ("460001234567890", imsi);
    EXPECT_STREQ("8613800100500", smsc);
    EXPECT_EQ('\0', reserved[0]);

    ASSERT_FALSE(silent.Commands().empty());
    EXPECT_EQ("AT+CMGF=0", silent.Commands()[0].text);
    EXPECT_TRUE(silentClosed);
    const std::vector<std::string> expected = {"AT+CMGF=0", "AT",        "ATE0",       "AT+CIMI",
                                               "AT+CSCA?",  "AT+CSMS=1", "AT+CNMI=2,1"};
    const std::vector<Command> commands = modem.Commands();
    // Only the opening commands are compared, since the worker may have added its own by now. The
    // size check keeps the indexing below in range.
    ASSERT_GE(commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i], commands[i].text);
    }
    EXPECT_EQ(1, gsm->ClosePort());
    // The far end notices the hang-up a little after ClosePort returns, so it is waited for.
    EXPECT_TRUE(WaitUntil([&] { return modem.HungUp(); }));
}

TEST_F(GsmModemTest, NoModemAnswersWithoutPorts) {
    WritePrivateProfileString(u"GSMMODEM", u"Ports", u"", GetProgramFolder() + u"AWMain.ini");
    char imsi[128] = {};
    char smsc[128] = {};
    // An empty port list must end in 0, not in an attempt to open something. The third buffer is
    // passed as null here.
    EXPECT_EQ(0, CGsmModem::Instance()->OpenModem(imsi, smsc, nullptr));
}

TEST_F(GsmModemTest, AMessageIsSentOnceAsItsPdu) {
    FakeModem& modem = AddModem();
    ASSERT_TRUE(Open()->QueueSms(Hello()));
    ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("0891").size() == 1; }));
    // The number is the PDU's length in octets without the SMSC field: 28 in all, less the 9 of
    // "0891683108100005F0", gives 19.
    EXPECT_EQ(std::vector<std::string>{"AT+CMGS=19"}, modem.CommandsStartingWith("AT+CMGS"));
    // After the SMSC come 11 and reference 00, then 0D for 13 digits, type 91 and the number with
    // its digit pairs swapped. Next are 00, coding 08, validity 00, length 04 and the two
    // characters as 4F60 597D. The closing 0x1A is the Ctrl-Z that ends the input after the
    // prompt.
    EXPECT_EQ("0891683108100005F011000D91683119325476F8000800044F60597D\x1A",
              modem.CommandsStartingWith("0891")[0]);
    // Two listings later it was not sent again.
    const std::size_t listings = modem.CommandsStartingWith("AT+CMGL").size();
    // Two more listings are asked for because one may already have been on its way when the count
    // was taken; the second surely began afterwards.
    ASSERT_TRUE(
        WaitUntil([&] { return modem.CommandsStartingWith("AT+CMGL").size() >= listings + 2; }));
    EXPECT_EQ(1u, modem.CommandsStartingWith("AT+CMGS").size());
}

TEST_F(GsmModemTest, AFailingSendIsRetriedThenDropped) {
    FakeModem& modem = AddModem();
    modem.SetSendReply("\r\n+CMS ERROR: 500\r\n");
    ASSERT_TRUE(Open()->QueueSms(Hello()));
    ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("AT+CMGS").size() >= 22; }));
    // After the drop the worker goes back to listing the store, and sends nothing more.
    const std::size_t listings = modem.CommandsStartingWith("AT+CMGL").size();
    ASSERT_TRUE(
        WaitUntil([&] { return modem.CommandsStartingWith("AT+CMGL").size() >= listings + 2; }));
    EXPECT_EQ(22u, modem.CommandsStartingWith("AT+CMGS").size());
    std::vector<int> pauses;
    // The worker also sleeps for other lengths between its steps, so only the two retry pauses are
    // picked out of the record.
    for (const int ms : m_clock->Sleeps()) {
        if (ms == 500 || ms == 5000) {
            pauses.push_back(ms);
        }
    }
    // The 22 tries are two rounds of eleven, with 500 ms after each try of the first round and
    // 5000 ms after each of the second.
    std::vector<int> expected(11, 500);
    expected.insert(expected.end(), 11, 5000);
    EXPECT_EQ(expected, pauses);
}

TEST_F(GsmModemTest, AnUnsolicitedLineAfterOkRunsIntoTheLimit) {
    FakeModem& modem = AddModem();
    // The reply reports success but does not end with OK, as a notice of a new message follows it.
    // The send is then not taken as finished until the time limit, and the message goes out a
    // second time.
    modem.SetSendReply("\r\n+CMGS: 5\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n");
    ASSERT_TRUE(Open()->QueueSms(Hello()));
    ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("0891").size() == 1; }));
    // Changed once the first PDU is in, so that the second try gets a plain success and the
    // message leaves the queue.
    modem.SetSendReply("\r\n+CMGS: 6\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("0891").size() == 2; }));
    long long firstPdu = 0;
    long long secondSend = 0;
    int sends = 0;
    for (const Command& command : modem.Commands()) {
        // Zero means "not found yet", so only the first PDU's time is kept. In the next condition
        // the count goes up only for AT+CMGS lines, because && stops before it for the others.
        if (command.text.rfind("0891", 0) == 0 && firstPdu == 0) {
            firstPdu = command.atMs;
        }
        if (command.text.rfind("AT+CMGS", 0) == 0 && ++sends == 2) {
            secondSend = command.atMs;
        }
    }
    // The span runs from the first PDU to the second AT+CMGS. It must hold the ten-second limit,
    // and the upper bound leaves under two seconds for the pause and the steps around it.
    EXPECT_GE(secondSend - firstPdu, 10000);
    EXPECT_LT(secondSend - firstPdu, 12000);
}

TEST_F(GsmModemTest, TheListedMessagesAreDeletedInTurn) {
    FakeModem& modem = AddModem();
    // The second entry is not a PDU: it is still deleted from the store.
    modem.SetListing("\r\n+CMGL: 1,0,,28\r\n"
                     "0891683108100005F0040D91683119325476F800086212701123342304"
                     "4F60597D\r\n"
                     "+CMGL: 2,0,,99\r\nZZZZ\r\n\r\nOK\r\n");
    Open();
    // The second listing is awaited because the deletions come before it; by then the whole first
    // round is on record.
    ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("AT+CMGL").size() >= 2; }));
    std::vector<std::string> sequence;
    for (const Command& command : modem.Commands()) {
        if (command.text.rfind("AT+CMGL", 0) == 0 || command.text.rfind("AT+CMGD", 0) == 0) {
            sequence.push_back(command.text);
        }
    }
    const std::vector<std::string> expected = {"AT+CMGL=4", "AT+CMGD=1", "AT+CMGD=2", "AT+CMGL=4"};
    ASSERT_GE(sequence.size(), expected.size());
    // The worker keeps on listing, so only the first four commands are compared. Their order shows
    // that both entries were deleted between one listing and the next.
    EXPECT_EQ(expected, std::vector<std::string>(sequence.begin(), sequence.begin() + 4));
}

TEST_F(GsmModemTest, AStopDuringTheLongPauseEndsTheWorkerAtOnce) {
    FakeModem& modem = AddModem();
    modem.SetSendReply("\r\n+CMS ERROR: 500\r\n");
    // The clock will hold the worker in its first 5000 ms sleep. This is set before the message is
    // queued, so that pause cannot slip by.
    m_clock->m_blockOn = 5000;
    ASSERT_TRUE(Open()->QueueSms(Hello()));
    ASSERT_TRUE(WaitUntil([&] { return m_clock->m_blocked.load(); }));
    // The worker is held at this point, so the count cannot move between being read and the
    // release.
    const std::size_t sends = modem.CommandsStartingWith("AT+CMGS").size();
    CGsmModem::ReleaseInstance();
    EXPECT_TRUE(m_clock->m_interrupted);
    EXPECT_EQ(0, m_clock->m_sleepsAfterStop);
    // Eleven tries of the first round plus the one that led to the first long pause.
    EXPECT_EQ(12u, sends);
    EXPECT_EQ(sends, modem.CommandsStartingWith("AT+CMGS").size());
}

TEST_F(GsmModemTest, AFullRingRefusesAMessageWhole) {
    // The worker is held at its first pause, so nothing leaves the ring.
    m_clock->m_blockOn = 20;
    CGsmModem* modem = CGsmModem::Instance();
    ASSERT_TRUE(WaitUntil([&] { return m_clock->m_blocked.load(); }));
    // A short text takes one slot each. Of the 127 that fit, 125 are filled, leaving two free.
    for (int i = 0; i < 125; ++i) {
        ASSERT_TRUE(modem->QueueSms(Hello())) << i;
    }
    GsmSmsRecord three = Hello();
    // At 67 characters a part, 200 characters need three parts (67 + 67 + 66), one more than the
    // two free slots. QueueSms has to refuse all three rather than keep the first two.
    const std::string long_text = WideToMultiByte(CP_GBK, std::u16string(200, u'好'));
    std::memcpy(three.szText, long_text.data(), long_text.size());
    EXPECT_FALSE(modem->QueueSms(three));
    // Nothing of it was kept: two more fit, the 128th does not.
    EXPECT_TRUE(modem->QueueSms(Hello()));
    EXPECT_TRUE(modem->QueueSms(Hello()));
    EXPECT_FALSE(modem->QueueSms(Hello()));
}

// The text is cleared first because Hello() has already filled it, and the bytes copied in bring
// no terminator of their own.
GsmSmsRecord WithText(const std::u16string& text) {
    GsmSmsRecord record = Hello();
    std::memset(record.szText, 0, sizeof(record.szText));
    const std::string bytes = WideToMultiByte(CP_GBK, text);
    std::memcpy(record.szText, bytes.data(), bytes.size());
    return record;
}

// Counts exact matches, so "AT+CMGS=19" and "AT+CMGS=21" can be told apart where a prefix would
// take both.
std::size_t Count(const std::vector<std::string>& commands, const std::string& text) {
    return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), text));
}

// A store the modem cannot empty: whatever it answers to a deletion, each message is
// deleted a few times at most, the next one is still deleted, and a queued message is sent.
TEST_F(GsmModemTest, AStoredMessageThatCannotBeDeletedIsLeftAlone) {
    // Both entries are well-formed, so what is tested is the answer to the deletion, not the
    // decoding.
    const char* const listing = "\r\n+CMGL: 1,0,,28\r\n"
                                "0891683108100005F0040D91683119325476F800086212701123342304"
                                "4F60597D\r\n"
                                "+CMGL: 2,0,,28\r\n"
                                "0891683108100005F0040D91683119325476F800086212701123342304"
                                "4F60597D\r\n\r\nOK\r\n";
    struct Case {
        const char* name;
        const char* answer;
    };
    const Case cases[] = {
        {"CMS error", "\r\n+CMS ERROR: 321\r\n"},
        {"plain error", "\r\nERROR\r\n"},
        {"no answer", ""},
        {"garbage", "\r\n\x7f#%garbage\x01\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModem& modem = AddModem();
        // Each listing brings back the same two messages whatever was deleted, so the worker keeps
        // being offered the one it cannot remove.
        modem.SetAnswer("AT+CMGL", listing);
        modem.SetAnswer("AT+CMGD=1", c.answer);
        CGsmModem* gsm = Open();
        ASSERT_TRUE(WaitUntil([&] { return !modem.CommandsStartingWith("AT+CMGD=1").empty(); }));
        // Queued only after the first deletion has been tried, to show that a stubborn store does
        // not keep a message from being sent.
        ASSERT_TRUE(gsm->QueueSms(Hello()));
        ASSERT_TRUE(WaitUntil([&] { return modem.CommandsStartingWith("0891").size() == 1; }));
        ASSERT_TRUE(WaitUntil([&] { return !modem.CommandsStartingWith("AT+CMGD=2").empty(); }));
        const std::size_t listings = modem.CommandsStartingWith("AT+CMGL").size();
        // Further listings give the worker the chance to try the deletion again, so the exact
        // count below would show a try too many.
        ASSERT_TRUE(WaitUntil(
            [&] { return modem.CommandsStartingWith("AT+CMGL").size() >= listings + 3; }));
        EXPECT_EQ(static_cast<std::size_t>(CGsmModem::kDeleteTries),
                  modem.CommandsStartingWith("AT+CMGD=1").size());
        EXPECT_EQ(1u, modem.CommandsStartingWith("AT+CMGS").size());
        // The worker has to end before its modem is destroyed. Clearing the list also makes the
        // next case's AddModem write a port list with just its own device.
        CGsmModem::ReleaseInstance();
        m_modems.clear();
    }
}

// Whatever the modem answers in place of a send's prompt, or after its PDU, each try fails
// at once, a message is tried a bounded number of times, and the next one goes on.
TEST_F(GsmModemTest, ARefusedSendIsBoundedAndTheQueueGoesOn) {
    const GsmSmsRecord first = Hello();              // AT+CMGS=19
    // One more character adds two octets, 19 + 2 = 21, so the length in AT+CMGS tells which of the
    // two messages a try belongs to.
    const GsmSmsRecord second = WithText(u"你好吗"); // AT+CMGS=21
    struct Case {
        const char* name;
        const char* promptAnswer; // answer to the first message's AT+CMGS, null for the prompt
        const char* sendReply;    // answer after every PDU, null for a success
        // One when just the first message is refused; 22 when every PDU fails and the second
        // message uses up its tries as well.
        std::size_t secondSends;
    };
    const Case cases[] = {
        {"error for the prompt", "\r\nERROR\r\n", nullptr, 1},
        {"CME error for the prompt", "\r\n+CME ERROR: 10\r\n", nullptr, 1},
        {"garbage for the prompt", "\r\n\x13\x37zz\xfe\r\n", nullptr, 1},
        {"error after the PDU", nullptr, "\r\nERROR\r\n", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModem& modem = AddModem();
        if (c.promptAnswer != nullptr) {
            // Keyed to the first message's length, so the second one still gets its prompt and can
            // succeed.
            modem.SetAnswer("AT+CMGS=19", c.promptAnswer);
        }
        if (c.sendReply != nullptr) {
            modem.SetSendReply(c.sendReply);
        }
        CGsmModem* gsm = Open();
        ASSERT_TRUE(gsm->QueueSms(first));
        ASSERT_TRUE(gsm->QueueSms(second));
        ASSERT_TRUE(WaitUntil([&] {
            const auto commands = modem.CommandsStartingWith("AT+CMGS");
            return Count(commands, "AT+CMGS=19") >= 22 && Count(commands, "AT+CMGS=21") >= 1;
        }));
        const std::size_t listings = modem.CommandsStartingWith("AT+CMGL").size();
        // The wait above can end with the second message on its first try. The listings that
        // follow give it time to finish before the exact counts are taken.
        ASSERT_TRUE(WaitUntil(
            [&] { return modem.CommandsStartingWith("AT+CMGL").size() >= listings + 2; }));
        const auto sends = modem.CommandsStartingWith("AT+CMGS");
        EXPECT_EQ(22u, Count(sends, "AT+CMGS=19"));
        EXPECT_EQ(c.secondSends, Count(sends, "AT+CMGS=21"));
        // The tries of the first pass follow each other without waiting for a time-out.
        std::vector<long long> at;
        for (const Command& command : modem.Commands()) {
            if (command.text == "AT+CMGS=19") {
                at.push_back(command.atMs);
            }
        }
        ASSERT_GE(at.size(), 11u);
        // Eleven tries make ten gaps, each with a 500 ms pause in it. Staying under 2000 ms rules
        // out a wait for the ten-second limit; the second round is left out because its pauses are
        // 5000 ms.
        for (std::size_t i = 1; i < 11; ++i) {
            EXPECT_LT(at[i] - at[i - 1], 2000) << i;
        }
        CGsmModem::ReleaseInstance();
        m_modems.clear();
    }
}

} // namespace
