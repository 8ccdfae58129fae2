// The region tree copied from the area file into the account set: once, whole, with names
// as written, the area file only read and always let go again.

#include "ShopFixture.h"

#include "NetDataBLL.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One row of net_tbcity, all four columns kept as text. The tests fill it by position, so the
// member order must stay id, name, parentId, type.
struct Region {
    CString id, name, parentId, type;
};

// Whether this process still holds the file open.
bool IsFileOpen(const std::string& path) {
    // The links under /proc/self/fd hold resolved absolute paths, so the target is resolved the
    // same way first. The weak form also accepts a path that does not exist, which the case
    // without an area file needs.
    const auto target = std::filesystem::weakly_canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can vanish between the listing and the reading of its link. With an error
        // code the read then gives an empty path, which matches nothing, instead of throwing.
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == target) {
            return true;
        }
    }
    return false;
}

} // namespace

class RegionImportTest : public ShopFixture {
protected:
    std::string AreaPath() const { return m_folder.file("area.lmr"); }

    void WriteArea(const std::vector<Region>& regions) {
        // A test may write the area file twice. Without the removal the second create table would
        // fail on the table left by the first.
        std::filesystem::remove(AreaPath());
        CppSQLite3DB area;
        area.open(CString::FromUtf8(AreaPath()));
        area.execDML(u"create table net_tbcity([id] TEXT, [name] TEXT, [parent_id] TEXT, "
                     u"[type] TEXT)");
        for (const Region& r : regions) {
            area.execDML(u"insert into net_tbcity values(?, ?, ?, ?)", r.id, r.name, r.parentId,
                         r.type);
        }
        // IsFileOpen looks at the whole process, so a handle kept here would be taken for one the
        // import left open.
        area.close();
    }

    int Import(CString& error) {
        return m_net.ImportCityInfo(m_db, CString::FromUtf8(AreaPath()), error);
    }

    std::vector<CString> Regions() {
        // Joining the columns with || gives null as soon as one of them is null, so a lost value
        // shows up as a mismatch too.
        return Column(u"select id||'|'||name||'|'||parent_id||'|'||type from net_tbcity "
                      u"order by indexid");
    }

    CNetDataBLL m_net;
};

TEST_F(RegionImportTest, CopiesOnceWithNamesAsWrittenAndLeavesTheFileAlone) {
    // The third name carries a single quote and double quotes, which would break or change an
    // insert built by pasting the name into the SQL text.
    WriteArea({{u"110000", u"北京市", u"1", u"2"},
               {u"110100", u"市辖区", u"110000", u"3"},
               {u"110105", u"O'Hare \"新\" 区", u"110100", u"4"}});
    const std::string bytes = m_folder.read("area.lmr");
    CString error;
    ASSERT_EQ(3, Import(error)) << error;
    const std::vector<CString> first = {u"110000|北京市|1|2", u"110100|市辖区|110000|3",
                                        u"110105|O'Hare \"新\" 区|110100|4"};
    EXPECT_EQ(first, Regions());
    EXPECT_EQ(bytes, m_folder.read("area.lmr"));
    EXPECT_FALSE(IsFileOpen(AreaPath()));

    // The table has rows now: a later opening copies nothing, even from a changed file.
    WriteArea({{u"120000", u"天津市", u"1", u"2"}});
    // Zero means nothing was copied and is no failure; a missing area file gives the same result
    // below.
    EXPECT_EQ(0, Import(error)) << error;
    EXPECT_EQ(first, Regions());
    EXPECT_FALSE(IsFileOpen(AreaPath()));
}

TEST_F(RegionImportTest, NothingToReadLeavesTheTableEmpty) {
    struct Case {
        const char* name;
        std::string content; // empty: no file
        int result;
    };
    const std::vector<Case> cases = {
        {"no area file", "", 0},
        {"not a database", "hello, not sqlite at all, padded to be long enough", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(AreaPath());
        if (!c.content.empty()) {
            m_folder.write("area.lmr", c.content);
        }
        CString error;
        EXPECT_EQ(c.result, Import(error));
        // The message is set exactly when the result is negative, so a missing file stays silent
        // while an unreadable one is explained.
        EXPECT_EQ(c.result < 0, !error.IsEmpty()) << error.ToUtf8();
        EXPECT_EQ(0, Int(u"select count(*) from net_tbcity"));
        EXPECT_FALSE(IsFileOpen(AreaPath()));
    }

    // A file without the table fails as well, and creates nothing in it.
    std::filesystem::remove(AreaPath());
    {
        // The inner block closes this handle before the import opens the file.
        CppSQLite3DB other;
        other.open(CString::FromUtf8(AreaPath()));
        other.execDML(u"create table other(x)");
    }
    CString error;
    EXPECT_EQ(-1, Import(error));
    EXPECT_EQ(0, Int(u"select count(*) from net_tbcity"));
    CppSQLite3DB reread;
    reread.open(CString::FromUtf8(AreaPath()));
    EXPECT_FALSE(reread.tableExists(u"net_tbcity"));
}

TEST_F(RegionImportTest, FailingRowLeavesNoPartOfTheTree) {
    WriteArea({{u"110000", u"北京市", u"1", u"2"},
               {u"120000", u"天津市", u"1", u"2"},
               {u"130000", u"河北省", u"1", u"2"}});
    // The condition matches the second of three rows, so one region is already inserted when the
    // failure comes. The zero count below therefore shows a rollback, not an import that never
    // began.
    FailOn(u"insert", u"net_tbcity", u"new.name='天津市'");
    CString error;
    EXPECT_EQ(-1, Import(error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(0, Int(u"select count(*) from net_tbcity"));
    EXPECT_FALSE(IsFileOpen(AreaPath()));
    // A transaction left open on the shared connection would swallow whatever the caller writes
    // next.
    EXPECT_FALSE(m_db.isInTransaction());
}
