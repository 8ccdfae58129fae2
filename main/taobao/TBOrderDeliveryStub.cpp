// Until the delivery page is built, "发货" shows the page that says so.

#include "TBOrderDelivery.h"

#include "FunctionPage.h"
#include "QtText.h"

#include <QDialog>
#include <QVBoxLayout>

bool RunOrderDelivery(CTBSyncDlg* /*hub*/, QWidget* parent, const CString& /*tid*/) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Lumaro-发货"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CUnavailablePage(u"发货", &dialog));
    dialog.resize(400, 240);
    dialog.exec();
    return false;
}
