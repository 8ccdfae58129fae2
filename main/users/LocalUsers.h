#pragma once

// The users of the account set as the user pages list them: name, ID, administrator and
// disabled flags, in ID order. No password is read: the listed rows carry none.

#include "CString.h"
#include "CppSQLite3.h"

#include <vector>

class CSysBLL;

struct LocalUser {
    CString name; // User.UserName as stored
    CString id;   // User.ID as decimal text
    bool admin = false;
    bool disabled = false;
};

// Every user (all) or the enabled ones. False when the list could not be read (the
// service has shown why); users then holds what was read before the failure.
bool ReadLocalUsers(CSysBLL& sysBll, CppSQLite3DB& db, bool all, std::vector<LocalUser>& users);

// The user of that stored name, or null.
const LocalUser* FindLocalUser(const std::vector<LocalUser>& users, const CString& name);
