// The template centre "打印模板设置" opened through the router of a logged-in main window:
// its two groups laid out by the list's width, the captions, the rebuild message, and its
// icons clicked with the mouse opening the real print dialog on the sample rows, where a
// saved change moves the icon and a damaged template is told without touching a file.

#include "AppItem.h"
#include "CoolScrollBar.h"
#include "DialogRunner.h"
#include "FakeNotePrinter.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "MessageIds.h"
#include "NotePrintDlg.h"
#include "PrintTemplateGroup.h"
#include "PrintTemplateList.h"
#include "PrintTemplatePage.h"
#include "QtText.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinBtn.h"
#include "WindowMessage.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The number of records in NoteType. The two groups of the centre always share them, so the
// expected size of one follows from the other: with 8 edited, 22 are left.
constexpr int kNoteTypes = 30;

// Read in binary mode so that line ends are not changed and two results compare byte by byte. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    // The keys are paths relative to the folder. Two maps are equal only if the same files exist
    // with the same bytes, so an added, removed or changed file shows up in one comparison.
    std::map<std::string, std::string> files;
    // The directory iterator throws on a folder that does not exist; such a folder counts as one
    // without files.
    if (!std::filesystem::exists(folder)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(folder).string()] = ReadAll(entry.path());
        }
    }
    return files;
}

