// The print dialog as the template designer, on a real account set and offscreen: the menus
// opened by mouse and Enter and read off the screen, the restores with their messages, the
// buttons that follow the canvas's selection, drawing and aligning through the toolbar,
// the changed flags through undo and redo, and pictures through the open-file dialog.

#include "DialogButtons.h"
#include "NotePrintFixture.h"
#include "OtherPrintSetDlg.h"

#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

// Drives the print dialog in design mode with synthetic mouse and key events and checks the
// canvas, the dialog's flags, the message boxes and the files written. Menus and modal dialogs
// hold up the call that opens them, so a 10 ms timer is started first and reads or answers them
// from inside that call. Designer opens the dialog on the fixture's account set, ClickButton and
// CentreOf aim the mouse, and ReadMenu and AnswerDialog can be nested when a menu item leads to a
// dialog. Tests that leave a change or a restore behind reset its flag before CloseNote, since a
// pending one brings up the save question at a close.
struct MenuItem {
    std::string text;
    bool enabled;
    bool operator==(const MenuItem& other) const {
        return text == other.text && enabled == other.enabled;
    }
};

// Runs open, reads the pop-up menu it shows and clicks the item named choose (or closes it).
std::vector<MenuItem> ReadMenu(const std::function<void()>& open, const char* choose = nullptr) {
    // Stays empty if no menu came up while open ran. The tests that expect a key to do nothing
    // rely on this.
    std::vector<MenuItem> items;
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The seen flag limits the reading to one menu, as the timer goes on ticking while the
        // chosen command runs inside open.
        if (menu == nullptr || !menu->isVisible() || seen) {
            return;
        }
        seen = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            // Texts and enabled states are copied before the click, so they show the menu as it
            // was offered, not as the command leaves it.
            items.push_back({action->text().toStdString(), action->isEnabled()});
            if (choose != nullptr && action->text() == QString::fromUtf8(choose)) {
                chosen = action;
            }
        }
        // A name that matches no item ends here as well: the menu is closed and no command runs,
        // which the caller notices by the missing effect.
        if (chosen != nullptr) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        } else {
            // Without this the menu would stay up and open would not return.
            menu->close();
        }
    });
    timer.start();
    open();
    timer.stop();
    return items;
}

