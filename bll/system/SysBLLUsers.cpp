// CSysBLL: local users and login, permission storage, password recovery and the bound
// web-service account. Passwords, hashes and sealed passwords never reach a log line, a
// message box or a listed row.

#include "FailWith.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include "MessageBox.h"
#include "SQLiteTransaction.h"
#include "SuperLog.h"
#include "UserSecrets.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// The format must hold exactly one text placeholder, which the message fills.
void LogFormatted(const char16_t* format, const CString& message) {
    CString line;
    line.Format(format, message);
    WriteLogLine(line);
}

// The login cleans name and password with GetSafeString: a text the cleaning would change
// could be stored but never typed back. The reason it is refused, or an empty text.
CString UserTextRefusal(const CString& text, const CString& what, bool allowEmpty) {
    // The check cleans a copy and compares it with the original, so the rules stay in
    // GetSafeString alone. A text of blanks cleans to nothing: it is reported as empty, or, where
    // empty is allowed, as containing forbidden characters, because it still differs from its
    // cleaned form.
    CString cleaned(text);
    CSysBLL::GetSafeString(cleaned);
    if (cleaned.IsEmpty() && !allowEmpty) {
        return what + u"不能为空！";
    }
    if (cleaned != text) {
        return what + u"不能包含 ' , % ~ | ^ 或首尾空格！";
    }
    return CString();
}

// No row gives an empty text, so callers cannot tell a missing row from an empty value.
CString ScalarText(CppSQLite3Statement& statement) {
    CppSQLite3Query query = statement.execQuery();
    return query.eof() ? CString() : CString(query.getStringField(0));
}

// Every column of the table in its order, the Password column read as an empty text, so
// that a listed row never carries a hash or a sealed password.
CString ColumnsWithoutPassword(CppSQLite3DB& db, const char16_t* table) {
    // The table name goes into the SQL as written, so it must be a fixed name from the code and
    // not user input.
    CString columns;
    CppSQLite3Query query =
        db.execQuery(CString(u"select name from pragma_table_info('") + table + u"')");
    for (; !query.eof(); query.nextRow()) {
        CString name(query.getStringField(0));
        // A double quote inside an identifier is written twice in SQL: a"b becomes "a""b".
        name.Replace(u"\"", u"\"\"");
        const CString quoted = u"\"" + name + u"\"";
        if (!columns.IsEmpty()) {
            columns += u", ";
        }
        // The replaced column keeps its name and position, so reading a row by name or by index
        // works as with the full table. The comparison ignores case because SQLite column names
        // do.
        columns += name.CompareNoCase(u"Password") == 0 ? u"'' as " + quoted : quoted;
    }
    if (columns.IsEmpty()) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, CString(u"no such table: ") + table);
    }
    return columns;
}

// One row of EnabledUsersNamed. The password is the stored form, to be checked with
// UserSecrets::VerifyPassword and not by comparing texts.
struct StoredUser {
    int id = 0;
    CString password;
};

// The enabled users of the name with their stored passwords, read whole.
std::vector<StoredUser> EnabledUsersNamed(CppSQLite3DB& db, const CString& strName) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select ID, Password from \"User\" where IsDisable=0 and UserName=? order by ID");
    // The rows are copied into the vector, so the caller verifies the passwords after this
    // statement is done.
    statement.bind(1, strName);
    std::vector<StoredUser> users;
    for (CppSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow()) {
        users.push_back({query.getIntField(0, 0), CString(query.getStringField(1))});
    }
    return users;
}

// Columns for a query that names Resource as r and binds the user name as parameter 1. IsOK is 1
// when UserResource holds a row for that user and code. A query that adds parameters must number
// them from ?2, as GetUserRescByPID does.
const char16_t* const kRescColumns =
    u"r.ID, r.ResCode, r.ResName, r.ParentResCode, r.Level, r.OrderID, r.Remark, "
    u"case when exists(select 1 from UserResource u where u.UserName=?1 and "
    u"u.ResCode=r.ResCode) then 1 else 0 end as IsOK";

} // namespace

// ---- Users and login ----

CppSQLite3Query CSysBLL::GetLocalUsers(CppSQLite3DB& db, int iAll) {
    // With iAll 0 only enabled users are listed, any other value lists disabled ones too. On a
    // database error the user sees the message and the caller gets a default-constructed query
    // without a result.
    try {
        CString sql = u"select " + ColumnsWithoutPassword(db, u"User") + u" from \"User\"";
        if (iAll == 0) {
            sql += u" where IsDisable=0";
        }
        sql += u" order by ID";
        return db.execQuery(sql);
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(e.errorMessage(), MB_OK);
        return CppSQLite3Query();
    }
}

