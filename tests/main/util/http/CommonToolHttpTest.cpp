// The HTTP client against real servers on 127.0.0.1: plain HTTP and HTTPS, started by
// the test, with short time-outs set through AWMain.ini.

#include "CodePage.h"
#include "CommonTool.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"
#include "WebSettings.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The logger keeps the program folder it found when the library loaded.
const std::string g_logFolder = std::getenv("LUMARO_HOME") ? std::getenv("LUMARO_HOME") : "";

const std::string kBigBody = [] {
    std::string body;
    body.reserve(5 * 1024 * 1024 + 7);
    for (std::size_t i = 0; body.size() < 5 * 1024 * 1024 + 7; ++i) {
        body += static_cast<char>('a' + i % 26);
    }
    return body;
}();

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        out += kDigits[static_cast<unsigned char>(ch) >> 4];
        out += kDigits[static_cast<unsigned char>(ch) & 0x0F];
    }
    return out;
}

// A port nobody listens on.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Holds the slow handlers until the test ends.
class Gate {
public:
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_open = false;
};

// The first size bytes of the big body, sent in pieces without a Content-Length.
void SendChunked(const httplib::Request& request, httplib::Response& response) {
    const std::size_t size = std::stoul(request.get_param_value("size"));
    response.set_chunked_content_provider(
        "application/octet-stream", [size](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            const std::size_t piece = std::min<std::size_t>(7000, size - offset);
            return sink.write(kBigBody.data() + offset, piece);
        });
}

void AddRoutes(httplib::Server& server, Gate& gate) {
    server.Get("/chunked", SendChunked);
    server.Post("/chunked", SendChunked);
    server.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
        response.set_header("X-Agent", request.get_header_value("User-Agent"));
        response.set_content("你好 world", "text/plain; charset=utf-8");
    });
    server.Get("/agent", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("User-Agent") + "|" +
                                 request.get_header_value("Accept") + "|" +
                                 request.get_header_value("Pragma"),
                             "text/plain");
    });
    server.Get("/gbk", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(WideToMultiByte(CP_GBK, u"价格"), "text/plain");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kBigBody, "application/octet-stream");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("server error", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/hello");
    });
    server.Get("/slow", [&gate](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content("late", "text/plain");
    });
    server.Post("/slow", [&gate](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content("late", "text/plain");
    });
    // Promises 100000 bytes and hangs up after 50000.
    server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(100000, "application/octet-stream",
                                      [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset >= 50000) {
                                              return false;
                                          }
                                          const std::string piece(10000, 'c');
                                          sink.write(piece.data(), piece.size());
                                          return true;
                                      });
    });
    server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(Hex(request.body) + "|" + request.get_header_value("Content-Type") +
                                 "|" + request.get_header_value("Accept-Language"),
                             "text/plain");
    });
    server.Post("/lines", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("第一行\r\nsecond\nthird\r\n", "text/plain");
    });
    server.Post("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kBigBody, "text/plain");
    });
    server.Post("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
    });
}

class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server)) {
        AddRoutes(*m_server, m_gate);
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
    }
    ~LoopbackServer() {
        m_gate.Open();
        m_server->stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    CString Url(const char* path) const {
        return CString("http://127.0.0.1:" + std::to_string(m_port) + path);
    }
    CString Host() const { return CString("127.0.0.1:" + std::to_string(m_port)); }

private:
    Gate m_gate;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
};

class CommonToolHttpTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("HTTPS_PROXY");
        unsetenv("ALL_PROXY");
        m_http = std::make_unique<LoopbackServer>(std::make_unique<httplib::Server>());
        // The live server answers the connectivity probe.
        SetSetting(u"ConnectivityProbeUrl", m_http->Url("/hello"));
        SetSetting(u"HttpIdleTimeout", CString(u"300"));
        SetSetting(u"PostIdleTimeout", CString(u"300"));
    }
    void TearDown() override { m_http.reset(); }

    void SetSetting(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }

    std::unique_ptr<LoopbackServer> m_http;
};

