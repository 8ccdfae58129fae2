#include "BackupPages.h"

#include "FunctionPages.h"
#include "NetBackupDlg.h"

void RegisterBackupPages() {
    // A modal dialog, no tab: the factory runs it (or the kit's installation) and makes no
    // page.
    CFunctionPages::Register(u"网络备份",
                             [](CPageContext& context, const FunctionEntry&, QWidget* parent) {
                                 CNetBackupDlg::OpenNetBackup(context, parent);
                                 return static_cast<QWidget*>(nullptr);
                             });
}
