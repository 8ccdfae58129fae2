#pragma once

// The rows a partner list shows against the database: each enabled partner of the type, in
// search-code order, that the case expects, with its code, name, contact, phone, fax,
// disabled flag and id in the grid's columns, its shown amount and its money button.

#include "CppSQLite3.h"
#include "SpreadGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

// The partners a test entered: name and the amount the list shows for it.
struct ListedPartner {
    const char16_t* name;
    const char16_t* opening;
    const char16_t* contact;
    const char16_t* tel;
    const char16_t* fax;
    const char16_t* shown;
};

// The list's columns of the seven stored fields, then the amount and the money button.
struct PartnerListColumns {
    int fields[7];
    int amount;
    int button;
    const char16_t* buttonText;
};

// Checks the grid's rows for the expected partners (indexes into partners); the number of
// rows checked.
template <std::size_t N, typename Shown>
int ExpectPartnerRows(CppSQLite3DB& db, int companyType, CSpreadGrid* grid,
                      const ListedPartner (&partners)[N], const std::vector<int>& expected,
                      const PartnerListColumns& columns, Shown shown) {
    int row = 0;
    for (CppSQLite3Query query = db.execQuery(
             u"select CompanyCode, CompanyName, Contact, Tel, Fax, IsDisable, CompanyID "
             u"from Companies where CompanyType=? and IsSystem=0 and IsDisable=0 "
             u"order by SearchCode",
             companyType);
         !query.eof(); query.nextRow()) {
        const CString name = query.getStringField(1);
        const auto at = std::find_if(std::begin(partners), std::end(partners),
                                     [&](const ListedPartner& p) { return name == p.name; });
        EXPECT_NE(std::end(partners), at) << name.ToUtf8();
        if (at == std::end(partners) || std::find(expected.begin(), expected.end(),
                                                  at - std::begin(partners)) == expected.end()) {
            continue;
        }
        ++row;
        SCOPED_TRACE(name.ToUtf8());
        for (int field = 0; field < 7; ++field) {
            EXPECT_EQ(CString(query.getStringField(field)), shown(grid, columns.fields[field], row))
                << field;
        }
        EXPECT_EQ(CString(at->shown), shown(grid, columns.amount, row));
        EXPECT_EQ(CString(columns.buttonText), shown(grid, columns.button, row));
    }
    return row;
}
