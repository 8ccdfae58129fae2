// The cloud transfers against the real kit and rclone webdav: the newest backup and its
// name rules, the status lines, the upload of the open account set, restores that take the
// newest backup, and the downloads and restores that fail without touching data.lmr.

#include "DavStub.h"
#include "NetBackupTestSupport.h"

#include <regex>

namespace {

using NetBackupTransfers = NetBackupTest;

int UseCount(CppSQLite3DB& dbWeb, const char16_t* code) {
    return dbWeb.execScalar(u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo=?",
                            code);
}

TEST(NetBackupNames, BackupNumbersAndLocalNames) {
    struct Case {
        const char16_t* name;
        long long number;
        const char16_t* local;
    };
    for (const Case& row : {
             Case{u"data_20120302080000.lmr", 20120302080000LL, u"data_20120302080000.lmr"},
             Case{u"old_data_x_20120301120000.lmr", 20120301120000LL,
                  u"old_data_x_20120301120000.lmr"},
             Case{u"data_123.lmr", 123, u"data_123.lmr"},
             Case{u"data_.lmr", 0, u"data_.lmr"},
             Case{u"../data_20990101000000.lmr", 20990101000000LL, u".._data_20990101000000.lmr"},
             Case{u"C:\\dir\\data_20990101000000.lmr", 20990101000000LL,
                  u"C__dir_data_20990101000000.lmr"},
             Case{u"..", 0, u""},
         }) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        EXPECT_EQ(net_backup::BackupNumber(row.name), row.number);
        EXPECT_EQ(net_backup::LocalFileName(row.name), CString(row.local));
    }
}

TEST(NetBackupNames, StatusLinesCountWholeDays) {
    const CTime now(2024, 3, 10, 12, 0, 0);
    struct Case {
        const char* name;
        const char16_t* last;
        const char16_t* lastLine;
        const char16_t* reminder;
    };
    for (const Case& row : {
             Case{"five days", u"2024-03-05 11:00:00", u"您上一次备份的时间是：2024-03-05 11:00:00",
                  u"您已经有5天没有备份数据了！请及时备份数据！"},
             Case{"three days less a minute", u"2024-03-07 12:01:00",
                  u"您上一次备份的时间是：2024-03-07 12:01:00",
                  u"最近您已经备份了数据，请保持这种好的习惯！"},
             Case{"two days", u"2024-03-08 09:30:00", u"您上一次备份的时间是：2024-03-08 09:30:00",
                  u"最近您已经备份了数据，请保持这种好的习惯！"},
             Case{"none", u"", u"您还没有备份过数据到快盘！要勤快点哦！",
                  u"金山快盘为您提供安全的网络数据备份，现在马上备份吧！"},
             Case{"not a time", u"yesterday", u"您还没有备份过数据到快盘！要勤快点哦！yesterday",
                  u"金山快盘为您提供安全的网络数据备份，现在马上备份吧！"},
         }) {
        SCOPED_TRACE(row.name);
        CString lastLine;
        CString reminder;
        net_backup::BackupStatusLines(row.last, now, lastLine, reminder);
        EXPECT_EQ(lastLine, CString(row.lastLine));
        EXPECT_EQ(reminder, CString(row.reminder));
    }
}

class NetBackupLoggedIn : public NetBackupTransfers {
protected:
    void LogIn() {
        StoreRecord(kCloudUser, kCloudPassword, u"1");
        Open();
        ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    }
    // Presses restore, says Yes, and waits for the transfer and the restore.
    void Restore() {
        m_boxes.Answer(MSGBOX_RESULT_OK);
        Click(m_dialog->Control(IDC_NB_RESTORE));
        ASSERT_TRUE(WaitForTransfer());
    }
};

