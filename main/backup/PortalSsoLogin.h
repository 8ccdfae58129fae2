#pragma once

// The portal's single sign-on of a web-service (Ardnet) account: two HTTPS form posts,
// first to the sign-on host, then to the portal's API host. Blocks the caller; nothing of
// either body is logged. No Qt.

#include "CString.h"
#include "WinTypes.h"

// The first body: name, password and RelayState, each URL-encoded.
CString SsoLoginBody(const CString& name, const CString& password, const CString& relayState);
// host[:port] into its parts; the port 443 when none is given.
void SplitHostPort(const CString& hostPort, CString& host, int& port);

BOOL PortalSsoLogin(const CString& name, const CString& password, const CString& unused);
