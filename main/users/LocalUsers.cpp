#include "LocalUsers.h"

#include "LogLine.h"
#include "SysBLL.h"

bool ReadLocalUsers(CSysBLL& sysBll, CppSQLite3DB& db, bool all, std::vector<LocalUser>& users) {
    users.clear();
    try {
        CppSQLite3Query query = sysBll.GetLocalUsers(db, all ? 1 : 0);
        if (query.isNull()) {
            return false; // the service could not run the query and has said so
        }
        for (; !query.eof(); query.nextRow()) {
            LocalUser user;
            user.name = CString(query.getStringField(u"UserName"));
            user.id.Format(u"%d", query.getIntField(u"ID", 0));
            user.admin = query.getIntField(u"IsAdmin", 0) == 1;
            user.disabled = query.getIntField(u"IsDisable", 0) == 1;
            users.push_back(user);
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"ReadLocalUsers: %s", e.errorMessage());
        return false;
    }
}

const LocalUser* FindLocalUser(const std::vector<LocalUser>& users, const CString& name) {
    for (const LocalUser& user : users) {
        if (user.name == name) {
            return &user;
        }
    }
    return nullptr;
}
