#include "OnlinePages.h"

#include "BossMobileDlg.h"
#include "FunctionPages.h"
#include "PriceQueryDlg.h"
#include "SmsSendDlg.h"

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
}
