// The list picker under an edit and under a grid cell: rows with their "全部…" rows, key
// moves forwarded from the edit with the focus staying there, deliveries with messages
// 2327 and 2331, and the cases that deliver nothing.

#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "PickerList.h"
#include "PickerTestSupport.h"
#include "ScriptedMsgBox.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QLineEdit>
#include <QScrollBar>

#include <memory>

namespace {

// Supplies rows from a fake data source and uses one recording page both as the parent and as the
// main window that receives the deliveries.
class ListPickerDlgTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_data.types = {Row("五金", "五金"), Row("日用", "日用")};
        m_data.accounts = {Row("现金", "现金"), Row("工行", "工行", "工商银行", "6222001"),
                           Row("农行", "农行", "农业银行", "6228002")};
        m_data.partners = {Row("ZS", "张三五金"), Row("LS", "李四百货"), Row("WW", "王五")};
        // The data source and the main window are shared by all pop-ups and outlive a single test,
        // while the objects set here belong to the fixture. TearDown must clear both.
        CPopupHost::SetDataSource(&m_data);
        CPopupHost::SetMainWindow(&m_page);
        m_edit = new CSkinEdit(&m_page);
        m_edit->setGeometry(20, 20, 150, 24);
        ShowActive(m_page);
        m_edit->setFocus();
        m_picker = std::make_unique<CListPickerDlg>(&m_page);
    }
    void TearDown() override {
        // The picker goes first, while the page, the edit and the data it works with still exist.
        m_picker.reset();
        CPopupHost::SetDataSource(nullptr);
        CPopupHost::SetMainWindow(nullptr);
        ControlsTest::TearDown();
    }
    std::vector<QString> Names() const {
        std::vector<QString> names;
        for (int row = 0; row < m_picker->GetRowCount(); ++row) {
            names.push_back(QStringOf(m_picker->RowName(row)));
        }
        return names;
    }

    FakePickerData m_data;
    RecordingPage m_page;
    CSkinEdit* m_edit = nullptr;
    std::unique_ptr<CListPickerDlg> m_picker;
};

// The fake source records the filter but returns all its partners, so the four rows are the "全部客户"
// row plus three. The filter still decides the highlight: 李 is first found in row 2.
TEST_F(ListPickerDlgTest, PartnersUnderTheEditWithKeysFromTheEdit) {
    const int rows = m_picker->ShowPartners(CString(u"李"), 1, m_edit, &m_page, TRUE, FALSE, TRUE);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(m_data.lastPartnerFilter, CString(u"李"));
    EXPECT_EQ(m_data.lastKind, 1);
    EXPECT_EQ(Names(), (std::vector<QString>{Text("全部客户"), Text("张三五金"), Text("李四百货"),
                                             Text("王五")}));
    EXPECT_EQ(m_picker->GetHighlightedRow(), 2); // the first name holding the filter
    EXPECT_TRUE(m_picker->isVisible());
    // Four rows of 24 and the list's 2-pixel inset above and below.
    EXPECT_EQ(m_picker->geometry(), QRect(m_edit->mapToGlobal(QPoint(0, 24)), QSize(168, 100)));
    EXPECT_EQ(QApplication::focusWidget(), m_edit);

    QTest::keyClick(m_edit, Qt::Key_Down);
    QTest::keyClick(m_edit, Qt::Key_Down); // wraps to row 0
    EXPECT_EQ(m_picker->GetHighlightedRow(), 0);
    QTest::keyClick(m_edit, Qt::Key_Up); // wraps to the last row
    EXPECT_EQ(m_picker->GetHighlightedRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), m_edit);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_edit->text(), Text("王五"));
    // The delivered text is left selected, so typing on replaces it.
    EXPECT_EQ(m_edit->selectedText(), Text("王五"));
    EXPECT_FALSE(m_picker->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m_edit);
    const auto sent = m_page.Of(WM_LISTPICKER_TEXT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, CString(u"王五"));
    EXPECT_EQ(sent[0].wParam, 0u);
}

TEST_F(ListPickerDlgTest, AllRowsDeliverTheirOwnText) {
    struct Case {
        int kind;
        const char* all;
    };
    // The kind picks the wording of the top row. With an empty filter that row is highlighted, so
    // Return delivers its own text. The messages pile up over the cases, which is why the last one
    // is compared.
    for (const Case& c : {Case{0, "全部往来单位"}, Case{1, "全部客户"}, Case{2, "全部供应商"}}) {
        SCOPED_TRACE(c.all);
        m_picker->ShowPartners(CString(), c.kind, m_edit, &m_page, TRUE, FALSE, FALSE);
        EXPECT_EQ(m_picker->GetHighlightedRow(), 0);
        QTest::keyClick(m_edit, Qt::Key_Return);
        EXPECT_EQ(m_edit->text(), Text(c.all));
        EXPECT_EQ(m_page.messages.back().text, CString(c.all));
    }
    EXPECT_EQ(m_picker->ShowProductTypes(m_edit), 3);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_edit->text(), Text("全部类别"));
    EXPECT_EQ(m_page.messages.back().message, WM_LISTPICKER_TEXT);
}

