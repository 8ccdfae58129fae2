// Hostile upgrade archives against a real program folder: each is refused whole, the
// folder stays byte for byte as it was and nothing is left beside it. Packages made the
// usual ways ("tar -C folder .", zip) are unpacked.

#include "SafeUnpack.h"
#include "UpgradeTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// A tar of the entries, as a publisher's tar makes it.
bool WriteTar(const std::string& path, const std::vector<ArchiveEntry>& entries) {
    return WriteArchive(path, entries, ArchiveFormat::Tar);
}

// A zip of stored (uncompressed) files whose later file's data is changed after its
// checksum was written.
bool WriteZipWithBadSecondFile(const std::string& path) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    // Stored data appears in the file as plain bytes, which is what lets the search below find the
    // payload.
    archive_write_set_options(writer, "zip:compression=store");
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(writer);
        return false;
    }
    // The intact file comes first, so an unpacker that writes while it reads would already have
    // placed Skin2/new.bmp when it meets the bad one.
    const std::pair<const char*, std::string> files[] = {{"Skin2/new.bmp", "first file, whole"},
                                                         {"bin/LumaroMain", "SECOND-FILE-PAYLOAD"}};
    for (const auto& [name, content] : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, content.data(), content.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's directory at the end of the file, so it has to happen before the
    // file is opened again.
    archive_write_close(writer);
    archive_write_free(writer);
    // Opening for both reading and writing keeps the existing bytes; writing alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("SECOND-FILE-PAYLOAD");
    if (at == std::string::npos) {
        return false;
    }
    // The iterators read from the stream's buffer directly and set no end-of-file state, so
    // seeking still works here.
    file.seekp(static_cast<std::streamoff>(at));
    // Overwrites the S in place. The length stays at 19 bytes, so sizes and offsets still agree
    // and only the checksum is wrong.
    file.put('X');
    return static_cast<bool>(file);
}

// Every entry below the folder: its kind and bytes, or its link text.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    // The iterator does not descend through links to folders, so a link leading upwards cannot
    // pull in outside files or loop.
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.lexically_relative(folder).string();
        // Links are tested first because is_directory() follows them and would record a link to a
        // folder as a folder.
        if (fs::is_symlink(it->symlink_status())) {
            tree[name] = "link " + fs::read_symlink(path).string();
        } else if (it->is_directory()) {
            tree[name] = "folder";
        } else {
            std::ifstream in(path, std::ios::binary);
            struct stat info {};
            stat(path.c_str(), &info);
            // The permission bits are written in decimal: 0644 appears as 420. Hard link counts
            // are not recorded, so a test that cares must check them itself.
            tree[name] =
                "file " + std::to_string(info.st_mode & 07777) + " " +
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

// Direct children only, sorted because a folder is listed in no fixed order.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class UpgradeArchiveTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        // The installation lives in a folder of its own inside a folder of the test, so
        // that what lands beside it or above it is seen.
        m_install = m_around.path() / "lumaro";
        fs::create_directories(m_install / "Skin2");
        fs::create_directories(m_install / "bin");
        Write("data.lmr", "the shop's books");
        Write("AWMain.ini", "[USERDATA]\n");
        Write("Skin2/old.bmp", "old picture");
        Write("bin/LumaroMain", "old program");
        fs::create_symlink("LumaroMain", m_install / "bin/main-link");
        // Resolves against m_install and so lands in m_around, one level above the installation.
        // It is the file the outward links aim at.
        Write("../secret.txt", "outside the folder");
    }

    void Write(const std::string& name, const std::string& content) {
        // Replaces an existing file, but the parent folder must already exist. The temporary
        // stream closes at the end of the statement, so the content is on disk for the next call.
        std::ofstream(m_install / name, std::ios::binary) << content;
    }
    std::string Archive(const char* name) const { return (m_around.path() / name).string(); }

    TempFolder m_around;
    fs::path m_install;
};

