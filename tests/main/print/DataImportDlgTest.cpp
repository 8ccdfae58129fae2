// The import dialog driven offscreen: texts by kind, the checks before an import, the
// format radios, the settings of the bill-line kinds, saving a template, the close results
// and the keys it swallows; and the templates the build writes.

#include "DataImportDlg.h"
#include "CppSQLite3.h"
#include "GrapRadioBox.h"
#include "ImportFrame.h"
#include "ImportKinds.h"
#include "ImportTestSupport.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SkinnedTestSupport.h"
#include "UtilUiHooks.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Binary mode keeps "\r\n" and UTF-16 bytes as they are on disk. A file that cannot be opened
// gives an empty string, not an error, so callers check the size before they trust a comparison.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf8(const char16_t* text) {
    return CString(text).ToUtf8();
}

// Counts the rows it is handed; every row is added.
class CCountingWorker : public CImportWorker {
public:
    // The counter belongs to the fixture: the dialog gets the worker as a unique_ptr, so the count
    // has to live outside it to be read after the dialog is gone.
    explicit CCountingWorker(int* rows) : m_rows(rows) {}
    ImportWorkerKind Kind() const override { return ImportWorkerKind::BillLines; }
    ImportRowResult ImportRow(const CImportRow&, CString&) override {
        ++*m_rows;
        return ImportRowResult::Added;
    }

private:
    int* m_rows;
};

class DataImportDlgTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() { StartSkinnedTestApplication(); }

    // The base set-up comes first because the lines below fill its m_folder. Each setter returns
    // the hook it replaces, which is kept for TearDown.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CopyBuiltSkinPictures(m_folder.path());
        // With the error_code a failed copy does not throw here; it shows up later, where a test
        // needs the template.
        std::error_code error;
        std::filesystem::copy(LUMARO_TEMPLATE_DIR, m_folder.path() / "template",
                              std::filesystem::copy_options::recursive, error);
        m_context.m_db.open(CString(m_folder.file("data.lmr")));
        // The order 5, 6 matters: TearDown takes index 0 as the old factory of kind 5 and index 1
        // as that of kind 6.
        for (int kind : {5, 6}) {
            m_previousFactories.push_back(
                CDataImportDlg::SetWorkerFactory(kind, [this](CDataImportDlg&) {
                    return std::make_unique<CCountingWorker>(&m_rowsImported);
                }));
        }
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_saveRequests.push_back(request);
            return m_saveAnswer;
        });
        m_previousOpenFile = SetOpenFileDialogHook([this](const OpenFileRequest& request) {
            m_openRequests.push_back(request);
            return m_openAnswer;
        });
        m_previousShell = SetShellOpenHook([this](const CString& target) {
            m_opened.push_back(target);
            return TRUE;
        });
        // A fixed time makes proposed file names predictable: "2012-03-04 10:20:30" becomes the
        // suffix "_20120304102030".
        m_previousClock =
            CDataImportDlg::SetClockHook([] { return CString(u"2012-03-04 10:20:30"); });
    }
    // The installed hooks capture this fixture, so they must be replaced before it is destroyed; a
    // dialog opened later would otherwise call into a dead object.
    void TearDown() override {
        CDataImportDlg::SetWorkerFactory(5, m_previousFactories[0]);
        CDataImportDlg::SetWorkerFactory(6, m_previousFactories[1]);
        SetSaveFileDialogHook(m_previousSave);
        SetOpenFileDialogHook(m_previousOpenFile);
        SetShellOpenHook(m_previousShell);
        CDataImportDlg::SetClockHook(m_previousClock);
    }

    // A dialog of the kind, initialised and shown as exec() would.
    std::unique_ptr<CDataImportDlg> Open(int kind) {
        // The kind is set before OnInitDialog so that it is already there when the dialog is
        // initialised. With show() instead of exec() control returns to the test, which can then
        // click and inspect.
        auto dialog = std::make_unique<CDataImportDlg>(m_context);
        dialog->m_nImportType = kind;
        dialog->OnInitDialog();
        dialog->show();
        return dialog;
    }

    CString Setting(const CString& key) {
        return GetPrivateProfileString(u"USERDATA", key, u"<none>", u"\\AWMain.ini");
    }

    // One title row and two data rows. The title row is not handed to the worker, so an import of
    // this sheet counts 2.
    std::string Sheet() {
        const std::string path = m_folder.file("lines.xlsx");
        EXPECT_TRUE(WriteImportSheet(path, {{"货品代码", "品名"}, {"A01", "螺丝"}, {"A02", "钉"}}));
        return path;
    }

    CPageContext m_context;
    // Shared by the workers of kinds 5 and 6 and not reset between dialogs of one test.
    int m_rowsImported = 0;
    // Empty unless a test sets it, as is m_openAnswer; an empty answer stands for a cancelled file
    // dialog.
    CString m_saveAnswer;
    CString m_openAnswer;
    std::vector<SaveFileRequest> m_saveRequests;
    std::vector<OpenFileRequest> m_openRequests;
    std::vector<CString> m_opened;
    std::vector<CDataImportDlg::WorkerFactory> m_previousFactories;
    SaveFileDialogHook m_previousSave;
    OpenFileDialogHook m_previousOpenFile;
    ShellOpenHook m_previousShell;
    CDataImportDlg::ClockHook m_previousClock;
};

