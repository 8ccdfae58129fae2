#include "FunctionPage.h"

#include "LogLine.h"
#include "PageContext.h"
#include "SkinFonts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>

#include <exception>

CFunctionPage::CFunctionPage(const CString& name, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_strName(name) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CFunctionPage::~CFunctionPage() = default;

bool SwallowDialogKey(QWidget* window, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(window->focusWidget())) {
            button->click();
        }
        event->accept();
        return true;
    }
    return false;
}

void CFunctionPage::keyPressEvent(QKeyEvent* event) {
    if (!SwallowDialogKey(this, event)) {
        CMessageWindow<QWidget>::keyPressEvent(event);
    }
}

void CFunctionPage::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}

void CFunctionPage::WatchFigures(CPageContext& context, UINT figures) {
    context.AddFiguresWatcher(this, figures);
}

void CFunctionPage::FiguresChanged() {
    m_bFiguresStale = true;
    if (isVisible()) {
        QueueRefresh();
    }
}

void CFunctionPage::showEvent(QShowEvent* event) {
    CMessageWindow<QWidget>::showEvent(event);
    if (m_bFiguresStale) {
        QueueRefresh();
    }
}

void CFunctionPage::QueueRefresh() {
    if (m_bRefreshQueued) {
        return;
    }
    m_bRefreshQueued = true;
    // After the show (or the posting) has run to its end: the page's reading may tell a
    // failure in a message box.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_bRefreshQueued = false;
            if (!m_bFiguresStale || !isVisible()) {
                return; // hidden again first: read when it is shown
            }
            m_bFiguresStale = false;
            try {
                RefreshFigures();
            } catch (const std::exception& e) {
                WriteLogFormat(u"%s 刷新数据 异常. %s", m_strName, CString(e.what()));
            } catch (...) {
                WriteLogFormat(u"%s 刷新数据 异常.", m_strName);
            }
        },
        Qt::QueuedConnection);
}

CUnavailablePage::CUnavailablePage(const CString& name, QWidget* parent)
    : CFunctionPage(name, parent) {}

void CUnavailablePage::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    dc.setPen(QColor(0x3C, 0x3C, 0x3C));
    dc.setFont(SkinFont(14, 700));
    const QRect title(0, height() / 2 - 40, width(), 24);
    dc.drawText(title, Qt::AlignCenter, QString::fromStdU16String(PageName().str()));
    dc.setFont(SkinFont(12, 400));
    dc.setPen(QColor(0x80, 0x80, 0x80));
    const QRect line(0, height() / 2 - 8, width(), 20);
    dc.drawText(line, Qt::AlignCenter, QString::fromStdU16String(kText));
}