std::string ReadLogs() {
    std::string all;
    for (const char* name : {"log1.txt", "log2.txt", "log3.txt"}) {
        std::ifstream in(g_logFolder + "/" + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        all += CString(MultiByteToWide(CP_UTF16LE, bytes)).ToUtf8();
    }
    return all;
}

} // namespace

TEST_F(CommonToolHttpTest, GetReturnsTheBody) {
    CCommonTool tool;
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/hello"), FALSE), CString(u"你好 world"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/hello"), FALSE, 3000),
              CString(u"你好 world"));
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/gbk"), TRUE), CString(u"价格"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/moved"), FALSE, 3000),
              CString(u"你好 world"));
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/agent"), FALSE),
              CString(u"Mozilla/4.0 (Compatible; MSIE 6.0;)|*/*|no-cache"));
    // An empty body: the synchronous GET gives "", the asynchronous one "Error".
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/empty"), FALSE), CString(u""));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/empty"), FALSE, 3000), CString(u"Error"));
}

TEST_F(CommonToolHttpTest, ErrorStatusesAreErrors) {
    CCommonTool tool;
    for (const char* path : {"/missing", "/broken"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url(path), FALSE), CString(u"Error"));
        EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url(path), FALSE, 3000), CString(u"Error"));
        EXPECT_FALSE(
            CCommonTool::DownloadToFile(m_http->Url(path), CString(m_folder.file("status.bin"))));
        EXPECT_FALSE(std::filesystem::exists(m_folder.file("status.bin")));
    }
    CString response(u"untouched");
    EXPECT_FALSE(CCommonTool::HttpPost(m_http->Host(), CString(u"/missing"), "a=1", 3, response));
    EXPECT_EQ(response, CString(u"untouched"));
}

TEST_F(CommonToolHttpTest, BodiesLargerThanEveryBufferArriveWhole) {
    CCommonTool tool;
    const CString expected(kBigBody);
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/big"), FALSE), expected);
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/big"), FALSE, 3000), expected);
    CString response;
    ASSERT_TRUE(CCommonTool::HttpPost(m_http->Host(), CString(u"/big"), "", 0, response));
    EXPECT_EQ(response, expected);
    ASSERT_TRUE(
        CCommonTool::DownloadToFile(m_http->Url("/big"), CString(m_folder.file("big.bin"))));
    EXPECT_EQ(m_folder.read("big.bin"), kBigBody);
}

// The asynchronous GET takes the Content-Length, or 32768 bytes without one; the
// synchronous GET and the plain POST take every byte.
TEST_F(CommonToolHttpTest, TheAsynchronousGetIsCutAtItsLimit) {
    struct Case {
        const char* path;
        std::size_t async;
        std::size_t whole;
    };
    const Case cases[] = {
        {"/chunked?size=32767", 32767, 32767},      {"/chunked?size=32768", 32768, 32768},
        {"/chunked?size=32769", 32768, 32769},      {"/chunked?size=100000", 32768, 100000},
        {"/big", kBigBody.size(), kBigBody.size()},
    };
    CCommonTool tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url(c.path), FALSE, 3000),
                  CString(kBigBody.substr(0, c.async)));
        EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url(c.path), FALSE),
                  CString(kBigBody.substr(0, c.whole)));
        CString response;
        ASSERT_TRUE(CCommonTool::HttpPost(m_http->Host(), CString(c.path), "", 0, response));
        EXPECT_EQ(response, CString(kBigBody.substr(0, c.whole)));
    }
}

TEST_F(CommonToolHttpTest, StalledServerTimesOut) {
    CCommonTool tool;
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/slow"), FALSE), CString(u"Error"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/slow"), FALSE, 300), CString(u"Error"));
    CString response;
    EXPECT_FALSE(CCommonTool::HttpPost(m_http->Host(), CString(u"/slow"), "x", 1, response));
    EXPECT_FALSE(
        CCommonTool::DownloadToFile(m_http->Url("/slow"), CString(m_folder.file("slow.bin"))));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("slow.bin")));
}

