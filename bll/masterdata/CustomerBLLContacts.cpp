// CCustomerBLL: contacts and contact groups of the address book.

#include "CustomerBLL.h"

#include "AccountBLL.h"
#include "FailWith.h"
#include "PurBLL.h"
#include "SQLiteTransaction.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <utility>
#include <vector>

namespace {

// Values of Companies.CompanyType. Types 1 and 2 are the trading partners, whose names
// UpdateContactByID checks through IsExisted; type 3 is a contact that belongs only to the address
// book. Some statements spell the numbers out, such as CompanyType=3 in AddContacts, so a changed
// value must be changed there as well.
constexpr int kCustomer = 1;
constexpr int kSupplier = 2;
constexpr int kPlainContact = 3;
// A Project.ProjectType, not a CompanyType. AddContactsGroup creates groups of this type only, and
// GetContactGroup returns nothing but this type when iAllKinds is 0.
constexpr int kUserGroup = 6;

// Every group statement also asks for an empty AccountType: type 4 is shared with items.
#define LUMARO_GROUP_ROW u"ProjectType in (4,5,6) and ifnull(AccountType,'')=''"

// The ValueText overloads format values for the log text only; the statements themselves bind
// their values.
CString ValueText(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}
CString ValueText(const CString& value) {
    return u"'" + value + u"'";
}

// Runs the statements of one member and remembers the last one with its values, for the
// failure line.
class ContactStatements {
public:
    // Keeps a reference, so the database object must outlive this recorder.
    explicit ContactStatements(CppSQLite3DB& db) : m_db(db) {}

    // The statement is noted before it runs, so that a throwing execDML leaves its own text behind
    // for FailureLine.
    template <typename... Values> int Exec(const CString& sql, const Values&... values) {
        Note(sql, values...);
        return m_db.execDML(sql, values...);
    }
    // The text stays in place while the caller steps through the rows, so an error in nextRow is
    // still logged against this query until the next statement or step is noted.
    template <typename... Values>
    CppSQLite3Query Query(const CString& sql, const Values&... values) {
        Note(sql, values...);
        return m_db.execQuery(sql, values...);
    }
    template <typename... Values> int Scalar(const CString& sql, const Values&... values) {
        Note(sql, values...);
        return m_db.execScalar(sql, values...);
    }
    // A step that is no single statement of this file (a call into another service).
    void NoteStep(const CString& text) { m_text = text; }

    // "<member>:<statement> [values]", the failure's log line.
    CString FailureLine(const char16_t* member) const {
        CString line;
        line.Format(u"%s:%s", CString(member), m_text);
        return line;
    }

private:
    template <typename... Values> void Note(const CString& sql, const Values&... values) {
        m_text = sql;
        // A statement without values gets no empty brackets. The fold puts the separator only
        // before the second and later values: the values Ann and 7 become "'Ann'" and then "'Ann',
        // 7", which is appended as " ['Ann', 7]".
        if constexpr (sizeof...(values) > 0) {
            CString list;
            ((list += (list.IsEmpty() ? u"" : u", ") + ValueText(values)), ...);
            m_text += u" [" + list + u"]";
        }
    }

    CppSQLite3DB& m_db;
    CString m_text;
};

// The delete check's "may go" answer (code 1): the partner has none of the business its
// kind counts.
bool MayDelete(ContactStatements& run, CppSQLite3DB& db, int iType, int iCompanyID) {
    // The check runs its own statements, so the step is noted by name; a database error thrown
    // from it is then not blamed on the previous statement. The tips text is dropped, and an
    // answer other than 1 counts as a refusal.
    run.NoteStep(u"GetTipsMsgByCompanies");
    CString tips;
    return CSysBLL().GetTipsMsgByCompanies(db, iType, iCompanyID, tips) == 1;
}

// GetFirstPY hands its result back through the second argument. The members here store it as the
// search code of a group and as the code of a contact.
CString Initials(const CString& name) {
    CString initials;
    CSysBLL().GetFirstPY(name, initials);
    return initials;
}

// Runs a member's statements; a database error is logged with the statement that was
// running and gives the member's failure value.
template <typename Result, typename Body>
Result Guarded(CppSQLite3DB& db, const char16_t* member, Result failure, Body body) {
    // Each call has its own recorder. When the body throws, its local objects, an open transaction
    // among them, are destroyed before the handler logs the line. Only database exceptions become
    // the failure value; others pass on to the caller.
    ContactStatements run(db);
    try {
        return body(run);
    } catch (const CppSQLite3Exception&) {
        FailWith(run.FailureLine(member));
        return failure;
    }
}

// Looks at all three group types, so a name held by a type 4 or 5 row also blocks a new user
// group. AddContactsGroup and UpdateContactsGroup rely on this to keep group names unique.
bool GroupExists(ContactStatements& run, const CString& strGroup) {
    return run.Scalar(u"select count(*) from Project where ProjectName=? and " LUMARO_GROUP_ROW,
                      strGroup) > 0;
}

} // namespace