// Adds the designer's steps to the shared print fixture. The helpers reach into the dialog's own
// members, such as m_ctrlNote, so they depend on its layout of buttons and canvas.
class NotePrintDesignTest : public NotePrintTest {
protected:
    std::unique_ptr<CNotePrintDlg> Designer(const CString& type, const CString& file) {
        // The setup is stored before the dialog is made, so that it is in place when OnInitDialog
        // runs.
        StoreSetup(type, u"1|1|1|0|0|2");
        auto dialog = Dialog(NOTEPRINT_DESIGN, 1, type, file);
        dialog->OnInitDialog();
        dialog->show();
        // Clicks are aimed at widget positions, so the window has to be exposed first. This is an
        // EXPECT because an ASSERT returns without a value and cannot stand in a function that
        // returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static void ClickButton(CNotePrintDlg& dialog, int id) {
        CSkinBtn* button = dialog.Button(id);
        // A failed ASSERT leaves this helper only; the calling test goes on to its own checks.
        ASSERT_NE(nullptr, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    static QPoint CentreOf(CNotePrintDlg& dialog, int index) {
        // The index is the object's position in the template's objects. The rectangle is asked for
        // afresh at each call, so a moved object is hit where it is now.
        return dialog.m_ctrlNote.ObjectRectInWidget(index).center().toPoint();
    }
    // Writes a template under the given folder of the fixture's directory, for the forms that a
    // restore looks up beside the one in use.
    void ShipInto(const char* folder, const CString& file, const CNoteTemplate& note) {
        ASSERT_TRUE(SaveNoteTemplate(
            QString::fromStdString(m_folder.file(std::string(folder) + "/" + file.ToUtf8())),
            note));
    }
};

} // namespace

TEST_F(NotePrintDesignTest, TheRestoreMenuOffersWhatTheNoteTypeHas) {
    ShipSaleBill();
    ShipTemplate(u"RecBill.ndf", JournalNote());
    // The sale bill expects all three restores, the receipt of money just the standard one. Order
    // and enabled state are compared along with the texts.
    const struct {
        const char16_t* type;
        const char16_t* file;
        std::vector<MenuItem> items;
    } cases[] = {
        {u"销售单",
         u"SaleBill.ndf",
         {{"恢复标准模板", true}, {"使用小票模板", true}, {"使用货品代码模板", true}}},
        {u"收款单", u"RecBill.ndf", {{"恢复标准模板", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        auto dialog = Designer(c.type, c.file);
        // No item is named, so the menu is read and closed and the template stays as it was
        // loaded.
        const auto items = ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_RESTORE); });
        EXPECT_EQ(c.items, items);
        dialog->CloseNote();
    }
}

TEST_F(NotePrintDesignTest, AMissingReceiptTemplateIsToldAndLeavesTheDesignerEmpty) {
    ShipSaleBill();
    auto dialog = Designer(u"销售单", u"SaleBill.ndf");
    // Makes sure that a template was there at the start, or the empty canvas checked after the
    // failed restore would prove nothing.
    ASSERT_TRUE(dialog->m_ctrlNote.HasTemplate());
    CScriptedMsgBox box;
    // The command runs before ReadMenu returns, so its message is already recorded in box on the
    // next line.
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_RESTORE); }, "使用小票模板");
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("小票打印模板不存在！请确认！", box.Calls()[0].text.ToUtf8());
    EXPECT_EQ(MSGBOX_ICON_WARNING, box.Calls()[0].iconKind);
    // The old template does not survive a failed restore: the canvas is empty, and m_nRestored
    // stays 0 because nothing was put in its place.
    EXPECT_FALSE(dialog->m_ctrlNote.HasTemplate());
    EXPECT_EQ(0, dialog->m_nRestored);

    // The product-code form is missing as well; the standard one is there.
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_RESTORE); }, "使用货品代码模板");
    ASSERT_EQ(2u, box.Calls().size());
    EXPECT_EQ("代货品代码的打印模板不存在！请确认！", box.Calls()[1].text.ToUtf8());
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_RESTORE); }, "恢复标准模板");
    // The count is still the two earlier messages, so a restore that succeeds is silent.
    EXPECT_EQ(2u, box.Calls().size());
    EXPECT_TRUE(dialog->m_ctrlNote.HasTemplate());
    EXPECT_EQ(1, dialog->m_nRestored);
    // A restored template is asked about at the close; with the flag back at 0 the dialog can end
    // without a question.
    dialog->m_nRestored = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, ClosingAfterARestoreAsksAndYesWritesTheRestoredTemplate) {
    ShipSaleBill();
    CNoteTemplate receipt = JournalNote();
    // Gives the receipt form a text of its own, so the canvas and the saved file can be told from
    // the standard form.
    receipt.objects.front().text = QStringLiteral("小票");
    // The receipt form is read from this folder, while the save at the close goes to NoteFiles.
    // The last checks depend on the two being apart.
    ShipInto("SamllNoteFiles", u"SaleBill.ndf", receipt);
    auto dialog = Designer(u"销售单", u"SaleBill.ndf");
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_RESTORE); }, "使用小票模板");
    EXPECT_EQ(1, dialog->m_nRestored);
    EXPECT_EQ(QStringLiteral("小票"), dialog->m_ctrlNote.Template().objects.front().text);

    // One scripted answer, OK, for the one question expected at the close.
    CScriptedMsgBox box({MSGBOX_RESULT_OK});
    ClickButton(*dialog, IDC_NOTE_CLOSE);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("模板已恢复为初始模板，是否保存？", box.Calls()[0].text.ToUtf8());
    CNoteTemplate saved;
    // Reads the file back instead of the canvas, to show that the answer really wrote the restored
    // form over the one in use.
    ASSERT_TRUE(
        LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/SaleBill.ndf")), saved));
    EXPECT_EQ(QStringLiteral("小票"), saved.objects.front().text);
    EXPECT_TRUE(dialog->IsEnded());
}