// Each entry is the name, two semicolons and the IsRemPwd flag, such as "name;;1", so a reader has
// to split at ";;". Errors are not caught here, unlike in the overload that returns a query.
void CSysBLL::GetLocalUsers(CppSQLite3DB& db, CStringArray& arrEntries) {
    arrEntries.RemoveAll();
    CppSQLite3Query query =
        db.execQuery(u"select UserName, IsRemPwd from \"User\" where IsDisable=0 order by ID");
    for (; !query.eof(); query.nextRow()) {
        arrEntries.Add(CString(query.getStringField(0)) + u";;" + CString(query.getStringField(1)));
    }
}

// Tries the enabled users of the name in ID order and takes the first whose password verifies.
// iUserID and bAdmin are written only after a match, so after a false result they still hold what
// the caller put in. A successful login also writes to the user row: the remember flag and, if the
// stored password was still in clear, its hash.
bool CSysBLL::ValidateLogin(CppSQLite3DB& db, CString strName, CString strPassword, int& iUserID,
                            bool& bAdmin, int iRemember) {
    GetSafeString(strName);
    GetSafeString(strPassword);
    if (strName.IsEmpty()) {
        return false;
    }
    bool found = false;
    bool wasClear = false;
    int iID = 0;
    bool admin = false;
    try {
        CppSQLite3Statement statement = db.compileStatement(
            u"select * from \"User\" where IsDisable=0 and UserName=? order by ID");
        statement.bind(1, strName);
        for (CppSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow()) {
            if (!UserSecrets::VerifyPassword(CString(query.getStringField(u"Password")),
                                             strPassword, wasClear)) {
                // Several enabled users may share a name, so a wrong password for one row moves on
                // to the next instead of ending the login.
                continue;
            }
            found = true;
            iID = query.getIntField(u"ID", 0);
            // A failure to read IsAdmin, for example because the table has no such column, does
            // not stop the login: the user gets in without administrator rights.
            try {
                admin = query.getIntField(u"IsAdmin", 0) == 1;
            } catch (const CppSQLite3Exception&) {
                WriteLogLine(u"ValidateLogin(): q.getIntField(L'IsAdmin',0)异常. ");
                admin = false;
            }
            break;
        }
    } catch (const CppSQLite3Exception& e) {
        if (!found) {
            AfxMessageBox(e.errorMessage(), MB_OK);
            UserSecrets::WipeText(strPassword);
            return false;
        }
    }
    if (!found) {
        UserSecrets::WipeText(strPassword);
        return false;
    }
    iUserID = iID;
    bAdmin = admin;

    CString strHash;
    // The hash has to be made before strPassword is wiped. If hashing fails, wasClear is reset so
    // that the update below does not replace the stored password with an empty text; the login
    // itself still succeeds.
    if (wasClear && !UserSecrets::HashPassword(strPassword, strHash)) {
        WriteLogLine(u"ValidateLogin(): the password hash could not be made; the stored "
                     u"password stays until the next login");
        wasClear = false;
    }
    // Wiped before the database is written, because an exception from the update leaves the
    // function at once.
    UserSecrets::WipeText(strPassword);
    // A failure here reaches the caller.
    if (wasClear) {
        // Hash and remember flag are stored in one statement, so they change together. The row is
        // chosen by ID, which keeps other users of the same name untouched.
        CppSQLite3Statement update =
            db.compileStatement(u"update \"User\" set Password=?, IsRemPwd=? where ID=?");
        update.bind(1, strHash);
        update.bind(2, iRemember);
        update.bind(3, iID);
        update.execDML();
    } else {
        db.execDML(u"update \"User\" set IsRemPwd=? where ID=?", iRemember, iID);
    }
    return true;
}

