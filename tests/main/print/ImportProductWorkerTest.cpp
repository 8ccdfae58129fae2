// The product and wholesale-price workers over real workbooks and a real account set: the
// unit and limit rules, catalogue products making way, re-imports moving both stocks, the
// code clashes, the quick-search replay, missing names looked up once and the exact price
// row of a customer.

#include "CustomerBLL.h"
#include "ImportProductWorkers.h"
#include "ImportWorkerTestSupport.h"
#include "ProductsBLL.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>

namespace {

// A product row of the template: A code, B name ... M remark.
struct ProductRow {
    // Each field is cell text in the form WriteImportSheet reads: "#12" is written as the number
    // 12, "12" as text, and an empty string leaves the cell unwritten.
    std::string code;
    std::string name;
    std::string unit;
    std::string secUnit;
    std::string rate;
    std::string stock;
    std::string high;
    std::string low;

    // The worker reads by column, so the order here must stay A to M. Columns the tests do not
    // vary hold fixed values: the type in C, the figures 2, 3 and 4 in H to J and the remark in M.
    std::vector<std::string> Cells() const {
        return {code, name, "五金", unit, secUnit, rate, stock, "#2", "#3", "#4", high, low, "备"};
    }
};

class ImportProductWorkerTest : public ImportWorkerTest {
protected:
    // Returns what the frame's Run returned and leaves the counts in m_outcome. With exportFailed
    // the box is answered OK, which writes the refused rows to failed.xlsx; ExportedRows needs
    // that file, so tests reading reasons must pass true.
    int RunProducts(const std::vector<ProductRow>& products, bool exportFailed = false) {
        SheetRows rows;
        for (const ProductRow& product : products) {
            rows.push_back(product.Cells());
        }
        // A new worker for each call, so nothing one run remembers about names or codes can carry
        // over into the next.
        CImportProducts worker(m_context);
        return exportFailed ? RunAndExport(worker, rows) : Run(worker, rows);
    }
    // A product of the industry catalogue (IsLocal 0).
    int AddCatalogueProduct(const CString& name, const CString& code) {
        CProductsBLL().AddSysNetProducts(m_context.m_db, name, code, u"五金", u"个", u"0", u"1",
                                         u"2", false);
        // The id is that of the last insert on this connection, so it has to be read before
        // anything else is inserted.
        return static_cast<int>(m_context.m_db.lastRowId());
    }
    // isLocal is 1 for the account set's own products and 0 for catalogue products, so one name
    // can be checked on both sides.
    int ProductCount(const CString& name, int isLocal) {
        CString sql;
        sql.Format(u"select count(*) from Products where ProductName='%s' and IsLocal=%d", name,
                   isLocal);
        return Int(sql);
    }
};

TEST_F(ImportProductWorkerTest, UnitAndLimitRulesGiveTheirTexts) {
    // The two trailing spaces belong to the text. The reasons are compared exactly, and for a row
    // breaking both rules the unit text follows directly behind them.
    const std::string stockText = "最高,最低库存不可小于0，且最高库存不可小于最低库存;  ";
    const std::string unitText =
        "主单位不存在，辅单位和换算率需为空，主辅单位均不为空,且不可相同，则换算率须大于0，反之，"
        "换算率大于0，主辅单位不可为空 ";
    struct Case {
        ProductRow row;
        std::string reason; // "" for a row that is added
    };
    // Each refused row breaks a chosen rule: high 10 under low 20 is the wrong order, while 5 and
    // -1 are in order but negative. A row without units passes as long as its rate is 0, and 12
    // passes with two different units.
    const Case cases[] = {
        {{"", "无单位", "", "", "#0", "#1", "", ""}, ""},
        {{"", "箱装", "个", "箱", "#12", "#1", "#10", "#2"}, ""},
        {{"", "同单位", "个", "个", "#12", "#1", "", ""}, unitText},
        {{"", "无换算", "个", "箱", "#0", "#1", "", ""}, unitText},
        {{"", "只有换算", "个", "", "#5", "#1", "", ""}, unitText},
        {{"", "上下限反", "个", "", "#0", "#1", "#10", "#20"}, stockText},
        {{"", "两样都错", "个", "", "#5", "#1", "#-1", ""}, stockText + unitText},
        {{"", "下限负", "", "", "#0", "#1", "#5", "#-1"}, stockText},
    };
    // All cases go into one sheet, so the run also shows that a refused row does not stop the good
    // rows around it.
    std::vector<ProductRow> rows;
    std::vector<std::string> expected;
    int added = 0;
    for (const Case& c : cases) {
        rows.push_back(c.row);
        if (c.reason.empty()) {
            ++added;
        } else {
            expected.push_back(c.row.name + "|" + c.reason);
        }
    }
    // The result is 1 although six of the eight rows are refused: two rows were stored. A run that
    // stores nothing gives 0, as the clash test below expects.
    EXPECT_EQ(RunProducts(rows, true), 1);
    EXPECT_EQ(m_outcome.added, added);
    // Export columns: code, name, ..., reason; the name and the reason are what tell.
    std::vector<std::string> exported;
    for (const std::string& row : ExportedRows(13)) {
        // The name lies between the first and second bar and the reason behind the last. For
        // "|同单位|五金|..." the code is empty, so first is 0 and the name starts at 1. This relies on
        // no cell holding a bar itself.
        const std::size_t first = row.find('|');
        const std::size_t second = row.find('|', first + 1);
        exported.push_back(row.substr(first + 1, second - first - 1) + "|" +
                           row.substr(row.rfind('|') + 1));
    }
    // Comparing whole vectors checks the number of refused rows and their sheet order as well as
    // the texts.
    EXPECT_EQ(exported, expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.name);
        EXPECT_EQ(ProductCount(CString::FromUtf8(c.row.name), 1), c.reason.empty() ? 1 : 0);
    }
    EXPECT_EQ(Row(u"select HighLimit, LowLimit, CurStock from ProductStock where "
                  u"ProductName='箱装'"),
              "10|2|1");
}

