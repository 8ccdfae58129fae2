// The kit against scripted answers: a full account, a download cut short, a silent server,
// a cancelled transfer, quota figures, and listings that name entries outside the folder.

#include "DavStub.h"
#include "KitTestSupport.h"

#include <filesystem>

namespace {

// Describes "/" as an existing collection, which is what the login's check needs to succeed.
const char kRootAnswer[] =
    "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/</d:href>"
    "<d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>"
    "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";

// 207 is the WebDAV status for an answer that carries a status per resource in its XML body.
StubReply Multistatus(const std::string& xml) {
    StubReply reply;
    reply.status = 207;
    reply.body = xml;
    reply.contentType = "application/xml";
    return reply;
}

class XliveStubTest : public KitTest {
protected:
    // Logs in to the stub: the fixture answers the login's check of the top level.
    std::string StartAndLogin(DavStub::Handler handler, int idleTimeout = 10,
                              int requestTimeout = 20) {
        // Shared, because the stub keeps its handler after this function returns; atomic, because
        // the server thread reads the flag while the test thread sets it.
        auto loggedIn = std::make_shared<std::atomic<bool>>(false);
        m_stub = std::make_unique<DavStub>([handler, loggedIn](const StubRequest& request) {
            if (!loggedIn->load()) {
                return Multistatus(kRootAnswer);
            }
            return handler(request);
        });
        // The settings need the stub's port, so the stub must be running before they are written,
        // and they must be in place before the login.
        WriteKitSettings(m_folder, m_stub->Url(), idleTimeout, requestTimeout);
        const std::string token = Login(u"user", u"password");
        // Switches to the test's own handler only after the login has returned, however many
        // requests it took. A failed login gives an empty token, which the tests check for.
        loggedIn->store(true);
        return token;
    }

    // Saves to localName inside the test folder, so that LocalFiles can show what the transfer
    // left there. Progress 0 means no progress handle.
    XLIVE_RESULT Download(const std::string& token, const char16_t* fileId,
                          const std::string& localName, XLIVE_HANDLE progress = 0) {
        CBstr tokenText(Utf16FromUtf8(token));
        CBstr id(fileId);
        CBstr target(Utf16FromUtf8(m_folder.file(localName)));
        return m_kit.pfnDownload(tokenText.get(), id.get(), target.get(), nullptr, 0, progress);
    }