// Checks a password without changing the user row. It succeeds only if exactly one enabled user of
// the name verifies: two users with the same name and password give 2 matches and are refused,
// while ValidateLogin would take the one with the lower ID.
bool CSysBLL::ValidateLogin2(CppSQLite3DB& db, CString strName, CString strPassword) {
    GetSafeString(strName);
    GetSafeString(strPassword);
    if (strName.IsEmpty()) {
        return false;
    }
    int matches = 0;
    try {
        for (const StoredUser& user : EnabledUsersNamed(db, strName)) {
            bool wasClear = false;
            if (UserSecrets::VerifyPassword(user.password, strPassword, wasClear)) {
                ++matches;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(e.errorMessage(), MB_OK);
        // Dropping the count makes a database error end as a refusal.
        matches = 0;
    }
    UserSecrets::WipeText(strPassword);
    return matches == 1;
}

// The new name must pass UserTextRefusal, while the old one is only cleaned. True means that the
// transaction was committed, not that a row carried the old name; false covers a refused or taken
// name as well as a database error.
bool CSysBLL::ChangeUsername(CppSQLite3DB& db, CString strOldName, CString strNewName) {
    const CString strRefused = UserTextRefusal(strNewName, u"用户名", false);
    if (!strRefused.IsEmpty()) {
        FailWith(strRefused);
        return false;
    }
    GetSafeString(strOldName);
    GetSafeString(strNewName);
    if (strOldName.IsEmpty() || strNewName.IsEmpty()) {
        return false;
    }
    try {
        // Two users of one name could no longer be told apart at login.
        CppSQLite3Statement taken =
            db.compileStatement(u"select count(*) from \"User\" where UserName=? and UserName<>?");
        // Rows that still carry the old name are left out of the count, so renaming a user to the
        // same name is not reported as taken.
        taken.bind(1, strNewName);
        taken.bind(2, strOldName);
        if (ScalarInt(taken) > 0) {
            return false;
        }
        // What belongs to the user follows the name: his bills keep him "used" (so he
        // cannot be deleted), his memos and rights stay his.
        CSQLiteTransaction transaction(db);
        // These tables refer to the user by name and not by ID, so they have to change within one
        // transaction. A further table that stores the user name in this way needs its place in
        // this list, or its rows stay with the old name.
        for (const char16_t* table : {u"\"User\"", u"PurBills", u"SaleBills", u"ActiveNotes",
                                      u"UserResource", u"UserResourceNew"}) {
            db.execDML(CString(u"update ") + table + u" set UserName=? where UserName=?",
                       strNewName, strOldName);
        }
        transaction.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        // The rename pages report the false result themselves.
        WriteLogFormat(u"CSysBLL::ChangeUsername: %s", e.errorMessage());
        return false;
    }
}

// An empty password is allowed and is hashed like any other, which is how IsPwdEmpty can recognise
// it later. The update goes by name and includes disabled users. The old password is not a
// parameter, and true does not tell whether a row was found.
bool CSysBLL::ChangePassword(CppSQLite3DB& db, CString strName, CString strNewPassword) {
    const CString strRefused = UserTextRefusal(strNewPassword, u"密码", true);
    if (!strRefused.IsEmpty()) {
        UserSecrets::WipeText(strNewPassword);
        FailWith(strRefused);
        return false;
    }
    GetSafeString(strName);
    GetSafeString(strNewPassword);
    if (strName.IsEmpty()) {
        UserSecrets::WipeText(strNewPassword);
        return false;
    }
    CString strHash;
    const bool hashed = UserSecrets::HashPassword(strNewPassword, strHash);
    // Wiped before the result is looked at, so the failed and the successful path both go on
    // without the clear text.
    UserSecrets::WipeText(strNewPassword);
    if (!hashed) {
        return false;
    }
    try {
        db.execDML(u"update \"User\" set Password=? where UserName=?", strHash, strName);
        return true;
    } catch (const CppSQLite3Exception&) {
        // As ChangeUsername: the false result is the report.
        return false;
    }
}

// The stored text does not show whether the password is empty, so an empty password is verified
// against it. An unknown name counts as empty. If several users share the name, the lowest ID
// decides, disabled or not.
bool CSysBLL::IsPwdEmpty(CppSQLite3DB& db, CString strName) {
    CppSQLite3Query query = db.execQuery(
        u"select Password from \"User\" where UserName=? order by ID limit 1", strName);
    if (query.eof()) {
        return true;
    }
    bool wasClear = false;
    return UserSecrets::VerifyPassword(CString(query.getStringField(0)), CString(), wasClear);
}

// The column has the opposite sense of the parameter: enabling writes 0. SQLite counts matched
// rows even if the value stays the same, so enabling an enabled user returns true, and false means
// that the name is unknown.
bool CSysBLL::EnableUserItem(CppSQLite3DB& db, CString strName, bool bEnable) {
    CppSQLite3Statement statement =
        db.compileStatement(u"update \"User\" set IsDisable=? where UserName=?");
    statement.bind(1, bEnable ? 0 : 1);
    statement.bind(2, strName);
    return statement.execDML() > 0;
}

// An unknown name is reported as not enabled. A null IsDisable is read as 0 and counts as enabled.
bool CSysBLL::IsEnableUserItem(CppSQLite3DB& db, CString strName) {
    CppSQLite3Query query = db.execQuery(
        u"select IsDisable from \"User\" where UserName=? order by ID limit 1", strName);
    return !query.eof() && query.getIntField(0, 0) != 1;
}

// Removes only rows of the User table and does not look at bills itself; UserIsUsed answers that
// question beforehand. False means that no user had the name.
bool CSysBLL::DeleteUserItem(CppSQLite3DB& db, CString strName) {
    CppSQLite3Statement statement = db.compileStatement(u"delete from \"User\" where UserName=?");
    statement.bind(1, strName);
    return statement.execDML() > 0;
}

// For callers that need only the result code: the text of a refusal or error is dropped.
int CSysBLL::AddUser(CppSQLite3DB& db, CString strName, CString strPassword, CString strSex,
                     CString strTel, CString strEmail) {
    CString strError;
    return AddUser(db, strName, strPassword, strSex, strTel, strEmail, strError);
}

// Returns the number of rows inserted, -2 if the name exists, or the failure result with the
// reason in strError. Name and password are tested but not cleaned: a text that passes
// UserTextRefusal is already equal to its cleaned form.
int CSysBLL::AddUser(CppSQLite3DB& db, CString strName, CString strPassword, CString strSex,
                     CString strTel, CString strEmail, CString& strError) {
    CString strRefused = UserTextRefusal(strName, u"用户名", false);
    if (strRefused.IsEmpty()) {
        strRefused = UserTextRefusal(strPassword, u"密码", true);
    }
    if (!strRefused.IsEmpty()) {
        UserSecrets::WipeText(strPassword);
        return FailWith(strRefused, strError);
    }
    try {
        // Disabled users are counted too, so their names stay taken.
        CppSQLite3Statement exists =
            db.compileStatement(u"select count(*) from \"User\" where UserName=?");
        exists.bind(1, strName);
        if (ScalarInt(exists) > 0) {
            UserSecrets::WipeText(strPassword);
            return -2;
        }
        CString strHash;
        const bool hashed = UserSecrets::HashPassword(strPassword, strHash);
        UserSecrets::WipeText(strPassword);
        if (!hashed) {
            return FailWith(u"密码无法保存！", strError);
        }
        // Birthday, Emotion and HeadPic are stored as empty texts instead of null. Columns not
        // listed, such as IsDisable and IsAdmin, take the defaults of the table.
        return db.execDML(
            u"insert into \"User\" (UserName, Password, Sex, Birthday, Tel, Email, Emotion, "
            u"HeadPic, CreateDate) values (?, ?, ?, '', ?, ?, '', '', ?)",
            strName, strHash, strSex, strTel, strEmail, CTime2CString(CTime::GetCurrentTime()));
    } catch (const std::exception& e) {
        // Needed for an exception raised before the wipe in the try block, for example by the
        // query for an existing name.
        UserSecrets::WipeText(strPassword);
        // -1 with the text is the report; the user page shows it.
        return FailWith(u"CSysBLL::AddUser: " + CString::FromUtf8(e.what()), strError);
    }
}

int CSysBLL::UpdateUserByID(CppSQLite3DB& db, CString strNewName, int iID) {
    CString strError;
    return UpdateUserByID(db, strNewName, iID, strError);
}

// Changes the name in the User row alone, whereas ChangeUsername also carries bills, notes and
// rights over to the new name. Returns 0 if the ID does not exist and -2 if another user has the
// name.
int CSysBLL::UpdateUserByID(CppSQLite3DB& db, CString strNewName, int iID, CString& strError) {
    const CString strRefused = UserTextRefusal(strNewName, u"用户名", false);
    if (!strRefused.IsEmpty()) {
        return FailWith(strRefused, strError);
    }
    try {
        // The user's own row is excluded by ID, so saving an unchanged name passes.
        CppSQLite3Statement taken =
            db.compileStatement(u"select count(*) from \"User\" where UserName=? and ID<>?");
        taken.bind(1, strNewName);
        taken.bind(2, iID);
        if (ScalarInt(taken) > 0) {
            return -2;
        }
        return db.execDML(u"update \"User\" set UserName=? where ID=?", strNewName, iID);
    } catch (const std::exception& e) {
        return FailWith(u"CSysBLL::UpdateUserByID: " + CString::FromUtf8(e.what()), strError);
    }
}

// Returns the number of rows deleted, so 0 means an unknown ID; -1 is reserved for a database
// error.
int CSysBLL::DeleteUserByID(CppSQLite3DB& db, int iID) {
    try {
        return db.execDML(u"delete from \"User\" where ID=?", iID);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::DeleteUserByID: %s", e.what());
        return -1;
    }
}

// iDisable is stored as given: 1 disables and 0 enables, the reverse of the flag of
// EnableUserItem. The login queries accept only 0.
int CSysBLL::DisableUserByID(CppSQLite3DB& db, int iID, int iDisable) {
    try {
        return db.execDML(u"update \"User\" set IsDisable=? where ID=?", iDisable, iID);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::DisableUserByID: %s", e.what());
        return -1;
    }
}

// An empty text stands for an unknown ID as well as for a failed query; only the failure leaves a
// log line.
CString CSysBLL::GetUserNameByID(CppSQLite3DB& db, int iID) {
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select UserName from \"User\" where ID=?");
        statement.bind(1, iID);
        return ScalarText(statement);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::GetUserNameByID: %s", e.what());
        return CString();
    }
}

