// Install now of a package given on the command line: its signature and entries are
// checked before anything happens, the stand-in main program is asked to close and ended
// when it does not, and the package is unpacked over the program folder.

#include "UpgradeInstall.h"
#include "SafeUnpack.h"
#include "UpgradeTestSupport.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char16_t* kQuestion =
    u"升级程序下载完成！\r\n安装前需要关闭Lumaro软件。\r\n是否立即安装？";
constexpr const char16_t* kFailed = u"Lumaro软件升级失败!";

class UpgradeInstallTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        SetUpgradeIni(u"Options", u"CloseWaitMs", u"300");
        SetUpgradeIni(u"Options", u"KillWaitMs", u"5000");
        fs::create_directories(m_folder.file("Upgrade"));
        m_archive = m_folder.file("Upgrade/Lumaro2.0.9.5.zip");
    }
    void TearDown() override {
        for (const pid_t pid : m_started) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        UpgradeTest::TearDown();
    }

    // Starts the stand-in under the main program's name in the folder (the program folder
    // when none is given); waits until it listens.
    // The stand-in listens on the channel of the program folder it is told (in's own by
    // default), as the main program of an installation elsewhere does on its LUMARO_HOME's.
    pid_t StartMainProgram(const char* mode, const std::string& in = std::string(),
                           const std::string& channelFolder = std::string()) {
        // File names are appended to this text directly, so a folder passed in must end with a
        // separator.
        const std::string folder = in.empty() ? GetProgramFolder().ToUtf8() : in;
        const std::string program = folder + m_program;
        fs::copy_file(LUMARO_STAND_IN_MAIN, program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        const std::string state = folder + "state.txt";
        // A state file from an earlier start could already contain "ready" and end the wait before
        // the new process listens.
        fs::remove(state);
        std::vector<std::string> args = {program, mode,
                                         channelFolder.empty() ? folder : channelFolder, state};
        // posix_spawn wants an array of char pointers closed by a null pointer. These point into
        // the strings of args, which therefore must not change or go away before the call.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, with 0 for success, and does not report
        // through errno.
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        m_started.push_back(pid);
        const auto ready = [&state] {
            std::ifstream in(state);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            return text.find("ready") != std::string::npos;
        };
        EXPECT_TRUE(WaitUntil(ready));
        if (in.empty()) {
            m_pid = pid;
        }
        return pid;
    }
    std::string State() const { return m_folder.read("state.txt"); }
    bool MainProgramRuns() {
        if (m_pid <= 0) {
            return false;
        }
        return !upgrade_install::ProcessEnded(m_pid);
    }
    // Install now of the given package; the boxes it showed.
    std::vector<CString> InstallNow(const std::string& archive) {
        // Cleared so that the result holds the boxes of this run alone, even when a test calls
        // this in a loop.
        m_boxes.clear();
        m_answer = 1;
        CUpgradeDlg dialog;
        dialog.SetInstallerPath(CString(archive));
        dialog.OnInitDialog();
        // Initialisation arms the timer that runs the version check. Stopping it keeps that check
        // from interfering with the installation.
        KillTimer(&dialog, 0);
        dialog.show();
        // SendMessage returns after the message has been handled, so the question, the
        // installation and the final box are all over when the texts are collected.
        SendMessage(&dialog, WM_UPGRADE_DOWNLOADDONE, 1, 0);
        return BoxTexts();
    }
    // Leaves the package unsigned on purpose: each caller signs it, signs it with another key or
    // does not sign it. It holds a folder, an executable, a plain file and a relative link, so one
    // unpacking covers all four kinds. For the link, the second field is its target.
    void WriteGoodPackage() {
        ASSERT_TRUE(WriteArchive(m_archive, {{"bin", "", AE_IFDIR, 0755},
                                             {"bin/tool", "#!/bin/sh\n", AE_IFREG, 0755},
                                             {"Skin2/new.bmp", "picture", AE_IFREG, 0644},
                                             {"bin/tool-link", "tool", AE_IFLNK, 0777}}));
    }

    std::string m_archive;
    pid_t m_pid = 0;
    // Holds each process id from StartMainProgram(), including those in other folders, so that
    // TearDown can end them all.
    std::vector<pid_t> m_started;
};