// Runs two statements over one shared condition, so that lTotal and the returned rows follow the
// same filter. If the count fails, lTotal keeps the value the caller passed in.
CppSQLite3Query CCustomerBLL::GetContactsByGroup(CppSQLite3DB& db, CString strGroup, CString strKey,
                                                 long& lTotal) {
    return Guarded(db, u"GetContactsByGroup", CppSQLite3Query(), [&](ContactStatements& run) {
        const CString strPattern = u"%" + strKey + u"%";
        // An empty group or keyword switches its condition off through the bound value.
        const CString strWhere =
            u" from Companies where ifnull(ContactGroup,'')<>'' and (?='' or ContactGroup=?) "
            u"and IsSystem=0 and (?='' or SearchCode like ? or CompanyName like ? or Tel like ? "
            u"or Mobile like ?)";
        // Seven values for seven marks, in order: the group twice (empty test, comparison), the
        // keyword once (empty test), and the pattern for the four columns. The row query below
        // must bind the same list.
        lTotal = run.Scalar(u"select count(*)" + strWhere, strGroup, strGroup, strKey, strPattern,
                            strPattern, strPattern, strPattern);
        return run.Query(u"select *" + strWhere + u" order by CompanyType, CompanyID", strGroup,
                         strGroup, strKey, strPattern, strPattern, strPattern, strPattern);
    });
}

// A non-zero iAllKinds returns types 4, 5 and 6 in that order, each sorted by name; 0 leaves only
// type 6. An empty keyword matches every group.
CppSQLite3Query CCustomerBLL::GetContactGroup(CppSQLite3DB& db, CString strKey, int iAllKinds) {
    return Guarded(db, u"GetContactGroup", CppSQLite3Query(), [&](ContactStatements& run) {
        return run.Query(
            u"select * from Project "
            u"where"
            u" " LUMARO_GROUP_ROW u" and (?<>0 or ProjectType=6) and (?='' or ProjectName like ?) "
            u"order by ProjectType, ProjectName",
            iAllKinds, strKey, u"%" + strKey + u"%");
    });
}

CppSQLite3Query CCustomerBLL::GetContactsGroup(CppSQLite3DB& db, CString strGroup) {
    return Guarded(db, u"GetContactsGroup", CppSQLite3Query(), [&](ContactStatements& run) {
        return run.Query(u"select * from Project where ProjectName=? and " LUMARO_GROUP_ROW,
                         strGroup);
    });
}

// The selection lives in Companies.IsSelect, not in memory: UpdateIsSelectByID marks rows,
// GetContactsBySelect reads them, and marks left over from earlier use stay until this member
// resets them. Returns 0 even if nothing was marked.
int CCustomerBLL::ClearSelect(CppSQLite3DB& db) {
    return Guarded(db, u"ClearSelect", -1, [&](ContactStatements& run) {
        run.Exec(u"update Companies set IsSelect = 0 where IsSelect = 1;");
        return 0;
    });
}

// A marked row counts only while it has a contact group; ifnull makes a null group the same as an
// empty one.
CppSQLite3Query CCustomerBLL::GetContactsBySelect(CppSQLite3DB& db) {
    return Guarded(db, u"GetContactsBySelect", CppSQLite3Query(), [&](ContactStatements& run) {
        return run.Query(u"select * from Companies where  ifnull(ContactGroup,'') <> '' and "
                         u"IsSystem = 0 and IsSelect = 1 order by CompanyType");
    });
}

// An unknown iCompanyID changes no row and still returns 0; -1 means a database error only.
int CCustomerBLL::UpdateIsSelectByID(CppSQLite3DB& db, int iIsSelect, int iCompanyID) {
    return Guarded(db, u"UpdateIsSelectByID", -1, [&](ContactStatements& run) {
        run.Exec(u"update Companies set IsSelect=? where CompanyID=?", iIsSelect, iCompanyID);
        return 0;
    });
}

// Returns 1 for used, 0 for unused and -1 for a database error, so the result must not be tested
// as a plain bool. System, disabled and deleted rows do not count as use. An empty group asks
// whether any active partner or contact exists at all.
int CCustomerBLL::IsUseGroup(CppSQLite3DB& db, CString strGroup) {
    return Guarded(db, u"IsUseGroup", -1, [&](ContactStatements& run) {
        return run.Scalar(u"select count(*) from Companies where (?='' or ContactGroup=?) and "
                          u"IsSystem=0 and IsDisable=0 and IsDelete=0",
                          strGroup, strGroup) > 0
                   ? 1
                   : 0;
    });
}