// A user counts as used once a purchase or sale bill carries the name. The numbered parameter ?1
// stands in both subqueries, so a single bind serves them.
int CSysBLL::UserIsUsed(CppSQLite3DB& db, CString strName) {
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select exists(select 1 from PurBills where UserName=?1) or "
                                u"exists(select 1 from SaleBills where UserName=?1)");
        statement.bind(1, strName);
        return ScalarInt(statement) != 0 ? 1 : 0;
    } catch (const std::exception& e) {
        // Unknown is not unused: the delete page refuses on -1.
        WriteLogFormat(u"CSysBLL::UserIsUsed: %s", e.what());
        return -1;
    }
}

// ---- Permissions ----

CppSQLite3Query CSysBLL::GetUserResc(CppSQLite3DB& db, CString strName) {
    // Lists the whole Resource catalogue, not just what the user holds; the rights show in IsOK.
    // The name is bound to the ?1 inside kRescColumns.
    return db.execQuery(CString(u"select ") + kRescColumns +
                            u" from Resource r order by r.ResCode, r.Level, r.OrderID",
                        strName);
}

// The first sort key is an item's own code at the top level and the parent's code below it. A
// top-level item with code A and its child with parent A both get the key A and so stay together;
// Level and then OrderID order them within the group.
CppSQLite3Query CSysBLL::GetUserRescNew(CppSQLite3DB& db, CString strName) {
    // A top-level item counts as OrderID -1, so it heads the items of its group.
    return db.execQuery(
        u"select r.ID, r.ResCode, r.ResName, r.ParentResCode, r.Level, "
        u"case when ifnull(r.ParentResCode, '')='' then -1 else r.OrderID end as OrderID, "
        u"r.Remark, case when exists(select 1 from UserResource u where u.UserName=?1 and "
        u"u.ResCode=r.ResCode) then 1 else 0 end as IsOK from Resource r order by "
        u"case when ifnull(r.ParentResCode, '')='' then r.ResCode else r.ParentResCode end, "
        u"r.Level, case when ifnull(r.ParentResCode, '')='' then -1 else r.OrderID end",
        strName);
}