TEST_F(NetBackupLoggedIn, TheRestoreTakesTheNewestBackupAfterASafetyCopyAndRestarts) {
    PutBackup("data_20120301120000.lmr", "三月一日", 5);
    PutBackup("data_20120302080000.lmr", "三月二日", 5);
    PutBackup("data_123.lmr", "太小的编号");
    LogIn();
    EXPECT_EQ(Text(IDC_NB_REMINDER), "您已经有5天没有备份数据了！请及时备份数据！");
    EXPECT_EQ(Text(IDC_NB_LAST).rfind("您上一次备份的时间是：", 0), 0u);
    const std::string before = Dump(m_context.m_db);

    Restore();
    ASSERT_GE(m_boxes.Calls().size(), 2u);
    EXPECT_EQ(m_boxes.Calls()[0].text, CString(u"恢复您最近备份的数据到Lumaro吗？请确认！"));
    EXPECT_EQ(m_boxes.Calls().back().text, CString(u"数据恢复成功！Lumaro软件稍后会重新启动！"));
    EXPECT_EQ(Shop(m_context.m_db), "三月二日");
    EXPECT_TRUE(DumpFile(m_home.file("data_restore.bak")) == before);
    EXPECT_TRUE(std::filesystem::exists(m_home.file("data_20120302080000.lmr")));
    EXPECT_EQ(UseCount(m_context.m_dbWeb, u"426"), 1);
    // Timer 4 closes the dialog and asks for the restart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_mainWindow.commands.empty(); }, 5000));
    EXPECT_EQ(m_mainWindow.commands.back(), ID_MAIN_RESTART);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(NetBackupLoggedIn, OnlyOtherFilesMeanNoBackupToRestore) {
    std::filesystem::create_directories(Remote());
    std::ofstream(Remote() / "notes.txt") << "not a backup";
    PutBackup("data_123.lmr", "太小的编号");
    LogIn();
    EXPECT_EQ(Text(IDC_NB_REMINDER), "金山快盘为您提供安全的网络数据备份，现在马上备份吧！");
    Click(m_dialog->Control(IDC_NB_RESTORE));
    EXPECT_EQ(LastTip(), "您还没有备份过的数据到快盘!");
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(m_dialog->TransferRunning());
}

TEST_F(NetBackupLoggedIn, ABackupUploadsACheckedCopyAndCountsAsTheLastBackup) {
    LogIn();
    m_context.m_db.execDML(u"update SystemInfo set CompanyName=?", u"上传的店");
    const std::string before = Dump(m_context.m_db);
    Click(m_dialog->Control(IDC_NB_BACKUP));
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_EQ(LastTip(), "上传文件完成!");
    std::vector<std::string> uploaded;
    for (const auto& entry : std::filesystem::directory_iterator(Remote())) {
        uploaded.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(uploaded.size(), 1u);
    EXPECT_TRUE(std::regex_match(uploaded[0], std::regex("data_\\d{14}\\.lmr")));
    EXPECT_TRUE(DumpFile((Remote() / uploaded[0]).string()) == before);
    EXPECT_FALSE(std::filesystem::exists(m_home.file("data.bak")));
    EXPECT_EQ(UseCount(m_context.m_dbWeb, u"425"), 1);
    EXPECT_EQ(Text(IDC_NB_REMINDER), "您已经及时备份了数据，请保持这种好的习惯！");
    EXPECT_FALSE(m_dialog->LastBackupTime().IsEmpty());
    EXPECT_TRUE(m_dialog->Control(IDC_NB_RESTORE)->isEnabled());

    // The fresh backup counts: the restore asks instead of refusing.
    m_boxes.Answer(MSGBOX_RESULT_CANCEL);
    Click(m_dialog->Control(IDC_NB_RESTORE));
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_FALSE(m_dialog->TransferRunning());
    EXPECT_TRUE(Dump(m_context.m_db) == before);
}

TEST_F(NetBackupLoggedIn, ACorruptDownloadOrAFailedRestoreLeavesDataAsItWas) {
    // Big enough that the copy into the account set takes several steps.
    m_context.m_db.execDML(u"create table Bulk (ID integer primary key, Note text)");
    for (int i = 0; i < 40; ++i) {
        m_context.m_db.execDML(u"insert into Bulk (Note) select printf('%0500d', value) from "
                               u"(with recursive n(value) as (select 1 union all select value + 1 "
                               u"from n limit 500) select value from n)");
    }
    PutBackup("data_20120301120000.lmr", "可用的备份");
    m_context.m_db.execDML(u"drop table Bulk");
    LogIn();
    std::ofstream(Remote() / "data_20200101000000.lmr") << std::string(4096, 'x');
    const std::string before = Dump(m_context.m_db);
    Restore();
    ASSERT_FALSE(m_boxes.Calls().empty());
    EXPECT_EQ(m_boxes.Calls().back().caption, CString(u"恢复数据"));
    EXPECT_EQ(m_boxes.Calls().back().text, CString(u"快盘的数据可能被损损坏，请重试恢复数据！"));
    EXPECT_TRUE(Dump(m_context.m_db) == before);
    EXPECT_TRUE(DumpFile(m_home.file("data.lmr")) == before);
    EXPECT_TRUE(m_dialog->Control(IDC_NB_BACKUP)->isEnabled());

    // A good download whose copy into the account set fails half way.
    std::filesystem::remove(Remote() / "data_20200101000000.lmr");
    int steps = 0;
    m_dialog->Service().SetRestoreStepCheck([&steps] { return ++steps < 2; });
    Restore();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(LastTip(), "恢复数据发生错误!");
    EXPECT_TRUE(Dump(m_context.m_db) == before);
    EXPECT_TRUE(DumpFile(m_home.file("data.lmr")) == before);
    EXPECT_EQ(UseCount(m_context.m_dbWeb, u"426"), 0);
    EXPECT_FALSE(m_context.m_bBusy);
    EXPECT_TRUE(m_mainWindow.commands.empty());
}

// The answers rclone never gives: a full account.
TEST_F(NetBackupTransfers, AFullAccountShowsItsBalloonAndRemovesTheUploadCopy) {
    const char root[] =
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/</d:href>"
        "<d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
    DavStub stub([&root](const StubRequest& request) {
        StubReply reply;
        if (request.method == "PUT") {
            reply.status = 507;
        } else if (request.method == "MKCOL") {
            reply.status = 201;
        } else {
            reply.status = 207;
            reply.body = root;
            reply.contentType = "application/xml";
        }
        return reply;
    });
    PointKitAt(stub.Url());
    StoreRecord(kCloudUser, kCloudPassword, u"1");
    Open();
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    Click(m_dialog->Control(IDC_NB_BACKUP));
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_EQ(LastTip(), "上传文件失败,快盘空间不够!请释放不用的文件或升级大容量空间");
    EXPECT_FALSE(std::filesystem::exists(m_home.file("data.bak")));
    EXPECT_EQ(UseCount(m_context.m_dbWeb, u"425"), 0);
    EXPECT_TRUE(m_dialog->Control(IDC_NB_BACKUP)->isEnabled());
}

} // namespace
