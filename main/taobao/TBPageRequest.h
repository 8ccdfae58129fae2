#pragma once

// Bridge requests of a page off the UI thread. While one runs the page is disabled and the
// wait cursor shows; the event loop goes on, so the window repaints, and a click or key on
// the page is dropped rather than kept for afterwards. Closing the page stops the request.

#include "CString.h"

#include <atomic>
#include <functional>

class QWidget;

// Runs work on a worker thread and waits for it with the event loop running. The work must
// touch no widget and no connection of the UI thread, and should give up soon once stop is
// set. False when the page was closed or destroyed meanwhile: the caller then drops the
// result and returns at once.
bool TBRunOffUiThread(QWidget* page,
                      const std::function<void(const std::atomic<bool>& stop)>& work);

// A GET of a bridge URL in that way: the body, "Offline" or "Error" (the HTTP client's
// time-outs apply); "" when the page was closed meanwhile.
CString TBGet(const CString& url, QWidget* page = nullptr);

// Runs work once the opening of the page is through and it is shown, so that the page is
// drawn while work waits for the bridge; opening is true until then. Nothing runs when the
// page is no longer shown by then.
void TBAfterOpening(QWidget* page, bool& opening, std::function<void()> work);

// Whether a request of the page is running.
bool TBPageBusy(const QWidget* page);
