// The price look-up page: painting into one off-screen picture, the columns, the layout
// of the statics and the pager.

#include "PriceQueryDlg.h"

#include "ColorRef.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

constexpr int kPagerButtonWidth = 25;
constexpr int kPagerButtonHeight = 24;
constexpr int kPagerPitch = 30;

CString SkinPath(const char16_t* path) {
    return CSkinPaint::GetAppPath() + path;
}

} // namespace

// The one table of columns for captions, cell texts and painting, so a new column or another order
// is set here alone. With product codes shown, the name ends at x 365 and the later columns run
// from 365 to 735; without them the name starts at 10, ends at 355, and the rest sits 10 pixels
// further left.
std::vector<CPriceQueryDlg::Column> CPriceQueryDlg::Columns() const {
    std::vector<Column> columns;
    int x = 10;
    if (m_context.m_bProdCode) {
        columns.push_back({u"货品代码", 10, 110, false, PriceQueryRow::ProductCode});
        x = 120;
    }
    const int nameRight = m_context.m_bProdCode ? 365 : 355;
    columns.push_back({u"品名规格", x, nameRight, false, PriceQueryRow::ProductName});
    x = nameRight;
    columns.push_back({u"库存", x, x + 85, true, PriceQueryRow::CurStock});
    x += 85;
    columns.push_back({u"", x, x + 30, false, PriceQueryRow::UnitName});
    // The extra 5 pixels separate the unit from the purchase price column.
    x += 30 + 5;
    columns.push_back({u"进货价", x, x + 80, true, PriceQueryRow::InPrice});
    x += 80;
    columns.push_back({u"批发价", x, x + 85, true, PriceQueryRow::WholesalePrice});
    x += 85;
    columns.push_back({u"零售价", x, x + 85, true, PriceQueryRow::Price});
    return columns;
}

// PaintList and CellTexts both take their text from here, so the purchase price is masked in the
// same way on screen and in the returned texts. The right is passed in, which lets a caller look
// it up once for a whole page.
CString CPriceQueryDlg::CellText(const PriceQueryRow& row, const Column& column,
                                 bool showInPrice) const {
    if (column.field == PriceQueryRow::InPrice && !showInPrice) {
        return u"***";
    }
    return row[column.field];
}

std::vector<CString> CPriceQueryDlg::HeaderCaptions() const {
    std::vector<CString> captions;
    for (const Column& column : Columns()) {
        captions.push_back(column.caption);
    }
    return captions;
}

// A slot outside m_rows gives an empty vector. That includes the lower slots of a page that holds
// fewer rows than m_nPageSize.
std::vector<CString> CPriceQueryDlg::CellTexts(int slot) const {
    std::vector<CString> texts;
    if (slot < 0 || slot >= static_cast<int>(m_rows.size())) {
        return texts;
    }
    const bool showInPrice = m_context.CheckRight(u"0100");
    for (const Column& column : Columns()) {
        texts.push_back(CellText(m_rows[slot], column, showInPrice));
    }
    return texts;
}

QString CPriceQueryDlg::SummaryText() const {
    return m_staticSummary->text();
}

// Maps a point to a slot by its y alone. The limit is m_nPageSize, not the number of rows, so on a
// short page an empty slot can come back; compare the result with m_rows.size() before using it as
// an index.
int CPriceQueryDlg::HitTest(const QPoint& point) const {
    if (point.y() < kListTop) {
        return -1;
    }
    const int slot = (point.y() - kListTop) / kRowHeight;
    return slot < m_nPageSize ? slot : -1;
}

QRect CPriceQueryDlg::SlotRect(int slot) const {
    return QRect(0, kListTop + kRowHeight * slot, width(), kRowHeight);
}

