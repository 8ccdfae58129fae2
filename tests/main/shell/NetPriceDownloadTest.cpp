// The product library of a chosen type, from a loopback library host: the packed price
// file is downloaded, unpacked and imported as reference prices with the type's date
// recorded; a hostile or broken archive writes nothing and changes no price.

#include "MainWindowTestSupport.h"
#include "Profile.h"
#include "ShellTestSupport.h"
#include "SysBLL.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace {

namespace fs = std::filesystem;

struct Packed {
    std::string name;
    std::string content; // the target of a link
    unsigned type = AE_IFREG;
};

// The entries as an archive of that libarchive format, read back as bytes.
std::string Pack(const std::string& folder, int format, const std::vector<Packed>& entries) {
    const std::string path = folder + "/packed.tmp";
    archive* writer = archive_write_new();
    archive_write_set_format(writer, format);
    archive_write_open_filename(writer, path.c_str());
    for (const Packed& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.c_str());
        archive_entry_set_filetype(entry, item.type);
        archive_entry_set_perm(entry, 0644);
        if (item.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, item.content.c_str());
            archive_entry_set_size(entry, 0);
        } else {
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
        }
        archive_write_header(writer, entry);
        if (item.type == AE_IFREG) {
            archive_write_data(writer, item.content.data(), item.content.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        names.push_back(it->path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class NetPriceDownloadTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get(R"(/qtv/.*)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         m_asked.push_back(request.path);
                         response.status = m_status;
                         response.set_content(m_archive, "application/octet-stream");
                     });
        });
        UseLoopbackWebSettings(m_server->Host());
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(WaitForQuickSearchLists());
        m_dialog->SetClock([] { return CTime(2026, 4, 7, 9, 30, 0); });
        CppSQLite3DB& db = m_dialog->m_db;
        CSysBLL sys;
        CString folder;
        sys.GetCurrentDirectoryW(folder);
        WritePrivateProfileString(u"WEBSERVICE", u"IndustryLibraryHost", m_server->Host().Mid(7),
                                  folder + u"AWMain.ini");
        m_industry = sys.GetSystemInfo(db, u"Industry");
        m_type = db.execScalarStr(u"select TypeName from SystemProdType where SearchCode<>'' "
                                  u"and TypeName<>? order by ID limit 1",
                                  m_industry);
        ASSERT_FALSE(m_type.IsEmpty());
        m_code = sys.GetSearchCodeByName(db, m_type);
        ASSERT_EQ(sys.SaveSysProdInfo(db, m_industry, m_type), 1);
        for (const char16_t* name : {u"紫砂壶", u"茶盘"}) {
            db.execDML(u"insert into Products (SearchCode, ProductName, ProductCode, TypeName, "
                       u"IsLocal, IsDisable, NetPrice) values (?, ?, ?, ?, 1, 0, 1)",
                       CString(name), CString(name), CString(name), m_type);
        }
        m_priceFile = PriceFile({{"紫砂壶", "128.5"}, {"茶盘", "66"}});
    }
    void TearDown() override {
        m_dialog.reset();
        m_server.reset();
        MainWindowTest::TearDown();
    }

    // An SQLite price file as the library ships it.
    std::string PriceFile(const std::vector<std::pair<std::string, std::string>>& rows) {
        const std::string path = m_work.file("prices.db");
        {
            CppSQLite3DB file;
            file.open(CString(path));
            file.execDML(u"create table Products (ProductName text, OutPrice text)");
            for (const auto& [name, price] : rows) {
                file.execDML(u"insert into Products values (?, ?)", CString::FromUtf8(name),
                             CString::FromUtf8(price));
            }
            file.close();
        }
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(path);
        return bytes;
    }
    CString Prices() {
        return m_dialog->m_db.execScalarStr(
            u"select group_concat(ProductName || '=' || NetPrice, ',') from (select * from "
            u"Products where TypeName=? order by ProductID)",
            m_type);
    }
    CString PriceDate() {
        return m_dialog->m_db.execScalarStr(
            u"select LastUpdateDate from UserSelProdType where TypeName=? and Industry=?", m_type,
            m_industry);
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::mutex m_mutex;
    std::vector<std::string> m_asked;
    std::string m_archive;
    int m_status = 200;
    TempFolder m_work;
    std::string m_priceFile;
    CString m_industry;
    CString m_type;
    CString m_code;
};

