// The app-store catalogue against a loopback portal: the worker stores the catalogue, the
// first opening of the app centre merges it into table Func, the icon worker fetches the
// missing icons. Hostile catalogues and icon names leave everything outside as it was.

#include "AppCentreTestSupport.h"
#include "DatabaseDump.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "ShellTestSupport.h"

#include <QElapsedTimer>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>

namespace {

// One catalogue entry. The figures are strings so that a test can send text that is no number.
// Tests fill the fields by position, as in id, name, group, image, price, desc, grade, diy, sales,
// comments, so a new field belongs at the end.
struct Entry {
    std::string id{};
    std::string name{};
    std::string group{};
    std::string image{}; // no element when empty
    std::string price = "0";
    std::string desc = "说明";
    std::string grade = "5";
    std::string diy{};
    std::string sales = "12";
    std::string comments = "4";
};

// Puts the fields into the XML unescaped: a value holding & or < would break the document itself.
// The code becomes the returnCode, and "0" is the one that the merging tests use.
std::string Catalogue(const std::vector<Entry>& entries, const std::string& code = "0") {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><reply><returnCode>" + code +
                       "</returnCode><mainServiceList>";
    for (const Entry& entry : entries) {
        body += "<mainservice><productId>" + entry.id + "</productId><productName>" + entry.name +
                "</productName><entry>http://apps.example/" + entry.id +
                "</entry><lmrStoreUrl>s</lmrStoreUrl><orderUrl>o</orderUrl><storeUrl>u</storeUrl>";
        if (!entry.image.empty()) {
            body += "<image>" + entry.image + "</image>";
        }
        body += "<groupName>" + entry.group + "</groupName><price>" + entry.price +
                "</price><desc>" + entry.desc +
                "</desc><newVersionUrl>v</newVersionUrl><newVersionDate>2026-11-30"
                "</newVersionDate><salesVolume>" +
                entry.sales + "</salesVolume><commentCount>" + entry.comments +
                "</commentCount><grade>" + entry.grade + "</grade><diy>" + entry.diy +
                "</diy></mainservice>";
    }
    return body + "</mainServiceList></reply>";
}

// Dumps the whole table in ID order, so two dumps are equal exactly when no row was added, removed
// or changed between them, as far as the dump shows.
std::string FuncRows(CppSQLite3DB& db) {
    return DumpRows(db, u"select * from Func order by ID");
}

} // namespace

// Runs the whole path from portal to icon folder. The server's handlers run on its own threads
// while the test thread sets the reply and reads the counts, so m_catalogue, m_action and
// m_iconRequests are shared under m_mutex.
class AppStoreTest : public AppCentreTest {
protected:
    void SetUp() override {
        AppCentreTest::SetUp();
        // The server comes first because the settings below need its host, and the settings come
        // before the login so that the window starts with them in place.
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/api/portal.do",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         // Keeps the parameters of the latest request as one string, which a test
                         // compares in one go.
                         m_action = request.get_param_value("action") +
                                    "&pid=" + request.get_param_value("pid") +
                                    "&versionNum=" + request.get_param_value("versionNum");
                         response.set_content(m_catalogue, "text/xml");
                     });
            http.Get(R"(/icons/(.*))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         // Counts by what follows /icons/ in the path, so a name with separators
                         // in it is counted under its full spelling.
                         ++m_iconRequests[request.matches[1]];
                         response.set_content("BM icon bytes", "image/bmp");
                     });
        });
        UseLoopbackWebSettings(m_server->Host(), 10000);
        SetWebSetting(u"PortalHost", m_server->Host());
        LogInAndShow();
        // The catalogue timer finding the busy flag held runs no download.
        ASSERT_TRUE(WaitForQuickSearchLists());
        // Starts from an empty table, so the rows a test finds later come from its own SetFuncs or
        // from the merge.
        SetFuncs({});
    }

    std::string Icon(const std::string& name) const {
        return m_server->Host().ToUtf8() + "/icons/" + name;
    }

    void SetCatalogue(const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_catalogue = body;
    }

    int IconRequests(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The map creates a zero for a name not seen before, so an icon that was not requested
        // reads as 0.
        return m_iconRequests[name];
    }

    // Timer 11 as the main window runs it, and its worker to its end.
    void RunCatalogueWorker() {
        // Calls the timer handler directly, so a test need not wait for the timer to fire.
        m_dialog->OnTimer(main_timer::AppStore);
        WaitFor("AppStoreThreadProc");
    }

    // Returns at once when no such worker is running, so the worker must have been started before
    // the call. The wait goes through qWait, which keeps the event loop turning for anything the
    // worker posts to the main thread. After 20 seconds the loop gives up and the assertion fails.
    void WaitFor(const std::string& worker) {
        QElapsedTimer clock;
        clock.start();
        while (m_dialog->Workers().Running(worker) > 0 && clock.elapsed() < 20000) {
            QTest::qWait(10);
        }
        ASSERT_EQ(0, m_dialog->Workers().Running(worker));
    }

    // Downloaded, then merged by the first opening of the app centre.
    void DownloadAndOpen() {
        RunCatalogueWorker();
        OpenCentre();
        Flush();
        WaitFor("AppIconThreadProc");
    }

    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_folder.file(relative));
    }

    // Shows NULL as "(null)", which keeps it apart from an empty text; several tests expect the
    // empty one.
    CString Text(const CString& code, const char16_t* column) {
        return m_dialog->m_db.execScalarStr(
            CString(u"select ifnull(") + column + u", '(null)') from Func where FuncCode=?", code);
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::mutex m_mutex;
    std::string m_catalogue;
    std::string m_action;
    std::map<std::string, int> m_iconRequests;
};