// Draws title, list and summary into an image of the page's size and copies it to the screen in
// one step, so no half-painted state shows. Later parts cover earlier ones, so the order of the
// calls counts.
void CPriceQueryDlg::paintEvent(QPaintEvent* /*event*/) {
    QImage memory(size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole picture is filled before anything is drawn
    // on it.
    memory.fill(palette().color(QPalette::Base));
    QPainter dc(&memory);
    dc.setFont(SkinFontNormal());
    if (!m_bmpTitle.isNull()) {
        CSkinPaint::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), m_bmpTitle.height()),
                                         SKIN_KEY_COLOR, 255, 10);
    }
    // Without rows the header, stripes and lines are left out too, not just the cells.
    if (!m_rows.empty()) {
        PaintList(dc, m_context.CheckRight(u"0100"));
    }
    m_context.PaintControlText(&dc, this, m_staticSummary, &SkinFontNormal());
    // Ends painting on the image before the second painter reads from it.
    dc.end();
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

// Paints the header band, then slot by slot the background, the bottom line and the cells. The
// columns and the purchase price right are fetched once and hold for the whole pass.
void CPriceQueryDlg::PaintList(QPainter& dc, bool showInPrice) {
    const int width = this->width();
    const std::vector<Column> columns = Columns();
    dc.fillRect(QRect(0, kHeaderTop, width, kHeaderHeight), ToQColor(RGB(0xF3, 0xF3, 0xF3)));
    const QColor line = ToQColor(RGB(0xDC, 0xDC, 0xDC));
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    dc.setPen(Qt::black);
    for (const Column& column : columns) {
        // The unit column has no caption, so the header skips it while its cells are still drawn
        // below.
        if (column.caption.IsEmpty()) {
            continue;
        }
        // Captions start 2 pixels right of their column, at x 12 for the first.
        const QRect rect(column.left + 2, kHeaderTop, column.right - column.left, kHeaderHeight);
        dc.drawText(rect, flags | (column.alignRight ? Qt::AlignRight : Qt::AlignLeft),
                    QStringOf(column.caption));
    }
    dc.fillRect(QRect(0, kListTop - 1, width, 1), line);
    // Runs over the page size rather than the rows, so a short page keeps its stripes and lines
    // down to the last slot. The size check further down stops empty slots before m_rows is
    // indexed.
    for (int slot = 0; slot < m_nPageSize; ++slot) {
        const QRect rect = SlotRect(slot);
        // The selection is tested first, so a selected odd slot gets the selection colour instead
        // of the stripe.
        if (slot == m_nSelectedRow) {
            dc.fillRect(rect, ToQColor(kSelectedColor));
        } else if (slot % 2 == 1) {
            dc.fillRect(rect, ToQColor(0xFFFDFA));
        }
        // QRect::bottom() is the last pixel row inside the rectangle, so the line belongs to this
        // slot. The cells are one pixel lower in height than the slot to keep clear of it.
        dc.fillRect(QRect(0, rect.bottom(), width, 1), line);
        if (slot >= static_cast<int>(m_rows.size())) {
            continue;
        }
        dc.setPen(ToQColor(RGB(0x3C, 0x3C, 0x3C)));
        for (const Column& column : columns) {
            const QRect cell(column.left, rect.top(), column.right - column.left, kRowHeight - 1);
            // Text wider than its column is cut with an ellipsis at the right; otherwise it would
            // run into the next column.
            const QString text =
                dc.fontMetrics().elidedText(QStringOf(CellText(m_rows[slot], column, showInPrice)),
                                            Qt::ElideRight, cell.width());
            dc.drawText(cell, flags | (column.alignRight ? Qt::AlignRight : Qt::AlignLeft), text);
        }
    }
}

// A changed height can change how many rows fit. If rows are on screen the page is then queried
// again for the new size; an empty or hidden page just stores the number. Layout comes last, so it
// works with the new rows and page numbers.
void CPriceQueryDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    const int pageSize = PageSizeFor(height());
    if (pageSize != m_nPageSize && !m_rows.empty() && isVisible()) {
        m_nPageSize = pageSize;
        QueryPage();
        UpdatePager();
    }
    m_nPageSize = pageSize;
    LayoutControls();
    update();
}