TEST_F(NotePrintDesignTest, EnterOpensTheMenuOfTheFocusedMenuButtonOnlyWhereItShould) {
    auto dialog = Designer(kJournalType, kJournalFile);
    // Gives the button the focus and presses Return on it, then hands back the menu's items, or an
    // empty list if no menu opened.
    const auto enterOn = [&dialog](int id) {
        CSkinBtn* button = dialog->Button(id);
        button->setFocus();
        return ReadMenu([button]() { QTest::keyClick(button, Qt::Key_Return); });
    };
    // Nothing is selected in a freshly opened designer, so all seven commands are listed but
    // disabled.
    const std::vector<MenuItem> arrange = {
        {"水平靠左", false}, {"水平靠右", false}, {"垂直靠上", false}, {"垂直靠下", false},
        {"相同高度", false}, {"相同宽度", false}, {"相同宽高", false}};
    EXPECT_EQ(arrange, enterOn(IDC_NOTE_MENU_ARRANGE));
    EXPECT_EQ(7u, enterOn(IDC_NOTE_MENU_FILE).size());
    EXPECT_EQ(4u, enterOn(IDC_NOTE_MENU_DRAW).size());
    // Enter on the restore menu's button and on the close cross does nothing.
    EXPECT_TRUE(enterOn(IDC_NOTE_MENU_RESTORE).empty());
    // That the cross was not taken as a close shows further down, where IsEnded is still false.
    EXPECT_TRUE(enterOn(IDC_NOTE_CLOSE).empty());
    // Nor on 其它设置: no settings dialog comes up.
    bool opened = false;
    // A modal dialog would hold the key press below in its own event loop. The watch notes it and
    // closes it, so a wrong Enter fails the test and does not hang it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&opened]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            // The settings dialog is left by its own Cancel button; whatever else might be modal
            // gets Escape.
            if (auto* settings = qobject_cast<COtherPrintSetDlg*>(modal)) {
                PressButton(settings->CancelButton());
            } else {
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        }
    });
    watch.start();
    CSkinBtn* other = dialog->Button(IDC_NOTE_OTHERSETTINGS);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    // Runs the event loop for 30 ms, room for about three ticks of the watch, so a dialog that
    // opens after the key press has returned is caught too.
    QTest::qWait(30);
    watch.stop();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(dialog->IsEnded());
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, TheAlignButtonsFollowTheSelectionAndAlignWhatIsSelected) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    const auto enabled = [&dialog]() {
        int count = 0;
        // Counts over the ids from first to last, which needs them to be consecutive. The full
        // count is 7, the same as the entries of the arrange menu.
        for (int id = IDC_NOTE_ALIGN_LEFT; id <= IDC_NOTE_SAME_BOTH; ++id) {
            count += dialog->Button(id)->isEnabled() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(0, enabled());
    EXPECT_TRUE(dialog->Button(IDC_NOTE_DRAW_LINE)->isEnabled());
    // Objects 1 and 2: the fields 店铺名称 {0, 7} and 起始日期 {90, 7}.
    QTest::mouseClick(&note, Qt::LeftButton, {}, CentreOf(*dialog, 2));
    // One selected object is not enough to align: the buttons need at least a second one, although
    // m_bObjectSelected is already set.
    EXPECT_EQ(0, enabled());
    EXPECT_EQ(1, dialog->m_bObjectSelected);
    EXPECT_EQ(0, dialog->m_bMultiSelect);
    // Control adds to the selection. The order of the two clicks matters, because object 2, picked
    // first, is the one the others are aligned to.
    QTest::mouseClick(&note, Qt::LeftButton, Qt::ControlModifier, CentreOf(*dialog, 1));
    EXPECT_EQ(7, enabled());
    EXPECT_EQ(1, dialog->m_bMultiSelect);
    const auto arrange = ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_ARRANGE); });
    ASSERT_EQ(7u, arrange.size());
    EXPECT_TRUE(arrange.front().enabled);

    ClickButton(*dialog, IDC_NOTE_ALIGN_LEFT); // to the first selected: 起始日期
    // Object 1 started at a left edge of 0 mm and takes the 90 mm of object 2.
    EXPECT_EQ(90.0, note.Template().objects[1].rectMm.left());
    EXPECT_EQ(1, dialog->m_bModified);
    // The same kind of command through the menu instead of the button, on the selection that is
    // still in place after the first one.
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_ARRANGE); }, "相同宽度");
    EXPECT_EQ(40.0, note.Template().objects[1].rectMm.width());

    // A spot 20 pixels from the lower right corner, clear of the objects; a plain click there
    // drops the selection and disables the buttons again.
    QTest::mouseClick(&note, Qt::LeftButton, {}, QPoint(note.width() - 20, note.height() - 20));
    EXPECT_EQ(0, enabled());
    EXPECT_EQ(0, dialog->m_bObjectSelected);
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, DrawingThroughTheToolbarAndUndoRedoSetAndClearTheChangedFlag) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    const std::size_t before = note.Template().objects.size();
    ClickButton(*dialog, IDC_NOTE_DRAW_RECT);
    // Both flags are set by choosing the tool, before anything is drawn on the canvas.
    EXPECT_EQ(1, dialog->m_bModified);
    EXPECT_EQ(1, dialog->m_bModifiedSticky);
    // Coordinates are pixels of the canvas. The rectangle is made by the whole sequence of press,
    // move and release, and the new object is appended at the end of the list.
    QTest::mousePress(&note, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&note, QPoint(340, 320));
    QTest::mouseRelease(&note, Qt::LeftButton, {}, QPoint(380, 340));
    ASSERT_EQ(before + 1, note.Template().objects.size());
    EXPECT_EQ(NOTE_TYPE_RECT, note.Template().objects.back().style.type);

    // Saved, the flag holds until the next notification; undo to nothing clears it.
    ASSERT_TRUE(dialog->SaveNote());
    // The save resets the sticky flag, and that decides what the next undo does to m_bModified.
    EXPECT_EQ(0, dialog->m_bModifiedSticky);
    QTest::keyClick(&note, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(before, note.Template().objects.size());
    // With the sticky flag at 0, undoing the last step brings m_bModified to 0 as well.
    EXPECT_EQ(0, dialog->m_bModified);
    QTest::keyClick(&note, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(1, dialog->m_bModified);
    // The redo counts as a new change and sets both flags, which prepares the opposite case below.
    EXPECT_EQ(1, dialog->m_bModifiedSticky);
    // Before a save an undo keeps the flag: the template still differs from its file.
    QTest::keyClick(&note, Qt::Key_Z, Qt::ControlModifier);
    // The same undo as before, but now the sticky flag is 1, so m_bModified stays 1 even though
    // there is nothing left to undo.
    EXPECT_EQ(1, dialog->m_bModified);
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, ClosingRightAfterASaveAsksNothingAndAChangeAfterItAsksAgain) {
    // One way of closing after a save. A null question means that no second message may appear.
    struct Row {
        const char* name;
        bool drawAfterSave;
        const char* question; // at the close, after "保存成功"
    };
    const Row rows[] = {
        {"closed right after the save", false, nullptr},
        {"changed again after the save", true, "模板已修改，是否保存？"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row opens a new dialog in the same folder, so the second one starts from the file
        // that the first has saved.
        auto dialog = Designer(kJournalType, kJournalFile);
        // Answers are used in order: OK for the report of the save, Cancel for the question at the
        // close if it comes.
        CScriptedMsgBox box({MSGBOX_RESULT_OK, MSGBOX_RESULT_CANCEL});
        ClickButton(*dialog, IDC_NOTE_DRAW_RECT);
        CNote& note = dialog->m_ctrlNote;
        QTest::mousePress(&note, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(&note, QPoint(340, 320));
        QTest::mouseRelease(&note, Qt::LeftButton, {}, QPoint(380, 340));
        ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_FILE); }, "保存");
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("保存成功", box.Calls()[0].text.ToUtf8());
        if (row.drawAfterSave) {
            // Choosing the tool is enough to count as a change, so nothing needs to be drawn here.
            ClickButton(*dialog, IDC_NOTE_DRAW_RECT);
        }
        ClickButton(*dialog, IDC_NOTE_CLOSE);
        // Holds for both rows: answering the question with Cancel still ends the dialog, only
        // without saving.
        EXPECT_TRUE(dialog->IsEnded());
        if (row.question == nullptr) {
            EXPECT_EQ(1u, box.Calls().size()) << "a question after the save";
        } else {
            ASSERT_EQ(2u, box.Calls().size());
            EXPECT_EQ(row.question, box.Calls()[1].text.ToUtf8());
        }
    }
}

