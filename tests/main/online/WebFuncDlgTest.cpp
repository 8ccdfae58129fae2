// The web function window through the router on a real account set, with a scripted
// browser in place of the engine: its size from table Func, one navigation for the run,
// the scroll rule, the calculator's click and Enter, and a page hidden before its
// document completes. Real key and mouse events at the controls, offscreen.

#include "WebFuncDlg.h"
#include "MainWindowTestSupport.h"
#include "QtText.h"
#include "ShellTestSupport.h"
#include "SkinBtn.h"
#include "WebBrowser2.h"
#include "WebFuncPages.h"
#include "WindowPictures.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <string>
#include <vector>

namespace {

// What the page did to its browser, and the document the test makes it load.
struct BrowserScript {
    std::vector<CString> navigated;
    std::vector<CString> scrolls;
    std::vector<int> keys; // the keys that reached the page
    bool silent = false;
    bool quit = false;
    bool hasDocument = true;
    bool hasBody = true;
};

class ScriptedBrowser : public CWebBrowser2 {
public:
    ScriptedBrowser(BrowserScript& script, QWidget* parent)
        : CWebBrowser2(parent), m_script(script) {}
    void Navigate(const CString& url) override { m_script.navigated.push_back(url); }
    void put_Silent(BOOL silent) override {
        CWebBrowser2::put_Silent(silent);
        m_script.silent = silent != FALSE;
    }
    void Quit() override { m_script.quit = true; }
    bool HasDocument() const override { return m_script.hasDocument; }
    bool HasBody() const override { return m_script.hasBody; }
    void put_BodyScroll(const CString& value) override { m_script.scrolls.push_back(value); }
    void Complete() { emit DocumentComplete(); }
    std::vector<QPoint> clicks; // left presses on this page

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            clicks.push_back(event->position().toPoint());
        }
    }
    void keyPressEvent(QKeyEvent* event) override { m_script.keys.push_back(event->key()); }
    // A page of its own: white with a line of text.
    void paintEvent(QPaintEvent*) override {
        QPainter dc(this);
        dc.fillRect(rect(), Qt::white);
        dc.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("物流查询页面"));
    }

private:
    BrowserScript& m_script;
};

class WebFuncDlgTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previous = CWebBrowser2::SetFactory([this](QWidget* parent) {
            auto* browser = new ScriptedBrowser(m_script, parent);
            m_browsers.push_back(browser);
            return browser;
        });
        ASSERT_TRUE(LogIn());
        InstallWebFuncPages(*m_dialog);
        m_dialog->show();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        CWebBrowser2::SetFactory(m_previous);
    }

    void AddWebFunction(const CString& id, const CString& name, const CString& url, int width,
                        int height) {
        m_dialog->m_db.execDML(
            u"insert into Func (FuncId, FuncType, FuncName, SmallIcon, BigIcon, FuncStyle, "
            u"FuncURL, Width, Height, FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
            u"OrderNo) values (?, '1', ?, '', '', '3', ?, ?, ?, '', '', 1, 0, 1, 1, 99)",
            id, name, url, width, height);
    }

    // The page window of that function, once the router has opened it.
    static CWebFuncDlg* PageOf(const CString& name) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* page = qobject_cast<CWebFuncDlg*>(window)) {
                if (page->FuncName() == name) {
                    return page;
                }
            }
        }
        return nullptr;
    }
    ScriptedBrowser* BrowserOf(CWebFuncDlg* page) const {
        return static_cast<ScriptedBrowser*>(page->Browser());
    }

    BrowserScript m_script;
    std::vector<ScriptedBrowser*> m_browsers;
    CWebBrowser2::Factory m_previous;
};

