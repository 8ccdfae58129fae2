// The app centre through the router: its tiles (what each shows, add, switch, open,
// comment), the two tabs and their filter, the rights filter and the scrolling by tiles.

#include "AppCentreTestSupport.h"
#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SignOnRequest.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "WebServiceHosts.h"
#include "WebSettings.h"

#include <QApplication>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

// How many of the five stars of a tile are drawn lit.
int LitStars(CAppItemDlg& tile) {
    const QImage shot = tile.grab().toImage();
    const QImage* full = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\grade_full.bmp");
    const QImage* gray = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\grade_gray.bmp");
    EXPECT_TRUE(full != nullptr && gray != nullptr);
    const QPoint inside(4, 7);
    EXPECT_NE(full->pixel(inside), gray->pixel(inside));
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        const QPoint at(tile.width() - 240 + 12 * i + inside.x(), 26 + inside.y());
        if (shot.pixel(at) == full->pixel(inside)) {
            ++lit;
        }
    }
    return lit;
}

// Pixels of the tile's price field near the colour.
int PixelsNear(CAppItemDlg& tile, QColor colour) {
    const QImage shot = tile.grab().toImage();
    int count = 0;
    for (int y = 35; y < 60 && y < shot.height(); ++y) {
        for (int x = 121; x < 301; ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                60) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

TEST_F(AppCentreTest, TilesShowTheirApps) {
    LogInAndShow();
    SetFuncs({{u"A1", u"无图标", u"1", 0, 0, u"", u"", 0.009, 1.9, 0},
              {u"A2", u"一分钱", u"1", 0, 0, u"", u"F1010_B.bmp", 0.01, 5.0, 3},
              {u"A3", u"满分", u"1", 0, 0, u"", u"F1030_B.bmp", 12.5, 10, 1}});
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    struct Case {
        const char16_t* name;
        const char16_t* icon;
        const char16_t* price;
        bool orange;
        int stars;
        const char16_t* comments;
    };
    const Case cases[] = {
        {u"无图标", u"\\Skin2\\FunIcon\\Big.bmp", u"免费", false, 0, u"还没有评论"},
        {u"一分钱", u"\\Skin2\\FunIcon\\F1010_B.bmp", u"0.01 元/月", true, 2, u"3条评论"},
        {u"满分", u"\\Skin2\\FunIcon\\F1030_B.bmp", u"12.50 元/月", true, 5, u"1条评论"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        CAppItemDlg* tile = TileOf(centre->List(), row.name);
        ASSERT_NE(nullptr, tile);
        EXPECT_EQ(CString(row.icon), tile->IconPath());
        EXPECT_EQ(CString(row.price), tile->PriceText());
        EXPECT_EQ(row.orange, PixelsNear(*tile, QColor(255, 120, 10)) > 0);
        EXPECT_EQ(!row.orange, PixelsNear(*tile, QColor(3, 158, 0)) > 0);
        EXPECT_EQ(row.stars, LitStars(*tile));
        EXPECT_EQ(CString(row.comments), tile->CommentText());
        // Not added: the add button, no switch.
        EXPECT_TRUE(tile->AddButton()->isVisible());
        EXPECT_FALSE(tile->SwitchButton()->isVisible());
        EXPECT_EQ(QStringLiteral("  添加"), tile->AddButton()->text());
    }
}

TEST_F(AppCentreTest, AddAndSwitchAreStoredAndShown) {
    LogInAndShow();
    SetFuncs({{u"B1", u"记账助手"}, {u"B2", u"已消失"}});
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    CAppItemDlg* tile = TileOf(centre->List(), u"记账助手");
    ASSERT_NE(nullptr, tile);
    Click(tile->AddButton());
    EXPECT_EQ(1, Flag(u"B1", u"IsApply"));
    EXPECT_EQ(1, Flag(u"B1", u"IsUse"));
    EXPECT_FALSE(tile->AddButton()->isVisible());
    ASSERT_TRUE(tile->SwitchButton()->isVisible());
    EXPECT_EQ(QStringLiteral("停用"), tile->SwitchButton()->text());
    Click(tile->SwitchButton());
    EXPECT_EQ(0, Flag(u"B1", u"IsUse"));
    EXPECT_EQ(1, Flag(u"B1", u"IsApply"));
    EXPECT_EQ(QStringLiteral("启用"), tile->SwitchButton()->text());
    Click(tile->SwitchButton());
    EXPECT_EQ(1, Flag(u"B1", u"IsUse"));
    EXPECT_EQ(QStringLiteral("停用"), tile->SwitchButton()->text());

    // An app whose row has gone cannot be added: nothing changes.
    CAppItemDlg* gone = TileOf(centre->List(), u"已消失");
    ASSERT_NE(nullptr, gone);
    m_dialog->m_db.execDML(u"delete from Func where FuncCode='B2'");
    Click(gone->AddButton());
    EXPECT_EQ(0, gone->Item()->IsApply);
    EXPECT_TRUE(gone->AddButton()->isVisible());
    EXPECT_FALSE(gone->SwitchButton()->isVisible());
    EXPECT_EQ(-1, Flag(u"B2", u"IsApply"));
}

TEST_F(AppCentreTest, OpenPassesTheSourceOfTheAppsType) {
    LogInAndShow();
    // The app centre itself as an app: its category shows the source the tile passed.
    struct Case {
        const char16_t* type;
        const char16_t* category; // "3" for source 1, "1" for source 7
    };
    for (const Case& row : {Case{u"3", u"3"}, Case{u"1", u"1"}, Case{u"2", u"1"}}) {
        SCOPED_TRACE(CString(row.type).ToUtf8());
        SetFuncs({{u"C1", u"应用中心", row.type, 1, 1}});
        CAppCenterDlg* centre = OpenCentre(2);
        ASSERT_NE(nullptr, centre);
        ASSERT_EQ(u"2", centre->Category());
        CAppItemDlg* tile = TileOf(centre->List(), u"应用中心");
        ASSERT_NE(nullptr, tile);
        Click(tile->OpenButton());
        EXPECT_EQ(CString(row.category), centre->Category());
    }
}

TEST_F(AppCentreTest, CommentIsNotOffered) {
    LogInAndShow();
    SetFuncs({{u"D1", u"已添加", u"1", 1, 1}, {u"D2", u"未添加"}});
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    CScriptedMsgBox boxes;
    CTipRecorder tips;
    Click(TileOf(centre->List(), u"已添加")->CommentButton());
    ASSERT_EQ(1U, boxes.Calls().size());
    EXPECT_EQ(u"应用评论服务器还没有开通！", boxes.Calls()[0].text);
    CSkinBtn* comment = TileOf(centre->List(), u"未添加")->CommentButton();
    Click(comment);
    EXPECT_EQ(1U, boxes.Calls().size());
    ASSERT_EQ(1U, tips.Tips().size());
    EXPECT_EQ(u"您还没有添加此应用！欢迎您使用后再评论！", tips.Tips()[0].text);
    EXPECT_EQ(comment->mapToGlobal(QPoint(10, 1)), tips.Tips()[0].point);
}

TEST_F(AppCentreTest, HoverLightsTheTile) {
    LogInAndShow();
    SetFuncs({{u"E1", u"甲"}, {u"E2", u"乙"}});
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    CAppItemDlg* first = TileOf(centre->List(), u"甲");
    CAppItemDlg* second = TileOf(centre->List(), u"乙");
    QTest::mouseMove(first, QPoint(300, 70));
    Flush();
    EXPECT_TRUE(first->IsHover());
    EXPECT_EQ(QColor(236, 246, 255), first->grab().toImage().pixelColor(300, 70));
    QTest::mouseMove(second, QPoint(300, 70));
    Flush();
    EXPECT_FALSE(first->IsHover());
    EXPECT_TRUE(second->IsHover());
    EXPECT_EQ(QColor(Qt::white), first->grab().toImage().pixelColor(300, 70));
}

TEST_F(AppCentreTest, TabsFillOnlyOnAChange) {
    LogInAndShow();
    SetFuncs({{u"F1", u"我的一个", u"1", 1, 1}, {u"F2", u"商店里的"}});
    CAppCenterDlg* centre = OpenCentre(1); // the home panel: my apps
    ASSERT_NE(nullptr, centre);
    CAppListDlg* list = centre->List();
    EXPECT_EQ(std::vector<CString>{u"我的一个"}, Names(list));
    int fills = list->FillCount();
    Click(centre->StoreTab());
    EXPECT_EQ(fills + 1, list->FillCount());
    EXPECT_EQ((std::vector<CString>{u"商店里的", u"我的一个"}), Names(list));
    Click(centre->StoreTab());
    EXPECT_EQ(fills + 1, list->FillCount());
    Click(centre->MyAppsTab());
    EXPECT_EQ(fills + 2, list->FillCount());
    Click(centre->MyAppsTab());
    EXPECT_EQ(fills + 2, list->FillCount());
    EXPECT_EQ(std::vector<CString>{u"我的一个"}, Names(list));
    // The marked tab carries the tab pictures, the other none.
    EXPECT_FALSE(centre->MyAppsTab()->StateBitmap(CSkinBtn::StateNormal).isNull());
    EXPECT_TRUE(centre->StoreTab()->StateBitmap(CSkinBtn::StateNormal).isNull());
}

TEST_F(AppCentreTest, NoAddedAppGivesAnEmptyListAndADisabledBar) {
    LogInAndShow();
    SetFuncs({{u"G1", u"没添加"}});
    CAppCenterDlg* centre = OpenCentre(1);
    ASSERT_NE(nullptr, centre);
    EXPECT_TRUE(centre->List()->Tiles().empty());
    EXPECT_TRUE(centre->List()->ScrollBar()->isVisible());
    EXPECT_FALSE(centre->List()->ScrollBar()->isEnabled());
}

TEST_F(AppCentreTest, AppsWithoutTheRightAreLeftOut) {
    PrepareClerkWithSalesOnly();
    LogInAndShow(kClerkIndex);
    SetFuncs({{u"H1", u"销售用的", u"1", 1, 1, u"0300"},
              {u"H2", u"库存用的", u"1", 1, 1, u"0500"},
              {u"H3", u"谁都能用", u"1", 1, 1, u""}});
    CAppCenterDlg* centre = OpenCentre(1);
    ASSERT_NE(nullptr, centre);
    const std::vector<CString> allowed{u"销售用的", u"谁都能用"};
    EXPECT_EQ(allowed, Names(centre->List()));
    Click(centre->StoreTab());
    EXPECT_EQ(allowed, Names(centre->List()));
}

TEST_F(AppCentreTest, AFailingQueryGivesAnEmptyList) {
    LogInAndShow();
    SetFuncs({{u"J1", u"甲", u"1", 1, 1}});
    CAppCenterDlg* centre = OpenCentre(1);
    ASSERT_NE(nullptr, centre);
    ASSERT_EQ(1U, centre->List()->Tiles().size());
    m_dialog->m_db.execDML(u"alter table Func rename to FuncAway");
    Click(centre->StoreTab());
    EXPECT_TRUE(centre->List()->Tiles().empty());
    EXPECT_FALSE(centre->List()->ScrollBar()->isEnabled());
    m_dialog->m_db.execDML(u"alter table FuncAway rename to Func");
}

class AppListScrollTest : public AppCentreTest {
protected:
    // Seven apps in a list 300 px high.
    void SetUp() override {
        AppCentreTest::SetUp();
        LogInAndShow();
        std::vector<FixtureFunc> funcs;
        for (int i = 1; i <= 7; ++i) {
            CString code;
            code.Format(u"S%d", i);
            funcs.push_back({code, u"应用" + code});
        }
        SetFuncs(funcs);
        m_centre = OpenCentre();
        ASSERT_NE(nullptr, m_centre);
        m_list = m_centre->List();
        m_list->resize(m_list->width(), 300);
        Flush();
    }

    int FirstTop() const { return m_list->Tiles().front()->y(); }

    void ClickPart(CCoolScrollBar::Part part) {
        CCoolScrollBar* bar = m_list->ScrollBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->PartRect(part).center());
        Flush();
    }

    // A wheel turn as the window system delivers it: to the window, which hands it to the
    // tile under the pointer, whose list takes it.
    // Over a tile of the list.
    void Wheel(int delta) {
        QWidget* window = m_list->window();
        const QPoint point(200, 130);
        ASSERT_NE(nullptr,
                  qobject_cast<CAppItemDlg*>(window->childAt(m_list->mapTo(window, point))));
        WheelAt(m_list, point, delta);
    }

    void WheelAt(QWidget* widget, const QPoint& point, int delta) {
        QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, point);
        QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window->windowHandle(), &event);
        Flush();
    }

    void DragThumb(int dy) {
        CCoolScrollBar* bar = m_list->ScrollBar();
        const QPoint from = bar->PartRect(CCoolScrollBar::Thumb).center();
        const QPoint to = from + QPoint(0, dy);
        QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        Flush();
    }

    CAppCenterDlg* m_centre = nullptr;
    CAppListDlg* m_list = nullptr;
};