TEST_F(CommonToolHttpTest, RefusedConnectionIsOfflineWhenTheProbeFailsToo) {
    CCommonTool tool;
    const CString refused("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x?q=1");
    // The probe reaches the live server: the machine is online, the request failed.
    EXPECT_EQ(tool.HttpPostAndRespone(refused, FALSE), CString(u"Error"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(refused, FALSE, 1000), CString(u"Error"));

    SetSetting(u"ConnectivityProbeUrl",
               CString("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
    EXPECT_EQ(tool.HttpPostAndRespone(refused, FALSE), CString(u"Offline"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(refused, FALSE, 1000), CString(u"Offline"));
    EXPECT_FALSE(CCommonTool::DownloadToFile(refused, CString(m_folder.file("off.bin"))));
    CString response;
    EXPECT_FALSE(CCommonTool::HttpPost(CString("127.0.0.1:" + std::to_string(ClosedPort())),
                                       CString(u"/echo"), "x", 1, response));
    EXPECT_NE(ReadLogs().find("本地连接已断开！code = 7:"), std::string::npos);
}

TEST_F(CommonToolHttpTest, DownloadReplacesTheFileOnlyWhenComplete) {
    m_folder.write("file.bin", "previous");
    const std::size_t before =
        std::distance(std::filesystem::directory_iterator(m_folder.path()), {});
    EXPECT_FALSE(
        CCommonTool::DownloadToFile(m_http->Url("/cut"), CString(m_folder.file("file.bin"))));
    EXPECT_EQ(m_folder.read("file.bin"), "previous");
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(std::filesystem::directory_iterator(m_folder.path()), {})),
              before)
        << "no partial file left behind";

    EXPECT_TRUE(CCommonTool::DownloadToFile(m_http->Url("/hello"), u"\\file.bin"));
    EXPECT_EQ(m_folder.read("file.bin"), "你好 world");
    EXPECT_FALSE(CCommonTool::DownloadToFile(m_http->Url("/hello"),
                                             CString(m_folder.file("no/folder/file.bin"))));
}

TEST_F(CommonToolHttpTest, PostKeepsItsBytesAndJoinsReplyLines) {
    const std::string body("a=%E4%BD%A0&b=1+2\0\xFF", 19);
    CString response;
    ASSERT_TRUE(CCommonTool::HttpPost(m_http->Host(), CString(u"/echo"), body.data(),
                                      static_cast<int>(body.size()), response));
    EXPECT_EQ(response, CString(Hex(body) + "|application/x-www-form-urlencoded; charset=UTF-8|"
                                            "zh-cn,en-us;q=0.5"));
    ASSERT_TRUE(CCommonTool::HttpPost(m_http->Host(), CString(u"lines"), "", 0, response));
    EXPECT_EQ(response, CString(u"第一行secondthird"));
}

TEST_F(CommonToolHttpTest, LogsNeverCarryTheQuery) {
    CCommonTool tool;
    EXPECT_EQ(tool.HttpPostAndRespone(m_http->Url("/missing?cipherCode=XYZZY&password=PW1"), FALSE),
              CString(u"Error"));
    EXPECT_FALSE(CCommonTool::DownloadToFile(
        CString("http://user:SECRETPW@127.0.0.1:" + std::to_string(m_http->Port()) +
                "/missing?key=XYZZY"),
        CString(m_folder.file("x.bin"))));
    const std::string logs = ReadLogs();
    EXPECT_NE(logs.find("127.0.0.1:" + std::to_string(m_http->Port()) + "/missing"),
              std::string::npos);
    EXPECT_EQ(logs.find("XYZZY"), std::string::npos);
    EXPECT_EQ(logs.find("PW1"), std::string::npos);
    EXPECT_EQ(logs.find("SECRETPW"), std::string::npos);
    EXPECT_EQ(CCommonTool::LoggableUrl(CString(u"https://u:p@h:1/a/b?c=d#e")),
              CString(u"https://h:1/a/b"));
}

TEST_F(CommonToolHttpTest, AsyncWorkerReportsByCallbackAndStops) {
    CCommonTool tool;
    std::mutex mutex;
    std::condition_variable reported;
    std::vector<CString> results;
    const auto callback = [&](const CString& result) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(result);
        reported.notify_all();
    };
    ASSERT_TRUE(tool.StartHttpGetAsync(m_http->Url("/hello"), FALSE, 3000, callback));
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(
            reported.wait_for(lock, std::chrono::seconds(10), [&] { return results.size() == 1; }));
    }
    EXPECT_EQ(results[0], CString(u"你好 world"));

    // A long wait ends at once when stopped; one request at a time.
    ASSERT_TRUE(tool.StartHttpGetAsync(m_http->Url("/slow"), FALSE, 60000, callback));
    EXPECT_FALSE(tool.StartHttpGetAsync(m_http->Url("/hello"), FALSE, 3000, callback));
    tool.StopHttpGetAsync();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], CString(u"Error"));
    EXPECT_EQ(tool.HttpPostAndResponeAsync(m_http->Url("/hello"), FALSE, 3000),
              CString(u"你好 world"));
}