// Returns only the rows granted to the user, without names or levels from the catalogue;
// GetUserResc gives those.
CppSQLite3Query CSysBLL::GetUserPriv(CppSQLite3DB& db, CString strName) {
    return db.execQuery(u"select * from UserResource where UserName=?", strName);
}

// Lists one level of the permission tree with the user's rights. A parent ID of 0 or less gives
// the top level, and so does an ID that is not in Resource, because hasParent then stays false.
CppSQLite3Query CSysBLL::GetUserRescByPID(CppSQLite3DB& db, CString strName, int iParentID) {
    bool hasParent = false;
    CString strParentCode;
    if (iParentID > 0) {
        CppSQLite3Query query = db.execQuery(u"select ResCode from Resource where ID=?", iParentID);
        if (!query.eof()) {
            hasParent = true;
            strParentCode = query.getStringField(0);
        }
    }
    CString sql = CString(u"select ") + kRescColumns + u", r.IsLeaf from Resource r where ";
    sql += hasParent ? u"r.ParentResCode=?2" : u"ifnull(r.ParentResCode, '')=''";
    sql += u" order by r.OrderID";
    CppSQLite3Statement statement = db.compileStatement(sql);
    statement.bind(1, strName);
    // The text contains ?2 only if there is a parent. SQLite rejects a bind to a parameter number
    // that the statement does not have, so the bind depends on the same flag.
    if (hasParent) {
        statement.bind(2, strParentCode);
    }
    return statement.execQuery();
}

// The old row is deleted in both cases: iOn 0 stops there, and any other value inserts it anew, so
// granting a right twice leaves one row. Returns 1 even if there was nothing to delete.
int CSysBLL::SetUserResc(CppSQLite3DB& db, CString strName, CString strCode, int iOn) {
    CString sql = u"delete from UserResource where UserName=? and ResCode=?";
    try {
        CppSQLite3Statement remove = db.compileStatement(sql);
        remove.bind(1, strName);
        remove.bind(2, strCode);
        remove.execDML();
        if (iOn != 0) {
            // sql is replaced before the statement is compiled, so that the handler below logs the
            // statement that failed. It holds placeholders and not the bound values.
            sql = u"insert into UserResource (UserName, ResCode) values (?, ?)";
            CppSQLite3Statement insert = db.compileStatement(sql);
            insert.bind(1, strName);
            insert.bind(2, strCode);
            insert.execDML();
        }
        return 1;
    } catch (const std::exception&) {
        WriteLogLine(u"SetUserRes error");
        WriteLogLine(sql);
        return -1;
    }
}

