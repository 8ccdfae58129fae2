// "商铺秘书" through the router on a real account set: saving the owner's number texts
// yesterday's summary through a loopback system SMS host, once a day.

#include "BossMobileDlg.h"
#include "MainWindowTestSupport.h"
#include "NumberEdit.h"
#include "ShellTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <mutex>
#include <string>
#include <vector>

namespace {

// The loopback server plays both the status check and the SMS host and keeps what it was sent.
// Tests save the number through the real dialog and then compare the recorded texts.
class ShopSummarySmsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/qtv/liant/getStatus", [](const httplib::Request&, httplib::Response& r) {
                r.set_content("1", "text/plain");
            });
            // httplib runs handlers on its own threads, so number and content are stored under the
            // mutex, in step: equal indexes belong to one text.
            http.Get("/qtv/sms/sendSysSMS",
                     [this](const httplib::Request& request, httplib::Response& reply) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         m_mobiles.push_back(request.get_param_value("mobileNum"));
                         m_contents.push_back(request.get_param_value("content"));
                         reply.set_content("<r><returnCode>0</returnCode></r>", "text/xml");
                     });
        });
        UseLoopbackWebSettings(m_server->Host());
        SetWebSetting(u"SysSmsHost", m_server->Host());
        ASSERT_TRUE(LogIn());
    }
    void TearDown() override {
        // The main window goes first, while the server it may still call is running.
        MainWindowTest::TearDown();
        m_server.reset();
    }

    void SaveNumber(const QString& number) {
        // OpenFunction blocks in the modal dialog, so the timer fires inside that dialog's event
        // loop. The captured number stays valid because OpenFunction returns only after the dialog
        // has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CBossMobileDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->NumberBox()->clear();
            QTest::keyClicks(dialog->NumberBox(), number);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        m_dialog->OpenFunction(1, u"商铺秘书");
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::mutex m_mutex;
    std::vector<std::string> m_mobiles;
    std::vector<std::string> m_contents;
};

TEST_F(ShopSummarySmsTest, SavingTheNumberTwiceTextsTheSummaryOnce) {
    // The first of a month: yesterday's summary has to cross into April and be dated 2026-04-30.
    m_dialog->SetClock([] { return CTime(2026, 5, 1, 9, 0, 0); });
    SaveNumber(QStringLiteral("13912345678"));
    SaveNumber(QStringLiteral("13912345678"));
    std::lock_guard<std::mutex> lock(m_mutex);
    ASSERT_EQ(m_mobiles.size(), 1u);
    EXPECT_EQ(m_mobiles[0], "13912345678");
    // rfind with start 0 matches only at the beginning; the amounts after the prefix are left
    // open.
    EXPECT_EQ(m_contents[0].rfind("2026-04-30日店铺收入", 0), 0u) << m_contents[0];
    CppSQLite3DB web;
    web.open(CString(m_folder.file("web.info")));
    // The sent mark is filed under the day of sending, 2026-05-01, not under the day summed up.
    EXPECT_EQ(web.execScalar(u"SELECT IsSend FROM StoreMgrInfo WHERE UpdateTime='2026-05-01'"), 1);
}

} // namespace