TEST_F(UpgradeInstallTest, MainProgramClosesOnRequestAndThePackageIsUnpacked) {
    WriteGoodPackage();
    ASSERT_TRUE(Sign(m_archive));
    // An older file in the way shows that unpacking replaces what is there instead of skipping it.
    m_folder.write("Skin2/new.bmp", "old picture");
    StartMainProgram("obey");
    EXPECT_EQ(InstallNow(m_archive),
              (std::vector<CString>{CString(kQuestion), CString(kInstalled)}));
    EXPECT_NE(State().find("closed"), std::string::npos) << "its own exit ran";
    EXPECT_TRUE(WaitUntil([this] { return !MainProgramRuns(); }));
    // The new main program is started with the same program folder.
    EXPECT_TRUE(WaitUntil([this] { return !StartedNotes().empty(); }));
    // The exact comparison also shows that the program was started just once and was handed the
    // right folder.
    EXPECT_EQ(StartedNotes(), "started " + m_folder.path().string() + "\n");
    EXPECT_EQ(m_folder.read("bin/tool"), "#!/bin/sh\n");
    EXPECT_EQ(m_folder.read("Skin2/new.bmp"), "picture");
    EXPECT_EQ(fs::read_symlink(m_folder.file("bin/tool-link")), fs::path("tool"));
    struct stat info {};
    // The executable bits must come through from the archive, or the unpacked tool could not be
    // run.
    ASSERT_EQ(stat(m_folder.file("bin/tool").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    // Started with a path: nothing recorded.
    EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"<none>"));
    EXPECT_TRUE(fs::exists(m_archive));
}

TEST_F(UpgradeInstallTest, PackageGoesIntoTheInstallationNotTheDataFolder) {
    // LUMARO_HOME (the program folder) holds the account set and the settings; the
    // executables are in an installation folder of their own.
    TempFolder install;
    // From here on the executables' folder and the data folder differ, so a step that mixes them
    // up leaves files in the wrong one.
    SetInstallFolder(CString(install.str()));
    WriteGoodPackage();
    ASSERT_TRUE(Sign(m_archive));
    m_folder.write("data.lmr", "the shop's books");
    // The process runs from the installation folder but listens on the data folder's channel.
    // Because a folder is passed, m_pid stays 0 and the id is kept here.
    const pid_t main = StartMainProgram("obey", install.str(), GetProgramFolder().ToUtf8());
    EXPECT_EQ(InstallNow(m_archive),
              (std::vector<CString>{CString(kQuestion), CString(kInstalled)}));
    EXPECT_NE(install.read("state.txt").find("closed"), std::string::npos);
    EXPECT_TRUE(WaitUntil([main] { return upgrade_install::ProcessEnded(main); }));
    EXPECT_EQ(install.read("Skin2/new.bmp"), "picture");
    EXPECT_EQ(install.read("bin/tool"), "#!/bin/sh\n");
    EXPECT_FALSE(fs::exists(m_folder.file("Skin2/new.bmp"))) << "nothing in the data folder";
    EXPECT_FALSE(fs::exists(m_folder.file("bin")));
    EXPECT_EQ(m_folder.read("data.lmr"), "the shop's books");
    // The new main program of the installation starts, with the same program folder.
    EXPECT_TRUE(WaitUntil([this] { return !StartedNotes().empty(); }));
    EXPECT_EQ(StartedNotes(), "started " + m_folder.path().string() + "\n");
    // The installation folder is set outside the fixture, so it is pointed back before the
    // temporary folder goes out of scope.
    SetInstallFolder(CString(m_folder.str()));
}

TEST_F(UpgradeInstallTest, MainProgramThatIgnoresTheRequestIsEndedAfterTheWait) {
    WriteGoodPackage();
    ASSERT_TRUE(Sign(m_archive));
    StartMainProgram("ignore");
    EXPECT_EQ(InstallNow(m_archive),
              (std::vector<CString>{CString(kQuestion), CString(kInstalled)}));
    EXPECT_NE(State().find("ignored"), std::string::npos) << "it was asked first";
    // No waiting here: the process must have ended before InstallNow() returns, since the files
    // are replaced only after that.
    EXPECT_FALSE(MainProgramRuns());
    EXPECT_EQ(m_folder.read("Skin2/new.bmp"), "picture");
}

