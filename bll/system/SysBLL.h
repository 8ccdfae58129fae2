#pragma once

#include "AcctiveNoteInfo.h"
#include "COleDateTime.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTime.h"
#include "CppSQLite3.h"

#include <functional>
#include <string>

// System service: settings, the system record, bill numbering, users and permissions, and
// the text, date and number helpers. Stateless: callers build one on the stack (or hold
// one) and pass their own open connection to the members that need one.
//
// Sources: SysBLL.cpp (database members), SysBLLText.cpp (cleaning, codes, money words,
// splitting, program folder), SysBLLDate.cpp (date texts), SysBLLPinyin.cpp (search codes),
// SysBLLSettings.cpp (system record, settings, bill numbering), SysBLLUsers.cpp (users,
// login, permissions, the web-service account), SysBLLUsage.cpp (usage log, shop summary),
// SysBLLExtensions.cpp (extension functions, search history, moods, head pictures,
// signature, cloud account), SysBLLDeleteChecks.cpp (partner delete checks),
// SysBLLReminders.cpp (memos and reminders), SysBLLIndustry.cpp (industry and chosen types),
// SysBLLPrintSetup.cpp (note types, page setup, print fields).
class CSysBLL {
public:
    CSysBLL() = default;
    virtual ~CSysBLL() = default;

    // ---- Text, date and number helpers (no database, no log, no exceptions) ----

    // Cleans a text in place before it is stored or compared: trims it, drops ideographic
    // spaces and replaces the characters that SQL texts and our list formats trip over.
    static void GetSafeString(CString& value);

    // Now in local time, "%Y-%m-%d %H:%M:%S" and "%Y-%m-%d".
    CString GetTimeNowLong() const;
    CString GetTimeNowShort() const;
    // "1970-01-01": the lower bound of a date range that means "since the first record".
    CString GetSysStartDate() const;

    // "%d-%02d-%02d" of the local date; an invalid value gives today's date.
    CString CTime2CString(CTime time) const;
    // "year-month-day[anything]" to 00:00:00 local time, the year clamped to 1970..2038.
    CTime CString2CTime(const CString& date) const;
    CString COleDateTime2CString(const COleDateTime& date) const;
    // As CString2CTime, without the year clamp.
    COleDateTime CString2COleDateTime(const CString& date) const;
    // "year-month-day hour:minute": the date from the first 10 characters, the time from
    // the last 5.
    CTime CString2LongCTime(const CString& dateTime) const;
    // "%Y-%m-%d %H:%M".
    CString LongCTime2CString(CTime time) const;
    // Days of the value's month, with the Gregorian leap years.
    int GetMonthDays(CTime time) const;

    // Pinyin initials (search code) of a text: ASCII is copied, each Chinese character
    // gives its upper-case initial, any other character a space. 1 when the text starts
    // with an ASCII character, 0 when it starts otherwise or is empty.
    int GetFirstPY(const std::string& gbkText, std::string& initials) const;
    int GetFirstPY(const std::u16string& text, std::u16string& initials) const;
    // Always 1.
    int GetFirstPY(const CString& text, CString& initials) const;
    // One letter per character from the character lists alone; a space for every character
    // they lack (ASCII included).
    CString GetFirstLetter(const CString& text) const;

    // The next code of a numbered series (SP0009 -> SP0010, A99 -> A100); empty when the
    // code does not end in digits.
    CString GetNewCode(const CString& code) const;
    // An amount in yuan in capital money words (10.5 -> 壹拾元零伍角).
    CString Double2RMB(double amount) const;
    // Splits at every separator; n separators give n + 1 parts, empty ones included.
    int splitString(const CString& text, char separator, CStringArray& parts) const;
    // The program folder, with its trailing separator.
    void GetCurrentDirectoryW(CString& folder) const;

    // ---- System record, settings and bill numbering (SysBLLSettings.cpp) ----
    // Every member takes the caller's open connection to the account set; none opens a
    // transaction. Values enter the statements as bound parameters.

