#pragma once

// Password hashes and sealed secrets of the users (libsodium).
//
// Passwords are stored as Argon2id hashes (crypto_pwhash_str, interactive limits); any other
// stored value is a password in clear text. Secrets that must be read back (the web-service
// account's password) are sealed with a secret box whose key lives in "secret.key" of the
// user's configuration folder ($XDG_CONFIG_HOME/Lumaro, default ~/.config/Lumaro), created on
// first use and readable only by the user.
//
// None of these functions logs or prints a password, a hash or a key.

#include "CString.h"

#include <string>

namespace UserSecrets {

// True for a stored value in the hash form; anything else is clear text.
bool IsPasswordHash(const CString& stored);
// False when the hash cannot be made (out of memory).
bool HashPassword(const CString& password, CString& hash);
// A hash is verified, clear text compared; wasClear tells the caller to store a hash.
bool VerifyPassword(const CString& stored, const CString& password, bool& wasClear);

// A temporary password from the system's secure random source: 12 letters and digits that
// the text cleaning leaves as they are, without the easily confused 0, O, 1, l and I.
CString NewTemporaryPassword();

// Overwrites the text's memory before it is released.
void WipeText(CString& text);

// The key file; empty when no configuration folder can be named.
std::string SecretKeyPath();
// "sb1:" and the Base64 of nonce and box. False with the reason (no secret in it) when the
// key file cannot be read or made, or is readable by others.
bool SealSecret(const CString& secret, CString& sealed, CString& reason);
// False for a value that is not sealed with this user's key.
bool OpenSecret(const CString& sealed, CString& secret, CString& reason);

} // namespace UserSecrets