TEST_F(ImportProductWorkerTest, ACatalogueProductMakesWayWithItsChangeLogEntry) {
    struct Case {
        const char* name;
        CString catalogueName;
        CString catalogueCode;
    };
    // The imported row carries code A01 in both cases. First only the name matches the catalogue
    // (NET1 against A01), then only the code (网上螺母 against 螺母), so each way of matching is tested
    // alone.
    const Case cases[] = {{"same name", u"螺丝", u"NET1"}, {"same code", u"网上螺母", u"A01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the count of Flag=5 entries below covers this case alone.
        m_context.m_db.execDML(u"delete from ProdCache;");
        // The context lives through both cases and its counter is never reset, so the check is on
        // the difference.
        const int replays = m_context.m_replays;
        AddCatalogueProduct(c.catalogueName, c.catalogueCode);
        const std::string name = c.catalogueName == u"螺丝" ? "螺丝" : "螺母";
        // Code A01 is used again in the second case. This works because the own product of the
        // first case is deleted at the end of the loop; otherwise the row would be refused for a
        // repeated code.
        EXPECT_EQ(RunProducts({{"A01", name, "个", "", "#0", "#10", "", ""}}), 1);
        EXPECT_EQ(m_outcome.added, 1);
        EXPECT_EQ(ProductCount(c.catalogueName, 0), 0);
        EXPECT_EQ(Row(u"select ProductCode, InitStock, CurStock, IsLocal from Products where "
                      u"ProductName='" +
                      CString::FromUtf8(name) + u"'"),
                  "A01|10|10|1");
        // The entry must hold the catalogue product's old name, which in the second case differs
        // from the imported one.
        EXPECT_EQ(Int(u"select count(*) from ProdCache where Flag=5 and UpdateValue like '%" +
                      c.catalogueName + u"%'"),
                  1);
        EXPECT_EQ(m_context.m_replays, replays + 1);
        // The next case starts without own products.
        m_context.m_db.execDML(u"delete from Products; delete from ProductStock; delete from "
                               u"Stocks;");
    }
}

TEST_F(ImportProductWorkerTest, AReImportMovesBothStocksAndRewritesTheWarehouseRow) {
    EXPECT_EQ(RunProducts({{"A01", "螺丝", "个", "", "#0", "#10", "#50", "#5"}}), 1);
    const int id = Int(u"select ProductID from Products where ProductName='螺丝'");
    // Three sold since: the current stock is 7 against an opening stock of 10.
    CProductsBLL().DecProductsStock(m_context.m_db, id, u"3", u"0");
    // The sheet gives 25 as the current stock. It was 7, so it moves by 18, and the opening stock
    // moves by the same 18, from 10 to 28. The unit cell is empty here, and the stored unit 个 is
    // kept.
    EXPECT_EQ(RunProducts({{"A01", "螺丝", "", "", "#0", "#25", "#60", "#6"}}), 1);
    EXPECT_EQ(m_outcome.updated, 1);
    EXPECT_EQ(m_outcome.added, 0);
    EXPECT_EQ(Row(u"select InitStock, CurStock, UnitName from Products where ProductID=" +
                  CString::FromUtf8(std::to_string(id))),
              "28|25|个");
    // Comparing the full list proves that the second import rewrote the warehouse row with its new
    // limits instead of adding another one.
    EXPECT_EQ(Rows(u"select WarehouseName, CurStock, HighLimit, LowLimit from ProductStock "
                   u"where ProductName='螺丝'"),
              std::vector<std::string>{"默认仓库|25|60|6"});
    // One replay for each of the two runs.
    EXPECT_EQ(m_context.m_replays, 2);
    // Each run installs a fresh set of scripted boxes, so this counts the boxes of the second run
    // alone.
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(ImportProductWorkerTest, ClashesKeepTheStoredAndTheCatalogueProducts) {
    ASSERT_EQ(RunProducts({{"A01", "螺丝", "个", "箱", "#12", "#10", "", ""},
                           {"", "无码货", "个", "", "#0", "#1", "", ""}}),
              1);
    AddCatalogueProduct(u"螺母", u"NET2");
    AddCatalogueProduct(u"垫片", u"NET3");
    // Cleared after the setup, so that an entry found at the end could come only from the refused
    // import.
    m_context.m_db.execDML(u"delete from ProdCache;");
    const int replays = m_context.m_replays;
    const std::vector<ProductRow> rows = {
        // A new name with the code of an own product.
        {"A01", "螺母", "个", "", "#0", "#1", "", ""},
        {"", "螺丝", "个", "", "#0", "#1", "", ""},
        {"B02", "螺丝", "个", "", "#0", "#1", "", ""},
        {"A01", "螺丝", "箱", "", "#0", "#1", "", ""},
        // The rule fails: the catalogue product of the name stays too.
        {"", "垫片", "个", "个", "#3", "#1", "", ""},
    };
    // No row was stored, so the result is 0, and the checks at the end expect neither a change log
    // entry nor a replay.
    EXPECT_EQ(RunProducts(rows, true), 0);
    EXPECT_EQ(m_outcome.invalid, 5);
    std::vector<std::string> reasons;
    for (const std::string& row : ExportedRows(13)) {
        reasons.push_back(row.substr(row.rfind('|') + 1));
    }
    // A01 belongs to 螺丝, so the new name 螺母 cannot take it.
    EXPECT_EQ(reasons[0], "货品代码重复");
    // The stored 螺丝 has code A01, while the row leaves its code empty.
    EXPECT_EQ(reasons[1], "原货品有货品代码");
    // The name 螺丝 is known under A01, but the row brings B02.
    EXPECT_EQ(reasons[2], "货品代码或品名规格重复");
    // The row's main unit 箱 is already the second unit of the stored product.
    EXPECT_EQ(reasons[3], "货品主单位和辅助计量单位重复");
    // The catalogue has a product of this name, but the row was refused for its code. A catalogue
    // product makes way only for a row that is stored.
    EXPECT_EQ(ProductCount(u"螺母", 0), 1);
    EXPECT_EQ(ProductCount(u"垫片", 0), 1);
    EXPECT_EQ(Int(u"select count(*) from ProdCache"), 0);
    EXPECT_EQ(m_context.m_replays, replays);
    EXPECT_EQ(Row(u"select ProductCode, CurStock from Products where ProductName='螺丝'"),
              "A01|10");
}

TEST_F(ImportProductWorkerTest, AFailedUpdateMakesTheRowInvalid) {
    // Two own products of one name and code: the update of the first is refused.
    for (int i = 0; i < 2; ++i) {
        // The import itself refuses such duplicates, so the pair is built by adding catalogue
        // products and then turning them into own ones.
        const int id = AddCatalogueProduct(u"螺丝", u"A01");
        CProductsBLL().SetNetProductsLocal(m_context.m_db, id, 1);
    }
    EXPECT_EQ(RunProducts({{"A01", "螺丝", "个", "", "#0", "#30", "", ""}}, true), 0);
    EXPECT_EQ(m_outcome.invalid, 1);
    const std::vector<std::string> exported = ExportedRows(13);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].substr(exported[0].rfind('|') + 1), "货品更新失败");
    // The refused update must leave nothing half done: no warehouse row here, and no product with
    // the new stock of 30 below.
    EXPECT_EQ(Int(u"select count(*) from ProductStock"), 0);
    EXPECT_EQ(Int(u"select count(*) from Products where CurStock=30"), 0);
}