    // The named column of the first SystemInfo row; empty when there is no row, and on a
    // database error or a name that is none of the table's columns (logged).
    CString GetSystemInfo(CppSQLite3DB& db, CString strColumn);
    // Sets the column of every row to the value (both cleaned first): 1; 0 for an empty
    // column name; -1 on a database error or a name that is none of the table's columns
    // (logged).
    int SaveSystemInfo(CppSQLite3DB& db, CString strColumn, CString strValue);
    // Version of the first row; "1.0.0.1" when the table has no row. Throws on a database
    // error.
    CString GetAppVersion(CppSQLite3DB& db);
    // Sets Version of every row; the rows changed. Throws on a database error.
    int SaveNewAppVersion(CppSQLite3DB& db, CString strVersion);
    // The install identifier; a missing or foreign one is replaced by a new one made from
    // the system's secure random source, with "-" and the suffix (at most 10 characters)
    // when the suffix is not empty. Once made it stays. Throws on a database error.
    void GetUserGUID(CppSQLite3DB& db, CString& strGUID, CString strSuffix);
    void SetUserGUID(CppSQLite3DB& db, CString& strGUID);
    // Adds the hours, with two decimals, to TotalHour; failures are logged.
    void AddUsedHour(CppSQLite3DB& db, double dHours);
    // TotalHour of the first row; 0 without a row, for NULL and on a failure (logged).
    double GetUsedHour(CppSQLite3DB& db);
    // Profile "Industry|SafeEmail|Contact|StoreAddress", operating mode and the chosen
    // product types joined by "-": 1; 0 without a row or on a database error (logged).
    int GetStoreInfo(CppSQLite3DB& db, CString& strStoreInfo, CString& strOperMode,
                     CString& strTypeNames);
    // The open result of "select * from SystemInfo"; a query without a result on a
    // database error (logged).
    CppSQLite3Query GetStoreInfo(CppSQLite3DB& db);
    // 1 when any purchase or sale bill has a discount rate below 1; 0 otherwise and on a
    // database error (logged).
    int IsUseDiscountRate(CppSQLite3DB& db);

    // Settings of table SysSetting, one row per key. The members below throw on a
    // database error.
    // The value of the key; "2" when it is missing.
    CString GetSysSetting(CppSQLite3DB& db, CString strKey);
    // The default when the key is missing or its value is NULL.
    int GetSysSettingForint(CppSQLite3DB& db, CString strKey, int iDefault);
    // The default when the key is missing; empty when its value is NULL.
    CString GetSysSettingForCString(CppSQLite3DB& db, CString strKey, CString strDefault);
    // Inserts the key or sets every row of it; the rows written.
    int UpdateSysSetting(CppSQLite3DB& db, CString strKey, CString strValue);
    // Whether the key has a row.
    bool HasSysSetting(CppSQLite3DB& db, CString strKey);
    // The value as an integer; a missing key is added with 0.
    int GetFunState(CppSQLite3DB& db, CString strKey);
    int SetFunState(CppSQLite3DB& db, CString strKey, int iState);
    // The sale bill kind offered by default (1 or 2): the stored one, or else the kind
    // with more bills, which is then stored.
    int GetSysSetting_SaleBillType(CppSQLite3DB& db);

    // The next code of a bill kind for the month of the date (prefix, yyyymm, "%04d"),
    // without taking it; adds the month's row when it is new. On a database error the
    // message goes through the message box and the code is empty.
    CString GetBillCode(CppSQLite3DB& db, CString strBillType, CString strBillDate);
    // Takes the number: the month's LastNO grows by 1; the rows changed (0 without a row).
    // Throws on a database error.
    int UpDateBillCode(CppSQLite3DB& db, CString strBillType, CString strBillDate);
    // Runs one statement: 1; 0 on a database error with the reason in strError.
    int ExecDML(CppSQLite3DB& db, CString strSql, CString& strError);

    // ---- Users, login and permission storage (SysBLLUsers.cpp) ----
    // Passwords are kept as salted hashes of the cleaned password (UserSecrets.h); a stored
    // value that is no hash is a clear password, accepted once by ValidateLogin and replaced
    // by its hash. No password, hash or sealed password is logged, shown or listed: the
    // Password column of every listed row reads as an empty text.

