/*
 * Fills the ledger through one prepared statement, then has the backup service write the backup
 * that the restore benchmark reads. Shop() hands out the single instance, so the benchmarks share
 * its data file and service.
 */
#pragma once

// An account set of 1,000,000 stock-ledger rows and a checked backup of it, made once per
// benchmark program.

#include "BenchSupport.h"
#include "DataBackupService.h"

#include <memory>
#include <stdexcept>

namespace backup_bench {

constexpr int kLedgerRows = 1000000;

class LargeShop {
public:
    LargeShop() {
        CppSQLite3DB& db = m_accountSet.db;
        // One transaction for all rows; otherwise each insert would commit by itself.
        db.execDML(u"begin transaction;");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into Stocks (SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
            u"ProductName, ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, "
            u"UnitID, UnitName, InCount, InPrice, InAmount, OutCount, SalePrice, SaleAmount, "
            u"OutPrice, OutAmount, LastCount, LastPrice, LastAmount, IsSystem, IsVirtual, "
            u"IsCale, IsCale2, SyncState, CreateDate, LastUpdateDate) values (?, '销售', ?, ?, "
            u"?, ?, ?, ?, 'HP', 1, '客户甲', 2, '其他类别', 6, '个', '0.00000000', "
            u"'0.00000000', '0.00000000', '4.00000000', '12.00000000', '48.00000000', "
            u"'5.00000000', '20.00000000', '96.00000000', '5.00000000', '480.00000000', 0, 0, "
            u"1, 1, 0, ?, ?)");
        for (int i = 1; i <= kLedgerRows; ++i) {
            // Product and date both follow i % 1000, so a product's 1,000 rows share one day: i =
            // 999 gives product 1000 on 2026-12-20.
            const int product = 1 + i % 1000;
            const CString date = DayText(i % 1000, 2024);
            row.bindAll(i, date, Text(u"XS%08d", i), i, product, Text(u"货品%04d", product),
                        Text(u"HP%04d", product), date, date);
            row.execDML();
        }
        db.execDML(u"commit transaction;");
        // Valid here because m_accountSet, built before this body runs, has set the program
        // folder.
        const CString folder = GetProgramFolder();
        m_backupPath = folder + u"bench_backup.bak";
        m_service = std::make_unique<CDataBackupService>(db, m_web, folder);
        CString error;
        if (!m_service->BackupTo(m_backupPath, error)) {
            throw std::runtime_error(error.ToUtf8());
        }
    }

    CDataBackupService& Service() { return *m_service; }
    const CString& BackupPath() const { return m_backupPath; }
    CString DataPath() const { return GetProgramFolder() + u"data.lmr"; }

private:
    // Declared ahead of m_service, so the service is destroyed before the databases it was given.
    BenchAccountSet m_accountSet;
    CppSQLite3DB m_web;
    std::unique_ptr<CDataBackupService> m_service;
    CString m_backupPath;
};

// Built on the first call; if the constructor throws, the next call tries again.
inline LargeShop& Shop() {
    static LargeShop shop;
    return shop;
}

} // namespace backup_bench
