/*
 * Runs the given body on its own thread and turns an exception into a log line, a message and the
 * failure callback, because one that escaped run would end the program.
 */
#include "TBItemWorker.h"

#include "SuperLog.h"
#include "TBBridge.h"

#include <QString>

#include <exception>

CTBItemWorker::CTBItemWorker(Body body, Body failure)
    : m_body(std::move(body)), m_failure(std::move(failure)) {}

void CTBItemWorker::run() {
    if (!m_body) {
        return;
    }
    CString reason;
    try {
        m_body(*this);
        return;
    } catch (const std::exception& e) {
        reason = CString::FromUtf8(e.what());
    } catch (...) {
        reason = u"未知异常";
    }
    CSuperLog::WriteLog(CString(u"CTBProdSyncDlg 工作线程异常：") + reason, enLogLevelInfo, true);
    emit message(QStringLiteral("Lumaro"),
                 QStringLiteral("程序无法读取到有效的淘宝数据，请检查网络是否畅通!"),
                 kTBNoticeIcon);
    // The failure callback runs outside the first try, so it needs a handler of its own.
    try {
        if (m_failure) {
            m_failure(*this);
        }
    } catch (...) {
        CSuperLog::WriteLog(u"CTBProdSyncDlg 工作线程异常", enLogLevelInfo, true);
    }
}
