// CSysBLL: the extension-function catalogue, the search history, the users' moods and head
// pictures, the SMS signature and the cloud-storage account of the account set.

#include "SysBLL.h"

#include "ServiceSupport.h"

#include "MessageBox.h"

namespace {

constexpr const char16_t* kEmotionPrompt = u"点击设置心情";
constexpr int kFuncRecordFields = 28;

// "%text%" for a LIKE match anywhere in the column.
CString ContainsPattern(const CString& text) {
    return u"%" + text + u"%";
}

// Sets one flag column of the functions of a code; the column name is fixed by the caller.
int UpdateFuncFlag(CppSQLite3DB& db, const char16_t* updateSql, const char16_t* logFormat,
                   const CString& strCode, int iValue) {
    try {
        if (db.execScalar(u"select count(*) from Func where FuncCode=?", strCode) == 0) {
            return -1;
        }
        return db.execDML(updateSql, iValue, strCode);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(logFormat, e.errorMessage());
        return -1;
    }
}

// The named column of the first SystemInfo row; empty without a row or on a failure.
CString FirstSystemInfoText(CppSQLite3DB& db, const char16_t* selectSql, const char16_t* logName) {
    try {
        CppSQLite3Query query = db.execQuery(selectSql);
        return query.eof() ? CString() : CString(query.getStringField(0));
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s Err:%s", logName, e.errorMessage());
        return CString();
    }
}

void SaveSystemInfoText(CppSQLite3DB& db, const char16_t* updateSql, const char16_t* logName,
                        CString strValue) {
    CSysBLL::GetSafeString(strValue);
    try {
        db.execDML(updateSql, strValue);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s Err:%s", logName, e.errorMessage());
    }
}

} // namespace

CppSQLite3Query CSysBLL::GetFuncList(CppSQLite3DB& db, CString strPageKind, CString strSearch,
                                     bool bCatalogue) {
    CString strWhere = u"ifnull(IsNormal, 0)<>0";
    if (bCatalogue) {
        if (strPageKind == u"3" || strPageKind == u"4") {
            strWhere += u" and IsApply=1";
        }
    } else {
        strWhere += u" and IsUse=1 and IsApply=1";
    }
    if (strSearch.IsEmpty()) {
        return db.execQuery(u"select * from Func where " + strWhere +
                            u" order by IsApply, OrderNo, ID");
    }
    const CString strPattern = ContainsPattern(strSearch);
    return db.execQuery(u"select * from Func where " + strWhere +
                            u" and (FuncName like ? or \"Desc\" like ?) order by OrderNo, ID",
                        strPattern, strPattern);
}

CppSQLite3Query CSysBLL::GetFuncByName(CppSQLite3DB& db, CString strName) {
    return db.execQuery(u"select * from Func where FuncName=? order by FuncType, OrderNo", strName);
}

CppSQLite3Query CSysBLL::GetFuncByCode(CppSQLite3DB& db, CString strCode) {
    return db.execQuery(u"select * from Func where FuncCode=? order by FuncType, OrderNo", strCode);
}

int CSysBLL::UpdateAppApply(CppSQLite3DB& db, CString strCode, int iValue) {
    return UpdateFuncFlag(db, u"update Func set IsApply=? where FuncCode=?",
                          u"UpdateAppApply Err:%s", strCode, iValue);
}

int CSysBLL::UpdateAppUse(CppSQLite3DB& db, CString strCode, int iValue) {
    return UpdateFuncFlag(db, u"update Func set IsUse=? where FuncCode=?", u"UpdateAppUse Err:%s",
                          strCode, iValue);
}

int CSysBLL::UpdateFunc(CppSQLite3DB& db, CStringArray& arrFunc) {
    // A short record would read past its end.
    if (arrFunc.GetSize() < kFuncRecordFields) {
        WriteLogFormat(u" UpdateFun() Err%s;\r\n%s", u"short function record", u"");
        return 0;
    }
    CString strSql;
    try {
        const CString& strCode = arrFunc[0];
        CppSQLite3Statement statement;
        if (db.execScalar(u"select count(*) from Func where FuncCode=?", strCode) > 0) {
            // IsApply (13) and IsUse (14) are the user's choices and survive a refresh.
            strSql = u"update Func set FuncId=?, FuncName=?, FuncType=?, \"Desc\"=?, SmallIcon=?, "
                     u"BigIcon=?, FuncStyle=?, FuncURL=?, Width=?, Height=?, ResCode=?, "
                     u"IsNormal=?, IsNetStore=?, OrderNo=?, Price=?, ReleaseDate=?, StartDate=?, "
                     u"ExpireDate=?, LimitVersion=?, IsRecommend=?, TotalUsers=?, "
                     u"TotalComments=?, Rating=?, Version=?, Remark=? where FuncCode=?";
            statement = db.compileStatement(strSql);
            int param = 1;
            statement.bind(param++, arrFunc[27]);
            for (int field = 1; field <= 26; ++field) {
                if (field != 13 && field != 14) {
                    statement.bind(param++, arrFunc[field]);
                }
            }
            statement.bind(param, strCode);
        } else {
            strSql = u"insert into Func (FuncCode, FuncName, FuncType, \"Desc\", SmallIcon, "
                     u"BigIcon, FuncStyle, FuncURL, Width, Height, ResCode, IsNormal, IsNetStore, "
                     u"IsApply, IsUse, OrderNo, Price, ReleaseDate, StartDate, ExpireDate, "
                     u"LimitVersion, IsRecommend, TotalUsers, TotalComments, Rating, Version, "
                     u"Remark, FuncId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            statement = db.compileStatement(strSql);
            for (int field = 0; field < kFuncRecordFields; ++field) {
                statement.bind(field + 1, arrFunc[field]);
            }
        }
        statement.execDML();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u" UpdateFun() Err%s;\r\n%s", e.errorMessage(), strSql);
        return 0;
    }
}