TEST_F(UpgradeInstallTest, MainProgramOfAnotherInstallationIsLeftAlone) {
    WriteGoodPackage();
    ASSERT_TRUE(Sign(m_archive));
    TempFolder other;
    // Same program name but another folder and another channel. Being in "ignore" mode, it would
    // note any request in its state file.
    const pid_t elsewhere = StartMainProgram("ignore", other.str());
    // This installation has no main program to start afterwards: the user is told.
    EXPECT_EQ(InstallNow(m_archive), (std::vector<CString>{CString(kQuestion), CString(kInstalled),
                                                           CString(kStartFailed)}));
    EXPECT_EQ(m_folder.read("Skin2/new.bmp"), "picture");
    EXPECT_FALSE(upgrade_install::ProcessEnded(elsewhere));
    // The exact text rules out an "ignored" line, so no request reached it.
    EXPECT_EQ(other.read("state.txt"), "ready\n") << "not even asked";
}

TEST_F(UpgradeInstallTest, BadPackagesCloseNothingAndWriteNothing) {
    std::string otherPublic;
    std::string otherSecret;
    // A valid key pair whose public half is not the one in the settings, so the signature is well
    // formed but from the wrong publisher.
    ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(otherPublic, otherSecret));
    const struct {
        const char* name;
        // Run inside the loop, because the rows share one archive path and each has to write its
        // own package just before it is tried.
        std::function<void()> make;
    } cases[] = {
        {"unsigned", [this] { WriteGoodPackage(); }},
        {"signed by another key",
         [&] {
             WriteGoodPackage();
             std::string why;
             ASSERT_TRUE(upgrade_handoff::SignUpgradeArchive(m_archive, otherSecret, why));
         }},
        {"altered after signing",
         [this] {
             WriteGoodPackage();
             ASSERT_TRUE(Sign(m_archive));
             std::string bytes = m_folder.read("Upgrade/Lumaro2.0.9.5.zip");
             // One flipped bit, with the signature file left as it was made for the unaltered
             // bytes.
             bytes[bytes.size() / 3] ^= 0x01;
             m_folder.write("Upgrade/Lumaro2.0.9.5.zip", bytes);
         }},
        {"a ../ entry",
         [this] {
             // This row and those below it carry a good signature, so the refusal has to come from
             // the check of the entries.
             ASSERT_TRUE(WriteArchive(m_archive,
                                      {{"Skin2/new.bmp", "picture"}, {"../escaped.txt", "out"}}));
             ASSERT_TRUE(Sign(m_archive));
         }},
        {"a link out",
         [this] {
             ASSERT_TRUE(WriteArchive(
                 m_archive, {{"Skin2/new.bmp", "picture"}, {"Skin2/etc", "/etc", AE_IFLNK, 0777}}));
             ASSERT_TRUE(Sign(m_archive));
         }},
        {"a link out through another link",
         [this] {
             // "up" points from d1/d2 two levels up, to the target folder itself, which is still
             // inside. Read as plain text, d1/d2/up/.. is d1/d2 and looks harmless, but followed
             // through the link it is the parent of the target folder. A check of the text alone
             // would let it through.
             ASSERT_TRUE(WriteArchive(m_archive, {{"Skin2/new.bmp", "picture"},
                                                  {"d1/d2/up", "../..", AE_IFLNK, 0777},
                                                  {"esc", "d1/d2/up/..", AE_IFLNK, 0777}}));
             ASSERT_TRUE(Sign(m_archive));
         }},
        {"the account set's journal",
         [this] {
             // This name stays inside the folder, so it is refused for what it would sit beside:
             // the account set data.lmr.
             ASSERT_TRUE(WriteArchive(
                 m_archive, {{"Skin2/new.bmp", "picture"}, {"data.lmr-journal", "rollback"}}));
             ASSERT_TRUE(Sign(m_archive));
         }},
    };
    // One process serves all the rows, so a single package that closed it would make the later
    // rows fail too.
    StartMainProgram("obey");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Removes the signature left by the previous row, which could otherwise stand beside a
        // package it does not belong to. Removing a missing file is no error.
        fs::remove(upgrade_handoff::SignatureFileOf(m_archive));
        row.make();
        // The question still comes first, as the package is checked only after the user agrees.
        EXPECT_EQ(InstallNow(m_archive),
                  (std::vector<CString>{CString(kQuestion), CString(kFailed)}));
        EXPECT_TRUE(MainProgramRuns());
        EXPECT_EQ(State().find("closed"), std::string::npos);
        EXPECT_FALSE(fs::exists(m_folder.file("Skin2/new.bmp")));
        EXPECT_FALSE(fs::exists(m_folder.path().parent_path() / "escaped.txt"));
        EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"<none>"));
    }
}

