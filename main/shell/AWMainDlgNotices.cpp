// The notices of the main window: ShowNotice, the stack of pop-ups, the stock warning of
// the opening step and the answers of memo notices.

#include "AWMainDlg.h"
#include "LogLine.h"
#include "MemoReminderPage.h"
#include "MessageIds.h"
#include "NoticeDlg.h"
#include "ShowNotice.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {

constexpr int kStackStep = 124;
constexpr int kNoTaskbarMargin = 32;

} // namespace

CNoticeDlg* ShowNotice(CString title, const CStringArray* lines, CNoticeDlg* previous,
                       int autoClose, int delayMs) {
    if (lines == nullptr || lines->IsEmpty()) {
        return nullptr;
    }
    if (previous != nullptr) {
        previous->DestroyWindow(); // it deletes itself
    }
    auto* notice = new CNoticeDlg(nullptr);
    notice->m_strTitle = title;
    notice->m_arrTexts = *lines;
    notice->m_strText = lines->GetAt(0);
    notice->m_bAutoClose = autoClose != 0 ? TRUE : FALSE;
    notice->m_nDelay = static_cast<UINT>(std::max(0, delayMs));
    notice->OnInitDialog();
    notice->show();
    return notice;
}

void CAWMainDlg::PositionNoticeWnds() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect whole = screen->geometry();
    const QRect free = screen->availableGeometry();
    // A panel along the bottom takes the place of the taskbar; without one a margin stays.
    const int panel = whole.bottom() - free.bottom();
    const int margin = panel > 0 ? panel : kNoTaskbarMargin;
    int index = 0;
    for (const QPointer<CNoticeDlg>& notice : m_arrNoticeWnds) {
        if (notice == nullptr) {
            continue;
        }
        const QSize size = notice->size();
        notice->move(free.right() + 1 - size.width(),
                     whole.bottom() + 1 - margin - size.height() - kStackStep * index);
        notice->raise();
        ++index;
    }
}

void CAWMainDlg::RemoveNoticeWnd(QWidget* window) {
    m_arrNoticeWnds.erase(std::remove_if(m_arrNoticeWnds.begin(), m_arrNoticeWnds.end(),
                                         [window](const QPointer<CNoticeDlg>& notice) {
                                             return notice == nullptr || notice == window;
                                         }),
                          m_arrNoticeWnds.end());
}

void CAWMainDlg::ShowStockNotice() {
    if (!m_bStockWarning) {
        return;
    }
    const int count = GetStockWarningCount();
    if (count <= 0) {
        return;
    }
    CString line;
    line.Format(u"您的库存有%d种类型的产品超限，请注意处理!", count);
    CStringArray lines;
    lines.Add(line);
    ShowNotice(u"库存预警提醒", &lines, nullptr, 1, 5000);
}

LRESULT CAWMainDlg::OnReminderAction(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case 1:
        m_sysBll.IgnoreActiveNoteByID(m_db, static_cast<int>(lParam));
        break;
    case 2:
        if (lParam != 0) {
            m_sysBll.IgnoreAllActiveNote(m_db, m_sysBll.CString2LongCTime(MessageText(lParam)),
                                         m_strUserName);
        }
        break;
    case 3:
    case 4:
        // The memo page, modal in list mode, for that memo or the memos due at that time;
        // nothing while a memo page is open.
        if (m_pMemoDlg == nullptr && (wParam == 3 || lParam != 0)) {
            CMemoReminderPage::Request request;
            if (wParam == 3) {
                request.shows = CMemoReminderPage::Shows::OneMemo;
                request.reminderId = static_cast<int>(lParam);
            } else {
                request.shows = CMemoReminderPage::Shows::MemosDueAt;
                request.dueTime = m_sysBll.CString2LongCTime(MessageText(lParam));
            }
            std::unique_ptr<QDialog> page(CMemoReminderPage::Create(*this, request, this));
            if (page != nullptr) {
                m_pMemoDlg = page.get();
                CentreWindowPage(page.get());
                page->exec();
            }
        }
        break;
    default:
        break;
    }
    return 1;
}
