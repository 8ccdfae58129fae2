// The profit report's keys and choices: Enter on each button (only the page's own list runs),
// Up and Down in the pop-up fields and pickers (one step a key), the top-N choice and the
// pie radio on the chart, the date corrections, the wheel over the page while a picker shows,
// and a maximise that is undone.

#include "ProfitRptTestSupport.h"

#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "MSChart.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "RecordingDialogRunner.h"
#include "ReportPeriod.h"
#include "SpreadGrid.h"
#include "UtilUiHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

class ProfitKeysTest : public ProfitRptTest {
protected:
    CProfitRptDlg* OpenMarch() {
        CProfitRptDlg* page = Open();
        if (page != nullptr) {
            SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        }
        return page;
    }

    // Pop-ups shown on the offscreen platform take the activation, which focus needs.
    void Activate() {
        QApplication::setActiveWindow(m_dialog.get());
        Flush();
    }

    static std::string AnchorText(QWidget* edit) {
        return static_cast<QLineEdit*>(edit)->text().toStdString();
    }

    static std::vector<std::string> ChartLabels(CProfitRptDlg* page) {
        std::vector<std::string> labels;
        for (const CMSChart::DataPoint& point : page->m_chart->GetChartData()) {
            labels.push_back(point.label.ToUtf8());
        }
        return labels;
    }
};

