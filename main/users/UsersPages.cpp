#include "UsersPages.h"

#include "FindPasswordDlg.h"
#include "FunctionPages.h"
#include "PageContext.h"
#include "UserDialogs.h"

void RegisterUsersPages() {
    // None of the router's functions is a users page yet: the login dialog and the lock
    // screen belong to the opening step and the main window, and the user management, the
    // permissions and the password pages are pages of the settings centre, which makes
    // them itself. The settings centre registers here.

    // The lock screen's password retrieval, modal; it counts nothing.
    CFunctionPages::Register(
        kUnlockRetrievalDialog,
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            CFindPasswordDlg retrieval(context.m_db, parent);
            retrieval.DoModal();
            return nullptr;
        });
}