TEST_F(NotePrintDesignTest, ThePictureButtonEmbedsTheChosenPictureAndRefusesOtherFiles) {
    auto dialog = Designer(kJournalType, kJournalFile);
    QImage stamp(48, 48, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    const std::string bmp = m_folder.file("stamp.bmp");
    ASSERT_TRUE(stamp.save(QString::fromStdString(bmp), "BMP"));
    // The name fits the filter but the content is plain text, so a refusal must come from reading
    // the file and not from its extension.
    m_folder.write("fake.bmp", "plain text");
    std::vector<OpenFileRequest> asked;
    // The hook captures this by reference, so assigning a new path later changes what the next
    // open-file dialog returns.
    std::string answer = m_folder.file("fake.bmp");
    // Setting a hook returns the one before it, which is kept to be put back at the end.
    const auto previous = SetOpenFileDialogHook([&](const OpenFileRequest& request) {
        asked.push_back(request);
        return CString(answer);
    });
    CScriptedMsgBox box;
    const std::size_t before = dialog->m_ctrlNote.Template().objects.size();
    ClickButton(*dialog, IDC_NOTE_PICTURE);
    EXPECT_EQ(before, dialog->m_ctrlNote.Template().objects.size());
    EXPECT_TRUE(box.Calls().empty()) << "a refused picture is not told";
    answer = bmp;
    // The second way to the same command: the menu item must ask through the same hook as the
    // button does.
    ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_DRAW); }, "插入图片");
    ASSERT_EQ(before + 1, dialog->m_ctrlNote.Template().objects.size());
    EXPECT_EQ(NOTE_TYPE_PICTURE, dialog->m_ctrlNote.Template().objects.back().style.type);
    // Two requests, one from the button and one from the menu. The refused file led to no repeated
    // question.
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("请选择图片", asked[0].title.ToUtf8());
    EXPECT_EQ("图形文件(*.bmp;*.ico)|*.bmp;*.ico||", asked[0].filter.ToUtf8());
    // The hook refers to locals of this test, so it has to be replaced before they go out of
    // scope.
    SetOpenFileDialogHook(previous);
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, ObjectPropertiesFollowTheSelectionAndAreSavedAtOnce) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    // Read with nothing selected: only the entry for the object's properties is disabled.
    EXPECT_EQ((std::vector<MenuItem>{{"页眉页脚", true}, {"套打设置", true}, {"对象属性", false}}),
              ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }));
    QTest::mouseClick(&note, Qt::LeftButton, {}, CentreOf(*dialog, 1));
    ASSERT_EQ(1, dialog->m_bObjectSelected);
    // The properties dialog: a larger font, then OK.
    bool edited = false;
    // Started before the menu is opened, because the dialog comes up inside the ReadMenu call
    // below and would otherwise wait for an answer.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&edited]() {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The title check keeps the timer from acting on some other modal dialog, and edited keeps
        // it from acting twice.
        if (properties == nullptr || edited || !properties->isVisible() ||
            properties->windowTitle() != QStringLiteral("对象属性")) {
            return;
        }
        // Set before OK is pressed, so that a tick arriving while the dialog closes does not
        // answer it again.
        edited = true;
        properties->findChild<QDoubleSpinBox*>(QStringLiteral("size"))->setValue(16);
        EXPECT_TRUE(PressDialogButton(*properties, QDialogButtonBox::Ok));
    });
    timer.start();
    EXPECT_EQ((std::vector<MenuItem>{{"页眉页脚", true}, {"套打设置", true}, {"对象属性", true}}),
              ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }, "对象属性"));
    timer.stop();
    EXPECT_TRUE(edited);
    CNoteTemplate saved;
    // The test has not called SaveNote: the OK of the properties dialog alone must have written
    // the file.
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/AccItemBill.ndf")),
                                 saved));
    EXPECT_EQ(16.0, saved.objects[1].font.pointSize);
    // The note type's record is marked as edited together with the file.
    EXPECT_EQ("1", NoteTypeText(u"FIsEdited"));
    EXPECT_EQ(1, dialog->m_bTemplateSaved);
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