TEST_F(AppStoreTest, GroupsAndDiyTextsGoToTheirColumns) {
    // The diy text is a run of names and values split by colons: "AppType:2:Width:800:Height:600"
    // gives P1 FuncStyle 2, Width 800 and Height 600. P2 has no diy and shows the defaults,
    // FuncStyle 1 and Width 1. P5 names AppType without a value and keeps FuncStyle 1.
    SetCatalogue(Catalogue({
        {"P1", "进货助手", "店辅管理", "", "0", "说明", "5", "AppType:2:Width:800:Height:600"},
        {"P2", "计算器", "", "", "0", "说明", "5", ""},
        {"P3", "月报", "经营报告", "", "3.5", "说明", "7", "FuncId:77:LocaleRes:0500:Mode:0"},
        {"P4", "工具箱", "常用工具", "", "0", "说明", "5", "IsNetApp:1:IsRecommentApp:1"},
        {"P5", "别的组", "别的", "", "0", "说明", "5", "AppType"},
    }));
    DownloadAndOpen();
    EXPECT_EQ("mainServiceList&pid=S1S003S006&versionNum=2.0", m_action);
    struct Case {
        const char16_t* code;
        const char16_t* column;
        const char16_t* value;
    };
    // The group decides FuncType: 1, 2 and 3 for the groups of P1, P3 and P4. An empty group (P2)
    // also gives 3, while an unknown one (P5) leaves the type empty. In P3, Mode:0 turns IsNormal
    // to 0; without it P1 has 1.
    const Case cases[] = {
        {u"P1", u"FuncType", u"1"},
        {u"P1", u"FuncStyle", u"2"},
        {u"P1", u"Width", u"800"},
        {u"P1", u"Height", u"600"},
        {u"P1", u"IsNormal", u"1"},
        {u"P1", u"IsNetStore", u"0"},
        {u"P1", u"ResCode", u""},
        {u"P1", u"IsRecommend", u"0"},
        {u"P1", u"FuncId", u""},
        {u"P1", u"FuncURL", u"http://apps.example/P1"},
        {u"P1", u"ReleaseDate", u"2026-11-30"},
        {u"P1", u"TotalUsers", u"12"},
        {u"P1", u"TotalComments", u"4"},
        {u"P2", u"FuncType", u"3"},
        {u"P2", u"FuncStyle", u"1"},
        {u"P2", u"Width", u"1"},
        {u"P3", u"FuncType", u"2"},
        {u"P3", u"FuncId", u"77"},
        {u"P3", u"ResCode", u"0500"},
        {u"P3", u"IsNormal", u"0"},
        {u"P3", u"Price", u"3.5"},
        {u"P3", u"Rating", u"7"},
        {u"P4", u"FuncType", u"3"},
        {u"P4", u"IsNetStore", u"1"},
        {u"P4", u"IsRecommend", u"1"},
        {u"P5", u"FuncType", u""},
        {u"P5", u"FuncStyle", u"1"},
        {u"P1", u"IsApply", u"0"},
        {u"P1", u"IsUse", u"0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE((CString(row.code) + u" " + row.column).ToUtf8());
        EXPECT_EQ(CString(row.value), Text(row.code, row.column));
    }
    // Once merged, the download is no longer waiting under its _new name and appstoreInfo.xml is
    // there in its place.
    EXPECT_FALSE(Exists("upgrade/appstoreInfo_new.xml"));
    EXPECT_TRUE(Exists("upgrade/appstoreInfo.xml"));
    // The main window's function list was read again: nothing is switched on yet.
    ASSERT_EQ(1U, m_dialog->m_vecApps.size());
    EXPECT_EQ(u"添加应用", m_dialog->m_vecApps[0]->FuncName);
}

TEST_F(AppStoreTest, TheUsersChoicesSurviveAndASecondOpeningChangesNothing) {
    // Applied for but switched off: IsApply 1 and IsUse 0 differ from each other, and a freshly
    // merged app has 0 in both, so a merge that reset the flags would show in IsApply.
    SetFuncs({{u"Q1", u"已停用", u"1", 1, 0, u"", u"", 1.0, 5.0}});
    SetCatalogue(
        Catalogue({{"Q1", "已停用", "店辅管理", "", "9.5", "新的说明", "8", "FuncId:12"}}));
    DownloadAndOpen();
    EXPECT_EQ(u"1", Text(u"Q1", u"IsApply"));
    EXPECT_EQ(u"0", Text(u"Q1", u"IsUse"));
    EXPECT_EQ(u"9.5", Text(u"Q1", u"Price"));
    EXPECT_EQ(u"8", Text(u"Q1", u"Rating"));
    EXPECT_EQ(u"新的说明", Text(u"Q1", u"Desc"));
    // One row means that the entry was matched to the existing app by its code and updated it,
    // rather than being added beside it.
    EXPECT_EQ(1, m_dialog->m_db.execScalar(u"select count(*) from Func"));

    const std::string before = FuncRows(m_dialog->m_db);
    // Opens through another source number than the first time, with no new download in between, so
    // the rows must come out identical.
    m_dialog->OpenFunction(1, u"应用中心");
    Flush();
    EXPECT_EQ(before, FuncRows(m_dialog->m_db));
}

TEST_F(AppStoreTest, ARefusedOrHostileCatalogueWritesNothing) {
    struct Case {
        const char* name;
        std::string body;
    };
    std::string huge = Catalogue({{"Z1", "大", "店辅管理"}});
    // "</reply>" is 8 characters long, so the 9 MiB of spaces go just before it. The document
    // stays well formed with returnCode 0, which leaves its size as the reason to refuse it.
    huge.insert(huge.size() - 8, std::string(9 * 1024 * 1024, ' '));
    const Case cases[] = {
        {"returnCode 1", Catalogue({{"Z1", "拒绝", "店辅管理"}}, "1")},
        {"no returnCode", "<reply><mainServiceList/></reply>"},
        {"not xml", "Error"},
        {"huge", huge},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetCatalogue(row.body);
        RunCatalogueWorker();
        EXPECT_FALSE(Exists("upgrade/appstoreInfo_new.xml"));
    }
    // A broken file that got there is ignored and changes nothing.
    std::filesystem::create_directories(m_folder.file("upgrade"));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the centre opens. Its returnCode is 0; the text simply breaks off inside the first
    // entry.
    std::ofstream(m_folder.file("upgrade/appstoreInfo_new.xml"))
        << "<reply><returnCode>0</returnCode><mainServiceList><mainservice><productId>Z2";
    OpenCentre();
    Flush();
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from Func"));
}

// Figures that are no finite number in their range refuse their entry: its row keeps
// what it had, and the other entries are still merged.
TEST_F(AppStoreTest, HostileFiguresLeaveTheirRowAsItWas) {
    struct Case {
        const char* name;
        Entry entry;
    };
    // Each case spoils one figure and leaves the others valid, so a refusal can come only from
    // that figure. 1e999 and 1e400 overflow a double, 99999999999 does not fit 32 bits, and 0x1p8
    // would be 256 to a parser that takes C notation. Id and name stay empty here and are filled
    // in below.
    const Case cases[] = {
        {"price inf", {"", "", "店辅管理", "", "inf"}},
        {"price nan", {"", "", "店辅管理", "", "nan"}},
        {"price -inf", {"", "", "店辅管理", "", "-inf"}},
        {"price 1e999", {"", "", "店辅管理", "", "1e999"}},
        {"price hexadecimal", {"", "", "店辅管理", "", "0x1p8"}},
        {"price negative", {"", "", "店辅管理", "", "-3.5"}},
        {"price too high", {"", "", "店辅管理", "", "12345678901234567890"}},
        {"price no number", {"", "", "店辅管理", "", "abc"}},
        {"grade nan", {"", "", "店辅管理", "", "1", "说明", "nan"}},
        {"grade too high", {"", "", "店辅管理", "", "1", "说明", "99999999999"}},
        {"grade negative", {"", "", "店辅管理", "", "1", "说明", "-1"}},
        {"sales past the integers",
         {"", "", "店辅管理", "", "1", "说明", "5", "", "99999999999999999999"}},
        {"sales negative", {"", "", "店辅管理", "", "1", "说明", "5", "", "-5"}},
        {"comments inf", {"", "", "店辅管理", "", "1", "说明", "5", "", "12", "inf"}},
        {"diy width past the integers",
         {"", "", "店辅管理", "", "1", "说明", "5", "Width:99999999999"}},
        {"diy function number 1e400", {"", "", "店辅管理", "", "1", "说明", "5", "FuncId:1e400"}},
    };
    std::vector<FixtureFunc> rows;
    std::vector<Entry> entries;
    int n = 0;
    for (const Case& c : cases) {
        Entry entry = c.entry;
        // The sixteen cases become Q1 to Q16 in the order of the table; the last loop counts the
        // same way to find each row again.
        entry.id = "Q" + std::to_string(++n);
        entry.name = std::string("应用") + std::to_string(n);
        entries.push_back(entry);
        // The old row differs from what the entry would bring, such as type 2 against 1 and, in
        // the cases with a valid price, 2.5 against 1 or 0. A merge that wrote part of an entry
        // before refusing it would therefore change the dump.
        rows.push_back({CString::FromUtf8(entry.id), u"原来的", u"2", 1, 1, u"", u"", 2.5, 4, 3});
    }
    // The valid entry comes last, so it is merged only if the refusals before it did not end the
    // loop.
    entries.push_back({"G1", "好应用", "店辅管理", "", "9.90", "说明", "4"});
    SetFuncs(rows);
    const std::string before = FuncRows(m_dialog->m_db);
    SetCatalogue(Catalogue(entries));
    DownloadAndOpen();
    // "9.90" reads back as 9.9 because the price is stored as a number, not as the catalogue's
    // text.
    EXPECT_EQ(u"9.9", Text(u"G1", u"Price"));
    EXPECT_EQ(u"4", Text(u"G1", u"Rating"));
    // Removes the one row that was rightly added, so that the rest can be compared with the dump
    // taken before.
    m_dialog->m_db.execDML(u"delete from Func where FuncCode='G1'");
    const std::string after = FuncRows(m_dialog->m_db);
    EXPECT_EQ(before, after);
    // Row by row, so that a failure names the case.
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString code = CString::FromUtf8("Q" + std::to_string(++n));
        EXPECT_EQ(u"原来的", Text(code, u"FuncName"));
        EXPECT_EQ(u"2.5", Text(code, u"Price"));
    }
}

