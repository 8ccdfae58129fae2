#pragma once

// The web SMS service of the portal: HTTPS form posts to "/api/portal.do?" of the API host,
// XML replies whose "returnCode" is "0" on success. No Qt. Neither the request bodies nor
// the passwords in them are ever logged.

#include "CString.h"

#include <string>

// The form bodies, every value UTF-8 and URL-encoded; built whole, whatever their length.
std::string BuildOpenCommServiceBody(const CString& userName, const CString& password);
std::string BuildSendSmsOpenBody(const CString& userName, const CString& password,
                                 const CString& mobiles, const CString& content);
std::string BuildQueryBalanceBody(const CString& userName);

// 1 when the service was opened for the account, else 0.
int OpenCommService(CString userName, CString password);
// 1 with outcome "OK" when the text went out to the numbers (joined by ","); else 0 with
// the returnCode as outcome (empty when the reply was empty or no XML).
int SendSmsOpen(CString userName, CString password, CString reserved, CString mobiles,
                CString content, CString& outcome);
// 1 with the amounts found (ACCOUNT_TYPE_DEPOSIT in deposit, any other kind in other);
// 0 with both untouched.
int GetAccountInfo(CString userName, float& deposit, float& other);
