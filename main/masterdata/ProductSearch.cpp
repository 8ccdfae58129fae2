#include "ProductDlg.h"

#include "DropDownPopup.h"
#include "PPToolTip.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "UnitSelectDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// The pick of the search box: Enter there first searches with the text typed so far, then
// takes the highlighted product into the box for the next search.
class CProductQuickPick : public CProdSelectDlg {
public:
    explicit CProductQuickPick(CProductDlg* page) : CProdSelectDlg(page), m_page(page) {}

protected:
    bool OnAnchorKey(int key) override {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return CProdSelectDlg::OnAnchorKey(key);
        }
        QPointer<CProdSelectDlg> self(this);
        m_page->OnSearch();
        if (!self.isNull() && isVisible() && m_nCurSel >= 0) {
            GetSelectedRows();
        }
        return true;
    }

private:
    CProductDlg* m_page; // the parent
};

bool Holds(const QWidget* widget, const QWidget* focus) {
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

void CProductDlg::ShowQuickPick(const CString& filter, CSkinEdit* edit) {
    if (m_pQuickPick == nullptr) {
        m_pQuickPick = new CProductQuickPick(this);
    }
    m_pQuickPick->ShowForEdit(filter, edit, &m_context, CString(), FALSE);
    edit->setFocus(Qt::OtherFocusReason);
}

void CProductDlg::OnSearchTextEdited() {
    m_strSearch = m_editSearch->IsHintLook() ? CString() : m_editSearch->GetWindowText();
    if (m_strSearch == m_strSearchHint || m_strSearch == kAllProducts) {
        m_strSearch.Empty();
    }
    ShowQuickPick(m_strSearch, m_editSearch);
}

void CProductDlg::HideQuickPick() {
    if (m_pQuickPick != nullptr) {
        m_pQuickPick->hide();
    }
}

bool CProductDlg::FilterSearchEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_tree) {
            if (m_tipField->isVisible()) {
                m_tipField->hide();
            }
            return false;
        }
        // Losing the window's activation may mean a press on the pick itself; the pick
        // sorts that out.
        if (watched != m_editSearch || m_pQuickPick == nullptr ||
            reason == Qt::ActiveWindowFocusReason) {
            return false;
        }
        QWidget* focus = QApplication::focusWidget();
        if (Holds(m_pQuickPick, focus) || focus == m_editSearch) {
            return false;
        }
        m_pQuickPick->hide();
        // Later: the pick may be on the stack of this very focus change.
        m_pQuickPick->deleteLater();
        m_pQuickPick = nullptr;
        return false;
    }
    case QEvent::Wheel: {
        return CDropDownPopup::WheelToShown({m_pQuickPick, m_pUnitPicker},
                                            static_cast<QWheelEvent*>(event)->angleDelta().y());
    }
    default:
        return false;
    }
}
