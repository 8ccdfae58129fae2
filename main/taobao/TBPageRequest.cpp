/*
 * Keeps the window alive during slow bridge calls: the work runs on its own thread while a nested
 * event loop waits on the UI thread. The page is disabled meanwhile, and a child object watching
 * its close event sets the stop flag. TBGet wraps one HTTP call this way.
 */
#include "TBPageRequest.h"

#include "CommonTool.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace {

constexpr const char* kBusyProperty = "tbRequestsRunning";

int RunningOn(const QWidget* page) {
    // A page that never had the property yields 0.
    return page != nullptr ? page->property(kBusyProperty).toInt() : 0;
}

// Sets the stop flag when the page is closed while its request runs; the close goes on.
class CCloseWatch : public QObject {
public:
    CCloseWatch(QWidget* page, std::atomic<bool>& stop) : QObject(page), m_stop(stop) {
        page->installEventFilter(this);
    }
    // A page destroyed while the request runs stops it as well.
    ~CCloseWatch() override { m_stop.store(true); }
    bool Closed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close) {
            m_closed = true;
            m_stop.store(true);
        }
        return false;
    }

private:
    std::atomic<bool>& m_stop;
    bool m_closed = false;
};

} // namespace

bool TBRunOffUiThread(QWidget* page,
                      const std::function<void(const std::atomic<bool>& stop)>& work) {
    // Shared with the worker, which may outlive a destroyed page by its time-out.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    QPointer<QWidget> guard(page);
    // Remembered because disabling the page takes the focus away.
    QPointer<QWidget> focus = page != nullptr ? page->focusWidget() : nullptr;
    QPointer<CCloseWatch> watch = page != nullptr ? new CCloseWatch(page, *stop) : nullptr;
    if (page != nullptr) {
        // A count, not a flag: with two overlapping requests it goes 1, 2, 1, 0, and the page is
        // enabled again only at 0.
        page->setProperty(kBusyProperty, RunningOn(page) + 1);
        page->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QThread* thread = QThread::create([stop, work] { work(*stop); });
    QEventLoop loop;
    // Connected before the start, so a very short run cannot finish unnoticed.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished is emitted just before the thread really ends, and a QThread must not be deleted
    // while running.
    thread->wait();
    delete thread;

    QApplication::restoreOverrideCursor();
    if (page == nullptr) {
        return true;
    }
    // Must come before any further use of page, which may have been destroyed inside the loop.
    if (guard.isNull()) {
        return false; // destroyed meanwhile
    }
    const bool closed = watch != nullptr && watch->Closed();
    delete watch.data();
    const int running = RunningOn(page) - 1;
    page->setProperty(kBusyProperty, running);
    if (running <= 0) {
        page->setEnabled(true);
        if (focus != nullptr && !closed) {
            focus->setFocus();
        }
    }
    return !closed;
}

CString TBGet(const CString& url, QWidget* page) {
    auto reply = std::make_shared<CString>();
    const bool kept = TBRunOffUiThread(page, [reply, url](const std::atomic<bool>& stop) {
        *reply = CCommonTool::HttpPostAndRespone(url, FALSE, &stop);
    });
    return kept ? *reply : CString();
}

// opening is kept by reference and must live as long as the page; the timer is dropped with the
// page.
void TBAfterOpening(QWidget* page, bool& opening, std::function<void()> work) {
    opening = true;
    QTimer::singleShot(0, page, [page, &opening, work = std::move(work)] {
        if (page->isVisible()) {
            work();
        }
        opening = false;
    });
}

bool TBPageBusy(const QWidget* page) {
    return RunningOn(page) > 0;
}
