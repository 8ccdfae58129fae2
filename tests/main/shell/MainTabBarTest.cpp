// The tab bar on its own: slots, overflow, activation order, closing and the notices it
// sends its parent.

#include "MainTabBar.h"
#include "FunctionPage.h"
#include "MessageIds.h"
#include "QtTestApplication.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the main window: records the notices and frees closed pages.
class Parent : public CMessageWindow<QWidget> {
public:
    struct Notice {
        UINT message;
        TabRecord* record;
    };
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        auto* record = reinterpret_cast<TabRecord*>(wParam);
        notices.push_back({message, record});
        if (message == WM_TAB_CLOSED && record != nullptr) {
            delete record->page;
            record->page = nullptr;
        }
        return 1;
    }
    std::vector<Notice> notices;
};

class MainTabBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        m_parent = std::make_unique<Parent>();
        m_parent->resize(600, 200);
        m_bar = new CMainTabBar(m_parent.get());
        m_bar->Create(QRect(0, 0, 400, 25), m_parent.get(), CMainTabBar::kControlId);
        m_parent->show();
    }

    QWidget* Open(const char16_t* name) {
        auto* page = new CUnavailablePage(name, m_parent.get());
        page->hide();
        EXPECT_EQ(1, m_bar->AddTab(name, u"", page, 0));
        m_bar->ActivateTab(name);
        QCoreApplication::processEvents();
        return page;
    }
    CString Current() const {
        return m_bar->CurrentTab() != nullptr ? m_bar->CurrentTab()->name : CString(u"首页");
    }
    QPoint CentreOf(const CString& name) const {
        for (int i = 0; i < m_bar->TabCount(); ++i) {
            if (m_bar->TabAt(i)->name == name) {
                return m_bar->TabAt(i)->rect.center();
            }
        }
        return {};
    }
    void Repaint() { m_bar->repaint(); }

    std::unique_ptr<Parent> m_parent;
    CMainTabBar* m_bar = nullptr;
};

} // namespace

TEST_F(MainTabBarTest, AddTabRefusesAMissingPageAndADuplicateName) {
    EXPECT_EQ(0, m_bar->AddTab(u"销售单", u"", nullptr, 0));
    QWidget* page = Open(u"销售单");
    auto* other = new CUnavailablePage(u"销售单", m_parent.get());
    Open(u"进货单");
    EXPECT_EQ(0, m_bar->AddTab(u"销售单", u"", other, 0));
    EXPECT_EQ(u"销售单", Current().str()); // the existing tab was activated
    EXPECT_EQ(page, m_bar->FindTabWindow(u"销售单"));
    EXPECT_EQ(nullptr, m_bar->FindTabWindow(u"资金流水"));
    delete other;
}

TEST_F(MainTabBarTest, NewestFirstAndOverflowBeyondTheSlots) {
    EXPECT_EQ(2, m_bar->VisibleSlots()); // (400 - 104) / 107
    Open(u"一");
    Open(u"二");
    EXPECT_EQ(0, m_bar->HiddenCount());
    QWidget* third = Open(u"三");
    EXPECT_EQ((std::vector<CString>{u"三", u"二", u"一"}), m_bar->TabNames());
    EXPECT_EQ(1, m_bar->HiddenCount());
    EXPECT_TRUE(third->isVisible());

    // Choosing the hidden tab from the overflow menu moves it to the front.
    m_bar->OnOverflowCommand(2);
    EXPECT_EQ((std::vector<CString>{u"一", u"三", u"二"}), m_bar->TabNames());
    EXPECT_EQ(u"一", Current().str());
    EXPECT_TRUE(m_bar->FindTabWindow(u"一")->isVisible());
    EXPECT_FALSE(third->isVisible());

    // Activating a hidden tab by name also brings it to the front.
    m_bar->ActivateTab(u"二");
    EXPECT_EQ((std::vector<CString>{u"二", u"一", u"三"}), m_bar->TabNames());
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_parent->notices.empty());
    EXPECT_EQ(WM_TAB_ACTIVATED, m_parent->notices.back().message);
    EXPECT_EQ(m_bar->CurrentTab(), m_parent->notices.back().record);
}

