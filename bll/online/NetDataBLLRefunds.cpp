// CNetDataBLL: refunds, logistics companies and the region tree.

#include "NetDataBLL.h"

#include "SQLiteTransaction.h"
#include "ServiceSupport.h"

#include <filesystem>

namespace {

// Keeps the downloaded refunds, the logistics companies and the region tree in local tables and
// answers lookups on them. Writers replace or add rows inside a transaction and report failure as
// -1, while most lookups turn a database error into strError and a null query. Regions form a tree
// through parent_id, with region "1" as the parent of the provinces, and the name searches walk it
// downwards. UpdateCompany relies on InsertCompany for its rows, nesting one transaction in the
// other.
constexpr int kRefundTexts = 27;

// The first column of the first row, empty when there is none.
template <typename... Values>
CString FirstText(CppSQLite3DB& db, const CString& sql, const Values&... values) {
    // The text is copied into a CString before the query closes at the end of the function.
    CppSQLite3Query query = db.execQuery(sql, values...);
    return query.eof() ? CString() : CString(query.getStringField(0));
}

} // namespace

int CNetDataBLL::UpdateTBRefund(CppSQLite3DB& db, CStringArray& row, CString /*strIgnored*/) {
    // An empty array is refused here too, as one with 0 texts.
    if (row.GetSize() < kRefundTexts) {
        WriteLogFormat(u"UpdateTBRefund: %d texts", row.GetSize());
        return -1;
    }
    try {
        // A refund that has become a sales return is never replaced again.
        if (db.execScalar(u"select count(*) from net_tbrefund where refund_id=? and "
                          u"local_status='1'",
                          row[0]) > 0) {
            return 0;
        }
        CSQLiteTransaction transaction(db);
        // The refund is replaced whole, so a changed status from the shop simply overwrites the
        // earlier row. A new refund has nothing to delete.
        db.execDML(u"delete from net_tbrefund where refund_id=?", row[0]);
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into net_tbrefund (refund_id, sid, refund_fee, [desc], payment, status, "
            u"reason, good_status, order_status, modified, has_good_return, title, num, "
            u"created, company_name, oid, total_fee, num_iid, sku_id, sku_val, tid, "
            u"seller_nick, buyer_nick, price, address, alipay_no, outer_id, local_prodid) "
            u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            u"?, ?, '')");
        // The 27 texts fill parameters 1 to 27. The 28th column, local_prodid, starts as empty
        // text, and local_status is not listed, so it takes the table's default.
        for (int i = 0; i < kRefundTexts; ++i) {
            insert.bind(i + 1, row[i]);
        }
        insert.execDML();
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return -1;
    }
    return 1;
}

CppSQLite3Query CNetDataBLL::GetRefundByID(CppSQLite3DB& db, CString strRefundID) {
    return db.execQuery(u"select * from net_tbrefund where refund_id=?", strRefundID);
}

int CNetDataBLL::InsertCompany(CppSQLite3DB& db, const LogisticsCompanyRow* rows, int iRowCount,
                               CString& strError) {
    try {
        // All the new companies or none of them.
        CSQLiteTransaction transaction(db);
        for (int i = 0; i < iRowCount; ++i) {
            const LogisticsCompanyRow& row = rows[i];
            // A known id keeps its stored code and name. If an id comes twice in the list, the
            // first row wins, because the second already finds it stored.
            if (db.execScalar(u"select count(*) from net_tblogst where id=?", row[1]) < 1) {
                // The row order is code, id, name but the columns are id, code, name: {"A1", "12",
                // "North"} is bound as "12", "A1", "North".
                db.execDML(u"insert into net_tblogst (id, code, name) values (?, ?, ?)", row[1],
                           row[0], row[2]);
            }
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"InsertCompany() ERR:\r\n %s", e.errorMessage());
        WriteLogLine(strError);
        return -1;
    }
    return 0;
}

int CNetDataBLL::UpdateCompany(CppSQLite3DB& db, const LogisticsCompanyRow* rows, int iRowCount,
                               CString& strError) {
    try {
        CSQLiteTransaction transaction(db);
        // Must come before InsertCompany, which skips ids already present and would otherwise keep
        // their old names. An empty list leaves the table empty.
        db.execDML(u"delete from net_tblogst ");
        // A list that cannot be stored whole keeps the old one.
        if (InsertCompany(db, rows, iRowCount, strError) < 0) {
            return -1;
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"UpdateCompany() ERR:\r\n %s", e.errorMessage());
        WriteLogLine(strError);
        return -1;
    }
    return 0;
}