// Returns 0 when added, 1 when the name already exists and -1 on failure. AddContacts and
// UpdateContactByID test for a negative result, so "exists" must stay non-negative. It opens no
// transaction of its own because those two call it inside theirs.
int CCustomerBLL::AddContactsGroup(CppSQLite3DB& db, CString strGroup) {
    return Guarded(db, u"AddContactsGroup", -1, [&](ContactStatements& run) {
        if (GroupExists(run, strGroup)) {
            return 1;
        }
        const CString strNow = CSysBLL().GetTimeNowLong();
        // The empty AccountType is what makes the new row a group: with another value
        // LUMARO_GROUP_ROW would not find it. One time value fills both date columns, so they
        // start out equal.
        run.Exec(u"insert into Project (ProjectName, ProjectType, AccountType, SearchCode, "
                 u"IsDisable, IsDelete, IsSystem, SyncState, UserID, UserName, CreateDate, "
                 u"LastUpdateDate) values (?, ?, '', ?, 0, 0, 0, 0, '', '', ?, ?)",
                 strGroup, kUserGroup, Initials(strGroup), strNow, strNow);
        return 0;
    });
}

// Returns 1 when the new name is taken, which includes renaming an existing group to its own name.
int CCustomerBLL::UpdateContactsGroup(CppSQLite3DB& db, CString strOldGroup, CString strNewGroup) {
    return Guarded(db, u"UpdateContactsGroup", -1, [&](ContactStatements& run) {
        if (GroupExists(run, strNewGroup)) {
            return 1;
        }
        // Contacts refer to their group by name, not by ID, so both tables must change together; a
        // rename of the Project row alone would leave its contacts pointing to a group that no
        // longer exists.
        CSQLiteTransaction transaction(db);
        run.Exec(u"update Project set ProjectName=? where ProjectName=? and " LUMARO_GROUP_ROW,
                 strNewGroup, strOldGroup);
        run.Exec(u"update Companies set ContactGroup=? where ContactGroup=?", strNewGroup,
                 strOldGroup);
        transaction.commit();
        return 0;
    });
}

// Removes the group row only. Contacts keep the name in ContactGroup, unlike with
// DeletGroupandContacts.
int CCustomerBLL::DeleteContactsGroup(CppSQLite3DB& db, CString strGroup) {
    return Guarded(db, u"DeleteContactsGroup", -1, [&](ContactStatements& run) {
        run.Exec(u"delete from Project where ProjectName=? and " LUMARO_GROUP_ROW, strGroup);
        return 0;
    });
}

// All or nothing: if a single member fails the delete check, the result is -2 and nothing is
// deleted. -1 is a database error.
int CCustomerBLL::DeletGroupandContacts(CppSQLite3DB& db, CString strGroup) {
    return Guarded(db, u"DeletGroupandContacts", -1, [&](ContactStatements& run) {
        // The members are read into a list first, so the query is closed before the checks run
        // further statements and before the deletes touch the same table.
        std::vector<std::pair<int, int>> members; // CompanyType, CompanyID
        for (CppSQLite3Query query = run.Query(u"select CompanyType, CompanyID from Companies "
                                               u"where ContactGroup=?",
                                               strGroup);
             !query.eof(); query.nextRow()) {
            members.emplace_back(query.getIntField(0, 0), query.getIntField(1, 0));
        }
        for (const auto& [iType, iCompanyID] : members) {
            if (!MayDelete(run, db, iType, iCompanyID)) {
                return -2;
            }
        }
        // Opened only after every check has passed, so a refusal has nothing to undo. The deletes
        // take members of every CompanyType, customers and suppliers included.
        CSQLiteTransaction transaction(db);
        run.Exec(u"delete from Project where ProjectName=? and " LUMARO_GROUP_ROW, strGroup);
        run.Exec(u"delete from Companies where ContactGroup=?", strGroup);
        transaction.commit();
        return 0;
    });
}

// Returns 0 when the contact was added, -1 on failure, and otherwise the CompanyID of the plain
// contact that already has this name in this group: if row 57 matches, the result is 57 and
// nothing is written. The new row's ID is not returned.
int CCustomerBLL::AddContacts(CppSQLite3DB& db, CString strGroup, CString strName,
                              CString strMobile) {
    return Guarded(db, u"AddContacts", -1, [&](ContactStatements& run) {
        {
            // The inner block closes this query before the transaction starts. With several
            // matches the lowest CompanyID is returned.
            CppSQLite3Query query = run.Query(u"select CompanyID from Companies where "
                                              u"CompanyType=3 and CompanyName=? and "
                                              u"ContactGroup=? order by CompanyID limit 1",
                                              strName, strGroup);
            if (!query.eof()) {
                return query.getIntField(0, 0);
            }
        }
        const CString strCode = Initials(strName);
        CSQLiteTransaction transaction(db);
        run.NoteStep(u"AddContactsGroup [" + ValueText(strGroup) + u"]");
        // An existing group gives 1 and passes. On -1 the member leaves without a commit, so the
        // contact is not stored without its group.
        if (AddContactsGroup(db, strGroup) < 0) {
            return -1;
        }
        run.Exec(u"insert into Companies (CompanyName, CompanyCode, SearchCode, CompanyType, "
                 u"Mobile, ContactGroup) values (?, ?, ?, ?, ?, ?)",
                 strName, strCode, strCode, kPlainContact, strMobile, strGroup);
        transaction.commit();
        return 0;
    });
}

