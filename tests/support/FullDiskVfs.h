/*
 * Puts a copy of SQLite's default file system in front of the real one, with only the opening of
 * files replaced. Open lets the real file system open the file, notes its size when the path
 * matches, and installs a method table that forwards to the real file, where writes alone are
 * checked first. SQLite's callbacks are plain functions, so the folder and the real file system
 * sit in static storage, and one instance at a time can use them. A connection picks its file
 * system when it opens and keeps using it: open the database after construction and close it
 * before destruction.
 */
#pragma once

// A disk that is full below one folder: while it lives, SQLite's default file system lets
// every file whose path begins with the folder grow to no more than a few bytes past what
// it held, and answers a write past that as a full disk does (SQLITE_FULL). Files elsewhere
// are untouched.

#include <sqlite3.h>

#include <cstring>
#include <string>

class FullDiskVfs {
public:
    explicit FullDiskVfs(std::string folder) {
        Folder() = std::move(folder);
        m_base = sqlite3_vfs_find(nullptr);
        Base() = m_base;
        // The copy keeps the real entries for deleting, access checks, time and the like, so only
        // what is overwritten below differs.
        m_vfs = *m_base;
        m_vfs.zName = "lumaro-full-disk";
        // SQLite allocates this many bytes for each file, so there must be room for File and,
        // right behind it, the real file object.
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_base->szOsFile;
        m_vfs.xOpen = &Open;
        // The 1 makes this the default, so connections opened without naming a file system go
        // through it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        // Registering the real file system again only makes it the default once more.
        sqlite3_vfs_register(m_base, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
    struct File {
        // Must stay the first member: SQLite hands back a pointer to it, and Of casts that pointer
        // to the whole File.
        sqlite3_file base;
        const sqlite3_io_methods* realMethods;
        // Size in bytes when this handle was opened; later writes don't move it.
        sqlite3_int64 limit;
        bool full;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static std::string& Folder() {
        static std::string folder;
        return folder;
    }
    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
        File* own = Of(file);
        own->realMethods = nullptr;
        const int rc = Base()->xOpen(Base(), name, own->Real(), flags, out);
        // With null methods SQLite doesn't call xClose, so a file that never opened isn't
        // forwarded to.
        if (rc != SQLITE_OK || own->Real()->pMethods == nullptr) {
            file->pMethods = nullptr;
            return rc;
        }
        own->realMethods = own->Real()->pMethods;
        // Temporary files can come without a name and are then not limited. The match is on
        // leading characters, so "/tmp/a/" takes in "/tmp/a/x.db" and also its "-journal" and
        // "-wal" files.
        own->full = name != nullptr && std::strncmp(name, Folder().c_str(), Folder().size()) == 0;
        own->limit = 0;
        if (own->full) {
            own->realMethods->xFileSize(own->Real(), &own->limit);
        }
        // One table serves all files, since what differs per file lives in File; it is static
        // because open files keep pointing at it.
        static const sqlite3_io_methods methods = Methods();
        file->pMethods = &methods;
        return SQLITE_OK;
    }

    static sqlite3_io_methods Methods() {
        sqlite3_io_methods m{};
        // Version 2 includes the shared-memory methods that WAL mode needs, and keeps SQLite from
        // calling xFetch and xUnfetch, which stay null here.
        m.iVersion = 2;
        m.xClose = [](sqlite3_file* f) {
            const int rc = Of(f)->realMethods->xClose(Of(f)->Real());
            f->pMethods = nullptr;
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Of(f)->realMethods->xRead(Of(f)->Real(), data, amount, offset);
        };
        m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            File* own = Of(f);
            // The end of the write counts, not its length. For a file of 8192 bytes at opening the
            // bound is 8704: 4096 bytes at offset 4096 end at 8192 and pass, while the same at
            // offset 8192 end at 12288 and are refused before the real file is touched. A new file
            // has limit 0 and can hold 512 bytes.
            if (own->full && offset + amount > own->limit + 512) {
                return SQLITE_FULL;
            }
            return own->realMethods->xWrite(own->Real(), data, amount, offset);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Of(f)->realMethods->xTruncate(Of(f)->Real(), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            return Of(f)->realMethods->xSync(Of(f)->Real(), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Of(f)->realMethods->xFileSize(Of(f)->Real(), size);
        };
        m.xLock = [](sqlite3_file* f, int level) {
            return Of(f)->realMethods->xLock(Of(f)->Real(), level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            return Of(f)->realMethods->xUnlock(Of(f)->Real(), level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Of(f)->realMethods->xCheckReservedLock(Of(f)->Real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Of(f)->realMethods->xFileControl(Of(f)->Real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) {
            return Of(f)->realMethods->xSectorSize(Of(f)->Real());
        };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f)->realMethods->xDeviceCharacteristics(Of(f)->Real());
        };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Of(f)->realMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Of(f)->realMethods->xShmLock(Of(f)->Real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Of(f)->realMethods->xShmBarrier(Of(f)->Real()); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Of(f)->realMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
        };
        return m;
    }

    sqlite3_vfs* m_base = nullptr;
    sqlite3_vfs m_vfs{};
};
