// CTBProdSyncDlg: the read and the sync on their workers, the busy flag and cancelling.

#include "TBProdSyncDlg.h"

#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "TBItemReader.h"
#include "TBItemRequests.h"
#include "TBItemSync.h"
#include "TBItemWorker.h"
#include "TBSyncDlg.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <sqlite3.h>

namespace {

constexpr const char16_t* kReadText = u"读取信息";

// The reader's reports as the worker's queued signals.
class CWorkerSink : public ITBItemReaderSink {
public:
    explicit CWorkerSink(CTBItemWorker& worker) : m_worker(worker) {}
    void OnStatus(const CString& text) override { emit m_worker.statusText(QStringOf(text)); }
    void OnMessage(const CString& caption, const CString& text, int iconKind) override {
        emit m_worker.message(QStringOf(caption), QStringOf(text), iconKind);
    }
    void OnRow(int row, const CTBGridRows::Row& cells) override {
        QStringList texts;
        for (const CString& text : cells) {
            texts << QStringOf(text);
        }
        emit m_worker.rowRead(row, texts);
    }

private:
    CTBItemWorker& m_worker;
};

// The worker's own connection to the account set, waiting on a lock rather than failing.
bool OpenOwnConnection(CppSQLite3DB& db, const CString& path, CTBItemWorker& worker) {
    try {
        db.open(path);
        db.setBusyTimeout(CppSQLite3DB::DefaultBusyTimeoutMs);
        return true;
    } catch (const CppSQLite3Exception& e) {
        emit worker.message(QStringLiteral("Lumaro"), QStringOf(CString(e.errorMessage())),
                            MSGBOX_ICON_WARNING);
        return false;
    }
}

} // namespace

bool CTBProdSyncDlg::TakeBusy() {
    if (m_bHoldsBusy) {
        return true;
    }
    bool expected = false;
    if (m_main.m_bBusy.compare_exchange_strong(expected, true)) {
        m_bHoldsBusy = true;
    }
    return m_bHoldsBusy;
}

void CTBProdSyncDlg::ReleaseBusy() {
    if (m_bHoldsBusy) {
        m_bHoldsBusy = false;
        m_main.m_bBusy.store(false);
    }
}

void CTBProdSyncDlg::SetRunning(bool running) {
    m_bRunning = running;
    m_model.SetRunning(running);
    // No cell is edited while a worker runs.
    m_grid->SetEditMode(false);
    m_grid->SetOperationMode(running ? CSpreadGrid::OperationReadOnly
                                     : CSpreadGrid::OperationNormal);
}

void CTBProdSyncDlg::RunWhenFree(int action) {
    if (m_bRunning) {
        m_bWaitingForBusy = false;
        return;
    }
    if (!TakeBusy()) {
        // Another holder has the flag: look again shortly, the event loop running meanwhile.
        m_bWaitingForBusy = true;
        QTimer::singleShot(20, this, [this, action] { RunWhenFree(action); });
        return;
    }
    m_bWaitingForBusy = false;
    if (action == 1) {
        StartRead();
    } else {
        StartSync();
    }
}

void CTBProdSyncDlg::OnMainAction() {
    if (m_bRunning || m_bWaitingForBusy) {
        return;
    }
    RunWhenFree(CStringOf(m_btnMain->text()) == kReadText ? 1 : 2);
}

CString CTBProdSyncDlg::DataPath() const {
    const char* file =
        m_main.m_db.isOpen() ? sqlite3_db_filename(m_main.m_db.handle(), "main") : nullptr;
    return file != nullptr ? CString::FromUtf8(file) : CString();
}

