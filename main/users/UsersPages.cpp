#include "UsersPages.h"

#include "FunctionPages.h"

void RegisterUsersPages() {
    // None of the router's functions is a users page yet: the login dialog and the lock
    // screen belong to the opening step and the main window, and the user management, the
    // permissions and the password pages are pages of the settings centre, which makes
    // them itself. The settings centre registers here.
}