class PrintTemplateCentreTest : public MainWindowTest {
protected:
    // The shipped templates are copied into the test's own folder, which the base class has to set
    // up first. Tests can then compare or overwrite files there without touching the resources.
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::copy(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles",
                              m_folder.path() / "BackupNoteFiles",
                              std::filesystem::copy_options::recursive);
    }

    // Opens the page as the main window does, by its caption. The first Flush delivers what
    // opening has posted, so that the tab exists when it is looked up; the second lets the new
    // page settle. The result is null if the tab is missing or holds another kind of page, which
    // the callers assert against.
    CPrintTemplatePage* OpenCentre() {
        m_dialog->show();
        m_dialog->OpenFunction(1, u"打印模板设置");
        Flush();
        auto* page =
            dynamic_cast<CPrintTemplatePage*>(m_dialog->m_tabBar->FindTabWindow(u"打印模板设置"));
        if (page != nullptr) {
            Flush();
        }
        return page;
    }

    // The list becomes width × height: the page is one pixel wider on each side.
    static void SizeList(CPrintTemplatePage* page, int width, int height) {
        page->resize(width + 2, height + CPrintTemplatePage::kTitleHeight);
        Flush();
    }

    // The stored names in display order, not the captions drawn under the icons, which differ for
    // some types.
    static std::vector<std::string> Names(const CPrintTemplateGroup* group) {
        std::vector<std::string> names;
        for (const CAppItem* item : group->Items()) {
            names.push_back(item->FuncName.ToUtf8());
        }
        return names;
    }
    // Returns -1 for a name that is not in the group. The tests use this both ways: 0 or more
    // shows that an icon stayed, -1 that it has left.
    static int IndexOf(const CPrintTemplateGroup* group, const CString& name) {
        for (size_t i = 0; i < group->Items().size(); ++i) {
            if (group->Items()[i]->FuncName == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // A click at the middle of the icon's cell; the posted open message is delivered.
    static void ClickIcon(CPrintTemplateGroup* group, int index) {
        // Catches the -1 of IndexOf before a cell is asked for. The assertion leaves only this
        // helper, so the test itself goes on after the failure.
        ASSERT_GE(index, 0);
        // The cell is given in the coordinates of the group, so the click hits the same icon
        // however far the list has been scrolled.
        QTest::mouseClick(group, Qt::LeftButton, {}, group->CellRect(index).center());
        Flush();
    }

    // Marks the first count types by their order number, so it is known which icons move: with 4
    // these are the first four. It only sets flags and never clears them, so a caller that wants
    // an exact number has to reset the column first.
    void MarkEdited(int count) {
        CString sql;
        sql.Format(u"update NoteType set FIsEdited=1 where FID in "
                   u"(select FID from NoteType order by FOrderNO limit %d)",
                   count);
        m_dialog->m_db.execDML(sql);
    }

    // The print dialog of each request runs for real: initialised, shown, handed to work,
    // closed; what it saved goes back to the centre.
    void RunRealDialogs(CRecordingDialogRunner& runner,
                        std::function<void(CNotePrintDlg&)> work = nullptr) {
        // Called by the runner in place of its own handling, once for each print dialog the centre
        // asks for. The dialog is filled from the request just before it is initialised. work is
        // copied into the handler, as it is needed long after this method has returned; without it
        // the dialog is just shown and closed.
        runner.onPrint = [work](CPageContext& context, NotePrintRequest& request) {
            CNotePrintDlg dialog(context);
            ApplyNotePrintRequest(dialog, request);
            dialog.OnInitDialog();
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (work) {
                work(dialog);
            }
            // work may already have ended the dialog, for instance through one of its buttons; it
            // must not be closed a second time.
            if (!dialog.IsEnded()) {
                dialog.CloseNote();
            }
            // The request is passed by reference, so this flag is how the centre learns that a
            // template was saved and that the icon has to move.
            request.m_bTemplateSaved = dialog.m_bTemplateSaved;
            return 2;
        };
    }

    // Chooses the rectangle tool and drags from (300, 300) to (380, 340) on the note. The move
    // between press and release makes it a drag rather than a click. Afterwards the template
    // counts as modified, which is what the saving tests need.
    static void DrawRectangle(CNotePrintDlg& dialog) {
        CSkinBtn* button = dialog.Button(IDC_NOTE_DRAW_RECT);
        ASSERT_NE(nullptr, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        CNote& note = dialog.m_ctrlNote;
        QTest::mousePress(&note, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(&note, QPoint(340, 320));
        QTest::mouseRelease(&note, Qt::LeftButton, {}, QPoint(380, 340));
    }

    // Reads the flag from the table itself, so a test can tell what was stored from what the page
    // shows.
    int Edited(const CString& type) {
        return m_dialog->m_db.execScalar(u"select FIsEdited from NoteType where FNoteTypeName=?",
                                         type);
    }

    // Keeps a fake printer in place for as long as the test object lives.
    CFakeNotePrinterScope m_printer;
};

} // namespace

TEST_F(PrintTemplateCentreTest, TheGroupsAreLaidOutByTheWidthOfTheList) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    CPrintTemplateList* list = page->List();
    ASSERT_NE(nullptr, list);
    // The heights follow from the columns: 100 for each started row of icons plus 50 for the
    // heading, and 0 for a group without icons. In the last case 1040 / 85 gives 12 columns, 30
    // icons fill 3 rows, and the edited group is 350 high while the other vanishes.
    struct Row {
        const char* name;
        int edited;
        int width;
        int height;
        int columns;
        int uneditedHeight;
        int editedHeight;
        bool scrolls;
    };
    const Row rows[] = {
        // 600 / 85 = 7 a row: 30 records in 5 rows.
        {"nothing edited", 0, 600, 800, 7, 5 * 100 + 50, 0, false},
        // 8 records take 2 rows; 22 take 4.
        {"eight edited", 8, 600, 800, 7, 4 * 100 + 50, 2 * 100 + 50, false},
        // 550 + 25 spare fit into 575 exactly: no scrolling.
        {"just fits", 0, 600, 575, 7, 550, 0, false},
        // Its bar takes 15 pixels: 585 / 85 = 6 a row, still 5 rows.
        {"one pixel short", 0, 600, 574, 6, 550, 0, true},
        // Not one whole column: one, never a division by zero.
        {"narrower than a column", 0, 50, 800, 1, 30 * 100 + 50, 0, true},
        {"no width at all", 0, 0, 800, 1, 30 * 100 + 50, 0, true},
        // 680 / 85 = 8 would give 4 rows; the bar it needs takes 15 pixels and a column.
        {"the bar takes a column", 0, 680, 300, 7, 550, 0, true},
        {"full width", 30, 1040, 3000, 12, 0, 3 * 100 + 50, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the marks of the previous case, since MarkEdited only adds to them.
        m_dialog->m_db.execDML(u"update NoteType set FIsEdited=0");
        MarkEdited(row.edited);
        // Sent, not posted: the list has read the new flags before it gets its size for this case.
        SendMessage(list, WM_TEMPLATE_REBUILD);
        SizeList(page, row.width, row.height);
        // All the other numbers depend on this width, so the case ends here if the page did not
        // give it to the list.
        ASSERT_EQ(row.width, list->width());
        EXPECT_EQ(row.columns, list->m_nColumns);
        EXPECT_EQ(kNoteTypes - row.edited, static_cast<int>(list->UneditedGroup()->Items().size()));
        EXPECT_EQ(row.edited, static_cast<int>(list->EditedGroup()->Items().size()));
        EXPECT_EQ(row.uneditedHeight, list->UneditedGroup()->height());
        EXPECT_EQ(row.editedHeight, list->EditedGroup()->height());
        // The edited group starts directly below the unedited one, and at 0 when that one is
        // empty.
        EXPECT_EQ(row.uneditedHeight, list->EditedGroup()->y());
        // The bar is shown exactly when there is something to scroll.
        EXPECT_EQ(row.scrolls, list->ScrollMax() > 0);
        EXPECT_EQ(row.scrolls, list->ScrollBar()->isVisible());
        // The 25 is spare room below the last group. With 550 of icons in a view of 300 the list
        // can scroll 275; with 700 in a view of 800 the sum is negative and becomes 0.
        EXPECT_EQ(std::max(0, row.uneditedHeight + row.editedHeight - row.height + 25),
                  list->ScrollMax());
        // The eighth icon of a 7-wide row starts the second row.
        if (row.columns == 7) {
            // Row two starts at 50 + 100 = 150, and the icon is back at the left edge. Cells stand
            // 86 apart although the columns are counted with 85: the seventh starts at 4 + 6 * 86
            // = 520 and, 80 wide, just ends within 600.
            EXPECT_EQ(QRect(20, 150, 48, 48), list->UneditedGroup()->IconRect(7));
            EXPECT_EQ(QRect(4 + 6 * 86, 50, 80, 80), list->UneditedGroup()->CellRect(6));
        }
    }
}

TEST_F(PrintTemplateCentreTest, NoteTypesComeInTheirOrderWithTheDebtListsUnderTheirNames) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    SizeList(page, 900, 700);
    const CPrintTemplateGroup* group = page->List()->UneditedGroup();
    const std::vector<std::string> names = Names(group);
    ASSERT_EQ(static_cast<size_t>(kNoteTypes), names.size());
    EXPECT_EQ("销售单", names[0]);
    EXPECT_EQ("销售单列表", names[1]);
    EXPECT_EQ("进货单", names[2]);
    EXPECT_EQ("进货统计报告明细", names.back());
    // The first record shows how the columns of NoteType end up in an item. The file name in
    // FuncURL is the one the print dialog is later opened with.
    const CAppItem& sale = *group->Items()[0];
    EXPECT_EQ(1, sale.ID);
    EXPECT_EQ("001", sale.FuncCode.ToUtf8());
    EXPECT_EQ("SaleBill.ndf", sale.FuncURL.ToUtf8());
    EXPECT_EQ("F1030_S.bmp", sale.SmallIcon.ToUtf8());
    EXPECT_EQ("F1030_B.bmp", sale.BigIcon.ToUtf8());

    std::vector<std::string> captions;
    for (const CAppItem* item : group->Items()) {
        captions.push_back(CPrintTemplateGroup::Caption(*item).ToUtf8());
    }
    // The record is looked up by its stored name, while the caption under the icon is a different
    // one. Only the display changes; the stored name remains the key.
    EXPECT_EQ("客户欠款", captions[IndexOf(group, u"应收欠款")]);
    EXPECT_EQ("供应商欠款", captions[IndexOf(group, u"应付欠款")]);
    // The stored name must not appear under any icon.
    EXPECT_EQ(captions.end(), std::find(captions.begin(), captions.end(), "应收欠款"));
    EXPECT_EQ("你对以下功能从未进行过打印模板设置，请点击图标进行打印模板设置！",
              group->HeadingText().ToUtf8());
    EXPECT_EQ("你已经编辑过打印模板的功能，可以点击图标进行更改！",
              page->List()->EditedGroup()->HeadingText().ToUtf8());
    EXPECT_EQ("图标", page->Label(2212)->text().toStdString());
    EXPECT_EQ("，调整为最适合你的打印格式", page->Label(2215)->text().toStdString());
}

TEST_F(PrintTemplateCentreTest, TheMouseHoversAnIconAndScrollsTheList) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    SizeList(page, 600, 400);
    CPrintTemplateList* list = page->List();
    CPrintTemplateGroup* group = list->UneditedGroup();
    // The group turns the mouse position into the index of a cell. Over a cell the cursor becomes
    // a hand; at height 20, inside the 50 pixels of the heading, there is no cell, so the index
    // goes back to -1.
    QTest::mouseMove(group, group->CellRect(3).center());
    EXPECT_EQ(3, group->Hover());
    EXPECT_EQ(Qt::PointingHandCursor, group->cursor().shape());
    QTest::mouseMove(group, QPoint(300, 20)); // over the heading
    EXPECT_EQ(-1, group->Hover());
    EXPECT_NE(Qt::PointingHandCursor, group->cursor().shape());

    // 175 pixels of travel, the end at which the steps below must stop.
    ASSERT_EQ(550 - 400 + 25, list->ScrollMax());
    // Arrow clicks and wheel notches move by steps the eye can follow, and stop at the ends.
    struct Step {
        const char* name;
        int arrow;      // a click on that arrow of the bar, or -1
        int wheelDelta; // else a wheel turn over the icons
        int position;   // the scroll position after it
    };
    // Each step goes on from where the one before it ended. An arrow moves 25 pixels and a wheel
    // notch of 120 moves 50, so a turn of 60 moves 25. Two notches down from 125 would reach 225
    // and stop at 175; three up from 100 stop at 0.
    const Step steps[] = {
        {"arrow down", CCoolScrollBar::LineDown, 0, 25},
        {"arrow down again", CCoolScrollBar::LineDown, 0, 50},
        {"a wheel notch down", -1, -120, 100},
        {"a touchpad's part of a notch", -1, -60, 125},
        {"two notches down stop at the end", -1, -240, 175},
        {"arrow down at the end", CCoolScrollBar::LineDown, 0, 175},
        {"arrow up", CCoolScrollBar::LineUp, 0, 150},
        {"a wheel notch up", -1, 120, 100},
        {"three notches up stop at the top", -1, 360, 0},
    };
    CCoolScrollBar* bar = list->ScrollBar();
    ASSERT_TRUE(bar->isVisible());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // An arrow of -1 marks a wheel step.
        if (step.arrow >= 0) {
            const auto part = static_cast<CCoolScrollBar::Part>(step.arrow);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->PartRect(part).center());
        } else {
            // The turn is sent to the group, which lies under the pointer when a user scrolls over
            // the icons. It has to reach the list from there.
            QWheelEvent turn(QPointF(100, 100), group->mapToGlobal(QPointF(100, 100)), QPoint(),
                             QPoint(0, step.wheelDelta), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(group, &turn);
        }
        QApplication::processEvents();
        EXPECT_EQ(step.position, list->ScrollPos());
        // Scrolling moves the group upwards inside the list, so its y is the negative position,
        // and the value of the bar has to follow both kinds of input.
        EXPECT_EQ(-step.position, group->y());
        EXPECT_EQ(step.position, bar->value());
    }
    // A page is the view less one arrow step.
    list->OnVScroll(CPrintTemplateList::PageDown, 0);
    // A page would be 400 - 25 = 375, more than the 175 there are, so the position ends at the
    // maximum.
    EXPECT_EQ(std::min(list->ScrollMax(), 375), list->ScrollPos());
    // A thumb position far beyond the end is cut to the maximum too.
    list->OnVScroll(CPrintTemplateList::ThumbTrack, 9999);
    EXPECT_EQ(list->ScrollMax(), list->ScrollPos());
    EXPECT_EQ(-list->ScrollMax(), group->y());
    // A click at the cell as it stands now opens the note type under it.
    CRecordingDialogRunner runner;
    // Icon 8 is in the second row, whose cells start at 150. With the group moved up by 175 the
    // middle of the cell is still about 15 pixels below the top of the view, so the click goes to
    // a visible icon.
    ClickIcon(group, 8);
    ASSERT_EQ(1u, runner.prints.size());
    EXPECT_EQ(group->Items()[8]->FuncName, runner.prints[0].request.m_strNoteType);
}

