// upgrade: the online upgrade program.

#include "LumaroVersion.h"
#include "SkinFonts.h"
#include "UpgradeApp.h"

#include <QApplication>

// The file version as read from this file (upgrade_handoff's kFileVersionMarker).
extern "C" __attribute__((used)) const char kLumaroFileVersion[] =
    "LumaroFileVersion=" LUMARO_VERSION_TEXT ";";

int main(int argc, char* argv[]) {
    InstallFontAlias();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("upgrade"));
    CUpgradeApp theApp;
    theApp.InitInstance(argc, argv);
    return 0;
}
