// Backup and restore on a full disk: the page says so in Chinese, never with SQLite's or the
// system's English text, and neither the account set nor the folders change.

#include "AccountSetBackup.h"
#include "BackupTestSupport.h"
#include "FullDiskVfs.h"

#include <QTest>

namespace {

class BackupDiskFull : public BackupPageTest {
protected:
    // The account-set files of a folder; the record of temporary copies may come and go.
    static std::vector<std::string> DataFiles(const std::filesystem::path& folder) {
        std::vector<std::string> names = Files(folder);
        names.erase(std::remove(names.begin(), names.end(), ".backup-pending"), names.end());
        return names;
    }
};

TEST_F(BackupDiskFull, AFullDiskIsToldInChineseAndChangesNothing) {
    // Made before the disk fills: the file to restore from.
    const std::string source = m_target.file("data_20240301120000.bak");
    CString error;
    ASSERT_TRUE(CAccountSetBackup::CopyToFile(m_context.m_db, Text(source), error))
        << error.ToUtf8();
    std::filesystem::create_directory(m_target.path() / "full");
    const std::string fullFolder = (m_target.path() / "full").string();

    struct Case {
        const char* name;
        std::string fullBelow; // the folder whose disk is full
        bool backup;
        const char16_t* text;
    };
    const Case cases[] = {
        {"backup into a full folder", fullFolder, true, u"磁盘空间不足，数据未备份。"},
        {"restore with a full program folder", m_home.str(), false,
         u"磁盘空间不足，数据未恢复，当前数据未改变！"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string before = Dump(m_context.m_db);
        const std::vector<std::string> homeFiles = DataFiles(m_home.path());
        const std::size_t boxesBefore = m_boxes.Calls().size();
        {
            const FullDiskVfs full(row.fullBelow);
            if (row.backup) {
                SetBackupField(fullFolder + "/data_20240301120000.bak");
                QTest::mouseClick(m_page->StartBackupButton(), Qt::LeftButton);
            } else {
                SetRestoreField(source);
                m_boxes.Answer(MSGBOX_RESULT_OK);
                QTest::mouseClick(m_page->StartRestoreButton(), Qt::LeftButton);
            }
        }
        QCoreApplication::processEvents();
        ASSERT_GT(m_boxes.Calls().size(), boxesBefore);
        const MsgBoxRequest& box = m_boxes.Calls().back();
        EXPECT_EQ(box.caption, CString(u"备份恢复"));
        EXPECT_EQ(box.text, CString(row.text));
        EXPECT_EQ(box.iconKind, MSGBOX_ICON_WARNING);
        EXPECT_EQ(Dump(m_context.m_db), before);
        EXPECT_TRUE(Files(fullFolder).empty());
        EXPECT_EQ(DataFiles(m_home.path()), homeFiles);
        EXPECT_EQ(Ini(u"DataBackup", u"PATH"), CString(u"<none>"));
    }
    // The reason a caller of the service gets is the same Chinese text.
    {
        const FullDiskVfs full(fullFolder);
        CString reason;
        EXPECT_FALSE(m_page->Service().BackupTo(Text(fullFolder + "/x.lmr"), reason));
        EXPECT_TRUE(CAccountSetBackup::IsDiskFull(reason)) << reason.ToUtf8();
        EXPECT_EQ(reason.Find(u"disk"), -1) << reason.ToUtf8();
    }
    EXPECT_TRUE(Files(fullFolder).empty());
}

} // namespace