TEST_F(PrintTemplateCentreTest, EveryIconOpensItsTemplateInTheDesignerOnSampleData) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    SizeList(page, 900, 700);
    // Collects the messages that come up while the templates open; any one of them is reported as
    // a failure at the end.
    CScriptedMsgBox box;
    CRecordingDialogRunner runner;
    std::vector<std::string> opened;
    RunRealDialogs(runner, [&](CNotePrintDlg& dialog) {
        SCOPED_TRACE(dialog.m_strNoteType.ToUtf8());
        opened.push_back(dialog.m_strNoteType.ToUtf8());
        EXPECT_TRUE(dialog.m_ctrlNote.HasTemplate());
        // A head value of the sample rows is what the designer shows for its field.
        CppSQLite3Query sample = m_dialog->m_db.execQuery(
            u"select a.FCitationName, t.KeyWordValue from SysPrintTestData t, NoteCitation a, "
            u"NoteType b where a.FNoteType=b.FCode and t.KeyWordName=a.FCode and "
            u"t.BillType=b.FNoteTypeName and b.FNoteTypeName=? and t.EntryNo=-1 and "
            u"t.KeyWordType='varchar' and t.KeyWordValue<>'' limit 1",
            dialog.m_strNoteType);
        // The query ties a filled text value of the sample rows to the caption of its field:
        // column 0 is what the dialog is asked for, column 1 what it must answer. A note type
        // without such a row fails here, as there would be nothing to compare.
        ASSERT_FALSE(sample.eof());
        // A text no sample is expected to have, so a lookup that finds nothing fails visibly.
        CString value = u"(none)";
        dialog.GetFieldValue(sample.getStringField(0), 1, -1, value);
        EXPECT_EQ(CString(sample.getStringField(1)).ToUtf8(), value.ToUtf8());
    });
    CPrintTemplateGroup* group = page->List()->UneditedGroup();
    const std::vector<std::string> names = Names(group);
    // Nothing is saved on the way, so no icon leaves the group and index i stays the same record
    // throughout the loop.
    for (int i = 0; i < kNoteTypes; ++i) {
        ClickIcon(group, i);
    }
    // The names the dialogs were opened with, in the order of the clicks: no icon is skipped,
    // doubled or mixed up with its neighbour.
    EXPECT_EQ(names, opened);
    ASSERT_EQ(static_cast<size_t>(kNoteTypes), runner.prints.size());
    const NotePrintRequest& first = runner.prints[0].request;
    EXPECT_EQ(NOTEPRINT_DESIGN, first.m_nAction);
    EXPECT_EQ(1, first.m_bUseSampleData);
    EXPECT_EQ(1, first.m_nEntryCount);
    EXPECT_EQ(1, first.m_nCopies);
    EXPECT_EQ("销售单", first.m_strNoteType.ToUtf8());
    EXPECT_EQ("SaleBill.ndf", first.m_strNoteFile.ToUtf8());
    EXPECT_EQ("销售单打印模板编辑", first.m_strCaption.ToUtf8());
    for (const MsgBoxRequest& call : box.Calls()) {
        // The text of each message is printed, which tells at once which template had trouble.
        ADD_FAILURE() << call.text.ToUtf8();
    }
    // Opened and closed unchanged: every icon stays where it was.
    EXPECT_EQ(names, Names(page->List()->UneditedGroup()));
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from NoteType where FIsEdited<>0"));
}