TEST_F(DataImportDlgTest, TextsByKind) {
    struct Case {
        int kind;
        const char* name;
        // True for the kinds that offer Excel and text, 5 and 6; the radios and the path label are
        // visible just for these.
        bool formats;
    };
    const Case cases[] = {{1, "客户资料", false},     {2, "供应商资料", false},
                          {3, "大客户批发价", false}, {4, "货品资料", false},
                          {5, "销售资料", true},      {6, "进货资料", true},
                          {7, "通讯录", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open(c.kind);
        const std::string name = c.name;
        EXPECT_EQ(dialog->windowTitle().toStdString(), name + "导入");
        EXPECT_EQ(dialog->TemplateButton()->text().toStdString(), name + "导入模板");
        EXPECT_EQ(dialog->DownloadLink()->text().toStdString(), "点此下载" + name + "导入模板");
        EXPECT_EQ(dialog->Prompt()->text().toStdString(),
                  c.formats ? "请选择要导入文件格式" : "请选择要导入的Excel文件：");
        EXPECT_EQ(dialog->ExcelRadio()->isVisible(), c.formats);
        EXPECT_EQ(dialog->TxtRadio()->isVisible(), c.formats);
        EXPECT_EQ(dialog->PathLabel()->isVisible(), c.formats);
        EXPECT_EQ(dialog->HintStart()->text().toStdString(),
                  "您导入的Excel文件字段名称和顺序必须与\"");
        EXPECT_EQ(dialog->HintEnd()->text().toStdString(), "\"相符合");
        if (c.formats) {
            EXPECT_EQ(dialog->ExcelRadio()->GetCheck(), 1);
            EXPECT_EQ(dialog->TxtRadio()->GetCheck(), 0);
        }
        // The browse filter follows the kind and the format.
        QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
        // The requests pile up over the loop, so back() is the one for the current kind; on an
        // empty vector it would be undefined.
        ASSERT_FALSE(m_openRequests.empty());
        EXPECT_EQ(m_openRequests.back().title.ToUtf8(), "请选择文件");
        // Twelve UTF-16 units are enough to tell the filters apart: "Excel 97-200" is 12
        // characters, and so is "Excel 文件(*.x", where each Chinese character counts as one.
        EXPECT_EQ(m_openRequests.back().filter.Left(12).ToUtf8(),
                  c.formats ? "Excel 97-200" : "Excel 文件(*.x");
    }
}

TEST_F(DataImportDlgTest, BrowsePutsThePathIntoTheEdit) {
    auto dialog = Open(6);
    // The format is chosen before browsing, because the filter follows it and because a switch of
    // format empties the edit.
    QTest::mouseClick(dialog->TxtRadio(), Qt::LeftButton);
    m_openAnswer = u"/tmp/行.txt";
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(m_openRequests.back().filter.ToUtf8(), "txt文件(*.txt)|*.txt||");
    EXPECT_EQ(dialog->PathEdit()->text().toStdString(), "/tmp/行.txt");
    // Cancelled: the path stays.
    m_openAnswer = CString();
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->PathEdit()->text().toStdString(), "/tmp/行.txt");
}