// A workbook like WriteImportSheet's where a cell "=FORMULA" holds a formula whose result is
// Excel's error #DIV/0!, as a sheet saved by Excel keeps it.
bool WriteSheetWithFailedFormula(const std::string& path, const SheetRows& rows) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& text = rows[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            if (!text.empty() && text[0] == '#') {
                worksheet_write_number(sheet, row, col, std::stod(text.substr(1)), nullptr);
            } else if (!text.empty() && text[0] == '=') {
                // Gives the formula a stored text result, which the library marks as t="str" in
                // the sheet's XML. That mark is what the second half of the function looks for.
                worksheet_write_formula_str(sheet, row, col, text.c_str(), nullptr, "#DIV/0!");
            } else if (!text.empty()) {
                worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
            }
        }
    }
    // Closing is what writes the file, so it has to come before the file is opened as a zip
    // archive.
    if (workbook_close(book) != LXW_NO_ERROR) {
        return false;
    }
    // libxlsxwriter stores a formula's text result; Excel stores an error as type "e".
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (archive == nullptr) {
        return false;
    }
    const char* member = "xl/worksheets/sheet1.xml";
    zip_stat_t info;
    zip_stat_init(&info);
    // zip_stat comes first because it supplies the uncompressed size for the buffer below.
    zip_file_t* file =
        zip_stat(archive, member, 0, &info) == 0 ? zip_fopen(archive, member, 0) : nullptr;
    if (file == nullptr) {
        // Lets go of the archive without writing any change to the file.
        zip_discard(archive);
        return false;
    }
    std::string xml(info.size, '\0');
    const bool read = zip_fread(file, xml.data(), info.size) == static_cast<zip_int64_t>(info.size);
    zip_fclose(file);
    // Ordinary text cells are marked t="s" and do not match, so formula cells alone are changed.
    // The search can go on from the same place because the replacement does not contain the
    // searched text.
    for (std::size_t at = xml.find("t=\"str\""); at != std::string::npos;
         at = xml.find("t=\"str\"", at)) {
        xml.replace(at, 7, "t=\"e\"");
    }
    // The last argument of zip_source_buffer, 1, hands this memory to libzip, which releases it
    // with free. It must therefore come from malloc, and the string's own buffer cannot be passed.
    char* bytes = static_cast<char*>(std::malloc(xml.size()));
    std::memcpy(bytes, xml.data(), xml.size());
    zip_source_t* source = zip_source_buffer(archive, bytes, xml.size(), 1);
    // ZIP_FL_OVERWRITE is needed because the member already exists; without it, adding the same
    // name fails.
    const bool replaced =
        read && source != nullptr && zip_file_add(archive, member, source, ZIP_FL_OVERWRITE) >= 0;
    // zip_close writes the new member and stands first so that it runs whether or not the
    // replacement succeeded.
    return zip_close(archive) == 0 && replaced;
}

