// Fuzzes the merge of an app-store catalogue: the input is the catalogue's XML text,
// merged into table Func of an in-memory account set. Whatever it holds, the merge ends
// without an exception, every stored figure is a finite number in its range, and every icon
// name stays a plain file name of the icon folder.

#include "AppStoreMerge.h"
#include "CppSQLite3.h"
#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "ProgramFolder.h"
#include "SchemaTables.h"
#include "SysBLL.h"
#include "XmlDoc.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CreateFuncTable(CppSQLite3DB& db) {
    for (const SchemaTable& table : AccountSetSchema()) {
        if (table.name == u"Func") {
            db.execDML(table.createSql);
            for (const CString& statement : table.afterCreate) {
                db.execDML(statement);
            }
        }
    }
}

bool PlainName(const CString& name) {
    return name.Find(u'/') < 0 && name.Find(u'\\') < 0 && name != u"." && name != u"..";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The icon folder looked at and the log written are below the program folder.
    SetProgramFolder(CString::FromUtf8(FuzzTempFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    CppSQLite3DB db;
    db.open(u":memory:");
    CreateFuncTable(db);
    CSysBLL sysBll;
    CStringArray icons;
    CXmlDoc catalogue;
    catalogue.SetText(CString::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)));
    try {
        CAppStoreMerge(db, sysBll, icons).Parse(catalogue);
    } catch (...) {
        Check(false, "an exception left the merge");
    }
    CppSQLite3Query rows =
        db.execQuery(u"select Price, Rating, TotalUsers, TotalComments, SmallIcon from Func");
    for (; !rows.eof(); rows.nextRow()) {
        const double price = std::strtod(CString(rows.getStringField(0)).ToUtf8().c_str(), nullptr);
        const double rating =
            std::strtod(CString(rows.getStringField(1)).ToUtf8().c_str(), nullptr);
        Check(std::isfinite(price) && price >= 0 && price <= 1000000.0, "price out of range");
        Check(std::isfinite(rating) && rating >= 0 && rating <= 100, "rating out of range");
        Check(rows.getIntField(2) >= 0 && rows.getIntField(3) >= 0, "negative count");
        Check(PlainName(CString(rows.getStringField(4))), "icon name leaves its folder");
    }
    for (int i = 0; i < icons.GetSize(); ++i) {
        Check(!CAppStoreMerge::IconFileName(icons[i]).IsEmpty(), "an icon address without a name");
    }
    return 0;
}
