// The shipped region file: every province, complete chains of parents, and its import into
// an account set, where the delivery page finds a district through its province and city.

#include "ShopFixture.h"

#include "NetDataBLL.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

// Falls back to the working directory when the variable is not set.
CString ShippedAreaFile() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    return CString::FromUtf8(std::string(bin == nullptr ? "." : bin) + "/area.lmr");
}

struct Region {
    CString name, parentId, type;
};

// Keyed by id, so a repeated id would keep only its last row and the map's size counts distinct
// ids. The import test relies on that size.
std::map<CString, Region> ReadAll() {
    CppSQLite3DB area;
    area.openReadOnly(ShippedAreaFile());
    std::map<CString, Region> regions;
    CppSQLite3Query rows = area.execQuery(u"select id, name, parent_id, type from net_tbcity");
    for (; !rows.eof(); rows.nextRow()) {
        regions[rows.getStringField(0)] = {rows.getStringField(1), rows.getStringField(2),
                                           rows.getStringField(3)};
    }
    return regions;
}

} // namespace

TEST(AreaFileTest, HoldsEveryProvinceAndWholeChains) {
    const std::map<CString, Region> regions = ReadAll();
    const std::set<CString> expected = {
        u"北京市",          u"天津市", u"河北省",   u"山西省", u"内蒙古自治区",
        u"辽宁省",          u"吉林省", u"黑龙江省", u"上海市", u"江苏省",
        u"浙江省",          u"安徽省", u"福建省",   u"江西省", u"山东省",
        u"河南省",          u"湖北省", u"湖南省",   u"广东省", u"广西壮族自治区",
        u"海南省",          u"重庆市", u"四川省",   u"贵州省", u"云南省",
        u"西藏自治区",      u"陕西省", u"甘肃省",   u"青海省", u"宁夏回族自治区",
        u"新疆维吾尔自治区"};
    std::set<CString> provinces;
    for (const auto& [id, region] : regions) {
        // Provinces are the regions whose parent is "1"; that id ends every chain and is not
        // looked up as a parent.
        if (region.parentId == u"1") {
            provinces.insert(region.name);
            EXPECT_EQ(CString(u"2"), region.type) << region.name.ToUtf8();
        } else {
            // Every other region hangs below a region one level up.
            const auto parent = regions.find(region.parentId);
            ASSERT_NE(regions.end(), parent) << id.ToUtf8();
            // Types are numbers held as text. A region below a province of type 2 must have type
            // 3, and one below that type 4.
            EXPECT_EQ(_wtoi(parent->second.type) + 1, _wtoi(region.type)) << id.ToUtf8();
        }
    }
    EXPECT_EQ(expected, provinces);

    struct Chain {
        CString district;
        std::vector<CString> names; // district, city, province
    };
    for (const Chain& c : {Chain{u"330106", {u"西湖区", u"杭州市", u"浙江省"}},
                           Chain{u"440305", {u"南山区", u"深圳市", u"广东省"}},
                           Chain{u"110105", {u"朝阳区", u"市辖区", u"北京市"}}}) {
        SCOPED_TRACE(c.district.ToUtf8());
        std::vector<CString> names;
        CString id = c.district;
        // Climbs from the district by parent id. The limit of five names ends the walk if the
        // parents form a loop; an unknown parent ends it too, and then id is not "1" and the last
        // check fails.
        while (id != u"1" && regions.count(id) && names.size() < 5) {
            names.push_back(regions.at(id).name);
            id = regions.at(id).parentId;
        }
        EXPECT_EQ(c.names, names);
        EXPECT_EQ(CString(u"1"), id);
    }
}

class AreaFileImportTest : public ShopFixture {};

TEST_F(AreaFileImportTest, ImportedTreeLeadsFromProvinceToDistrict) {
    CNetDataBLL net;
    CString error;
    // The import must report as many regions as the file has distinct ids, so a skipped region
    // shows up here.
    EXPECT_EQ(static_cast<int>(ReadAll().size()),
              net.ImportCityInfo(m_db, ShippedAreaFile(), error))
        << error.ToUtf8();
    // With an empty parent the query yields the provinces, one row for each of the 31 names listed
    // in the test above.
    EXPECT_EQ(31, Rows(net.GetCityInfo(m_db, u"", error)));
    // Comparing the whole column also proves that the three names lead to one district only.
    EXPECT_EQ((std::vector<CString>{u"330106"}),
              Column(net.GetCityInfoByName(m_db, u"浙江省", u"杭州市", u"西湖区", error), u"id"));
}