TEST_F(AppStoreTest, MissingIconsAreFetchedOnce) {
    std::filesystem::create_directories(m_folder.file("Skin2/FunIcon"));
    // The content differs from the bytes that the server sends, so an overwritten icon would be
    // noticed.
    std::ofstream(m_folder.file("Skin2/FunIcon/have.bmp")) << "kept";
    SetCatalogue(Catalogue({{"I1", "有图标", "店辅管理", Icon("have.bmp")},
                            {"I2", "新图标", "店辅管理", Icon("new.bmp")},
                            {"I3", "没图标", "店辅管理", ""}}));
    DownloadAndOpen();
    EXPECT_EQ(u"have.bmp", Text(u"I1", u"SmallIcon"));
    EXPECT_EQ(u"new.bmp", Text(u"I2", u"SmallIcon"));
    // An entry without an image element gets an empty icon name, not NULL.
    EXPECT_EQ(u"", Text(u"I3", u"SmallIcon"));
    EXPECT_EQ(0, IconRequests("have.bmp"));
    EXPECT_EQ(1, IconRequests("new.bmp"));
    std::ifstream kept(m_folder.file("Skin2/FunIcon/have.bmp"));
    EXPECT_EQ("kept", std::string(std::istreambuf_iterator<char>(kept), {}));
    std::ifstream fetched(m_folder.file("Skin2/FunIcon/new.bmp"));
    EXPECT_EQ("BM icon bytes", std::string(std::istreambuf_iterator<char>(fetched), {}));
}

