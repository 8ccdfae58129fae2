#pragma once

// The item sync page (template 304): reads the shop's items on sale and in the warehouse
// into a grid of one row per item or SKU, lets the owner link the rows to local products
// (the link rules of CTBLinkGridModel) and writes all links in one pass. The read and the
// sync run on workers with their own connections; they touch no widget and report to the
// page by queued signals. A modal dialog of the hub.

#include "CString.h"
#include "TBClock.h"
#include "TBLinkGrid.h"
#include "TBLinkGridModel.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <memory>

class CGrapRadioBox;
class CPageContext;
class CPPToolTip;
class CProdSelectDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;
class CTBSyncDlg;
class CTBItemWorker;
class QLabel;

// Control ids of template 304.
constexpr int IDC_TBP_MAIN = 2328;
constexpr int IDC_TBP_CANCEL_READ = 2331;
constexpr int IDC_TBP_BACK = 2332;
constexpr int IDC_TBP_COPY = 2382;
constexpr int IDC_TBP_RECENT = 1469;
constexpr int IDC_TBP_ALL = 1633;
constexpr int IDC_TBP_RANGE = 2367;
constexpr int IDC_TBP_STATUS = 1539;
constexpr int IDC_TBP_MSG1 = 2541;
constexpr int IDC_TBP_MSG2 = 2542;
constexpr int IDC_TBP_MSG3 = 2543;
constexpr int IDC_TBP_GRID = 2330;
constexpr int IDC_TBP_SAVE = 2080;
constexpr int IDC_TBP_CLOSE_PAGE = 1890;
constexpr int IDC_TBP_CLOSE = 1503;

class CTBProdSyncDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 560;
    static constexpr int kEmptyRows = 17;
    static constexpr UINT_PTR kRadioTimer = 20;
    static constexpr UINT_PTR kIdleTimer = 10;
    // How long the page waits for a running worker when it is destroyed.
    static constexpr int kJoinMs = 3000;

    // Neither is owned; both outlive the page.
    CTBProdSyncDlg(CPageContext& main, CTBSyncDlg* hub, QWidget* parent = nullptr);
    ~CTBProdSyncDlg() override;

    void UpdateView();
    void StartRead();
    void StartSync();
    void EndWork();
    void OnMainAction();
    // Closes the page unless a worker runs.
    void reject() override;
    void OnCancelRead();
    void OnBack();
    void OnRangeRecent();
    void OnRangeAll();
    void OnCloseBox();
    void CopyUnlinkedDirect();
    void HighlightActiveRow();
    void ShowProductPicker(const CString& text);

    // For tests.
    int ViewState() const { return m_nViewState; }
    bool IsRunning() const { return m_bRunning; }
    CSpreadGrid* Grid() const { return m_grid; }
    QWidget* Control(int id) const;
    CString StatusText() const;
    CString LastSync() const { return m_strLastSync; }
    CString StartModified() const { return m_strStartModified; }
    CProdSelectDlg* Picker() const { return m_pProdSelect; }
    CPPToolTip* Balloon() const { return m_balloon; }
    int UnlinkedCount() const { return m_nUnlinked; }
    int FailedCount() const { return m_nFailed; }
    // Replaces the clock of the workers (not owned).
    void SetClock(ITBClock* clock) { m_pClock = clock; }

signals:
    // A worker has ended and the page has taken its last report.
    void WorkerFinished();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid as the link rules see it.
    class CGridAdapter : public ITBLinkGrid {
    public:
        explicit CGridAdapter(CTBProdSyncDlg& page) : m_page(page) {}
        int RowCount() const override;
        CString Text(int col, int row) const override;
        void SetText(int col, int row, const CString& text) override;

    private:
        CTBProdSyncDlg& m_page;
    };

    void OnInitDialog();
    void InitGrid();
    void SetColumnWidths();
    void ResetGrid();
    void Layout();
    void ConnectGrid();
    void SetRunning(bool running);
    // The busy flag of the main window with one compare-and-set; false while another holds it.
    bool TakeBusy();
    void ReleaseBusy();
    // Starts the read (1) or the sync (2) once the busy flag is ours.
    void RunWhenFree(int action);
    // The file of the account set, for the workers' own connections.
    CString DataPath() const;
    void StartWorker(CTBItemWorker* worker);
    void JoinWorker();
    // The wait cursor while a worker runs; held at most once.
    void SetWaitCursor(bool wait);
    void ShowBalloon(QWidget* at, const CString& text, int ms);

    void OnLeaveCell(int col, int row, int newCol, int newRow);
    void OnGridKeyPressed(int key, bool* handled);
    void OnGridKeyUp(int key, int col, int row, const QString& text);
    void OnGridClicked(int col, int row);
    void OnGridEnter();
    void MoveTo(const TBCell& cell);
    bool PickerVisible() const;
    void HidePicker();

    void OnReadRow(int row, const QStringList& cells);
    void OnWorkerStatus(const QString& text);
    void OnWorkerMessage(const QString& caption, const QString& text, int iconKind);
    void OnSyncRow(int row, const QString& code, const QString& name, const QString& state);
    void OnReadFinished(int onSale, int inStock, int unlinked, bool cancelled);
    void OnSyncFinished(int onSale, int inStock, int failed, bool cancelled);

    CPageContext& m_main;
    CTBSyncDlg* m_pHub; // not owned
    // Shared with the worker, which may outlive the page by a little.
    std::shared_ptr<CTBCancelEvent> m_cancel = std::make_shared<CTBCancelEvent>();
    ITBClock* m_pClock;
    QPointer<CTBItemWorker> m_pWorker; // runs until it ends; deletes itself
    CGridAdapter m_gridAdapter{*this};
    CTBLinkGridModel m_model;

    bool m_bRunning = false;
    bool m_bWaitCursor = false;
    bool m_bHoldsBusy = false;
    bool m_bWaitingForBusy = false;
    int m_nPendingAction = 0; // 1 read, 2 sync, while waiting for the busy flag
    int m_nRowCounter = 0;
    int m_nOnSale = 0;
    int m_nInStock = 0;
    int m_nFailed = 0;
    int m_nUnlinked = 0;
    CString m_strStartModified;
    CString m_strLastSync;
    int m_nViewState = 0;
    int m_nPrevActiveRow = 0;
    bool m_bFirstPaint = true;

    // Children of the page.
    CSkinBitmapButton* m_btnMain;
    CSkinBtn* m_lnkCancel;
    CSkinBtn* m_lnkBack;
    CSkinBtn* m_lnkCopy;
    CGrapRadioBox* m_radRecent;
    CGrapRadioBox* m_radAll;
    QLabel* m_lblRange;
    QLabel* m_lblStatus;
    QLabel* m_lblMsg1;
    QLabel* m_lblMsg2;
    QLabel* m_lblMsg3;
    CSpreadGrid* m_grid;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnClosePage;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
    CProdSelectDlg* m_pProdSelect = nullptr; // made on first use
    QImage m_background;
};
