// CCashJournalDlg: the look of the controls, the layout, visibility by rights and painting.

#include "CashJournalDlg.h"

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateTimeEdit>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
// The band that paintEvent draws here is 199 - 79 = 120 pixels high. LayoutPage starts the entry
// pane at 90 and ends it at 184 in modes 1 and 2 and at 194 in mode 3, so a change to the pane's
// rows has to stay within these two limits.
constexpr int kBandTop = 79;
constexpr int kBandBottom = 199;

// Sizes are cut off at 0 because those computed from the window, such as the chart's W - 25, go
// negative when it is small.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

// A button whose picture is smaller than its place: drawn at its own size, centred, it
// shows the picture once instead of stretched caps.
void PlaceAtPictureSize(QWidget* button, int left, int top, int width, int height,
                        const char16_t* picturePath) {
    // A 15 x 9 picture in a 25 x 24 slot at left 233 lands at 233 + 5 = 238 and 7 pixels below the
    // slot's top. A missing picture, or one at least as wide as the slot, leaves the button the
    // whole slot.
    const QImage* picture = CSkinImageCache::GetInstance()->GetBitmap(picturePath);
    if (picture == nullptr || picture->isNull() || width <= 0 || picture->width() >= width) {
        Place(button, left, top, width, height);
        return;
    }
    const int shownHeight = std::min(picture->height(), height);
    button->setGeometry(left + (width - picture->width()) / 2, top + (height - shownHeight) / 2,
                        picture->width(), shownHeight);
}

int ArrowWidth() {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    // The fallback of 25 equals the width of the arrow slots in the entry pane.
    return picture != nullptr && !picture->isNull() ? picture->width() : 25;
}

void PlaceArrow(QWidget* button, int left, int top, int width, int height) {
    PlaceAtPictureSize(button, left, top, width, height, u"\\Skin2\\droparrow_normal.bmp");
}

// Skin pictures by their path below the program folder.
CString Skin(const char16_t* path) {
    // No separator is added, so the relative path has to begin with its own backslash. The image
    // cache is given the relative path alone, without this prefix.
    return CSkinPaint::GetAppPath() + path;
}

void SetPictures(CSkinBtn* button, const char16_t* folder, const char16_t* stem) {
    const CString base = Skin(folder) + stem;
    button->SetBitmaps(base + u"_normal.bmp", base + u"_on.bmp", base + u"_press.bmp",
                       base + u"_disable.bmp");
}

void SetOnePicture(CSkinBtn* button, const char16_t* relative) {
    // One picture serves the four states, so the button looks the same in each of them.
    const CString path = Skin(relative);
    button->SetBitmaps(path, path, path, path);
}

} // namespace