TEST_F(UpgradeArchiveTest, HostileArchivesChangeNothing) {
    const std::string secret = (m_around.path() / "secret.txt").string();
    // Small enough that a few short entries break one cap at a time. Rows with {} use the default
    // limits.
    safe_unpack::Limits small;
    small.maxEntryBytes = 1000;
    small.maxTotalBytes = 1500;
    small.maxEntries = 4;
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;
        safe_unpack::Limits limits;
    } cases[] = {
        {"link chain leaving through a link's ..",
         [](const std::string& path) {
             // "up" leads from d1/d2 back to the installation folder, so "esc" ends one level
             // above it. Shortening "d1/d2/up/.." as text would give "d1/d2", which looks as if it
             // stayed inside; the links have to be followed.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"},
                                    {"d1/d2", "", AE_IFDIR, 0755},
                                    {"d1/d2/up", "../..", AE_IFLNK},
                                    {"esc", "d1/d2/up/..", AE_IFLNK}});
         },
         {}},
        {"hard link through the chain to a file outside",
         [](const std::string& path) {
             // The last field is the hard link's target. Through "esc" it reaches secret.txt
             // beside the installation, and the link would give that file a second name in bin.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"},
                                    {"d1/d2", "", AE_IFDIR, 0755},
                                    {"d1/d2/up", "../..", AE_IFLNK},
                                    {"esc", "d1/d2/up/..", AE_IFLNK},
                                    {"bin/stolen", "", AE_IFREG, 0644, "esc/secret.txt"}});
         },
         {}},
        {"link whose target is turned by a later link",
         [](const std::string& path) {
             // "a" is harmless when it is read, because "b" does not exist yet. Once "b" points to
             // "..", "a" means "../x", so links have to be judged against the whole archive and
             // not one by one in order.
             return WriteTar(
                 path, {{"Skin2/ok.bmp", "new"}, {"a", "b/x", AE_IFLNK}, {"b", "..", AE_IFLNK}});
         },
         {}},
        {"file written through a link to a folder",
         [](const std::string& path) {
             // The file would land in sub, inside the installation, and is refused all the same:
             // no entry may be written through a link from the archive.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"},
                                    {"sub", "", AE_IFDIR, 0755},
                                    {"l", "sub", AE_IFLNK},
                                    {"l/file", "through"}});
         },
         {}},
        {"hard link to a file of the folder not in the archive",
         [](const std::string& path) {
             // bin/LumaroMain exists in the installation but is no entry of this archive, and a
             // hard link may only name a file the archive itself brings.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"},
                                    {"bin/copy", "", AE_IFREG, 0644, "bin/LumaroMain"}});
         },
         {}},
        {"journal of the account set",
         [](const std::string& path) {
             // SQLite finds a journal by its name beside the database and may roll it back at the
             // next open, so this file could change data.lmr without replacing it.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"}, {"data.lmr-journal", "rollback"}});
         },
         {}},
        {"write-ahead log of the account set, other case",
         [](const std::string& path) {
             // Both the "./" and the capitals have to be set aside before the name is compared
             // with the protected ones.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"}, {"./DATA.LMR-WAL", "frames"}});
         },
         {}},
        {"shared memory of the usage file",
         [](const std::string& path) {
             return WriteTar(path, {{"Skin2/ok.bmp", "new"}, {"web.info-shm", "x"}});
         },
         {}},
        {"a later entry outside the folder",
         [](const std::string& path) {
             // Two good entries come before the bad one, so a refusal made while writing would
             // leave a new LumaroMain behind.
             return WriteTar(path, {{"Skin2/ok.bmp", "new"},
                                    {"bin/LumaroMain", "new program"},
                                    {"../evil.txt", "out"}});
         },
         {}},
        {"a later absolute entry",
         [](const std::string& path) {
             return WriteTar(path, {{"Skin2/ok.bmp", "new"}, {"/tmp/lumaro-evil.txt", "out"}});
         },
         {}},
        {"a zip whose second file fails its checksum", WriteZipWithBadSecondFile, {}},
        {"a file over a folder of the installation",
         [](const std::string& path) {
             // Skin2 is a folder that holds old.bmp here, so placing the file would mean removing
             // the installation's own content.
             return WriteTar(path, {{"bin/LumaroMain", "new program"}, {"Skin2", "a file"}});
         },
         {}},
        {"an entry over the size cap",
         [](const std::string& path) {
             // 1200 bytes break the cap of 1000 for one entry, while the total of 1203 stays below
             // 1500, so only the first cap can refuse it.
             return WriteTar(path,
                             {{"Skin2/ok.bmp", "new"}, {"bin/LumaroMain", std::string(1200, 'x')}});
         },
         small},
        {"more than the total cap",
         [](const std::string& path) {
             // Each file stays under 1000 bytes, but together they make 1600, over the total of
             // 1500.
             return WriteTar(path, {{"a", std::string(800, 'a')}, {"b", std::string(800, 'b')}});
         },
         small},
        {"more entries than the cap",
         [](const std::string& path) {
             // Five entries against a cap of four, with five bytes in all, so no size cap is
             // involved.
             return WriteTar(path, {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}});
         },
         small},
    };
    // Taken once before the rows, so each of them is held against the same untouched state.
    const std::map<std::string, std::string> before = Snapshot(m_install);
    const std::vector<std::string> around = Names(m_around.path());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string archive = Archive("case.pkg");
        ASSERT_TRUE(row.make(archive));
        std::string why;
        std::vector<std::string> placed;
        EXPECT_FALSE(
            safe_unpack::UnpackArchiveInto(archive, m_install.string(), row.limits, &placed, why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(placed.empty());
        EXPECT_EQ(Snapshot(m_install), before) << why;
        // The list of names was taken before an archive existed, so the archive has to go before
        // the comparison.
        fs::remove(archive);
        EXPECT_EQ(Names(m_around.path()), around) << "nothing left beside the folder";
        EXPECT_EQ(m_around.read("secret.txt"), "outside the folder");
        EXPECT_FALSE(fs::exists("/tmp/lumaro-evil.txt"));
        EXPECT_FALSE(fs::exists(m_around.path() / "evil.txt"));
    }
    // The snapshots do not show link counts, so this is checked apart: one hard link made by a row
    // and still in place would raise the count to 2.
    struct stat info {};
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u) << "no hard link to the outside file";
}

