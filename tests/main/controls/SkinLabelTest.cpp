/*
 * Drives CSkinLabel through its two roles, a progress bar made of green blocks and a text label
 * drawn over its parent, and checks the pixels it leaves. The fixture shows a page in one known
 * colour; a test places a label on it, and Shot cuts the label's area out of a picture of the
 * whole page. Blocks and Inked then turn that picture into a block count or a yes or no about
 * text. The percent text and the font tests read the label's state directly and need no picture.
 */
#include "SkinLabel.h"
#include "ControlsTestSupport.h"
#include "RowHeightDelegate.h"

#include <QTest>

#include <vector>

namespace {

// qRgb sets the alpha byte to 0xFF; the mask drops it and leaves 0x00FF0A, the 24-bit form that
// the results of Rgb are compared with.
const QRgb kGreen = qRgb(0x00, 0xFF, 0x0A) & 0xFFFFFF;
const QRgb kPage = 0x8899AA;

class SkinLabelTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        // Without auto-fill a child widget would have no reliable page colour behind it, and the
        // kPage check in the text test depends on that colour.
        m_page.setAutoFillBackground(true);
        QPalette palette = m_page.palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kPage));
        m_page.setPalette(palette);
        m_page.resize(300, 200);
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }

    // Grabs the page and not the label, so parent pixels that show through are in the picture.
    // geometry() is relative to the parent, so this works for direct children of m_page; in the
    // result (0, 0) is the label's own corner.
    QImage Shot(QWidget* label) { return Grab(m_page).copy(label->geometry()); }

    // Green blocks along one row.
    static int Blocks(const QImage& image, int y) {
        int blocks = 0;
        bool inside = false;
        for (int x = 0; x < image.width(); ++x) {
            // A block is counted where green begins, so its width does not matter, but two blocks
            // without a gap between them would count as one.
            const bool green = Rgb(image, x, y) == kGreen;
            if (green && !inside) {
                ++blocks;
            }
            inside = green;
        }
        return blocks;
    }

    // Searches rows y0 up to but not including y1. The limit of 80 separates dark text from the
    // other colours here: the page has a grey value of 149 and the green blocks 129.
    static bool Inked(const QImage& image, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 80) {
                    return true;
                }
            }
        }
        return false;
    }

    QWidget m_page;
};

TEST_F(SkinLabelTest, ProgressBlocksAndText) {
    CSkinLabel bar(&m_page);
    bar.setGeometry(10, 10, 126, 20);
    bar.SetDisplayMode(2, CString(u"数据备份进度"));
    bar.show();
    struct Row {
        int percent;
        int blocks;
        const char16_t* text;
    };
    // One bar runs through all rows, so their order is part of the test: 40 must follow 100. The
    // counts above zero fit a pitch of 12 over the inner width of 120, rounded down, plus one: 50
    // percent gives 60 / 12 + 1 = 6, and 99 percent gives 9 + 1 = 10.
    const std::vector<Row> rows = {
        {50, 6, u"数据备份进度 50%"},
        {1, 1, u"数据备份进度 1%"},
        {99, 10, u"数据备份进度 99%"},
        {100, 10, u"完成 100%"},
        {40, 5, u"完成 40%"}, // once complete the caption stays "完成"
        {0, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        bar.SetProgress(row.percent);
        EXPECT_EQ(bar.GetProgress(), row.percent);
        const QImage image = Shot(&bar);
        EXPECT_EQ(Blocks(image, 2), row.blocks);
        if (row.text != nullptr) {
            EXPECT_EQ(bar.ProgressText(), CString(row.text));
        } else {
            // The empty white box: white inside, no text.
            EXPECT_EQ(Rgb(image, 63, 10), 0xFFFFFFu);
            EXPECT_FALSE(Inked(image, 3, 17));
        }
    }
    // Full: ten blocks of 10 with gaps of 2 from x 3; the eleventh would start at the
    // inner right edge and draws nothing.
    bar.SetProgress(100);
    const QImage full = Shot(&bar);
    EXPECT_EQ(Rgb(full, 3, 2), kGreen);
    // The tenth block starts at 3 + 9 * 12 = 111 and ends at 120; 121 and 122 are the gap, and 123
    // is where an eleventh would start.
    EXPECT_EQ(Rgb(full, 120, 2), kGreen);
    EXPECT_NE(Rgb(full, 121, 2), kGreen);
    EXPECT_NE(Rgb(full, 123, 2), kGreen);

    // Outside 0 to 100 nothing changes.
    bar.SetProgress(150);
    EXPECT_EQ(bar.GetProgress(), 100);
    bar.SetProgress(-1);
    EXPECT_EQ(bar.GetProgress(), 100);
}

TEST_F(SkinLabelTest, PercentTextWithoutCaptionAndWithoutPercent) {
    CSkinLabel bar(&m_page);
    bar.setGeometry(10, 10, 126, 20);
    bar.SetProgressMode(RGB(0x78, 0x78, 0x78)).SetShowPercent(TRUE);
    bar.SetProgress(50);
    // The space before the number stays although there is no caption. The bar is not shown in this
    // test, so the text must not depend on a paint.
    EXPECT_EQ(bar.ProgressText(), CString(u" 50%"));
    bar.SetShowPercent(FALSE);
    EXPECT_EQ(bar.ProgressText(), CString());
}

TEST_F(SkinLabelTest, TextModesOverTheParentsBackground) {
    const QString text = QStringLiteral("供应商欠款明细账 应付对账单 期初欠款 本期应付 本期已付");
    struct Row {
        const char* what;
        bool right;
        bool multi;
        bool inkTop;    // rows 0 to 6
        bool inkSecond; // a line below the centred one
    };
    const std::vector<Row> rows = {
        {"single line, centred, cut", false, false, false, false},
        {"right aligned, cut", true, false, false, false},
        {"multi-line wraps from the top", false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSkinLabel label(text, &m_page);
        label.setGeometry(10, 40, 90, 48);
        label.SetRightAlign(row.right);
        label.SetMultiLine(row.multi);
        label.show();
        const QImage image = Shot(&label);
        EXPECT_EQ(Inked(image, 0, 6), row.inkTop);
        // Proves that text was drawn at all; otherwise a blank label would satisfy the rows that
        // expect no ink.
        EXPECT_TRUE(Inked(image, 0, 48));
        // Below the band of a line centred in the label only further lines leave ink.
        const int belowCentredLine = 24 + FontLineHeight(label.font()) / 2 + 1;
        EXPECT_EQ(Inked(image, belowCentredLine, 48), row.inkSecond);
        // Where there is no text the parent shows through.
        EXPECT_EQ(Rgb(image, 1, 47), kPage);
    }
}

TEST_F(SkinLabelTest, FontsAndRedraw) {
    CSkinLabel label(QStringLiteral("金额"), &m_page);
    EXPECT_EQ(label.font().pixelSize(), 12);
    EXPECT_TRUE(label.SetFontSize(16, 8, TRUE));
    EXPECT_EQ(label.font().pixelSize(), 16);
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    QFont other(QStringLiteral("宋体"));
    other.setPixelSize(14);
    label.SetFont(&other);
    EXPECT_EQ(label.font().pixelSize(), 14);
    // A null font must be ignored and leave the 14 pixels set just before.
    label.SetFont(nullptr);
    EXPECT_EQ(label.font().pixelSize(), 14);
    label.setText(QStringLiteral("新金额"));
    label.RedrawInParent();
    EXPECT_EQ(label.text(), QStringLiteral("新金额"));
}

} // namespace