CppSQLite3Query CSysBLL::GetTop10SearchHistory(CppSQLite3DB& db, CString strText, int& iTotal) {
    try {
        const CString strPattern = ContainsPattern(strText);
        iTotal =
            db.execScalar(u"select count(*) from SearchHistory where Keyword like ?", strPattern);
        return db.execQuery(
            u"select * from SearchHistory where Keyword like ? order by Hits desc limit 10",
            strPattern);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetTop10SearchHistory Err:%s", e.errorMessage());
        AfxMessageBox(e.errorMessage(), MB_OK);
        return CppSQLite3Query();
    }
}

int CSysBLL::SaveSearchHistory(CppSQLite3DB& db, CString strKeyword) {
    if (strKeyword.IsEmpty()) {
        return 0;
    }
    try {
        if (db.execScalar(u"select count(*) from SearchHistory where Keyword=?", strKeyword) > 0) {
            db.execDML(u"update SearchHistory set Hits=ifnull(Hits, 0)+1 where Keyword=?",
                       strKeyword);
        } else {
            db.execDML(u"insert into SearchHistory (Keyword, Hits) values (?, 1)", strKeyword);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"SaveSearchHistory Err:%s", e.errorMessage());
        AfxMessageBox(e.errorMessage(), MB_OK);
    }
    return 0;
}

CString CSysBLL::GetUserEmotion(CppSQLite3DB& db, CString strUser) {
    CppSQLite3Query query = db.execQuery(u"select Emotion from User where UserName=?", strUser);
    if (query.eof()) {
        return CString();
    }
    const CString strEmotion(query.getStringField(0));
    return strEmotion.IsEmpty() ? CString(kEmotionPrompt) : strEmotion;
}

void CSysBLL::SaveUserEmotion(CppSQLite3DB& db, CString strUser, CString strEmotion) {
    if (strEmotion == kEmotionPrompt) {
        return;
    }
    db.execDML(u"update User set Emotion=? where UserName=?", strEmotion, strUser);
}

CString CSysBLL::GetHeadPic(CppSQLite3DB& db, CString strUser) {
    CppSQLite3Query query = db.execQuery(u"select HeadPic from User where UserName=?", strUser);
    if (query.eof()) {
        return CString();
    }
    CString strPic(query.getStringField(0));
    const int iSkin = strPic.Find(u"skin");
    if (iSkin >= 0) {
        strPic = strPic.Mid(iSkin);
    }
    CString strFolder;
    GetCurrentDirectoryW(strFolder);
    return strFolder + strPic;
}

void CSysBLL::SaveHeadPic(CppSQLite3DB& db, CString strUser, CString strPath) {
    if (strPath.IsEmpty()) {
        return;
    }
    CString strFolder;
    GetCurrentDirectoryW(strFolder);
    if (!strFolder.IsEmpty()) {
        strPath.Replace(strFolder.GetString(), u"");
    }
    db.execDML(u"update User set HeadPic=? where UserName=?", strPath, strUser);
}

CString CSysBLL::GetSMSSign(CppSQLite3DB& db) {
    try {
        CppSQLite3Query query = db.execQuery(u"select Field4, CompanyName from SystemInfo");
        if (query.eof()) {
            return CString();
        }
        const CString strSign(query.getStringField(0));
        return strSign.IsEmpty() ? CString(query.getStringField(1)) : strSign;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetSMSSign Err:%s", e.errorMessage());
        return CString();
    }
}

void CSysBLL::SaveSMSSign(CppSQLite3DB& db, CString strSign) {
    SaveSystemInfoText(db, u"update SystemInfo set Field4=?", u"SaveSMSSign", strSign);
}

CString CSysBLL::GetKuaipanAccount(CppSQLite3DB& db) {
    return FirstSystemInfoText(db, u"select Field5 from SystemInfo", u"GetKuaipanAccount");
}

void CSysBLL::SaveKuaipanAccount(CppSQLite3DB& db, CString strAccount) {
    // Stored as it is: the value is bound, and a cleaned account would no longer log in.
    try {
        db.execDML(u"update SystemInfo set Field5=?", strAccount);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s Err:%s", u"SaveKuaipanAccount", e.errorMessage());
    }
}
