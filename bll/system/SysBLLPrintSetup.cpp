// CSysBLL: note types, their page setup and the field queries of the print window.

#include "SysBLL.h"

#include "ServiceSupport.h"

namespace {

// The statement on one of the two staging tables; the name is always one of the two fixed
// names below, never a caller's text.
CString FieldSql(bool bSample) {
    return CString(u"select P.KeyWordValue, P.KeyWordType, C.FIsMoney, C.FCitationName from ") +
           (bSample ? u"SysPrintTestData" : u"SysPrintData") +
           u" P, NoteCitation C, NoteType T "
           u"where C.FNoteType=T.FCode and P.KeyWordName=C.FCode "
           u"and P.BillType=T.FNoteTypeName and T.FNoteTypeName=? "
           u"and (C.FCitationName=? or C.FCitationName=?) and (?<0 or P.EntryNo=?) "
           // In staging order, so that of several matching rows the last staged one wins.
           u"order by P.rowid";
}

} // namespace

CppSQLite3Query CSysBLL::GetNoteInfo(CppSQLite3DB& db, int iEdited) {
    try {
        if (iEdited != 0) {
            return db.execQuery(
                u"select * from NoteType where FInUse=1 and FIsEdited<>0 order by FOrderNO");
        }
        return db.execQuery(
            u"select * from NoteType where FInUse=1 and FIsEdited=0 order by FOrderNO");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetNoteInfo Err:%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

int CSysBLL::UpdateNote(CppSQLite3DB& db, CString strNoteType, int iEdited) {
    try {
        if (db.execScalar(u"select count(*) from NoteType where FNoteTypeName=?", strNoteType) ==
            0) {
            return -1;
        }
        return db.execDML(u"update NoteType set FIsEdited=? where FNoteTypeName=?", iEdited,
                          strNoteType);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateNote Err:%s", e.errorMessage());
        return -1;
    }
}

int CSysBLL::UpdatePrintSetup(CppSQLite3DB& db, CString strPrintSetup, int iEntrysPerNote,
                              CString strNoteType, int iLeft, int iTop, CString strOtherSet) {
    return db.execDML(u"update NoteType set FPrintSetup=?, FEntrysPerNote=?, FLeft=?, FTop=?, "
                      u"OtherPrintSet=? where FNoteTypeName=?",
                      strPrintSetup, iEntrysPerNote, iLeft, iTop, strOtherSet, strNoteType);
}

CppSQLite3Query CSysBLL::GetPrintSetup(CppSQLite3DB& db, CString strNoteType) {
    return db.execQuery(u"select FPrintSetup, FEntrysPerNote, FLeft, FTop, OtherPrintSet "
                        u"from NoteType where FNoteTypeName=?",
                        strNoteType);
}

bool CSysBLL::ISPrintSetupNull(CppSQLite3DB& db, CString strNoteType) {
    bool bStored = false;
    CppSQLite3Query query =
        db.execQuery(u"select FPrintSetup from NoteType where FNoteTypeName=?", strNoteType);
    for (; !query.eof(); query.nextRow()) {
        bStored = !CString(query.getStringField(0)).IsEmpty();
    }
    return bStored;
}

CppSQLite3Query CSysBLL::AddKeyWords(CppSQLite3DB& db, CString strNoteType, int& iCount,
                                     CString& strErr) {
    try {
        CppSQLite3Query count =
            db.execQuery(u"select count(*) as RowCount from NoteCitation where FNoteType in "
                         u"(select FCode from NoteType where FNoteTypeName=?)",
                         strNoteType);
        if (!count.eof()) {
            iCount = count.getIntField(u"RowCount", 0);
        }
        return db.execQuery(u"select * from NoteCitation where FNoteType in "
                            u"(select FCode from NoteType where FNoteTypeName=?) order by FID",
                            strNoteType);
    } catch (const CppSQLite3Exception& e) {
        strErr = e.errorMessage();
        return CppSQLite3Query();
    }
}

CppSQLite3Query CSysBLL::GetQueryData(CppSQLite3DB& db, CString strNoteType, CString strCaption,
                                      long /*lUnused*/, long lEntryNo, int iSample,
                                      CString& strErr) {
    try {
        const CString strAtCaption = CString(u"@") + strCaption;
        return db.execQuery(FieldSql(iSample != 0), strNoteType, strCaption, strAtCaption, lEntryNo,
                            lEntryNo);
    } catch (const CppSQLite3Exception& e) {
        strErr = e.errorMessage();
        return CppSQLite3Query();
    }
}

int CSysBLL::DeletePrintData(CppSQLite3DB& db) {
    try {
        return db.execDML(u" delete from SysPrintData ; ");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"DeletePrintData Err:%s", e.errorMessage());
        return -1;
    }
}

CppSQLite3Query CSysBLL::GetPrintValues(CppSQLite3DB& db, CString strNoteType, int iSample,
                                        CString& strErr) {
    try {
        return db.execQuery(
            CString(u"select P.EntryNo, P.KeyWordValue, P.KeyWordType, C.FIsMoney, "
                    u"C.FCitationName from ") +
                (iSample != 0 ? u"SysPrintTestData" : u"SysPrintData") +
                u" P, NoteCitation C, NoteType T where C.FNoteType=T.FCode and "
                u"P.KeyWordName=C.FCode and P.BillType=T.FNoteTypeName and T.FNoteTypeName=? "
                u"order by P.rowid",
            strNoteType);
    } catch (const CppSQLite3Exception& e) {
        strErr = e.errorMessage();
        return CppSQLite3Query();
    }
}