// Returns 1 also for a user without any rights; -1 means that the statement failed.
int CSysBLL::DelUserAllResc(CppSQLite3DB& db, CString strName) {
    try {
        db.execDML(u"delete from UserResource where UserName=?", strName);
        return 1;
    } catch (const std::exception&) {
        WriteLogLine(u"DelUserAllResc() error");
        return -1;
    }
}

// Grants every code of the catalogue. The old rights are removed first, since the insert does not
// look for existing rows and would otherwise double them. If that removal fails, nothing is
// inserted.
int CSysBLL::SetUserAllResc(CppSQLite3DB& db, CString strName) {
    if (DelUserAllResc(db, strName) != 1) {
        WriteLogLine(u"SetUserAllResc error");
        return -1;
    }
    try {
        db.execDML(u"insert into UserResource (UserName, ResCode) select ?, ResCode from Resource "
                   u"order by ID",
                   strName);
        return 1;
    } catch (const std::exception&) {
        WriteLogLine(u"SetUserAllResc error");
        return -1;
    }
}

// Counts the items without a parent, null or empty, which is the same condition GetUserRescByPID
// uses for its top level. -1 marks an error, as 0 is a valid count.
int CSysBLL::GetRescTreeNum(CppSQLite3DB& db) {
    try {
        return db.execScalar(
            u"select count(*) from Resource where ParentResCode is null or ParentResCode=''");
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::GetRescTreeNum: %s", e.what());
        return -1;
    }
}

// ID and name must both fit the same row, so an ID paired with an outdated name gives an empty
// text.
CString CSysBLL::GetResCode(CppSQLite3DB& db, CString strResName, int iID) {
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select ResCode from Resource where ID=? and ResName=?");
        statement.bind(1, iID);
        statement.bind(2, strResName);
        return ScalarText(statement);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::GetResCode: %s", e.what());
        return CString();
    }
}

// IDs of 0 or less are answered without a query; GetUserRescByPID likewise treats them as no
// parent.
CString CSysBLL::GetResCodeByID(CppSQLite3DB& db, int iID) {
    if (iID <= 0) {
        return CString();
    }
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select ResCode from Resource where ID=?");
        statement.bind(1, iID);
        return ScalarText(statement);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::GetResCodeByID: %s", e.what());
        return CString();
    }
}

// Works in two steps: the names of parent and item lead to a code, then the user's rights are
// searched for that code. The parent is needed because items under different parents may share a
// name; among equal names the lowest ID is used.
int CSysBLL::HasPrivilege(CppSQLite3DB& db, CString strUser, CString strResName,
                          CString strParentName) {
    try {
        CppSQLite3Statement item = db.compileStatement(
            u"select ResCode from Resource where ResName=? and ParentResCode=(select ResCode "
            u"from Resource where ResName=? order by ID limit 1) order by ID limit 1");
        item.bind(1, strResName);
        item.bind(2, strParentName);
        const CString strCode = ScalarText(item);
        // An item missing from the catalogue is not restricted.
        if (strCode.IsEmpty()) {
            return 1;
        }
        CppSQLite3Statement granted = db.compileStatement(
            u"select count(*) from UserResource where UserName=? and ResCode=?");
        granted.bind(1, strUser);
        granted.bind(2, strCode);
        return ScalarInt(granted) > 0 ? 1 : 0;
    } catch (const CppSQLite3Exception&) {
        // A failed query refuses the right, in contrast to an item that is simply not in the
        // catalogue.
        WriteLogLine(u"HasPrivilege()执行语句异常！");
        return 0;
    }
}

// Keeps one document for each user. The ResCode column of UserResourceNew holds the whole document
// here, not a single code as in UserResource. Returns 1 when stored and 0 on failure.
int CSysBLL::InsertXmlToDataBase(CppSQLite3DB& db, CString strDocument, CString strUser) {
    try {
        // Delete and insert together: a failed insert must not lose the old document.
        CSQLiteTransaction transaction(db);
        db.execDML(u"delete from UserResourceNew where UserName=?", strUser);
        db.execDML(u"insert into UserResourceNew (UserName, ResCode) values (?, ?)", strUser,
                   strDocument);
        transaction.commit();
        return 1;
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::InsertXmlToDataBase: %s", e.what());
        return 0;
    }
}

