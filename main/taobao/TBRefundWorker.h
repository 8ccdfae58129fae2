#pragma once

// The worker thread of the refund dialog: reads every page with its own connection to the
// account set and the cancel event shared with the dialog, so that a dialog destroyed
// before it ends leaves it nothing dangling. It reports only through its signals, which
// reach the dialog queued on the UI thread; it never touches a widget.

#include "CString.h"
#include "TBClock.h"

#include <QStringList>
#include <QThread>

#include <memory>

class CTBRefundWorker : public QThread {
    Q_OBJECT

public:
    // path: the account set; account: the bridge account; clock: not owned, outlives it.
    CTBRefundWorker(const CString& path, const CString& account,
                    std::shared_ptr<CTBCancelEvent> cancel, ITBClock& clock);

signals:
    void statusText(const QString& text);
    void message(const QString& caption, const QString& text, int iconKind);
    // A stored refund as block `block` (from 1): its 27 texts.
    void refundRead(int block, const QStringList& record);
    void batchEnabled(bool enabled);
    // completed: not cancelled; failed: the reading broke off with an error.
    void readFinished(int stored, bool completed, bool failed, const QString& summary);

protected:
    void run() override;

private:
    CString m_path;
    CString m_account;
    std::shared_ptr<CTBCancelEvent> m_cancel;
    ITBClock& m_clock;
};
