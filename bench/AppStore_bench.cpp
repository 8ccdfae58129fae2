// The app-store catalogue merge: 2,000 entries read from the catalogue document and stored
// in table Func, beside the same document walked with the same reader and the same rows
// written by plain inserts with one prepared statement. Goal: at most 3x the plain side.

#include "AppStoreMerge.h"
#include "BenchSupport.h"
#include "SQLiteTransaction.h"
#include "SysBLL.h"
#include "XmlDoc.h"

#include <iterator>

namespace {

constexpr int kEntries = 2000;

// Builds the document as text, one mainservice element per entry. Every field but the
// number-bearing ones is the same in each entry, so the rows differ only in code, name, address,
// icon and FuncId.
CString CatalogueText() {
    CString text = u"<?xml version=\"1.0\" encoding=\"utf-8\"?><reply><returnCode>0</returnCode>"
                   u"<mainServiceList>";
    for (int i = 0; i < kEntries; ++i) {
        // The B prefix is what ClearCatalogue and the row counters select by; a change here must
        // be made there too.
        text += Text(u"<mainservice><productId>B%05d</productId>", i);
        text += Text(u"<productName>应用%05d</productName>", i);
        text += Text(u"<entry>http://apps.example/%d</entry>", i);
        text += u"<lmrStoreUrl>s</lmrStoreUrl><orderUrl>o</orderUrl><storeUrl>u</storeUrl>";
        text += Text(u"<image>http://apps.example/icons/I%05d.bmp</image>", i);
        text += u"<groupName>店辅管理</groupName><price>9.90</price><desc>一个好用的应用</desc>"
                u"<newVersionUrl>v</newVersionUrl><newVersionDate>2026-11-30</newVersionDate>"
                u"<salesVolume>120</salesVolume><commentCount>4</commentCount><grade>8</grade>";
        // FuncId stays last because the plain side takes the text after the last colon. It binds
        // 800 and 600 as constants instead of reading them from here, so the sizes must be changed
        // in both places.
        text += Text(u"<diy>AppType:1:Width:800:Height:600:FuncId:%d</diy></mainservice>", i);
    }
    return text + u"</mainServiceList></reply>";
}

// Run before each pass, so that every pass writes into a table without catalogue rows. It deletes
// by prefix and would take any other row whose code begins with B.
void ClearCatalogue(CppSQLite3DB& db) {
    db.execDML(u"delete from Func where FuncCode like 'B%'");
}

void BM_MergeAppStoreCatalogue(benchmark::State& state) {
    BenchAccountSet accountSet;
    CppSQLite3DB& db = accountSet.db;
    CXmlDoc catalogue;
    catalogue.SetText(CatalogueText());
    CSysBLL sysBll;
    for (auto _ : state) {
        // The delete and the fresh icon list stay outside the measured time; the transaction and
        // its commit are inside it, as on the plain side.
        state.PauseTiming();
        ClearCatalogue(db);
        CStringArray iconUrls;
        state.ResumeTiming();
        CSQLiteTransaction transaction(db);
        CAppStoreMerge(db, sysBll, iconUrls).Parse(catalogue);
        transaction.commit();
    }
    // Rows are cleared only at the start of a pass, so those of the last pass are still there to
    // count.
    state.counters["rows"] = db.execScalar(u"select count(*) from Func where FuncCode like 'B%'");
}
BENCHMARK(BM_MergeAppStoreCatalogue)->Unit(benchmark::kMillisecond);

// The same document walked with the same reader, each entry's texts read, and the same rows
// written with one prepared statement.
void BM_PlainFuncInserts(benchmark::State& state) {
    BenchAccountSet accountSet;
    CppSQLite3DB& db = accountSet.db;
    CXmlDoc catalogue;
    catalogue.SetText(CatalogueText());
    static const char16_t* const kChildren[] = {
        u"productId",   u"productName",  u"entry",         u"lmrStoreUrl",
        u"orderUrl",    u"storeUrl",     u"image",         u"groupName",
        u"price",       u"desc",         u"newVersionUrl", u"newVersionDate",
        u"salesVolume", u"commentCount", u"grade",         u"diy"};
    // Positions in kChildren, which must keep the same order: Image = 6 skips the three store and
    // order addresses, Price = 8 skips groupName, and Date = 11 skips newVersionUrl.
    enum { Code, Name, Entry, Image = 6, Price = 8, Desc, Date = 11, Users, Comments, Grade, Diy };
    for (auto _ : state) {
        state.PauseTiming();
        ClearCatalogue(db);
        state.ResumeTiming();
        CSQLiteTransaction transaction(db);
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into Func (FuncCode, FuncName, FuncType, \"Desc\", SmallIcon, BigIcon, "
            u"FuncStyle, FuncURL, Width, Height, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
            u"OrderNo, Price, ReleaseDate, StartDate, ExpireDate, LimitVersion, IsRecommend, "
            u"TotalUsers, TotalComments, Rating, Version, Remark, FuncId) values (?, ?, ?, ?, ?, "
            u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // One document serves all passes and keeps the reader's position, so each pass has to go
        // back to the start before stepping into the reply element.
        catalogue.ResetPosition();
        catalogue.FindElement();
        catalogue.EnterElement();
        while (catalogue.FindElement(u"mainServiceList")) {
            catalogue.EnterElement();
            while (catalogue.FindElement(u"mainservice")) {
                // Declared inside the loop, so a child missing from one entry leaves an empty text
                // and not the previous entry's.
                CString texts[std::size(kChildren)];
                // All sixteen children are read though only eleven are bound, which keeps the
                // reading work in the comparison.
                for (std::size_t c = 0; c < std::size(kChildren); ++c) {
                    if (catalogue.FindChildElement(kChildren[c])) {
                        texts[c] = catalogue.GetChildData();
                    }
                }
                const CString icon = texts[Image].Mid(texts[Image].ReverseFind(u'/') + 1);
                const CString funcId = texts[Diy].Mid(texts[Diy].ReverseFind(u':') + 1);
                // The values go by position, 28 of them in the order of the column list above.
                insert.bindAll(texts[Code], texts[Name], CString(u"1"), texts[Desc], icon,
                               CString(), CString(u"1"), texts[Entry], CString(u"800"),
                               CString(u"600"), CString(), CString(u"1"), CString(u"0"),
                               CString(u"0"), CString(u"0"), CString(), texts[Price], texts[Date],
                               CString(), CString(), CString(u"2.0.0.0"), CString(u"0"),
                               texts[Users], texts[Comments], texts[Grade], CString(u"2.0.0.0"),
                               CString(), funcId);
                insert.execDML();
            }
            // Steps back out to the level of mainServiceList, where the outer loop looks for a
            // further list.
            catalogue.LeaveElement();
        }
        transaction.commit();
    }
    state.counters["rows"] = db.execScalar(u"select count(*) from Func where FuncCode like 'B%'");
}
BENCHMARK(BM_PlainFuncInserts)->Unit(benchmark::kMillisecond);

} // namespace
