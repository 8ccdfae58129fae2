#pragma once

// A small region tree in net_tbcity, as the region import leaves it: provinces under "1",
// cities under their province, districts under their city.

#include "CppSQLite3.h"

struct TBTestRegion {
    const char16_t* id;
    const char16_t* name;
    const char16_t* parent;
    const char16_t* type;
};

// In table order; "广西壮族自治区" follows "广东省", so that a stored "广" finds it first (the
// prefix search starts at the second item), and 东莞市 has no districts.
constexpr TBTestRegion kTBTestRegions[] = {
    {u"440000", u"广东省", u"1", u"2"},      {u"450000", u"广西壮族自治区", u"1", u"2"},
    {u"330000", u"浙江省", u"1", u"2"},      {u"820000", u"Macau", u"1", u"2"},
    {u"440100", u"广州市", u"440000", u"3"}, {u"440300", u"深圳市", u"440000", u"3"},
    {u"441900", u"东莞市", u"440000", u"3"}, {u"440106", u"天河区", u"440100", u"4"},
    {u"440104", u"越秀区", u"440100", u"4"}, {u"440305", u"南山区", u"440300", u"4"},
    {u"440304", u"福田区", u"440300", u"4"}, {u"450100", u"南宁市", u"450000", u"3"},
    {u"450102", u"兴宁区", u"450100", u"4"}, {u"330100", u"杭州市", u"330000", u"3"},
    {u"330106", u"西湖区", u"330100", u"4"}, {u"820100", u"Macau Peninsula", u"820000", u"3"},
    {u"820101", u"Se", u"820100", u"4"},
};

inline void FillTBTestRegions(CppSQLite3DB& db) {
    db.execDML(u"delete from net_tbcity");
    for (const TBTestRegion& region : kTBTestRegions) {
        db.execDML(u"insert into net_tbcity (id, name, parent_id, type) values (?, ?, ?, ?)",
                   CString(region.id), CString(region.name), CString(region.parent),
                   CString(region.type));
    }
}
