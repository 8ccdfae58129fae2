// CTBRefundDlg: the reading on its worker, cancelling it, and refunds into sales returns.

#include "TBRefundDlg.h"

#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "SuperLog.h"
#include "TBRefundBill.h"
#include "TBRefundWorker.h"
#include "TBSyncDlg.h"
#include "Util.h"

#include <QApplication>
#include <QLabel>

#include <sqlite3.h>

#include <vector>

namespace {

// The item row of the first refund block.
constexpr int kFirstItemRow = 4;
constexpr const char16_t* kLapsedSession =
    u"很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!";

void LogConversionError(const CppSQLite3Exception& e) {
    CString text;
    text.Format(u"CreateRefundBill 异常:%s", CString(e.errorMessage()));
    CSuperLog::WriteLog(text, enLogLevelInfo, true);
}

} // namespace

CString CTBRefundDlg::DataPath() const {
    const char* file =
        m_context.m_db.isOpen() ? sqlite3_db_filename(m_context.m_db.handle(), "main") : nullptr;
    return file != nullptr ? CString::FromUtf8(file) : CString();
}

void CTBRefundDlg::OnBtnReadRefunds() {
    if (m_bReading || m_pHub == nullptr) {
        return;
    }
    // The login is checked here, before the worker starts and before the grid is cleared.
    if (!m_pHub->CheckSessionOrRelogin(this, u"Qutavo", kLapsedSession)) {
        if (m_pHub->LastReloginConfirmed()) {
            reject();
        }
        return;
    }
    const CString account = m_pHub->Account();
    m_grid->update();
    m_btnRead->setEnabled(false);
    m_lnkCancel->setEnabled(true);
    m_lblMsg1->setText(QStringLiteral("正在读取数据，请稍后..."));
    m_lblMsg1->show();
    m_lblMsg2->show();
    m_lnkCancel->show();
    m_cancel->Reset();
    m_nStored = 0;
    m_bCompleted = true;
    m_balloon->HideHint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearGrid();
    m_bReading = true;

    auto* worker = new CTBRefundWorker(DataPath(), account, m_cancel, *m_pClock);
    connect(worker, &CTBRefundWorker::statusText, this, &CTBRefundDlg::OnWorkerStatus);
    connect(worker, &CTBRefundWorker::message, this, &CTBRefundDlg::OnWorkerMessage);
    connect(worker, &CTBRefundWorker::refundRead, this, &CTBRefundDlg::AddRefundToGrid);
    connect(worker, &CTBRefundWorker::batchEnabled, this, &CTBRefundDlg::OnBatchEnabled);
    connect(worker, &CTBRefundWorker::readFinished, this, &CTBRefundDlg::OnReadFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_pWorker = worker;
    worker->start();
}

void CTBRefundDlg::OnBtnCancelRead() {
    if (!m_bReading) {
        return;
    }
    const int answer = ShowMsgBox(u"提示信息", u"正在读取淘宝网店中的数据，是否确认需求读取操作?",
                                  MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this);
    if (answer != MSGBOX_RESULT_OK) {
        return;
    }
    m_cancel->Set();
    m_lnkCancel->setEnabled(false);
    if (m_bReading) {
        m_lblMsg1->setText(QStringLiteral("正在取消读取数据，请稍后..."));
    }
}

void CTBRefundDlg::OnWorkerStatus(const QString& text) {
    m_lblMsg1->setText(text);
    m_lblMsg1->show();
}

void CTBRefundDlg::OnWorkerMessage(const QString& caption, const QString& text, int iconKind) {
    // The box takes the ordinary cursor over the wait cursor of the reading.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    ShowMsgBox(CStringOf(caption), CStringOf(text), iconKind, MSGBOX_BUTTONS_OK, this);
    QApplication::restoreOverrideCursor();
}

void CTBRefundDlg::OnBatchEnabled(bool enabled) {
    m_btnBatch->setEnabled(enabled);
}

void CTBRefundDlg::OnReadFinished(int stored, bool completed, bool failed, const QString& summary) {
    m_bReading = false;
    m_pWorker = nullptr;
    m_nStored = stored;
    m_bCompleted = completed;
    QApplication::restoreOverrideCursor();
    m_btnRead->setEnabled(true);
    m_lnkCancel->setEnabled(false);
    m_lnkCancel->hide();
    m_lblMsg2->hide();
    if (failed) {
        // The failure was told in its message; the status line no longer says "reading".
        m_lblMsg1->hide();
        emit ReadingFinished();
        return;
    }
    m_lblMsg1->setText(summary);
    m_lblMsg1->show();
    if (m_nStored > 0) {
        // At the quantity of the first refund, the cell to change (row 1 is its header row,
        // whose text spans the quantity column).
        m_grid->ShowCell(ColQuantity, kFirstItemRow);
        const QRect cell = m_grid->GetCellRect(ColQuantity, kFirstItemRow);
        const QPoint at = cell.isValid() ? cell.center() : m_grid->rect().center();
        ShowBalloon(u"请修改退货数量！", m_grid->mapToGlobal(at));
    }
    const int blocks = m_nBlockIndex - 1;
    if (blocks > 1) {
        for (int row = 4 * blocks + 1, number = blocks + 1; row <= m_grid->GetMaxRows();
             ++row, ++number) {
            CString text;
            text.Format(u"%d", number);
            m_grid->SetText(ColNumber, row, text);
        }
        m_grid->SetActiveCell(ColQuantity, blocks);
    }
    emit ReadingFinished();
}

bool CTBRefundDlg::CreateOneRefundBill(int row, CString& error) {
    TBRefundInput input;
    input.refundID = CUtil::GetCellText(m_grid, ColRefundID, row);
    input.price = CUtil::GetCellText(m_grid, ColPrice, row);
    input.quantity = CUtil::GetCellText(m_grid, ColQuantity, row);
    input.refundAmount = CUtil::GetCellText(m_grid, ColRefunded, row);
    const TBRefundPlaces places{m_context.m_nPriceDecimal, m_context.m_nCountDecimal,
                                m_context.m_nMoneyDecimal};
    const TBRefundResult result =
        TBCreateRefundBill(m_context.m_db, input, places, m_context.m_strUserName);
    switch (result.outcome) {
    case TBRefundResult::QuantityRefused:
        m_grid->SetActiveCell(ColQuantity, row);
        ShowBalloon(u"请输入大于1的数值！", CellPoint(ColQuantity, row, 5, -5));
        error.Empty();
        return false;
    case TBRefundResult::Failed:
        error = result.error;
        return false;
    case TBRefundResult::Converted:
    case TBRefundResult::ConvertedBefore:
        break;
    }
    error.Empty();
    return true;
}

void CTBRefundDlg::OnGridButtonClicked(int col, int row) {
    if (col != ColAction || row < 1) {
        return;
    }
    const int item = row + 3;
    if (item > m_grid->GetMaxRows() || CUtil::GetCellText(m_grid, ColRefundID, item).IsEmpty()) {
        return;
    }
    double quantity = 0;
    if (!m_grid->GetFloat(ColQuantity, item, &quantity) || quantity < 0.1) {
        m_grid->SetActiveCell(ColQuantity, item);
        ShowBalloon(u"请输入大于1的数值！", CellPoint(ColQuantity, item, 5, -5));
        return;
    }
    CString error;
    bool converted = false;
    try {
        converted = CreateOneRefundBill(item, error);
    } catch (const CppSQLite3Exception& e) {
        // As in the batch: logged, and the block shows it; the program goes on.
        LogConversionError(e);
        error = e.errorMessage();
        converted = false;
    }
    if (!converted) {
        m_grid->SetText(ColAction, row, CString(u"错误:") + error);
        return;
    }
    MarkConverted(item);
    m_context.NotifyFiguresChanged(CPageContext::FiguresAll);
    CString text;
    text.Format(u"操作成功，该单已经生成%s的退货单！", u"Lumaro");
    ShowBalloon(text, CellPoint(ColAmount, item, 10, -30));
}

void CTBRefundDlg::CreateRefundBill() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<TBRefundBatchRow> rows;
    for (int row = 1; row <= m_grid->GetMaxRows(); ++row) {
        TBRefundBatchRow batchRow;
        batchRow.row = row;
        batchRow.input.refundID = CUtil::GetCellText(m_grid, ColRefundID, row);
        if (batchRow.input.refundID.IsEmpty()) {
            continue;
        }
        batchRow.input.price = CUtil::GetCellText(m_grid, ColPrice, row);
        batchRow.input.quantity = CUtil::GetCellText(m_grid, ColQuantity, row);
        batchRow.input.refundAmount = CUtil::GetCellText(m_grid, ColRefunded, row);
        rows.push_back(batchRow);
    }
    const TBRefundPlaces places{m_context.m_nPriceDecimal, m_context.m_nCountDecimal,
                                m_context.m_nMoneyDecimal};
    const TBRefundBatchResult batch =
        TBCreateRefundBills(m_context.m_db, rows, places, m_context.m_strUserName);
    int converted = 0;
    for (const TBRefundBatchResult::Cell& cell : batch.cells) {
        if (cell.converted) {
            MarkConverted(cell.row);
            ++converted;
        } else if (cell.row - 3 >= 1) {
            m_grid->SetText(ColAction, cell.row - 3, cell.text);
        }
    }
    if (converted > 0) {
        m_context.NotifyFiguresChanged(CPageContext::FiguresAll);
    }
    if (!batch.summary.IsEmpty()) {
        // A database error ended the batch: no summary, the label stays as it was.
        m_lblLastSync->hide();
        if (!batch.lastUpdate.IsEmpty()) {
            ShowLastSync(batch.lastUpdate);
        }
        ShowBalloon(batch.summary, m_btnBatch->mapToGlobal(m_btnBatch->rect().center()));
    }
    QApplication::restoreOverrideCursor();
}
