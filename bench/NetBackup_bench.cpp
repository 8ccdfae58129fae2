// The cloud backup of an account set of 1,000,000 stock-ledger rows: the upload of its
// checked copy to a real WebDAV server (rclone serve webdav on 127.0.0.1) through the kit,
// and the download and restore of it, beside a plain copy of the file. Goal: each within
// 60 s.

#include "BackupShop.h"
#include "NetBackupCloud.h"
#include "RcloneWebDav.h"
#include "XliveKit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using backup_bench::Shop;

// The server is started with this pair and the kit logs in with it, so both sides must take it
// from these constants.
constexpr char16_t kUser[] = u"bench@example.org";
constexpr char16_t kPassword[] = u"bench-password";

// The server, the kit and a login, made once.
class Cloud {
public:
    // The order is forced: the server must run before its URL can go into the ini, the ini must
    // exist and be named in the environment before the kit loads, the login needs the loaded kit,
    // and the folder ID needs the token of that login.
    Cloud() {
        const std::filesystem::path folder(GetProgramFolder().ToUtf8());
        std::filesystem::create_directories(folder / "served");
        // The server's configuration file lies beside the served folder, not in it, so it does not
        // appear among the uploaded files.
        m_server = std::make_unique<RcloneWebDav>(folder / "served", CString(kUser).ToUtf8(),
                                                  CString(kPassword).ToUtf8(),
                                                  (folder / "rclone.conf").string());
        if (!m_server->Running()) {
            throw std::runtime_error("rclone serve webdav did not start");
        }
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // ini is complete before the kit is loaded.
        std::ofstream((folder / "xlivesdk.ini").string())
            << "[Server]\nUrl=" << m_server->Url()
            << "\nConnectTimeout=5\nIdleTimeout=60\nRequestTimeout=120\n";
        // The last argument, 1, replaces a value that the environment already holds.
        setenv("XLIVESDK_SETTINGS", (folder / "xlivesdk.ini").c_str(), 1);
        const char* bin = std::getenv("LUMARO_BENCH_BIN_DIR");
        if (!m_kit.Load(bin != nullptr ? CString::FromUtf8(bin) : CString())) {
            throw std::runtime_error("libxlivesdk.so not found (LUMARO_BENCH_BIN_DIR)");
        }
        CBstr user(kUser);
        CBstr secret(kPassword);
        CBstr device(u"XliveSDK-{6A0C2F3E-93B1-4D57-8E1A-2C4B7D9F0E15}");
        CBstr client(u"XliveSDK");
        CBstr version(u"1.0.0.0");
        CBstr userId;
        CBstr token;
        CBstr name;
        if (m_kit.pfnLogin(user.get(), secret.get(), device.get(), client.get(), version.get(),
                           userId.out(), token.out(), name.out()) != XLIVE_OK) {
            throw std::runtime_error("login failed");
        }
        m_token = CString(token.str().c_str());
        m_folderId = net_backup::GetParentID(m_kit, m_token);
    }

    CXliveKit m_kit;
    CString m_token;
    CString m_folderId;
    CString m_fileId;

private:
    // Declared last and so destroyed first: at exit the server goes before the kit.
    std::unique_ptr<RcloneWebDav> m_server;
};

Cloud& TheCloud() {
    // Built at the first call, which both benchmarks make ahead of their timed loops, so starting
    // the server and logging in are not measured. If the constructor throws, the next call tries
    // again.
    static Cloud cloud;
    return cloud;
}

// As the backup button does it: a checked copy on the open connection, then the upload.
void BM_CloudBackup(benchmark::State& state) {
    auto& shop = Shop();
    Cloud& cloud = TheCloud();
    const CString copy = GetProgramFolder() + u"data.bak";
    // The local copy is made inside the loop, so the time covers copy and upload together.
    for (auto _ : state) {
        CString error;
        if (!shop.Service().BackupTo(copy, error)) {
            state.SkipWithError(error.ToUtf8().c_str());
            break;
        }
        CBstr token(cloud.m_token.GetString());
        CBstr parent(cloud.m_folderId.GetString());
        CBstr remote(u"data_20240301120000.lmr");
        CBstr local(copy.GetString());
        CBstr folder(GetProgramFolder().GetString());
        CBstr fileId;
        if (cloud.m_kit.pfnUpload(token.get(), parent.get(), remote.get(), local.get(),
                                  folder.get(), fileId.out(), 0) != XLIVE_OK) {
            state.SkipWithError("upload failed");
            break;
        }
        cloud.m_fileId = CString(fileId.str().c_str());
    }
}

// As the restore does it: the newest backup found and downloaded, checked, and restored
// over a safety copy.
void BM_CloudRestore(benchmark::State& state) {
    // Needs a backup in the cloud folder, which is why it is registered after BM_CloudBackup. If
    // the search gives an empty ID, the benchmark ends with an error.
    auto& shop = Shop();
    Cloud& cloud = TheCloud();
    for (auto _ : state) {
        const net_backup::LatestBackup latest =
            net_backup::FindLatestBackup(cloud.m_kit, cloud.m_token, cloud.m_folderId);
        const CString path = GetProgramFolder() + net_backup::LocalFileName(latest.name);
        CBstr token(cloud.m_token.GetString());
        CBstr id(latest.id.GetString());
        CBstr local(path.GetString());
        CBstr folder(GetProgramFolder().GetString());
        CString version;
        CString error;
        // The chain stops at the first failure: no download without an ID, no check of a failed
        // download, and no restore of a file that failed its check. RestoreChecked gets no path,
        // so CheckRestoreFile must come before it on the same service.
        if (latest.id.IsEmpty() ||
            cloud.m_kit.pfnDownload(token.get(), id.get(), local.get(), folder.get(), 0, 0) !=
                XLIVE_OK ||
            !shop.Service().CheckRestoreFile(path, version, error) ||
            !shop.Service().RestoreChecked(error)) {
            // Only the check and the restore are given the error text; after a failed download the
            // message is just the prefix.
            state.SkipWithError(("restore failed " + error.ToUtf8()).c_str());
        }
    }
}

void BM_PlainCopy(benchmark::State& state) {
    auto& shop = Shop();
    const std::filesystem::path source(shop.DataPath().ToUtf8());
    // The name is appended with +, so the program folder must end in a slash.
    const std::filesystem::path target(GetProgramFolder().ToUtf8() + "plain_copy.bak");
    for (auto _ : state) {
        // Without overwrite_existing, copy_file would throw when a target from an earlier pass is
        // still there.
        std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(source));
}

} // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CloudBackup)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CloudRestore)->Unit(benchmark::kSecond)->Iterations(1);