// Gives back what InsertXmlToDataBase stored. The text is empty if the user has no document or the
// read failed, and only the failure is logged.
CString CSysBLL::GetXmlFromDataBase(CppSQLite3DB& db, CString strUser) {
    try {
        CppSQLite3Statement statement = db.compileStatement(
            u"select ResCode from UserResourceNew where UserName=? order by rowid limit 1");
        statement.bind(1, strUser);
        return ScalarText(statement);
    } catch (const std::exception& e) {
        WriteLogFormat(u"CSysBLL::GetXmlFromDataBase: %s", e.what());
        return CString();
    }
}

// ---- Recovery address and passwords ----

CString CSysBLL::GetSafeEmail(CppSQLite3DB& db) {
    // The outer select gives one row even if SystemInfo is empty, so a missing row and a null
    // address both arrive as an empty text and not as an error.
    try {
        return db.execScalarStr(u"select ifnull((select SafeEmail from SystemInfo order by "
                                u"rowid limit 1), '')");
    } catch (const CppSQLite3Exception& e) {
        LogFormatted(u"GetSafeEmail Error:%s", e.errorMessage());
        return CString();
    }
}

// The address is cleaned in the same way as in ValidateSafeEmail; without that, an address
// containing a replaced character could not match later. The update does not insert, so it has no
// effect while SystemInfo has no row.
void CSysBLL::UpdateSafeEmail(CppSQLite3DB& db, CString strEmail) {
    GetSafeString(strEmail);
    try {
        db.execDML(u"update SystemInfo set SafeEmail=?", strEmail);
    } catch (const CppSQLite3Exception& e) {
        LogFormatted(u"UpdateSafeEmail Error:%s", e.errorMessage());
    }
}

int CSysBLL::ValidateSafeEmail(CppSQLite3DB& db, CString strEmail) {
    GetSafeString(strEmail);
    // Without this test an empty input would equal an address that was never set, and the check
    // would pass.
    if (strEmail.IsEmpty()) {
        return 0;
    }
    try {
        const CString strStored = db.execScalarStr(
            u"select ifnull((select SafeEmail from SystemInfo order by rowid limit 1), '')");
        return strStored == strEmail ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        LogFormatted(u"ValidateSafeEmail Error:%s", e.errorMessage());
        return 0;
    }
}

// Gives each active user a new temporary password, sends all of them in one text through sendMail
// and then stores the hashes. Returns 1 when mailed and stored, 0 when there is no active user,
// and -1 on failure.
int CSysBLL::GetUserPsw(CppSQLite3DB& db, const std::function<bool(const CString&)>& sendMail) {
    struct Issued {
        int id;
        CString hash;
    };
    // Only ID and hash are kept for the later update; the clear passwords are gathered in strText
    // for the mail.
    std::vector<Issued> issued;
    CString strText;
    try {
        // Null flags are read as 0 here, so a user whose IsDisable or IsDelete was not set gets a
        // password too.
        CppSQLite3Query query =
            db.execQuery(u"select ID, UserName from \"User\" where ifnull(IsDisable, 0)<>1 and "
                         u"ifnull(IsDelete, 0)<>1 order by ID");
        for (; !query.eof(); query.nextRow()) {
            CString strPassword = UserSecrets::NewTemporaryPassword();
            Issued user{query.getIntField(0, 0), CString()};
            // One failure ends the whole run. Nothing has been mailed or stored by then, so the
            // passwords already prepared for earlier users are dropped.
            if (strPassword.IsEmpty() || !UserSecrets::HashPassword(strPassword, user.hash)) {
                UserSecrets::WipeText(strPassword);
                UserSecrets::WipeText(strText);
                WriteLogLine(u"GetUserPsw Error:no temporary password could be made");
                return -1;
            }
            strText +=
                CString(query.getStringField(1)) + u" 的密码是：\"" + strPassword + u"\"\r\n";
            UserSecrets::WipeText(strPassword);
            issued.push_back(user);
        }
        // Closes the read before the mail is sent, so that no read lock stays on the database
        // during that time.
        query.finalize();
        if (issued.empty()) {
            return 0;
        }
        // The mail goes out before anything is stored, so a failed mail changes nothing
        // and no write lock is held while it is sent.
        const bool sent = sendMail(strText);
        UserSecrets::WipeText(strText);
        if (!sent) {
            return -1;
        }
        // One transaction covers all users: if a single update fails, none of the new passwords
        // takes effect.
        CSQLiteTransaction transaction(db);
        CppSQLite3Statement update =
            db.compileStatement(u"update \"User\" set Password=? where ID=?");
        // The statement is compiled once and run for each user; both parameters are bound anew
        // each time, so no value carries over from the user before.
        for (const Issued& user : issued) {
            update.bind(1, user.hash);
            update.bind(2, user.id);
            update.execDML();
        }
        transaction.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        UserSecrets::WipeText(strText);
        LogFormatted(u"GetUserPsw Error:%s", e.errorMessage());
        return -1;
    }
}