    // Every user (iAll non-zero) or the enabled ones, by ID. On a database error the
    // message box shows the message and the query holds no result.
    CppSQLite3Query GetLocalUsers(CppSQLite3DB& db, int iAll);
    // Login-box entries "name;;IsRemPwd" of the enabled users, by ID. Throws.
    void GetLocalUsers(CppSQLite3DB& db, CStringArray& arrEntries);
    // Name and password are cleaned. The first enabled user of that name whose password
    // verifies: ID and administrator flag out, IsRemPwd set to iRemember, a clear stored
    // password replaced by its hash. A database error while reading goes to the message
    // box (false); one in the final update reaches the caller.
    bool ValidateLogin(CppSQLite3DB& db, CString strName, CString strPassword, int& iUserID,
                       bool& bAdmin, int iRemember);
    // True when exactly one enabled user of that name has a password that verifies (the
    // lock screen, and the windows that ask for the current password). Message box on a
    // database error.
    bool ValidateLogin2(CppSQLite3DB& db, CString strName, CString strPassword);
    // Both cleaned; false when either is empty, when another user already has the new
    // name, when the cleaning would change the new name (it could never log in; logged), or
    // on a database error.
    bool ChangeUsername(CppSQLite3DB& db, CString strOldName, CString strNewName);
    // Both cleaned; stores the hash for every user of the name. False for an empty name, for
    // a password the cleaning would change (logged) or on a failure.
    bool ChangePassword(CppSQLite3DB& db, CString strName, CString strNewPassword);
    // True when no user has the name or the first one's password is empty. Throws.
    bool IsPwdEmpty(CppSQLite3DB& db, CString strName);
    // These throw on a database error.
    bool EnableUserItem(CppSQLite3DB& db, CString strName, bool bEnable);
    // False when the first user of the name is disabled, or when no user has the name.
    bool IsEnableUserItem(CppSQLite3DB& db, CString strName);
    bool DeleteUserItem(CppSQLite3DB& db, CString strName);
    // -2 when a user of that name exists; else the rows inserted (the name stored as given,
    // the password hashed); -1 on any failure, with its text. The login cleans name and
    // password (GetSafeString), so a name that is empty or that the cleaning would change,
    // and a password that the cleaning would change, are refused ("用户名不能为空！",
    // "用户名不能包含 ' , % ~ | ^ 或首尾空格！", "密码不能包含 ..."): such a user could never
    // log in.
    int AddUser(CppSQLite3DB& db, CString strName, CString strPassword, CString strSex,
                CString strTel, CString strEmail, CString& strError);
    int AddUser(CppSQLite3DB& db, CString strName, CString strPassword, CString strSex,
                CString strTel, CString strEmail);
    // -2 when another user has the name; else the rows changed; -1 on any failure, with its
    // text; the name is refused as in AddUser.
    int UpdateUserByID(CppSQLite3DB& db, CString strNewName, int iID, CString& strError);
    int UpdateUserByID(CppSQLite3DB& db, CString strNewName, int iID);
    int DeleteUserByID(CppSQLite3DB& db, int iID);
    int DisableUserByID(CppSQLite3DB& db, int iID, int iDisable);
    // Empty when there is none or on a failure.
    CString GetUserNameByID(CppSQLite3DB& db, int iID);
    // 1 when a purchase or sale bill bears the name, 0 when none does, -1 when the bills
    // cannot be read.
    int UserIsUsed(CppSQLite3DB& db, CString strName);

