#include "FunctionPage.h"

#include "FiguresWatch.h"
#include "SkinFonts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>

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
    new CFiguresWatch(context, this, m_strName, figures, [this]() { RefreshFigures(); });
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
