// CProfitRptDlg: the keys, the wheel and the window state. Enter runs only the buttons the
// page lists and is swallowed everywhere; Up and Down move the shared pop-ups, the pickers
// or the grid's row; the wheel goes to a visible picker; a maximise is undone.

#include "ProfitRptDlg.h"

#include "DatePeriodDlg.h"
#include "DropDownPopup.h"
#include "ListPickerDlg.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace {

// Sees the keys, wheel turns and focus changes of the watched child controls before they do. In
// eventFilter the focus reaching an edit opens its pop-up, key presses go to OnChildKey and wheel
// turns to RelayWheel; what these do not take goes on to the base class filter. PopupOf leads from
// an edit or its drop button back to the pop-up opened for it. Pickers can still be null before
// their first use, so Shows tests for that as well as for visibility.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool Shows(const QWidget* popup) {
    return popup != nullptr && popup->isVisible();
}

} // namespace

// Wraps at both ends: with 40 rows, down from 40 goes to 1 and up from 1 goes to 40. The total
// row, row 1, is part of the round. Ending in OnGridClick makes the move act like a click on the
// new row.
void CProfitRptDlg::MoveActiveRow(int delta) {
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow() + delta;
    if (row > rows) {
        row = 1;
    } else if (row < 1) {
        row = rows;
    }
    m_pGrid->SetActiveCell(0, row);
    OnGridClick(row);
}

// The return and export buttons, for instance, are not listed: OnChildKey takes Enter there
// without a click.
bool CProfitRptDlg::RunsOnEnter(const QObject* button) const {
    const QObject* const runs[] = {m_btnLedger,  m_btnView,      m_btnSearch,
                                   m_btnPeriod,  m_btnStat,      m_btnPrint,
                                   m_btnPreview, m_btnChartMode, m_btnTopN};
    return std::find(std::begin(runs), std::end(runs), button) != std::end(runs);
}

CDatePeriodDlg* CProfitRptDlg::PopupOf(const QObject* control) const {
    // The focus handlers move the focus from each edit to its drop button, so both count.
    if (control == m_editPeriod || control == m_btnPeriod) {
        return m_pPeriod != nullptr ? m_pPeriod->Popup() : nullptr;
    }
    // The view kind and the top N share one pop-up, so its current anchor tells whose it is. While
    // it hangs on the view edit, the top N edit and button get nullptr.
    QWidget* anchor = nullptr;
    if (control == m_editView || control == m_btnView) {
        anchor = m_editView;
    } else if (control == m_editTopN || control == m_btnTopN) {
        anchor = m_editTopN;
    }
    if (anchor == nullptr || m_pPeriodPopup == nullptr ||
        m_pPeriodPopup->AnchorWidget() != anchor) {
        return nullptr;
    }
    return m_pPeriodPopup;
}

bool CProfitRptDlg::OnChildKey(QObject* watched, int key) {
    if (IsEnter(key) && qobject_cast<QAbstractButton*>(watched) != nullptr) {
        if (RunsOnEnter(watched)) {
            static_cast<QAbstractButton*>(watched)->click();
        }
        // Taken whether or not the button ran, so the button does not handle the key a second
        // time.
        return true;
    }
    const bool partner = Shows(m_pPartnerPicker);
    const bool product = Shows(m_pProdPicker);
    if (watched == m_editSearch) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            if (partner) {
                // Up is 0 for the list pickers and the shared pop-ups but -1 for the product
                // picker.
                m_pPartnerPicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
            } else if (product) {
                m_pProdPicker->MoveSelection(key == Qt::Key_Down ? 1 : -1);
            }
            return partner || product;
        }
        // Confirms the choice in the open picker; with none open the key is still taken.
        if (IsEnter(key)) {
            if (partner) {
                m_pPartnerPicker->ReturnSelection(TRUE);
            } else if (product) {
                m_pProdPicker->GetSelectedRows();
            }
            return true;
        }
        return false;
    }
    if (key != Qt::Key_Down && key != Qt::Key_Up) {
        return false;
    }
    if (watched == m_editType || watched == m_btnType) {
        if (Shows(m_pTypePicker)) {
            m_pTypePicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
            return true;
        }
        return false;
    }
    CDatePeriodDlg* popup = PopupOf(watched);
    if (Shows(popup)) {
        popup->MoveSelection(key == Qt::Key_Down ? 1 : 0);
        return true;
    }
    return false;
}

bool CProfitRptDlg::RelayWheel(QWheelEvent* event) {
    // The pop-ups never take the focus (the anchor would close them): the wheel scrolls the
    // picker's list as it does over the picker's field.
    return CDropDownPopup::WheelToShown({m_pProdPicker, m_pPartnerPicker, m_pTypePicker},
                                        event->angleDelta().y());
}

// Handles turns that reach the page itself; those over watched children come through eventFilter.
// An accepted event does not travel on to the parent.
void CProfitRptDlg::wheelEvent(QWheelEvent* event) {
    if (RelayWheel(event)) {
        event->accept();
        return;
    }
    CReportPage::wheelEvent(event);
}

void CProfitRptDlg::changeEvent(QEvent* event) {
    CReportPage::changeEvent(event);
    // Clearing the flag can raise another state change, which finds the maximised bit gone and
    // stops here. The other state bits are kept.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
}

bool CProfitRptDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_pPeriod == nullptr) {
            break;
        }
        // watched is not null, so without a pending anchor this does not match. The focus goes on
        // to the drop button, so the next click on the edit brings a new FocusIn and opens the
        // pop-up again.
        if (watched == m_pChoiceAnchor) {
            // The pop-up closed on a choice and handed the focus back: it stays closed.
            m_pChoiceAnchor = nullptr;
            QWidget* drop = watched == m_editPeriod ? static_cast<QWidget*>(m_btnPeriod)
                            : watched == m_editTopN ? static_cast<QWidget*>(m_btnTopN)
                                                    : static_cast<QWidget*>(m_btnView);
            drop->setFocus();
        } else if (watched == m_editPeriod) {
            m_btnPeriod->setFocus();
            // Comes before ShowPopup, so it cannot hide the pop-up just opened.
            HidePopups();
            m_pPeriod->ShowPopup();
        } else if (watched == m_editTopN) {
            m_btnTopN->setFocus();
            m_btnTopN->click();
        } else if (watched == m_editView) {
            m_btnView->setFocus();
            m_btnView->click();
            // A category picked earlier does not carry over: opening the view choice sets it back
            // to all.
            m_editType->setText(QStringOf(m_strAllTypes));
        } else if (watched == m_editType) {
            ShowTypePicker();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_editSearch) {
            // The picker stays open when the focus went into it, as with a click in its list. Null
            // means that no widget of the program has the focus, and the picker closes.
            QWidget* to = QApplication::focusWidget();
            for (QWidget* picker :
                 std::initializer_list<QWidget*>{m_pPartnerPicker, m_pProdPicker}) {
                if (picker != nullptr && picker->isVisible() &&
                    (to == nullptr || !picker->isAncestorOf(to))) {
                    picker->hide();
                }
            }
        }
        break;
    case QEvent::KeyPress:
        // Balloons are hidden for the keys the page takes; true keeps the key from the child.
        if (OnChildKey(watched, static_cast<QKeyEvent*>(event)->key())) {
            HideBalloons();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (RelayWheel(static_cast<QWheelEvent*>(event))) {
            return true;
        }
        break;
    default:
        break;
    }
    return CReportPage::eventFilter(watched, event);
}