// Works on controls that already exist, so it has to run after they are created; their positions
// are LayoutPage's part.
void CCashJournalDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    // The result is not kept: paintEvent asks the cache for this path again and checks it for null
    // itself.
    CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->SetBtnCursor(nullptr);
    }
    SetOnePicture(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SetOnePicture(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SetOnePicture(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    m_btnChartMode->SetBitmaps(Skin(u"\\Skin2\\chartmode\\chartmode_normal.bmp"),
                               Skin(u"\\Skin2\\chartmode\\chartmode_on.bmp"),
                               Skin(u"\\Skin2\\chartmode\\chartmode_press.bmp"),
                               Skin(u"\\Skin2\\chartmode\\chartmode_disable.bmp"));
    m_btnListMode->SetBitmaps(Skin(u"\\Skin2\\chartmode\\gridmode_normal.bmp"),
                              Skin(u"\\Skin2\\chartmode\\gridmode_on.bmp"),
                              Skin(u"\\Skin2\\chartmode\\gridmode_press.bmp"),
                              Skin(u"\\Skin2\\chartmode\\gridmode_disable.bmp"));
    for (CSkinBtn* arrow : {m_btnAccountFilter, m_btnPeriod, m_btnItem, m_btnPartner, m_btnAccount,
                            m_btnToAccount, m_btnFromAccount}) {
        SetPictures(arrow, u"\\Skin2\\", u"droparrow");
    }
    SetOnePicture(m_btnItemsIcon, u"\\Skin2\\FunIcon\\acctype_mini.bmp");
    SetOnePicture(m_btnReportIcon, u"\\Skin2\\FunIcon\\operationreport_mini.bmp");
    // These two act as halves of one button: LayoutPage sets them edge to edge, 60 and 40 pixels
    // wide.
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnOtherCaption->SetFontStyle(500, FALSE);
    m_btnOtherCaption->SetTextColors(0x797979, 0x797979);
    m_btnOtherCaption->SetTextLeftAlign(TRUE);
    m_btnOtherCaption->SetBtnCursor(nullptr);
    for (CSkinBtn* link : {m_btnItems, m_btnReport}) {
        link->SetTextLeftAlign(TRUE);
    }
    const QFont& font = SkinFontNormal();
    // The element type is spelled out because the members are of different classes, from which the
    // compiler could not deduce one.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_editAccountFilter, m_editPeriod, m_dtpFrom, m_dtpTo, m_dtpEntry, m_dtpEntryTime,
             m_editAmount, m_editItem, m_editPartner, m_editRemark, m_editAccount, m_editToAccount,
             m_editFromAccount, m_editTransferAmount, m_editTransferRemark}) {
        widget->setFont(font);
    }
    for (QDateTimeEdit* picker : {m_dtpFrom, m_dtpTo, m_dtpEntry, m_dtpEntryTime}) {
        picker->setStyleSheet(QStringLiteral("QDateTimeEdit { background: #FFFFFF; border: 1px "
                                             "solid #B2B2B2; padding: 0px 2px; }"));
    }
}

void CCashJournalDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    // A resize can arrive before the controls exist. The grid stands for the rest here, since
    // LayoutPage uses the others without a null check.
    if (m_pGrid != nullptr) {
        LayoutPage(m_bChartView ? 0 : 5);
        m_pGrid->update();
    }
}