TEST_F(WebFuncDlgTest, TheSizeComesFromFuncAndASecondOpeningDoesNotNavigateAgain) {
    struct Row {
        const char16_t* name;
        const char16_t* url;
        int width;
        int height;
    };
    const std::vector<Row> rows = {
        {u"物流查询", u"http://127.0.0.1:9/wuliu", 600, 400},
        {u"网店装修", u"http://127.0.0.1:9/zhuangxiu", 0, 0},
    };
    int id = 960;
    for (const Row& row : rows) {
        AddWebFunction(CString::FromUtf8(std::to_string(id++)), row.name, row.url, row.width,
                       row.height);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        m_script.navigated.clear();
        m_dialog->OpenFunction(1, row.name);
        CWebFuncDlg* page = PageOf(row.name);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(QSize(row.width + 24, row.height + 31), page->size());
        EXPECT_EQ(QStringLiteral("Lumaro-") + QStringOf(row.name), page->windowTitle());
        EXPECT_EQ(std::vector<CString>{row.url}, m_script.navigated);
        EXPECT_TRUE(m_script.silent);
        EXPECT_TRUE(page->LoadingNotice()->isVisible());
        // Centred on the screen.
        const QRect screen = page->screen()->geometry();
        EXPECT_EQ(screen.topLeft() + QPoint((screen.width() - (row.width + 24)) / 2,
                                            (screen.height() - (row.height + 31)) / 2),
                  page->pos());

        // Hidden by its close button; the next opening shows the same page, unloaded.
        QTest::mouseClick(page->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(page->isVisible());
        m_dialog->OpenFunction(1, row.name);
        EXPECT_EQ(page, PageOf(row.name));
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(1u, m_script.navigated.size());
    }
    // Without a Func row the window is 24 by 31 and loads nothing.
    m_dialog->OpenWebFuncPage(u"不存在的功能");
    CWebFuncDlg* empty = PageOf(u"不存在的功能");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(QSize(24, 31), empty->size());
    // The exit destroys every page and quits its browser.
    m_dialog->CloseWebFuncPages();
    EXPECT_EQ(nullptr, PageOf(u"物流查询"));
    EXPECT_TRUE(m_script.quit);
}

TEST_F(WebFuncDlgTest, OnlyThePageOfCheapFlightsKeepsItsScrollBars) {
    AddWebFunction(u"961", u"特价机票酒店", u"http://127.0.0.1:9/jipiao", 700, 500);
    AddWebFunction(u"962", u"物流查询", u"http://127.0.0.1:9/wuliu", 600, 400);
    AddWebFunction(u"963", u"本地文件", u"file:///etc/passwd", 600, 400);
    struct Row {
        const char16_t* name;
        std::vector<CString> scrolls;
    };
    for (const Row& row : {Row{u"特价机票酒店", {}}, Row{u"物流查询", {u"no"}}}) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        m_script.scrolls.clear();
        m_dialog->OpenFunction(1, row.name);
        CWebFuncDlg* page = PageOf(row.name);
        ASSERT_NE(nullptr, page);
        BrowserOf(page)->Complete();
        EXPECT_FALSE(page->LoadingNotice()->isVisible());
        EXPECT_TRUE(page->Browser()->isVisible());
        EXPECT_EQ(QRect(1, 24, page->width() - 2, page->height() - 26),
                  page->Browser()->geometry());
        EXPECT_EQ(row.scrolls, m_script.scrolls);
    }
    // A document without a body is left as it is; an address that is no web page is not
    // loaded.
    m_script.hasBody = false;
    m_script.scrolls.clear();
    m_script.navigated.clear();
    m_dialog->OpenFunction(1, u"本地文件");
    EXPECT_TRUE(m_script.navigated.empty());
    BrowserOf(PageOf(u"本地文件"))->Complete();
    EXPECT_TRUE(m_script.scrolls.empty());
}

