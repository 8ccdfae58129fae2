// The item page's worker when its body throws: the failure is told once with the notice
// picture, and the failure body ends the run, so that the page goes back to idle.

#include "TBItemWorker.h"

#include "MsgBoxDlg.h"
#include "QtTestApplication.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TBItemWorkerTest, AThrowingBodyIsToldAndEndedByItsFailure) {
    EnsureTestApplication();
    struct Case {
        const char* name;
        CTBItemWorker::Body body;
    };
    const Case cases[] = {
        {"std::exception", [](CTBItemWorker&) { throw std::runtime_error("bridge gone"); }},
        {"anything else", [](CTBItemWorker&) { throw 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTBItemWorker worker(c.body,
                             [](CTBItemWorker& self) { emit self.readFinished(0, 0, 0, true); });
        QSignalSpy messages(&worker, &CTBItemWorker::message);
        QSignalSpy finished(&worker, &CTBItemWorker::readFinished);
        worker.start();
        ASSERT_TRUE(worker.wait(10000));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages[0][1].toString(),
                  QStringLiteral("程序无法读取到有效的淘宝数据，请检查网络是否畅通!"));
        EXPECT_EQ(messages[0][2].toInt(), MSGBOX_ICON_HINT);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_TRUE(finished[0][3].toBool());
    }
}

} // namespace
