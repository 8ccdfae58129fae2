#include "FiguresWatch.h"

#include "LogLine.h"
#include "PageContext.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <exception>

CFiguresWatch::CFiguresWatch(CPageContext& context, QWidget* page, const CString& name,
                             UINT figures, std::function<void()> refresh)
    : QObject(page), m_page(page), m_strName(name), m_refresh(std::move(refresh)) {
    page->installEventFilter(this);
    // Under the page: a change the page itself tells does not come back to it.
    context.AddFiguresWatcher(page, figures, [this]() { Changed(); });
}

void CFiguresWatch::Changed() {
    m_bStale = true;
    if (m_page->isVisible()) {
        QueueRefresh();
    }
}

bool CFiguresWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::Show && m_bStale) {
        QueueRefresh();
    }
    return false;
}

void CFiguresWatch::QueueRefresh() {
    if (m_bQueued) {
        return;
    }
    m_bQueued = true;
    // After the show (or the posting) has run to its end: the page's reading may tell a
    // failure in a message box.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_bQueued = false;
            if (!m_bStale || !m_page->isVisible()) {
                return; // hidden again first: read when it is shown
            }
            m_bStale = false;
            try {
                m_refresh();
            } catch (const std::exception& e) {
                WriteLogFormat(u"%s 刷新数据 异常. %s", m_strName, CString(e.what()));
            } catch (...) {
                WriteLogFormat(u"%s 刷新数据 异常.", m_strName);
            }
        },
        Qt::QueuedConnection);
}
