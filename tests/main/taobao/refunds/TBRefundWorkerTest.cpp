// The refund worker against the fake bridge on 127.0.0.1: its reports arrive queued on the
// UI thread in the order of the reading, and a cancel set while the bridge holds a page
// ends it at that page, within a bounded wait.

#include "TBRefundWorker.h"
#include "FakeBridgeRefunds.h"
#include "QtTestApplication.h"
#include "ShopFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace fake_refunds;

class HookClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override { return cancel.IsSet(); }
    void Pause(const CTBCancelEvent& /*cancel*/, int /*ms*/) override {
        if (onPause) {
            onPause();
        }
    }
    std::function<void()> onPause;
};

class TBRefundWorkerTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        EnsureTestApplication();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        m_path = CString::FromUtf8(sqlite3_db_filename(m_db.handle(), "main"));
    }
    std::unique_ptr<CTBRefundWorker> MakeWorker() {
        auto worker = std::make_unique<CTBRefundWorker>(m_path, u"acc", m_cancel, m_clock);
        QObject::connect(worker.get(), &CTBRefundWorker::refundRead, &m_receiver,
                         [this](int block, const QStringList& record) {
                             EXPECT_EQ(QThread::currentThread(),
                                       QCoreApplication::instance()->thread());
                             m_events.push_back("block " + std::to_string(block) + ":" +
                                                record.value(0).toStdString());
                         });
        QObject::connect(
            worker.get(), &CTBRefundWorker::statusText, &m_receiver,
            [this](const QString& text) { m_events.push_back("status " + text.toStdString()); });
        QObject::connect(worker.get(), &CTBRefundWorker::batchEnabled, &m_receiver,
                         [this](bool on) { m_events.push_back(on ? "batch on" : "batch off"); });
        QObject::connect(worker.get(), &CTBRefundWorker::readFinished, &m_receiver,
                         [this](int stored, bool completed, bool failed, const QString& text) {
                             m_events.push_back("finished " + std::to_string(stored) +
                                                (completed ? " completed" : " cancelled") +
                                                (failed ? " failed " : " ") + text.toStdString());
                         });
        return worker;
    }
    // The queued reports delivered until the worker's last one came.
    void Deliver(CTBRefundWorker& worker) {
        QElapsedTimer timer;
        timer.start();
        while ((m_events.empty() || m_events.back().rfind("finished", 0) != 0) &&
               timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(worker.wait(5000));
    }
    size_t RequestCount() { return m_bridge.RequestsTo(kRefundsPath).size(); }

    FakeTaobaoBridge m_bridge;
    // Stands for the dialog: lives on the UI thread, so the reports are queued to it.
    QObject m_receiver;
    std::shared_ptr<CTBCancelEvent> m_cancel = std::make_shared<CTBCancelEvent>();
    HookClock m_clock;
    CString m_path;
    std::vector<std::string> m_events;
};

TEST_F(TBRefundWorkerTest, ReportsArriveQueuedInReadingOrder) {
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("3", {Refund("1"), Refund("2")}),
                                         RefundPage("3", {Refund("3")})});
    auto worker = MakeWorker();
    worker->start();
    Deliver(*worker);
    std::vector<std::string> order;
    for (const std::string& event : m_events) {
        if (event.rfind("status", 0) != 0) {
            order.push_back(event);
        }
    }
    EXPECT_EQ(
        (std::vector<std::string>{"block 1:1", "block 2:2", "batch on", "block 3:3", "batch on",
                                  "finished 3 completed 完成读取！已读取3条“已完成”退款单"}),
        order);
    // Stored through the worker's own connection.
    EXPECT_EQ(3, Int(u"select count(*) from net_tbrefund"));
}

TEST_F(TBRefundWorkerTest, CancelWhileTheBridgeHoldsAPageEndsTheWorkerThere) {
    m_bridge.QueueReplies(kRefundsPath, {RefundPage("6", {Refund("1"), Refund("2")}),
                                         RefundPage("6", {Refund("3"), Refund("4")}),
                                         RefundPage("6", {Refund("5"), Refund("6")})});
    m_clock.onPause = [this] { m_bridge.Hold(kRefundsPath); };
    auto worker = MakeWorker();
    worker->start();
    QElapsedTimer timer;
    timer.start();
    while (RequestCount() < 2 && timer.elapsed() < 10000) {
        QThread::msleep(5);
    }
    ASSERT_EQ(2u, RequestCount());
    // What closing the dialog does: the signal, then the held request ends, then the join.
    m_cancel->Set();
    m_bridge.Release();
    ASSERT_TRUE(worker->wait(5000));
    Deliver(*worker);
    EXPECT_EQ(2u, RequestCount());
    EXPECT_EQ("finished 4 cancelled 部分信息已读取！已读取4条“已完成”退款单", m_events.back());
}

TEST_F(TBRefundWorkerTest, UnopenableAccountSetEndsInTheFailureText) {
    m_path = u"/nonexistent-folder/none/data.lmr";
    std::vector<std::string> boxes;
    auto worker = MakeWorker();
    QObject::connect(worker.get(), &CTBRefundWorker::message, &m_receiver,
                     [&boxes](const QString& caption, const QString& text, int) {
                         boxes.push_back(caption.toStdString() + "|" + text.toStdString());
                     });
    worker->start();
    Deliver(*worker);
    EXPECT_EQ(
        (std::vector<std::string>{"Qutavo|Qutavo无法读取到有效的淘宝数据，请检查网络是否畅通!"}),
        boxes);
    EXPECT_EQ("finished 0 cancelled failed ", m_events.back());
    EXPECT_EQ(0u, RequestCount());
}

} // namespace