TEST_F(PrintTemplateCentreTest, ASavedChangeMovesTheIconAndAnUnsavedOneLeavesIt) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    SizeList(page, 900, 700);
    CPrintTemplateList* list = page->List();
    CRecordingDialogRunner runner;

    // Drawn, then closed with No to the question: nothing saved, the icon stays.
    {
        // No answers are scripted, so the question about saving gets the default given here, and
        // the drawing is dropped.
        CScriptedMsgBox box({}, MSGBOX_RESULT_CANCEL);
        RunRealDialogs(runner, [](CNotePrintDlg& dialog) { DrawRectangle(dialog); });
        ClickIcon(list->UneditedGroup(), IndexOf(list->UneditedGroup(), u"进货单"));
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("模板已修改，是否保存？", box.Calls()[0].text.ToUtf8());
        EXPECT_EQ(0, Edited(u"进货单"));
        // The icon is still found among the unedited ones, and the edited group stays empty and
        // therefore without height, its heading included.
        EXPECT_LE(0, IndexOf(list->UneditedGroup(), u"进货单"));
        EXPECT_TRUE(list->EditedGroup()->Items().empty());
        EXPECT_EQ(0, list->EditedGroup()->height());
    }
    // Drawn and saved with the save button: the icon moves to the edited group.
    {
        CScriptedMsgBox box;
        RunRealDialogs(runner, [](CNotePrintDlg& dialog) {
            DrawRectangle(dialog);
            // The button saves while the dialog is still open; RunRealDialogs closes it afterwards
            // and hands the saved flag back to the centre.
            CSkinBtn* save = dialog.Button(IDC_NOTE_SAVE);
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        });
        ClickIcon(list->UneditedGroup(), IndexOf(list->UneditedGroup(), u"销售单"));
        ASSERT_FALSE(box.Calls().empty());
        EXPECT_EQ("保存成功", box.Calls()[0].text.ToUtf8());
    }
    EXPECT_EQ(1, Edited(u"销售单"));
    // The icon moved without a rebuild message from the test: the flag that came back with the
    // request was enough.
    EXPECT_EQ(-1, IndexOf(list->UneditedGroup(), u"销售单"));
    EXPECT_EQ(std::vector<std::string>{"销售单"}, Names(list->EditedGroup()));
    EXPECT_EQ(kNoteTypes - 1, static_cast<int>(list->UneditedGroup()->Items().size()));
    // One row of 100 and the heading of 50.
    EXPECT_EQ(150, list->EditedGroup()->height());
    // The changed template is written to NoteFiles, apart from the shipped one in BackupNoteFiles.
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "NoteFiles" / "SaleBill.ndf"));

    // The edited icon opens again from its new place.
    RunRealDialogs(runner);
    ClickIcon(list->EditedGroup(), 0);
    // The runner was shared by all three openings: the dropped drawing, the saved one and this
    // one.
    ASSERT_EQ(3u, runner.prints.size());
    EXPECT_EQ("销售单", runner.prints.back().request.m_strNoteType.ToUtf8());
    // Opening and closing without a change leaves the icon in the edited group.
    EXPECT_EQ(std::vector<std::string>{"销售单"}, Names(list->EditedGroup()));
}