namespace {

// While open runs, answers the next modal dialog of that title with answer (once), which
// gets the dialog and returns whether it is done with it.
bool AnswerDialog(const char* title, const std::function<bool(QDialog&)>& answer,
                  const std::function<void()>& open) {
    // Tells the caller whether the dialog was met and finished; it stays false if no visible
    // dialog of that title came up during open.
    bool done = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (done || dialog == nullptr || !dialog->isVisible() ||
            dialog->windowTitle() != QString::fromUtf8(title)) {
            return;
        }
        // If answer returns false, the next tick calls it again on the dialog that is still open.
        // So an answer may take several ticks, but must in the end return true or close the
        // dialog.
        done = answer(*dialog);
    });
    timer.start();
    open();
    timer.stop();
    return done;
}

// Types into the spin box found by its object name. Control+A first selects the old number, so the
// typed one replaces it and is not added to it.
void TypeNumber(QDialog& dialog, const char* name, const char* text) {
    auto* box = dialog.findChild<QDoubleSpinBox*>(QString::fromUtf8(name));
    ASSERT_NE(nullptr, box) << name;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromUtf8(text));
}

// Clicks OK with the mouse, as a user would. The dialog may refuse and stay open, so a caller that
// expects a refusal can click again after correcting the input.
void ClickOk(QDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(nullptr, buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
}

} // namespace

