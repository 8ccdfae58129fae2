/*
 * Asks the user for folders and files, and opens files or pages with the desktop, each through a
 * hook that can take the place of the real service. Every request looks at its hook first and
 * returns the hook's answer without building a dialog or starting anything. Without a hook, the
 * Ask functions run a modal QFileDialog and turn a cancel into an empty string. The hooks are kept
 * for the whole process, and each setter hands back the one it replaces so that a caller can put
 * it back later.
 */
#include "UtilUiHooks.h"

#include "CStringArray.h"
#include "CommonTool.h"
#include "FileDialogLook.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SuperLog.h"
#include "Util.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace {

// The hook is built on first use, so a setter works even when called while other globals are still
// being constructed. The reference lets the same function serve both reading and swapping.
SaveFileDialogHook& SaveHook() {
    static SaveFileDialogHook hook;
    return hook;
}

ShellOpenHook& OpenHook() {
    static ShellOpenHook hook;
    return hook;
}

FolderPickerHook& FolderHook() {
    static FolderPickerHook hook;
    return hook;
}

OpenFileDialogHook& OpenFileHook() {
    static OpenFileDialogHook hook;
    return hook;
}

// "Name(*.a)|*.a|Other|*.b||" to Qt's "Name(*.a) (*.a);;Other (*.b)".
QString QtFilter(const CString& filter) {
    CStringArray parts;
    CUtil::SplitString(filter, u'|', parts);
    QStringList filters;
    // Names and patterns come in pairs, so a last part without a partner is skipped. An empty name
    // ends the list.
    for (int i = 0; i + 1 < parts.GetSize(); i += 2) {
        if (parts[i].IsEmpty()) {
            break;
        }
        QString patterns = QStringOf(parts[i + 1]);
        // Qt separates the patterns of one filter by blanks, so "*.xls;*.xlsx" becomes "*.xls
        // *.xlsx".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringOf(parts[i]) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// "xlsx" of the first pattern "*.xlsx" of the filter; "" when it names none.
QString DefaultSuffix(const CString& filter) {
    CStringArray parts;
    CUtil::SplitString(filter, u'|', parts);
    if (parts.GetSize() < 2) {
        return QString();
    }
    // Only the first pattern counts: "*.xls;*.xlsx" is cut to "*.xls", and dropping two characters
    // leaves "xls".
    const QString pattern = QStringOf(parts[1]).section(QLatin1Char(';'), 0, 0);
    const QString suffix = pattern.mid(2);
    // A wildcard cannot serve as an extension: "*.*" leaves "*", so no suffix is given.
    if (!pattern.startsWith(QStringLiteral("*.")) || suffix.contains(QLatin1Char('*')) ||
        suffix.contains(QLatin1Char('?'))) {
        return QString();
    }
    return suffix;
}

} // namespace

SaveFileDialogHook SetSaveFileDialogHook(SaveFileDialogHook hook) {
    return std::exchange(SaveHook(), std::move(hook));
}

ShellOpenHook SetShellOpenHook(ShellOpenHook hook) {
    return std::exchange(OpenHook(), std::move(hook));
}

FolderPickerHook SetFolderPickerHook(FolderPickerHook hook) {
    return std::exchange(FolderHook(), std::move(hook));
}

OpenFileDialogHook SetOpenFileDialogHook(OpenFileDialogHook hook) {
    return std::exchange(OpenFileHook(), std::move(hook));
}

CString AskFolderPath(const FolderPickRequest& request, QWidget* parent) {
    if (FolderHook()) {
        return FolderHook()(request);
    }
    // Without a parent the dialog attaches to the active window, which may itself be null.
    QFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow(),
                       QStringOf(request.title), QStringOf(request.startFolder));
    DressFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // An accepted dialog with no selection counts as cancelled, which also guarantees that
    // constFirst has an element to return.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return CString();
    }
    return CString(dialog.selectedFiles().constFirst().toStdU16String());
}

CString AskOpenFilePath(const OpenFileRequest& request, QWidget* parent) {
    if (OpenFileHook()) {
        return OpenFileHook()(request);
    }
    QFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow(),
                       QStringOf(request.title), QString(), QtFilter(request.filter));
    DressFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return CString();
    }
    return CString(dialog.selectedFiles().constFirst().toStdU16String());
}

CString AskSaveFilePath(const SaveFileRequest& request, QWidget* parent) {
    if (SaveHook()) {
        return SaveHook()(request);
    }
    QFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow(),
                       QStringOf(request.title), QStringOf(request.proposedName),
                       QtFilter(request.filter));
    DressFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // A name typed without an extension gets the filter's, as the Windows dialog gives it.
    dialog.setDefaultSuffix(DefaultSuffix(request.filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return CString();
    }
    return CString(dialog.selectedFiles().constFirst().toStdU16String());
}

BOOL ShellOpen(const CString& target) {
    // The hook gets the target as the caller wrote it, before any path is resolved.
    if (OpenHook()) {
        return OpenHook()(target);
    }
    const QString resolved = QString::fromStdString(ResolveProgramPathUtf8(target));
    // Existence decides the route, and a folder counts too. A target that does not exist under its
    // resolved path goes to fromUserInput in its original form, which can add a missing scheme to
    // a bare host name.
    const bool isFile = QFileInfo::exists(resolved);
    const QUrl url =
        isFile ? QUrl::fromLocalFile(resolved) : QUrl::fromUserInput(QStringOf(target));
    if (!QDesktopServices::openUrl(url)) {
        // A page's query may carry account data: only its scheme, host and path are logged.
        const CString shown = isFile ? target : CCommonTool::LoggableUrl(target);
        CSuperLog::WriteLog((u"ShellOpen: 无法打开 " + shown).GetString(), enLogLevelInfo, true);
        return FALSE;
    }
    return TRUE;
}
