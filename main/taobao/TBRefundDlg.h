#pragma once

// "淘宝退款单信息" (template 308): the shop's completed refunds with goods returned, four grid
// rows a refund, read page by page on a worker that stores each refund with its own
// connection and hands it over by queued signals; the quantity taken back can be corrected
// and each refund, or all at once, turned into a sales return. A modal dialog of the hub.

#include "CString.h"
#include "TBClock.h"
#include "TBRefundWorker.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <memory>

class CPageContext;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;
class CTBSyncDlg;
class QLabel;

// Control ids of template 308.
constexpr int IDC_TBR_GRID = 2357;
constexpr int IDC_TBR_READ = 2540;
constexpr int IDC_TBR_CANCEL_READ = 2331;
constexpr int IDC_TBR_MSG1 = 2541;
constexpr int IDC_TBR_MSG2 = 2542;
constexpr int IDC_TBR_LAST_SYNC = 2329;
constexpr int IDC_TBR_BATCH = 1530;
constexpr int IDC_TBR_CLOSE_PAGE = 1890;
constexpr int IDC_TBR_CLOSE = 1503;

class CTBRefundDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    enum Column {
        ColNumber = 0,
        ColNumIid = 1,
        ColTitle = 2,
        ColPrice = 3,
        ColQuantity = 4,
        ColAmount = 5,
        ColRefunded = 6,
        ColAction = 7,
        ColRefundID = 8,
    };
    static constexpr int kLastCol = ColRefundID;
    static constexpr int kInitialRows = 19;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 92;
    static constexpr int kWidth = 822;
    static constexpr int kHeight = 614;
    static constexpr int kBalloonMs = 3000;
    // How long closing waits for a running worker; its request ends by its own time-out.
    static constexpr int kJoinMs = 3000;

    // Neither is owned; both outlive the dialog.
    CTBRefundDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent = nullptr);
    ~CTBRefundDlg() override;

    int DoModal() { return exec(); }

    void OnBtnReadRefunds();
    void OnBtnCancelRead();
    // 批量退货: every listed refund from the bottom up.
    void CreateRefundBill();
    // 退货 of the block whose first row is `row`.
    void OnGridButtonClicked(int col, int row);
    // Converts the refund of item row `row`; error holds the reason of a failure (empty
    // when the quantity was refused).
    bool CreateOneRefundBill(int row, CString& error);
    void HighlightActiveRow();
    void ParkActiveCell();
    // The cell (col, row) is being left; *stay keeps the active cell there.
    void OnGridLeaveCell(int col, int row, bool* stay);
    // Closing ends a running reading first.
    void reject() override;

    // For tests.
    CSpreadGrid* Grid() const { return m_grid; }
    QWidget* Control(int id) const;
    CString Msg1Text() const;
    CString LastSyncText() const;
    CPPToolTip* Balloon() const { return m_balloon; }
    bool IsReading() const { return m_bReading; }
    int HighlightedRow() const { return m_nHighlightRow; }
    int Blocks() const { return m_nBlockIndex - 1; }
    CTBRefundWorker* Worker() const { return m_pWorker.data(); }
    // Replaces the clock of the worker (not owned).
    void SetClock(ITBClock* clock) { m_pClock = clock; }

signals:
    // The reading has ended and the dialog has taken its last report.
    void ReadingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void InitGridHeader();
    void InitGridCellTypes();
    void ClearGrid();
    void SetColumnWidths();
    // The width of the grid's frame on each side.
    int GridFrame() const;
    void Layout();
    void ShowLastSync(const CString& time);
    // The colours a row has without the highlight: those of its block, else the plain ones.
    void PaintRowColours(int row);
    QPoint CellPoint(int col, int row, int dx, int dy) const;
    void ShowBalloon(const CString& text, const QPoint& screenPoint);
    void MarkConverted(int itemRow);
    CString DataPath() const;
    void JoinWorker();

    // The worker's reports, queued on the UI thread.
    void AddRefundToGrid(int block, const QStringList& record);
    void OnWorkerStatus(const QString& text);
    void OnWorkerMessage(const QString& caption, const QString& text, int iconKind);
    void OnBatchEnabled(bool enabled);
    void OnReadFinished(int stored, bool completed, bool failed, const QString& summary);

    CPageContext& m_context;
    CTBSyncDlg* m_pHub; // not owned
    // Shared with the worker, which may outlive the dialog by a little.
    std::shared_ptr<CTBCancelEvent> m_cancel = std::make_shared<CTBCancelEvent>();
    ITBClock* m_pClock;
    QPointer<CTBRefundWorker> m_pWorker; // deletes itself when it ends

    // Reading state; the UI thread's own.
    bool m_bReading = false;
    bool m_bCompleted = true;
    int m_nStored = 0;
    int m_nBlockIndex = 1;
    int m_nHighlightRow = 1;
    CString m_strLastSync;

    CSpreadGrid* m_grid;
    CSkinBitmapButton* m_btnRead;
    CSkinBtn* m_lnkCancel;
    QLabel* m_lblMsg1;
    QLabel* m_lblMsg2;
    CSkinBtn* m_lblLastSync;
    CSkinBitmapButton* m_btnBatch;
    CSkinBitmapButton* m_btnClosePage;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
    QImage m_background;
};
