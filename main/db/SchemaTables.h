#pragma once

// The account set's schema as data: every table of data.lmr and web.info with its
// indexes, further statements and seed rows, in the order in which the schema pass
// creates them. Nothing here touches a database; CAccountSetDB runs it.

#include "CString.h"

#include <vector>

// The file a table lives in.
enum class SchemaFile {
    Account, // data.lmr
    Web,     // web.info
};

// One value of a seed row: a fixed text or integer, or a value that the schema pass
// supplies when it runs (see SeedContext).
struct SeedValue {
    enum class Kind {
        Text,
        Integer,
        StartDate,         // SeedContext::startDate
        Now,               // SeedContext::now
        ProgramVersion,    // SeedContext::programVersion
        PrintTestShopName, // SeedContext::shopName followed by "(打印测试数据)"
        ParcelPageUrl,     // SeedContext::parcelPageUrl
        InvoicePageUrl,    // SeedContext::invoicePageUrl
    };

    SeedValue(const char16_t* value) : kind(Kind::Text), text(value) {}
    SeedValue(int value) : kind(Kind::Integer), number(value) {}
    explicit SeedValue(Kind pending) : kind(pending) {}

    Kind kind;
    CString text;
    int number = 0;
};

using SeedRow = std::vector<SeedValue>;

// The values of one schema pass that seed rows embed.
struct SeedContext {
    CString startDate;      // "1970-01-01"
    CString now;            // "%Y-%m-%d %H:%M:%S"
    CString programVersion; // four dotted numbers, or empty
    CString shopName;
    CString parcelPageUrl;
    CString invoicePageUrl;
};

struct SchemaTable {
    CString name;
    SchemaFile file;
    CString createSql;
    // Indexes and further statements, run in this order right after the CREATE TABLE.
    std::vector<CString> afterCreate;
    // Inserts one seed row; every value is a bound parameter, in the row's order.
    CString insertSql;
    std::vector<SeedRow> seeds;
};

// The tables of the schema pass, in their order of creation.
const std::vector<SchemaTable>& AccountSetSchema();

// The text a seed value binds in a pass with this context; empty for Integer values.
CString SeedValueText(const SeedValue& value, const SeedContext& context);