TEST_F(PrintTemplateCentreTest, ADamagedOrNewerTemplateIsToldAndNoFileChanges) {
    ASSERT_TRUE(LogIn());
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    SizeList(page, 900, 700);
    CPrintTemplateList* list = page->List();
    // A text that breaks off in the middle, a well-formed one with a higher version and no
    // objects, and the first bytes of a picture. All three must end in the same message, whatever
    // the reason for the failure.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"damaged", "{\"format\":\"lumaro-ndf\",\"vers"},
        {"newer", "{\"format\":\"lumaro-ndf\",\"version\":2,\"pageKind\":2,\"objects\":[]}"},
        {"no template at all", "\x89PNG\r\n\x1a\n"},
    };
    CRecordingDialogRunner runner;
    RunRealDialogs(runner, [](CNotePrintDlg& dialog) {
        EXPECT_FALSE(dialog.m_ctrlNote.HasTemplate());
        // Saving what is shown would overwrite the file with an empty note: the user may
        // still draw, but closing unchanged writes nothing.
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(m_folder.path() / "NoteFiles");
        {
            // The block closes the stream, so all bytes are on the disk before the click makes the
            // dialog read them.
            std::ofstream out(m_folder.path() / "NoteFiles" / "SaleBill.ndf", std::ios::binary);
            out << c.bytes;
        }
        // Taken after the bad file was written, so the bad file is part of the comparison: it must
        // be neither repaired nor replaced by the shipped template.
        const auto noteFiles = FilesBelow(m_folder.path() / "NoteFiles");
        const auto backups = FilesBelow(m_folder.path() / "BackupNoteFiles");
        CScriptedMsgBox box;
        ClickIcon(list->UneditedGroup(), IndexOf(list->UneditedGroup(), u"销售单"));
        // Exactly one message: opening tells of the failure, and closing adds no question about
        // saving.
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("打印模板读取失败！请确认！", box.Calls()[0].text.ToUtf8());
        EXPECT_EQ("打印", box.Calls()[0].caption.ToUtf8());
        EXPECT_EQ(noteFiles, FilesBelow(m_folder.path() / "NoteFiles"));
        EXPECT_EQ(backups, FilesBelow(m_folder.path() / "BackupNoteFiles"));
        // A template that could not be read does not count as edited, so its icon stays and the
        // next case can click it again.
        EXPECT_EQ(0, Edited(u"销售单"));
        EXPECT_LE(0, IndexOf(list->UneditedGroup(), u"销售单"));
    }
}