TEST_F(ImportProductWorkerTest, OneBadRowOfEachKindIsListedAndEveryGoodRowIsStored) {
    struct Case {
        const char* what;
        std::vector<std::string> cells; // A code ... M remark
        std::string reason;             // "" for a good row
    };
    const std::string longName(10000, 'x');
    // Varies code, name, stock and price. The rest is valid: one unit with rate 0 and limits 10
    // and 1, so a row fails for its intended reason.
    auto cells = [](const std::string& code, const std::string& name, const std::string& stock,
                    const std::string& inPrice) {
        return std::vector<std::string>{code,    name, "五金", "个",  "",   "#0", stock,
                                        inPrice, "#3", "#4",   "#10", "#1", "备"};
    };
    // Good rows stand between the bad ones to show that the run goes on after each kind. 1e7 and
    // 9e5 pass as single figures, but their product 9e12 is too big. The second G1 clashes with a
    // row stored earlier in the same run.
    const std::vector<Case> cases = {
        {"good", cells("G1", "好货一", "#5", "#2"), ""},
        {"a huge figure", cells("", "巨大库存", "#1e300", "#2"), "库存数量超出范围！"},
        {"good", cells("G2", "好货二", "#6", "#2"), ""},
        {"a product of figures too big", cells("", "金额过大", "#1e7", "#9e5"),
         "库存数量×进货价超出范围！"},
        {"an empty name", cells("", "", "#1", "#2"), "品名规格为空"},
        {"good", cells("", "好货三", "#7", "#2"), ""},
        {"a name of 10000 characters", cells("", longName, "#1", "#2"), "品名规格超过300个字符"},
        {"a formula cell", cells("", "公式库存", "=1/0", "#2"), "库存数量无效，请输入正确的数字！"},
        {"a duplicate key", cells("G1", "另一个名字", "#1", "#2"), "货品代码重复"},
        {"good", cells("G4", "好货四", "#8", "#2.5"), ""},
    };
    // The title row is put in by hand because the sheet does not go through Run, which would add
    // it.
    SheetRows rows{{"标题"}};
    std::vector<std::string> expected;
    int good = 0;
    for (const Case& row : cases) {
        rows.push_back(row.cells);
        if (row.reason.empty()) {
            ++good;
        } else {
            expected.push_back(row.reason);
        }
    }
    const std::string path = m_folder.file("bad-rows.xlsx");
    // Needs its own writer: WriteImportSheet would store "=1/0" as plain text and no error cell
    // would reach the worker.
    ASSERT_TRUE(WriteSheetWithFailedFormula(path, rows));
    NewBoxes(std::vector<int>{}, MSGBOX_RESULT_OK);
    CImportProducts worker(m_context);
    CImportFrame frame(m_context.m_db);
    EXPECT_EQ(frame.Run(CString(path), worker), 1);
    m_outcome = frame.Outcome();

    EXPECT_FALSE(m_outcome.databaseFailed);
    EXPECT_EQ(m_outcome.added, good);
    EXPECT_EQ(m_outcome.invalid, static_cast<int>(expected.size()));
    CString summary;
    // With these cases the text reports 10 records, 4 added, 0 updated and 6 invalid.
    summary.Format(u"您共处理%d条记录,其中：%d条增加，%d条更新,%d条无效！\r\n\r\n"
                   u"您需要导出不成功的数据吗？\r\n",
                   static_cast<int>(cases.size()), good, 0, static_cast<int>(expected.size()));
    EXPECT_EQ(m_outcome.summary, summary);
    std::vector<std::string> reasons;
    for (const std::string& row : ExportedRows(13)) {
        reasons.push_back(row.substr(row.rfind('|') + 1));
    }
    EXPECT_EQ(reasons, expected);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        if (row.reason.empty()) {
            EXPECT_EQ(ProductCount(CString::FromUtf8(row.cells[1]), 1), 1);
        }
    }
    // The total equals the good rows, so no refused row left a product behind under any name.
    EXPECT_EQ(Int(u"select count(*) from Products where IsLocal=1"), good);
    // No amount beyond what the figures allow was stored anywhere.
    EXPECT_EQ(Int(u"select count(*) from Products where abs(InitAmount) >= 1e12 or "
                  u"abs(CurStock) >= 1e12"),
              0);
    EXPECT_EQ(Int(u"select count(*) from Stocks where abs(LastAmount) >= 1e12"), 0);
    EXPECT_EQ(
        Text(u"select CurStock from Products where ProductName='好货四'").ToUtf8().substr(0, 1),
        "8");
}

