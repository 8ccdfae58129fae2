// The tool's looks of the small programs' controls: the label's framed and link modes and
// its progress bar, the edit's hint and number rules, the colour blend, and the message
// box of button set 0.

#include "CommonTool.h"
#include "QtTestApplication.h"
#include "UpdateLook.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"
#include "smallui/SkinLink.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumaro_update;

namespace {

// Qt needs its application object before a widget is built, so SetUp makes sure of one ahead of
// each test. The fixture holds no other state; the tests build their own controls.
class UpdateControlsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

} // namespace

// The expected values follow from weights out of 256, rounded down: a channel is (back * (256 -
// alpha) + fore * alpha) / 256. White over black at 128 gives 255 * 128 / 256 = 127.5, hence 127.
// At 255 the back colour still has one part in 256, so 178 under 255 ends at 254 and not at 255.
TEST_F(UpdateControlsTest, BlendColorMixesEachChannel) {
    struct Case {
        COLORREF back;
        COLORREF fore;
        int alpha;
        COLORREF expected;
    };
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 0, RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(255, 255, 255), 128, RGB(127, 127, 127)},
        {RGB(178, 178, 178), RGB(255, 199, 87), 255, RGB(254, 198, 87)},
        {RGB(200, 100, 0), RGB(0, 100, 200), 64, RGB(150, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        EXPECT_EQ(CCommonTool::BlendColor(c.back, c.fore, c.alpha), c.expected);
    }
}

// A value outside 0 to 100 is dropped, not clamped: after 40, clamping would turn 101 into 100 and
// -1 into 0, but GetProgress must still read 40.
TEST_F(UpdateControlsTest, ProgressIgnoresValuesOutsideTheBar) {
    smallui::CSkinLabel label(nullptr, LabelLook());
    // The width decides the block count checked at the end: 225 / 12 = 18.75, so a full bar takes
    // 18 whole blocks and a cut-off nineteenth.
    label.resize(231, 18);
    label.SetProgressMode(RGB(0, 0, 255));
    EXPECT_EQ(label.GetTextColor(), RGB(0, 0, 255));
    label.SetProgress(40);
    for (int outside : {101, -1, 1000}) {
        label.SetProgress(outside);
        EXPECT_EQ(label.GetProgress(), 40);
    }
    label.SetProgress(0);
    EXPECT_EQ(label.BlockCount(), 0);
    label.SetProgress(100);
    // 225 pixels of bar hold 18 blocks of 12; the runs reach the right end.
    EXPECT_EQ(label.BlockCount(), 19);
}

TEST_F(UpdateControlsTest, FramedModeDrawsTheCaptionOnItsStrip) {
    smallui::CSkinLabel label(nullptr, LabelLook());
    label.resize(200, 60);
    label.SetWindowText(u"数据");
    label.SetFramedMode();
    EXPECT_TRUE(label.IsFramedMode());
    // grab renders the label into an image without showing it, so the pixels can be read
    // offscreen.
    const QImage image = label.grab().toImage();
    // The strip behind the caption, 15 pixels in, and the frame's colour below it.
    EXPECT_EQ(image.pixelColor(16, 1), QColor(242, 244, 255));
    // Column 0 is searched from the top, so the check does not depend on the row where the frame's
    // left edge begins. Bounds on green and red stand in for an exact colour.
    bool frameSeen = false;
    for (int y = 0; y < image.height() && !frameSeen; ++y) {
        frameSeen = image.pixelColor(0, y).green() > 200 && image.pixelColor(0, y).red() < 60;
    }
    EXPECT_TRUE(frameSeen);
}

TEST_F(UpdateControlsTest, LinkModeOpensItsAddressOnAClick) {
    CString opened;
    // The opener is shared by all links and replaced here, so a click records the address and
    // starts no browser. The lambda writes to a local variable, which is why the previous opener
    // is put back before the test ends.
    const auto previous = smallui::CSkinLink::SetUrlOpener([&](const CString& url) {
        opened = url;
        return true;
    });
    smallui::CSkinLabel label(nullptr, LabelLook());
    label.resize(120, 20);
    label.SetWindowText(u"官方网站");
    // Without a link the label must ignore the click; the same click after SetLink opens the
    // address.
    QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
    EXPECT_TRUE(opened.IsEmpty());
    label.SetLink(u"http://www.lumaro.invalid", u"访问官网");
    EXPECT_EQ(label.toolTip(), QStringLiteral("访问官网"));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
    EXPECT_EQ(opened, CString(u"http://www.lumaro.invalid"));
    EXPECT_FALSE(label.IsHovering());
    // An empty address takes the label out of link mode, and the tooltip has to go with it.
    label.SetLink(CString());
    EXPECT_EQ(label.toolTip(), QString());
    smallui::CSkinLink::SetUrlOpener(previous);
}

// The hint depends on two conditions, so the focus is moved between two edits: empty and unfocused
// shows it, focus alone hides it, and text keeps it hidden after the focus has left.
TEST_F(UpdateControlsTest, TheHintShowsOnlyWhileEmptyAndUnfocused) {
    QWidget window;
    smallui::EditOptions options = EditLook();
    options.hintText = u"请选择数据文件";
    // The window is the parent of both edits and deletes them when it goes out of scope.
    auto* edit = new smallui::CSkinEdit(&window, options);
    auto* other = new smallui::CSkinEdit(&window, EditLook());
    other->move(0, 40);
    window.show();
    // Focus changes take effect in a window that is on the screen and active, so the test waits
    // for it before it moves the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    EXPECT_TRUE(edit->IsHintShown());
    edit->setFocus();
    EXPECT_FALSE(edit->IsHintShown());
    QTest::keyClicks(edit, QStringLiteral("a"));
    other->setFocus();
    EXPECT_FALSE(edit->IsHintShown());
    edit->SetWindowText(CString());
    // After the text is cleared the focus goes in and out once more, so the hint is checked after
    // a real loss of focus.
    edit->setFocus();
    other->setFocus();
    EXPECT_TRUE(edit->IsHintShown());
}

