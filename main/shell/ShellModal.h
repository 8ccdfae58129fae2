#pragma once

// How the main window runs its own modal dialogs (the exit question, the About box): with
// a hook set, the dialog is handed to the hook, initialised and not shown, and the hook's
// answer is the result. Tests answer through it so that nothing blocks.

#include <QDialog>

#include <functional>

using ShellModalHook = std::function<int(QDialog& dialog)>;

// Returns the previous hook; an empty hook shows the dialogs again.
ShellModalHook SetShellModalHook(ShellModalHook hook);

// exec() of the dialog, or the hook's answer.
int RunShellModal(QDialog& dialog);