namespace {

// Every column of the rows of the table, cells joined by "|", rows by "\n"; the stamps of the
// clock are left out.
std::string TableRows(CppSQLite3DB& db, const char16_t* table, const char16_t* order) {
    std::string text;
    // The table text is pasted between "from" and "order by", so a caller may add a condition, as
    // in "BaseData where BaseType=2".
    CppSQLite3Query query =
        db.execQuery(CString(u"select * from ") + table + u" order by " + order);
    for (; !query.eof(); query.nextRow()) {
        for (int field = 0; field < query.numFields(); ++field) {
            // The clock columns are skipped by name, so the same code serves tables that have them
            // in different places or not at all.
            const CString name = query.fieldName(field);
            if (name == u"CreateDate" || name == u"LastUpdateDate") {
                continue;
            }
            text += CString(query.getStringField(field)).ToUtf8() + "|";
        }
        text += "\n";
    }
    return text;
}

} // namespace

// A sheet with the rows an import meets: repeated names, empty cells, new and known types and
// units, a second unit, opening stock of every form, a catalogue product making way and a row
// refused. The products, their opening ledger rows, warehouse rows, quick-search entries,
// types and units are stored as they always were, with every stored type and value.
TEST_F(ImportProductWorkerTest, ImportsStoreTheRowsTheyAlwaysStored) {
    // This product takes ProductID 1 and is removed by the import, which is why the expected
    // products start at 2.
    AddCatalogueProduct(u"目录货品", u"ML1");
    // The figures are given as text cells here, without "#", so the conversion from text is
    // covered too. The row without a name and 钉子, whose two units are equal, are refused and do
    // not appear in the expected text.
    const SheetRows rows = {
        {"A1", "螺丝", "五金", "个", "", "0", "10", "2.5", "3", "4", "100", "5", "备注"},
        {"", "螺母", "", "", "", "", "", "", "", "", "", "", ""},
        {"A3", "垫片", "新类别", "包", "箱", "12", "-3", "0.125", "", "1", "0", "0", ""},
        {"A1", "螺丝", "五金", "个", "", "0", "7", "2", "3", "4", "100", "5", "再来"},
        {"", "", "五金", "个", "", "0", "1", "1", "1", "1", "", "", ""},
        {"ML1", "目录货品", "", "个", "", "0", "2", "1.5", "2", "3", "", "", ""},
        {"A7", "钉子", "五金", "个", "个", "1", "1", "1", "1", "1", "", "", ""},
        {"A8", "铁丝", "五金", "米", "", "", "0.004", "3", "", "", "", "", ""},
    };
    CImportProducts worker(m_context);
    EXPECT_EQ(Run(worker, rows), 1);

    CppSQLite3DB& db = m_context.m_db;
    std::string stored = TableRows(db, u"Products", u"ProductID");
    stored += TableRows(db, u"Stocks", u"StockID");
    stored += TableRows(db, u"ProductStock", u"rowid");
    // Row order matters here: the Flag 5 entry of the catalogue product comes before the Flag 1
    // entry of the product replacing it.
    stored += TableRows(db, u"ProdCache", u"rowid");
    stored += TableRows(db, u"AdvancedBaseData where BaseType=1", u"ID");
    stored += TableRows(db, u"BaseData where BaseType=2", u"ID");
    // The joined text cannot tell an integer from the same figure kept as text, so the storage
    // types are added separately.
    for (CppSQLite3Query query = db.execQuery(
             u"select ProductName, typeof(InitStock), typeof(CurStock), typeof(InitAmount) "
             u"from Products order by ProductID");
         !query.eof(); query.nextRow()) {
        for (int field = 0; field < 4; ++field) {
            stored += CString(query.getStringField(field)).ToUtf8() + ":";
        }
        stored += "\n";
    }
    // The blocks follow the order of the calls above. For 垫片 the price 0.125 is stored as 0.13,
    // and the amount is -3 × 0.13 = -0.39, not -0.375. The stock 0.004 of 铁丝 is stored as 0.
    const char* const expected =
        "2|0|螺丝|A1||LS|6|个|3|五金|2|4|4|3|0|7|17.5|7|1|0|0|0|0||再来|0||0|\n"
        "3|0|螺母|||LM|0||2|其他类别|0|0|0|0|0|0|0|0|1|0|0|0|0|||0||0|\n"
        "4|0|垫片|A3||DP|2|包|4|新类别|0.13|1|1|0|0|-3|-0.39|-3|1|0|0|0|0|||17|箱|12|\n"
        "5|0|目录货品|ML1||MLHP|6|个|2|其他类别|1.5|3|3|2|0|2|3|2|1|0|0|0|0|||0||0|\n"
        "6|0|铁丝|A8||TS|18|米|3|五金|3|0|0|0|0|0|0|0|1|0|0|0|0|||0||0|\n"
        "1|1||||期初|1970-01-01|||2|螺丝|A1|LS|||||3|五金||个|0|0|0|0|0|0|0|0|7|2|14|1|0|0|0|0|0||"
        "\n"
        "2|1||||期初|1970-01-01|||3|螺母||LM|||||2|其他类别|||0|0|0|0|0|0|0|0|0|0|0|1|0|1|0|0|0||\n"
        "3|1||||期初|1970-01-01|||4|垫片|A3|DP|||||4|新类别||包|0|0|0|0|0|0|0|0|-3|0.13|-0.39|1|0|"
        "1|0|0|0||\n"
        "4|1||||期初|1970-01-01|||5|目录货品|ML1|MLHP|||||2|其他类别||个|0|0|0|0|0|0|0|0|2|1.5|3|1|"
        "0|1|0|0|0||\n"
        "5|1||||期初|1970-01-01|||6|铁丝|A8|TS|||||3|五金||米|0|0|0|0|0|0|0|0|0|3|0|1|0|1|0|0|0||\n"
        "2|螺丝|A1|LS|1|默认仓库|W001|6|个|10||7|100|5|0|0||\n"
        "3|螺母||LM|1|默认仓库|W001|0||0||0|0|0|0|0||\n"
        "4|垫片|A3|DP|1|默认仓库|W001|2|包|-3||-3|0|0|0|0||\n"
        "5|目录货品|ML1|MLHP|1|默认仓库|W001|6|个|2||2|0|0|0|0||\n"
        "6|铁丝|A8|TS|1|默认仓库|W001|18|米|0||0|0|0|0|0||\n"
        "1|LS|螺丝|五金||\n"
        "1|LM|螺母|||\n"
        "1|DP|垫片|新类别||\n"
        "2|LS|螺丝|五金|LS|螺丝|五金|\n"
        "5|MLHP|目录货品|五金||\n"
        "1|MLHP|目录货品|||\n"
        "1|TS|铁丝|五金||\n"
        "1|全部类别|QBLB|1|-1|0||||\n"
        "2|其他类别|QTLB|1|1|1|||自定义类别|\n"
        "3|五金|WJ|1|1|1|0|||\n"
        "4|新类别|XLB|1|1|1|0|||\n"
        "2|包|b|2||||\n"
        "3|本|b|2||||\n"
        "4|把|b|2||||\n"
        "5|袋|d|2||||\n"
        "6|个|g|2||||\n"
        "7|盒|h|2||||\n"
        "8|件|j|2||||\n"
        "9|块|k|2||||\n"
        "10|瓶|p|2||||\n"
        "11|双|s|2||||\n"
        "12|套|t|2||||\n"
        "13|台|t|2||||\n"
        "14|条|t|2||||\n"
        "15|只|z|2||||\n"
        "16|支|z|2||||\n"
        "17|箱|X|2|0|||\n"
        "18|米|M|2|0|||\n"
        "螺丝:integer:integer:real:\n"
        "螺母:integer:integer:integer:\n"
        "垫片:integer:integer:real:\n"
        "目录货品:integer:integer:integer:\n"
        "铁丝:integer:integer:integer:\n";
    // On a mismatch the complete stored text is printed, so it can be compared with the expected
    // one row by row.
    EXPECT_EQ(stored, expected) << stored;
}