    // Permissions: the catalogue Resource, the granted codes UserResource and the
    // permission documents UserResourceNew.
    // Every item with IsOK (1 when the user holds it), by ResCode, Level, OrderID. Throws.
    CppSQLite3Query GetUserResc(CppSQLite3DB& db, CString strName);
    // As GetUserResc, each top-level item (OrderID read as -1) heading its children. Throws.
    CppSQLite3Query GetUserRescNew(CppSQLite3DB& db, CString strName);
    // The user's UserResource rows. Throws.
    CppSQLite3Query GetUserPriv(CppSQLite3DB& db, CString strName);
    // Children of the item of that ID (the top-level items for an ID below 1 or unknown),
    // with IsLeaf, by OrderID. Throws.
    CppSQLite3Query GetUserRescByPID(CppSQLite3DB& db, CString strName, int iParentID);
    // 1, or -1 on a failure (logged).
    int SetUserResc(CppSQLite3DB& db, CString strName, CString strCode, int iOn);
    int DelUserAllResc(CppSQLite3DB& db, CString strName);
    int SetUserAllResc(CppSQLite3DB& db, CString strName);
    // Number of top-level items; -1 on a failure.
    int GetRescTreeNum(CppSQLite3DB& db);
    // Empty when none or on a failure.
    CString GetResCode(CppSQLite3DB& db, CString strResName, int iID);
    CString GetResCodeByID(CppSQLite3DB& db, int iID);
    // 1 when the user holds the item named under the parent item, or when the catalogue
    // has no such item; 0 when not, and on a database error (logged).
    int HasPrivilege(CppSQLite3DB& db, CString strUser, CString strResName, CString strParentName);
    // Replaces the user's document as a whole: 1, or 0 on a failure (nothing changed).
    int InsertXmlToDataBase(CppSQLite3DB& db, CString strDocument, CString strUser);
    // Empty when none or on a failure.
    CString GetXmlFromDataBase(CppSQLite3DB& db, CString strUser);

    // Password recovery. Failures are logged.
    CString GetSafeEmail(CppSQLite3DB& db);
    void UpdateSafeEmail(CppSQLite3DB& db, CString strEmail);
    // 1 when the cleaned address is not empty and equals the stored one exactly, else 0.
    int ValidateSafeEmail(CppSQLite3DB& db, CString strEmail);
    // Fresh temporary passwords for every user not disabled or deleted, all or nothing:
    // sendMail gets the recovery text (per user: name, " 的密码是：", the password in double
    // quotes, CR LF) and returns whether the mail went out; only then are the hashes
    // stored. 1 sent and stored; 0 no such user (nothing sent); -1 not sent, or a failure
    // (logged): no password changed.
    int GetUserPsw(CppSQLite3DB& db, const std::function<bool(const CString&)>& sendMail);

    // The web-service account bound to a local key. Its password is sealed for the user
    // (UserSecrets.h) and only GetOnlineUserPassword opens it.
    // Inserts or updates the account of the local key: the rows written; -1 with the reason
    // in strError on a failure (logged without values).
    int SaveOnlineUser(CppSQLite3DB& db, CString strUserName, CString strPassword, CString strEmail,
                       CString strUserNumber, CString strLocUserID, CString strLocUserName,
                       CString& strError);
    // The first enabled account with a name (at most one row). Throws.
    CppSQLite3Query GetOnlineUser(CppSQLite3DB& db);
    // The enabled accounts with a name bound to the local key. Throws.
    CppSQLite3Query GetOnlineLocUser(CppSQLite3DB& db, CString strLocUserName);
    // The account's password in clear, for sending to the web service; empty when there is
    // none or it cannot be opened (logged).
    CString GetOnlineUserPassword(CppSQLite3DB& db, CString strUserName);
    // 1 when an enabled account with a name is bound to the local key, else 0 (also on a
    // database error, logged).
    int isRegisterBondLocal(CppSQLite3DB& db, CString strLocUserName);

    // ---- Usage log and shop summary (SysBLLUsage.cpp) ----
    // OperateInfo and StoreMgrInfo live in web.info: those members take the caller's
    // web.info connection; GetStoreMgrInfo reads the account set.