// Works downwards from the window size, the rights, the entry mode and the view: the pane's bottom
// sets the grid's top, and the grid's bottom sets the place of the chart. A show of 5 gives the
// grid its height; another value collapses it to 0, which lets the chart move up. Visibility is
// settled at the end, so this has to run again after m_nEntryMode or m_bChartView changes.
void CCashJournalDlg::LayoutPage(int show) {
    const int W = width();
    const int H = height();
    const bool canEntry = m_context.CheckRight(u"0801");
    const bool canTransfer = m_context.CheckRight(u"0804");
    const bool canPrint = m_context.CheckRight(u"0803");
    const bool canDelete = m_context.CheckRight(u"0802");

    // Tool row 1: the title, then from the right the query button and the filters.
    Place(m_btnTitle, 15, 5, 128, 25);
    Place(m_btnQuery, W - 70, 5, 60, 24);
    // x is the right edge for the next control and moves left. At W = 1000 the query button starts
    // at 930, the end date covers 826 to 920, the start date 716 to 810 and, with a 25 pixel
    // arrow, the account filter 491 to 604.
    int x = W - 80;
    // The pickers are wider than the Windows ones: the date and the calendar arrow fit.
    // "至" keeps 2 px clear of either picker.
    Place(m_dtpTo, x - 94, 5, 94, 24);
    x -= 96;
    Place(m_lblTo, x - 12, 5, 12, 24);
    x -= 14;
    Place(m_dtpFrom, x - 94, 5, 94, 24);
    x -= 96;
    const int arrow = ArrowWidth();
    // The slot is exactly as wide as the picture, so PlaceAtPictureSize gives the arrow the full
    // 24 pixels of height; the 25 pixel slots of the pane centre a narrower picture instead.
    PlaceArrow(m_btnPeriod, x - arrow, 5, arrow, 24);
    x -= arrow + 1;
    Place(m_editPeriod, x - 48, 5, 48, 24);
    x -= 58;
    // The arrow's slot is its picture's width; squeezed it is no arrow.
    PlaceArrow(m_btnAccountFilter, x - arrow, 5, arrow, 24);
    x -= arrow + 1;
    Place(m_editAccountFilter, x - 113, 5, 113, 24);

    // Tool row 2.
    x = 10;
    const int rowTop = 44;
    const int rowHeight = 25;
    // A button without its right gets width 0 and leaves x alone, so the next one closes the gap.
    // With all rights the four buttons start at 10, 80, 150 and 240; without 0804 the export
    // button moves from 240 to 150.
    auto next = [&x, rowTop, rowHeight](QWidget* widget, int width, bool shown) {
        if (!shown) {
            Place(widget, x, rowTop, 0, rowHeight);
            return;
        }
        Place(widget, x, rowTop, width, rowHeight);
        x += width + 10;
    };
    next(m_btnIncome, 60, canEntry);
    next(m_btnExpense, 60, canEntry);
    next(m_btnTransfer, 80, canTransfer);
    next(m_btnExport, 60, canPrint);
    // Placed without the helper because no gap may come between the two. They depend on the same
    // right and so come and go together.
    Place(m_btnPrint, x, rowTop, canPrint ? 60 : 0, rowHeight);
    Place(m_btnPreview, x + 60, rowTop, canPrint ? 40 : 0, rowHeight);
    Place(m_btnListMode, W - 37, rowTop, 27, rowHeight);
    Place(m_btnChartMode, W - 65, rowTop, 28, rowHeight);
    Place(m_lblViewMode, W - 134, rowTop, 64, rowHeight);

    // The entry pane.
    int paneBottom = rowTop + rowHeight;
    const int paneTop = paneBottom + 21;
    // Outside modes 1, 2 and 3 paneBottom stays at 69 and the grid starts at 80, instead of at 195
    // or 205 below an open pane.
    if (m_nEntryMode == 1 || m_nEntryMode == 2) {
        const int row1 = paneTop;
        const int row2 = row1 + 24 + 11;
        const int row3 = row2 + 24 + 10;
        Place(m_lblEntryDate, 10, row1, 60, 24);
        Place(m_dtpEntry, 70, row1, 188, 24);
        Place(m_lblAmount, 273, row1, 60, 24);
        Place(m_editAmount, 333, row1, 188, 24);
        Place(m_lblItem, 10, row2, 60, 24);
        Place(m_editItem, 70, row2, 163, 24);
        PlaceArrow(m_btnItem, 233, row2, 25, 24);
        Place(m_lblPartner, 273, row2, 60, 24);
        Place(m_editPartner, 333, row2, 163, 24);
        PlaceArrow(m_btnPartner, 496, row2, 25, 24);
        Place(m_lblAccount, 536, row2, 60, 24);
        Place(m_editAccount, 596, row2, 163, 24);
        PlaceArrow(m_btnAccount, 759, row2, 25, 24);
        Place(m_lblRemark, 10, row3, 60, 25);
        Place(m_editRemark, 70, row3, 451, 25);
        Place(m_btnSave, 651, row3, 60, 25);
        Place(m_btnCancel, 726, row3, 60, 25);
        paneBottom = row3 + 25;
    } else if (m_nEntryMode == 3) {
        const int row1 = paneTop;
        const int row2 = row1 + 24 + 15;
        Place(m_lblTransferRemark, 10, row1, 60, 24);
        Place(m_editTransferRemark, 70, row1, 467, 24);
        Place(m_lblEntryDate, 552, row1, 60, 24);
        Place(m_dtpEntry, 612, row1, 171, 24);
        Place(m_lblFromAccount, 10, row2, 60, 25);
        Place(m_editFromAccount, 70, row2, 171, 25);
        PlaceArrow(m_btnFromAccount, 241, row2, 25, 25);
        Place(m_lblToAccount, 281, row2, 60, 25);
        Place(m_editToAccount, 341, row2, 171, 25);
        PlaceArrow(m_btnToAccount, 512, row2, 25, 25);
        Place(m_lblTransferAmount, 552, row2, 60, 25);
        Place(m_editTransferAmount, 612, row2, 171, 25);
        const int buttons = row2 + 25 + 15;
        // The cancel button ends at 612 + 36 + 75 + 60 = 783, flush with the amount field above
        // it, which ends at 612 + 171.
        Place(m_btnSave, 612 + 36, buttons, 60, 25);
        Place(m_btnCancel, 612 + 36 + 75, buttons, 60, 25);
        paneBottom = buttons + 25;
    }

    // The grid.
    const int gridTop = paneBottom + 11;
    // The count includes row 1, the one without a number.
    m_nVisibleRows = (H - 57 - gridTop - 52) / kRowHeight + 1;
    if (m_nEntryMode > 0) {
        --m_nVisibleRows;
    }
    // The floor of 8 comes first. Then a count above 15 that is still short of the used rows gets
    // one more: 16 visible with 40 used becomes 17, while 12 with 40 used stays 12.
    m_nVisibleRows = std::max(m_nVisibleRows, 8);
    if (m_nVisibleRows < m_nUsedRows && m_nVisibleRows > 15) {
        ++m_nVisibleRows;
    }
    // A short journal is padded with empty rows up to the visible count, and these are numbered
    // too.
    const int lastRow = std::max(m_nUsedRows, m_nVisibleRows);
    m_pGrid->SetMaxRows(lastRow);
    // Numbers start at row 2, which shows 1; row 1 keeps whatever it has.
    for (int row = 2; row <= lastRow; ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        m_pGrid->SetText(0, row, number);
    }
    // Two more pixels for the grid's frame, so that the rows shown need no scroll bar.
    const int gridHeight =
        show == 5 ? 2 * kHeaderHeight + kRowHeight * (m_nVisibleRows - 1) + 2 : 0;
    Place(m_pGrid, 0, gridTop, W, gridHeight);
    // A missing right turns a ratio into 0: one needs 0802, the other is kept by either 0801 or
    // 0804.
    CUtil::SetColWidthsByRatio(m_pGrid, W, 15, 0.06, 0.08, 0.11, 0.11, 0.11, 0.1, 0.1, 0.1, -1, 0,
                               0, 0, canDelete ? 0.06 : 0, canEntry || canTransfer ? 0.06 : 0, 0);
    m_pGrid->setVisible(show == 5);
    const int gridBottom = gridTop + gridHeight;
    // True when the used rows fit without scrolling. Then the three bar pieces cover the grid's
    // right 15 pixels, and raise() keeps them above the grid they overlap.
    const bool fits = m_nVisibleRows >= lastRow;
    Place(m_btnBarUp, W - 15, gridTop, 15, 18);
    Place(m_btnBarDown, W - 15, gridBottom - 18, 15, 18);
    Place(m_btnBar, W - 15, gridTop + 18, 15, std::max(0, gridHeight - 36));
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setVisible(show == 5 && fits);
        bar->raise();
    }

    // The bottom band and the caption under the grid.
    PlaceAtPictureSize(m_btnReportIcon, 10, H - 47, 35, 35,
                       u"\\Skin2\\FunIcon\\operationreport_mini.bmp");
    Place(m_btnReport, 46, H - 47, 80, 35);
    PlaceAtPictureSize(m_btnItemsIcon, 136, H - 47, 35, 35, u"\\Skin2\\FunIcon\\acctype_mini.bmp");
    Place(m_btnItems, 172, H - 47, 60, 35);
    Place(m_btnOtherCaption, W - 90, gridBottom + 10, 80, 24);

    // The chart view.
    const int radioTop = gridBottom + 6;
    Place(m_radPie, W - 65, radioTop, 65, 22);
    Place(m_radBar, W - 135, radioTop, 65, 22);
    m_radPie->setVisible(m_bChartView);
    m_radBar->setVisible(m_bChartView);
    Place(m_chart, 5, radioTop + 22 + 4, W - 25, H - 57 - (radioTop + 26));
    m_chart->setVisible(m_bChartView && m_nChartItems > 0);
    m_btnOtherCaption->setVisible(!m_bChartView);

    // The disabled button is that of the current view, so a click can only switch to the other
    // one.
    m_btnListMode->setEnabled(m_bChartView);
    m_btnChartMode->setEnabled(!m_bChartView);

    // Any layout, a resize included, takes the active cell back to row 2, the first numbered one.
    m_pGrid->SetActiveCell(1, 2);
    HighlightRow();
    ShowEntryControls(m_nEntryMode == 1 || m_nEntryMode == 2 ? 5 : 0);
    // Has to follow ShowEntryControls(0), which has just hidden the date and disabled the two
    // buttons that the transfer pane shares with the other one.
    if (m_nEntryMode == 3) {
        ShowTransferArea(TRUE);
        m_dtpEntry->show();
        m_lblEntryDate->show();
        m_btnSave->setEnabled(true);
        m_btnCancel->setEnabled(true);
    }
    update();
}

