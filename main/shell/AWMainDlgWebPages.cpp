// The main window's web function pages: one window per function, shown again on the
// next opening, destroyed once closed (timer 10) and at the exit; the help key and the wheel.

#include "AWMainDlg.h"

#include <QKeyEvent>
#include <QWheelEvent>

void CAWMainDlg::SetWebFuncPageFactory(WebFuncPageFactory factory) {
    m_webFuncPageFactory = std::move(factory);
}

void CAWMainDlg::OpenWebFuncPage(CString name) {
    for (int i = 0; i < m_arrWebFuncNames.GetSize(); ++i) {
        if (m_arrWebFuncNames[i] == name) {
            m_vecWebFuncPages[static_cast<size_t>(i)]->ShowPage();
            return;
        }
    }
    std::unique_ptr<CWebFuncPage> page =
        m_webFuncPageFactory ? m_webFuncPageFactory(name) : nullptr;
    if (!page) {
        // The page window comes with the member services.
        TellNotAvailable(name);
        return;
    }
    m_arrWebFuncNames.Add(name);
    m_vecWebFuncPages.push_back(std::move(page));
    m_vecWebFuncPages.back()->ShowPage();
}

void CAWMainDlg::CloseWebFuncPages() {
    CloseWebPage(CString());
}

void CAWMainDlg::CloseWebPage(CString name) {
    if (name.IsEmpty()) {
        m_arrWebFuncNames.RemoveAll();
        m_vecWebFuncPages.clear();
        return;
    }
    for (int i = m_arrWebFuncNames.GetSize() - 1; i >= 0; --i) {
        if (m_arrWebFuncNames[i] == name) {
            m_arrWebFuncNames.RemoveAt(i);
            m_vecWebFuncPages.erase(m_vecWebFuncPages.begin() + i);
            return;
        }
    }
}

void CAWMainDlg::PurgeHiddenWebPages() {
    for (int i = m_arrWebFuncNames.GetSize() - 1; i >= 0; --i) {
        const std::unique_ptr<CWebFuncPage>& page = m_vecWebFuncPages[static_cast<size_t>(i)];
        if (page && !page->IsPageVisible()) {
            m_arrWebFuncNames.RemoveAt(i);
            m_vecWebFuncPages.erase(m_vecWebFuncPages.begin() + i);
        }
    }
}

bool CAWMainDlg::OnHelpKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier) {
        return false;
    }
    OnButtonHelp();
    return true;
}

void CAWMainDlg::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the home page when it is in front.
    if (m_pHomeDlg != nullptr && m_pHomeDlg->isVisible()) {
        m_pHomeDlg->setFocus();
    }
    CMessageWindow<QDialog>::wheelEvent(event);
}