    // Counts one use of the function code in the current month ("yyyy/mm"); the rows
    // written. Throws on a database error.
    int AddOperateInfo(CppSQLite3DB& db, CString strFunNo);
    // The rows of the month; every row for an empty month. Throws.
    CppSQLite3Query QueryOperateInfo(CppSQLite3DB& db, CString strMonth);
    // Deletes the rows of the month (every row for an empty month); the rows deleted. Throws.
    int ClearOperateInfo(CppSQLite3DB& db, CString strMonth);
    // Every distinct month of use. Throws.
    void GetOperateInfoDateList(CppSQLite3DB& db, CStringArray& arrMonths);
    // The summary text of the day before the date; empty on a failure (logged).
    CString GetStoreMgrInfo(CppSQLite3DB& db, CString strDate);
    // 1 with the stored text and sent flag when the date has a summary; otherwise stores a
    // non-empty text (sent flag 0) and returns 0. Failures are logged.
    int AddStoreMgrInfo(CppSQLite3DB& db, CString strDate, CString& strText, int& iSend);
    // Failures are logged.
    void UpdateSendStatus(CppSQLite3DB& db, CString strDate, int iSend);

    // ---- Extension functions and other system records (SysBLLExtensions.cpp) ----
    // Every member takes the caller's connection to the account set.

    // The application centre (bCatalogue) or the function bar; a search text matches
    // FuncName or Desc. Throws.
    CppSQLite3Query GetFuncList(CppSQLite3DB& db, CString strPageKind, CString strSearch,
                                bool bCatalogue);
    // By FuncType, OrderNo. Throw.
    CppSQLite3Query GetFuncByName(CppSQLite3DB& db, CString strName);
    CppSQLite3Query GetFuncByCode(CppSQLite3DB& db, CString strCode);
    // -1 when no function has the code or on a database error (logged); else the rows set.
    int UpdateAppApply(CppSQLite3DB& db, CString strCode, int iValue);
    int UpdateAppUse(CppSQLite3DB& db, CString strCode, int iValue);
    // Stores one catalogue entry (28 texts, FuncCode first, FuncId last); a known code
    // keeps its IsApply and IsUse. 1, or 0 on a database error or a short record (logged).
    int UpdateFunc(CppSQLite3DB& db, CStringArray& arrFunc);

    // At most 10 keywords containing the text, most hits first; iTotal gets the number of
    // all of them. A database error goes to the message box (a query without a result).
    CppSQLite3Query GetTop10SearchHistory(CppSQLite3DB& db, CString strText, int& iTotal);
    // Counts one search of a non-empty keyword. Always 0; message box on a database error.
    int SaveSearchHistory(CppSQLite3DB& db, CString strKeyword);
    // The mood text; the prompt when it is empty; empty without such a user. Throws.
    CString GetUserEmotion(CppSQLite3DB& db, CString strUser);
    // Leaves the mood unchanged when the text is the prompt. Throws.
    void SaveUserEmotion(CppSQLite3DB& db, CString strUser, CString strEmotion);
    // The head picture under the current program folder; empty without such a user. Throws.
    CString GetHeadPic(CppSQLite3DB& db, CString strUser);
    // Stores a non-empty path without the program folder, so the program can move. Throws.
    void SaveHeadPic(CppSQLite3DB& db, CString strUser, CString strPath);
    // The SMS signature, else the shop name; empty on a failure (logged).
    CString GetSMSSign(CppSQLite3DB& db);
    // Cleaned and stored in every SystemInfo row; failures are logged.
    void SaveSMSSign(CppSQLite3DB& db, CString strSign);
    // The cloud-storage account name; empty when none or on a failure (logged).
    CString GetKuaipanAccount(CppSQLite3DB& db);
    void SaveKuaipanAccount(CppSQLite3DB& db, CString strAccount);

    // ---- Partner delete checks (SysBLLDeleteChecks.cpp) ----
    // The code and the text the partner page shows: 0 deletion refused (the partner has
    // business and an open balance or is disabled), 1 no business (confirm the deletion),
    // 2 business exists (offer to disable instead). Database errors pass to the caller, the
    // text unchanged.