TEST_F(AppListScrollTest, ScrollsByWholeTiles) {
    ASSERT_EQ(7U, m_list->Tiles().size());
    EXPECT_EQ(300, m_list->ClientRect().height());
    // (609 − 300) ÷ 87 = 3 rest 48, rounded up.
    EXPECT_EQ(4, m_list->MaxPosition());
    EXPECT_TRUE(m_list->ScrollBar()->isEnabled());
    EXPECT_EQ(87, m_list->Tiles()[1]->y() - FirstTop());

    // Line up at the top: nothing moves.
    ClickPart(CCoolScrollBar::LineUp);
    EXPECT_EQ(0, m_list->Position());
    EXPECT_EQ(0, FirstTop());
    for (int step = 1; step <= 3; ++step) {
        ClickPart(CCoolScrollBar::LineDown);
        EXPECT_EQ(step, m_list->Position());
        EXPECT_EQ(-87 * step, FirstTop());
    }
    EXPECT_EQ(3, m_list->ScrollBar()->value());

    // The thumb dragged from 3 to 1: the content moves 174 px down.
    CCoolScrollBar* bar = m_list->ScrollBar();
    const QRect groove = bar->rect().adjusted(0, 15, 0, -15);
    const int thumb = bar->PartRect(CCoolScrollBar::Thumb).height();
    const int perStep = (groove.height() - thumb) / 4;
    DragThumb(-2 * perStep);
    EXPECT_EQ(1, m_list->Position());
    EXPECT_EQ(-87, FirstTop());

    // Down to the end and beyond: the largest position holds.
    for (int i = 0; i < 5; ++i) {
        ClickPart(CCoolScrollBar::LineDown);
    }
    EXPECT_EQ(4, m_list->Position());
    EXPECT_EQ(-348, FirstTop());
    EXPECT_EQ(4, bar->value());
}

