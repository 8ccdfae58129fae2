// LumaroUpdate: the migration tool that takes a Qutavo data file over as the account set.

#include "LumaroVersion.h"
#include "SkinFonts.h"
#include "UpdateApp.h"

#include <QApplication>

// The file version as read from this file (upgrade_handoff's kFileVersionMarker).
extern "C" __attribute__((used)) const char kLumaroFileVersion[] =
    "LumaroFileVersion=" LUMARO_VERSION_TEXT ";";

int main(int argc, char* argv[]) {
    InstallFontAlias();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("LumaroUpdate"));
    lumaro_update::CUpdateApp theApp;
    theApp.InitInstance();
    return 0;
}
