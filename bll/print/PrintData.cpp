// CPrintData: the shared rows of the print staging protocol.

#include "PrintData.h"
#include "ServiceSupport.h"

// The bound values follow the column order of kInsertRowSql, RecordNo before EntryNo, not the
// order of the parameters. A change to either order must be made in both places, because SQLite
// binds by position.
void CPrintData::InsertRow(CppSQLite3DB& db, long lEntryNo, const CString& strName,
                           const CString& strValue, const CString& strNoteType,
                           const char16_t* strType, int iRecordNo) {
    db.execDML(kInsertRowSql, iRecordNo, lEntryNo, strName, strValue, strNoteType,
               CString(strType));
}

void CPrintData::InsertRowNo(CppSQLite3DB& db, long lEntryNo, const CString& strNoteType) {
    CString strRow;
    strRow.Format(u"%ld", lEntryNo);
    InsertRow(db, lEntryNo, u"RowNo", strRow, strNoteType, kVarchar);
}

// Runs one update per name and adds up the changed rows. The match is on job and keyword only, so
// head rows and list lines are both masked: two names staged on three lines each give 6. A name
// that was not staged adds 0.
int CPrintData::HideKeywords(CppSQLite3DB& db, const CString& strNoteType,
                             std::initializer_list<const char16_t*> names) {
    int changed = 0;
    try {
        for (const char16_t* name : names) {
            // The type changes together with the value, since "***" cannot be formatted as an
            // amount or a count.
            changed += db.execDML(u"update SysPrintData set KeyWordValue='***', KeyWordType=? "
                                  u"where BillType=? and KeyWordName=?",
                                  CString(kVarchar), strNoteType, CString(name));
        }
    } catch (const CppSQLite3Exception&) {
        // No job is printed half hidden: its rows go, when the database lets them.
        try {
            // Removes the whole job, not just the named keywords. A failure here is swallowed so
            // that the first exception is the one rethrown below.
            db.execDML(u"delete from SysPrintData where BillType=?", strNoteType);
        } catch (const CppSQLite3Exception&) {
        }
        throw;
    }
    return changed;
}

bool CPrintData::InsertStoreRows(CppSQLite3DB& db, long lEntryNo, const CString& strNoteType,
                                 int iRecordNo) {
    // Only the first row is read, whatever the table holds.
    CppSQLite3Query query =
        db.execQuery(u"SELECT CompanyName,StoreAddress,Contact FROM SystemInfo");
    if (query.eof()) {
        return false;
    }
    const CString strName = query.getStringField(0);
    const CString strAddress = query.getStringField(1);
    const CString strContact = query.getStringField(2);
    // The fields are copied out first, so the read statement can be closed before the inserts
    // start on the same connection.
    query.finalize();
    InsertRow(db, lEntryNo, u"StoreName", strName, strNoteType, kVarchar, iRecordNo);
    InsertRow(db, lEntryNo, u"StoreAddr", strAddress, strNoteType, kVarchar, iRecordNo);
    InsertRow(db, lEntryNo, u"StoreLink", strContact, strNoteType, kVarchar, iRecordNo);
    return true;
}

int CPrintData::InsertStoreInfo(CppSQLite3DB& db, CString strNoteType) {
    // The false of an empty SystemInfo is dropped: the job still returns 0 and commits without
    // rows.
    return StageInTransaction(db, [&] {
        InsertStoreRows(db, kHeadEntry, strNoteType);
        return 0;
    });
}

int CPrintData::InsertCompanyInfo(CppSQLite3DB& db, int iCompanyType, CString strCompanyName,
                                  CString strNoteType) {
    return StageInTransaction(db, [&] {
        InsertPartnerRows(db, iCompanyType, strCompanyName, strNoteType, u"ProviderRemark");
        return 0;
    });
}

void CPrintData::InsertPartnerRows(CppSQLite3DB& db, int iCompanyType,
                                   const CString& strCompanyName, const CString& strNoteType,
                                   const char16_t* strRemarkName) {
    // When several enabled partners share type and name, the lowest CompanyID wins.
    CppSQLite3Query query = db.execQuery(
        u"select Contact, Tel, Fax, Remark, Email, QQ, Address, PostCode, InitAmount, "
        u"CurAmount from Companies where IsDisable=0 and CompanyType=? and CompanyName=? "
        u"order by CompanyID limit 1",
        iCompanyType, strCompanyName);
    if (query.eof()) {
        return;
    }
    // The keywords stand in the order of the first eight selected columns, and both loops pair
    // them by index. Slot 3 is the remark, whose keyword the caller chooses.
    const char16_t* const texts[] = {u"Contact", u"Tel", u"Fax",     strRemarkName,
                                     u"Email",   u"QQ",  u"Address", u"PostCode"};
    CString values[8];
    for (int i = 0; i < 8; ++i) {
        values[i] = query.getStringField(i);
    }
    // A NULL amount is staged as zero.
    const double initAmount = query.getFloatField(8, 0.0);
    const double curAmount = query.getFloatField(9, 0.0);
    query.finalize();
    for (int i = 0; i < 8; ++i) {
        InsertRow(db, kHeadEntry, texts[i], values[i], strNoteType, kVarchar);
    }
    InsertRow(db, kHeadEntry, u"InitAmount", AmountText(initAmount), strNoteType, kMoney);
    InsertRow(db, kHeadEntry, u"CurAmount", AmountText(curAmount), strNoteType, kMoney);
}
