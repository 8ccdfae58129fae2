/*
 * Signs upgrade archives, checks their signatures and derives local channel names, all through
 * libsodium. Signing and verifying both pass the archive through HashArchive, so the two sides
 * cover the same bytes in the same order. Keys enter and leave as hex text and exist as raw bytes
 * only in local arrays. The functions that call libsodium ask Ready first; the archive functions
 * report a failure as false with a reason in why.
 */
#include "UpgradeHandOff.h"

#include <sodium.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace upgrade_handoff {

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed fopen can be held in a File
// and tested afterwards.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// sodium_init gives 0 on the first call, 1 when already initialised and -1 on failure, hence the
// >= 0. The static runs it once per process and keeps the answer, a failure included.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Too many digits or a non-hex character make sodium_hex2bin fail, but a short text succeeds with
// a smaller length. The length test catches that: 62 digits for a 32-byte key give 31 bytes and
// are refused.
bool FromHex(const std::string& hex, unsigned char* out, std::size_t size) {
    std::size_t length = 0;
    return sodium_hex2bin(out, size, hex.c_str(), hex.size(), nullptr, &length, nullptr) == 0 &&
           length == size;
}

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    // Two digits per byte plus the terminating zero that sodium_bin2hex writes.
    std::vector<char> hex(size * 2 + 1);
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    return std::string(hex.data());
}

// Feeds the whole archive into the signature state; false when it cannot be read.
bool HashArchive(const std::string& archivePath, crypto_sign_state& state, std::string& why) {
    File file(std::fopen(archivePath.c_str(), "rb"));
    if (!file) {
        why = "archive cannot be read";
        return false;
    }
    std::vector<unsigned char> buffer(64 * 1024);
    std::size_t got = 0;
    // Reading in 64 KiB pieces keeps memory use independent of the archive's size; the last piece
    // may be shorter, so got is passed and not the buffer size.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        crypto_sign_update(&state, buffer.data(), got);
    }
    // fread returns 0 both at the end and on an error. Without this test a read that broke off
    // would count as the whole archive.
    if (std::ferror(file.get()) != 0) {
        why = "archive read failed";
        return false;
    }
    return true;
}

} // namespace

std::string SignatureFileOf(const std::string& archivePath) {
    return archivePath + kSignatureSuffix;
}

bool VerifyUpgradeArchive(const std::string& archivePath, const std::string& publicKeyHex,
                          std::string& why) {
    if (!Ready()) {
        why = "libsodium unavailable";
        return false;
    }
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!FromHex(publicKeyHex, key, sizeof key)) {
        why = "publisher key malformed";
        return false;
    }
    unsigned char signature[crypto_sign_BYTES + 1];
    {
        File file(std::fopen(SignatureFileOf(archivePath).c_str(), "rb"));
        if (!file) {
            why = "signature missing";
            return false;
        }
        // One byte more than a signature tells a longer file apart.
        if (std::fread(signature, 1, sizeof signature, file.get()) != crypto_sign_BYTES) {
            why = "signature malformed";
            return false;
        }
    }
    // Key and signature have the right form by now, so malformed input is refused before the whole
    // archive is read.
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!HashArchive(archivePath, state, why)) {
        return false;
    }
    if (crypto_sign_final_verify(&state, signature, key) != 0) {
        why = "signature does not verify";
        return false;
    }
    return true;
}

bool SignUpgradeArchive(const std::string& archivePath, const std::string& secretKeyHex,
                        std::string& why) {
    if (!Ready()) {
        why = "libsodium unavailable";
        return false;
    }
    unsigned char key[crypto_sign_SECRETKEYBYTES];
    if (!FromHex(secretKeyHex, key, sizeof key)) {
        why = "secret key malformed";
        return false;
    }
    crypto_sign_state state;
    crypto_sign_init(&state);
    // The result is kept instead of returning at once, so that the key is wiped below when reading
    // fails too.
    const bool hashed = HashArchive(archivePath, state, why);
    unsigned char signature[crypto_sign_BYTES];
    const bool signedOk = hashed && crypto_sign_final_create(&state, signature, nullptr, key) == 0;
    sodium_memzero(key, sizeof key);
    if (!signedOk) {
        // HashArchive has already given its own reason when reading failed.
        if (why.empty()) {
            why = "signing failed";
        }
        return false;
    }
    // Opening with "wb" empties an existing signature file, so it happens only once the new
    // signature is complete.
    File file(std::fopen(SignatureFileOf(archivePath).c_str(), "wb"));
    if (!file || std::fwrite(signature, 1, sizeof signature, file.get()) != sizeof signature) {
        why = "signature cannot be written";
        return false;
    }
    return true;
}

bool NewPublisherKeyPair(std::string& publicKeyHex, std::string& secretKeyHex) {
    if (!Ready()) {
        return false;
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    publicKeyHex = ToHex(publicKey, sizeof publicKey);
    secretKeyHex = ToHex(secretKey, sizeof secretKey);
    // Wipes the raw copy only; the hex copy now belongs to the caller.
    sodium_memzero(secretKey, sizeof secretKey);
    return true;
}

// The folder's bytes are hashed as given, so both programs must pass the same spelling: "/opt/a"
// and "/opt/a/" give different names. Without libsodium the plain name is shared by all folders.
std::string UpgradeChannelName(const std::string& programFolder) {
    unsigned char hash[crypto_generichash_BYTES];
    if (!Ready()) {
        return "LMR_upgrade";
    }
    crypto_generichash(hash, sizeof hash,
                       reinterpret_cast<const unsigned char*>(programFolder.data()),
                       programFolder.size(), nullptr, 0);
    // The 12 digits are the first 6 bytes of the hash.
    return "LMR_upgrade_" + ToHex(hash, sizeof hash).substr(0, 12);
}

std::string MainInstanceName(const std::string& programFolder) {
    unsigned char hash[crypto_hash_sha256_BYTES];
    if (!Ready()) {
        return "LMR_LumaroMain";
    }
    // This name uses SHA-256 while the upgrade channel uses crypto_generichash. Both ends must
    // derive it the same way or they will not find each other.
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(programFolder.data()),
                       programFolder.size());
    return "LMR_LumaroMain_" + ToHex(hash, sizeof hash).substr(0, 12);
}

} // namespace upgrade_handoff
