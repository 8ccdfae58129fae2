// CCustPriceView: the event handling both entry views of the customer price page share.

#include "CustPriceView.h"

#include "CustPriceEntry.h"
#include "DropDownPopup.h"
#include "PPToolTip.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

CCustPriceView::CCustPriceView(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {}

bool CCustPriceView::eventFilter(QObject* watched, QEvent* event) {
    const std::array<CDropDownPopup*, 3> pickers = Pickers();
    const auto isPicker = [&pickers](QObject* object) {
        for (CDropDownPopup* picker : pickers) {
            if (picker != nullptr && object == picker) {
                return true;
            }
        }
        return false;
    };
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && isPicker(watched)) {
        // A window system that activates a picker anyway: the keys go back to this window,
        // into the cell being typed into when there was one. The window's loss of the
        // activation ends that edit after this, so it opens again once that is done.
        window()->activateWindow();
        QTimer::singleShot(0, this, [this] {
            if (m_bPickerEditing && !m_pGrid->IsEditing()) {
                m_pGrid->SetEditMode(true, false);
            } else if (QWidget* focus = window()->focusWidget()) {
                focus->setFocus(Qt::OtherFocusReason);
            }
        });
        return false;
    }
    if (event->type() == QEvent::FocusOut && watched == TopEdit() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        m_tooltip->HideHint();
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
        // The top edit's picker first, then the grid's; else the view scrolls as usual.
        if (CDropDownPopup::WheelToShown({pickers[0], pickers[1], pickers[2]},
                                         static_cast<QWheelEvent*>(event)->angleDelta().y())) {
            return true;
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CCustPriceView::mousePressEvent(QMouseEvent* event) {
    // A click on the background.
    m_tooltip->HideHint();
    if (CDropDownPopup* top = Pickers()[0]; CustPriceEntry::Visible(top)) {
        top->hide();
    }
    CMessageWindow<QWidget>::mousePressEvent(event);
}

void CCustPriceView::showEvent(QShowEvent* event) {
    qApp->installEventFilter(this);
    CMessageWindow<QWidget>::showEvent(event);
}

void CCustPriceView::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    CMessageWindow<QWidget>::hideEvent(event);
}

void CCustPriceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutGrid();
}

void CCustPriceView::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    CustPriceEntry::PaintGridLines(dc, m_pGrid);
}

void CCustPriceView::ShowTipAt(QWidget* widget, QPoint point, const CString& text) {
    m_tooltip->ShowHelpTooltip(text, widget->mapToGlobal(point));
}
