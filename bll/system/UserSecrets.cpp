// Password hashes and sealed secrets over libsodium.

#include "UserSecrets.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace UserSecrets {
namespace {

const char* const kSealPrefix = "sb1:";
const char* const kKeyFileName = "secret.key";

bool SodiumReady() {
    static const int status = sodium_init();
    return status >= 0;
}

void Wipe(std::string& bytes) {
    if (!bytes.empty()) {
        sodium_memzero(&bytes[0], bytes.size());
    }
    bytes.clear();
}

// Wipes its bytes when it goes.
class SecretBytes {
public:
    explicit SecretBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    ~SecretBytes() { Wipe(m_bytes); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

class SecretKey {
public:
    SecretKey() = default;
    ~SecretKey() { sodium_memzero(m_key, sizeof m_key); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    unsigned char* data() { return m_key; }

private:
    unsigned char m_key[crypto_secretbox_KEYBYTES] = {};
};

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::string();
}

std::string ConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/Lumaro";
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/Lumaro";
}

// Creates the folder and its missing parents, each for the user alone.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

CString ErrnoText(const char* what, const std::string& path) {
    return CString(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// The key must be the user's own regular file that nobody else may read.
bool ReadKeyFile(int fd, const std::string& path, SecretKey& key, CString& reason) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        reason = ErrnoText("cannot inspect", path);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 ||
        info.st_size != static_cast<off_t>(crypto_secretbox_KEYBYTES)) {
        reason = CString("refusing key file " + path + ": it must be a " +
                         std::to_string(crypto_secretbox_KEYBYTES) +
                         "-byte file of this user with mode 0600");
        return false;
    }
    std::size_t done = 0;
    while (done < crypto_secretbox_KEYBYTES) {
        const ssize_t got = read(fd, key.data() + done, crypto_secretbox_KEYBYTES - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            reason = ErrnoText("cannot read", path);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool OpenExistingKey(const std::string& path, SecretKey& key, CString& reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrnoText("cannot open", path);
        return false;
    }
    const bool ok = ReadKeyFile(fd, path, key, reason);
    close(fd);
    return ok;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The user's key; a missing one is made in a private temporary file and linked into place,
// so a second process racing us finds either no key or a whole one.
bool LoadOrCreateKey(SecretKey& key, CString& reason) {
    const std::string folder = ConfigFolder();
    if (folder.empty()) {
        reason = u"no configuration folder: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    const std::string path = folder + "/" + kKeyFileName;
    if (access(path.c_str(), F_OK) == 0) {
        return OpenExistingKey(path, key, reason);
    }
    if (!MakeFolders(folder)) {
        reason = ErrnoText("cannot create", folder);
        return false;
    }
    char suffix[17];
    const std::uint64_t random =
        (static_cast<std::uint64_t>(randombytes_random()) << 32) | randombytes_random();
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random));
    const std::string temporary = path + ".new-" + suffix;
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = ErrnoText("cannot create", temporary);
        return false;
    }
    crypto_secretbox_keygen(key.data());
    const bool written = fchmod(fd, 0600) == 0 &&
                         WriteAll(fd, key.data(), crypto_secretbox_KEYBYTES) && fsync(fd) == 0;
    close(fd);
    if (!written) {
        reason = ErrnoText("cannot write", temporary);
        unlink(temporary.c_str());
        return false;
    }
    const int linked = link(temporary.c_str(), path.c_str());
    const int linkError = errno;
    unlink(temporary.c_str());
    if (linked != 0) {
        if (linkError != EEXIST) {
            errno = linkError;
            reason = ErrnoText("cannot create", path);
            return false;
        }
        // Another process was first: its key counts.
        return OpenExistingKey(path, key, reason);
    }
    return true;
}

} // namespace

bool IsPasswordHash(const CString& stored) {
    const std::string text = stored.ToUtf8();
    return text.rfind("$argon2id$", 0) == 0 || text.rfind("$argon2i$", 0) == 0;
}

bool HashPassword(const CString& password, CString& hash) {
    if (!SodiumReady()) {
        return false;
    }
    const SecretBytes bytes(password.ToUtf8());
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.str().data(), bytes.str().size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return false;
    }
    hash = CString(out);
    return true;
}

bool VerifyPassword(const CString& stored, const CString& password, bool& wasClear) {
    wasClear = !IsPasswordHash(stored);
    if (wasClear) {
        const std::u16string& a = stored.str();
        const std::u16string& b = password.str();
        return a.size() == b.size() &&
               (a.empty() || sodium_memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    }
    if (!SodiumReady()) {
        return false;
    }
    const std::string hash = stored.ToUtf8();
    const SecretBytes bytes(password.ToUtf8());
    return crypto_pwhash_str_verify(hash.c_str(), bytes.str().data(), bytes.str().size()) == 0;
}

CString NewTemporaryPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    const std::uint32_t count = sizeof alphabet - 1;
    if (!SodiumReady()) {
        return CString();
    }
    std::u16string text;
    for (int i = 0; i < 12; ++i) {
        text += static_cast<char16_t>(alphabet[randombytes_uniform(count)]);
    }
    CString password(text);
    sodium_memzero(&text[0], text.size() * sizeof(char16_t));
    return password;
}

void WipeText(CString& text) {
    std::u16string& units = text.str();
    if (!units.empty()) {
        sodium_memzero(&units[0], units.size() * sizeof(char16_t));
    }
    units.clear();
}

std::string SecretKeyPath() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : folder + "/" + kKeyFileName;
}

bool SealSecret(const CString& secret, CString& sealed, CString& reason) {
    if (!SodiumReady()) {
        reason = u"libsodium cannot start";
        return false;
    }
    SecretKey key;
    if (!LoadOrCreateKey(key, reason)) {
        return false;
    }
    const SecretBytes message(secret.ToUtf8());
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   message.str().size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.str().data()),
                          message.str().size(), box.data(), key.data());
    std::vector<char> text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    sealed = CString(std::string(kSealPrefix) + text.data());
    return true;
}

bool OpenSecret(const CString& sealed, CString& secret, CString& reason) {
    if (!SodiumReady()) {
        reason = u"libsodium cannot start";
        return false;
    }
    const std::string text = sealed.ToUtf8();
    const std::size_t prefix = std::strlen(kSealPrefix);
    if (text.compare(0, prefix, kSealPrefix) != 0) {
        reason = u"the value is not a sealed secret";
        return false;
    }
    std::vector<unsigned char> box(text.size());
    std::size_t boxSize = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data() + prefix, text.size() - prefix,
                          nullptr, &boxSize, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        reason = u"the sealed secret is damaged";
        return false;
    }
    // Opening never makes a key: a new key opens nothing.
    const std::string path = SecretKeyPath();
    SecretKey key;
    if (path.empty()) {
        reason = u"no configuration folder: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    if (!OpenExistingKey(path, key, reason)) {
        return false;
    }
    const std::size_t messageSize =
        boxSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    std::string message(messageSize, '\0');
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(&message[0]), box.data() + crypto_secretbox_NONCEBYTES,
            boxSize - crypto_secretbox_NONCEBYTES, box.data(), key.data()) != 0) {
        reason = u"the sealed secret does not open with this user's key";
        return false;
    }
    secret = CString::FromUtf8(message);
    Wipe(message);
    return true;
}

} // namespace UserSecrets
