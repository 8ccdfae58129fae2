#include "TBRefundWorker.h"

#include "CommonTool.h"
#include "CppSQLite3.h"
#include "QtText.h"
#include "SuperLog.h"
#include "TBBridge.h"
#include "TBRefundReader.h"

namespace {

constexpr int kKindNotice = kTBNoticeIcon;

// The reader's reports as the worker's queued signals.
class CWorkerSink : public ITBRefundSink {
public:
    explicit CWorkerSink(CTBRefundWorker& worker) : m_worker(worker) {}
    void OnStatus(const CString& text) override { emit m_worker.statusText(QStringOf(text)); }
    void OnMessage(const CString& caption, const CString& text, int iconKind) override {
        emit m_worker.message(QStringOf(caption), QStringOf(text), iconKind);
    }
    void OnRefund(int block, const CStringArray& record) override {
        QStringList texts;
        for (int i = 0; i < record.GetSize(); ++i) {
            texts << QStringOf(record[i]);
        }
        emit m_worker.refundRead(block, texts);
    }
    void OnBatchEnabled(bool enabled) override { emit m_worker.batchEnabled(enabled); }

private:
    CTBRefundWorker& m_worker;
};

} // namespace

CTBRefundWorker::CTBRefundWorker(const CString& path, const CString& account,
                                 std::shared_ptr<CTBCancelEvent> cancel, ITBClock& clock)
    : m_path(path), m_account(account), m_cancel(std::move(cancel)), m_clock(clock) {}

void CTBRefundWorker::run() {
    CWorkerSink sink(*this);
    try {
        CppSQLite3DB db;
        db.open(m_path);
        // Waits on the dialog's own writes rather than failing.
        db.setBusyTimeout(CppSQLite3DB::DefaultBusyTimeoutMs);
        const CString account = m_account;
        CTBRefundReader reader(
            db, *m_cancel, m_clock, sink,
            [account](int page, int size, bool forLog) {
                return TBRefundPageUrl(account, page, size, forLog);
            },
            [](const CString& url) { return CCommonTool::HttpPostAndRespone(url, FALSE); });
        reader.Read();
        emit readFinished(reader.Stored(), reader.Completed(), false, QStringOf(reader.Summary()));
    } catch (...) {
        // A broken reading: logged, told, and the dialog's buttons go back to idle.
        CSuperLog::WriteLog(u"CTBRefundDlg::GetTBRefundsData 异常.", enLogLevelInfo, true);
        emit message(QStringLiteral("Qutavo"),
                     QStringLiteral("Qutavo无法读取到有效的淘宝数据，请检查网络是否畅通!"),
                     kKindNotice);
        emit readFinished(0, false, true, QString());
    }
}
