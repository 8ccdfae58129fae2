// The report containers: the statistics container's switch message, Tab and Esc, and the
// detail's handling of a short key; the three ledger containers over stand-in pages.

#include "ReportsTestSupport.h"

#include "LedgerRptContainerDlg.h"
#include "MessageIds.h"
#include "ReportPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the report containers through window messages and key events, then checks which page is
// visible, focused and refreshed. The statistics tests post bills, open the container from the
// main dialog and send WM_RPT_SWITCHPAGE: wParam 1 with a key opens the detail, wParam 2 brings
// the summary back. The ledger test wraps the stock, receivables and payables containers around
// stub pages, so it can record the order of construction and count refreshes without real reports.
// Focus checks need a shown, active window and a pass of the event loop first.
class BillRptContainerTest : public ReportsTest {
protected:
    LRESULT Switch(CBillRptContainerDlg* container, WPARAM wParam, const CString& key) {
        // The message carries a pointer to a non-const string, hence the copy. It may live on the
        // stack because SendMessage returns only after the message is handled; a posted message
        // would find it gone.
        CString copy = key;
        return SendMessage(container, WM_RPT_SWITCHPAGE, wParam,
                           wParam == 1 ? reinterpret_cast<LPARAM>(&copy) : 0);
    }
};

TEST_F(BillRptContainerTest, SwitchMessageShowsAndRerunsThePages) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostMarchBills(u"销售");
    CBillRptContainerDlg* container = OpenStatistics(u"销售统计报告");
    ASSERT_NE(nullptr, container);
    CBillRptTotalDlg* summary = container->Summary();
    CBillRptDetailDlg* detail = container->Detail();
    ASSERT_NE(nullptr, summary);
    ASSERT_NE(nullptr, detail);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(detail->geometry(), summary->geometry());
    // The page leaves ten pixels of the container's height free.
    EXPECT_EQ(container->height() - 10, summary->height());

    // wParam 2 while the summary shows, and any other wParam: nothing.
    for (WPARAM wParam : {WPARAM(2), WPARAM(0), WPARAM(3)}) {
        SCOPED_TRACE(wParam);
        EXPECT_EQ(0, Switch(container, wParam, u""));
        EXPECT_TRUE(summary->isVisible());
        EXPECT_FALSE(detail->isVisible());
    }

    // The detail runs before the send returns; a second key while it shows reruns it.
    Switch(container, 1, u"|苹果|个|2024-03-01|2024-03-31");
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(summary->isVisible());
    // An empty first part of the key means all partners: the lines of 张三 and 李四 both count. With
    // 李四 in that place one line is left.
    EXPECT_EQ(2, detail->m_lRowCount);
    EXPECT_EQ("销售统计报告>>客户：“全部客户”按[苹果]展开明细表", Title(detail->m_btnTitle));
    Switch(container, 1, u"李四|苹果|个|2024-03-01|2024-03-31");
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(1, detail->m_lRowCount);
    EXPECT_EQ("销售统计报告>>客户：“李四”按[苹果]展开明细表", Title(detail->m_btnTitle));
    // The 小计 directly follows the single line, so it sits in row 2.
    EXPECT_EQ("2|小计|||||1.00||50.00|0.00|50.00", Rows(detail->m_pGrid, 2, 2)[0]);

    // A key of fewer than five parts: an empty grid and no title of the key before.
    Switch(container, 1, u"李四|苹果|个|2024-03-01");
    // This key lacks the end date. The page was showing 李四's lines, so both the title and the grid
    // must have been reset.
    EXPECT_EQ("销售统计报告", Title(detail->m_btnTitle));
    EXPECT_EQ("1||||||||||", Rows(detail->m_pGrid, 1, 1)[0]);

    EXPECT_EQ(0, Switch(container, 2, u""));
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(detail->isVisible());
}

TEST_F(BillRptContainerTest, TabFocusesTheSummaryAndEscDoesNothing) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->activateWindow();
    QApplication::setActiveWindow(m_dialog.get());
    CBillRptContainerDlg* container = OpenStatistics(u"销售统计报告");
    ASSERT_NE(nullptr, container);
    CBillRptTotalDlg* summary = container->Summary();
    CBillRptDetailDlg* detail = container->Detail();

    // From the summary's partner edit and from the detail's button alike.
    summary->m_editPartner->setFocus();
    // Lets pending activation and focus events arrive; hasFocus could otherwise still be false.
    QApplication::processEvents();
    ASSERT_TRUE(summary->m_editPartner->hasFocus());
    QTest::keyClick(summary->m_editPartner, Qt::Key_Tab);
    EXPECT_TRUE(summary->hasFocus());

    // Five parts with the first three empty: a complete key for all partners and all products.
    Switch(container, 1, u"|||2024-03-01|2024-03-31");
    detail->m_btnExport->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(detail->m_btnExport->hasFocus());
    // A hidden page takes no focus: Tab is used up there and walks no control of the detail.
    QTest::keyClick(detail->m_btnExport, Qt::Key_Tab);
    EXPECT_TRUE(detail->m_btnExport->hasFocus());
    Switch(container, 2, u"");
    EXPECT_TRUE(summary->hasFocus());

    for (QWidget* target : std::initializer_list<QWidget*>{detail, summary, container}) {
        // A key event starts out accepted and a plain QWidget ignores it, so the flag still being
        // set shows that Esc was taken by a handler and not passed over.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
        EXPECT_TRUE(esc.isAccepted());
    }
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(container, m_dialog->m_tabBar->FindTabWindow(u"销售统计报告"));
}