TEST_F(UpdateControlsTest, NumberRulesFilterTypedCharacters) {
    struct Case {
        const char* title;
        bool numeric;
        int decimals;
        int maxLength;
        const char* typed;
        const char* expected;
    };
    // In the first case the second point, the letter and the later minus are dropped, which leaves
    // -12.345. Its three decimals stay although two are set: typing does not limit them. In the
    // fifth case the point is accepted with three characters present, but the 4 after it is not.
    const Case cases[] = {
        {"digits, one point, a leading minus", true, 2, 0, "-12.3.4a-5", "-12.345"},
        {"no point without decimals", true, 0, 0, "3.5", "35"},
        {"a minus only in front", true, 2, 0, "4-", "4"},
        {"the maximum length", false, 2, 4, "abcdef", "abcd"},
        {"a point passes at the maximum", true, 2, 3, "123.4", "123."},
        {"free text", false, 2, 0, "C:/data 1.db", "C:/data 1.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget window;
        smallui::EditOptions options = EditLook();
        options.numeric = c.numeric;
        options.decimals = c.decimals;
        options.maxLength = c.maxLength;
        auto* edit = new smallui::CSkinEdit(&window, options);
        window.show();
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        // The text is read before the focus moves away, as leaving a numeric edit rewrites the
        // number.
        EXPECT_EQ(edit->GetWindowText().ToUtf8(), c.expected);
    }
}

// A lone sign or point becomes a plain 0 without decimals. Otherwise the number is written with
// the given decimals, from 1.5 to 1.50; 8 decimals are still accepted, while 9 falls back to two,
// so 3.14159 gives 3.14.
TEST_F(UpdateControlsTest, LosingTheFocusWritesTheNumber) {
    const std::tuple<const char16_t*, int, const char16_t*> cases[] = {
        {u"-", 2, u"0"},          {u".", 3, u"0"},          {u"+", 2, u"0"},   {u"1.5", 2, u"1.50"},
        {u"2", 8, u"2.00000000"}, {u"3.14159", 9, u"3.14"}, {u"7", 1, u"7.0"},
    };
    for (const auto& [text, decimals, expected] : cases) {
        SCOPED_TRACE(CString(text).ToUtf8());
        EXPECT_EQ(smallui::CSkinEdit::FormatNumber(text, decimals), CString(expected));
    }
    QWidget window;
    smallui::EditOptions options = EditLook();
    options.numeric = true;
    auto* edit = new smallui::CSkinEdit(&window, options);
    auto* other = new smallui::CSkinEdit(&window, EditLook());
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12.5"));
    // Moving the focus to the other edit triggers the formatting. No decimals are set here, so the
    // two in 12.50 come from the defaults of EditLook.
    other->setFocus();
    EXPECT_EQ(edit->GetWindowText(), CString(u"12.50"));
}

TEST_F(UpdateControlsTest, TheSingleLineEditLeavesEnterToTheWindow) {
    smallui::CSkinEdit edit(nullptr, EditLook());
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("/tmp/a.db"));
    // Return must not add a line: the text stays as typed and the edit keeps its single block.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.GetWindowText(), CString(u"/tmp/a.db"));
    EXPECT_EQ(edit.blockCount(), 1);
}

TEST_F(UpdateControlsTest, ButtonSetZeroShowsOneOkButtonThatGivesTwo) {
    struct Case {
        int buttonSet;
        bool firstVisible;
        const char16_t* second;
    };
    const Case cases[] = {{0, false, u"确 定"}, {1, true, u"取 消"}, {4, true, u"否"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonSet);
        // Starts as the opposite of the expected value, so the check after the box fails if the
        // lambda never ran.
        bool firstVisible = !c.firstVisible;
        CString second;
        // ShowMsgBox blocks until the box is closed, so the inspection is queued first and runs
        // inside the box's own event loop. The click at its end closes the box and lets ShowMsgBox
        // return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<smallui::CMsgBoxDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            firstVisible = box->FirstButton()->isVisible();
            second = box->SecondButton()->GetWindowText();
            // The title stays Lumaro although the call passes another caption.
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Lumaro"));
            QWidget* button = box->SecondButton();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        EXPECT_EQ(ShowMsgBox(u"别的标题", u"升级成功!", 0x60, c.buttonSet), 2);
        EXPECT_EQ(firstVisible, c.firstVisible);
        EXPECT_EQ(second, CString(c.second));
    }
}

TEST_F(UpdateControlsTest, IconKindsPickTheirPictures) {
    const std::pair<int, const char16_t*> cases[] = {
        {0x60, u"info.bmp"},
        {0, u"info.bmp"},
        {0x40, u"warning.bmp"},
        {0x30, u"warning.bmp"},
        {0x20, u"question.bmp"},
        {0x10, u"pass.bmp"},
        {0x50, u""},
    };
    for (const auto& [kind, picture] : cases) {
        SCOPED_TRACE(kind);
        const CString path = smallui::CMsgBoxDlg::IconPicture(kind);
        // Just the end of the path is compared, as the folder varies. With an empty expected name
        // this comparison holds for any path, so the IsEmpty check is what proves that 0x50 has no
        // picture.
        EXPECT_EQ(path.Right(CString(picture).GetLength()), CString(picture));
        EXPECT_EQ(path.IsEmpty(), CString(picture).IsEmpty());
    }
}
