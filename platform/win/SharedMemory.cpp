#include "SharedMemory.h"

#include "ProgramFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

// Windows keeps a section while some process holds a handle to it. Every holder keeps
// a shared flock() on a lock file beside the section; the holder that closes and can
// then take the lock exclusively is the last one and removes both. Opening, creating
// and closing run under an exclusive open-file-description lock on the same file, so
// they never interleave. A holder that crashes drops its flock(), and the next Open or
// Create of the name clears what it left.

namespace {

std::string Hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return std::string(text + 16 - digits);
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char ch : text) {
        hash = (hash ^ ch) * 1099511628211ull;
    }
    return hash;
}

// "/lumaro-<uid>-<name>-<hash of the program folder>": one user's program folder never
// shares a section with another folder or another user.
std::string SystemName(const CString& name) {
    const std::string utf8 = name.ToUtf8();
    std::string readable;
    for (const char ch : utf8) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
        readable += plain ? ch : '_';
    }
    std::string result = "/lumaro-" + std::to_string(getuid()) + "-";
    if (readable != utf8 || readable.size() > 64) {
        // Cut or changed: the name's own hash keeps different names apart.
        result += readable.substr(0, 64) + "-" + Hex(Fnv1a(utf8), 8) + "-";
    } else {
        result += readable + "-";
    }
    return result + Hex(Fnv1a(GetProgramFolder().ToUtf8()), 16);
}

std::string LockFolder() {
    struct stat info {};
    if (stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm/";
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        return std::string(runtime) + "/";
    }
    return "/tmp/";
}

void Report(const char* what, const std::string& name) {
    std::cerr << "[shared memory] " << what << " " << name << ": " << std::strerror(errno)
              << std::endl;
}

bool SetGuard(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    while (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

int Flock(int fd, int operation) {
    int result = 0;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Opens the lock file and takes the guard. The last holder may have removed the file
// while we waited; then the lock we hold is on a dead file and we start again.
int OpenGuarded(const std::string& path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            Report("cannot open the lock file", path);
            return -1;
        }
        if (!SetGuard(fd, F_WRLCK)) {
            Report("cannot lock", path);
            close(fd);
            return -1;
        }
        struct stat held {};
        struct stat current {};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &current) == 0 &&
            held.st_dev == current.st_dev && held.st_ino == current.st_ino) {
            return fd;
        }
        close(fd);
    }
    std::cerr << "[shared memory] the lock file keeps changing: " << path << std::endl;
    return -1;
}

// With the guard held and no holder left: removes what crashed holders left behind.
void RemoveUnheld(const std::string& shmName, const std::string& lockPath) {
    if (shm_unlink(shmName.c_str()) != 0 && errno != ENOENT) {
        Report("cannot remove", shmName);
    }
    if (unlink(lockPath.c_str()) != 0 && errno != ENOENT) {
        Report("cannot remove", lockPath);
    }
}

} // namespace

CNamedSharedMemory::~CNamedSharedMemory() {
    Close();
}

bool CNamedSharedMemory::Create(const CString& name, std::size_t size) {
    Close();
    if (size == 0) {
        return false;
    }
    const std::string shmName = SystemName(name);
    const std::string lockPath = LockFolder() + shmName.substr(1) + ".lock";
    const int lockFd = OpenGuarded(lockPath);
    if (lockFd < 0) {
        return false;
    }
    // Held by another: the section exists.
    if (Flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            Report("cannot lock", lockPath);
        }
        SetGuard(lockFd, F_UNLCK);
        close(lockFd);
        return false;
    }
    if (shm_unlink(shmName.c_str()) != 0 && errno != ENOENT) {
        Report("cannot remove", shmName);
    }
    const int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    void* data = MAP_FAILED;
    if (fd < 0) {
        Report("cannot create", shmName);
    } else if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        Report("cannot size", shmName);
    } else {
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            Report("cannot map", shmName);
        }
    }
    if (data == MAP_FAILED || Flock(lockFd, LOCK_SH) != 0) {
        if (data != MAP_FAILED) {
            Report("cannot lock", lockPath);
            munmap(data, size);
        }
        if (fd >= 0) {
            close(fd);
        }
        RemoveUnheld(shmName, lockPath);
        SetGuard(lockFd, F_UNLCK);
        close(lockFd);
        return false;
    }
    SetGuard(lockFd, F_UNLCK);
    m_fd = fd;
    m_lockFd = lockFd;
    m_data = data;
    m_size = size;
    m_shmName = shmName;
    m_lockPath = lockPath;
    return true;
}

bool CNamedSharedMemory::Open(const CString& name) {
    Close();
    const std::string shmName = SystemName(name);
    const std::string lockPath = LockFolder() + shmName.substr(1) + ".lock";
    const int lockFd = OpenGuarded(lockPath);
    if (lockFd < 0) {
        return false;
    }
    // Nobody holds it: there is no section (at most the leftovers of a crash).
    if (Flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
        RemoveUnheld(shmName, lockPath);
        SetGuard(lockFd, F_UNLCK);
        close(lockFd);
        return false;
    }
    bool ok = false;
    int fd = -1;
    void* data = MAP_FAILED;
    struct stat info {};
    if (Flock(lockFd, LOCK_SH) != 0) {
        Report("cannot lock", lockPath);
    } else if ((fd = shm_open(shmName.c_str(), O_RDWR | O_CLOEXEC, 0600)) < 0) {
        Report("cannot open", shmName);
    } else if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        Report("cannot size", shmName);
    } else {
        data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ | PROT_WRITE,
                    MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            Report("cannot map", shmName);
        } else {
            ok = true;
        }
    }
    SetGuard(lockFd, F_UNLCK);
    if (!ok) {
        if (fd >= 0) {
            close(fd);
        }
        close(lockFd);
        return false;
    }
    m_fd = fd;
    m_lockFd = lockFd;
    m_data = data;
    m_size = static_cast<std::size_t>(info.st_size);
    m_shmName = shmName;
    m_lockPath = lockPath;
    return true;
}

void CNamedSharedMemory::Close() {
    if (m_data) {
        munmap(m_data, m_size);
    }
    if (m_fd >= 0) {
        close(m_fd);
    }
    if (m_lockFd >= 0) {
        if (SetGuard(m_lockFd, F_WRLCK)) {
            if (Flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
                RemoveUnheld(m_shmName, m_lockPath);
            }
            SetGuard(m_lockFd, F_UNLCK);
        } else {
            Report("cannot lock", m_lockPath);
        }
        close(m_lockFd);
    }
    m_fd = -1;
    m_lockFd = -1;
    m_data = nullptr;
    m_size = 0;
    m_shmName.clear();
    m_lockPath.clear();
}

void CNamedSharedMemory::Flush() {
    if (m_data && msync(m_data, m_size, MS_SYNC) != 0) {
        Report("cannot flush", m_shmName);
    }
}
