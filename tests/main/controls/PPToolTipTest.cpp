// The balloon tip: tips switched off by their [SHOWTOOLTIP] key, the test hook, a link
// that tells its window, several lines, and the hide after the tip's time.

#include "PPToolTip.h"
#include "ControlsTestSupport.h"
#include "MessageIds.h"
#include "Profile.h"
#include "WindowMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <vector>

namespace {

class PPToolTipTest : public ControlsTest {};

// A balloon beside a control has a stem whose tip lies just off the control's edge, facing
// it, and within its span.
void ExpectStemPointsAt(const CPPToolTip::BalloonPlace& place, const QRect& control) {
    // An empty rectangle stands for a tip with no control; such a balloon must have no stem at
    // all.
    if (control.isEmpty()) {
        EXPECT_EQ(CPPToolTip::StemSide::None, place.stem);
        return;
    }
    ASSERT_NE(CPPToolTip::StemSide::None, place.stem);
    const QPoint tip = place.Tip();
    EXPECT_TRUE(place.window.contains(tip));
    EXPECT_FALSE(control.contains(tip));
    // Together with the check before, the tip must lie in a ring 6 pixels wide around the control.
    // For a control with rows 290 to 313, a tip at row 318 passes, since the widened rectangle
    // ends at row 319.
    const QRect near = control.adjusted(-6, -6, 6, 6);
    EXPECT_TRUE(near.contains(tip)) << "tip at " << tip.x() << "," << tip.y();
}

// Records the link messages it is sent.
class LinkTarget : public CMessageObject {
public:
    // The text is read from wParam during the call. Both lists grow together, so entry i of one
    // belongs to entry i of the other.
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
    // The keys are written before a tip asks for them. IDC_MISSING is left out of the file on
    // purpose of the table below, which covers an absent key too.
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_PROD_NAME", u"0", u"\\AWMain.ini");
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_COMPANY_EDIT", u"1", u"\\AWMain.ini");
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_OTHER", u"2", u"\\AWMain.ini");
    CPPToolTip tip(nullptr);
    CTipRecorder recorder;
    struct Case {
        const char16_t* key;
        bool shown;
    };
    // A tip shows when its key holds 1, is absent from the file or is empty. The value 2 switches
    // off just as 0 does.
    const Case cases[] = {{u"IDC_PROD_NAME", false},
                          {u"IDC_COMPANY_EDIT", true},
                          {u"IDC_MISSING", true},
                          {u"IDC_OTHER", false},
                          {u"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.key).ToUtf8());
        // Without this a tip left open by the row before would make a refused one look visible.
        tip.HideHint();
        const QPoint point(40, 50);
        EXPECT_EQ(c.shown, tip.ShowTip(c.key, u"请输入货品名称！", point) != FALSE);
        EXPECT_EQ(c.shown, tip.isVisible());
        // A refused tip leaves no text behind, yet the recorder still gets the full request, with
        // shown set to false.
        EXPECT_EQ(c.shown ? CString(u"请输入货品名称！") : CString(), tip.ShownText());
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(recorder.Tips().empty());
        const TipRequest& last = recorder.Tips().back();
        EXPECT_EQ(CString(u"请输入货品名称！"), last.text);
        EXPECT_EQ(point, last.point);
        EXPECT_EQ(CString(c.key), last.key);
        EXPECT_EQ(c.shown, last.shown);
        if (c.shown) {
            // The balloon's corner lands on the requested point itself, without an offset.
            EXPECT_EQ(point, tip.pos());
        }
    }
    // One record for each call, refused ones included; a second record for the same call would
    // show up here.
    EXPECT_EQ(std::size(cases), recorder.Tips().size());
}

TEST_F(PPToolTipTest, ALinkTellsItsWindowAndClosesTheTip) {
    // Declared before the tip, so it is destroyed after it; the tip is given its address.
    LinkTarget target;
    CPPToolTip tip(nullptr);
    tip.SetNotifyWindow(&target, WM_TOOLTIP_LINK);
    // The whole text is the link, so its first characters are under the click.
    tip.ShowHint(u"<b><a msg=\"双击修改\">我知道了</a></b>", QPoint(60, 60), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    EXPECT_EQ(CString(u"<b><a msg=\"双击修改\">我知道了</a></b>"), tip.ShownText());
    QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(12, 12));
    // The size is checked with ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(1u, target.messages.size());
    EXPECT_EQ(WM_TOOLTIP_LINK, target.messages.front());
    // The window gets the value of the link's msg attribute, not the words that the user sees in
    // the balloon.
    EXPECT_EQ(CString(u"双击修改"), target.texts.front());
    EXPECT_FALSE(tip.isVisible());

    // Away from the link a click does nothing.
    tip.ShowHint(u"提示：\r\n\r\n      双击可修改！\r\n<b><a msg=\"双击修改\">我知道了</a></b>",
                 QPoint(60, 60), 0);
    // Three pixels in from the top right corner there is no link text. The target isn't cleared
    // between the two tips, so a count that stays at 1 means that this click sent nothing.
    QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(tip.width() - 3, 3));
    EXPECT_EQ(1u, target.messages.size());
    EXPECT_TRUE(tip.isVisible());
}

TEST_F(PPToolTipTest, MarkupBelowAPlainFirstLineIsDrawnAsMarkupWithItsLink) {
    struct Case {
        const char* name;
        CString text;
        QString shown; // what the balloon reads
    };
    // Qt::mightBeRichText looks for a tag before the first line break, so by that guess the first
    // two texts would pass as plain and show their tags. The last text has both angle brackets but
    // no tag, and must stay as it is written.
    const Case cases[] = {
        {"the price look-up's hint",
         CString(u"Lumaro提示：\r\n\r\n      双击可修改！\r\n<b><a msg=\"双击修改\"> \r\n我知道了 "
                 u"</a></b>"),
         QStringLiteral("Lumaro提示： 双击可修改！ 我知道了")},
        {"a bold word after a line", CString(u"第一行\r\n<B>粗体</B>"),
         QStringLiteral("第一行 粗体")},
        {"a comparison is no markup", CString(u"数量 < 10\r\n单价 > 0"),
         QStringLiteral("数量 < 10 单价 > 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target and a new tip for each row, so that the message count starts at zero.
        LinkTarget target;
        CPPToolTip tip(nullptr);
        tip.SetNotifyWindow(&target, WM_TOOLTIP_LINK);
        tip.ShowHint(c.text, QPoint(60, 60), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
        // The accessible name holds the text as read: tags are gone, and a run of line breaks and
        // blanks counts as one space. That is how the six blanks after the empty line shrink to
        // one.
        EXPECT_EQ(c.shown, tip.accessibleName());
        // The link is live: the pointer turns into a hand over it and a click tells.
        QPoint onLink(-1, -1);
        // Searches in steps of 4 across and 2 down, since the place of the link depends on the
        // font. The cursor changes in answer to a move, so each point needs its own mouse move.
        // The inner break leaves just the row; the outer loop then ends because onLink.x() is no
        // longer negative.
        for (int y = 2; y < tip.height() && onLink.x() < 0; y += 2) {
            for (int x = 2; x < tip.width(); x += 4) {
                QTest::mouseMove(&tip, QPoint(x, y));
                if (tip.cursor().shape() == Qt::PointingHandCursor) {
                    onLink = QPoint(x, y);
                    break;
                }
            }
        }
        // Find gives a negative index when the text has no link. For such a row the pointer must
        // never have turned into a hand, and there is nothing to click.
        if (c.text.Find(u"<a ") < 0) {
            EXPECT_LT(onLink.x(), 0) << "a link where there is none";
            continue;
        }
        ASSERT_GE(onLink.x(), 0) << "no link in the balloon";
        QTest::mouseClick(&tip, Qt::LeftButton, {}, onLink);
        ASSERT_EQ(1u, target.texts.size());
        EXPECT_EQ(CString(u"双击修改"), target.texts.front());
    }
}

TEST_F(PPToolTipTest, LineBreaksMakeLinesAndTheTipHidesAfterItsTime) {
    CPPToolTip tip(nullptr);
    tip.ShowHint(u"一行", QPoint(10, 10), 0);
    // Heights are measured against a single line rather than in fixed pixels, because the font
    // decides them.
    const int one = tip.height();
    tip.ShowHint(u"第一行\r\n第二行\r\n第三行", QPoint(10, 10), 0);
    // The margins are part of the one-line height, so three lines are less than three times as
    // tall. If one line gave 30, the balloon would have to exceed 46.
    EXPECT_GT(tip.height(), 2 * one - 14);
    // In HTML a bare line break is just a blank, so this text would run on in one line unless the
    // break were converted; the extra height shows that it was.
    tip.ShowHint(u"<b>粗体</b>\r\n第二行", QPoint(10, 10), 0);
    EXPECT_GT(tip.height(), one + 6);

    // The tip closes after 300 ms. The wait below ends as soon as it is hidden and gives a slow
    // machine up to 3 seconds.
    tip.SetAutoHideTime(300);
    tip.ShowHelpTooltip(u"保存失败", QPoint(10, 10));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000));
    EXPECT_TRUE(tip.ShownText().IsEmpty());
}

TEST_F(PPToolTipTest, TheBalloonStaysOnTheScreenAndOffTheControlItPointsAt) {
    // PlaceBalloon is static and gets the screen as a rectangle, so these cases need no window and
    // give the same result on any display.
    const QRect screen(0, 0, 1366, 728);
    const QSize size(160, 40);
    const struct {
        const char* name;
        QPoint point;
        QRect control;
    } cases[] = {
        {"in the open", QPoint(400, 300), QRect(390, 290, 80, 24)},
        {"a button at the right edge", QPoint(1330, 60), QRect(1320, 50, 40, 24)},
        {"a box at the bottom", QPoint(300, 715), QRect(290, 705, 200, 22)},
        {"the bottom right corner", QPoint(1350, 715), QRect(1300, 700, 66, 28)},
        {"a wide bar at the top", QPoint(20, 5), QRect(0, 0, 1366, 30)},
        {"no control near the left edge", QPoint(-30, 100), QRect()},
        {"no control at the right edge", QPoint(1360, 100), QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the rows with a control the point lies inside it, as the pointer would. Near the
        // edges the balloon can't simply hang from that point: at x 1330 a width of 160 would run
        // past column 1365.
        const CPPToolTip::BalloonPlace place =
            CPPToolTip::PlaceBalloon(size, c.point, c.control, screen);
        const QRect& placed = place.window;
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        // An empty rectangle intersects nothing, so this holds by itself in the rows without a
        // control; there the screen check and the absent stem are what count.
        EXPECT_FALSE(placed.intersects(c.control)) << placed.x() << "," << placed.y();
        ExpectStemPointsAt(place, c.control);
    }
    // A check box below the pointed-at box and a list above it: the balloon goes beside.
    const QRect box(100, 175, 193, 22);
    // The box covers columns 100 to 292 and rows 175 to 196. The neighbours begin at row 206 below
    // and end at row 164 above, too close for a balloon 40 high. On the left there are 100 columns
    // for a width of 160, so the right side is left, with the stem on the balloon's left edge.
    const std::vector<QRect> around = {QRect(100, 206, 100, 15), QRect(213, 206, 100, 15),
                                       QRect(100, 143, 193, 22)};
    const CPPToolTip::BalloonPlace besidePlace =
        CPPToolTip::PlaceBalloon(size, QPoint(105, 187), box, screen, around);
    const QRect& beside = besidePlace.window;
    EXPECT_EQ(CPPToolTip::StemSide::Left, besidePlace.stem);
    ExpectStemPointsAt(besidePlace, box);
    EXPECT_FALSE(beside.intersects(box));
    for (const QRect& other : around) {
        EXPECT_FALSE(beside.intersects(other));
    }
    EXPECT_GT(beside.left(), box.right());
    // With room below, it hangs under the control near the point.
    const CPPToolTip::BalloonPlace below =
        CPPToolTip::PlaceBalloon(size, QPoint(400, 300), QRect(390, 290, 80, 24), screen);
    // The control's last row is 313 and the window starts at 318. The tip sits on the window's top
    // row at the pointed column, 400. The body keeps its 160 by 40 and starts 7 rows down, the
    // rows above it being the stem's.
    EXPECT_EQ(QPoint(390, 318), below.window.topLeft());
    EXPECT_EQ(CPPToolTip::StemSide::Top, below.stem);
    EXPECT_EQ(QPoint(400, 318), below.Tip());
    EXPECT_EQ(QRect(0, 7, 160, 40), below.Body());
}

TEST_F(PPToolTipTest, ABalloonAtAButtonOnTheScreenEdgeKeepsClearOfIt) {
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    // Puts the window's last column on the screen's last one: right - 299 + 300 - 1 = right. The
    // button then ends 10 pixels from the edge, and the long second line can't spread to the
    // right.
    window.setGeometry(available.right() - 299, available.top() + 40, 300, 200);
    QPushButton button(QStringLiteral("统计(&S)"), &window);
    button.setGeometry(230, 10, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CPPToolTip tip(&window);
    // The call passes a point and no control. The balloon must still keep off the whole button, so
    // the tip has to find what lies under the point.
    tip.ShowHelpTooltip(u"请点击统计报表！\r\n这里是一行很长的说明文字，比按钮宽得多",
                        button.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(tip.isVisible());
    const QRect balloon = tip.frameGeometry();
    // The button's own geometry is relative to its window; the balloon's is in screen coordinates,
    // so the corner is mapped before they are compared.
    const QRect control(button.mapToGlobal(QPoint(0, 0)), button.size());
    EXPECT_TRUE(available.contains(balloon));
    EXPECT_FALSE(balloon.intersects(control));
    ExpectStemPointsAt(tip.ShownPlace(), control);
}

// The stem is drawn: its tip and sides in the border's colour, the window cut to its shape
// beside it, and the body's edge open where the stem stands.
TEST_F(PPToolTipTest, TheBalloonDrawsItsStemTowardTheControl) {
    QWidget window;
    window.setGeometry(200, 200, 300, 200);
    QPushButton button(QStringLiteral("统计(&S)"), &window);
    button.setGeometry(20, 20, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CPPToolTip tip(&window);
    tip.ShowHint(u"请点击统计报表！", button.mapToGlobal(QPoint(10, 10)), 0);
    ASSERT_TRUE(tip.isVisible());
    const CPPToolTip::BalloonPlace& place = tip.ShownPlace();
    // The pixels below are read on the assumption that the stem stands on top, so another side
    // ends the test here.
    ASSERT_EQ(CPPToolTip::StemSide::Top, place.stem);
    const QImage picture = tip.grab().toImage();
    // The mask drops the alpha byte that qRgb sets; the pixels read below are masked likewise, so
    // colour is compared with colour.
    const QRgb border = qRgb(0x8C, 0xA0, 0xC8) & 0xFFFFFF;
    const int at = place.stemAt;
    const int edge = place.Body().top();
    // The stem widens by one pixel on each side per row: its border is at the tip's column in row
    // 0 and 3 columns to either side in row 3.
    EXPECT_EQ(border, picture.pixel(at, 0) & 0xFFFFFF) << "the tip";
    EXPECT_EQ(border, picture.pixel(at - 3, 3) & 0xFFFFFF) << "the left side";
    EXPECT_EQ(border, picture.pixel(at + 3, 3) & 0xFFFFFF) << "the right side";
    EXPECT_NE(border, picture.pixel(at, edge) & 0xFFFFFF) << "the body's edge is open";
    EXPECT_EQ(border, picture.pixel(2, edge) & 0xFFFFFF) << "the body's edge";
    EXPECT_EQ(border, picture.pixel(0, edge + 5) & 0xFFFFFF) << "the body's side";
    // In row 0 the window consists of little more than the tip, so 2 columns to the left is
    // already outside. The point (1, 1) is beside the stem and cut away, while the same column one
    // row below the body's edge belongs to the window.
    const QRegion shape = tip.mask();
    EXPECT_TRUE(shape.contains(QPoint(at, 0)));
    EXPECT_FALSE(shape.contains(QPoint(at - 2, 0)));
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_TRUE(shape.contains(QPoint(1, edge + 1)));
}

// A button at the screen's right edge with a box left of it and a label below it: no side
// is free at the text's own width, so the balloon wraps its text and fits beside the label.
TEST_F(PPToolTipTest, ABalloonWithNoRoomWrapsToStayOffTheLabelsAround) {
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    // The window touches the top and the right edge of the screen, so there is no room above the
    // button and 4 columns to its right. The box ends at column 219, and so does the label below;
    // under the button the columns 220 to 299 are free, 80 in all.
    window.setGeometry(available.right() - 299, available.top(), 300, 200);
    QPushButton button(QStringLiteral("统计(&S)"), &window);
    button.setGeometry(226, 10, 70, 24);
    QLineEdit box(QStringLiteral("2026-12-28"), &window);
    box.setGeometry(100, 10, 120, 24);
    QLabel label(QStringLiteral("列表模式"), &window);
    label.setGeometry(160, 40, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CPPToolTip tip(&window);
    // Shown first to learn the height of one line; the next ShowHint on the same tip replaces it.
    tip.ShowHint(u"一行", QPoint(10, 10), 0);
    const int oneLine = tip.height();
    tip.ShowHint(u"请点击统计利润报表！", button.mapToGlobal(QPoint(10, 10)), 0);
    ASSERT_TRUE(tip.isVisible());
    const QRect balloon = tip.frameGeometry();
    EXPECT_TRUE(available.contains(balloon));
    EXPECT_TRUE(tip.ShownPlace().clear);
    // The list type is spelled out because the three pointers have different types, from which a
    // bare brace list can't be deduced.
    for (const QWidget* control : std::initializer_list<const QWidget*>{&button, &box, &label}) {
        EXPECT_FALSE(balloon.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
            << control->metaObject()->className();
    }
    // A stem on top can add 7 rows without any further line of text, so the balloon must have
    // grown by more than that.
    EXPECT_GT(tip.height(), oneLine + 7) << "wrapped on more lines";
    ExpectStemPointsAt(tip.ShownPlace(), QRect(button.mapToGlobal(QPoint(0, 0)), button.size()));
}
