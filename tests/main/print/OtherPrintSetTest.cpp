// The further print settings, opened from the designer's button on a real account set and
// typed into offscreen: which copies and entries per page are taken, what OK changes in the
// print dialog, the control and NoteType, and that Cancel keeps the origin read from the
// control.

#include "NotePrintFixture.h"

#include "ColorPaletteButton.h"
#include "ColorPaletteWnd.h"
#include "OtherPrintSetDlg.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class OtherPrintSetTest : public NotePrintTest {
protected:
    // The setup is stored before the dialog is built, so that OnInitDialog can start from it. The
    // window has to be exposed before mouse clicks are sent to its buttons.
    std::unique_ptr<CNotePrintDlg> Designer() {
        StoreSetup(kJournalType, u"1|1|1|0|0|2");
        auto dialog = Dialog(NOTEPRINT_DESIGN);
        dialog->OnInitDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Clicks 其它设置 and lets drive work the settings dialog while it is shown.
    static bool RunOther(CNotePrintDlg& dialog,
                         const std::function<void(COtherPrintSetDlg&)>& drive) {
        // The click at the end opens a modal dialog and comes back only when that dialog has
        // ended. The work is therefore done from a timer started beforehand, which ticks inside
        // the modal event loop. The result is false if the settings dialog never appeared.
        bool seen = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            auto* other = qobject_cast<COtherPrintSetDlg*>(QApplication::activeModalWidget());
            if (other == nullptr || !other->isVisible() || seen) {
                return;
            }
            // Set before drive runs: drive handles events itself, and a further tick would
            // otherwise start it a second time.
            seen = true;
            drive(*other);
        });
        timer.start();
        CSkinBtn* button = dialog.Button(IDC_NOTE_OTHERSETTINGS);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return seen;
    }

    // Real key strokes replace the old text, so the limits of the edit on length and characters
    // apply as they do for a user. Setting the text directly would go round them.
    static void Type(CSkinEdit* edit, const char* text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

} // namespace

TEST_F(OtherPrintSetTest, CopiesAndEntriesBelowOneAreRefusedAtTheEditAndNothingIsStored) {
    // Each case starts from 1 copy and 18 entries per page, and a refused one must end there. The
    // long inputs show the limits of the edits: 12345 copies are cut to 1234 while typing, 123
    // entries to 12. Letters alone are refused at the same edit as an empty one.
    const struct {
        const char* copies;
        const char* rows;
        bool taken;
        int copiesAfter;
        int rowsAfter;
        const char* refusedAt; // edit object name
    } cases[] = {
        {"", "18", false, 1, 18, "edit1537"},     {"0", "18", false, 1, 18, "edit1537"},
        {"abc", "18", false, 1, 18, "edit1537"},  {"3", "0", false, 1, 18, "edit1534"},
        {"3", "", false, 1, 18, "edit1534"},      {"99", "12", true, 99, 12, nullptr},
        {"9999", "123", true, 9999, 12, nullptr}, {"12345", "7", true, 1234, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copies) + " / " + c.rows);
        StoreSetup(kJournalType, u"1|1|1|0|0|2");
        auto dialog = Designer();
        CTipRecorder tips;
        CScriptedMsgBox box;
        // Kept outside the lambda, because the settings dialog can no longer be asked for its
        // focus once RunOther has returned.
        QString refusedFocus;
        ASSERT_TRUE(RunOther(*dialog, [&](COtherPrintSetDlg& other) {
            Type(other.Edit(IDC_OTHER_COPIES), c.copies);
            Type(other.Edit(IDC_OTHER_ROWS), c.rows);
            Click(other.OkButton());
            // Still visible after OK means the input was refused. The dialog must then be
            // cancelled, or the modal loop would not end and the test would hang.
            if (other.isVisible()) {
                // The dialog's own focus: the balloon may hold the application's for a moment.
                refusedFocus = other.focusWidget() ? other.focusWidget()->objectName() : QString();
                Click(other.CancelButton());
            }
        }));
        EXPECT_EQ(c.copiesAfter, dialog->m_nCopies);
        EXPECT_EQ(c.rowsAfter, dialog->m_nRowsPerPage);
        // NoteType must agree with the dialog: the new number when it was taken, the old 18 when
        // it was refused.
        EXPECT_EQ(std::to_string(c.rowsAfter), NoteTypeText(u"FEntrysPerNote"));
        if (c.taken) {
            EXPECT_TRUE(tips.Tips().empty());
            ASSERT_EQ(1u, box.Calls().size());
            EXPECT_EQ("设置成功", box.Calls()[0].text.ToUtf8());
        } else {
            ASSERT_EQ(1u, tips.Tips().size());
            EXPECT_EQ("请输入大于0的整数！", tips.Tips()[0].text.ToUtf8());
            EXPECT_EQ(c.refusedAt, refusedFocus.toStdString());
            EXPECT_TRUE(box.Calls().empty());
        }
        dialog->CloseNote();
    }
}

