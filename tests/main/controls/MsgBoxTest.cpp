/*
 * Opens the message box for real in its modal loop and checks its layout, keys, result codes, icon
 * and text place. A script queued on the event loop before the box opens acts on it and ends it,
 * and the code it ended with comes back to the test: 1 for confirming, 2 for cancel or Esc, 8 for
 * the close button. Later tests put CScriptedMsgBox in place of the box, which hands out prepared
 * answers and records the calls. The last test goes through the platform's MessageBox and
 * AfxMessageBox, whose hook is shared by the whole program and is put back at the end.
 */
#include "ControlsTestSupport.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Script = std::function<void(CMsgBoxDlg& box)>;

class MsgBoxTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        for (const char* name : {"info", "pass", "question", "warning"}) {
            WriteSolid(std::string("Skin2/") + name + ".bmp", 0x3A7BD5, 48, 48);
        }
    }

    // Runs the box; the script acts once it shows. A box the script fails to end is ended
    // after a while with no result, so that the test fails instead of hanging.
    static int Run(CMsgBoxDlg& box, const Script& script) {
        // A zero timer fires only when events are processed, which DoModal starts doing, so the
        // script meets an open box. With the box as context, both timers die with it and never
        // touch a destroyed one.
        QTimer::singleShot(0, &box, [&box, script]() { script(box); });
        // No test expects -1, so a box ended this way fails the result checks.
        QTimer::singleShot(10000, &box, [&box]() { box.done(-1); });
        return box.DoModal();
    }

    // For ShowMsgBox itself: the script finds the open box.
    static void WhenShown(const Script& script) {
        // Must be called before ShowMsgBox, which does not return until the box ends. The script
        // is copied into the timer because this function returns before it runs.
        QTimer::singleShot(0, [script]() {
            auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
            // Inside a lambda the assertion leaves only the lambda, not the test.
            ASSERT_NE(box, nullptr);
            QTimer::singleShot(10000, box, [box]() { box->done(-1); });
            script(*box);
        });
    }

    // Sends the key straight to the given widget, whichever has the focus.
    static void Key(QWidget* target, Qt::Key key) { QTest::keyClick(target, key); }
};

