// The kit against a real WebDAV server: rclone serving a temporary folder on 127.0.0.1 with
// a user and password, started and stopped by the fixture.

#include "KitTestSupport.h"
#include "RcloneWebDav.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <thread>
#include <vector>

namespace {

// The characters outside ASCII in the password and the folder name make the conversion between
// UTF-16 and UTF-8 part of what these tests check.
const char16_t kUser[] = u"shop@example.org";
const char16_t kPassword[] = u"s3cret-快盘";
const char16_t kFolderName[] = u"我的Lumaro资料";

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Each byte is the
// low 8 bits of one draw.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(12345);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

class XliveWebDavTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body does not run; m_server is still null
        // then, which TearDown's reset accepts.
        if (access("/usr/bin/rclone", X_OK) != 0) {
            GTEST_SKIP() << "rclone is not installed (the test command installs it)";
        }
        // The server gets a subfolder of its own, so the settings, its configuration and the
        // tests' local files do not show up in listings.
        std::filesystem::create_directory(m_folder.path() / "served");
        m_server = std::make_unique<RcloneWebDav>(
            m_folder.path() / "served", Utf8FromUtf16(kUser), Utf8FromUtf16(kPassword),
            m_folder.file("rclone.conf"));
        ASSERT_TRUE(m_server->Running()) << "rclone serve webdav did not start";
        m_url = m_server->Url();
        WriteKitSettings(m_folder, m_url);
    }

    // Stops the server while the folder it serves still exists: m_folder belongs to the base class
    // and is destroyed later.
    void TearDown() override { m_server.reset(); }

    // An empty parent means the top level. A failure is recorded here, and the caller still gets
    // whatever id came back.
    std::string NewFolder(const std::string& token, const char16_t* parent, const char16_t* name) {
        CBstr tokenText(Utf16FromUtf8(token));
        CBstr parentId(parent);
        CBstr folderName(name);
        CBstr folderId;
        EXPECT_EQ(
            m_kit.pfnNewFolder(tokenText.get(), parentId.get(), folderName.get(), folderId.out()),
            XLIVE_OK);
        return Utf8(folderId);
    }

    struct Listed {
        int type;
        std::string name;
        std::string id;
        std::string time;
    };

    // Reads a folder through the kit's list handle and releases the handle before returning. An
    // empty folderId lists the top level. The checks are EXPECTs because fatal gtest assertions
    // are allowed only in functions returning void.
    std::vector<Listed> List(const std::string& token, const std::string& folderId) {
        CBstr tokenText(Utf16FromUtf8(token));
        CBstr folder(Utf16FromUtf8(folderId));
        XLIVE_HANDLE list = 0;
        std::vector<Listed> entries;
        EXPECT_EQ(m_kit.pfnEnumFiles(tokenText.get(), folder.get(), &list), XLIVE_OK);
        EXPECT_NE(list, 0u);
        std::int32_t count = 0;
        EXPECT_EQ(m_kit.pfnGetFilesNum(list, &count), XLIVE_OK);
        // If the count could not be read it is still 0, and no entry is asked for.
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t type = -1;
            CBstr name;
            CBstr id;
            CBstr time;
            EXPECT_EQ(m_kit.pfnGetFileType(list, i, &type), XLIVE_OK);
            EXPECT_EQ(m_kit.pfnGetFileName(list, i, name.out()), XLIVE_OK);
            EXPECT_EQ(m_kit.pfnGetFileId(list, i, id.out()), XLIVE_OK);
            EXPECT_EQ(m_kit.pfnGetModifyTime(list, i, time.out()), XLIVE_OK);
            // Utf8 makes strings of their own, so the entries remain valid after the list is
            // released below.
            entries.push_back({type, Utf8(name), Utf8(id), Utf8(time)});
        }
        EXPECT_EQ(m_kit.pfnDestoryFiles(list), XLIVE_OK);
        // A released list is gone for good.
        EXPECT_NE(m_kit.pfnGetFilesNum(list, &count), XLIVE_OK);
        return entries;
    }

    std::unique_ptr<RcloneWebDav> m_server;
    std::string m_url;
};

