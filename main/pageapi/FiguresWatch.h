#pragma once

// The figures watch of a page (CFunctionPage::WatchFigures, or a report page shown in its
// tab that is no function page): when a posting changes the figures it shows, refresh runs,
// right away while the page is shown, else as soon as it is shown again; once per change,
// after the events of the moment. A child of the page: it goes with it.

#include "CString.h"
#include "WinTypes.h"

#include <QObject>

#include <functional>

class CPageContext;
class QWidget;

class CFiguresWatch : public QObject {
    Q_OBJECT
public:
    // Not owned: the context; the page owns the watch.
    CFiguresWatch(CPageContext& context, QWidget* page, const CString& name, UINT figures,
                  std::function<void()> refresh);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    void QueueRefresh();

    QWidget* m_page;   // the parent
    CString m_strName; // the page's name, for the log
    std::function<void()> m_refresh;
    bool m_bStale = false;
    bool m_bQueued = false;
};
