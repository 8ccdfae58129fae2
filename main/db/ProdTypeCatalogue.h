#pragma once

// The industry product-type catalogue (table SystemProdType): twelve industries and their
// product types. It belongs to the program and is rebuilt at every start.

#include "CString.h"

#include <vector>

struct CatalogueIndustry {
    const char16_t* code; // two digits
    const char16_t* typeName;
};

struct CatalogueProdType {
    // The ID of its industry, which the industries get in their order of insertion
    // into a new table (1 to 12).
    int parentID;
    const char16_t* code; // the industry's code and two digits
    const char16_t* typeName;
};

// In order of insertion, which is also the order in which they are offered.
const std::vector<CatalogueIndustry>& CatalogueIndustries();
const std::vector<CatalogueProdType>& CatalogueProdTypes();

extern const char16_t* const kCreateSystemProdTypeSql;
