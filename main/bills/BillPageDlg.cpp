#include "BillPageDlg.h"

#include "BillEditDlg.h"
#include "BillListDlg.h"
#include "MessageIds.h"
#include "PageContext.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace {

constexpr int kBottomGap = 10;

} // namespace

CBillPageDlg::CBillPageDlg(CPageContext& context, const CString& name, const CString& kind,
                           QWidget* parent)
    : CFunctionPage(name, parent), m_strKind(kind), m_context(context) {}

CBillPageDlg::~CBillPageDlg() {
    delete m_pBillList;
    m_pBillList = nullptr;
    delete m_pBillForm;
    m_pBillForm = nullptr;
}

bool CBillPageDlg::OnInitDialog() {
    CreatePages();
    // Bills saved or deleted on other pages change the list.
    WatchFigures(m_context, CPageContext::FiguresBills);
    return true;
}

void CBillPageDlg::RefreshFigures() {
    // The form keeps what it shows; the list is read again whenever it is shown.
    if (m_pBillList != nullptr && !m_pBillList->isHidden()) {
        m_pBillList->QueryBills();
    }
}

void CBillPageDlg::CreatePages() {
    // The list first, hidden; then the form, the view shown first.
    if (m_pBillList == nullptr) {
        m_pBillList = new CBillListDlg(m_context, this);
        m_pBillList->m_strKind = m_strKind;
        m_pBillList->OnInitDialog();
        m_pBillList->hide();
    }
    if (m_pBillForm == nullptr) {
        m_pBillForm = new CBillEditDlg(m_context, this);
        m_pBillForm->m_strKind = m_strKind;
        LayoutPages();
        m_pBillForm->OnInitDialog();
        m_pBillForm->show();
    }
    LayoutPages();
}

void CBillPageDlg::LayoutPages() {
    LayoutPages(this, m_pBillList, m_pBillForm);
}

void CBillPageDlg::LayoutPages(QWidget* container, QWidget* first, QWidget* second) {
    if (container == nullptr || first == nullptr || second == nullptr) {
        return;
    }
    const QRect area = container->rect().adjusted(0, 0, 0, -kBottomGap);
    first->setGeometry(area);
    second->setGeometry(area);
}

void CBillPageDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutPages();
}

void CBillPageDlg::ShowView(int view) {
    // "Shown" is the view's own state: the page itself may still be hidden in its tab.
    if (view == kViewList && m_pBillList->isHidden()) {
        m_pBillList->QueryBills();
        m_pBillForm->hide();
        m_pBillList->show();
        m_pBillList->setFocus();
    } else if (view == kViewForm && m_pBillForm->isHidden()) {
        m_pBillList->hide();
        m_pBillForm->show();
        m_pBillForm->setFocus();
    }
}

void CBillPageDlg::OpenInForm(long billID) {
    // A stored bill is not loaded over what the user is typing unasked; a failed save
    // keeps the form as it is.
    if (billID > 0 && !m_pBillForm->isHidden() && !m_pBillForm->OfferSave()) {
        return;
    }
    ShowView(kViewForm);
    if (billID > 0) {
        m_pBillForm->m_strBillID.Format(u"%ld", billID);
    } else {
        m_pBillForm->m_strBillID.Empty();
    }
    m_pBillForm->LoadBill();
}

LRESULT CBillPageDlg::OnSwitchView(WPARAM view, LPARAM billID) {
    if (m_pBillForm == nullptr || m_pBillList == nullptr) {
        return 0;
    }
    const long id = static_cast<long>(billID);
    if (view == 1) {
        if (id < 0) {
            ShowView(kViewList);
        }
    } else if (view == 2) {
        OpenInForm(id);
    } else if (view == 0 && id > 0) {
        OpenInForm(id);
    }
    return 0;
}

LRESULT CBillPageDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_BILL_SWITCHVIEW) {
        return OnSwitchView(wParam, lParam);
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

bool CBillPageDlg::event(QEvent* event) {
    // Esc never closes the page; a Tab that reaches the page goes on to the form.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        if (key == Qt::Key_Tab && m_pBillForm != nullptr) {
            m_pBillForm->setFocus();
            event->accept();
            return true;
        }
    }
    return CFunctionPage::event(event);
}