TEST_F(UpgradeArchiveTest, UsualPackagesAreUnpacked) {
    // "tar -C folder ." as a publisher makes it: every name starts with "./".
    TempFolder source;
    fs::create_directories(source.path() / "bin");
    fs::create_directories(source.path() / "Skin2");
    source.write("bin/LumaroMain", "new program");
    source.write("Skin2/new.bmp", "new picture");
    source.write("data.lmr", "empty books");
    fs::create_symlink("LumaroMain", source.path() / "bin/main-link");
    const std::string tarball = Archive("pkg.tar.gz");
    const std::string command =
        "tar -C '" + source.path().string() + "' -czf '" + tarball + "' . 2>&1";
    // Needs a tar program on the machine; the quotes keep folder names with spaces whole.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string why;
    ASSERT_TRUE(safe_unpack::CheckHeaders(tarball, safe_unpack::Limits(), why)) << why;
    std::vector<std::string> placed;
    ASSERT_TRUE(safe_unpack::UnpackArchiveInto(tarball, m_install.string(), safe_unpack::Limits(),
                                               &placed, why))
        << why;
    // Not const, because operator[] is used below; a missing name yields an empty text and fails
    // its comparison.
    std::map<std::string, std::string> tree = Snapshot(m_install);
    // 420 is 0644 in decimal, the mode new files get under a umask of 022; another umask would
    // change these texts.
    EXPECT_EQ(tree["bin/LumaroMain"], "file 420 new program");
    EXPECT_EQ(tree["Skin2/new.bmp"], "file 420 new picture");
    EXPECT_EQ(tree["Skin2/old.bmp"], "file 420 old picture") << "files the package lacks stay";
    EXPECT_EQ(tree["bin/main-link"], "link LumaroMain");
    // The package brings its own data.lmr, yet the shop's stays and the name is missing from the
    // placed list.
    EXPECT_EQ(tree["data.lmr"], "file 420 the shop's books");
    // Placed names are given without the leading "./" that the archive carries, and each file
    // once.
    EXPECT_EQ(std::count(placed.begin(), placed.end(), "bin/LumaroMain"), 1);
    EXPECT_EQ(std::count(placed.begin(), placed.end(), "data.lmr"), 0);

    // Links and hard links that stay inside, made with libarchive.
    const std::string tar = Archive("links.tar");
    // lib and d1/d2 have no entries of their own, so the unpacker has to create them. "up" leads
    // back to the installation folder and "via-up" goes on from there into lib, so the chain never
    // leaves it. The hard link names its target without "./" although the entry has it.
    ASSERT_TRUE(WriteTar(tar, {{"./", "", AE_IFDIR, 0755},
                               {"./lib/libshop.so.1", "library"},
                               {"./lib/libshop.so", "libshop.so.1", AE_IFLNK},
                               {"./d1/d2/up", "../..", AE_IFLNK},
                               {"./via-up", "d1/d2/up/lib/libshop.so", AE_IFLNK},
                               {"./lib/hard", "", AE_IFREG, 0644, "lib/libshop.so.1"}}));
    // The list of placed names is optional; null is passed here.
    ASSERT_TRUE(safe_unpack::UnpackArchiveInto(tar, m_install.string(), safe_unpack::Limits(),
                                               nullptr, why))
        << why;
    // The link's text is kept as written, not resolved. Reading through it then follows "via-up",
    // "up" and "libshop.so" to the library file.
    EXPECT_EQ(fs::read_symlink(m_install / "via-up"), fs::path("d1/d2/up/lib/libshop.so"));
    std::ifstream through(m_install / "via-up");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(through), {}), "library");
    // True only when both names are the same file on disk, so a copy with equal bytes would fail.
    EXPECT_TRUE(fs::equivalent(m_install / "lib/hard", m_install / "lib/libshop.so.1"));
    // Besides the two archives made here, only what SetUp put there remains, so the unpacker left
    // no working folder behind.
    EXPECT_EQ(Names(m_around.path()),
              (std::vector<std::string>{"links.tar", "lumaro", "pkg.tar.gz", "secret.txt"}));
}

} // namespace
