// CPartnerDlg: the keys the page takes before its controls.

#include "PartnerDlg.h"

#include "ListPickerDlg.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QKeyEvent>

bool CPartnerDlg::PreTranslateKey(QObject* target, QKeyEvent* event) {
    const int key = event->key();
    QWidget* focus = QApplication::focusWidget();
    if (m_traits.keysFollowReceiver) {
        // The key's receiver holds the focus; the page itself gets what no child took.
        QWidget* receiver = qobject_cast<QWidget*>(target);
        if (receiver != nullptr && receiver != this) {
            focus = receiver;
        }
    }
    const bool onGrid = focus != nullptr && (focus == m_pGrid || m_pGrid->isAncestorOf(focus));
    const bool pickerShown = m_pListPicker != nullptr && m_pListPicker->isVisible();
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (target == m_editSearch || focus == m_editSearch) {
            OnSearch();
            return true;
        }
        QAbstractButton* statement =
            m_traits.enterClicksStatementIcon ? m_btnStatementIcon : nullptr;
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                 m_btnSearch, m_btnNew, m_btnImport, m_btnExport, m_btnDrop, m_btnPrint,
                 m_btnPreview, m_btnReportIcon, statement, m_btnSave, m_btnCancel}) {
            if (button != nullptr && focus == button) {
                button->click();
                return true;
            }
        }
        for (QWidget* edit : std::initializer_list<QWidget*>{
                 m_editName, m_editCurAmount, m_editContact, m_editTel, m_editFax, m_editQQ,
                 m_editAddress, m_editPostCode, m_editRemark, m_editEmail}) {
            if (focus == edit) {
                OnSave();
                return true;
            }
        }
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (focus == m_editSearch && pickerShown) {
            m_pListPicker->MoveSelection(key == Qt::Key_Down ? 1 : 0);
            return true;
        }
        if (onGrid) {
            MoveGridRow(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        return false;
    }
    if (onGrid && m_pGrid->GetActiveRow() >= 1 && m_pGrid->GetActiveCol() == ColAmount) {
        m_pGrid->SetActiveCell(ColRowNo, 1);
        PaintRows();
        return true;
    }
    if (m_traits.amountUnsigned && focus == m_editCurAmount && RefuseAmountKey(event)) {
        event->accept();
        return true;
    }
    return false;
}

bool CPartnerDlg::RefuseAmountKey(QKeyEvent* event) const {
    const QString typed = event->text();
    if (typed.size() != 1) {
        return false;
    }
    const QChar ch = typed.at(0);
    if (ch == u'-' || ch == u'+') {
        return true;
    }
    if (!ch.isDigit()) {
        return false;
    }
    // The integer part the digit would join, without the selection it replaces.
    QString text = m_editCurAmount->text();
    int at = m_editCurAmount->cursorPosition();
    if (m_editCurAmount->hasSelectedText()) {
        at = m_editCurAmount->selectionStart();
        text.remove(at, m_editCurAmount->selectedText().size());
    }
    const int dot = text.indexOf(u'.');
    const int integerDigits = dot < 0 ? text.size() : dot;
    return (dot < 0 || at <= dot) && integerDigits >= kIntegerDigits;
}

void CPartnerDlg::MoveGridRow(int step) {
    const int rows = m_pGrid->GetMaxRows();
    if (rows < 1) {
        return;
    }
    int row = m_pGrid->GetActiveRow() + step;
    if (row < 1) {
        row = rows;
    } else if (row > rows) {
        row = 1;
    }
    const int col = m_traits.moveKeepsColumn ? m_pGrid->GetActiveCol() : int(ColRowNo);
    m_pGrid->SetActiveCell(col, row);
    m_pGrid->ShowCell(col, row);
    PaintRows();
    ApplyRights();
}
