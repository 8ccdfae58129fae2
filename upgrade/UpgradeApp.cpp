#include "UpgradeApp.h"

#include "UpgradeDlg.h"

void CUpgradeApp::ParseArgument(const CString& argument, CString& versionUrl,
                                CString& installerPath) {
    CString text = argument;
    text.Trim();
    text.TrimLeft();
    text.TrimRight(u"\r\n");
    // An https address of the version file is an address too, not a path.
    if (text.Find(u"http://") >= 0 || text.Find(u"https://") >= 0) {
        versionUrl = text;
    } else if (!text.IsEmpty()) {
        installerPath = text;
    }
}

BOOL CUpgradeApp::InitInstance(int argc, char* argv[]) {
    CUpgradeDlg dialog;
    CString url = dialog.GetVersionUrl();
    CString path;
    ParseArgument(argc > 1 ? CString::FromUtf8(argv[1]) : CString(), url, path);
    dialog.SetVersionUrl(url);
    dialog.SetInstallerPath(path);
    dialog.OnInitDialog();
    dialog.DoModal();
    return FALSE;
}