// Links are judged from the folder they lie in: from sub, "../a.txt" is a.txt and allowed, while
// "../../x" ends one level above the target and is refused. In the same way "sub/../../evil.txt"
// goes down one level and up two.
TEST_F(UpgradeInstallTest, ArchivesLeavingTheFolderAreRefusedWhole) {
    const struct {
        const char* name;
        std::vector<ArchiveEntry> entries;
        // Also says whether a.txt must exist afterwards. In the refused rows it is a harmless
        // entry placed ahead of the bad one, so its absence shows that nothing was written before
        // the refusal.
        bool accepted;
    } cases[] = {
        {"plain", {{"a.txt", "a"}, {"sub/b.txt", "b"}}, true},
        {"a link inside", {{"a.txt", "a"}, {"sub/l", "../a.txt", AE_IFLNK, 0777}}, true},
        {"absolute path", {{"a.txt", "a"}, {"/tmp/lumaro-evil.txt", "x"}}, false},
        {"dot dot", {{"a.txt", "a"}, {"../evil.txt", "x"}}, false},
        {"dot dot inside", {{"a.txt", "a"}, {"sub/../../evil.txt", "x"}}, false},
        {"absolute link", {{"a.txt", "a"}, {"l", "/etc", AE_IFLNK, 0777}}, false},
        {"link up and out", {{"a.txt", "a"}, {"sub/l", "../../x", AE_IFLNK, 0777}}, false},
        {"the folder itself as ./", {{"./", "", AE_IFDIR, 0755}, {"./a.txt", "a"}}, true},
        {"a file without a name", {{"a.txt", "a"}, {".", "x"}}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row, so that a.txt from an accepted row cannot be mistaken for
        // the result of a later one.
        TempFolder target;
        const std::string archive = m_folder.file("case.zip");
        ASSERT_TRUE(WriteArchive(archive, row.entries));
        std::string why;
        EXPECT_EQ(safe_unpack::UnpackArchiveInto(archive, target.path().string(),
                                                 safe_unpack::Limits(), nullptr, why),
                  row.accepted)
            << why;
        EXPECT_EQ(fs::exists(target.file("a.txt")), row.accepted) << "all or nothing";
        EXPECT_FALSE(fs::exists(target.path().parent_path() / "evil.txt"));
        EXPECT_FALSE(fs::exists("/tmp/lumaro-evil.txt"));
    }
}

// The target already has data.lmr and AWMain.ini, and both keep their contents; web.info and
// upgrade/upgrade.ini are absent and come from the archive. Passing over an existing file is not a
// failure, so the unpacking still returns true.
TEST_F(UpgradeInstallTest, ShopFilesArePlacedOnlyWhereMissing) {
    TempFolder target;
    target.write("data.lmr", "the shop's books");
    target.write("AWMain.ini", "[USERDATA]\nWriteLog=0\n");
    const std::string archive = m_folder.file("case.zip");
    ASSERT_TRUE(WriteArchive(archive, {{"data.lmr", "empty books"},
                                       {"AWMain.ini", "[USERDATA]\n"},
                                       {"web.info", "usage"},
                                       {"upgrade/upgrade.ini", "[MainApp]\n"},
                                       {"LumaroMain", "program", AE_IFREG, 0755}}));
    std::string why;
    ASSERT_TRUE(safe_unpack::UnpackArchiveInto(archive, target.path().string(),
                                               safe_unpack::Limits(), nullptr, why))
        << why;
    EXPECT_EQ(target.read("data.lmr"), "the shop's books");
    EXPECT_EQ(target.read("AWMain.ini"), "[USERDATA]\nWriteLog=0\n");
    EXPECT_EQ(target.read("web.info"), "usage");
    EXPECT_EQ(target.read("upgrade/upgrade.ini"), "[MainApp]\n");
    EXPECT_EQ(target.read("LumaroMain"), "program");
}

} // namespace