// Enter on a button runs it only for the buttons the page lists; on the others (返回,
// 导出, 列表模式, the category drop, the radios) it does nothing, and it never reaches the
// frame's own Enter handling.
TEST_F(ProfitKeysTest, EnterRunsOnlyTheListedButtons) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    CRecordingDialogRunner runner;
    int exports = 0;
    SaveFileDialogHook previous = SetSaveFileDialogHook([&](const SaveFileRequest&) {
        ++exports;
        return CString();
    });
    struct Case {
        const char* name;
        std::function<QAbstractButton*()> button;
        bool runs;
        std::function<void()> check; // what the user sees afterwards
    };
    auto popupAt = [&](QWidget* anchor) {
        return page->m_pPeriodPopup != nullptr && page->m_pPeriodPopup->isVisible() &&
               page->m_pPeriodPopup->AnchorWidget() == anchor;
    };
    const std::vector<Case> cases = {
        {"统计", [&] { return page->m_btnStat; }, true,
         [&] {
             EXPECT_TRUE(page->m_bHasData);
             EXPECT_EQ("张三", page->m_pGrid->GetText(1, 3).toStdString());
         }},
        {"导出", [&] { return page->m_btnExport; }, false, [&] { EXPECT_EQ(0, exports); }},
        {"预览", [&] { return page->m_btnPreview; }, true,
         [&] {
             ASSERT_EQ(1u, runner.prints.size());
             EXPECT_EQ(4, runner.prints[0].request.m_nAction);
         }},
        {"打印", [&] { return page->m_btnPrint; }, true,
         [&] {
             ASSERT_EQ(2u, runner.prints.size());
             EXPECT_EQ(2, runner.prints[1].request.m_nAction);
         }},
        {"饼图", [&] { return page->m_radPie; }, false, [&] { EXPECT_EQ(0, page->m_nChartType); }},
        {"柱状图", [&] { return page->m_radBar; }, false, [] {}},
        {"top-N drop", [&] { return page->m_btnTopN; }, true,
         [&] { EXPECT_TRUE(popupAt(page->m_editTopN)); }},
        {"period drop", [&] { return page->m_btnPeriod; }, true,
         [&] { EXPECT_TRUE(page->m_pPeriod->Popup()->isVisible()); }},
        {"view drop", [&] { return page->m_btnView; }, true,
         [&] { EXPECT_TRUE(popupAt(page->m_editView)); }},
        {"search drop", [&] { return page->m_btnSearch; }, true,
         [&] {
             EXPECT_NE(nullptr, page->m_pPartnerPicker);
             EXPECT_EQ(page->m_editSearch, page->focusWidget());
         }},
        {"图形模式", [&] { return page->m_btnChartMode; }, true,
         [&] { EXPECT_TRUE(page->m_chart->isVisible()); }},
        {"列表模式", [&] { return page->m_btnListMode; }, false,
         [&] {
             EXPECT_TRUE(page->m_bChartShown);
             page->m_btnListMode->click(); // back to the list by the mouse
         }},
        {"明细账", [&] { return page->m_btnLedger; }, true,
         [&] { EXPECT_EQ(2, page->m_nLedgerMode); }},
        {"返回", [&] { return page->m_btnReturn; }, false,
         [&] {
             EXPECT_EQ(2, page->m_nLedgerMode);
             page->m_btnReturn->click();
             ChooseView(page, "按货品"); // the category drop works in the product view
         }},
        {"category drop", [&] { return page->m_btnType; }, false,
         [&] { EXPECT_TRUE(page->m_pTypePicker == nullptr || !page->m_pTypePicker->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->HidePopups();
        QAbstractButton* button = c.button();
        ASSERT_TRUE(button->isEnabled());
        button->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        Flush();
        EXPECT_EQ(c.runs ? 1 : 0, clicks.count());
        c.check();
    }
    page->HidePopups();
    SetSaveFileDialogHook(std::move(previous));
}

// Up or Down with a shared pop-up open takes the choice next to the highlighted one and
// applies it: the field and the page follow at once, and the pop-up closes and stays
// closed. The focus handlers put the focus on the drop button, so the keys come from there;
// a key in the field itself (the pop-up's anchor) moves once, not twice.
TEST_F(ProfitKeysTest, UpDownTakeTheNextChoiceOfTheOpenPopup) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    page->m_btnStat->click();
    // The top-N field shows in chart mode only.
    page->m_btnChartMode->click();
    Flush();
    const QDate now = QDate::currentDate();
    const std::string today = now.toString(Qt::ISODate).toStdString();
    const std::string firstOfYear = QDate(now.year(), 1, 1).toString(Qt::ISODate).toStdString();
    auto period = [page] {
        return (page->m_dtpFrom->date().toString(Qt::ISODate) + u'~' +
                page->m_dtpTo->date().toString(Qt::ISODate))
            .toStdString();
    };
    auto topN = [page] { return std::to_string(page->m_nTopN); };
    auto view = [page] { return std::to_string(page->m_nViewKind); };
    struct Case {
        const char* name;
        QWidget* edit;
        QWidget* drop;
        bool keyInTheField;
        Qt::Key key;
        const char* text; // the field afterwards
        std::function<std::string()> state;
        std::string want; // what the page made of it
    };
    const Case cases[] = {
        // Highlighted at start: "5", "按往来单位", "自定义"; the lists wrap.
        {"top-N down", page->m_editTopN, page->m_btnTopN, false, Qt::Key_Down, "10", topN, "10"},
        {"top-N up", page->m_editTopN, page->m_btnTopN, false, Qt::Key_Up, "20", topN, "20"},
        {"top-N down in the field", page->m_editTopN, page->m_btnTopN, true, Qt::Key_Down, "10",
         topN, "10"},
        {"view down", page->m_editView, page->m_btnView, false, Qt::Key_Down, "按货品", view, "2"},
        {"period down", page->m_editPeriod, page->m_btnPeriod, false, Qt::Key_Down, "今日", period,
         today + "~" + today},
        {"period up", page->m_editPeriod, page->m_btnPeriod, false, Qt::Key_Up, "本年", period,
         firstOfYear + "~" + today},
        {"period up in the field", page->m_editPeriod, page->m_btnPeriod, true, Qt::Key_Up, "本年",
         period, firstOfYear + "~" + today},
    };
    auto shows = [page](QWidget* edit) {
        CDatePeriodDlg* popup =
            edit == page->m_editPeriod ? page->m_pPeriod->Popup() : page->m_pPeriodPopup;
        return popup != nullptr && popup->isVisible() && popup->AnchorWidget() == edit;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->HidePopups();
        Activate();
        page->m_btnStat->setFocus();
        c.edit->setFocus();
        Flush();
        EXPECT_EQ(c.drop, page->focusWidget());
        ASSERT_TRUE(shows(c.edit));
        QTest::keyClick(c.keyInTheField ? c.edit : c.drop, c.key);
        Flush();
        EXPECT_EQ(c.text, AnchorText(c.edit));
        EXPECT_EQ(c.want, c.state());
        // The window active again (its focus back in the field): the pop-up stays closed.
        Activate();
        EXPECT_FALSE(shows(c.edit));
    }
    // With no pop-up open a key on a drop button changes nothing.
    page->HidePopups();
    QTest::keyClick(page->m_btnTopN, Qt::Key_Down);
    Flush();
    EXPECT_EQ("10", AnchorText(page->m_editTopN));

    // Enter on the view drop opens its pop-up under the view field.
    QTest::keyClick(page->m_btnView, Qt::Key_Return);
    Flush();
    ASSERT_TRUE(shows(page->m_editView));
    QImage shot = page->grab().toImage();
    QPainter painter(&shot);
    painter.drawImage(page->mapFromGlobal(page->m_pPeriodPopup->pos()),
                      page->m_pPeriodPopup->grab().toImage());
    painter.end();
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/profit_view_popup.png")));
    page->HidePopups();
}

// Up and Down in the search and category fields move their picker's highlight; Enter takes
// the highlighted row into the field, and the category reruns the list.
TEST_F(ProfitKeysTest, UpDownAndEnterInTheSearchAndCategoryFields) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    ChooseView(page, "按货品");

    page->m_btnSearch->click();
    Flush();
    ASSERT_NE(nullptr, page->m_pProdPicker);
    ASSERT_TRUE(page->m_pProdPicker->isVisible());
    ASSERT_GE(page->m_pProdPicker->m_nItemCount, 2);
    const int first = page->m_pProdPicker->m_nCurSel;
    QTest::keyClick(page->m_editSearch, Qt::Key_Down);
    EXPECT_EQ((first + 1) % page->m_pProdPicker->m_nItemCount, page->m_pProdPicker->m_nCurSel);
    QTest::keyClick(page->m_editSearch, Qt::Key_Down);
    QTest::keyClick(page->m_editSearch, Qt::Key_Up);
    const int chosen = page->m_pProdPicker->m_nCurSel;
    EXPECT_EQ((first + 1) % page->m_pProdPicker->m_nItemCount, chosen);
    const std::string name = page->m_pProdPicker->RowName(chosen).ToUtf8();
    QTest::keyClick(page->m_editSearch, Qt::Key_Return);
    Flush();
    EXPECT_EQ(name, page->m_editSearch->text().toStdString());
    page->HidePopups();
    page->m_editSearch->clear();

    // The category: "全部类别" first, then the categories.
    Activate();
    page->m_editType->setFocus();
    Flush();
    ASSERT_NE(nullptr, page->m_pTypePicker);
    ASSERT_TRUE(page->m_pTypePicker->isVisible());
    int row = -1;
    for (int i = 0; i < page->m_pTypePicker->GetRowCount(); ++i) {
        if (page->m_pTypePicker->RowName(i) == u"水果") {
            row = i;
        }
    }
    ASSERT_GT(row, 0);
    while (page->m_pTypePicker->GetHighlightedRow() != row) {
        const int before = page->m_pTypePicker->GetHighlightedRow();
        QTest::keyClick(page->m_editType, Qt::Key_Down);
        ASSERT_EQ((before + 1) % page->m_pTypePicker->GetRowCount(),
                  page->m_pTypePicker->GetHighlightedRow());
    }
    QTest::keyClick(page->m_editType, Qt::Key_Up);
    EXPECT_EQ(row - 1, page->m_pTypePicker->GetHighlightedRow());
    QTest::keyClick(page->m_editType, Qt::Key_Down);
    QTest::keyClick(page->m_editType, Qt::Key_Return);
    Flush();
    EXPECT_EQ("水果", page->m_editType->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"合计||||1.00|8.00|5.00|3.00||",
                                        "1|A01|苹果|个|1.00|8.00|5.00|3.00|37.50|"}),
              Used(page->m_pGrid, 9));
}