// ---- Web-service account ----

int CSysBLL::SaveOnlineUser(CppSQLite3DB& db, CString strUserName, CString strPassword,
                            CString strEmail, CString strUserNumber, CString strLocUserID,
                            CString strLocUserName, CString& strError) {
    // The password is sealed and not hashed, because GetOnlineUserPassword has to recover it.
    // Sealing comes before any database access, so a failure leaves the stored account as it was.
    CString strSealed;
    CString strReason;
    const bool sealed = UserSecrets::SealSecret(strPassword, strSealed, strReason);
    UserSecrets::WipeText(strPassword);
    if (!sealed) {
        strError = u"SaveOnlineUser: the password cannot be protected: " + strReason;
        WriteLogLine(strError);
        return -1;
    }
    // This count chooses between insert and update: 0 enabled accounts with a name for the local
    // user means insert. sql is reused for the statement that follows, so the handler can log the
    // one that was running.
    CString sql = u"select count(1) from OnlineUser where IsDisable=0 AND UserName <> '' And "
                  u"LocUserName=?";
    try {
        const CString strNow = GetTimeNowLong();
        if (db.execScalar(sql, strLocUserName) == 0) {
            // A new row gets the same time as creation and last update; the update further down
            // changes only LastUpdateDate.
            sql = u"insert into OnlineUser (UserName, Password, Email, UserNumber, LocUserID, "
                  u"LocUserName, CreateDate, LastUpdateDate) values (?, ?, ?, ?, ?, ?, ?, ?)";
            return db.execDML(sql, strUserName, strSealed, strEmail, strUserNumber, strLocUserID,
                              strLocUserName, strNow, strNow);
        }
        sql = u"update OnlineUser set Password=?, Email=?, UserNumber=?, LastUpdateDate=?, "
              u"UserName=? where LocUserName=?";
        return db.execDML(sql, strSealed, strEmail, strUserNumber, strNow, strUserName,
                          strLocUserName);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        // The logged statement shows question marks where the values go, so the sealed password is
        // not part of it.
        WriteLogLine(sql + u" " + e.errorMessage());
        return -1;
    }
}

// Returns at most one enabled account, whichever local user it belongs to. The Password column is
// blanked; GetOnlineUserPassword delivers the password.
CppSQLite3Query CSysBLL::GetOnlineUser(CppSQLite3DB& db) {
    return db.execQuery(u"select " + ColumnsWithoutPassword(db, u"OnlineUser") +
                        u" from OnlineUser where IsDisable=0 AND UserName <> '' limit 1");
}

// Uses the same conditions as isRegisterBondLocal and has no limit, so a caller should be ready
// for more than one row.
CppSQLite3Query CSysBLL::GetOnlineLocUser(CppSQLite3DB& db, CString strLocUserName) {
    return db.execQuery(u"select " + ColumnsWithoutPassword(db, u"OnlineUser") +
                            u" from OnlineUser where IsDisable=0 AND UserName <> '' And "
                            u"LocUserName=?",
                        strLocUserName);
}

// Looks up by the web-service name, not by the local user name. The result is the clear password,
// so the caller has to keep it out of logs and wipe it after use.
CString CSysBLL::GetOnlineUserPassword(CppSQLite3DB& db, CString strUserName) {
    CString strSealed;
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select Password from OnlineUser where UserName=? limit 1");
        statement.bind(1, strUserName);
        strSealed = ScalarText(statement);
    } catch (const CppSQLite3Exception& e) {
        LogFormatted(u"GetOnlineUserPassword Error:%s", e.errorMessage());
        return CString();
    }
    // An unknown account or one without a password ends here, without the log line that a failed
    // unsealing writes.
    if (strSealed.IsEmpty()) {
        return CString();
    }
    CString strPassword;
    CString strReason;
    // Only the reason goes to the log; the sealed text stays out of it.
    if (!UserSecrets::OpenSecret(strSealed, strPassword, strReason)) {
        WriteLogLine(u"GetOnlineUserPassword: " + strReason);
        return CString();
    }
    return strPassword;
}

// Applies the same conditions as the count in SaveOnlineUser, so 1 means that saving would update
// and not insert. A database error also gives 0, and only the log tells it from a user without an
// account.
int CSysBLL::isRegisterBondLocal(CppSQLite3DB& db, CString strLocUserName) {
    try {
        CppSQLite3Statement statement = db.compileStatement(
            u"select count(1) from OnlineUser where IsDisable=0 AND UserName <> '' And "
            u"LocUserName=?");
        statement.bind(1, strLocUserName);
        return ScalarInt(statement) > 0 ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return 0;
    }
}