TEST_F(ListPickerDlgTest, AccountsInTheEditLayout) {
    // Unlike the partners, the filter does not move the highlight to a matching name: 行 first
    // occurs in row 2, yet row 1 is highlighted. The count of 4 is the top row plus three
    // accounts.
    EXPECT_EQ(m_picker->ShowAccounts(CString(u"行"), 1, m_edit, FALSE, 0, TRUE, TRUE), 4);
    EXPECT_TRUE(m_data.lastFiltered);
    EXPECT_EQ(m_picker->GetHighlightedRow(), 1); // the first account after "全部账户"
    const QRect row = m_picker->List()->visualItemRect(m_picker->List()->item(2, 1));
    QTest::mouseClick(m_picker->List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(m_edit->text(), Text("工行"));
    const auto sent = m_page.Of(WM_LISTPICKER_ACCOUNTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, CString(u"工行"));
    EXPECT_FALSE(m_picker->isVisible());

    // Has to exist before the call, so that the error box raised for kind 7 is recorded here. No
    // rows are returned in that case.
    CScriptedMsgBox box;
    EXPECT_EQ(m_picker->ShowAccounts(CString(), 7, m_edit, FALSE, 0, TRUE, TRUE), 0);
    ASSERT_EQ(box.Calls().size(), 1u);
    EXPECT_EQ(box.Calls()[0].text, CString(u"错误 40001001AAA "));
}

TEST_F(ListPickerDlgTest, AccountsUnderAGridCellDeliverSeveralRows) {
    CSpreadGrid grid(&m_page);
    grid.setGeometry(20, 80, 300, 150);
    grid.SetMaxCols(3);
    grid.SetMaxRows(5);
    grid.show();
    grid.SetActiveCell(2, 2);
    // Lets the grid finish its pending layout before the cell's position on the screen is read and
    // compared.
    QCoreApplication::processEvents();
    // No "全部" row this time, so rows 0 to 2 are the accounts themselves.
    EXPECT_EQ(m_picker->ShowAccounts(CString(), 0, &grid, TRUE, 2, TRUE, FALSE), 3);
    EXPECT_TRUE(m_picker->OkButton()->isVisible());
    const QRect cell = grid.GetCellScreenRect(2, 2);
    // Three rows, the inset and the OK button's row.
    EXPECT_EQ(m_picker->geometry(), QRect(cell.left(), cell.bottom() + 1, 271, 3 * 24 + 48));
    auto* list = m_picker->List();
    list->item(0, 1)->setSelected(true);
    list->item(1, 1)->setSelected(true);
    list->item(2, 1)->setSelected(true);
    QTest::mouseClick(m_picker->OkButton(), Qt::LeftButton);
    const auto sent = m_page.Of(WM_LISTPICKER_ACCOUNTS);
    ASSERT_EQ(sent.size(), 1u);
    // Rows are joined by "~" and their fields by ",". Empty fields keep their commas: 现金 has no
    // bank and no number, which gives "现金,,".
    EXPECT_EQ(sent[0].text, CString(u"现金,,~工行,工商银行,6222001~农行,农业银行,6228002"));
    EXPECT_FALSE(m_picker->isVisible());
}

TEST_F(ListPickerDlgTest, PartnersUnderAGridCellDeliverADoubleClickedRow) {
    CSpreadGrid grid(&m_page);
    grid.setGeometry(20, 80, 300, 150);
    grid.SetMaxCols(3);
    grid.SetMaxRows(5);
    grid.show();
    // Returns 0 even though the picker opens with four rows, so the result is no row count here as
    // it is with ShowPartners. Ask GetRowCount instead.
    EXPECT_EQ(m_picker->ShowPartnersEx(CString(), &grid, 1, 2, TRUE, FALSE, TRUE), 0);
    EXPECT_TRUE(m_picker->IsGridLayout());
    EXPECT_EQ(m_picker->GetRowCount(), 4);
    EXPECT_EQ(m_picker->RowName(0), CString(u"全部供应商"));
    EXPECT_EQ(m_picker->GetHighlightedRow(), 0);
    auto* list = m_picker->List();
    const QRect row = list->visualItemRect(list->item(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_TRUE(m_page.messages.empty()); // a single click only selects here
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    const auto sent = m_page.Of(WM_LISTPICKER_TEXT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, CString(u"张三五金"));
    EXPECT_EQ(m_picker->ShowPartnersEx(CString(), nullptr, 1, 2, TRUE, FALSE, TRUE), 0);
}

TEST_F(ListPickerDlgTest, NothingIsDeliveredWithoutRowsOrMainWindow) {
    m_data.partners.clear();
    // The fifth argument adds the "全部" row. With FALSE and no partners nothing is left to show, so
    // the picker stays hidden.
    EXPECT_EQ(m_picker->ShowPartners(CString(u"x"), 0, m_edit, &m_page, FALSE, FALSE, TRUE), 0);
    EXPECT_FALSE(m_picker->isVisible());
    EXPECT_EQ(m_picker->ShowPartners(CString(), 0, nullptr, &m_page, TRUE, FALSE, TRUE), 0);

    m_picker->ShowProductTypes(m_edit);
    // Taken away while the picker is open: Return still closes it, but neither the edit nor the
    // page gets the text.
    CPopupHost::SetMainWindow(nullptr);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_TRUE(m_page.messages.empty());
    EXPECT_FALSE(m_picker->isVisible());
    EXPECT_TRUE(m_edit->text().isEmpty());
}

TEST_F(ListPickerDlgTest, NearTheScreenBottomItOpensAbove) {
    const QRect screen = CDropDownPopup::ScreenOf(QRect(0, 0, 10, 10));
    // The edit's lower edge lies 44 pixels down the page, which leaves roughly 76 of the 120
    // pixels beneath it. That is too little for the 100 the list wants below, so it has to flip.
    m_page.move(100, screen.bottom() - 120);
    QCoreApplication::processEvents();
    // Eight more types on top of the fixture's two, plus the "全部类别" row. Eleven rows would need 11
    // * 24 + 4 = 268 pixels, so the limit of 200 applies.
    for (int i = 0; i < 8; ++i) {
        m_data.types.push_back(Row("类", "类"));
    }
    m_picker->ShowProductTypes(m_edit);
    const QPoint top = m_edit->mapToGlobal(QPoint(0, 0));
    // Eleven rows: at most 100 high below, but 200 above.
    EXPECT_EQ(m_picker->geometry(), QRect(top.x(), top.y() - 200, 168, 200));
    EXPECT_LE(m_picker->geometry().bottom(), screen.bottom());
}

TEST_F(ListPickerDlgTest, HeightFollowsTheRowsUpToTheMostThenScrolls) {
    CSpreadGrid grid(&m_page);
    grid.setGeometry(20, 80, 300, 150);
    grid.SetMaxCols(3);
    grid.SetMaxRows(5);
    grid.show();
    struct Case {
        int rows;
        bool grid;
        int height;
        bool scrolls;
    };
    // Under the edit the height is 24 per row plus 4, under the grid plus 48 because of the OK
    // button's row: 5 rows give 124 and 168. Thirty rows would exceed 700, so both layouts stop at
    // 200 and scroll.
    const Case cases[] = {{1, false, 28, false}, {5, false, 124, false}, {30, false, 200, true},
                          {1, true, 72, false},  {5, true, 168, false},  {30, true, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, grid " << c.grid);
        m_data.partners.clear();
        for (int i = 0; i < c.rows; ++i) {
            m_data.partners.push_back(Row("P", "客户"));
        }
        if (c.grid) {
            // FALSE as the fifth argument leaves the "全部" row out in both layouts, so the number
            // of rows is exactly c.rows.
            m_picker->ShowPartnersEx(CString(), &grid, 1, 0, FALSE, FALSE, TRUE);
        } else {
            m_picker->ShowPartners(CString(), 0, m_edit, &m_page, FALSE, FALSE, TRUE);
        }
        ASSERT_TRUE(m_picker->isVisible());
        EXPECT_EQ(m_picker->height(), c.height);
        CPickerList* list = m_picker->List();
        // The scroll range and the viewport height are read after pending layout work has been
        // processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, c.scrolls);
        // No empty band under the last row while the rows fit.
        if (!c.scrolls) {
            // The last row's lower edge must meet the viewport's height exactly; a smaller sum
            // would mean blank space below it.
            const int last = c.rows - 1;
            EXPECT_EQ(list->rowViewportPosition(last) + list->rowHeight(last),
                      list->viewport()->height());
        }
        m_picker->hide();
    }
}

TEST_F(ListPickerDlgTest, TheWheelOverTheEditScrollsThePicker) {
    for (int i = 0; i < 30; ++i) {
        m_data.partners.push_back(Row("P", "客户"));
    }
    m_picker->ShowPartners(CString(), 0, m_edit, &m_page, FALSE, FALSE, TRUE);
    // One wheel notch downwards, given as an angle of -120 with no pixel distance. It is sent
    // straight to the edit, so a moved scroll bar proves that the event was passed on to the list.
    QWheelEvent wheel(QPointF(5, 5), m_edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_edit, &wheel);
    EXPECT_GT(m_picker->List()->verticalScrollBar()->value(), 0);
}

} // namespace