// The top-N choice limits the chart to the most profitable, largest first, and never to more
// than the last run listed; partners at a loss are left out.
TEST_F(ProfitKeysTest, TopNChoiceLimitsTheChartToTheMostProfitable) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    // Six more customers, each buying one 苹果 (cost 5) at a profit of 5, 7, ..., 15.
    for (int i = 1; i <= 6; ++i) {
        CString name;
        name.Format(u"客户%d", i);
        PostBill(u"销售", u"1", u"2024-03-20", {{u"苹果", 1, 8.0 + 2 * i}}, u"100", name);
    }
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    page->m_btnStat->click();
    page->m_btnChartMode->click();
    Flush();
    ASSERT_TRUE(page->m_chart->isVisible());
    EXPECT_EQ((std::vector<std::string>{"[客户6]", "[客户5]", "[客户4]", "[客户3]", "[客户2]"}),
              ChartLabels(page));
    struct Case {
        const char* topN;
        const char* search;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // Eight partners earned something: 客户1..6, the unnamed sale and 张三.
        {"10",
         "",
         {"[客户6]", "[客户5]", "[客户4]", "[客户3]", "[客户2]", "[]", "[客户1]", "[张三]"}},
        {"5", "", {"[客户6]", "[客户5]", "[客户4]", "[客户3]", "[客户2]"}},
        // One partner listed: one item, however many were asked for.
        {"20", "客户3", {"[客户3]"}},
        // 李四 sold at a loss: no item.
        {"20", "李四", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topN) + " " + c.search);
        page->m_editSearch->setText(QString::fromUtf8(c.search));
        page->m_strNameFilter = CStringOf(page->m_editSearch->text());
        page->m_editTopN->setText(QString::fromUtf8(c.topN));
        SendMessage(page, WM_PICKER_CHOSEN, 0, 1292);
        Flush();
        EXPECT_EQ(atoi(c.topN), page->m_nTopN);
        EXPECT_EQ(!c.labels.empty(), page->m_chart->isVisible());
        if (!c.labels.empty()) {
            EXPECT_EQ(c.labels, ChartLabels(page));
        }
        EXPECT_FALSE(page->m_btnBar->isVisible()); // the dummy scroll bar stays off
    }
}

