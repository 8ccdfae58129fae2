#include "BillLineStaging.h"

namespace {

const char16_t* const kTable = u"BillIofoL";

} // namespace

void CBillLineStaging::Create() {
    m_db.execDML(u"CREATE TABLE [BillIofoL] ( \t\t\t\t\t\t[nID] INTEGER NOT NULL PRIMARY KEY "
                 u"AUTOINCREMENT,\t\t\t\t\t\t[prodCode] VARCHAR(30) NULL,\t\t\t\t\t\t[prodeName] "
                 u"VARCHAR(300) NULL,\t\t\t\t\t\t[prodNum]\tVARCHAR(30) NULL,\t\t\t\t\t\t"
                 u"[prodPrice] VARCHAR(30) NULL);");
}

void CBillLineStaging::Prepare() {
    if (m_db.tableExists(kTable)) {
        m_db.execDML(u"delete from BillIofoL;");
    } else {
        Create();
    }
}

void CBillLineStaging::Ensure() {
    if (!m_db.tableExists(kTable)) {
        Create();
    }
}

void CBillLineStaging::Append(const CString& code, const CString& name, const CString& count,
                              const CString& price) {
    m_db.execDML(u"insert into BillIofoL(prodCode,prodeName,prodNum,prodPrice) values(?,?,?,?);",
                 code, name, count, price);
}

std::vector<BillLineStagingRow> CBillLineStaging::ReadAll() {
    std::vector<BillLineStagingRow> rows;
    if (!m_db.tableExists(kTable)) {
        return rows;
    }
    for (CppSQLite3Query query = m_db.execQuery(u"select * from BillIofoL order by nID;");
         !query.eof(); query.nextRow()) {
        BillLineStagingRow row;
        row.id = query.getIntField(u"nID", 0);
        row.prodCode = query.getStringField(u"prodCode");
        row.prodeName = query.getStringField(u"prodeName");
        row.prodNum = query.getStringField(u"prodNum");
        row.prodPrice = query.getStringField(u"prodPrice");
        rows.push_back(row);
    }
    return rows;
}