void CPriceQueryDlg::LayoutControls() {
    const int width = this->width();
    m_staticSummary->setGeometry(10, 5, 650, 25);
    // The caption is rebuilt only when a search has rows; otherwise the label keeps its former
    // text.
    if (m_nSearched && !m_rows.empty()) {
        CString summary;
        if (!m_strKeyword.IsEmpty()) {
            summary.Format(u"\"%s\" 共搜到 %ld 条结果， 页数 %ld / %ld", m_strKeyword.GetString(),
                           m_lTotal, m_pager.page, m_pager.pageCount);
        } else {
            summary.Format(u"共搜到 %ld 条结果， 页数 %ld / %ld", m_lTotal, m_pager.page,
                           m_pager.pageCount);
        }
        m_staticSummary->setText(QStringOf(summary));
    }
    // The not-found block: centred from y 224 down, the icon to its left.
    const int blockWidth = 420;
    // Only the text block is centred, the icon hangs outside it: at width 1000 the texts start at
    // 290 and the icon at 250.
    const int left = (width - blockWidth) / 2;
    m_btnInfo->setGeometry(left - 40, 224, 32, 32);
    m_staticNotFound1->setGeometry(left, 224, blockWidth, 25);
    m_staticNotFound2->setGeometry(left, 254, blockWidth, 25);
    m_staticNotFound3->setGeometry(left, 279, blockWidth, 25);
    UpdatePager();
    if (m_btnModify->isVisible() && m_nSelectedRow >= 0) {
        ShowModifyButton(m_nSelectedRow);
    }
}

// Sets which pager buttons show, labels them and collects the shown ones from left to right, then
// places that group side by side. Since hidden buttons are not collected, they leave no gap.
void CPriceQueryDlg::UpdatePager() {
    const bool hasRows = !m_rows.empty();
    // Has to precede the visibility tests, as IsNextVisible compares block with blockCount.
    m_pager.UpdateBlockCount();
    std::vector<CSkinBtn*> visible;
    m_btnPrev->setVisible(m_pager.IsPrevVisible(hasRows));
    // isVisibleTo(this) tells whether the button would show along with the page. isVisible() would
    // be false while the page itself is hidden, and the button would then be missing from the
    // layout.
    if (m_btnPrev->isVisibleTo(this)) {
        visible.push_back(m_btnPrev);
    }
    // This is 0 when no position shows the current page, and then no button is marked.
    const int current = m_pager.CurrentPosition();
    for (int i = 0; i < PriceQueryPager::kPositions; ++i) {
        CSkinBtn* button = m_btnPages[i];
        const int position = i + 1;
        const bool shown = m_pager.IsPositionVisible(position, hasRows);
        button->setVisible(shown);
        if (!shown) {
            continue;
        }
        button->setText(QString::number(m_pager.PositionPage(position)));
        // The current page uses one picture for all four states, so it looks the same under the
        // mouse or when pressed. The other branch must set all four again, because a button that
        // was current before still carries that picture.
        if (position == current) {
            button->SetBitmaps(SkinPath(u"\\Skin2\\page_on.bmp"), SkinPath(u"\\Skin2\\page_on.bmp"),
                               SkinPath(u"\\Skin2\\page_on.bmp"),
                               SkinPath(u"\\Skin2\\page_on.bmp"));
        } else {
            button->SetBitmaps(SkinPath(u"\\Skin2\\page_normal.bmp"),
                               SkinPath(u"\\Skin2\\page_on.bmp"), SkinPath(u"\\Skin2\\page_on.bmp"),
                               SkinPath(u"\\Skin2\\page_normal.bmp"));
        }
        button->setProperty("current", position == current);
        button->update();
        visible.push_back(button);
    }
    m_btnNext->setVisible(m_pager.IsNextVisible(hasRows));
    if (m_btnNext->isVisibleTo(this)) {
        visible.push_back(m_btnNext);
    }
    const int count = static_cast<int>(visible.size());
    // The start moves left by one pitch for each pair of buttons, and an even count gets half a
    // pitch back. At width 1000, 11 buttons start at 326 and 12 at 311; both groups have their
    // middle at 488.5, so the pager does not jump when a button comes or goes.
    int x = width() / 2 - 24 - kPagerPitch * (count / 2) + (count % 2 == 0 ? 15 : 0);
    const int top = height() - 32;
    for (CSkinBtn* button : visible) {
        button->setGeometry(x, top, kPagerButtonWidth, kPagerButtonHeight);
        x += kPagerPitch;
    }
}
