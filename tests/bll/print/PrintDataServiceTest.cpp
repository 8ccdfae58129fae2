// Staging rows of the settlement-account list and the stock warnings.

#include "JournalFixture.h"

#include "PrintData.h"
#include "PrintStagingChecks.h"

namespace {

using Lines = std::vector<std::string>;

class PrintDataServiceTest : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        // The base set-up has to run first, since this needs its open database. The three values
        // come back as the StoreName, StoreAddr and StoreLink rows that head each expected list.
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
    }
    void AddStock(const CString& name, double stock, double low, double high) {
        // The high limit is bound before the low one, following the column list and not the
        // parameters. All products share ProductID 1, so rows are told apart by name and code.
        m_db.execDML(u"insert into ProductStock (ProductID, ProductName, ProductCode, "
                     u"WarehouseID, WarehouseName, UnitID, UnitName, CurStock, HighLimit, "
                     u"LowLimit) values (1, ?, ?, 1, '主仓', 6, '个', ?, ?, ?)",
                     name, name + u"01", stock, high, low);
    }
    CPrintData m_print;
};

TEST_F(PrintDataServiceTest, SettlementAccountListOneLinePerAccount) {
    CString error;
    long count = 0;
    EXPECT_EQ(0, m_print.InsertClearanceAccountPrintData(m_db, count, u"结算账户", error));
    EXPECT_EQ(2, count);
    // Entry -1 holds the store's details and the accounts are numbered from 1. Three store rows
    // and two accounts of five rows make 13. An empty bank name still gets its row.
    const Lines expected = {"-1|StoreName|小店|varchar",
                            "-1|StoreAddr|路1号|varchar",
                            "-1|StoreLink|138|varchar",
                            "1|RowNo|1|varchar",
                            "1|SettleAcctName|现金|varchar",
                            "1|BankName||varchar",
                            "1|BankNo||varchar",
                            "1|CurAmount|0|varMoneyfloat",
                            "2|RowNo|2|varchar",
                            "2|SettleAcctName|农行|varchar",
                            "2|BankName|工行|varchar",
                            "2|BankNo|6222|varchar",
                            "2|CurAmount|100|varMoneyfloat"};
    EXPECT_EQ(expected, PrintRows());
}

TEST_F(PrintDataServiceTest, NoSettlementAccountWritesNothing) {
    m_db.execDML(u"delete from SettleAcct");
    // Emptied so that the check below proves that not even the store rows are written when there
    // is no account.
    m_db.execDML(u"delete from SysPrintData");
    CString error;
    // Starts at 9 so that the zero below must have been written by the call.
    long count = 9;
    EXPECT_EQ(0, m_print.InsertClearanceAccountPrintData(m_db, count, u"结算账户", error));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(PrintRows().empty());
    // A database error answers -1 and leaves the count.
    m_db.execDML(u"drop table SettleAcct");
    count = 9;
    EXPECT_EQ(-1, m_print.InsertClearanceAccountPrintData(m_db, count, u"结算账户", error));
    EXPECT_EQ(9, count);
}

TEST_F(PrintDataServiceTest, FailedListLeavesNoRowsAndKeepsTheCallersWork) {
    AddStock(u"苹果", 12, 2, 10);
    // The account list stages 13 rows, and the stock list with its one warned product 3 + 9 = 12,
    // so both run past the fifth row and fail with part of their rows already written.
    FailStagingAfter(m_db, 5);
    // Kept as a callable because the same two failures run twice: directly here, then through the
    // helper that checks the caller's own work.
    auto stageBoth = [&] {
        CString error;
        long count = -7;
        EXPECT_EQ(-1, m_print.InsertClearanceAccountPrintData(m_db, count, u"结算账户", error));
        EXPECT_EQ(-7, count);
        // The two methods report the same failure differently: the account list returns -1, while
        // the stock list lets the exception through. A caller has to be ready for both, and in
        // neither case is the count changed.
        EXPECT_THROW(m_print.InsertStockWarningPrintData(m_db, count, u"库存报警", error, 0),
                     CppSQLite3Exception);
        EXPECT_EQ(-7, count);
    };
    stageBoth();
    EXPECT_EQ(0, StagedRowCount(m_db));
    ExpectFailedStagingKeepsCallersWork(m_db, stageBoth);
    StopFailingStaging(m_db);
}

TEST_F(PrintDataServiceTest, StockWarningsPrintStatusAndQuantity) {
    // Above the high limit: status 超, with the excess 12 - 10 printed as 2.00.
    AddStock(u"苹果", 12, 2, 10);
    // Below the low limit: status 短, with the shortage 2 - 1 printed as 1.00.
    AddStock(u"香蕉", 1, 2, 10);
    AddStock(u"梨", 5, 2, 10); // within its limits: not in the warning list
    CString error;
    long count = 0;
    EXPECT_EQ(0, m_print.InsertStockWarningPrintData(m_db, count, u"库存报警", error, 0));
    // The count is 3, as many as the stock rows added, although only two products are staged. It
    // cannot be read as the number of printed entries.
    EXPECT_EQ(3, count);
    // Entry numbers run on without a gap for the product left out. The warning quantity has two
    // decimals, while limits and stock print as plain numbers.
    const Lines expected = {"-1|StoreName|小店|varchar",
                            "-1|StoreAddr|路1号|varchar",
                            "-1|StoreLink|138|varchar",
                            "1|RowNo|1|varchar",
                            "1|ProductCode|苹果01|varchar",
                            "1|ProductName|苹果|varchar",
                            "1|UnitName|个|varchar",
                            "1|HighLimit|10|varCountfloat",
                            "1|LowLimit|2|varCountfloat",
                            "1|CurCount|12|varCountfloat",
                            "1|Status|超|varchar",
                            "1|WarningCount|2.00|varCountfloat",
                            "2|RowNo|2|varchar",
                            "2|ProductCode|香蕉01|varchar",
                            "2|ProductName|香蕉|varchar",
                            "2|UnitName|个|varchar",
                            "2|HighLimit|10|varCountfloat",
                            "2|LowLimit|2|varCountfloat",
                            "2|CurCount|1|varCountfloat",
                            "2|Status|短|varchar",
                            "2|WarningCount|1.00|varCountfloat"};
    EXPECT_EQ(expected, PrintRows());
}

} // namespace