// The radios draw the same items as bars (type 1) or as a pie (type 14); the choice holds
// through later runs of the chart.
TEST_F(ProfitKeysTest, PieAndBarRadiosRedrawTheChart) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    page->m_btnStat->click();
    page->m_btnChartMode->click();
    Flush();
    const std::vector<std::string> items = ChartLabels(page);
    ASSERT_EQ((std::vector<std::string>{"[]", "[张三]"}), items);
    struct Case {
        const char* action;
        std::function<void()> run;
        int type;
        int pieChecked;
    };
    const Case cases[] = {
        {"start", [] {}, 1, 0},
        {"饼图", [&] { page->m_radPie->click(); }, 14, 1},
        {"top-N 10",
         [&] {
             page->m_editTopN->setText(QStringLiteral("10"));
             SendMessage(page, WM_PICKER_CHOSEN, 0, 1292);
         },
         14, 1},
        {"统计", [&] { page->m_btnStat->click(); }, 14, 1},
        {"柱状图", [&] { page->m_radBar->click(); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.run();
        Flush();
        EXPECT_EQ(c.type, page->m_chart->GetChartType());
        EXPECT_EQ(c.type == 14 ? 1 : 0, page->m_nChartType);
        EXPECT_EQ(c.pieChecked, page->m_radPie->GetCheck());
        EXPECT_EQ(1 - c.pieChecked, page->m_radBar->GetCheck());
        EXPECT_EQ(items, ChartLabels(page));
        EXPECT_TRUE(page->m_chart->isVisible());
    }
}

// A changed picker is corrected, never the other: a from after the to goes back to the to, a
// to before the from up to the from, a year below 2000 to 1999-12-31, a time before 1970
// (no valid time) to today; the period then reads "自定义".
TEST_F(ProfitKeysTest, TheChangedDateIsCorrected) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    const QDate today = QDate::currentDate();
    struct Case {
        bool from; // which picker the user changes
        QDate date;
        QDate wantFrom;
        QDate wantTo;
    };
    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 31);
    const Case cases[] = {
        {true, QDate(2024, 3, 10), QDate(2024, 3, 10), last},
        {true, last, last, last},
        {true, QDate(2024, 4, 10), last, last},
        {true, QDate(1999, 5, 1), QDate(1999, 12, 31), last},
        {true, QDate(2000, 1, 1), QDate(2000, 1, 1), last},
        {true, QDate(1960, 1, 1), last, last}, // today, after the to: back to the to
        {false, QDate(2024, 5, 31), first, QDate(2024, 5, 31)},
        {false, QDate(2024, 2, 10), first, first},
        {false, QDate(1999, 5, 1), first, first},
        {false, QDate(1960, 1, 1), first, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from ? "from " : "to ") + c.date.toString(Qt::ISODate).toStdString());
        page->m_pPeriod->WritePeriod(u"本月", CTime(2024, 3, 1, 0, 0, 0),
                                     CTime(2024, 3, 31, 0, 0, 0));
        (c.from ? page->m_dtpFrom : page->m_dtpTo)->setDate(c.date);
        Flush();
        EXPECT_EQ(c.wantFrom, page->m_dtpFrom->date());
        EXPECT_EQ(c.wantTo, page->m_dtpTo->date());
        EXPECT_EQ("自定义", AnchorText(page->m_editPeriod));
    }
    // The next run reads the corrected period.
    page->m_pPeriod->WritePeriod(u"本月", CTime(2024, 3, 1, 0, 0, 0), CTime(2024, 3, 31, 0, 0, 0));
    page->m_dtpFrom->setDate(QDate(2024, 4, 10));
    page->m_btnStat->click();
    Flush();
    EXPECT_EQ("2024-03-31", Text(page->m_pPeriod->FromText()));
    EXPECT_EQ("2024-03-31", Text(page->m_pPeriod->ToText()));
}