TEST_F(AppStoreTest, HostileIconNamesStayInTheIconFolder) {
    const std::string icons = m_server->Host().ToUtf8() + "/icons/";
    // The stored name is what follows the last separator, and a backslash counts as one:
    // "a\..\..\y.bmp" gives y.bmp. Names that come out as "." or ".." or as nothing are stored
    // empty.
    SetCatalogue(Catalogue({
        {"H1", "上级", "店辅管理", "../x.bmp"},
        {"H2", "两点", "店辅管理", icons + ".."},
        {"H3", "空名", "店辅管理", icons},
        {"H4", "反斜杠", "店辅管理", icons + "a\\..\\..\\y.bmp"},
        {"H5", "一点", "店辅管理", icons + "."},
        {"H6", "不是网址", "店辅管理", "file:///etc/passwd"},
    }));
    // Lists the bitmaps anywhere under the test folder except below FunIcon. Other files, such as
    // the catalogue, may change during the run and are left out. Directory iteration has no fixed
    // order, hence the sort.
    const auto outside = [this]() {
        std::vector<std::string> files;
        for (const auto& file : std::filesystem::recursive_directory_iterator(m_folder.path())) {
            const std::string path = file.path().string();
            if (path.find("FunIcon") == std::string::npos &&
                path.find(".bmp") != std::string::npos) {
                files.push_back(path);
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    // Taken before the download, so bitmaps that already lie there do not count against it.
    const std::vector<std::string> before = outside();
    DownloadAndOpen();
    EXPECT_EQ(before, outside());
    struct Case {
        const char16_t* code;
        const char16_t* icon;
    };
    // H1 and H6 are no web addresses, yet their last names still reach the table; the checks below
    // show that nothing was fetched for them.
    for (const Case& row : {Case{u"H1", u"x.bmp"}, Case{u"H2", u""}, Case{u"H3", u""},
                            Case{u"H4", u"y.bmp"}, Case{u"H5", u""}, Case{u"H6", u"passwd"}}) {
        SCOPED_TRACE(CString(row.code).ToUtf8());
        EXPECT_EQ(CString(row.icon), Text(row.code, u"SmallIcon"));
    }
    // Only web addresses are fetched, each into the icon folder by its last name.
    EXPECT_FALSE(Exists("x.bmp"));
    EXPECT_FALSE(Exists("Skin2/FunIcon/passwd"));
    EXPECT_TRUE(Exists("Skin2/FunIcon/y.bmp"));
    // The request may arrive with its path as written or cut to the last name. The spelling not
    // seen adds 0, so the sum must be one request.
    EXPECT_EQ(1, IconRequests("a\\..\\..\\y.bmp") + IconRequests("y.bmp"));
}

TEST_F(AppStoreTest, TheIconWorkerStopsWithTheOtherWorkers) {
    // Accepts the icon requests but leaves them unanswered, which holds the worker in its first
    // download.
    SilentServer silent;
    const std::string host = silent.Host().ToUtf8();
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i) {
        const std::string number = std::to_string(i);
        entries.push_back(
            {"W" + number, "等图标" + number, "店辅管理", host + "/icons/w" + number + ".bmp"});
    }
    SetCatalogue(Catalogue(entries));
    // The catalogue comes from the ordinary loopback server and is finished before the time-out is
    // lowered, so the short one does not affect it.
    RunCatalogueWorker();
    // The stop waits for the icon under way: a short time-out keeps that wait short.
    SetWebSetting(u"HttpIdleTimeout", CString(u"1000"));
    // DownloadAndOpen would not do here: it waits for the icon worker to end, and this test needs
    // it still running.
    OpenCentre();
    Flush();
    // Without a running worker the stop would succeed at once and prove nothing.
    ASSERT_EQ(1, m_dialog->Workers().Running("AppIconThreadProc"));
    // Twenty icons of a server that never answers would take twenty time-outs; the stop
    // ends the worker after the one under way.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(m_dialog->StopWorkers(CMainWorkers::kDefaultStopBoundMs));
    // A true result alone would also fit a slow stop; the elapsed milliseconds show that the
    // remaining icons were not tried.
    EXPECT_LT(clock.elapsed(), 5000);
    // The interrupted download leaves no file behind, not even an empty one, that could later pass
    // for an icon already present.
    EXPECT_FALSE(Exists("Skin2/FunIcon/w0.bmp"));
}