// Switches the pane of modes 1 and 2, shows the controls that need no right and hides the tool
// buttons whose right is missing. The right codes repeat those in LayoutPage, which sets the
// widths, so the two have to change together.
void CCashJournalDlg::ShowEntryControls(int show) {
    const bool shown = show == 5;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_dtpEntry, m_lblEntryDate, m_lblAmount, m_editAmount, m_lblItem, m_editItem,
             m_btnItem, m_lblPartner, m_editPartner, m_btnPartner, m_lblRemark, m_editRemark,
             m_lblAccount, m_editAccount, m_btnAccount, m_btnSave, m_btnCancel}) {
        widget->setVisible(shown);
    }
    m_btnSave->setEnabled(shown);
    m_btnCancel->setEnabled(shown);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_btnTitle, m_btnItemsIcon, m_btnItems, m_btnReportIcon, m_btnReport,
             m_editAccountFilter, m_btnAccountFilter, m_editPeriod, m_btnPeriod, m_dtpFrom, m_lblTo,
             m_dtpTo, m_btnQuery, m_btnChartMode, m_btnListMode, m_lblViewMode}) {
        widget->show();
    }
    const bool canEntry = m_context.CheckRight(u"0801");
    m_btnIncome->setVisible(canEntry);
    m_btnExpense->setVisible(canEntry);
    const bool canPrint = m_context.CheckRight(u"0803");
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    m_btnExport->setVisible(canPrint);
    m_btnTransfer->setVisible(m_context.CheckRight(u"0804"));
}

void CCashJournalDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    const int W = width();
    const int H = height();
    // White goes down first, so a picture that failed to load leaves a plain background.
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, W, kTitleHeight), kKey, 255,
                                          4);
    }
    // One picture serves twice. The upper band is painted in any mode; in the list view with the
    // pane closed the grid starts at 80 and lies over it. In the 55 pixel strip at the bottom, the
    // 35 pixel slots at H - 47 leave 8 pixels above and 12 below.
    const QImage* band = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\elseoprate.bmp");
    if (band != nullptr && !band->isNull()) {
        CCommonTool::DrawBitmapVert3Alpha(dc, *band, QRect(0, kBandTop, W, kBandBottom - kBandTop),
                                          kKey, 255, 4);
        CCommonTool::DrawBitmapAlpha(dc, *band, QRect(0, H - 55, W, 55), kKey, 255);
    }
}