TEST_F(DataImportDlgTest, EmptyPathShowsOnlyTheBalloon) {
    // Both recorders are in place before the click, so that the balloon is seen and a message box
    // would be noticed.
    CTipRecorder tips;
    CScriptedMsgBox boxes;
    auto dialog = Open(1);
    QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
    ASSERT_EQ(tips.Tips().size(), 1u);
    EXPECT_EQ(tips.Tips()[0].text.ToUtf8(), "请选择需要导入的数据");
    EXPECT_EQ(dialog->Balloon()->AutoHideTime(), 3000);
    EXPECT_EQ(dialog->Balloon()->ShownText().ToUtf8(), "请选择需要导入的数据");
    // The focus goes to the edit that has to be filled in.
    EXPECT_EQ(dialog->focusWidget(), dialog->PathEdit());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DataImportDlgTest, UnusableFileKeepsTheDialogOpenAndStoresNothing) {
    // Plain text under an .xlsx name: the file exists, so it gets past the first message and fails
    // only when it is read as a workbook.
    m_folder.write("text.xlsx", "货品代码,品名\r\nA01,螺丝\r\n");
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    const std::string missing = m_folder.file("missing.xls");
    const Case cases[] = {
        {"missing", missing, "不能打开" + missing + "，\r\n 请确认该文件是否存在？"},
        {"text named .xlsx", m_folder.file("text.xlsx"),
         "无法读取该Excel文件，请确认文件格式是否正确！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes;
        auto dialog = Open(5);
        dialog->PathEdit()->setText(QString::fromStdString(c.path));
        QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), c.message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(m_rowsImported, 0);
        EXPECT_EQ(Setting(u"mportPath").ToUtf8(), "<none>");
        EXPECT_EQ(Setting(u"mportExcel").ToUtf8(), "<none>");
    }
}

// A switch of format drops the path, since it named a file of the other format. A click on the
// radio that is already chosen must keep it, so both directions and both repeats are tried.
TEST_F(DataImportDlgTest, FormatRadios) {
    auto dialog = Open(6);
    dialog->PathEdit()->setText(QStringLiteral("a.xls"));
    // The chosen one again: nothing changes.
    QTest::mouseClick(dialog->ExcelRadio(), Qt::LeftButton);
    EXPECT_EQ(dialog->PathEdit()->text().toStdString(), "a.xls");
    QTest::mouseClick(dialog->TxtRadio(), Qt::LeftButton);
    EXPECT_EQ(dialog->TxtRadio()->GetCheck(), 1);
    EXPECT_EQ(dialog->ExcelRadio()->GetCheck(), 0);
    EXPECT_TRUE(dialog->PathEdit()->text().isEmpty());
    dialog->PathEdit()->setText(QStringLiteral("b.txt"));
    QTest::mouseClick(dialog->TxtRadio(), Qt::LeftButton);
    EXPECT_EQ(dialog->PathEdit()->text().toStdString(), "b.txt");
    QTest::mouseClick(dialog->ExcelRadio(), Qt::LeftButton);
    EXPECT_EQ(dialog->ExcelRadio()->GetCheck(), 1);
    EXPECT_TRUE(dialog->PathEdit()->text().isEmpty());
}

TEST_F(DataImportDlgTest, BillLineImportRemembersPathAndFormatPerKind) {
    const std::string path = Sheet();
    CScriptedMsgBox boxes;
    {
        // This dialog is destroyed at the end of the block, so the path a later Open(5) shows can
        // come only from the stored settings.
        auto dialog = Open(5);
        dialog->PathEdit()->setText(QString::fromStdString(path));
        QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->m_nResult, 1);
    }
    EXPECT_EQ(m_rowsImported, 2);
    EXPECT_EQ(Setting(u"mportExcel").ToUtf8(), "1");
    EXPECT_EQ(Setting(u"mportPath").ToUtf8(), path);
    // The bill-line kinds keep their path under their own keys and leave this one unwritten.
    EXPECT_EQ(Setting(u"DataImportPath").ToUtf8(), "<none>");
    EXPECT_EQ(Open(5)->PathEdit()->text().toStdString(), path);
    // Kind 6 does not pick up the path just stored for kind 5.
    EXPECT_TRUE(Open(6)->PathEdit()->text().isEmpty());

    // Kind 6 from a text file: its own keys, the format flag 0, the text radio next time.
    m_folder.write("lines.txt", "A01,螺丝,1,2\r\n");
    int textRuns = 0;
    // Takes the place of the text import, so the content of lines.txt is not parsed here. The
    // lambda refers to the local textRuns and must be uninstalled before this test returns.
    auto previous = CDataImportDlg::SetTextImportRoutine([&](CDataImportDlg&, const CString&) {
        ++textRuns;
        return 1;
    });
    {
        auto dialog = Open(6);
        // The radio comes first: clicked after setText, it would empty the path again.
        QTest::mouseClick(dialog->TxtRadio(), Qt::LeftButton);
        dialog->PathEdit()->setText(QString::fromStdString(m_folder.file("lines.txt")));
        QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
    }
    CDataImportDlg::SetTextImportRoutine(previous);
    EXPECT_EQ(textRuns, 1);
    // Kind 6 has a key name of its own, again spelled as stored; "0" means text where "1" means
    // Excel.
    EXPECT_EQ(Setting(u"portExcel").ToUtf8(), "0");
    auto again = Open(6);
    EXPECT_EQ(again->TxtRadio()->GetCheck(), 1);
    EXPECT_EQ(again->ExcelRadio()->GetCheck(), 0);
    EXPECT_EQ(again->PathEdit()->text().toStdString(), m_folder.file("lines.txt"));
}