TEST_F(PrintTemplateCentreTest, ScreenshotOfTheCentreWithBothGroups) {
    ASSERT_TRUE(LogIn());
    // Marked before the page is opened, so both groups are already there when it is first built
    // and no rebuild has to be sent.
    MarkEdited(4);
    m_dialog->resize(1100, 700);
    CPrintTemplatePage* page = OpenCentre();
    ASSERT_NE(nullptr, page);
    Flush();
    CPrintTemplateGroup* group = page->List()->UneditedGroup();
    // Leaves one icon hovered, so the picture shows that state too.
    QTest::mouseMove(group, group->CellRect(1).center());
    Flush();
    QTest::qWait(50);
    const QImage shot = page->grab().toImage();
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    const QString suffix =
        QGuiApplication::platformName() == QStringLiteral("xcb") ? QStringLiteral("X11") : "";
    EXPECT_TRUE(
        shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/PrintTemplateCentre%1.png").arg(suffix)));
    // Both groups must really be in the picture, the edited one with its four icons.
    EXPECT_EQ(4u, page->List()->EditedGroup()->Items().size());
    EXPECT_GT(page->List()->EditedGroup()->height(), 0);
    // No magenta key colour on the page; its title's keyed corners are cut away.
    int magenta = 0;
    // Every second pixel in both directions is enough to find a leftover area of the key colour.
    // Six columns at each side are skipped because of the cut corners, and the mask removes the
    // alpha part before the comparison.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 6; x < shot.width() - 6; x += 2) {
            magenta += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF ? 1 : 0;
        }
    }
    EXPECT_EQ(0, magenta);
}