// Returns 0 when changed, 1 when nothing was changed (unknown ID or name taken) and -1 on failure.
// Every return before the commit leaves the stored data as it was.
int CCustomerBLL::UpdateContactByID(CppSQLite3DB& db, CString strGroup, CString strName,
                                    CString strMobile, int iCompanyID) {
    return Guarded(db, u"UpdateContactByID", -1, [&](ContactStatements& run) {
        CSQLiteTransaction transaction(db);
        int iType = 0;
        {
            CppSQLite3Query query =
                run.Query(u"select CompanyType from Companies where CompanyID=?", iCompanyID);
            if (query.eof()) {
                // Nothing to change: not reported as a change.
                return 1;
            }
            iType = query.getIntField(0, 0);
        }
        CString strError;
        // Customers and suppliers must have a name unique among both kinds, whatever their group.
        // A plain contact skips this test and only has to be unique within its group.
        if (iType == kCustomer || iType == kSupplier) {
            run.NoteStep(u"IsExisted [" + ValueText(strName) + u", " + ValueText(iCompanyID) +
                         u"]");
            const bool bTaken = IsExisted(db, strName, iCompanyID, strError);
            // IsExisted answers false both for a free name and for a failed query; only the error
            // text tells them apart, so it is tested before bTaken.
            if (!strError.IsEmpty()) {
                FailWith(run.FailureLine(u"UpdateContactByID"));
                return -1;
            }
            if (bTaken) {
                return 1;
            }
        }
        // Any other row of the name in the group refuses, not only the first one.
        if (run.Scalar(u"select count(*) from Companies where CompanyName=? and "
                       u"ContactGroup=? and CompanyID<>?",
                       strName, strGroup, iCompanyID) > 0) {
            return 1;
        }
        const CString strCode = Initials(strName);
        // The group name decides the type: a plain contact put into 客户 (customers) becomes type 1,
        // into 供应商 (suppliers) type 2. Rows that already are type 1 or 2 keep their type in
        // whatever group they land.
        if (iType == kPlainContact && strGroup == u"客户") {
            iType = kCustomer;
        } else if (iType == kPlainContact && strGroup == u"供应商") {
            iType = kSupplier;
        }
        // The one phone number given is written to both Tel and Mobile.
        run.Exec(u"update Companies set ContactGroup=?, CompanyType=?, CompanyName=?, "
                 u"CompanyCode=?, Tel=?, Mobile=? where CompanyID=?",
                 strGroup, iType, strName, strCode, strMobile, strMobile, iCompanyID);
        // The price table keeps its own copy of name and code, which must follow the partner row.
        run.Exec(u"update CompPrice set CompanyName=?, CompanyCode=? where CompanyID=?", strName,
                 strCode, iCompanyID);
        run.NoteStep(u"AddContactsGroup [" + ValueText(strGroup) + u"]");
        if (AddContactsGroup(db, strGroup) < 0) {
            return -1;
        }
        // The copies in the documents, each checked: a failed copy undoes the change.
        const CString strCopy =
            u"UpdateBillComName [" + ValueText(iCompanyID) + u", " + ValueText(strName) + u"]";
        // Each comma expression notes the step before making the call, and && stops at the first
        // failure, so the log names the service that failed. If the stock copy fails for ID 7 and
        // the name Ann, the line reads "UpdateContactByID:CStocksBLL::UpdateBillComName [7,
        // 'Ann']" and the account copy is not tried.
        const bool bCopied =
            (run.NoteStep(u"CSaleBLL::" + strCopy),
             CSaleBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) >= 0) &&
            (run.NoteStep(u"CPurBLL::" + strCopy),
             CPurBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) >= 0) &&
            (run.NoteStep(u"CStocksBLL::" + strCopy),
             CStocksBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) >= 0) &&
            (run.NoteStep(u"CAccountBLL::" + strCopy),
             CAccountBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) >= 0);
        if (!bCopied) {
            FailWith(run.FailureLine(u"UpdateContactByID"));
            return -1;
        }
        transaction.commit();
        return 0;
    });
}
