// The upgrade program's texts: its command line, the version comparison, and the file
// names that a download may take.

#include "UpgradeApp.h"
#include "UpgradeDlg.h"
#include "UpgradeHandOff.h"
#include "UpgradeInstall.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

struct ArgumentCase {
    const char* name;
    const char16_t* argument;
    const char16_t* url;
    const char16_t* path;
};

TEST(UpgradeTextTest, CommandLineGivesTheUrlOrTheInstallerPath) {
    const ArgumentCase cases[] = {
        {"none", u"", u"default", u""},
        {"blanks only", u"   \t ", u"default", u""},
        {"url", u"http://h/v.xml", u"http://h/v.xml", u""},
        {"url trimmed", u"  http://h/v.xml \r\n", u"http://h/v.xml", u""},
        {"url after text", u"go http://h/v.xml", u"go http://h/v.xml", u""},
        {"https url", u"https://h/v.xml", u"https://h/v.xml", u""},
        {"path", u" /opt/x/Upgrade/Lumaro2.1.zip\n", u"default", u"/opt/x/Upgrade/Lumaro2.1.zip"},
        {"quotes kept", u"\"/a b/c.zip\"", u"default", u"\"/a b/c.zip\""},
    };
    for (const ArgumentCase& row : cases) {
        SCOPED_TRACE(row.name);
        CString url(u"default");
        CString path;
        CUpgradeApp::ParseArgument(CString(row.argument), url, path);
        EXPECT_EQ(url, CString(row.url));
        EXPECT_EQ(path, CString(row.path));
    }
}

struct VersionCase {
    const char16_t* offered;
    const char16_t* current;
    BOOL upToDate;
};

TEST(UpgradeTextTest, VersionsCompareAtTheirOwnDotsAsNumbers) {
    const VersionCase cases[] = {
        {u"2.0.9.0", u"2.0.9.0", TRUE},
        {u"2.0.9.1", u"2.0.9.0", FALSE},
        {u"2.0.9.0", u"2.0.9.1", TRUE},
        {u"10", u"2.0.9.0", FALSE},
        {u"2.0.9.0", u"10", FALSE},
        {u"2.0.9.0", u"", FALSE},
        // Parts of other widths: each text is cut at its own dots.
        {u"2.0.10.0", u"2.0.9.0", FALSE},
        {u"2.0.9.0", u"2.0.10.0", TRUE},
        {u"2.10.0.0", u"2.9.0.0", FALSE},
        {u"2.9.0.0", u"2.10.0.0", TRUE},
        {u"10.0.0.0", u"9.9.9.9", FALSE},
        {u"2.0.9.10", u"2.0.9.9", FALSE},
        {u"2.0.9.9", u"2.0.9.10", TRUE},
        {u"3.0", u"2.9.9.9", FALSE},
        {u"2.9.9.9", u"3.0", TRUE},
        {u"2.1.0.5", u"2.1.0.5x", TRUE},
    };
    for (const VersionCase& row : cases) {
        SCOPED_TRACE(CString(row.offered).ToUtf8() + " against " + CString(row.current).ToUtf8());
        EXPECT_EQ(CUpgradeDlg::IsUpToDate(CString(row.offered), CString(row.current)),
                  row.upToDate);
    }
}

TEST(UpgradeTextTest, DownloadNamesArePlainNames) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Lumaro.zip", u"Lumaro.zip"},
        {u"../../x", u"x"},
        {u"..\\..\\x.zip", u"x.zip"},
        {u"/etc/passwd", u"passwd"},
        {u"http://h/a/b.zip", u"b.zip"},
        {u"http://h/a/", u""},
        {u"", u""},
        {u".", u""},
        {u"..", u""},
        {u"a/..", u""},
    };
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(CString(name).ToUtf8());
        EXPECT_EQ(upgrade_install::PlainFileName(CString(name)), CString(plain));
    }
    EXPECT_EQ(upgrade_install::KeptFileName(u"Setup.exe", u"2.0.9.0"),
              CString(u"Setup2.0.9.0.exe"));
    EXPECT_EQ(upgrade_install::KeptFileName(u"Lumaro.zip", u"2.0.9.0"),
              CString(u"Lumaro2.0.9.0.zip"));
    EXPECT_EQ(upgrade_install::KeptFileName(u"abc", u"2.0.9.0"), CString(u"2.0.9.0abc"));
    EXPECT_EQ(upgrade_install::KeptFileName(u"Lumaro.zip", u"/../1"), CString(u""));
}

// A main program of an earlier build listens on the name it made with Qt's hash; the
// shared form must give the same name.
TEST(UpgradeTextTest, MainChannelNameIsTheOneTheMainProgramListensOn) {
    for (const char* folder : {"/opt/lumaro/", "/home/店主/.local/share/Lumaro/", ""}) {
        SCOPED_TRACE(folder);
        const QByteArray hash =
            QCryptographicHash::hash(QByteArray(folder), QCryptographicHash::Sha256);
        EXPECT_EQ(upgrade_handoff::MainInstanceName(folder),
                  "LMR_LumaroMain_" + hash.toHex().left(12).toStdString());
        EXPECT_NE(upgrade_handoff::MainInstanceName(folder),
                  upgrade_handoff::UpgradeChannelName(folder));
    }
}

} // namespace