void CTBProdSyncDlg::StartRead() {
    if (m_bRunning) {
        return;
    }
    if (!TakeBusy()) {
        RunWhenFree(1);
        return;
    }
    m_cancel->Reset();
    // The login is checked here, before anything of the last read is cleared.
    if (m_pHub != nullptr &&
        !m_pHub->CheckSessionOrRelogin(this, u"Lumaro",
                                       u"很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录!")) {
        ReleaseBusy();
        EndWork();
        if (m_pHub->LastReloginConfirmed()) {
            QDialog::reject();
        }
        return;
    }
    const CString account = m_pHub != nullptr ? m_pHub->Account() : CString();
    m_nRowCounter = m_nOnSale = m_nInStock = m_nFailed = m_nUnlinked = 0;
    HidePicker();
    ResetGrid();
    m_lnkCopy->setEnabled(false);
    m_btnSave->setEnabled(false);
    m_btnClosePage->setEnabled(false);
    m_balloon->HideHint();
    SetRunning(true);
    m_lnkCancel->setEnabled(true);
    m_btnMain->setEnabled(false);
    m_nViewState = 2;
    UpdateView();

    const std::shared_ptr<CTBCancelEvent> cancel = m_cancel;
    ITBClock* clock = m_pClock;
    const CString path = DataPath();
    const CString start = m_strStartModified;
    auto* worker = new CTBItemWorker(
        [=](CTBItemWorker& self) {
            CppSQLite3DB db;
            if (!OpenOwnConnection(db, path, self)) {
                emit self.readFinished(0, 0, 0, false);
                return;
            }
            CWorkerSink sink(self);
            CTBItemReader reader(
                db, *cancel, *clock, sink,
                [=](const CString& status, int page, bool forLog) {
                    return TBItemPageUrl(account, status, page, CTBItemReader::kPageSize, start,
                                         forLog);
                },
                [](const CString& url) { return CCommonTool::HttpPostAndRespone(url, FALSE); });
            const TBReadCounts counts = reader.Read();
            emit self.readFinished(counts.onSale, counts.inStock, counts.unlinked,
                                   counts.cancelled);
        },
        [](CTBItemWorker& self) { emit self.readFinished(0, 0, 0, true); });
    connect(worker, &CTBItemWorker::rowRead, this, &CTBProdSyncDlg::OnReadRow);
    connect(worker, &CTBItemWorker::readFinished, this, &CTBProdSyncDlg::OnReadFinished);
    StartWorker(worker);
}

void CTBProdSyncDlg::StartSync() {
    if (m_bRunning) {
        return;
    }
    if (!TakeBusy()) {
        RunWhenFree(2);
        return;
    }
    m_cancel->Reset();
    m_nRowCounter = m_nOnSale = m_nInStock = m_nFailed = 0;
    HidePicker();
    m_grid->SetEditMode(false);
    SetRunning(true);
    m_lnkCopy->setEnabled(false);
    m_btnMain->setEnabled(false);
    m_btnSave->setEnabled(false);
    m_btnClosePage->setEnabled(false);
    m_balloon->HideHint();
    m_lnkCancel->setEnabled(true);
    m_nViewState = 5;
    UpdateView();

    // The worker links a copy of the rows as they are now.
    auto rows = std::make_shared<CTBGridRows>(m_gridAdapter);
    const std::shared_ptr<CTBCancelEvent> cancel = m_cancel;
    ITBClock* clock = m_pClock;
    const CString path = DataPath();
    auto* worker = new CTBItemWorker(
        [=](CTBItemWorker& self) {
            CppSQLite3DB db;
            if (!OpenOwnConnection(db, path, self)) {
                emit self.syncFinished(0, 0, 0, true);
                return;
            }
            CTBItemSync sync(db, *rows, *cancel, *clock);
            sync.onRowStart = [&self](int row) {
                CString text;
                text.Format(u"正在处理第%d行商品信息...", row);
                emit self.statusText(QStringOf(text));
            };
            sync.onRowChanged = [&self, &rows](int row) {
                emit self.rowSynced(row, QStringOf(rows->Text(TBColCode, row)),
                                    QStringOf(rows->Text(TBColName, row)),
                                    QStringOf(rows->Text(TBColSync, row)));
            };
            const TBSyncCounts counts = sync.Run();
            // The time moves on only after every row went through without a failure, so that
            // the next read of recent changes still brings the items that failed.
            if (!counts.cancelled && counts.failed == 0) {
                try {
                    CSysBLL sysBll;
                    sysBll.UpdateSysSetting(db, u"TBProdLastUpdate", sysBll.GetTimeNowLong());
                } catch (const CppSQLite3Exception& e) {
                    emit self.message(QStringLiteral("Lumaro"),
                                      QStringOf(CString(e.errorMessage())), MSGBOX_ICON_WARNING);
                }
            }
            emit self.syncFinished(counts.onSale, counts.inStock, counts.failed, counts.cancelled);
        },
        [](CTBItemWorker& self) { emit self.syncFinished(0, 0, 0, true); });
    connect(worker, &CTBItemWorker::rowSynced, this, &CTBProdSyncDlg::OnSyncRow);
    connect(worker, &CTBItemWorker::syncFinished, this, &CTBProdSyncDlg::OnSyncFinished);
    StartWorker(worker);
}

void CTBProdSyncDlg::StartWorker(CTBItemWorker* worker) {
    connect(worker, &CTBItemWorker::statusText, this, &CTBProdSyncDlg::OnWorkerStatus);
    connect(worker, &CTBItemWorker::message, this, &CTBProdSyncDlg::OnWorkerMessage);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_pWorker = worker;
    SetWaitCursor(true);
    worker->start();
}