TEST_F(NotePrintDesignTest, TheHeaderAndFooterMoveTheTableAndTheFooterAndAreSaved) {
    auto dialog = Designer(kJournalType, kJournalFile);
    // The journal: the table at (0, 14), its footer objects 1 mm below it.
    const bool answered = AnswerDialog(
        "页眉页脚",
        [](QDialog& band) {
            TypeNumber(band, "headerHeight", "30");
            TypeNumber(band, "rowHeight", "6.5");
            TypeNumber(band, "footerGap", "4");
            ClickOk(band);
            return true;
        },
        [&]() { ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }, "页眉页脚"); });
    ASSERT_TRUE(answered);
    const CNoteTemplate& note = dialog->m_ctrlNote.Template();
    // The header's height is where the table begins: its top goes from 14 to 30 mm, and its left
    // edge stays at 0.
    EXPECT_EQ(QPointF(0, 30), note.table.originMm);
    EXPECT_EQ(6.5, note.table.rowHeightMm);
    // Tops of footer objects count from the table's bottom edge, so the gap typed as 4 replaces
    // their old 1 mm whatever the height of the rows.
    EXPECT_EQ(4.0, note.objects[3].rectMm.top()); // @收入合计 of the footer
    EXPECT_EQ(4.0, note.objects[4].rectMm.top());
    EXPECT_EQ(7.0, note.objects[1].rectMm.top()) << "the header objects stay";
    // Saved at once: the template is its file, a close has nothing to ask.
    EXPECT_EQ(0, dialog->m_bModified);
    EXPECT_EQ(1, dialog->m_bTemplateSaved);
    CNoteTemplate saved;
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/AccItemBill.ndf")),
                                 saved));
    EXPECT_EQ(QPointF(0, 30), saved.table.originMm);
    EXPECT_EQ(4.0, saved.objects[3].rectMm.top());
    EXPECT_EQ("1", NoteTypeText(u"FIsEdited"));

    // One undo step takes it all back.
    QTest::keyClick(&dialog->m_ctrlNote, Qt::Key_Z, Qt::ControlModifier);
    // Table and footer both return with one Control+Z, so the dialog's three numbers form a single
    // undo step.
    EXPECT_EQ(QPointF(0, 14), dialog->m_ctrlNote.Template().table.originMm);
    EXPECT_EQ(1.0, dialog->m_ctrlNote.Template().objects[3].rectMm.top());
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, TheOverlayIsShownWhileDesigningSavedWithTheTemplateAndNeverPrinted) {
    auto dialog = Designer(kJournalType, kJournalFile);
    QImage form(300, 200, QImage::Format_RGB32);
    form.fill(QColor(0xFF, 0xE0, 0xE0));
    const std::string png = m_folder.file("form.png");
    ASSERT_TRUE(form.save(QString::fromStdString(png), "PNG"));
    // Text under a picture's name, to be refused for its content.
    m_folder.write("form.bmp", "no picture at all");
    std::vector<std::string> errors;
    const bool answered = AnswerDialog(
        "套打设置",
        [&](QDialog& overlay) {
            auto* path = overlay.findChild<QLineEdit*>(QStringLiteral("path"));
            auto* error = overlay.findChild<QLabel*>(QStringLiteral("error"));
            path->setFocus();
            // The path field is empty at this point, so nothing has to be selected first; the
            // second path below does have to replace the first.
            QTest::keyClicks(path, QString::fromStdString(m_folder.file("form.bmp")));
            ClickOk(overlay);
            // Refused: the dialog stays with its message.
            errors.push_back(error->text().toStdString());
            EXPECT_TRUE(overlay.isVisible());
            QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
            // The dialog is still the same one after the refusal, so the correction is typed in
            // place.
            QTest::keyClicks(path, QString::fromStdString(png));
            TypeNumber(overlay, "left", "5");
            TypeNumber(overlay, "width", "100");
            TypeNumber(overlay, "height", "60");
            ClickOk(overlay);
            return true;
        },
        [&]() { ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }, "套打设置"); });
    ASSERT_TRUE(answered);
    EXPECT_EQ(std::vector<std::string>{"不是可用的图片文件，请重新选择！"}, errors);
    CNote& note = dialog->m_ctrlNote;
    ASSERT_FALSE(note.Template().overlay.IsEmpty());
    // The top was not typed and is expected at 0; the other three numbers are the ones entered
    // above.
    EXPECT_EQ(QRectF(5, 0, 100, 60), note.Template().overlay.rectMm);
    EXPECT_EQ(0, dialog->m_bModified) << "saved at once";
    EXPECT_EQ(1, dialog->m_bTemplateSaved);

    // Shown in the designer: the form's colour where nothing else is drawn.
    const QImage shown = note.grab().toImage();
    int pink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            // Looks for the form's colour, 255, 224, 224. White fails because its green is not
            // below 240, and black because its red is not above 240; the margins leave room for
            // slight changes in scaling.
            pink += colour.red() > 0xF0 && colour.green() < 0xF0 && colour.green() > 0xC0 &&
                            colour.blue() < 0xF0
                        ? 1
                        : 0;
        }
    }
    // A floor far below the area of a 100 by 60 mm form, so the objects drawn over it do not
    // matter.
    EXPECT_GT(pink, 1000);
    // Saved with the template and read back as it was.
    CNoteTemplate saved;
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/AccItemBill.ndf")),
                                 saved));
    // Compares the whole stored picture, so saving and loading must not alter it.
    EXPECT_EQ(note.Template().overlay.picture, saved.overlay.picture);
    EXPECT_EQ(QRectF(5, 0, 100, 60), saved.overlay.rectMm);
    // Never printed: the laid-out page holds the objects and no picture.
    const CNoteDocument document = note.LayoutDocument();
    // Guards the call of front below. Only the first page is examined.
    ASSERT_FALSE(document.pages.empty());
    for (const CNotePlaced& item : document.pages.front().items) {
        EXPECT_NE(CNotePlaced::Kind::Picture, item.kind);
    }

    // Cleared again: the template has no overlay.
    ASSERT_TRUE(AnswerDialog(
        "套打设置",
        [](QDialog& overlay) {
            auto* clear = overlay.findChild<QCheckBox*>(QStringLiteral("clear"));
            // The box can be ticked because the template has an overlay now.
            EXPECT_TRUE(clear->isEnabled());
            clear->setFocus();
            // Space ticks the focused box, and the OK after it removes the overlay.
            QTest::keyClick(clear, Qt::Key_Space);
            ClickOk(overlay);
            return true;
        },
        [&]() { ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }, "套打设置"); }));
    EXPECT_TRUE(note.Template().overlay.IsEmpty());
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, TheFieldPanelPutsEntryFieldsIntoTheTableAndOthersIntoTheHeader) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    QListWidget* panel = note.FieldPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(panel->isVisible());
    // The note type's fields in their order, the entry fields marked.
    const QList<QListWidgetItem*> number =
        panel->findItems(QStringLiteral("@业务编号（明细）"), Qt::MatchExactly);
    const QList<QListWidgetItem*> address =
        panel->findItems(QStringLiteral("@店铺地址"), Qt::MatchExactly);
    ASSERT_EQ(1, number.size());
    ASSERT_EQ(1, address.size());
    // The expected number of fields is counted in the account set itself, so the test holds when
    // the note type's fields are added to or reduced.
    EXPECT_EQ(static_cast<int>(m_ctx.m_db.execScalar(
                  u"select count(*) from NoteCitation a, NoteType b where a.FNoteType=b.FCode "
                  u"and b.FNoteTypeName='资金流水'")),
              panel->count());
    // The paper starts right of the panel.
    EXPECT_GE(note.ObjectRectInWidget(0).left(), CNote::kFieldPanelWidth);

    const std::size_t columns = note.Template().table.columns.size();
    const std::size_t objects = note.Template().objects.size();
    // Double-clicks like a user: a full click, then the double click at the same spot. The item is
    // scrolled into view first, since its rectangle would otherwise lie outside, and the events go
    // to the viewport, whose coordinates visualItemRect uses.
    const auto doubleClick = [panel](QListWidgetItem* item) {
        panel->scrollToItem(item);
        const QPoint at = panel->visualItemRect(item).center();
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(number.front());
    ASSERT_EQ(columns + 1, note.Template().table.columns.size());
    // The mark for entry fields belongs to the panel's text only: the column's field is stored
    // without it, and the heading also drops the leading @.
    EXPECT_EQ(QStringLiteral("@业务编号"), note.Template().table.columns.back().field);
    EXPECT_EQ(QStringLiteral("业务编号"), note.Template().table.columns.back().heading);
    // An entry field becomes a column and adds no object to the header.
    EXPECT_EQ(objects, note.Template().objects.size());
    EXPECT_EQ(1, dialog->m_bModified);
    // Once only: a second double click adds no second column.
    doubleClick(number.front());
    EXPECT_EQ(columns + 1, note.Template().table.columns.size());

    // A field of the note goes to the header, selected; Enter does it as well.
    panel->setCurrentItem(address.front());
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Return);
    ASSERT_EQ(objects + 1, note.Template().objects.size());
    EXPECT_EQ(NOTE_TYPE_FIELD, note.Template().objects.back().style.type);
    EXPECT_EQ(QStringLiteral("@店铺地址"), note.Template().objects.back().field);
    EXPECT_EQ(CNoteBand::Header, note.Template().objects.back().band);
    // The old number of objects is the index of the one just appended, so this says that the new
    // field alone is selected.
    EXPECT_EQ(std::vector<int>{static_cast<int>(objects)}, note.DesignSelection());
    EXPECT_EQ(1, dialog->m_bObjectSelected);

    // Saved, both are in the file; the column prints the staged entries.
    ASSERT_TRUE(dialog->SaveNote());
    CNoteTemplate saved;
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/AccItemBill.ndf")),
                                 saved));
    EXPECT_EQ(QStringLiteral("@业务编号"), saved.table.columns.back().field);
    EXPECT_EQ(QStringLiteral("@店铺地址"), saved.objects.back().field);
    // Two undos take back the header field and then the column. Had the ignored double click left
    // an undo step of its own, the column would still be there.
    QTest::keyClick(&note, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&note, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(columns, note.Template().table.columns.size());
    dialog->m_bModified = 0;
    dialog->CloseNote();
    // Without a template the panel goes.
    EXPECT_FALSE(panel->isVisible());
}