TEST_F(AppListScrollTest, TheWheelMovesOneTileAndStopsAtBothEnds) {
    Wheel(120); // up at the top
    EXPECT_EQ(0, m_list->Position());
    EXPECT_EQ(0, FirstTop());
    Wheel(-360); // one step whatever the amount
    EXPECT_EQ(1, m_list->Position());
    EXPECT_EQ(-87, FirstTop());
    EXPECT_EQ(1, m_list->ScrollBar()->value());
    for (int i = 0; i < 6; ++i) {
        Wheel(-120);
    }
    EXPECT_EQ(4, m_list->Position());
    EXPECT_EQ(-348, FirstTop());
    Wheel(120);
    EXPECT_EQ(3, m_list->Position());
    EXPECT_EQ(-261, FirstTop());
}

TEST_F(AppListScrollTest, TheWheelOverThePageGivesTheListTheFocus) {
    m_centre->setFocus();
    WheelAt(m_centre, QPoint(400, 20), -120);
    EXPECT_TRUE(m_list->hasFocus());
    EXPECT_EQ(0, m_list->Position());
}

TEST_F(AppListScrollTest, TheBarIsDrawnFromItsPicture) {
    CCoolScrollBar* bar = m_list->ScrollBar();
    ASSERT_TRUE(bar->HasPicture());
    const QImage picture =
        CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() + u"\\skin2\\coolsb.bmp");
    const QImage shot = bar->grab().toImage();
    // The up arrow is the normal picture, pixel for pixel.
    const QRect up = bar->PartRect(CCoolScrollBar::LineUp);
    const QRect source = CCoolScrollBar::PartSource(CCoolScrollBar::LineUp, CCoolScrollBar::Normal);
    ASSERT_EQ(source.size(), up.size());
    EXPECT_EQ(picture.copy(source).convertToFormat(QImage::Format_RGB32),
              shot.copy(up).convertToFormat(QImage::Format_RGB32));
    // The thumb's caps are the picture's, its middle stretched between them.
    const QRect thumb = bar->PartRect(CCoolScrollBar::Thumb);
    ASSERT_GT(thumb.height(), 2 * CCoolScrollBar::kThumbCap);
    const QRect topCap(thumb.topLeft(), QSize(thumb.width(), CCoolScrollBar::kThumbCap));
    // Where the picture has its key colour (the rounded corners) the groove shows.
    const QImage cap = picture.copy(CCoolScrollBar::ThumbSource(CCoolScrollBar::ThumbTop))
                           .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = shot.copy(topCap).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(cap.size(), drawn.size());
    int keyed = 0;
    for (int y = 0; y < cap.height(); ++y) {
        for (int x = 0; x < cap.width(); ++x) {
            if (cap.pixel(x, y) == qRgb(255, 0, 255)) {
                ++keyed;
                EXPECT_NE(qRgb(255, 0, 255), drawn.pixel(x, y)) << x << "," << y;
            } else {
                EXPECT_EQ(cap.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(keyed, 0) << "the cap's corners";
    // Pointed at, the down arrow is drawn hot.
    const QPoint down = bar->PartRect(CCoolScrollBar::LineDown).center();
    QTest::mouseMove(bar, down);
    Flush();
    EXPECT_EQ(CCoolScrollBar::Hot, bar->StateOf(CCoolScrollBar::LineDown));
    const QImage hot = bar->grab().toImage();
    const QRect hotSource =
        CCoolScrollBar::PartSource(CCoolScrollBar::LineDown, CCoolScrollBar::Hot);
    EXPECT_EQ(
        picture.copy(hotSource).convertToFormat(QImage::Format_RGB32),
        hot.copy(bar->PartRect(CCoolScrollBar::LineDown)).convertToFormat(QImage::Format_RGB32));
}

namespace {

CString g_openedAddress;
bool RecordAddress(const CString& address) {
    g_openedAddress = address;
    return true;
}

CString QueryValue(const CString& address, const CString& key) {
    const int start = address.Find(key + u"=");
    if (start < 0) {
        return CString();
    }
    const int from = start + key.GetLength() + 1;
    const int end = address.Find(u'&', from);
    return end < 0 ? address.Mid(from) : address.Mid(from, end - from);
}

CString UrlDecode(const CString& text) {
    return CStringOf(QUrl::fromPercentEncoding(QStringOf(text).toUtf8()));
}

} // namespace

TEST_F(AppCentreTest, SignOnRequestHasItsLayoutWithValuesEscaped) {
    const SignOnOpener previous = SetSignOnOpener(&RecordAddress);
    MakeUserLoginRequest(u"王&<老板>", u"p\"w'd", u"http://shop.example/a?x=1&y=2");
    SetSignOnOpener(previous);
    const CString prefix = CWebServiceHosts::GetPortalAgentHost() +
                           u"/federation/commonservice/servicePortal.do?shortName=lmrlmo&alg=0&"
                           u"cipherCode=";
    ASSERT_EQ(prefix, g_openedAddress.Left(prefix.GetLength()));
    const CString iv = CWebSettings::GetPortalCipherIV();
    EXPECT_EQ(CCommonTool::UrlEncodeW(iv), QueryValue(g_openedAddress, u"iv"));
    const CString document =
        CCommonTool::DecryptFromBase64(UrlDecode(QueryValue(g_openedAddress, u"cipherCode")),
                                       CWebSettings::GetPortalCipherKey(), iv);
    // The time is now in milliseconds.
    const int timeStart = document.Find(u"<attr name=\"time\">") + 18;
    const int timeEnd = document.Find(u"</attr>", timeStart);
    const CString time = document.Mid(timeStart, timeEnd - timeStart);
    EXPECT_EQ(13, time.GetLength());
    EXPECT_EQ(CString(u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r"
                      u"<type>userLogin</type>\r<data>\r"
                      u"<attr name=\"userAccount\">王&amp;&lt;老板&gt;</attr>"
                      u"<attr name=\"password\">p\"w'd</attr>\r"
                      u"<attr name=\"relayState\">http://shop.example/a?x=1&amp;y=2</attr>\r"
                      u"<attr name=\"time\">") +
                  time + u"</attr>\r<attr name=\"clientIp\"></attr></data></request>",
              document);
}

TEST_F(AppCentreTest, EveryOpeningSelectsItsCategoryAgain) {
    LogInAndShow();
    SetFuncs({{u"K1", u"我的", u"1", 1, 1}, {u"K2", u"商店的"}});
    CAppCenterDlg* centre = OpenCentre(1);
    ASSERT_NE(nullptr, centre);
    EXPECT_EQ(u"3", centre->Category());
    Click(centre->StoreTab());
    EXPECT_EQ(2U, centre->List()->Tiles().size());
    // The home panel's "添加应用" again: back to the user's apps in the same tab.
    m_dialog->OpenFunction(1, u"添加应用");
    Flush();
    EXPECT_EQ(centre, m_dialog->m_tabBar->FindTabWindow(u"应用中心"));
    EXPECT_EQ(u"3", centre->Category());
    EXPECT_EQ(std::vector<CString>{u"我的"}, Names(centre->List()));
    EXPECT_EQ(centre->MyAppsTab(), centre->MarkedControl(centre->Category()));
}
