#pragma once

// The kit's own settings file: the WebDAV server of the cloud account and the time-outs of
// its calls. "xlivesdk.ini" beside the kit, or the file named by $XLIVESDK_SETTINGS:
//
//     [Server]
//     Url=https://dav.example.org/remote.php/dav/files/me/
//     CaFile=
//     ConnectTimeout=15
//     IdleTimeout=30
//     RequestTimeout=60

#include "XliveSdk.h"

#include <string>

struct KitSettings {
    std::string url;    // the folder that is the account's top level, ending in "/"
    std::string caFile; // certificates to trust besides the system's; empty: the system's
    long connectTimeoutSeconds = 15;
    // A transfer that moves no byte for this long ends with XLIVE_E_TIMEOUT.
    long idleTimeoutSeconds = 30;
    // Whole calls that move no file (login, listing, folders) end after this long.
    long requestTimeoutSeconds = 60;
};

// Reads the file now; XLIVE_E_SETTINGS when it names no server.
XLIVE_RESULT LoadKitSettings(KitSettings& settings);
// HTTPS anywhere, plain HTTP only to this machine (127.0.0.0/8, ::1, localhost);
// XLIVE_E_INSECURE for plain HTTP elsewhere, XLIVE_E_SETTINGS for anything else.
XLIVE_RESULT CheckServerUrl(const std::string& url);
// Whether the address names HTTPS; a scheme is compared without case ("HTTPS://" too).
bool IsHttpsUrl(const std::string& url);