class ImportPriceWorkerTest : public ImportProductWorkerTest {
protected:
    void SetUp() override {
        // Must run first: it opens the account set that the inserts below write to.
        ImportProductWorkerTest::SetUp();
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_context.m_db, u"甲", 1, error), 0);
        bool exists = false;
        // The first name is contained in the second, which the test of similar names depends on.
        for (const char16_t* name : {u"螺丝", u"螺丝钉"}) {
            CProductsBLL().AddProducts(m_context.m_db, name, u"", u"", u"个", u"0", u"1", u"2",
                                       u"2", u"", u"", false, u"", exists);
        }
    }
    std::vector<std::string> Prices() {
        // The fixed order makes the comparisons independent of the order in which prices were
        // inserted.
        return Rows(u"select CompanyName, ProductName, UnitName, Price from CompPrice order by "
                    u"ProductName, UnitName");
    }
};

TEST_F(ImportPriceWorkerTest, AProductContainedInAnothersNameGetsItsOwnRow) {
    CString error;
    // The longer name gets its price first. If the worker looked for 螺丝 as part of a name, it
    // would find this row and overwrite the 3 instead of adding a row.
    ASSERT_GT(CProductsBLL().UpdateCompPrice(m_context.m_db, 0, u"甲", u"螺丝钉", u"个", u"3",
                                             error, true),
              0);
    CImportWholesalePrices worker(m_context);
    // The price is a text with a currency sign and a thousands separator; it has to arrive as
    // 1200.5.
    EXPECT_EQ(Run(worker, {{"甲", "螺丝", "个", "￥1,200.5"}}), 1);
    EXPECT_EQ(m_outcome.added, 1);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"甲|螺丝|个|1200.5", "甲|螺丝钉|个|3"}));

    CImportWholesalePrices again(m_context);
    // The unit is part of what identifies a price: 个 has a row and is updated to 6, while 箱 has
    // none and is added.
    EXPECT_EQ(Run(again, {{"甲", "螺丝", "个", "#6"}, {"甲", "螺丝", "箱", "#70"}}), 1);
    EXPECT_EQ(m_outcome.updated, 1);
    EXPECT_EQ(m_outcome.added, 1);
    EXPECT_EQ(Prices(),
              (std::vector<std::string>{"甲|螺丝|个|6", "甲|螺丝|箱|70", "甲|螺丝钉|个|3"}));
}

