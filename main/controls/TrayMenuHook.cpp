#include "TrayMenuHook.h"

#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinMenuManager.h"

#include <QLibrary>
#include <QMenu>

namespace {

using StartMouseHookFn = int (*)(void* window);
using ReleaseMouseHookFn = int (*)();

} // namespace

CString HookLibraryFile(const CString& moduleName) {
    CString lower = moduleName;
    lower.MakeLower();
    return lower == CString(u"hookctl.dll") ? CString(u"libhookctl.so") : moduleName;
}

QAction* TrackTrayMenu(QMenu& menu, const QPoint& at, QObject* window,
                       const TrayMenuRunner& runner) {
    // Only the program's own folder: a library is code, never taken from the data folder.
    QLibrary hook(QStringOf(GetExecutableFolder() + HookLibraryFile(u"hookctl.dll")));
    ReleaseMouseHookFn release = nullptr;
    if (hook.load()) {
        if (auto start = reinterpret_cast<StartMouseHookFn>(hook.resolve("StartMouseHook"))) {
            start(static_cast<void*>(window));
        }
        release = reinterpret_cast<ReleaseMouseHookFn>(hook.resolve("ReleaseMouseHook"));
    }
    QAction* chosen = nullptr;
    if (runner) {
        chosen = runner(menu, at);
    } else {
        CSkinMenuManager::GetInstance()->Enable(TRUE, &menu, menu.parentWidget());
        chosen = menu.exec(at);
        CSkinMenuManager::GetInstance()->Enable(FALSE, &menu, menu.parentWidget());
    }
    if (release != nullptr) {
        release();
    }
    if (hook.isLoaded()) {
        hook.unload();
    }
    return chosen;
}
