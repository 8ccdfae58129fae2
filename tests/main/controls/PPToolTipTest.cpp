// The balloon tip: tips switched off by their [SHOWTOOLTIP] key, the test hook, a link
// that tells its window, several lines, and the hide after the tip's time.

#include "PPToolTip.h"
#include "ControlsTestSupport.h"
#include "MessageIds.h"
#include "Profile.h"
#include "WindowMessage.h"

#include <QTest>

#include <vector>

namespace {

class PPToolTipTest : public ControlsTest {};

// Records the link messages it is sent.
class LinkTarget : public CMessageObject {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        messages.push_back(message);
        texts.push_back(MessageText(wParam));
        return 1;
    }
    std::vector<UINT> messages;
    std::vector<CString> texts;
};

} // namespace

TEST_F(PPToolTipTest, AKeyOtherThanOneSwitchesItsTipOff) {
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_PROD_NAME", u"0", u"\\AWMain.ini");
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_COMPANY_EDIT", u"1", u"\\AWMain.ini");
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_OTHER", u"2", u"\\AWMain.ini");
    CPPToolTip tip(nullptr);
    CTipRecorder recorder;
    struct Case {
        const char16_t* key;
        bool shown;
    };
    const Case cases[] = {{u"IDC_PROD_NAME", false},
                          {u"IDC_COMPANY_EDIT", true},
                          {u"IDC_MISSING", true},
                          {u"IDC_OTHER", false},
                          {u"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.key).ToUtf8());
        tip.HideHint();
        const QPoint point(40, 50);
        EXPECT_EQ(c.shown, tip.ShowTip(c.key, u"请输入货品名称！", point) != FALSE);
        EXPECT_EQ(c.shown, tip.isVisible());
        EXPECT_EQ(c.shown ? CString(u"请输入货品名称！") : CString(), tip.ShownText());
        ASSERT_FALSE(recorder.Tips().empty());
        const TipRequest& last = recorder.Tips().back();
        EXPECT_EQ(CString(u"请输入货品名称！"), last.text);
        EXPECT_EQ(point, last.point);
        EXPECT_EQ(CString(c.key), last.key);
        EXPECT_EQ(c.shown, last.shown);
        if (c.shown) {
            EXPECT_EQ(point, tip.pos());
        }
    }
    EXPECT_EQ(std::size(cases), recorder.Tips().size());
}

TEST_F(PPToolTipTest, ALinkTellsItsWindowAndClosesTheTip) {
    LinkTarget target;
    CPPToolTip tip(nullptr);
    tip.SetNotifyWindow(&target, WM_TOOLTIP_LINK);
    // The whole text is the link, so its first characters are under the click.
    tip.ShowHint(u"<b><a msg=\"双击修改\">我知道了</a></b>", QPoint(60, 60), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    EXPECT_EQ(CString(u"<b><a msg=\"双击修改\">我知道了</a></b>"), tip.ShownText());
    QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(12, 12));
    ASSERT_EQ(1u, target.messages.size());
    EXPECT_EQ(WM_TOOLTIP_LINK, target.messages.front());
    EXPECT_EQ(CString(u"双击修改"), target.texts.front());
    EXPECT_FALSE(tip.isVisible());

    // Away from the link a click does nothing.
    tip.ShowHint(u"提示：\r\n\r\n      双击可修改！\r\n<b><a msg=\"双击修改\">我知道了</a></b>",
                 QPoint(60, 60), 0);
    QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(tip.width() - 3, 3));
    EXPECT_EQ(1u, target.messages.size());
    EXPECT_TRUE(tip.isVisible());
}

TEST_F(PPToolTipTest, LineBreaksMakeLinesAndTheTipHidesAfterItsTime) {
    CPPToolTip tip(nullptr);
    tip.ShowHint(u"一行", QPoint(10, 10), 0);
    const int one = tip.height();
    tip.ShowHint(u"第一行\r\n第二行\r\n第三行", QPoint(10, 10), 0);
    EXPECT_GT(tip.height(), 2 * one - 14);
    tip.ShowHint(u"<b>粗体</b>\r\n第二行", QPoint(10, 10), 0);
    EXPECT_GT(tip.height(), one + 6);

    tip.SetAutoHideTime(300);
    tip.ShowHelpTooltip(u"保存失败", QPoint(10, 10));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000));
    EXPECT_TRUE(tip.ShownText().IsEmpty());
}