namespace {

// Runs a shell command and returns all it prints. The exit status is not looked at, and a command
// that cannot be started gives an empty string.
std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads in pieces of up to 4096 bytes until nothing more comes, so output of any length is
        // collected.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

// The dark pixels of the PDF's first page, rendered grey at 50 dots an inch.
int DarkPixelsOf(const std::string& pdf, const std::string& stem) {
    // With -singlefile the page is written to the stem plus .pgm, without a page number, which is
    // the name loaded next. Both paths stand in single quotes, so neither may contain one.
    RunCommand("pdftoppm -r 50 -gray -singlefile '" + pdf + "' '" + stem + "' 2>&1");
    const QImage page(QString::fromStdString(stem + ".pgm"));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // -1 means that there is no readable picture, so a failed rendering is not mistaken for a
    // blank page, which gives 0. A null image has no rows, so the loops above are skipped.
    return page.isNull() ? -1 : dark;
}

} // namespace

TEST_F(NotePrintDesignTest, WhatTheDesignerDrawsIsInThePdf) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    // Fixes the dialog's clock, because the PDF's name carries the time: 2024-03-01 09:05:07
    // becomes 20240301090507 in the path below.
    dialog->m_now = []() { return CTime(2024, 3, 1, 9, 5, 7); };
    const std::string pdf = m_folder.file("资金流水20240301090507.pdf");
    CScriptedMsgBox box({}, MSGBOX_RESULT_CANCEL); // not opened
    dialog->WritePdf();
    // Counted now, since the second WritePdf runs with the same clock and writes to the same path.
    const int before = DarkPixelsOf(pdf, m_folder.file("before"));
    ASSERT_GT(before, 0);

    // A text box drawn with a click and given its text, a line and a rectangle dragged.
    // Right of the header's objects: the title (object 0) spans 0 to 100 mm from the origin.
    const QRectF title = note.ObjectRectInWidget(0);
    // Pixels per millimetre on the canvas. If the title were 400 pixels wide this would be 4, and
    // at(140, 1) would lie 560 pixels right of its corner and 4 below.
    const double mm = title.width() / 100.0;
    const auto at = [&](double x, double y) {
        return (title.topLeft() + QPointF(x * mm, y * mm)).toPoint();
    };
    const QPoint free = at(140, 1);
    ClickButton(*dialog, IDC_NOTE_DRAW_TEXT);
    QTest::mouseClick(&note, Qt::LeftButton, {}, free);
    ASSERT_EQ(NOTE_TYPE_TEXT, note.Template().objects.back().style.type);
    // The text box just drawn is still selected, which is what enables this menu entry.
    ASSERT_TRUE(AnswerDialog(
        "对象属性",
        [](QDialog& properties) {
            auto* text = properties.findChild<QLineEdit*>(QStringLiteral("text"));
            text->setFocus();
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            // Chinese text arrives as the input method gives it: keys carrying their text.
            QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QStringLiteral("自绘文字"),
                                Qt::NoModifier);
            EXPECT_TRUE(PressDialogButton(properties, QDialogButtonBox::Ok));
            return true;
        },
        [&]() { ReadMenu([&]() { ClickButton(*dialog, IDC_NOTE_MENU_EDIT); }, "对象属性"); }));
    ClickButton(*dialog, IDC_NOTE_DRAW_LINE);
    QTest::mousePress(&note, Qt::LeftButton, {}, at(175, 2));
    QTest::mouseMove(&note, at(195, 2));
    QTest::mouseRelease(&note, Qt::LeftButton, {}, at(225, 2));
    ClickButton(*dialog, IDC_NOTE_DRAW_RECT);
    QTest::mousePress(&note, Qt::LeftButton, {}, at(175, 5));
    QTest::mouseMove(&note, at(195, 8));
    QTest::mouseRelease(&note, Qt::LeftButton, {}, at(225, 12));
    const auto& objects = note.Template().objects;
    // Ensures that the index two before the end is valid: the text, the line and the rectangle are
    // the last three, in the order drawn.
    ASSERT_GE(objects.size(), 3u);
    EXPECT_EQ(NOTE_TYPE_LINE, objects[objects.size() - 2].style.type);
    EXPECT_EQ(NOTE_TYPE_RECT, objects.back().style.type);

    dialog->WritePdf();
    // The dash sends the extracted text to the output instead of a file, where RunCommand picks it
    // up.
    const std::string text = RunCommand("pdftotext '" + pdf + "' - 2>&1");
    EXPECT_NE(std::string::npos, text.find("自绘文字")) << text;
    EXPECT_NE(std::string::npos, text.find("资金流水单")) << text;
    // The line and the rectangle add ink of their own beyond the text's.
    const int after = DarkPixelsOf(pdf, m_folder.file("after"));
    // At 50 dots an inch the 50 mm line is about 98 pixels long and the rectangle's outline longer
    // still. A margin of 60 leaves room for strokes that are rendered partly too light to count.
    EXPECT_GT(after, before + 60) << before << " " << after;
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(NotePrintDesignTest, TheTableIsTakenByItsHeadingAndMovedWithItsFooter) {
    auto dialog = Designer(kJournalType, kJournalFile);
    CNote& note = dialog->m_ctrlNote;
    const QRectF table = note.TableRectInWidget();
    ASSERT_FALSE(table.isEmpty());
    const QRectF title = note.ObjectRectInWidget(0); // 100 mm wide
    const double mm = title.width() / 100.0;
    // Taken before the drag, as the starting point for the comparison after it.
    const QRectF footer = note.ObjectRectInWidget(3); // @收入合计, below the table
    // The heading row (5 mm) of the journal's table at (0, 14).
    const QPoint grip = (table.topLeft() + QPointF(table.width() / 2, 2.5 * mm)).toPoint();
    QTest::mousePress(&note, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(note.TableSelected());
    // Taking the table empties the selection of objects; the two are not held together.
    EXPECT_TRUE(note.DesignSelection().empty());
    QTest::mouseMove(&note, grip + QPoint(static_cast<int>(5 * mm), 0));
    // The drag ends 10 mm right and 6 mm down, so the origin should go from (0, 14) to about (10,
    // 20). Offsets are cut to whole pixels, hence the tolerance of half a millimetre.
    QTest::mouseMove(&note, grip + QPoint(static_cast<int>(10 * mm), static_cast<int>(6 * mm)));
    QTest::mouseRelease(&note, Qt::LeftButton, {},
                        grip + QPoint(static_cast<int>(10 * mm), static_cast<int>(6 * mm)));
    const QPointF moved = note.Template().table.originMm;
    EXPECT_NEAR(10.0, moved.x(), 0.5);
    EXPECT_NEAR(20.0, moved.y(), 0.5);
    // The footer follows the table's bottom; the header stays.
    EXPECT_NEAR(footer.top() + (moved.y() - 14.0) * mm, note.ObjectRectInWidget(3).top(), 1.0);
    EXPECT_EQ(title, note.ObjectRectInWidget(0));
    EXPECT_EQ(1, dialog->m_bModified);
    // The two mouse moves of the drag make one undo step together, not one each.
    EXPECT_EQ(1, note.UndoCount());

    // Arrow keys move it a millimetre, one step each.
    QTest::keyClick(&note, Qt::Key_Left);
    QTest::keyClick(&note, Qt::Key_Up);
    EXPECT_NEAR(moved.x() - 1.0, note.Template().table.originMm.x(), 1e-9);
    EXPECT_NEAR(moved.y() - 1.0, note.Template().table.originMm.y(), 1e-9);
    // One step for the drag and one for each arrow key, which is why three undos are needed below.
    EXPECT_EQ(3, note.UndoCount());
    // Saved where it was put; undone back to its place.
    ASSERT_TRUE(dialog->SaveNote());
    CNoteTemplate saved;
    ASSERT_TRUE(LoadNoteTemplate(QString::fromStdString(m_folder.file("NoteFiles/AccItemBill.ndf")),
                                 saved));
    EXPECT_EQ(note.Template().table.originMm, saved.table.originMm);
    // Takes back Up, Left and the drag in turn. The save in between does not empty the undo list.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&note, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(QPointF(0, 14), note.Template().table.originMm);

    // A click on an object takes the selection from the table; the table's rows do not take
    // it: a press there starts a band.
    QTest::mouseClick(&note, Qt::LeftButton, {}, note.ObjectRectInWidget(1).center().toPoint());
    EXPECT_FALSE(note.TableSelected());
    // The centre of the whole table lies below its heading, among the rows.
    QTest::mouseClick(&note, Qt::LeftButton, {}, (note.TableRectInWidget().center()).toPoint());
    EXPECT_FALSE(note.TableSelected());
    dialog->m_bModified = 0;
    dialog->CloseNote();
}
