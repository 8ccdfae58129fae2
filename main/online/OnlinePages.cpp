#include "OnlinePages.h"

#include "BossMobileDlg.h"
#include "FunctionPages.h"
#include "MemberDialogs.h"
#include "MemberRegDlg.h"
#include "PageContext.h"
#include "PriceQueryDlg.h"
#include "QuestionDlg.h"
#include "SmsSendDlg.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {

// The one SMS window, kept from its first opening until the main window goes.
QPointer<CSmsSendDlg> g_smsWindow;

void ShowSmsWindow(CPageContext& context, QWidget* mainWindow) {
    if (g_smsWindow == nullptr) {
        auto* window = new CSmsSendDlg(context, nullptr);
        g_smsWindow = window;
        if (mainWindow != nullptr) {
            QObject::connect(mainWindow, &QObject::destroyed, window, [window] { delete window; });
        }
        window->show();
        window->move(window->screen()->availableGeometry().center() - window->rect().center());
    } else {
        g_smsWindow->show();
        g_smsWindow->setWindowState(g_smsWindow->windowState() & ~Qt::WindowMinimized);
        g_smsWindow->ClearInput();
    }
    g_smsWindow->raise();
    g_smsWindow->activateWindow();
}

} // namespace

void RegisterOnlinePages() {
    CFunctionPages::Register(
        u"报价",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            auto* page = new CPriceQueryDlg(context, entry.name, parent);
            page->OnInitDialog();
            return page;
        });
    // A modal dialog without a parent; it makes no page.
    CFunctionPages::Register(u"商铺秘书",
                             [](CPageContext& context, const FunctionEntry&, QWidget*) -> QWidget* {
                                 CBossMobileDlg dialog(context, nullptr);
                                 dialog.exec();
                                 return nullptr;
                             });
    // A free window of its own, shown again on every opening; it makes no page.
    CFunctionPages::Register(u"短信群发",
                             [](CPageContext& context, const FunctionEntry&, QWidget* parent) {
                                 ShowSmsWindow(context, parent);
                                 return static_cast<QWidget*>(nullptr);
                             });
    // The member dialog in the view that the entry's kind names ("0" login).
    CFunctionPages::Register(
        kMemberRegDialog,
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            CMemberRegDlg dialog(context, parent);
            const CString kind(entry.kind != nullptr ? entry.kind : u"");
            dialog.m_nShowMode = kind == u"0" ? 0 : 1;
            dialog.DoModal();
            return nullptr;
        });
    // The SMS window's 立即注册账号: the member dialog, then the account it bound, if any.
    CSmsSendDlg::SetMemberRegRunner([](CPageContext& context, CString& account,
                                       CString& password) {
        CMemberRegDlg dialog(context, QApplication::activeWindow());
        dialog.m_nShowMode = 1;
        dialog.DoModal();
        context.RefreshOnlineAccount();
        context.GetOnlineAccount(account, password);
        return !account.IsEmpty();
    });
    CFunctionPages::Register(
        kQuestionDialog,
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            CQuestionDlg dialog(context, parent);
            dialog.DoModal();
            return nullptr;
        });
}