CppSQLite3Query CNetDataBLL::GetCompanyInfo(CppSQLite3DB& db, CString& strError) {
    try {
        return db.execQuery(u"select *from net_tblogst");
    } catch (const CppSQLite3Exception& e) {
        // Reported only through strError and not logged; the caller recognises the failure by the
        // null query.
        strError.Format(u"GetCompanyInfo,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetDeliveryComInfo(CppSQLite3DB& db, CString strName,
                                                CString& strError) {
    try {
        return db.execQuery(u"select * from net_tblogst where name=?", strName);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetDeliveryComInfo,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetCityInfo(CppSQLite3DB& db, CString strName, CString& strError) {
    try {
        // Of several regions with the name, the one with the lowest indexid is taken, whatever its
        // level in the tree.
        CString strID = FirstText(
            db, u"select id from net_tbcity where name=? order by indexid limit 1", strName);
        if (strID.IsEmpty()) {
            strID = u"1";
        }
        return db.execQuery(u"select * from net_tbcity where parent_id=?", strID);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetCityInfo,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetRegionsBelow(CppSQLite3DB& db, CString strParentID,
                                             CString& strError) {
    try {
        return db.execQuery(u"select * from net_tbcity where parent_id=?", strParentID);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetRegionsBelow,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetCityInfoByName(CppSQLite3DB& db, CString strProvince,
                                               CString strCity, CString strDistrict,
                                               CString& strError) {
    try {
        // Names repeat across the tree (every municipality's city level is "市辖区"): each
        // level is a child of the one found above it.
        const CString below =
            u"select id from net_tbcity where name=? and parent_id=? order by indexid limit 1";
        // The search starts below region "1", so only a province can match here, not a lower
        // region of the same name.
        const CString strProvinceID = FirstText(db, below, strProvince, CString(u"1"));
        const CString strCityID = FirstText(db, below, strCity, strProvinceID);
        // An unknown city: the district is looked for below the province.
        return db.execQuery(u"select id from net_tbcity where name=? and parent_id=?", strDistrict,
                            strCityID.IsEmpty() ? strProvinceID : strCityID);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetCityInfoByName,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

int CNetDataBLL::ImportCityInfo(CppSQLite3DB& db, CString strAreaFile, CString& strError) {
    std::error_code fileError;
    // The overload with an error code answers false for a path that cannot be examined instead of
    // throwing. The path is converted to UTF-8 because u8path expects it.
    if (strAreaFile.IsEmpty() || !std::filesystem::is_regular_file(
                                     std::filesystem::u8path(strAreaFile.ToUtf8()), fileError)) {
        return 0;
    }
    // Declared outside the try block so that the handler can close it as well.
    CppSQLite3DB area;
    try {
        // Regions already present end the import before the area file is opened, so calling this
        // repeatedly costs one count.
        if (db.execScalar(u"SELECT COUNT(*) FROM net_tbcity;") > 0) {
            return 0;
        }
        area.openReadOnly(strAreaFile);
        CppSQLite3Query regions =
            area.execQuery(u"SELECT [id], [name], [parent_id], [type] FROM net_tbcity;");
        // Covers only the account set; the area file is merely read. After an exception this guard
        // is gone before the handler runs, so the partial copy is already undone there.
        CSQLiteTransaction transaction(db);
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into net_tbcity([id], [name], [parent_id], [type]) values(?, ?, ?, ?)");
        int iCount = 0;
        // iCount rises after each stored row, so it equals the rows inserted: three regions give
        // 3, and an empty source table gives 0.
        for (; !regions.eof(); regions.nextRow(), ++iCount) {
            for (int i = 0; i < 4; ++i) {
                insert.bind(i + 1, CString(regions.getStringField(i)));
            }
            insert.execDML();
        }
        // SQLite does not fully close a connection that still has an open statement, so the query
        // ends before area.close().
        regions.finalize();
        transaction.commit();
        area.close();
        return iCount;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        area.close();
        return -1;
    }
}
