#pragma once

// A logged-in main window whose portal host is a loopback server standing in for the
// member portal: every request is recorded (its raw query, the deciphered document of
// servicePortal.do, the typed value of an availability check) and answered with the reply
// the test has set for its kind. The member dialog is opened from the main-menu row.

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "MainMenuDlg.h"
#include "MainWindowTestSupport.h"
#include "MemberRegDlg.h"
#include "ModalTestSupport.h"
#include "ShellTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "WebSettings.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct PortalCall {
    std::string path;
    std::string query; // as sent, still encoded
    std::string kind;  // the document's type, or the check's action
    CString document;  // the deciphered request of servicePortal.do
    std::string value; // the typed text of a check, decoded
};

inline std::string PortalReply(const std::string& status, const std::string& attrs = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><response><status>" + status + "</status>" +
           attrs + "</response>";
}

inline std::string PortalAttr(const std::string& name, const std::string& value) {
    return "<attr name=\"" + name + "\">" + value + "</attr>";
}

class MemberPortalTest : public MainWindowTest {
protected:
    static void SetUpTestSuite() {
        MainWindowTest::SetUpTestSuite();
        LogText(); // before a fixture moves LUMARO_HOME
    }

    // A reply that makes the server answer with status 500.
    static constexpr const char* kServerError = "<status 500>";

    // Everything the program's log files hold, as UTF-8. The logger writes into the
    // program folder of the process's start.
    static std::string LogText() {
        static const std::string folder =
            std::getenv("LUMARO_HOME") != nullptr
                ? std::string(std::getenv("LUMARO_HOME"))
                : QCoreApplication::applicationDirPath().toStdString();
        std::string text;
        for (const char* name : {"log1.txt", "log2.txt", "log3.txt"}) {
            QFile file(QString::fromStdString(folder + "/" + name));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                text += QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                           bytes.size() / 2)
                            .toStdString();
            }
        }
        return text;
    }

    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/federation/commonservice/servicePortal.do",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         Answer(request, response, true);
                     });
            http.Get("/federation/commonservice/ajaxCheck.do",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         Answer(request, response, false);
                     });
            // The forum's posting interface (on the same loopback host as ForumHost). The
            // body is read here: the server's own reading refuses forms above 8 KB.
            http.Post("/api/qtv/post.php", [this](const httplib::Request&,
                                                  httplib::Response& response,
                                                  const httplib::ContentReader& read) {
                std::string body;
                read([&body](const char* data, std::size_t size) {
                    body.append(data, size);
                    return true;
                });
                httplib::Params form;
                httplib::detail::parse_query_text(body, form);
                const auto content = form.find("c");
                std::lock_guard<std::mutex> lock(m_mutex);
                m_posts.push_back(body);
                m_postContents.push_back(content != form.end() ? content->second : std::string());
                const auto reply = m_replies.find("post");
                response.set_content(reply != m_replies.end() ? reply->second : std::string(),
                                     "application/json");
            });
        });
        UseLoopbackWebSettings(m_server->Host());
        SetWebSetting(u"PortalHost", m_server->Host());
        m_key = CWebSettings::GetPortalCipherKey();
        m_iv = CWebSettings::GetPortalCipherIV();
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        m_server.reset();
    }

    // The reply to every later request of that kind (a document type or a check action).
    void Reply(const std::string& kind, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[kind] = body;
    }

    std::vector<PortalCall> Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<PortalCall> CallsOf(const std::string& kind) {
        std::vector<PortalCall> calls;
        for (const PortalCall& call : Calls()) {
            if (call.kind == kind) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    void ClearCalls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
        m_posts.clear();
        m_postContents.clear();
    }
    // The bodies of the forum posts as they arrived, and their "c" values decoded.
    std::vector<std::string> Posts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts;
    }
    std::vector<std::string> PostContents() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_postContents;
    }

    // Opens the member dialog from the first row of the main-menu panel and drives it
    // while it runs; a dialog still open afterwards is cancelled. True when it was open.
    bool RunFromMenu(const std::function<void(CMemberRegDlg&)>& drive) {
        bool open = false;
        ModalDriver<CMemberRegDlg> driver([&](CMemberRegDlg& dialog) {
            QApplication::setActiveWindow(&dialog);
            drive(dialog);
            QTest::qWait(10);
            open = dialog.isVisible();
            if (open) {
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            }
        });
        m_dialog->show();
        QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
        CMainMenuDlg* panel = m_dialog->MainMenu();
        EXPECT_NE(nullptr, panel);
        if (panel == nullptr || panel->Items().empty()) {
            return false;
        }
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->Items().front().m_rc.center());
        EXPECT_TRUE(driver.Seen());
        return open;
    }

    // The names of the main-menu panel's rows as it holds them now.
    std::vector<CString> MenuRows() {
        std::vector<CString> names;
        if (CMainMenuDlg* panel = m_dialog->MainMenu()) {
            for (const CMainMenuItem& item : panel->Items()) {
                names.push_back(item.m_strName);
            }
        }
        return names;
    }

    // Keys for ASCII; a Chinese character arrives as the input method commits it.
    static void TypeText(QWidget* box, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(box, static_cast<char>(ch.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QCoreApplication::sendEvent(box, &commit);
            }
        }
    }
    // Real keys and clicks: a click into the box, its text replaced by typing.
    static void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, text);
    }
    static void Leave(QWidget* box) { QTest::keyClick(box, Qt::Key_Tab); }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    CString m_key;
    CString m_iv;

private:
    void Answer(const httplib::Request& request, httplib::Response& response, bool portal) {
        PortalCall call;
        call.path = request.path;
        const std::size_t mark = request.target.find('?');
        call.query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
        if (portal) {
            call.document = CCommonTool::DecryptFromBase64(
                CString::FromUtf8(request.get_param_value("cipherCode").c_str()), m_key, m_iv);
            const std::string text = call.document.ToUtf8();
            const std::size_t start = text.find("<type>");
            const std::size_t end = text.find("</type>");
            if (start != std::string::npos && end != std::string::npos) {
                call.kind = text.substr(start + 6, end - start - 6);
            }
        } else {
            call.kind = request.get_param_value("action");
            call.value = request.has_param("loginName") ? request.get_param_value("loginName")
                                                        : request.get_param_value("email");
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
        const auto reply = m_replies.find(call.kind);
        if (reply != m_replies.end() && reply->second == kServerError) {
            response.status = 500;
            return;
        }
        response.set_content(reply != m_replies.end() ? reply->second : std::string("Error"),
                             "text/xml");
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    std::vector<PortalCall> m_calls;
    std::vector<std::string> m_posts;
    std::vector<std::string> m_postContents;
};