    // Files of the test folder other than the settings.
    std::vector<std::string> LocalFiles() const {
        // Directory order is unspecified; the tests compare no more than one name, so nothing is
        // sorted.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            if (entry.path().filename() != "xlivesdk.ini") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Belongs to the derived class and is therefore destroyed before the base's kit and folder.
    std::unique_ptr<DavStub> m_stub;
};

TEST_F(XliveStubTest, AFullAccountRefusesTheUploadWithNoSpace) {
    const std::string token = StartAndLogin([](const StubRequest& request) {
        StubReply reply;
        // Other methods get 500, so XLIVE_E_NO_SPACE has to come from the answer to the PUT and
        // not from a request before it.
        reply.status = request.method == "PUT" ? 507 : 500;
        return reply;
    });
    ASSERT_FALSE(token.empty());
    m_folder.write("data.bak", std::string(200000, 'x'));
    CBstr tokenText(Utf16FromUtf8(token));
    CBstr parent(u"/我的Lumaro资料");
    CBstr remote(u"data_20240301120000.lmr");
    CBstr local(Utf16FromUtf8(m_folder.file("data.bak")));
    CBstr fileId;
    EXPECT_EQ(m_kit.pfnUpload(tokenText.get(), parent.get(), remote.get(), local.get(), nullptr,
                              fileId.out(), 0),
              XLIVE_E_NO_SPACE);
    // A failed upload must not hand out an id.
    EXPECT_EQ(fileId.get(), nullptr);
    const std::vector<StubRequest> requests = m_stub->Requests();
    ASSERT_FALSE(requests.empty());
    // The path is the UTF-8 form of the names with each non-ASCII byte percent-encoded: the first
    // character becomes the three bytes E6 88 91, while letters, digits, the underscore and the
    // dot stay as they are.
    EXPECT_EQ(requests.back().path,
              "/%E6%88%91%E7%9A%84Lumaro%E8%B5%84%E6%96%99/data_20240301120000.lmr");
    // The password goes only into the authentication header, never into the address.
    EXPECT_EQ(requests.back().path.find("password"), std::string::npos);
}

TEST_F(XliveStubTest, FailedDownloadsLeaveNoFileAndAnEarlierFileAsItWas) {
    struct Case {
        const char* name;
        StubReply reply;
        XLIVE_RESULT expected;
    };
    StubReply cut;
    // The stub announces 100000 bytes and closes after 1000, so the kit has to notice the
    // shortfall itself: the status is still 200.
    cut.body = std::string(100000, 'n');
    cut.kind = StubReply::Kind::Cut;
    cut.cutAfter = 1000;
    StubReply missing;
    missing.status = 404;
    StubReply silent;
    silent.kind = StubReply::Kind::Silent;
    StubReply refused;
    refused.status = 401;
    const std::vector<Case> cases = {
        {"cut", cut, XLIVE_E_NETWORK},
        {"missing", missing, XLIVE_E_NOT_FOUND},
        {"silent", silent, XLIVE_E_TIMEOUT},
        {"password changed", refused, XLIVE_E_WRONG_PASSWORD},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Ends the previous row's server, waking it if it is still in a silent answer, before the
        // next one starts.
        m_stub.reset();
        const StubReply reply = row.reply;
        // One second of silence ends a call.
        const std::string token =
            StartAndLogin([reply](const StubRequest&) { return reply; }, 1, 1);
        ASSERT_FALSE(token.empty());
        // Stands where the download is to be saved. Its content must survive, so the kit may not
        // empty or replace the target before the transfer has succeeded.
        m_folder.write("data_20240301120000.lmr", "earlier");
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Download(token, u"/f/data_20240301120000.lmr", "data_20240301120000.lmr"),
                  row.expected);
        // The bound lies below the stub's 10 s of silence, so the silent row passes only if the
        // kit's own time limit ended the call.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
        EXPECT_EQ(m_folder.read("data_20240301120000.lmr"), "earlier");
        // The exact list also catches a partial download left under a temporary name.
        EXPECT_EQ(LocalFiles(), std::vector<std::string>{"data_20240301120000.lmr"});
        std::filesystem::remove(m_folder.file("data_20240301120000.lmr"));
        // The same failure with no earlier file in place: now nothing at all may remain.
        EXPECT_EQ(Download(token, u"/f/x.lmr", "x.lmr"), row.expected);
        EXPECT_TRUE(LocalFiles().empty());
    }
}

TEST_F(XliveStubTest, ASilentServerEndsAListingWithTheTimeOut) {
    const std::string token = StartAndLogin(
        [](const StubRequest&) {
            StubReply reply;
            reply.kind = StubReply::Kind::Silent;
            return reply;
        },
        1, 2);
    // The login is answered at once by the fixture, so the silence starts with the listing.
    ASSERT_FALSE(token.empty());
    CBstr tokenText(Utf16FromUtf8(token));
    CBstr folder(u"/f");
    XLIVE_HANDLE list = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m_kit.pfnEnumFiles(tokenText.get(), folder.get(), &list), XLIVE_E_TIMEOUT);
    // No handle is given out on failure, so there is no list to release.
    EXPECT_EQ(list, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

TEST_F(XliveStubTest, CancelEndsARunningDownloadWithoutAFile) {
    StubReply slow;
    // The body makes 200 pieces of 65536 bytes, each followed by a 20 ms pause: 200 * 20 ms = 4 s,
    // which leaves time to cancel midway.
    slow.body = std::string(64 * 1024 * 200, 's'); // about 4 s at the stub's pace
    slow.kind = StubReply::Kind::Slow;
    const std::string token = StartAndLogin([slow](const StubRequest&) { return slow; });
    ASSERT_FALSE(token.empty());
    XLIVE_HANDLE progress = 0;
    ASSERT_EQ(m_kit.pfnCreateProgress(&progress), XLIVE_OK);
    // Download blocks the test's thread until the transfer ends, so the cancel has to come from
    // another one.
    std::thread canceller([&] {
        // Once some bytes arrived (bounded wait), cancel from another thread.
        for (int i = 0; i < 200; ++i) {
            double total = 0;
            double done = 0;
            m_kit.pfnQueryProgress(progress, &total, &done, nullptr);
            if (done > 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_kit.pfnCancelTransport(progress);
    });
    // EXPECT rather than ASSERT: leaving the test here would destroy a thread not yet joined,
    // which ends the process.
    EXPECT_EQ(Download(token, u"/f/big.lmr", "big.lmr", progress), XLIVE_E_CANCELLED);
    canceller.join();
    EXPECT_TRUE(LocalFiles().empty());
    // Released after the join, since the canceller uses the handle until it ends.
    EXPECT_EQ(m_kit.pfnDestroyProgress(progress), XLIVE_OK);
}

TEST_F(XliveStubTest, ListingsKeepOnlyTheFolderOwnEntries) {
    const std::string token = StartAndLogin([](const StubRequest&) {
        // Seven entries, of which two belong to the listing: data_1.lmr, given as a full address,
        // and "sub dir", given percent-encoded. The others must be dropped: the folder itself, a
        // path climbing out with "..", a name whose %2F decodes to a slash, an entry of another
        // folder and one a level deeper.
        return Multistatus(
            "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">"
            "<D:response><D:href>/f/</D:href><D:propstat><D:prop><D:resourcetype>"
            "<D:collection/></D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
            "</D:propstat></D:response>"
            "<D:response><D:href>http://127.0.0.1/f/data_1.lmr</D:href><D:propstat><D:prop>"
            "<D:getlastmodified>Fri, 01 Mar 2024 04:00:00 GMT</D:getlastmodified>"
            "<D:resourcetype/></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
            "</D:response>"
            "<D:response><D:href>/f/sub%20dir/</D:href><D:propstat><D:prop><D:resourcetype>"
            "<D:collection/></D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
            "</D:propstat></D:response>"
            "<D:response><D:href>/f/../../etc/passwd</D:href></D:response>"
            "<D:response><D:href>/f/a%2Fb</D:href></D:response>"
            "<D:response><D:href>/other/data_2.lmr</D:href></D:response>"
            "<D:response><D:href>/f/deep/data_3.lmr</D:href></D:response>"
            "</D:multistatus>");
    });
    ASSERT_FALSE(token.empty());
    CBstr tokenText(Utf16FromUtf8(token));
    CBstr folder(u"/f");
    XLIVE_HANDLE list = 0;
    ASSERT_EQ(m_kit.pfnEnumFiles(tokenText.get(), folder.get(), &list), XLIVE_OK);
    std::int32_t count = 0;
    ASSERT_EQ(m_kit.pfnGetFilesNum(list, &count), XLIVE_OK);
    // Fatal on a mismatch, since the checks below index entries 0 and 1.
    ASSERT_EQ(count, 2);
    std::int32_t type = -1;
    CBstr name;
    CBstr id;
    CBstr time;
    EXPECT_EQ(m_kit.pfnGetFileType(list, 0, &type), XLIVE_OK);
    EXPECT_EQ(type, XLIVE_TYPE_FILE);
    EXPECT_EQ(m_kit.pfnGetFileName(list, 0, name.out()), XLIVE_OK);
    EXPECT_EQ(Utf8(name), "data_1.lmr");
    EXPECT_EQ(m_kit.pfnGetFileId(list, 0, id.out()), XLIVE_OK);
    // The id is the path alone; scheme and host of the full address are gone.
    EXPECT_EQ(Utf8(id), "/f/data_1.lmr");
    EXPECT_EQ(m_kit.pfnGetModifyTime(list, 0, time.out()), XLIVE_OK);
    // A date of 10 characters, a space and a time of 8 make 19. The text itself depends on the
    // machine's time zone, so only its length is checked.
    EXPECT_EQ(Utf8(time).size(), 19u);
    EXPECT_EQ(m_kit.pfnGetFileType(list, 1, &type), XLIVE_OK);
    EXPECT_EQ(type, XLIVE_TYPE_FOLDER);
    EXPECT_EQ(m_kit.pfnGetFileName(list, 1, name.out()), XLIVE_OK);
    EXPECT_EQ(Utf8(name), "sub dir");
    // Valid indexes run from 0 to count - 1, so 2 is the first one refused.
    EXPECT_EQ(m_kit.pfnGetFileType(list, 2, &type), XLIVE_E_INVALID_ARG);
    EXPECT_EQ(m_kit.pfnDestoryFiles(list), XLIVE_OK);
}

TEST_F(XliveStubTest, SpaceComesFromTheQuotaProperties) {
    const std::string token = StartAndLogin([](const StubRequest&) {
        // WebDAV here reports free and used bytes but no total, so the kit has to add them: 7000 +
        // 3000 = 10000. The XML uses a default namespace where the other answers use a prefix, and
        // both must be understood.
        return Multistatus("<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response>"
                           "<href>/</href><propstat><prop>"
                           "<quota-available-bytes>7000</quota-available-bytes>"
                           "<quota-used-bytes>3000</quota-used-bytes></prop>"
                           "<status>HTTP/1.1 200 OK</status></propstat></response>"
                           "</multistatus>");
    });
    ASSERT_FALSE(token.empty());
    CBstr tokenText(Utf16FromUtf8(token));
    double total = 0;
    double used = 0;
    ASSERT_EQ(m_kit.pfnGetSpace(tokenText.get(), &total, &used), XLIVE_OK);
    EXPECT_EQ(total, 10000.0);
    EXPECT_EQ(used, 3000.0);
}

} // namespace
