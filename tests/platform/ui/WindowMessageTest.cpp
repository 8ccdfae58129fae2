/*
 * Checks Windows-style posting and sending of messages over Qt's event loop. A posted message is
 * queued and reaches the target's OnMessage when the UI thread processes events; a sent one
 * returns the handler's answer, and a sending worker waits for the UI thread to give it. A
 * recorder keeps what arrives and on which thread. Tests therefore have to run the event loop
 * before they look, and a worker that sends can be joined only after the loop has run.
 */
#include "WindowMessage.h"
#include "QtTestApplication.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The four numbers must stay distinct: the recorder reads the parameters of kText and kTexts as
// texts, while those of the other two are plain numbers.
constexpr UINT kNumbered = WM_USER + 7;
constexpr UINT kAnswer = WM_USER + 8;
constexpr UINT kText = WM_USER + 9;
constexpr UINT kTexts = WM_USER + 10;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    QThread* thread;
};

class Recorder : public CMessageObject {
public:
    // kText carries its text in lParam and leaves wParam as a number; kTexts carries a text in
    // each.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kText) {
            texts.push_back(MessageText(lParam));
        } else if (message == kTexts) {
            texts.push_back(MessageText(wParam));
            texts.push_back(MessageText(lParam));
        }
        received.push_back({message, wParam, lParam, QThread::currentThread()});
        // Keeps the two parameters apart: 4 and 2 answer 42, so swapped ones would give 24.
        return message == kAnswer ? static_cast<LRESULT>(wParam) * 10 + lParam : 0;
    }

    // Filled without a lock: the handler runs on the UI thread, and the tests read there too.
    std::vector<Received> received;
    std::vector<CString> texts;
};

class WindowMessageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(WindowMessageTest, PostedMessagesArriveOnceInOrderAfterReturning) {
    Recorder target;
    for (int i = 1; i <= 100; ++i) {
        // The negative lParam shows that the sign survives the queue.
        ASSERT_TRUE(PostMessage(&target, kNumbered, static_cast<WPARAM>(i), -i));
    }
    // Queued: nothing is handled inside PostMessage.
    EXPECT_TRUE(target.received.empty());
    QCoreApplication::processEvents();
    // A second run would bring out a message that is delivered twice.
    QCoreApplication::processEvents();
    ASSERT_EQ(target.received.size(), 100u);
    for (int i = 1; i <= 100; ++i) {
        const Received& got = target.received[static_cast<size_t>(i - 1)];
        EXPECT_EQ(got.message, kNumbered);
        EXPECT_EQ(got.wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(got.lParam, -i);
        EXPECT_EQ(got.thread, QThread::currentThread());
    }
}

TEST_F(WindowMessageTest, MessagesPostedByAWorkerArriveInOrderOnTheUiThread) {
    Recorder target;
    std::thread worker([&target]() {
        for (int i = 1; i <= 200; ++i) {
            PostMessage(&target, kNumbered, static_cast<WPARAM>(i), 0);
        }
    });
    // Can be joined before any event is processed, because posting does not wait for the handler.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.received.size() == size_t(200); }, 10000));
    // The wait stops at the 200th message; this run would let surplus ones arrive before the exact
    // count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(target.received.size(), 200u);
    for (size_t i = 0; i < target.received.size(); ++i) {
        EXPECT_EQ(target.received[i].wParam, i + 1);
        EXPECT_EQ(target.received[i].thread, qApp->thread());
    }
}

TEST_F(WindowMessageTest, SendMessageReturnsTheResultOnTheSameThreadAtOnce) {
    Recorder target;
    // No events are processed here: on the target's own thread the handler has run by the time the
    // call returns.
    EXPECT_EQ(SendMessage(&target, kAnswer, 4, 2), 42);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(SendMessage(&target, kNumbered, 1, 1), 0);
}

TEST_F(WindowMessageTest, SendMessageFromAWorkerWaitsForTheUiThreadsAnswer) {
    Recorder target;
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        result = SendMessage(&target, kAnswer, 7, 3);
        // Set after the result, so whoever sees done as true also finds the answer stored.
        done = true;
    });
    // The event loop has to run before the join: the worker is waiting for this thread's answer,
    // and joining first would block both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    worker.join();
    EXPECT_EQ(result.load(), 73);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].thread, qApp->thread());
}

TEST_F(WindowMessageTest, TextPayloadsTravelAsCopies) {
    Recorder target;
    std::thread worker([&target]() {
        CString text(u"货品 ~ 一");
        PostMessageText(&target, kText, 5, text);
        // The change must not reach the target: the text was copied when it was posted.
        text = u"changed after posting";
        PostMessageTexts(&target, kTexts, CString(u"升级提示"), CString(u"file.ndf"));
    });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.received.size() == size_t(2); }, 10000));
    // Two messages bring three texts: one from kText and two from kTexts.
    ASSERT_EQ(target.texts.size(), 3u);
    EXPECT_EQ(target.texts[0], CString(u"货品 ~ 一"));
    EXPECT_EQ(target.received[0].wParam, 5u);
    EXPECT_EQ(target.texts[1], CString(u"升级提示"));
    EXPECT_EQ(target.texts[2], CString(u"file.ndf"));
}

TEST_F(WindowMessageTest, MissingDeadAndDeafTargets) {
    EXPECT_FALSE(PostMessage(nullptr, kNumbered));
    EXPECT_FALSE(PostMessageText(nullptr, kText, 0, CString(u"x")));
    EXPECT_EQ(SendMessage(nullptr, kAnswer, 1, 1), 0);

    // A plain object does not handle numbered messages: the answer is 0.
    QObject deaf;
    EXPECT_EQ(SendMessage(&deaf, kAnswer, 1, 1), 0);
    // Posting succeeds because there is a target to queue for, whether or not it handles the
    // number.
    EXPECT_TRUE(PostMessage(&deaf, kNumbered));
    QCoreApplication::processEvents();

    // Messages pending for a target that is destroyed are dropped with it.
    auto* doomed = new Recorder;
    PostMessageText(doomed, kText, 0, CString(u"never read"));
    delete doomed;
    QCoreApplication::processEvents();
}

} // namespace