TEST_F(NetPriceDownloadTest, ThePackedPriceFileSetsTheReferencePrices) {
    const struct {
        const char* name;
        int format;
        std::vector<Packed> entries;
    } cases[] = {
        {"7-Zip, in a folder", ARCHIVE_FORMAT_7ZIP, {{"茶具/prices.db", ""}}},
        {"zip, ./ names", ARCHIVE_FORMAT_ZIP, {{"./readme.txt", "说明"}, {"./prices.db", ""}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_dialog->m_db.execDML(u"update Products set NetPrice=1 where TypeName=?", m_type);
        m_dialog->m_db.execDML(u"update UserSelProdType set LastUpdateDate='2000-01-01'");
        std::vector<Packed> entries = row.entries;
        for (Packed& entry : entries) {
            if (entry.name.size() > 3 && entry.name.compare(entry.name.size() - 3, 3, ".db") == 0) {
                entry.content = m_priceFile;
            }
        }
        m_archive = Pack(m_work.str(), row.format, entries);
        m_asked.clear();
        EXPECT_TRUE(m_dialog->DownloadNetPriceData(m_type));
        EXPECT_EQ(m_asked, std::vector<std::string>{"/qtv/" + m_code.ToUtf8() + ".rar"});
        EXPECT_EQ(Prices(), u"紫砂壶=128.5,茶盘=66");
        EXPECT_EQ(PriceDate(), u"2026-04-07");
        EXPECT_EQ(Listing(m_folder.file("upgrade")), std::vector<std::string>{})
            << "the download and its files are gone";
    }
}

TEST_F(NetPriceDownloadTest, AHostileOrBrokenArchiveWritesNothing) {
    const std::string tail = m_priceFile;
    const struct {
        const char* name;
        int status;
        std::function<std::string()> archive;
    } cases[] = {
        {"a .db outside the folder", 200,
         [&] {
             return Pack(m_work.str(), ARCHIVE_FORMAT_ZIP,
                         {{"prices.db", tail}, {"../../evil.db", tail}});
         }},
        {"an absolute entry", 200,
         [&] {
             return Pack(m_work.str(), ARCHIVE_FORMAT_ZIP, {{"/tmp/lumaro-evil.db", tail}});
         }},
        {"a link chain out of the folder", 200,
         [&] {
             return Pack(m_work.str(), ARCHIVE_FORMAT_TAR_PAX_RESTRICTED,
                         {{"d1/d2/up", "../..", AE_IFLNK},
                          {"esc", "d1/d2/up/..", AE_IFLNK},
                          {"prices.db", tail}});
         }},
        {"the account set's journal", 200,
         [&] {
             return Pack(m_work.str(), ARCHIVE_FORMAT_ZIP,
                         {{"prices.db", tail}, {"data.lmr-journal", "rollback"}});
         }},
        {"no archive at all", 200, [] { return std::string("<html>维护中</html>"); }},
        {"no price file in it", 200,
         [&] {
             return Pack(m_work.str(), ARCHIVE_FORMAT_ZIP, {{"readme.txt", "空"}});
         }},
        {"not found", 404, [] { return std::string("not found"); }},
    };
    // The log may grow; no other file of the program folder comes or goes.
    const auto files = [this] {
        std::vector<std::string> names = Listing(m_folder.path());
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& name) {
                                       return name.find("log") != std::string::npos ||
                                              name.find("Log") != std::string::npos;
                                   }),
                    names.end());
        return names;
    };
    fs::create_directories(m_folder.file("upgrade"));
    const std::vector<std::string> before = files();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_archive = row.archive();
        m_status = row.status;
        EXPECT_FALSE(m_dialog->DownloadNetPriceData(m_type));
        EXPECT_EQ(Prices(), u"紫砂壶=1,茶盘=1");
        EXPECT_EQ(PriceDate(), u"2000-01-01");
        EXPECT_EQ(Listing(m_folder.file("upgrade")), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists("/tmp/lumaro-evil.db"));
        EXPECT_FALSE(fs::exists(m_folder.path() / "evil.db"));
        EXPECT_TRUE(m_dialog->m_db.isOpen());
        EXPECT_EQ(files(), before);
    }
}

} // namespace