// The hidden-tab count stands beside the overflow arrow, not over its picture: the arrow
// looks the same for one hidden tab as for ten, the room left of it does not.
TEST_F(MainTabBarTest, TheHiddenTabCountStandsBesideTheOverflowArrow) {
    m_parent->show();
    Open(u"一");
    Open(u"二");
    Open(u"三");
    ASSERT_EQ(1, m_bar->HiddenCount());
    const QRect box = m_bar->OverflowRect();
    const QRect beside(QPoint(box.left() - 30, box.top()), QPoint(box.left() - 1, box.bottom()));
    const QImage one = m_bar->grab().toImage();
    static const char16_t* const more[] = {u"四", u"五", u"六",   u"七",  u"八",
                                           u"九", u"十", u"十一", u"十二"};
    for (const char16_t* name : more) {
        Open(name);
    }
    ASSERT_EQ(10, m_bar->HiddenCount());
    const QImage ten = m_bar->grab().toImage();
    EXPECT_EQ(one.copy(box), ten.copy(box)) << "the arrow's picture stays clear";
    EXPECT_NE(one.copy(beside), ten.copy(beside)) << "the count shows beside it";
}

TEST_F(MainTabBarTest, ClosingReturnsToThePreviousTabOrHome) {
    Open(u"一");
    Open(u"二");
    Open(u"三");
    m_bar->CloseTab(m_bar->CurrentTab());
    EXPECT_EQ(u"二", Current().str());
    EXPECT_TRUE(m_bar->FindTabWindow(u"二")->isVisible());
    ASSERT_GE(m_parent->notices.size(), 1u);

    // 二 came after 一; with 一 closed meanwhile, closing 二 goes home.
    m_bar->CloseTab(m_bar->TabAt(1));
    EXPECT_EQ((std::vector<CString>{u"二"}), m_bar->TabNames());
    m_bar->CloseTab(m_bar->CurrentTab());
    EXPECT_EQ(u"首页", Current().str());
    EXPECT_EQ(0, m_bar->TabCount());
    QCoreApplication::processEvents();
    EXPECT_EQ(WM_TAB_ACTIVATED, m_parent->notices.back().message);
    EXPECT_EQ(nullptr, m_parent->notices.back().record);
}

TEST_F(MainTabBarTest, MouseClosesActivatesAndGoesHome) {
    Open(u"一");
    QPointer<QWidget> second = Open(u"二");
    Repaint();

    // Double click on a tab that is not current closes it, the current one stays.
    QTest::mouseDClick(m_bar, Qt::LeftButton, {}, CentreOf(u"一"));
    EXPECT_EQ((std::vector<CString>{u"二"}), m_bar->TabNames());
    EXPECT_EQ(u"二", Current().str());

    Open(u"三");
    Repaint();
    // A click on a tab that is not current makes it current.
    QTest::mouseMove(m_bar, CentreOf(u"二"));
    QTest::mouseClick(m_bar, Qt::LeftButton, {}, CentreOf(u"二"));
    EXPECT_EQ(u"二", Current().str());

    // The home tab while a page is current: WM_TAB_HIDDEN with that record.
    TabRecord* was = m_bar->CurrentTab();
    QCoreApplication::processEvents();
    m_parent->notices.clear();
    QTest::mouseMove(m_bar, m_bar->HomeRect().center());
    QTest::mouseClick(m_bar, Qt::LeftButton, {}, m_bar->HomeRect().center());
    ASSERT_FALSE(m_parent->notices.empty());
    EXPECT_EQ(WM_TAB_HIDDEN, m_parent->notices.front().message);
    EXPECT_EQ(was, m_parent->notices.front().record);
    EXPECT_EQ(u"首页", Current().str());
    // Clicked again while home is current: the notice carries no record.
    QCoreApplication::processEvents();
    m_parent->notices.clear();
    QTest::mouseClick(m_bar, Qt::LeftButton, {}, m_bar->HomeRect().center());
    ASSERT_FALSE(m_parent->notices.empty());
    EXPECT_EQ(WM_TAB_HIDDEN, m_parent->notices.front().message);
    EXPECT_EQ(nullptr, m_parent->notices.front().record);

    // The close box of the current tab closes it.
    m_bar->ActivateTab(u"三");
    Repaint();
    const QPoint box = m_bar->CloseBoxRect(*m_bar->CurrentTab()).center();
    QTest::mouseMove(m_bar, box);
    QTest::mouseClick(m_bar, Qt::LeftButton, {}, box);
    EXPECT_EQ((std::vector<CString>{u"二"}), m_bar->TabNames());
    EXPECT_FALSE(second.isNull());
}