TEST_F(WebFuncDlgTest, TheCalculatorIsClickedAtFortyFiftyAndTakesEnterAsEquals) {
    AddWebFunction(u"964", u"计算器", u"http://127.0.0.1:9/calc", 300, 360);
    AddWebFunction(u"965", u"物流查询", u"http://127.0.0.1:9/wuliu", 600, 400);
    m_dialog->OpenFunction(1, u"计算器");
    CWebFuncDlg* page = PageOf(u"计算器");
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    const QPoint cursor = QCursor::pos();
    BrowserOf(page)->Complete();
    QCoreApplication::processEvents();
    ScriptedBrowser* browser = BrowserOf(page);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !browser->clicks.empty(); }, 5000));
    EXPECT_EQ(QPoint(40, 50), browser->clicks.front());
    EXPECT_EQ(cursor, QCursor::pos());

    // Enter reaches the page as "=", Esc neither closes the page nor reaches it.
    page->Browser()->setFocus();
    m_script.keys.clear();
    QTest::keyClick(page->Browser(), Qt::Key_Return);
    QTest::keyClick(page->Browser(), Qt::Key_Escape);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(std::vector<int>{Qt::Key_Equal}, m_script.keys);
    EXPECT_TRUE(page->isVisible());

    // Another page swallows Enter and gets no click.
    m_dialog->OpenFunction(1, u"物流查询");
    CWebFuncDlg* other = PageOf(u"物流查询");
    ASSERT_NE(nullptr, other);
    m_script.keys.clear();
    BrowserOf(other)->Complete();
    QTest::keyClick(other->Browser(), Qt::Key_Return);
    QTest::keyClick(other->Browser(), Qt::Key_A);
    EXPECT_EQ(std::vector<int>{Qt::Key_A}, m_script.keys);
    QTest::qWait(2 * CWebFuncDlg::TimerClickMs);
    EXPECT_TRUE(BrowserOf(other)->clicks.empty());
    // Enter on the focused close button hides the page.
    other->CloseButton()->setFocus();
    QTest::keyClick(other->CloseButton(), Qt::Key_Return);
    EXPECT_FALSE(other->isVisible());
    // The skinning kit's question is answered.
    EXPECT_EQ(0x534B0000, SendMessage(other, WM_USER, 0, 0));
}

TEST_F(WebFuncDlgTest, APageHiddenBeforeItsDocumentCompletesShowsAgainWithItsBrowserHidden) {
    AddWebFunction(u"966", u"物流查询", u"http://127.0.0.1:9/wuliu", 600, 400);
    m_dialog->OpenFunction(1, u"物流查询");
    CWebFuncDlg* page = PageOf(u"物流查询");
    ASSERT_NE(nullptr, page);
    QTest::mouseClick(page->CloseButton(), Qt::LeftButton);
    ASSERT_FALSE(page->isVisible());
    BrowserOf(page)->Complete();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->Browser()->isVisible());
    EXPECT_FALSE(page->LoadingNotice()->isVisible());
    // The next completion, with the page on the screen, shows the browser.
    BrowserOf(page)->Complete();
    EXPECT_TRUE(page->Browser()->isVisible());

    // A hidden page whose browser has no document stays hidden.
    QTest::mouseClick(page->CloseButton(), Qt::LeftButton);
    m_script.hasDocument = false;
    BrowserOf(page)->Complete();
    EXPECT_FALSE(page->isVisible());
}

TEST_F(WebFuncDlgTest, ScreenshotsWhileLoadingAndLoaded) {
    AddWebFunction(u"967", u"物流查询", u"http://127.0.0.1:9/wuliu", 600, 400);
    m_dialog->OpenFunction(1, u"物流查询");
    CWebFuncDlg* page = PageOf(u"物流查询");
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    const QString folder = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    const QImage loading = window_pictures::Shown(*page);
    window_pictures::Save(loading, folder, QStringLiteral("web_func_loading"));
    BrowserOf(page)->Complete();
    QCoreApplication::processEvents();
    const QImage loaded = window_pictures::Shown(*page);
    window_pictures::Save(loaded, folder, QStringLiteral("web_func_loaded"));
    for (const QImage* shot : {&loading, &loaded}) {
        EXPECT_EQ(page->size(), shot->size());
        EXPECT_LT(window_pictures::DarkShare(*shot), 0.2);
        EXPECT_GT(window_pictures::Colours(*shot), 4);
    }
    // The title bar's buttons at the right edge, the notice in the middle, the page below
    // the title bar.
    EXPECT_EQ(QRect(page->width() - 36, 0, 36, 24), page->CloseButton()->geometry());
    EXPECT_EQ(QRect(page->width() - 64, 0, 28, 24), page->MinimizeButton()->geometry());
    const QRect notice = page->LoadingNotice()->geometry();
    EXPECT_LE(std::abs(notice.center().x() - page->width() / 2), 1);
    EXPECT_EQ(page->height() / 2 - 12, notice.top());
    EXPECT_EQ(QColor(Qt::white).rgb(), loaded.pixel(page->width() / 2, page->height() / 2));
}

} // namespace