TEST_F(XliveWebDavTest, LoginChecksThePasswordAndHandsOutATokenInstead) {
    struct Case {
        const char* name;
        const char16_t* password;
        XLIVE_RESULT expected;
    };
    for (const Case& row : {Case{"good", kPassword, XLIVE_OK},
                            Case{"wrong", u"not-the-password", XLIVE_E_WRONG_PASSWORD},
                            Case{"empty", u"", XLIVE_E_WRONG_PASSWORD}}) {
        SCOPED_TRACE(row.name);
        // Login itself compares the result with the expected one; the token is empty in the
        // failing rows.
        const std::string token = Login(kUser, row.password, row.expected);
        if (row.expected == XLIVE_OK) {
            EXPECT_FALSE(token.empty());
            // The token is kept by callers, so the password must not be readable in it.
            EXPECT_EQ(token.find(Utf8FromUtf16(kPassword)), std::string::npos);
            CBstr tokenText(Utf16FromUtf8(token));
            EXPECT_EQ(m_kit.pfnRelogin(tokenText.get()), XLIVE_OK);
            CBstr forked;
            ASSERT_EQ(m_kit.pfnForkToken(tokenText.get(), forked.out()), XLIVE_OK);
            // A fork is a second token with a different text, and it must work for a relogin by
            // itself.
            EXPECT_NE(Utf8(forked), token);
            EXPECT_EQ(m_kit.pfnRelogin(forked.get()), XLIVE_OK);
        }
    }
    CBstr unknown(u"0123456789abcdef");
    // A token the kit never issued is told apart from a wrong password.
    EXPECT_EQ(m_kit.pfnRelogin(unknown.get()), XLIVE_E_BAD_TOKEN);
}

TEST_F(XliveWebDavTest, NewFolderTwiceGivesTheSameFolder) {
    const std::string token = Login(kUser, kPassword);
    ASSERT_FALSE(token.empty());
    const std::string first = NewFolder(token, u"", kFolderName);
    // The folder exists by now; NewFolder expects XLIVE_OK, so the kit has to treat that as
    // success and return the same id.
    const std::string second = NewFolder(token, u"", kFolderName);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    const std::vector<Listed> top = List(token, "");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].type, XLIVE_TYPE_FOLDER);
    EXPECT_EQ(top[0].name, Utf8FromUtf16(kFolderName));
    EXPECT_EQ(top[0].id, first);
    // Looks at the disk directly, so the check does not depend on the kit's own listing.
    EXPECT_TRUE(
        std::filesystem::is_directory(m_folder.path() / "served" / Utf8FromUtf16(kFolderName)));
    // Names that would leave the folder are refused before anything is sent.
    CBstr tokenText(Utf16FromUtf8(token));
    // The first name would step up a level, the second would reach into another folder, and the
    // empty one would name the parent itself.
    for (const char16_t* name : {u"..", u"a/b", u""}) {
        CBstr parent(u"");
        CBstr bad(name);
        CBstr id;
        EXPECT_EQ(m_kit.pfnNewFolder(tokenText.get(), parent.get(), bad.get(), id.out()),
                  XLIVE_E_INVALID_ARG);
    }
}