TEST_F(OtherPrintSetTest, OkPushesTheSwitchesColourAndOriginToTheControlAndStoresThem) {
    auto dialog = Designer();
    CScriptedMsgBox box;
    ASSERT_TRUE(RunOther(*dialog, [&](COtherPrintSetDlg& other) {
        // The stored setup starts with table and fixed text on and the margin warning off, so one
        // click on each switch turns the first two off and the third on.
        EXPECT_EQ(1, other.Switch(IDC_OTHER_TABLE)->GetCheck());
        Click(other.Switch(IDC_OTHER_TABLE));
        Click(other.Switch(IDC_OTHER_FIXED_TEXT));
        Click(other.Switch(IDC_OTHER_MARGIN_WARNING));
        Type(other.Edit(IDC_OTHER_ORIGIN_X), "12");
        Type(other.Edit(IDC_OTHER_ORIGIN_Y), "1234"); // three digits at most
        other.ColorButton()->SetColor(255);
        Click(other.OkButton());
    }));
    EXPECT_EQ(0, dialog->m_bPrintTable);
    EXPECT_EQ(0, dialog->m_bPrintFixedText);
    EXPECT_EQ(1, dialog->m_bMarginWarning);
    EXPECT_EQ(255, dialog->m_nTextColor);
    EXPECT_EQ(12, dialog->m_ctrlNote.GetOriginX());
    EXPECT_EQ(123, dialog->m_ctrlNote.GetOriginY());
    EXPECT_EQ("12", NoteTypeText(u"FLeft"));
    EXPECT_EQ("123", NoteTypeText(u"FTop"));
    // Compared with the stored 1|1|1|0|0|2, the first two values went to 0, the fourth to 1 and
    // the fifth to the colour 255; the third and the last are as before.
    EXPECT_EQ("0|0|1|1|255|2", NoteTypeText(u"OtherPrintSet"));

    // The laid-out page: white table lines, no fixed text, the data text red.
    const CNoteDocument document = dialog->m_ctrlNote.LayoutDocument();
    ASSERT_FALSE(document.pages.empty());
    // Counted so that a page without any table lines cannot pass: switched off, the lines are
    // still laid out, but in white.
    int lines = 0;
    for (const CNotePlaced& item : document.pages.front().items) {
        EXPECT_NE(NOTE_TYPE_TEXT, item.type) << item.text.toStdString();
        if (item.kind == CNotePlaced::Kind::Line) {
            ++lines;
            EXPECT_EQ(0xFFFFFFu, item.color);
        }
        if (item.type == NOTE_TYPE_FIELD && item.kind == CNotePlaced::Kind::Text) {
            EXPECT_EQ(255u, item.color);
        }
    }
    EXPECT_GT(lines, 0);
    // Cleared so that CloseNote does not find a modified template and ask about saving it.
    dialog->m_bModified = 0;
    dialog->CloseNote();
}

TEST_F(OtherPrintSetTest, CancelKeepsTheOriginReadFromTheControlAndStoresNothing) {
    auto dialog = Designer();
    // The origin is set on the control alone. The 7 shown in the settings dialog can therefore
    // only have been read from the control when it opened.
    dialog->m_ctrlNote.SetOriginX(7);
    dialog->m_ctrlNote.SetOriginY(4);
    const std::string before = NoteTypeText(u"OtherPrintSet");
    CScriptedMsgBox box;
    QString shownX;
    ASSERT_TRUE(RunOther(*dialog, [&](COtherPrintSetDlg& other) {
        shownX = other.Edit(IDC_OTHER_ORIGIN_X)->text();
        // Both changes, the typed 50 and the switched table, must be gone after the cancel.
        Type(other.Edit(IDC_OTHER_ORIGIN_X), "50");
        Click(other.Switch(IDC_OTHER_TABLE));
        // Esc and Enter on an edit do not end it; Enter on 取消 does.
        QTest::keyClick(&other, Qt::Key_Escape);
        QTest::keyClick(other.Edit(IDC_OTHER_ORIGIN_X), Qt::Key_Return);
        EXPECT_TRUE(other.isVisible());
        other.CancelButton()->setFocus();
        QTest::keyClick(other.CancelButton(), Qt::Key_Return);
    }));
    EXPECT_EQ("7", shownX.toStdString());
    // The members of the print dialog hold 7 and 4 although the settings were cancelled: they are
    // taken over on opening, not on OK.
    EXPECT_EQ(7, dialog->m_nOriginX);
    EXPECT_EQ(4, dialog->m_nOriginY);
    EXPECT_EQ(1, dialog->m_bPrintTable);
    EXPECT_EQ(7, dialog->m_ctrlNote.GetOriginX());
    EXPECT_EQ(before, NoteTypeText(u"OtherPrintSet"));
    EXPECT_TRUE(box.Calls().empty());
    dialog->CloseNote();
}