void CTBProdSyncDlg::SetWaitCursor(bool wait) {
    if (wait == m_bWaitCursor) {
        return;
    }
    m_bWaitCursor = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void CTBProdSyncDlg::JoinWorker() {
    CTBItemWorker* worker = m_pWorker.data();
    if (worker == nullptr) {
        return;
    }
    m_cancel->Set();
    disconnect(worker, nullptr, this, nullptr);
    // Every request has its time-out; a worker still waiting on one after the bound ends by
    // itself later and deletes itself, holding nothing of the page.
    worker->wait(kJoinMs);
    m_pWorker = nullptr;
    SetWaitCursor(false);
}

void CTBProdSyncDlg::EndWork() {
    SetWaitCursor(false);
    SetRunning(false);
    m_pWorker = nullptr;
    ReleaseBusy();
    m_btnMain->setEnabled(true);
    m_lnkCopy->setEnabled(true);
    m_btnSave->setEnabled(true);
    m_btnClosePage->setEnabled(true);
    m_lnkCancel->setEnabled(false);
    m_balloon->HideHint();
}

void CTBProdSyncDlg::OnCancelRead() {
    if (!m_bRunning) {
        return;
    }
    const int answer = ShowMsgBox(u"Lumaro", u"正在读取淘宝网店中的数据，是否确认需求读取操作?",
                                  MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this);
    if (answer == MSGBOX_RESULT_OK && m_bRunning) {
        m_cancel->Set();
        m_lnkCancel->setEnabled(false);
        m_lblStatus->setText(QStringLiteral("正在取消读取数据，请稍后..."));
    }
}

void CTBProdSyncDlg::OnWorkerStatus(const QString& text) {
    m_lblStatus->setText(text);
    m_lblStatus->show();
}

void CTBProdSyncDlg::OnWorkerMessage(const QString& caption, const QString& text, int iconKind) {
    // The box takes the ordinary cursor over the wait cursor of the reading.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    ShowMsgBox(CStringOf(caption), CStringOf(text), iconKind, MSGBOX_BUTTONS_OK, this);
    QApplication::restoreOverrideCursor();
}

void CTBProdSyncDlg::OnReadRow(int row, const QStringList& cells) {
    if (row > m_grid->GetMaxRows()) {
        m_grid->SetMaxRows(row);
        m_grid->SetRowHeight(row, 23);
    }
    for (int col = TBColNumIid; col < TBItemColCount && col < cells.size(); ++col) {
        if (col != TBColPicker) {
            m_grid->SetText(col, row, cells.at(col));
        }
    }
    m_nRowCounter = row;
}

void CTBProdSyncDlg::OnReadFinished(int onSale, int inStock, int unlinked, bool /*cancelled*/) {
    m_nOnSale = onSale;
    m_nInStock = inStock;
    m_nUnlinked = unlinked;
    m_nViewState = 3;
    UpdateView();
    EndWork();
    if (m_nUnlinked > 0) {
        ShowBalloon(m_btnMain, u"点击按钮将淘宝商品信息同步至数据库", 3000);
    }
    emit WorkerFinished();
}

void CTBProdSyncDlg::OnSyncRow(int row, const QString& code, const QString& name,
                               const QString& state) {
    if (row < 1 || row > m_grid->GetMaxRows()) {
        return;
    }
    m_grid->SetText(TBColCode, row, code);
    m_grid->SetText(TBColName, row, name);
    m_grid->SetText(TBColSync, row, state);
    const CString accepted = CStringOf(code) + CStringOf(name);
    if (!state.isEmpty()) {
        m_grid->SetText(TBColValue, row, accepted);
    }
}

void CTBProdSyncDlg::OnSyncFinished(int onSale, int inStock, int failed, bool cancelled) {
    m_nOnSale = onSale;
    m_nInStock = inStock;
    m_nFailed = failed;
    TBSyncCounts counts;
    counts.onSale = onSale;
    counts.inStock = inStock;
    counts.failed = failed;
    counts.cancelled = cancelled;
    m_strLastSync = m_main.m_sysBll.GetSysSettingForCString(m_main.m_db, u"TBProdLastUpdate", u"");
    m_lblStatus->setText(QStringOf(TBSyncSummary(counts)));
    m_lnkBack->setText(QStringLiteral("返回"));
    // The reload takes the busy flag itself.
    ReleaseBusy();
    m_main.ReloadProdListCache(1);
    m_nViewState = 6;
    UpdateView();
    EndWork();
    emit WorkerFinished();
}