TEST_F(MsgBoxTest, ButtonSetsTextsAndPlaces) {
    struct Row {
        int set;
        bool okShown;
        const char* okText;
        const char* cancelText;
    };
    // Set 0 hides OK and uses the Cancel button as its single button, labelled as a confirmation.
    // The blanks inside some labels are part of the expected text. Sets 3 and 289 give the same
    // pair.
    const std::vector<Row> rows = {
        {0, false, "确定", "确 定"}, {1, true, "确 定", "取 消"}, {4, true, "是", "否"},
        {3, true, "确定", "取消"},   {289, true, "确定", "取消"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        CMsgBoxDlg box;
        box.SetContent(CString(u"提示信息"), CString(u"您确定要删除吗？"), 32, row.set, 0);
        Run(box, [&row](CMsgBoxDlg& shown) {
            EXPECT_EQ(shown.OkButton()->isVisible(), row.okShown);
            EXPECT_EQ(shown.OkButton()->text(), QString::fromUtf8(row.okText));
            EXPECT_EQ(shown.CancelButton()->text(), QString::fromUtf8(row.cancelText));
            EXPECT_EQ(shown.size(), QSize(360, 160));
            // Places are the same for each set. In the 360 by 160 box Cancel ends at 345, 15 from
            // the right edge and 15 after OK, and both end 10 above the bottom; the close button
            // touches the right edge at 322 + 38.
            EXPECT_EQ(shown.CancelButton()->geometry(), QRect(265, 126, 80, 24));
            EXPECT_EQ(shown.OkButton()->geometry(), QRect(170, 126, 80, 24));
            EXPECT_EQ(shown.CloseButton()->geometry(), QRect(322, 0, 38, 24));
            // The first tab stop takes the focus: OK, or the single button of set 0.
            QWidget* first = row.okShown ? static_cast<QWidget*>(shown.OkButton())
                                         : static_cast<QWidget*>(shown.CancelButton());
            EXPECT_EQ(shown.focusWidget(), first);
            EXPECT_TRUE(shown.HasIcon());
            Key(&shown, Qt::Key_Escape);
        });
    }
}

TEST_F(MsgBoxTest, HowTheBoxEndsAndWhatItReturns) {
    struct Row {
        const char* what;
        int set;
        Script script;
        int result;
    };
    // The same button gives different results by set: CancelButton returns 1 in set 0, where it is
    // the only one, and 2 in sets 1 and 4. Esc gives 2 even in set 0, and the close button 8.
    const std::vector<Row> rows = {
        {"set 0: the single button", 0,
         [](CMsgBoxDlg& b) { QTest::mouseClick(b.CancelButton(), Qt::LeftButton); }, 1},
        {"set 0: Enter on it", 0, [](CMsgBoxDlg& b) { Key(b.CancelButton(), Qt::Key_Return); }, 1},
        {"set 0: Esc", 0, [](CMsgBoxDlg& b) { Key(&b, Qt::Key_Escape); }, 2},
        {"set 0: the close button", 0,
         [](CMsgBoxDlg& b) { QTest::mouseClick(b.CloseButton(), Qt::LeftButton); }, 8},
        {"set 1: OK", 1, [](CMsgBoxDlg& b) { QTest::mouseClick(b.OkButton(), Qt::LeftButton); }, 1},
        {"set 1: Cancel", 1,
         [](CMsgBoxDlg& b) { QTest::mouseClick(b.CancelButton(), Qt::LeftButton); }, 2},
        {"set 4: Enter on 是", 4, [](CMsgBoxDlg& b) { Key(b.OkButton(), Qt::Key_Return); }, 1},
        {"set 4: Enter on 否 does nothing, then Esc", 4,
         [](CMsgBoxDlg& b) {
             b.CancelButton()->setFocus();
             // Qt has separate key codes for the main Enter key and the one on the keypad, so both
             // are tried.
             Key(b.CancelButton(), Qt::Key_Return);
             Key(b.CancelButton(), Qt::Key_Enter);
             EXPECT_TRUE(b.isVisible());
             // 0 means no answer yet, so the keys above neither closed the box nor set a result
             // behind its back.
             EXPECT_EQ(b.GetResult(), 0);
             Key(b.CancelButton(), Qt::Key_Escape);
         },
         2},
        {"set 4: Space on 否", 4, [](CMsgBoxDlg& b) { Key(b.CancelButton(), Qt::Key_Space); }, 2},
        {"set 3: Enter on the dialog itself does nothing", 3,
         [](CMsgBoxDlg& b) {
             // A plain QDialog would pass Enter to its default button. This box must stay open,
             // and the click that follows ends it.
             Key(&b, Qt::Key_Return);
             EXPECT_TRUE(b.isVisible());
             QTest::mouseClick(b.OkButton(), Qt::LeftButton);
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMsgBoxDlg box;
        box.SetContent(CString(), CString(u"保存成功!"), 16, row.set, 0);
        // The value DoModal returns and the one the box keeps afterwards must agree.
        EXPECT_EQ(Run(box, row.script), row.result);
        EXPECT_EQ(box.GetResult(), row.result);
    }
}

TEST_F(MsgBoxTest, AutoCloseDisablesThePushButtons) {
    {
        CMsgBoxDlg box;
        // The last argument is the auto-close delay, and 0 turns it off. The script leaves the box
        // open here, so the result 1 can come only from the delay running out, well before the
        // guard in Run would give -1.
        box.SetContent(CString(), CString(u"数据已上传"), 96, 0, 30);
        const int result = Run(box, [](CMsgBoxDlg& shown) {
            EXPECT_FALSE(shown.OkButton()->isEnabled());
            EXPECT_FALSE(shown.CancelButton()->isEnabled());
            EXPECT_TRUE(shown.CloseButton()->isEnabled());
        });
        EXPECT_EQ(result, 1);
    }
    for (const int expected : {2, 8}) {
        SCOPED_TRACE(expected);
        CMsgBoxDlg box;
        // The delay is long enough for the key or click to come first, which shows that Esc and
        // the close button still work while the push buttons are disabled.
        box.SetContent(CString(), CString(u"数据已上传"), 96, 0, 10000);
        EXPECT_EQ(Run(box,
                      [expected](CMsgBoxDlg& shown) {
                          if (expected == 2) {
                              Key(&shown, Qt::Key_Escape);
                          } else {
                              QTest::mouseClick(shown.CloseButton(), Qt::LeftButton);
                          }
                      }),
                  expected);
    }
}

TEST_F(MsgBoxTest, IconKindsAndWhereTheTextGoes) {
    struct Row {
        int kind;
        bool icon;
        int left;
    };
    // Kind 7 matches no icon, so its text starts at 17 instead of 92, using the room the icon
    // would take. Kind 0 still gets an icon.
    const std::vector<Row> rows = {{0, true, 92},  {96, true, 92}, {16, true, 92}, {32, true, 92},
                                   {48, true, 92}, {64, true, 92}, {7, false, 17}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CMsgBoxDlg box;
        box.SetContent(CString(), CString(u"请输入货品名称"), row.kind, 0, 0);
        Run(box, [&row](CMsgBoxDlg& shown) {
            Grab(shown);
            EXPECT_EQ(shown.HasIcon(), row.icon);
            const QRect text = shown.TextRect();
            EXPECT_EQ(text.left(), row.left);
            // QRect::right() is the last pixel inside, so 1 is added to get the edge: 353, a
            // margin of 7.
            EXPECT_EQ(text.right() + 1, 360 - 7);
            // One line, centred in the band from 41 to 49 above the bottom.
            const int bandCentre = (41 + (160 - 49)) / 2;
            EXPECT_NEAR((text.top() + text.bottom() + 1) / 2.0, bandCentre, 1.0);
            EXPECT_LT(text.height(), 30);
            Key(&shown, Qt::Key_Escape);
        });
    }
    // A missing picture leaves the box without icon.
    CMsgBoxDlg box;
    // Deleted before SetContent asks for kind 48, so the picture cannot be found. SetUp writes it
    // again for the next test.
    std::filesystem::remove(m_folder.file("Skin2/warning.bmp"));
    box.SetContent(CString(), CString(u"失败！"), 48, 0, 0);
    EXPECT_FALSE(box.HasIcon());
}

TEST_F(MsgBoxTest, ShowMsgBoxShowsTheCaptionOrTheProgramTitle) {
    struct Row {
        const char16_t* caption;
        const char* title;
    };
    // An empty caption falls back to the program title.
    for (const Row& row : std::vector<Row>{{u"删除单据", "删除单据"}, {u"", "Lumaro"}}) {
        SCOPED_TRACE(row.title);
        WhenShown([&row](CMsgBoxDlg& box) {
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8(row.title));
            Key(box.OkButton(), Qt::Key_Return);
        });
        EXPECT_EQ(ShowMsgBox(row.caption, u"您确定要删除吗？", 32, 1), 1);
    }
}

TEST_F(MsgBoxTest, ScriptedAnswersShowNothing) {
    // Answers are handed out in order, one for each call. The third call finds none left and gets
    // the fallback 1, yet it is recorded like the others.
    CScriptedMsgBox script({2, 8});
    EXPECT_EQ(ShowMsgBox(u"备份恢复", u"是否恢复？", 32, 4), 2);
    EXPECT_EQ(ShowMsgBox(u"", u"第二个", 96, 0), 8);
    EXPECT_EQ(ShowMsgBox(u"", u"第三个", 48, 0), 1); // then the fallback
    ASSERT_EQ(script.Calls().size(), 3u);
    EXPECT_EQ(script.Calls()[0].caption, CString(u"备份恢复"));
    EXPECT_EQ(script.Calls()[0].text, CString(u"是否恢复？"));
    EXPECT_EQ(script.Calls()[0].iconKind, 32);
    EXPECT_EQ(script.Calls()[0].buttonSet, 4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MsgBoxTest, AScriptReplacedThroughAPointerKeepsAnsweringAndTheLastRestoresTheBox) {
    auto script = std::make_unique<CScriptedMsgBox>(std::vector<int>{2});
    // The new one is made before the old one goes.
    script = std::make_unique<CScriptedMsgBox>(std::vector<int>{8});
    EXPECT_EQ(ShowMsgBox(u"", u"替换后", 32, 4), 8);
    ASSERT_EQ(script->Calls().size(), 1u);
    {
        CScriptedMsgBox inner({1});
        // Destroyed out of order: the inner script is newer and has to keep answering.
        script.reset(); // the older one goes first
        EXPECT_EQ(ShowMsgBox(u"", u"内层", 32, 4), 1);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    // With none alive the real box shows again.
    WhenShown([](CMsgBoxDlg& box) { Key(box.OkButton(), Qt::Key_Return); });
    EXPECT_EQ(ShowMsgBox(u"", u"真的", 32, 1), 1);
}

TEST_F(MsgBoxTest, ThePlatformMessageBoxShowsThisBox) {
    // Clears the hook so that the install call below is what gets tested, and keeps the old one to
    // put back at the end.
    const MessageBoxHook previous = SetMessageBoxHook(nullptr);
    InstallMsgBoxAsPlatformMessageBox();
    struct Row {
        const char* what;
        UINT type;
        int answer;
        int expected;
        int iconKind;
        int buttonSet;
    };
    // Each row gives the box's answer and the Windows ID it must become. Closing with 8 turns into
    // the mildest answer the type offers: IDNO for yes-no, IDCANCEL for yes-no-cancel and IDOK for
    // a plain notice. Error and warning share icon 48, and a type without an icon flag gets 96.
    const std::vector<Row> rows = {
        {"yes", MB_YESNO | MB_ICONQUESTION, 1, IDYES, 32, 4},
        {"no", MB_YESNO | MB_ICONQUESTION, 2, IDNO, 32, 4},
        {"closed yes-no", MB_YESNO, 8, IDNO, 96, 4},
        {"closed yes-no-cancel", MB_YESNOCANCEL, 8, IDCANCEL, 96, 4},
        {"ok", MB_OKCANCEL | MB_ICONWARNING, 1, IDOK, 48, 1},
        {"cancel", MB_OKCANCEL | MB_ICONERROR, 2, IDCANCEL, 48, 1},
        {"notice", MB_OK | MB_ICONINFORMATION, 8, IDOK, 96, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CScriptedMsgBox script({row.answer});
        EXPECT_EQ(MessageBox(CString(u"文本"), CString(u"标题"), row.type), row.expected);
        // An assertion, because the lines below read the first recorded call.
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].iconKind, row.iconKind);
        EXPECT_EQ(script.Calls()[0].buttonSet, row.buttonSet);
        EXPECT_EQ(script.Calls()[0].caption, CString(u"标题"));
    }

    // From a worker, the box is shown by the UI thread.
    CScriptedMsgBox script({1});
    // Written by the worker and read by this thread, hence atomic.
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        answer = AfxMessageBox(CString(u"导出完成"), MB_OKCANCEL);
        done = true;
    });
    // Waits while processing events, because this thread has to serve the worker's request.
    // Joining right away would block both threads for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    worker.join();
    EXPECT_EQ(answer.load(), IDOK);
    ASSERT_EQ(script.Calls().size(), 1u);
    // AfxMessageBox takes no caption, so the default one is expected.
    EXPECT_EQ(script.Calls()[0].caption, CString(u"提示"));
    SetMessageBoxHook(previous);
}

} // namespace