TEST_F(ImportPriceWorkerTest, MissingNamesAreLookedUpOnce) {
    struct Case {
        const char* name;
        std::string customer;
        std::string product;
        const char* table;
    };
    // The last field is the piece of SQL to count, so the customer case watches lookups in
    // Companies and the product case those in Products.
    const Case cases[] = {{"customer", "无名", "螺丝", "from Companies"},
                          {"product", "甲", "无此货", "from Products"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportWholesalePrices worker(m_context);
        // Counts from here to the end of the loop body. The worker is created before it, so
        // statements its constructor might run are not included.
        CStatementCounter lookups(m_context.m_db, c.table);
        EXPECT_EQ(Run(worker, {{c.customer, c.product, "个", "#5"},
                               {c.customer, c.product, "个", "#6"},
                               {c.customer, c.product, "个", "#7"}}),
                  0);
        // Three rows with the same missing name cause one lookup, so the worker has to remember a
        // miss as well as a hit.
        EXPECT_EQ(lookups.Count(), 1);
        EXPECT_EQ(m_outcome.invalid, 3);
        // An assertion that stops the test, because the next line reads the first text.
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "您共处理3条记录,其中：0条增加，0条更新,3条无效");
    }
    EXPECT_TRUE(Prices().empty());
}

TEST_F(ImportPriceWorkerTest, APriceOutOfRangeIsAnInvalidRowAndTheOthersAreStored) {
    CImportWholesalePrices worker(m_context);
    // The price out of range stands in the middle, so the third row shows that the run went on
    // after it.
    EXPECT_EQ(Run(worker, {{"甲", "螺丝", "个", "#5"},
                           {"甲", "螺丝", "箱", "#1e300"},
                           {"甲", "螺丝钉", "个", "#7"}}),
              1);
    EXPECT_FALSE(m_outcome.databaseFailed);
    EXPECT_EQ(m_outcome.added, 2);
    EXPECT_EQ(m_outcome.invalid, 1);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"甲|螺丝|个|5", "甲|螺丝钉|个|7"}));
}

} // namespace