TEST_F(XliveWebDavTest, UploadListAndDownloadRoundTripByteForByte) {
    const std::string token = Login(kUser, kPassword);
    ASSERT_FALSE(token.empty());
    const std::string folderId = NewFolder(token, u"", kFolderName);
    // 3145745 bytes: the odd 17 keep the size from being a multiple of a power-of-two buffer, so
    // the last piece of the transfer is a partial one.
    const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17);
    m_folder.write("data.bak", bytes);

    CBstr tokenText(Utf16FromUtf8(token));
    CBstr parent(Utf16FromUtf8(folderId));
    CBstr remote(u"data_20240301120000.lmr");
    CBstr local(Utf16FromUtf8(m_folder.file("data.bak")));
    CBstr localFolder(Utf16FromUtf8(m_folder.str()));
    CBstr fileId;
    ASSERT_EQ(m_kit.pfnUpload(tokenText.get(), parent.get(), remote.get(), local.get(),
                              localFolder.get(), fileId.out(), 0),
              XLIVE_OK);

    const std::vector<Listed> files = List(token, folderId);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, XLIVE_TYPE_FILE);
    EXPECT_EQ(files[0].name, "data_20240301120000.lmr");
    // The id from the upload and the one from the listing must agree, so that either can be used
    // for later calls.
    EXPECT_EQ(files[0].id, Utf8(fileId));
    EXPECT_TRUE(
        std::regex_match(files[0].time, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << files[0].time;
    // The modify time is this machine's local time of the upload.
    std::tm parsed{};
    ASSERT_NE(strptime(files[0].time.c_str(), "%Y-%m-%d %H:%M:%S", &parsed), nullptr);
    // Lets mktime work out whether summer time applies. Left at the 0 of the initialisation, a
    // summer time would be read an hour off, far beyond the 120 s allowed below.
    parsed.tm_isdst = -1;
    // Two minutes leave room for a slow run, yet a time left in UTC fails wherever local time
    // differs from it.
    EXPECT_LT(std::abs(std::difftime(std::time(nullptr), std::mktime(&parsed))), 120.0);

    CBstr target(Utf16FromUtf8(m_folder.file("downloaded.lmr")));
    ASSERT_EQ(
        m_kit.pfnDownload(tokenText.get(), fileId.get(), target.get(), localFolder.get(), 0, 0),
        XLIVE_OK);
    EXPECT_EQ(m_folder.read("downloaded.lmr"), bytes);
    // Only the two files: no temporary file stays behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        // Counts regular files whose name starts with a dot; the settings, the server's
        // configuration and the data files are rightly here and are not counted.
        entries += entry.is_regular_file() && entry.path().filename().string()[0] == '.' ? 1 : 0;
    }
    EXPECT_EQ(entries, 0);
}

