// One product's stock ledger with its opening line, the rows before a date, the step between
// products and the list of bill lines.

#include "StockReportsFixture.h"

#include <iterator>

namespace {

// Each test posts bills or writes ledger rows by hand, reads them back through CStocksBLL and
// compares every row as one string of fields joined by "|". A changed count, price or date in a
// test's setup must therefore be carried through to the later balances in its expected strings.
class StockLedgerTest : public StockReportsFixture {
protected:
    std::vector<std::string> Ledger(int productID, const CString& from, const CString& to) {
        return Listed(
            [&](long& count) {
                CppSQLite3Query query =
                    m_stocks.GetStocksByProduct(m_db, productID, from, to, count);
                // A null query marks a database error, while a product without rows gives a valid
                // query that is already at its end. Checking here keeps a failed statement from
                // passing for an empty ledger.
                EXPECT_FALSE(query.isNull());
                return query;
            },
            {u"", u"BillType", u"BillDate", u"InCount", u"InAmount", u"OutCount", u"OutPrice",
             u"OutAmount", u"LastCount", u"LastPrice", u"LastAmount"});
    }

    CStocksBLL m_stocks;
};

TEST_F(StockLedgerTest, OpeningLineCarriesTheLastRowBeforeThePeriod) {
    // Not costed yet: the ledger costs the product itself.
    const int pen = PostPenExample();
    using Case = PeriodRowsCase;
    // The figures follow the moving average cost: 10 pens at 5 are worth 50, the purchase of 10
    // for 70 makes 20 worth 120, so 6 each, and the sale of 15 takes out 15 x 6 = 90, leaving 5
    // worth 30. The first case has no opening line because no row is dated before 1970-01-01, the
    // opening row's own date.
    const std::vector<Case> cases = {
        {"from the start date: no opening line, the opening row first",
         u"1970-01-01",
         u"2099-12-31",
         {"1|期初|1970-01-01|0|0|0|0|0|10|5|50", "3|进货|2024-03-01|10|70|0|5|0|20|6|120",
          "5|出货|2024-03-10|0|0|15|6|90|5|6|30"}},
        {"whole year",
         u"2024-01-01",
         u"2024-12-31",
         {"1|期初结存|||||||10|5|50", "3|进货|2024-03-01|10|70|0|5|0|20|6|120",
          "5|出货|2024-03-10|0|0|15|6|90|5|6|30"}},
        {"after the purchase",
         u"2024-03-05",
         u"2024-12-31",
         {"3|期初结存|||||||20|6|120", "5|出货|2024-03-10|0|0|15|6|90|5|6|30"}},
        {"after every bill", u"2024-04-01", u"2024-04-30", {"5|期初结存|||||||5|6|30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, Ledger(pen, c.from, c.to));
    }
    // The opening line names the product and leaves every other field empty.
    long count = 0;
    // This period starts after the last bill, so the opening line is the only row and the query
    // stands on it at once.
    CppSQLite3Query query =
        m_stocks.GetStocksByProduct(m_db, pen, u"2024-04-01", u"2024-04-30", count);
    ASSERT_FALSE(query.eof());
    EXPECT_EQ("钢笔||||", Fields(query, {u"ProductName", u"StockID", u"ProductID", u"BillCode",
                                         u"CompanyName"}));
}

TEST_F(StockLedgerTest, PeriodAmountsRoundedOpeningLineNot) {
    const int screw = NewProduct(u"螺丝", u"LS01", 3, 1.23456);
    Buy(u"2024-02-01", {Line(u"LS01", u"螺丝", 1, 1.23456)});
    EXPECT_EQ((std::vector<std::string>{"1|期初结存|||||||3|1.23456|3.70368",
                                        "3|进货|2024-02-01|1|1.23|0|1.23456|0|4|1.23456|4.94"}),
              Ledger(screw, u"2024-01-01", u"2024-12-31"));
}

// The opening line comes from the row the summary takes as its opening (greatest SortID before
// the period, the first in date and StockID order on a tie or when none is numbered), so the
// ledger's 期初结存 and the report's opening figures never disagree.
TEST_F(StockLedgerTest, OpeningLineOfUnnumberedAndTiedLedgersIsTheSummarysOpening) {
    struct Row {
        const char16_t* date;
        int sortID; // 0: NULL
        // Differs for every row within a case, so the count in the opening line tells which row
        // was taken. LastAmount is stored as ten times this value.
        int lastCount;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> ledger;
        const char* opening; // the summary's PreCount|PreAmount; nullptr: not listed
    };
    // In "greatest twice, earlier date first" SortID 7 beats 1, and of the two rows with 7 the one
    // of 2024-03-02 wins although it was written second, giving 2|20. On one day the row written
    // first wins, giving 1|10. The period rows are written with SortID 9 before 8 and must still
    // come back as 8, 9.
    const Case cases[] = {
        {"every SortID NULL",
         {{u"2024-03-02", 0, 1}, {u"2024-03-01", 0, 2}, {u"2024-03-01", 0, 3}},
         {"-|期初结存|2|20"},
         "2|20"},
        {"NULLs around the greatest",
         {{u"2024-03-01", 0, 1},
          {u"2024-03-02", 5, 2},
          {u"2024-03-03", 0, 3},
          {u"2024-03-04", 3, 4}},
         {"5|期初结存|2|20"},
         "2|20"},
        {"greatest twice, earlier date first",
         {{u"2024-03-05", 7, 1}, {u"2024-03-02", 7, 2}, {u"2024-03-03", 1, 3}},
         {"7|期初结存|2|20"},
         "2|20"},
        {"greatest twice on one day",
         {{u"2024-03-02", 7, 1}, {u"2024-03-02", 7, 2}},
         {"7|期初结存|1|10"},
         "1|10"},
        {"period rows follow by SortID",
         {{u"2024-03-01", 1, 1}, {u"2024-06-20", 9, 2}, {u"2024-06-10", 8, 3}},
         {"1|期初结存|1|10", "8|进货|3|30", "9|进货|2|20"},
         "1|10"},
        {"nothing before the period", {{u"2024-06-05", 4, 6}}, {"4|进货|6|60"}, nullptr},
    };
    const int product = NewProduct(u"钢笔", u"GB01", 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One product serves all the cases, so rows left from the case before would compete for
        // the opening line.
        m_db.execDML(u"delete from Stocks");
        for (const Row& row : c.rows) {
            // The counts are made up: each row takes in 1, yet LastCount does not follow from it.
            // The expected strings hold only while these rows, written with IsCale and IsCale2 at
            // 1, keep their stored balances. nullif turns the 0 of the table into a NULL SortID.
            m_db.execDML(u"insert into Stocks (ProductID, ProductName, ProductCode, SearchCode, "
                         u"BillType, BillDate, SortID, InCount, LastCount, LastAmount, IsCale, "
                         u"IsCale2) values (?, '钢笔', 'GB01', 'GB', '进货', ?, nullif(?, 0), 1, "
                         u"?, ?, 1, 1)",
                         product, CString(row.date), row.sortID, row.lastCount, row.lastCount * 10);
        }
        const auto ledger = [&](long& count) {
            return m_stocks.GetStocksByProduct(m_db, product, u"2024-06-01", u"2024-06-30", count);
        };
        EXPECT_EQ(c.ledger, Listed(ledger, {u"", u"BillType", u"LastCount", u"LastAmount"}));
        long count = 0;
        // The same period as the ledger above, or the two openings could not be compared. The
        // ledger table holds this one product only, so the summary gives one row at most.
        const std::vector<std::string> opening = AllRows(
            m_stocks.GetStocks(m_db, u"", u"2024-06-01", u"2024-06-30", count, u"全部类别", {}),
            {u"PreCount", u"PreAmount"});
        // A product whose rows all lie inside the period has ledger lines but no row in the
        // summary, hence the empty list for nullptr.
        EXPECT_EQ(c.opening ? std::vector<std::string>{c.opening} : std::vector<std::string>(),
                  opening);
    }
}

// The period rows' amounts are what round(x, 2) gives for every kind of stored value, zeros,
// whole numbers, texts and NULL included, down to the storage class a caller may read as text.
TEST_F(StockLedgerTest, PeriodAmountsAreRoundToCentsOfEveryStoredKind) {
    const int product = NewProduct(u"钢笔", u"GB01", 0, 0);
    m_db.execDML(u"delete from Stocks");
    // SQL literals, spliced into the insert as text so that one list can mix whole numbers, reals,
    // strings and NULL.
    const char16_t* const values[] = {u"0",    u"0.0",   u"-0.0",   u"5",       u"-5",
                                      u"2.5",  u"1.005", u"-1.005", u"4.93824", u"123456789.125",
                                      u"NULL", u"''",    u"'abc'",  u"'3.333'"};
    // Day and SortID both count up from 1, so the ledger returns the rows in the order of the
    // list. The first row falls on the period's first day; nothing precedes it, no opening line is
    // added, and the row count equals the number of values.
    int day = 0;
    for (const char16_t* value : values) {
        CString date;
        date.Format(u"2024-06-%02d", ++day);
        m_db.execDML(u"insert into Stocks (ProductID, ProductName, BillType, BillDate, SortID, "
                     u"InAmount, OutAmount, LastAmount, IsCale, IsCale2) values (" +
                     CString(std::to_string(product)) + u", '钢笔', '进货', '" + date + u"', " +
                     CString(std::to_string(day)) + u", " + value + u", " + value + u", " + value +
                     u", 1, 1)");
    }
    long count = 0;
    CppSQLite3Query ledger =
        m_stocks.GetStocksByProduct(m_db, product, u"2024-06-01", u"2024-06-30", count);
    // The expected figures come from SQLite's own round over the same stored rows, so values such
    // as 1.005 or 'abc' need no result worked out by hand.
    CppSQLite3Query expected = m_db.execQuery(
        u"select round(InAmount, 2), round(OutAmount, 2), round(LastAmount, 2) from Stocks "
        u"where ProductID=? order by SortID",
        product);
    EXPECT_EQ(static_cast<long>(std::size(values)), count);
    for (const char16_t* value : values) {
        SCOPED_TRACE(CString(value).ToUtf8());
        ASSERT_FALSE(ledger.eof());
        ASSERT_FALSE(expected.eof());
        const char16_t* const columns[] = {u"InAmount", u"OutAmount", u"LastAmount"};
        for (int i = 0; i < 3; ++i) {
            const int field = ledger.fieldIndex(columns[i]);
            // The storage class is compared as well as the text, since a whole 5 and a real 5.0
            // are equal numbers but read differently as strings. The "-" default keeps NULL apart
            // from an empty string.
            EXPECT_EQ(expected.fieldDataType(i), ledger.fieldDataType(field)) << i;
            EXPECT_EQ(CString(expected.getStringField(i, u"-")),
                      CString(ledger.getStringField(field, u"-")))
                << i;
        }
        // Both queries must step together, as row n of one is checked against row n of the other.
        ledger.nextRow();
        expected.nextRow();
    }
    EXPECT_TRUE(ledger.eof());
}

// No product is created here, so 999 matches nothing. Ledger also checks that the query is not
// null: an unknown product is an empty result, not an error.
TEST_F(StockLedgerTest, ProductWithoutRowsGivesAnEmptyLedger) {
    EXPECT_TRUE(Ledger(999, u"2024-01-01", u"2024-12-31").empty());
}

TEST_F(StockLedgerTest, DatabaseErrorIsShownAndGivesTheNullQuery) {
    const int pen = NewProduct(u"钢笔", u"GB01", 10, 5);
    // Renaming the table makes the ledger's statement fail inside a database that otherwise still
    // works. It has to come after NewProduct, which needs the schema intact.
    m_db.execDML(u"alter table Stocks rename to StocksAway");
    // Starts at a value other than 0 so that the check below proves the failing call resets it.
    long count = 7;
    CppSQLite3Query query =
        m_stocks.GetStocksByProduct(m_db, pen, u"2024-01-01", u"2024-12-31", count);
    EXPECT_TRUE(query.isNull());
    EXPECT_EQ(0, count);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_NE(std::string::npos, m_boxes[0].ToUtf8().find("Stocks")) << m_boxes[0].ToUtf8();
}

TEST_F(StockLedgerTest, RowsBeforeADate) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    NewProduct(u"铅笔", u"QB01", 2, 1);
    Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
    Buy(u"2024-03-10", {Line(u"QB01", u"铅笔", 5, 1)});
    Sell(u"2024-03-10", {Line(u"GB01", u"钢笔", 15, 9)});
    struct Case {
        const char* name;
        const char16_t* code;
        const char16_t* productName;
        const char16_t* type;
        const char16_t* before;
        std::vector<std::string> rows;
    };
    // The filters narrow each other: a code and a name of different products match no row. On
    // 2024-03-10 the pen's 出货 row comes before the pencil's 进货 row although it was posted later,
    // which shows the order within a day is by bill type and not by posting.
    const std::vector<Case> cases = {
        {"by name",
         u"",
         u"钢笔",
         u"",
         u"2024-12-31",
         {"1970-01-01|期初|钢笔", "2024-03-01|进货|钢笔", "2024-03-10|出货|钢笔"}},
        {"by code, the date itself excluded",
         u"QB01",
         u"",
         u"",
         u"2024-03-10",
         {"1970-01-01|期初|铅笔"}},
        {"by type, same day by bill type",
         u"",
         u"",
         u"其他类别",
         u"2024-03-11",
         {"1970-01-01|期初|*", "1970-01-01|期初|*", "2024-03-01|进货|钢笔", "2024-03-10|出货|钢笔",
          "2024-03-10|进货|铅笔"}},
        {"name and code of different products", u"QB01", u"钢笔", u"", u"2024-12-31", {}},
        {"type without products", u"", u"", u"笔类", u"2024-12-31", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = AllRows(
            m_stocks.GetStocksByProduct(m_db, c.code, c.productName, c.type, c.before, u"not read"),
            {u"BillDate", u"BillType", u"ProductName"});
        // The two opening rows share date and type, so their order is not defined.
        for (std::string& row : rows) {
            // Only the type case expects five rows, so only there is the product name masked,
            // turning "1970-01-01|期初|钢笔" into "1970-01-01|期初|*". The cases for a single product
            // still compare the name.
            if (row.find("|期初|") != std::string::npos && c.rows.size() == 5) {
                row = row.substr(0, row.rfind('|')) + "|*";
            }
        }
        EXPECT_EQ(c.rows, rows);
    }
}

TEST_F(StockLedgerTest, PreviousAndNextProduct) {
    const int pen = NewProduct(u"钢笔", u"GB01", 1, 1);
    const int pencil = NewProduct(u"铅笔", u"QB01", 1, 1);
    const int paper = NewProduct(u"稿纸", u"GZ01", 1, 1, u"纸类");
    // isLocal 0 makes this the catalogue product, placed between paper and cup so that a step from
    // paper has to pass over it.
    Product web;
    web.name = u"网货";
    web.isLocal = 0;
    AddProduct(web);
    const int cup = NewProduct(u"水杯", u"SB01", 1, 1);
    ASSERT_EQ(1, CProductsBLL().DisableProduct(m_db, pencil));
    struct Case {
        const char* name;
        int from;
        const char16_t* type;
        const char16_t* key;
        bool next;
        int expected;
    };
    // The products stand in the order they were created: pen, pencil (disabled), paper, web, cup.
    // With the type 其他 a step on from pen passes paper, which is of type 纸类, and lands on cup.
    // When no product qualifies, the ID passed in comes back, so a caller cannot tell the end of
    // the list from a filter without matches.
    const std::vector<Case> cases = {
        {"next skips the disabled product", pen, u"", u"", true, paper},
        {"next skips the catalogue product", paper, u"全部类别", u"", true, cup},
        {"next at the end stays", cup, u"", u"", true, cup},
        {"previous", cup, u"", u"", false, paper},
        {"previous at the start stays", pen, u"", u"", false, pen},
        {"type contained", pen, u"其他", u"", true, cup},
        {"key by name", cup, u"", u"稿", false, paper},
        {"key by search code", pen, u"", u"GZ", true, paper},
        {"nothing qualifies", pen, u"没有", u"", true, pen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, m_stocks.GetPreNextProductID(m_db, c.from, c.type, c.key, c.next));
    }
}

TEST_F(StockLedgerTest, BillLineList) {
    NewProduct(u"钢笔", u"GB01", 100, 5);
    NewProduct(u"铅笔", u"QB01", 100, 1);
    const int purchase = Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
    const int sale = Sell(u"2024-03-10", {Line(u"GB01", u"钢笔", 2, 9)});
    Sell(u"2024-03-05", {Line(u"QB01", u"铅笔", 3, 1.5)});
    // This sale and the next lie just outside the range that empty dates stand for, one at each
    // end, so neither may appear in any expected list.
    Sell(u"2099-12-31", {Line(u"QB01", u"铅笔", 1, 2)});
    Sell(u"2009-12-31", {Line(u"QB01", u"铅笔", 1, 2)});
    struct Case {
        const char* name;
        int kind;
        const char16_t* partner;
        const char16_t* product;
        const char16_t* from;
        const char16_t* to;
        std::vector<std::string> rows;
    };
    const std::string penSale = "销售|2024-03-10|钢笔|2|18|9|18|乙客户";
    const std::string pencilSale = "销售|2024-03-05|铅笔|3|4.5|1.5|4.5|乙客户";
    const std::string penPurchase = "进货|2024-03-01|钢笔|10|70|7|70|甲供应商";
    // Rows come newest first by bill date: the pen sale of 2024-03-10 leads although the pencil
    // sale of 2024-03-05 was posted after it. Each bill has a single line, so ItemAmount and
    // BillAmount agree, as in 3 x 1.5 = 4.5.
    const std::vector<Case> cases = {
        {"both kinds, empty dates up to 2099-12-30",
         0,
         u"",
         u"",
         u"",
         u"",
         {penSale, pencilSale, penPurchase}},
        {"sales", 1, u"", u"", u"2024-01-01", u"2024-12-31", {penSale, pencilSale}},
        {"purchases", 2, u"", u"", u"2024-01-01", u"2024-12-31", {penPurchase}},
        {"partner key", 0, u"甲", u"", u"", u"", {penPurchase}},
        {"product key by search code", 3, u"", u"QB", u"", u"", {pencilSale}},
        {"period", 0, u"", u"", u"2024-03-02", u"2024-03-09", {pencilSale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, Listed(
                              [&](long& count) {
                                  return m_stocks.GetStockList(m_db, c.kind, c.partner, c.product,
                                                               c.from, c.to, count);
                              },
                              {u"BillType", u"BillDate", u"ProductName", u"ItemCount",
                               u"ItemAmount", u"Price", u"BillAmount", u"CompanyName"}));
    }
    long count = 0;
    CppSQLite3Query query =
        m_stocks.GetStockList(m_db, 0, u"", u"钢", u"2024-01-01", u"2024-12-31", count);
    // Must stop the test on failure, because the two rows are indexed below without another check.
    ASSERT_EQ(2, count);
    CString ids;
    // The sale's ID goes first because its bill is the newer of the two.
    ids.Format(u"%d|%d", sale, purchase);
    std::vector<std::string> billIDs = AllRows(query, {u"BillID"});
    EXPECT_EQ(ids.ToUtf8(), billIDs[0] + "|" + billIDs[1]);
    // The same day as start and end still finds that day's bill, so both bounds are inclusive.
    query = m_stocks.GetStockList(m_db, 1, u"乙", u"", u"2024-03-10", u"2024-03-10", count);
    ASSERT_FALSE(query.eof());
    // CurAmount is the customer's figure from Companies, not an amount of this bill, so it is
    // compared with the table and not with a fixed number.
    EXPECT_DOUBLE_EQ(Number(u"select CurAmount from Companies where CompanyName='乙客户'"),
                     query.getFloatField(u"CurAmount"));
}

} // namespace
