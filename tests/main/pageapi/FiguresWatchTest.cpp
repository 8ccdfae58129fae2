// The figures watch of the pages: a change of the figures a page shows reads them again
// once, after the events of the moment, at once on a shown page and else when it is shown
// again; a change the page told itself, or of figures it does not show, reads nothing. The
// same for a function page's WatchFigures and for a watch of a plain page.

#include "FiguresWatch.h"
#include "FunctionPage.h"
#include "PageContext.h"
#include "QtTestApplication.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class CountingPage : public CFunctionPage {
public:
    CountingPage(CPageContext& context, UINT figures) : CFunctionPage(u"货品库存") {
        WatchFigures(context, figures);
    }
    int reads = 0;

protected:
    void RefreshFigures() override { ++reads; }
};

// A page of either kind, with the number of its readings.
struct Watched {
    std::unique_ptr<QWidget> page;
    std::function<int()> reads;
    const CFunctionPage* asFunctionPage = nullptr;
};

Watched FunctionPage(CPageContext& context, UINT figures) {
    auto page = std::make_unique<CountingPage>(context, figures);
    CountingPage* raw = page.get();
    return {std::move(page), [raw]() { return raw->reads; }, raw};
}

Watched PlainPage(CPageContext& context, UINT figures) {
    auto page = std::make_unique<QWidget>();
    auto reads = std::make_shared<int>(0);
    new CFiguresWatch(context, page.get(), u"利润统计报告", figures, [reads]() { ++*reads; });
    return {std::move(page), [reads]() { return *reads; }, nullptr};
}

void RunEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(FiguresWatchTest, AChangeReadsTheFiguresOnceWhereThePageShowsThem) {
    EnsureTestApplication();
    struct Case {
        const char* name;
        bool shown;      // the page is on show when the change is told
        UINT told;       // the figures that changed
        bool fromItself; // the page told it (a function page only)
        int readsAfterChange;
        int readsAfterShow; // once shown (again)
    };
    const Case cases[] = {
        {"shown, its figures", true, CPageContext::FiguresStock, false, 1, 1},
        {"shown, several figures with its own", true, CPageContext::FiguresAll, false, 1, 1},
        {"shown, other figures", true, CPageContext::FiguresBills, false, 0, 0},
        {"hidden, its figures: read when shown", false, CPageContext::FiguresStock, false, 0, 1},
        {"hidden, other figures", false, CPageContext::FiguresBills, false, 0, 0},
        {"shown, told by itself", true, CPageContext::FiguresStock, true, 0, 0},
    };
    for (const auto& make : {FunctionPage, PlainPage}) {
        for (const Case& c : cases) {
            CPageContext context;
            Watched watched = make(context, CPageContext::FiguresStock);
            if (c.fromItself && watched.asFunctionPage == nullptr) {
                continue; // a plain page tells no change
            }
            SCOPED_TRACE(std::string(watched.asFunctionPage != nullptr ? "function page, "
                                                                       : "plain page, ") +
                         c.name);
            if (c.shown) {
                watched.page->show();
                RunEvents();
            }
            context.NotifyFiguresChanged(c.told, c.fromItself ? watched.asFunctionPage : nullptr);
            EXPECT_EQ(0, watched.reads()) << "read inside the change";
            RunEvents();
            EXPECT_EQ(c.readsAfterChange, watched.reads());
            watched.page->hide();
            watched.page->show();
            RunEvents();
            EXPECT_EQ(c.readsAfterShow, watched.reads()) << "once per change";
        }
    }
}

TEST(FiguresWatchTest, APageThatIsGoneIsToldNothing) {
    EnsureTestApplication();
    CPageContext context;
    for (const auto& make : {FunctionPage, PlainPage}) {
        Watched watched = make(context, CPageContext::FiguresAll);
        watched.page.reset();
        EXPECT_NO_THROW(context.NotifyFiguresChanged(CPageContext::FiguresAll));
        RunEvents();
    }
}
