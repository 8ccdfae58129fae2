#pragma once

// The worker thread of the item page: runs one read or one sync with everything it uses
// owned by itself (its connection, the copy of the rows, the cancel event shared with the
// page), so that a page destroyed before it ends leaves it nothing dangling. It reports only
// through its signals, which reach the page queued on the UI thread.

#include <QStringList>
#include <QThread>

#include <functional>

class CTBItemWorker : public QThread {
    Q_OBJECT

public:
    using Body = std::function<void(CTBItemWorker& worker)>;
    // failure runs in the worker instead of the rest of body when body throws: it reports
    // the end of the run so that the page goes back to idle.
    explicit CTBItemWorker(Body body, Body failure = Body());

signals:
    void statusText(const QString& text);
    void message(const QString& caption, const QString& text, int iconKind);
    // A grid row of the read: columns 0 to 11.
    void rowRead(int row, const QStringList& cells);
    void readFinished(int onSale, int inStock, int unlinked, bool cancelled);
    // A row of the sync: its code, name and state.
    void rowSynced(int row, const QString& code, const QString& name, const QString& state);
    void syncFinished(int onSale, int inStock, int failed, bool cancelled);

protected:
    void run() override;

private:
    Body m_body;
    Body m_failure;
};
