#include "ShellModal.h"

namespace {

ShellModalHook& Hook() {
    static ShellModalHook hook;
    return hook;
}

} // namespace

ShellModalHook SetShellModalHook(ShellModalHook hook) {
    ShellModalHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int RunShellModal(QDialog& dialog) {
    if (Hook()) {
        // A copy: the hook may install another while it runs.
        const ShellModalHook hook = Hook();
        return hook(dialog);
    }
    return dialog.exec();
}