TEST_F(DataImportDlgTest, TemplateIsSavedAndOpened) {
    struct Case {
        int kind;
        bool text;
        // The template's file name is not always the button text: for kind 3 it contains "资料",
        // which the button leaves out. The proposed name is this name with "_", the clock's digits
        // and the same extension.
        const char* source;
        const char* proposed;
    };
    const Case cases[] = {
        {5, false, "销售资料导入模板.xlsx", "销售资料导入模板_20120304102030.xlsx"},
        {6, true, "进货资料导入模板.txt", "进货资料导入模板_20120304102030.txt"},
        {3, false, "大客户批发价资料导入模板.xlsx", "大客户批发价资料导入模板_20120304102030.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        CScriptedMsgBox boxes;
        // Records of the previous case are dropped, because each case expects exactly one save
        // request and one opened file.
        m_saveRequests.clear();
        m_opened.clear();
        auto dialog = Open(c.kind);
        if (c.text) {
            QTest::mouseClick(dialog->TxtRadio(), Qt::LeftButton);
        }
        // The "*" is put in on purpose, as Windows does not allow it in file names; "copy*_" has
        // to come out as "copy_".
        const std::string target = m_folder.file(std::string("copy*_") + c.proposed);
        m_saveAnswer = CString(target);
        QTest::mouseClick(dialog->DownloadLink(), Qt::LeftButton);
        ASSERT_EQ(m_saveRequests.size(), 1u);
        EXPECT_EQ(m_saveRequests[0].proposedName.ToUtf8(), c.proposed);
        EXPECT_EQ(m_saveRequests[0].title.ToUtf8(), "请选择模板保存位置");
        // "*" is taken out of the chosen path.
        const std::string written = m_folder.file(std::string("copy_") + c.proposed);
        const std::string source = ReadBytes(m_folder.file(std::string("template/") + c.source));
        // ReadBytes gives an empty string for a missing file, so without this check two missing
        // files would compare as equal.
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(ReadBytes(written), source);
        ASSERT_EQ(m_opened.size(), 1u);
        EXPECT_EQ(m_opened[0].ToUtf8(), written);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(DataImportDlgTest, MissingTemplateIsReported) {
    // Taken away before the click, so the dialog meets a missing template; the message must come
    // before the user is asked for a place to save, hence no save request.
    std::filesystem::remove(m_folder.path() / "template" / "通讯录导入模板.xlsx");
    CScriptedMsgBox boxes;
    auto dialog = Open(7);
    QTest::mouseClick(dialog->DownloadLink(), Qt::LeftButton);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "不能打开通讯录导入模板，请确认指定的文件是否存在？");
    EXPECT_TRUE(m_saveRequests.empty());
}

// Only the close cross looks at m_nResult: with 1 it accepts, with 0 it rejects. Cancel and the
// system close reject even after an import.
TEST_F(DataImportDlgTest, CloseResults) {
    struct Case {
        const char* name;
        int result; // m_nResult before closing
        int how;    // 0 cancel, 1 close cross, 2 system close
        int expected;
    };
    const Case cases[] = {
        {"cancel", 1, 0, QDialog::Rejected},
        {"cross before an import", 0, 1, QDialog::Rejected},
        {"cross after an import", 1, 1, QDialog::Accepted},
        {"system close", 1, 2, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open(4);
        dialog->m_nResult = c.result;
        // -1 is neither Rejected (0) nor Accepted (1), so the expected value must have been set by
        // the closing itself and cannot be left over.
        dialog->setResult(-1);
        if (c.how == 0) {
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        } else if (c.how == 1) {
            QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        } else {
            dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), c.expected);
    }
}

TEST_F(DataImportDlgTest, EnterAndEscapeAreSwallowed) {
    // The path edit is empty, so an import started by a key would show the balloon and leave a tip
    // here.
    CTipRecorder tips;
    auto dialog = Open(5);
    dialog->activateWindow();
    // A plain QDialog rejects on Escape and presses its default button on Enter, also when a child
    // passes the key up; hence the edit, two buttons and the dialog itself are tried.
    QWidget* targets[] = {dialog->PathEdit(), dialog->ImportButton(), dialog->CancelButton(),
                          dialog.get()};
    for (QWidget* target : targets) {
        // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them as
        // different keys.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(target->objectName().toStdString() + " " + std::to_string(key));
            QTest::keyClick(target, key);
            EXPECT_TRUE(dialog->isVisible());
        }
    }
    // No key ran the import either.
    EXPECT_TRUE(tips.Tips().empty());
}

TEST_F(DataImportDlgTest, Screenshot) {
    auto dialog = Open(5);
    // Lets the event loop run so that pending layout and paint events are handled before the grab.
    QTest::qWait(50);
    const QImage shot = dialog->grab().toImage();
    // QImage::save does not create folders. The picture is only written, not compared with
    // another.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/DataImportSales.png")));
}

// The build writes one workbook per kind, and a text file for the bill-line kinds.
TEST(ImportTemplatesTest, WrittenTemplatesHoldTheTitlesAsText) {
    // Reads the build's template folder directly, not a copy, and so needs no fixture. Both ends
    // of the range are included.
    for (int kind = kImportKindFirst; kind <= kImportKindLast; ++kind) {
        const ImportKindInfo* info = FindImportKind(kind);
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(Utf8(info->templateName));
        const std::string base = std::string(LUMARO_TEMPLATE_DIR) + "/" + Utf8(info->templateName);
        CStringArray titles;
        CString all(info->titles);
        std::string expected;
        int col = 0;
        // Splits the titles at commas. For "A,B" (length 3) start 0 finds the comma at 1 and gives
        // "A"; start 2 finds none, so end is 3 and gives "B"; start 4 ends the loop. The "<=" lets
        // a trailing comma still yield an empty last title.
        for (int start = 0; start <= all.GetLength();) {
            int end = all.Find(u',', start);
            if (end < 0) {
                end = all.GetLength();
            }
            // In openpyxl "s" is the string cell type and "@" the Text number format. The first
            // title "A" gives "1\t1\ts\t@\tA\n"; col is raised before use, so columns count from
            // 1.
            expected += "1\t" + std::to_string(++col) + "\ts\t@\t" +
                        all.Mid(start, end - start).ToUtf8() + "\n";
            start = end + 1;
        }
        EXPECT_EQ(ReadWithOpenpyxl(base + ".xlsx"), expected);
        // Read before it is known to exist; for a kind without a text template this is just an
        // empty string that is not looked at.
        const std::string text = ReadBytes(base + ".txt");
        EXPECT_EQ(std::filesystem::exists(base + ".txt"), info->hasTextTemplate);
        if (info->hasTextTemplate) {
            // UTF-16LE with its mark; the title line the text import skips.
            ASSERT_GE(text.size(), 4u);
            EXPECT_EQ(text.substr(0, 2), "\xFF\xFE");
            std::u16string line;
            for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
                // Low byte first: 41 00 gives 0x0041, "A". The casts to unsigned char matter where
                // char is signed: a low byte of C7 would otherwise extend to FFC7 and overwrite
                // the high byte.
                line += static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                              (static_cast<unsigned char>(text[i + 1]) << 8));
            }
            // The whole rest of the file is compared, so the template holds the title line and
            // nothing after it.
            EXPECT_EQ(CString(line).ToUtf8(), all.ToUtf8() + "\r\n");
        }
    }
}

} // namespace