class CommonToolHttpsTest : public CommonToolHttpTest {
protected:
    // A self-signed certificate for the given subject alternative name.
    bool MakeCertificate(const std::string& name, const std::string& altName) {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" + name +
            " -addext subjectAltName=" + altName + " -keyout '" + m_folder.file(name + ".key") +
            "' -out '" + m_folder.file(name + ".pem") + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(CommonToolHttpsTest, PostOverHttpsChecksTheCertificate) {
    if (!MakeCertificate("localhost", "IP:127.0.0.1") ||
        !MakeCertificate("other.example", "DNS:other.example")) {
        GTEST_SKIP() << "openssl cannot make test certificates";
    }
    SetSetting(u"PostIdleTimeout", CString(u"5000"));
    LoopbackServer good(std::make_unique<httplib::SSLServer>(
        m_folder.file("localhost.pem").c_str(), m_folder.file("localhost.key").c_str()));
    LoopbackServer wrongName(std::make_unique<httplib::SSLServer>(
        m_folder.file("other.example.pem").c_str(), m_folder.file("other.example.key").c_str()));
    const CString host(u"127.0.0.1");
    CString response(u"untouched");

    // Not trusted yet.
    EXPECT_FALSE(CCommonTool::HttpsPost(host, good.Port(), CString(u"/echo"), "a", 1, response));
    EXPECT_EQ(response, CString(u"untouched"));

    SetSetting(u"HttpsCaFile", CString(m_folder.file("localhost.pem")));
    ASSERT_TRUE(CCommonTool::HttpsPost(host, good.Port(), CString(u"/echo"), "a=1", 3, response));
    EXPECT_EQ(response.Left(6), CString(u"613d31"));
    // At most 262144 bytes of a reply, with or without a Content-Length.
    struct Case {
        const char* object;
        std::size_t expected;
    };
    const Case cases[] = {
        {"/big", 262144},
        {"/chunked?size=262144", 262144},
        {"/chunked?size=262145", 262144},
        {"/chunked?size=300000", 262144},
        {"/chunked?size=1000", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        response = u"untouched";
        ASSERT_TRUE(CCommonTool::HttpsPost(host, good.Port(), CString(c.object), "", 0, response));
        EXPECT_EQ(response, CString(kBigBody.substr(0, c.expected)));
    }

    // A certificate for another host name fails, even when trusted.
    SetSetting(u"HttpsCaFile", CString(m_folder.file("other.example.pem")));
    response = u"untouched";
    EXPECT_FALSE(
        CCommonTool::HttpsPost(host, wrongName.Port(), CString(u"/echo"), "a", 1, response));
    EXPECT_EQ(response, CString(u"untouched"));
}