// While a picker shows, the wheel anywhere over the page scrolls the picker's list, not the
// grid; without one, the picker's list is left alone.
TEST_F(ProfitKeysTest, WheelOverThePageScrollsTheVisiblePicker) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    // The category list holds the categories of the products.
    for (int i = 1; i <= 80; ++i) {
        CString name;
        name.Format(u"类别%02d", i);
        m_dialog->m_db.execDML(u"insert into Products (ProductID, ProductName, ProductCode, "
                               u"SearchCode, TypeID, TypeName, UnitID, UnitName, IsLocal, "
                               u"IsDisable, IsDelete, CurStock) values (?, ?, ?, 'P', 2, ?, 6, "
                               u"'个', 1, 0, 0, 0)",
                               1000 + i, name, name, name);
    }
    CProfitRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    ChooseView(page, "按货品");
    Activate();
    page->m_editType->setFocus();
    Flush();
    ASSERT_NE(nullptr, page->m_pTypePicker);
    ASSERT_TRUE(page->m_pTypePicker->isVisible());
    ASSERT_GT(page->m_pTypePicker->GetRowCount(), 80);
    QScrollBar* bar = page->m_pTypePicker->List()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The list lays its rows out when it first paints; the user's wheel comes after that.
    QTest::qWait(50);
    ASSERT_EQ(0, bar->value());
    const int gridTop = page->m_pGrid->GetTopRow();
    auto wheel = [](QWidget* over) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        Flush();
    };
    wheel(page->m_pGrid);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(gridTop, page->m_pGrid->GetTopRow());
    const int scrolled = bar->value();
    wheel(page->m_btnStat);
    EXPECT_GT(bar->value(), scrolled);

    page->HidePopups();
    const int hidden = bar->value();
    wheel(page->m_pGrid);
    EXPECT_EQ(hidden, bar->value());
}

// A maximise asked of the page is undone, in its tab and as a window of its own.
TEST_F(ProfitKeysTest, MaximiseIsUndone) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    const QSize inTab = page->size();
    page->setWindowState(page->windowState() | Qt::WindowMaximized);
    Flush();
    EXPECT_FALSE(page->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(inTab, page->size());

    CProfitRptDlg alone(*m_dialog, nullptr);
    alone.OnInitDialog();
    alone.resize(700, 500);
    alone.show();
    Flush();
    alone.showMaximized();
    Flush();
    EXPECT_FALSE(alone.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(alone.isMaximized());
}

} // namespace
