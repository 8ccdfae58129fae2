#pragma once

// What the main program and the upgrade program agree on: a stored upgrade archive is
// accepted only with a detached Ed25519 signature "<archive>.sig" (64 bytes, the
// pre-hashed form of crypto_sign over the whole file) made with the publisher's key, and
// the running upgrade window is raised through a local channel named after the program
// folder. No Qt.

#include <string>

namespace upgrade_handoff {

// The publisher's public key (64 hex digits), the default of the setting
// AWMain.ini [UPGRADE] PublisherKey. Its secret half is kept by the publisher only.
constexpr const char* kDefaultPublisherKeyHex =
    "fd2e45fe7b33a41cb6cacce2e171a720636dfd37b5ea4c508b8a566522a1e927";
constexpr const char* kSignatureSuffix = ".sig";
// What a client writes to the upgrade window's channel to bring it to the front.
constexpr const char* kRaiseRequest = "raise";
// What the upgrade program writes to the main program's single-instance channel so that
// it runs its normal exit before an install.
constexpr const char* kCloseRequest = "close";
// Our executables carry their file version as this text followed by four dotted numbers
// and ";" (the stand-in of a version resource).
constexpr const char* kFileVersionMarker = "LumaroFileVersion=";

// "<archive>.sig".
std::string SignatureFileOf(const std::string& archivePath);

// True only when the signature file exists, holds exactly one signature, and it verifies
// over the archive's bytes with the key; otherwise false with the reason in why.
bool VerifyUpgradeArchive(const std::string& archivePath, const std::string& publicKeyHex,
                          std::string& why);

// Writes "<archive>.sig" with the secret key (128 hex digits). For the publisher's
// release step and tests.
bool SignUpgradeArchive(const std::string& archivePath, const std::string& secretKeyHex,
                        std::string& why);
// A new key pair as hex texts.
bool NewPublisherKeyPair(std::string& publicKeyHex, std::string& secretKeyHex);

// The upgrade window's channel of that program folder: "LMR_upgrade_" and 12 hex digits
// of its hash, so that two installations do not meet.
std::string UpgradeChannelName(const std::string& programFolder);
// The main program's single-instance channel of that program folder: "LMR_LumaroMain_" and
// 12 hex digits of the folder's SHA-256.
std::string MainInstanceName(const std::string& programFolder);

} // namespace upgrade_handoff
