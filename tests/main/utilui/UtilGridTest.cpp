// CUtil's grid helpers on a real headless spread grid.

#include "QtTestApplication.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QFont>

#include <gtest/gtest.h>

#include <vector>

namespace {

class UtilGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        m_grid.SetMaxCols(5);
        m_grid.SetMaxRows(6);
        for (int col = 0; col <= 5; ++col) {
            m_grid.SetColWidth(col, 50);
        }
    }

    std::vector<int> Widths(int count) const {
        std::vector<int> widths;
        for (int col = 0; col < count; ++col) {
            widths.push_back(m_grid.IsColHidden(col) ? 0 : m_grid.GetColWidth(col));
        }
        return widths;
    }

    CSpreadGrid m_grid;
};

} // namespace

TEST_F(UtilGridTest, ColumnWidthsByRatio) {
    // 416 less 16 leaves 400: the zero column hidden, quarters, the rest to the filler.
    CUtil::SetColWidthsByRatio(&m_grid, 416, 4, 0, 0.25, 0.25, -1);
    EXPECT_EQ(Widths(4), (std::vector<int>{0, 100, 100, 200}));
    EXPECT_TRUE(m_grid.IsColHidden(0));

    // The integer part of each share; the filler takes what the cuts leave.
    CUtil::SetColWidthsByRatio(&m_grid, 316, 4, 0.05, 0.333, -1, 0.333);
    EXPECT_EQ(Widths(4), (std::vector<int>{15, 99, 87, 99}));

    // The last negative ratio wins; an earlier one keeps its width.
    CUtil::SetColWidthsByRatio(&m_grid, 216, 4, 0.1, -1, 0.2, -1);
    EXPECT_EQ(Widths(4), (std::vector<int>{20, 99, 40, 140}));
}

TEST_F(UtilGridTest, ColumnWidthEdgeCases) {
    // A negative ratio only at the header column leaves its width as it was.
    CUtil::SetColWidthsByRatio(&m_grid, 216, 3, -1, 0.5, 0.25);
    EXPECT_EQ(Widths(3), (std::vector<int>{50, 100, 50}));

    // The Ex form takes the reserved width (the last argument) off the total.
    CUtil::SetColWidthsByRatioEx(&m_grid, 320, 3, 0, 0.5, -1, 20);
    EXPECT_EQ(Widths(3), (std::vector<int>{0, 150, 150}));

    // Only count ratios are used.
    CUtil::SetColWidthsByRatio(&m_grid, 116, 2, 0.5, 0.5, 0.9);
    EXPECT_EQ(Widths(3), (std::vector<int>{50, 50, 150}));

    // A missing grid is left alone.
    CUtil::SetColWidthsByRatio(nullptr, 416, 2, 0.5, -1);
    CUtil::SetColWidthsByRatioEx(nullptr, 416, 2, 0.5, -1, 10);
    CUtil::InitGridStyle(nullptr, TRUE, TRUE);
    CUtil::SetRowFontColor(nullptr, 1, 0, 0);
    CUtil::SetCellFontColor(nullptr, 1, 1, 0, 0);
    EXPECT_EQ(CUtil::GetCellText(nullptr, 1, 1), CString());
    EXPECT_EQ(CUtil::GetCellTag(nullptr, 1, 1), CString());
}

TEST_F(UtilGridTest, InitGridStyle) {
    CUtil::InitGridStyle(&m_grid, TRUE, FALSE);
    EXPECT_EQ(m_grid.GetOperationMode(), CSpreadGrid::OperationNormal);
    COLORREF back = 0;
    COLORREF fore = 0;
    m_grid.GetColor(2, 3, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    EXPECT_EQ(fore, 0x3C3C3Cu);
    EXPECT_EQ(m_grid.GetDefaultFont().pixelSize(), 12);
    EXPECT_EQ(m_grid.GetDefaultFont().family(), QStringLiteral("宋体"));
    EXPECT_NE(m_grid.GetCellFont(2, 1).weight(), 600);

    CSpreadGrid rows;
    rows.SetMaxCols(3);
    rows.SetMaxRows(3);
    CUtil::InitGridStyle(&rows, FALSE, TRUE);
    EXPECT_EQ(rows.GetOperationMode(), CSpreadGrid::OperationRow);
    // The header-like first row: semibold, header background, dark blue text.
    EXPECT_EQ(rows.GetCellFont(2, 1).weight(), 600);
    EXPECT_EQ(rows.GetCellFont(2, 1).pixelSize(), 12);
    rows.GetColor(2, 1, &back, &fore);
    EXPECT_EQ(back, 0xF0F0F0u);
    EXPECT_EQ(fore, 0xA50000u);
    rows.GetColor(2, 2, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    EXPECT_EQ(fore, 0x3C3C3Cu);
}

TEST_F(UtilGridTest, CellTextsAndColours) {
    struct Case {
        const char16_t* stored;
        const char16_t* expected;
    };
    const std::vector<Case> cases = {
        {u"abc \t\r\n", u"abc"},
        {u"  lead", u"  lead"},
        {u"中 文  ", u"中 文"},
        {u" \t ", u""},
        {u"", u""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(CString(row.stored).ToUtf8());
        m_grid.SetText(1, 2, CString(row.stored));
        m_grid.SetCellTag(1, 2, CString(row.stored));
        EXPECT_EQ(CUtil::GetCellText(&m_grid, 1, 2), CString(row.expected));
        EXPECT_EQ(CUtil::GetCellTag(&m_grid, 1, 2), CString(row.expected));
    }
    // A number cell hands out its plain value.
    m_grid.SetCellType(2, 2, CSpreadCellType::Number(2, 0, 0, true));
    m_grid.SetText(2, 2, CString(u"1,234.5"));
    EXPECT_EQ(CUtil::GetCellText(&m_grid, 2, 2), CString(u"1234.50"));

    CUtil::SetRowFontColor(&m_grid, 3, 0x0000FF, 0x00FF00);
    CUtil::SetCellFontColor(&m_grid, 2, 4, 0x123456, 0x654321);
    COLORREF back = 0;
    COLORREF fore = 0;
    for (int col = 1; col <= 5; ++col) {
        m_grid.GetColor(col, 3, &back, &fore);
        EXPECT_EQ(back, 0x0000FFu);
        EXPECT_EQ(fore, 0x00FF00u);
    }
    m_grid.GetColor(2, 4, &back, &fore);
    EXPECT_EQ(back, 0x123456u);
    EXPECT_EQ(fore, 0x654321u);
    m_grid.GetColor(3, 4, &back, &fore);
    EXPECT_NE(back, 0x123456u);
}