    // Type 1 customer, 2 supplier, any other an other partner.
    int GetTipsMsgByCompanies(CppSQLite3DB& db, int iType, int iCompanyID, CString& strTips);
    int GetTipsByCust(CppSQLite3DB& db, int iCompanyID, CString& strTips);
    int GetTipsBySuply(CppSQLite3DB& db, int iCompanyID, CString& strTips);
    int GetTipsByOther(CppSQLite3DB& db, int iCompanyID, CString& strTips);

    // ---- Reminders (SysBLLReminders.cpp) ----
    // Memos over ActiveNotes of the account set. Repeating memos step by the calendar.

    // Inserts (id not in the table) or updates the memo, reopening it: the rows written, or
    // -1 with the reason in strError (logged).
    int SaveActiveNote(CppSQLite3DB& db, CAcctiveNoteInfo info, CString& strError);
    // The rows deleted, or -1 (logged).
    int DeleteActiveNote(CppSQLite3DB& db, int iID);
    // The memo row; an empty query on a failure (logged).
    CppSQLite3Query GetActiveNoteByID(CppSQLite3DB& db, int iID);
    // Toggles IsCancel: the rows changed, or -1 when there is no such memo or on a failure.
    int UpdateIsCancelActiveNote(CppSQLite3DB& db, int iID);
    // The user's memos of the day (of the month) of the date text, by time, with the count.
    CppSQLite3Query GetActiveNotesByDate(CppSQLite3DB& db, CString strDate, CString strUser,
                                         long& lCount);
    CppSQLite3Query GetCurMonthActiveNotes(CppSQLite3DB& db, CString strDate, CString strUser,
                                           long& lCount);
    // The user's open memos up to the end of today, by time.
    CppSQLite3Query GetActiveNotes(CppSQLite3DB& db, CString strUser, CTime tmNow);
    // The due reminders as "id~content~now": their number (0 on a failure, logged).
    int GetActiveNotes(CppSQLite3DB& db, CString strUser, CTime tmNow, CStringArray& arrNotes);
    // Closes one occurrence and saves the next of a repeating memo: 1; 0 without such a
    // memo; -1 for an unknown frequency or on a failure (logged).
    int IgnoreActiveNoteByID(CppSQLite3DB& db, int iID);
    int ReadActiveNoteByID(CppSQLite3DB& db, int iID);
    // Every due reminder in turn, stopping at the first failure: the last result, 0 when
    // nothing was due.
    int IgnoreAllActiveNote(CppSQLite3DB& db, CTime tmNow, CString strUser);
    int ReadAllActiveNote(CppSQLite3DB& db, CTime tmNow, CString strUser);
    // The occurrence after the time: a day or a week later at the same clock time, or the
    // same day of the next month (its last day when that month is shorter).
    CTime NextActiveNoteTime(CTime time, int iFrequency) const;

    // ---- Industry selection and chosen product types (SysBLLIndustry.cpp) ----
    // Database errors pass to the caller except in DeleteIndustryType.

    bool IsSelectIndustry(CppSQLite3DB& db);
    // The rows inserted (no system record yet) or changed.
    int SaveIndustryInfo(CppSQLite3DB& db, CString strIndustry, CString strUnused,
                         CString strOperMode, CString strCompanyName, CString strDownFlag,
                         CString strAddress, CString strContact);
    // 1 when added, 0 when the pair was listed.
    int SaveSysProdInfo(CppSQLite3DB& db, CString strIndustry, CString strTypeName);
    int UpdateSysProdNetPriceDate(CppSQLite3DB& db, CString strIndustry, CString strTypeName,
                                  CString strDate);
    // An empty date marks the type loaded; otherwise sets its price date.
    int UpDateSysProdTypeFlag(CppSQLite3DB& db, CString strTypeName, CString strDate);
    // The chosen types of the current industry whose products are not loaded yet.
    void GetIndustryInfo(CppSQLite3DB& db, CStringArray& arrTypes);
    CppSQLite3Query GetSysProdTypeInfo(CppSQLite3DB& db);
    // "Industry;TypeName;SearchCode;LastUpdateDate" per chosen type; their number.
    int GetUserSelProdTypeInfo(CppSQLite3DB& db, CStringArray& arrTypes);
    CppSQLite3Query GetSysIndustry(CppSQLite3DB& db);
    // The name itself when the catalogue lacks it.
    CString GetSearchCodeByName(CppSQLite3DB& db, CString strTypeName);
    // "http://<host>/qtv/<search code>.rar", the host from AWMain.ini [WEBSERVICE]
    // IndustryLibraryHost; empty while no host is set.
    CString GetIndustryURL(CppSQLite3DB& db, CString strTypeName);
    int GetIsIncludeNetProd(CppSQLite3DB& db);
    int UpdateIsIncludeNetProd(CppSQLite3DB& db, int iFlag);
    int UpdateSysDownLaodFlag(CppSQLite3DB& db, CString strFlag);
    // Deletes the library products of the industry's types not loaded yet: the count of the
    // last delete.
    int DeleteImportData(CppSQLite3DB& db, CString strIndustry);
    // Clears the industry, the library products and the chosen types: 1, or -1 (logged).
    int DeleteIndustryType(CppSQLite3DB& db);