TEST_F(XliveWebDavTest, ProgressPolledFromAnotherThreadReachesTheTotal) {
    const std::string token = Login(kUser, kPassword);
    ASSERT_FALSE(token.empty());
    // 16 MiB, so that the upload lasts long enough to be polled more than once.
    const std::string bytes = RandomBytes(16 * 1024 * 1024);
    m_folder.write("big.bak", bytes);
    XLIVE_HANDLE progress = 0;
    ASSERT_EQ(m_kit.pfnCreateProgress(&progress), XLIVE_OK);
    ASSERT_NE(progress, 0u);

    std::atomic<bool> transferEnded{false};
    // Plain variables suffice: the poller alone writes them, and the test reads them after join,
    // which orders the accesses.
    double lastTotal = 0;
    double lastDone = 0;
    int polls = 0;
    std::thread poller([&] {
        // Polls while the transfer runs and once more after it ended.
        for (bool last = false; !last;) {
            // The flag is read before the query. If it is already set, the query below starts
            // after the upload has returned and sees the final figures; read afterwards, the flag
            // could end the loop on figures from before the end.
            last = transferEnded.load();
            double total = 0;
            double done = 0;
            double rate = 0;
            if (m_kit.pfnQueryProgress(progress, &total, &done, &rate) == XLIVE_OK) {
                // The total may still be 0 early on; done is then compared with itself, which
                // passes.
                EXPECT_LE(done, total > 0 ? total : done);
                lastTotal = total;
                lastDone = done;
                ++polls;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    CBstr tokenText(Utf16FromUtf8(token));
    CBstr parent(u"");
    CBstr remote(u"big.lmr");
    CBstr local(Utf16FromUtf8(m_folder.file("big.bak")));
    CBstr fileId;
    // The result is kept and checked after the join, because a fatal assertion here would leave
    // the poller unjoined and end the process.
    const XLIVE_RESULT result = m_kit.pfnUpload(tokenText.get(), parent.get(), remote.get(),
                                                local.get(), nullptr, fileId.out(), progress);
    transferEnded = true;
    poller.join();
    EXPECT_EQ(result, XLIVE_OK);
    EXPECT_GT(polls, 1);
    // Progress counts the file's bytes, 16777216 here, which a double holds exactly.
    EXPECT_EQ(lastTotal, static_cast<double>(bytes.size()));
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(m_kit.pfnDestroyProgress(progress), XLIVE_OK);
    double total = 0;
    // A destroyed handle must be refused, not answered with old figures.
    EXPECT_EQ(m_kit.pfnQueryProgress(progress, &total, nullptr, nullptr), XLIVE_E_INVALID_ARG);
}

TEST_F(XliveWebDavTest, RenameMoveAndDeleteChangeTheServerFolder) {
    const std::string token = Login(kUser, kPassword);
    ASSERT_FALSE(token.empty());
    const std::string folderId = NewFolder(token, u"", kFolderName);
    const std::string archiveId = NewFolder(token, Utf16FromUtf8(folderId).c_str(), u"旧备份");
    m_folder.write("a.bak", "first");
    m_folder.write("b.bak", "second");
    CBstr tokenText(Utf16FromUtf8(token));
    CBstr parent(Utf16FromUtf8(folderId));
    // Returns the id as a string of its own, since the local CBstr ends with the call.
    auto upload = [&](const char16_t* remoteName, const char* localName) {
        CBstr remote(remoteName);
        CBstr local(Utf16FromUtf8(m_folder.file(localName)));
        CBstr id;
        EXPECT_EQ(m_kit.pfnUpload(tokenText.get(), parent.get(), remote.get(), local.get(), nullptr,
                                  id.out(), 0),
                  XLIVE_OK);
        return Utf16FromUtf8(Utf8(id));
    };
    CBstr first(upload(u"data_1.lmr", "a.bak"));
    CBstr second(upload(u"data_2.lmr", "b.bak"));

    CBstr takenName(u"data_2.lmr");
    CBstr unused;
    // Renaming onto an existing name must not overwrite it. The refused call must leave the source
    // alone too, as the next rename starts from the same id.
    EXPECT_EQ(m_kit.pfnRename(tokenText.get(), first.get(), takenName.get(), unused.out()),
              XLIVE_E_EXISTS);
    CBstr newName(u"data_3.lmr");
    CBstr renamed;
    ASSERT_EQ(m_kit.pfnRename(tokenText.get(), first.get(), newName.get(), renamed.out()),
              XLIVE_OK);
    CBstr archive(Utf16FromUtf8(archiveId));
    CBstr moved;
    // Ids are paths, so the rename has made the first id stale; the move has to use the one the
    // rename returned.
    ASSERT_EQ(m_kit.pfnMove(tokenText.get(), renamed.get(), archive.get(), moved.out()), XLIVE_OK);
    EXPECT_EQ(m_kit.pfnDelete(tokenText.get(), second.get()), XLIVE_OK);
    // Deleting again reports that the file is missing, so callers can tell this from a deletion
    // that took place.
    EXPECT_EQ(m_kit.pfnDelete(tokenText.get(), second.get()), XLIVE_E_NOT_FOUND);

    const std::filesystem::path served = m_folder.path() / "served" / Utf8FromUtf16(kFolderName);
    // The first file was renamed and moved away, the second deleted, so neither name may remain in
    // the served folder.
    EXPECT_FALSE(std::filesystem::exists(served / "data_1.lmr"));
    EXPECT_FALSE(std::filesystem::exists(served / "data_2.lmr"));
    // A move keeps the file's name and changes its parent: the new id is the archive's id, a slash
    // and the name.
    EXPECT_EQ(Utf8(moved), archiveId + "/data_3.lmr");
    const std::vector<Listed> archived = List(token, archiveId);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].name, "data_3.lmr");
    // rclone reports no quota: the kit says so rather than inventing figures.
    double total = -1;
    double used = -1;
    EXPECT_EQ(m_kit.pfnGetSpace(tokenText.get(), &total, &used), XLIVE_E_NOT_SUPPORTED);
}

} // namespace
