#pragma once

// Settings of the cloud backup in AWMain.ini [WEBSERVICE], each with a default, so that
// nothing of the cloud service is built into the program and tests can point every host at
// 127.0.0.1. No Qt.

#include "CString.h"

namespace net_backup_settings {

// The cloud service's pages: home page, file page (the token follows its path), the user
// agreement.
CString HomePageUrl();
CString FilePageUrl();
CString AgreementUrl();
// "XliveSDK-{GUID}" of the installation, and the relay's client name.
CString DeviceId();
CString ClientName();
// The maker's account with which the relay hands out a token before the user has one.
CString ServiceAccount();
CString ServicePassword();
// The agent host (PortalHost) as host[:port] without scheme, and the relay's scheme and
// port. Plain HTTP is used only towards this machine.
CString AgentHostName();
CString RelayScheme();
int RelayPort();
// True for 127.0.0.0/8, ::1 and localhost (with or without a port).
bool IsLoopbackHost(const CString& host);
// The portal number of the product, for the Ardnet name check.
CString PortalPartnerId();
// Where the kit is downloaded from, and the publisher key its archive must be signed with.
CString KitDownloadUrl();
CString KitPublisherKey();

} // namespace net_backup_settings