    // ---- Note types, page setup and print-field queries (SysBLLPrintSetup.cpp) ----
    // Note types are addressed by FNoteTypeName, which equals the BillType of their staged
    // print rows.

    // The offered note types whose template is edited (edited non-zero) or shipped (0),
    // by FOrderNO; a query holding no statement on a database error (logged).
    CppSQLite3Query GetNoteInfo(CppSQLite3DB& db, int iEdited);
    // Sets FIsEdited of the rows of the type: the rows changed; -1 when no type has the
    // name, and on a database error (logged).
    int UpdateNote(CppSQLite3DB& db, CString strNoteType, int iEdited);
    // Stores the page setup of the type: the rows changed. Throws on a database error.
    int UpdatePrintSetup(CppSQLite3DB& db, CString strPrintSetup, int iEntrysPerNote,
                         CString strNoteType, int iLeft, int iTop, CString strOtherSet);
    // FPrintSetup, FEntrysPerNote, FLeft, FTop, OtherPrintSet. Throws on a database error.
    CppSQLite3Query GetPrintSetup(CppSQLite3DB& db, CString strNoteType);
    // True when a page setup is stored (the last row of the type has a non-empty
    // FPrintSetup); false without a row. Throws on a database error.
    bool ISPrintSetupNull(CppSQLite3DB& db, CString strNoteType);
    // The citations of the type by FID, their number in iCount. On a database error the
    // message goes to strErr and the query holds no statement.
    CppSQLite3Query AddKeyWords(CppSQLite3DB& db, CString strNoteType, int& iCount,
                                CString& strErr);
    // KeyWordValue, KeyWordType, FIsMoney, FCitationName of the staged field whose caption
    // is strCaption with or without a leading "@": from the designer's sample rows when
    // iSample is non-zero; only entry lEntryNo unless it is negative. On a database error
    // the message goes to strErr and the query holds no statement.
    CppSQLite3Query GetQueryData(CppSQLite3DB& db, CString strNoteType, CString strCaption,
                                 long lUnused, long lEntryNo, int iSample, CString& strErr);
    // Every staged field of the type at once, in staging order: EntryNo, KeyWordValue,
    // KeyWordType, FIsMoney, FCitationName, with the rows GetQueryData would give for some
    // caption and entry. On a database error the message goes to strErr and the query
    // holds no statement.
    CppSQLite3Query GetPrintValues(CppSQLite3DB& db, CString strNoteType, int iSample,
                                   CString& strErr);
    // Empties the print staging (SysPrintData), as the print window does when it closes:
    // the rows deleted, or -1 on a database error (logged).
    int DeletePrintData(CppSQLite3DB& db);

private:
    // The initial of a GB2312 level-1 zone-position code (1601..5589), by the boundaries of
    // that level's pinyin order.
    void FirstLetter(int code, std::string& letter) const;
    // The initial of the first character list that holds the character, or a space.
    char FirstLetter(const CString& character) const;
};
