#pragma once

// The member portal's account requests and the readers of its replies. No Qt.

#include "CString.h"
#include "WinTypes.h"

class CCommonTool;

// The text of the reply root's child status; "" when there is none. "0" is success.
CString ParseResponseStatus(const CString& reply);
// The text after name="<name>"> up to the next "<"; "" when the marker is missing or no
// "<" follows it.
CString ParseResponseAttr(const CString& reply, const CString& name);
// The getUserInfo document of the account (values escaped).
CString UserInfoDocument(const CString& account);
// The member's nick name, and its last login time into lastLoginTime, for status "0";
// otherwise "" and lastLoginTime unchanged. Synchronous: call it off the UI thread.
CString GetUserInfo(const CString& account, CString& lastLoginTime);
// The same through the tool's own request, which its stop ends, waiting at most timeout ms.
CString GetUserInfo(const CString& account, CString& lastLoginTime, CCommonTool& tool,
                    DWORD timeout);