// Stand-ins of the report and ledger pages that later pages will be.
class StubReport : public CReportPage {
public:
    StubReport(CPageContext& context, QWidget* parent) : CReportPage(context, parent) {
        m_grid = new QLineEdit(this);
    }
    // Counts the reruns, which tells a mere switch of pages from a return that has to reload the
    // report.
    void RefreshReport() override { ++refreshes; }
    QWidget* FocusTarget() override { return m_grid; }
    int refreshes = 0;
    QLineEdit* m_grid;
};

class StubLedger : public CReportLedgerPage {
public:
    StubLedger(CPageContext& context, QWidget* parent) : CReportLedgerPage(context, parent) {
        m_back = new QLineEdit(this);
    }
    QLineEdit* m_back;
};

TEST_F(BillRptContainerTest, LedgerContainersSwitchRefreshAndSwallowKeys) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->activateWindow();
    QApplication::setActiveWindow(m_dialog.get());
    using Make = std::function<CLedgerRptContainerDlg*(CLedgerRptContainerDlg::Pages)>;
    CPageContext& context = *m_dialog;
    QWidget* host = m_dialog.get();
    struct Case {
        const char* name;
        Make make;
        bool focusAtStart; // where the report page (or its grid) gets the focus
        // Selects the widget FocusTarget returns over the page itself; it matters only together
        // with focusAtStart.
        bool gridAtStart;
        bool focusOnSwitch;
    };
    const std::vector<Case> cases = {
        {"stock",
         [&](auto pages) {
             return new CStockRptContainerDlg(context, u"库存统计报告", std::move(pages), host);
         },
         false, false, false},
        {"receivables",
         [&](auto pages) {
             return new CRecRptContainerDlg(context, u"应收欠款报告", std::move(pages), host);
         },
         true, true, true},
        {"payables",
         [&](auto pages) {
             return new CPayRptContainerDlg(context, u"应付欠款报告", std::move(pages), host);
         },
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        CLedgerRptContainerDlg::Pages pages;
        // Both factories write to the same list, so the order of construction and the ledger
        // handed to the report can be compared in one step.
        pages.ledger = [&](CPageContext& ctx, QWidget* parent) -> CReportLedgerPage* {
            order.push_back("ledger");
            return new StubLedger(ctx, parent);
        };
        pages.report = [&](CPageContext& ctx, QWidget* parent,
                           CReportLedgerPage* ledger) -> CReportPage* {
            order.push_back(ledger != nullptr ? "report with its ledger" : "report alone");
            return new StubReport(ctx, parent);
        };
        // The container is also a child of host. Deleting it at the end of the case takes it out
        // of host, so the next case starts without it.
        std::unique_ptr<CLedgerRptContainerDlg> container(c.make(pages));
        container->setGeometry(0, 0, 800, 600);
        container->show();
        // Parks the focus outside the container, so that focus found on a page afterwards was set
        // by OnInitDialog.
        host->setFocus();
        QApplication::processEvents();
        container->OnInitDialog();
        QApplication::processEvents();
        // The ledger has to be built first because the report's factory receives it.
        EXPECT_EQ((std::vector<std::string>{"ledger", "report with its ledger"}), order);
        auto* report = static_cast<StubReport*>(container->ReportPage());
        auto* ledger = static_cast<StubLedger*>(container->LedgerPage());
        EXPECT_TRUE(report->isVisible());
        EXPECT_FALSE(ledger->isVisible());
        EXPECT_EQ(QRect(0, 0, 800, 600), report->geometry());
        // Three outcomes: stock leaves the focus alone, receivables gives it to the grid, payables
        // to the page itself.
        EXPECT_EQ(c.focusAtStart && !c.gridAtStart, report->hasFocus());
        EXPECT_EQ(c.gridAtStart, report->m_grid->hasFocus());

        EXPECT_EQ(0, SendMessage(container.get(), WM_RPT_SHOWLEDGER, 0, 1));
        EXPECT_TRUE(ledger->isVisible());
        EXPECT_FALSE(report->isVisible());
        EXPECT_EQ(c.focusOnSwitch, ledger->hasFocus());
        // Showing the ledger must not rerun the report; the return below does so once.
        EXPECT_EQ(0, report->refreshes);

        ledger->ReturnToReport();
        EXPECT_TRUE(report->isVisible());
        EXPECT_FALSE(ledger->isVisible());
        EXPECT_EQ(1, report->refreshes);
        // On the way back the page itself takes the focus, also for receivables, which started on
        // the grid.
        EXPECT_EQ(c.focusOnSwitch, report->hasFocus());

        // Keys the pages leave are swallowed; Tab ends on the report page.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // Clears the flag that a new event has set, so that the check below passes only if a
        // handler accepts the key.
        key.ignore();
        QApplication::sendEvent(container.get(), &key);
        EXPECT_TRUE(key.isAccepted());
        report->m_grid->setFocus();
        QApplication::processEvents();
        QTest::keyClick(report->m_grid, Qt::Key_Tab);
        // Holds for the stock container too, although it sets no focus of its own at start or on a
        // switch.
        EXPECT_TRUE(report->hasFocus());
    }
}

} // namespace
