#include "UpdateFolders.h"

#include "ProgramFolder.h"

namespace lumaro_update {

namespace {

CString& ChosenInstallFolder() {
    static CString folder;
    return folder;
}

} // namespace

CString GetInstallFolder() {
    const CString& chosen = ChosenInstallFolder();
    return chosen.IsEmpty() ? GetExecutableFolder() : chosen;
}

void SetInstallFolder(const CString& folder) {
    CString withSeparator = folder;
    if (!withSeparator.IsEmpty() && withSeparator.Right(1) != u"/") {
        withSeparator += u"/";
    }
    ChosenInstallFolder() = withSeparator;
}

} // namespace lumaro_update
