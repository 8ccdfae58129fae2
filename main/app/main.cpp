// LumaroMain: the main program.

#include "AWMainApp.h"
#include "AccessibleNames.h"
#include "LogLine.h"
#include "LumaroVersion.h"
#include "QtText.h"
#include "QtTranslations.h"
#include "SkinFonts.h"
#include "WebEngineBrowser.h"

#include <QApplication>

// The file version as the upgrade program reads it from this file (upgrade_handoff's
// kFileVersionMarker, the version, ";").
extern "C" __attribute__((used)) const char kLumaroFileVersion[] =
    "LumaroFileVersion=" LUMARO_VERSION_TEXT ";";

int main(int argc, char* argv[]) {
    // fontconfig reads its set-up once, before the first font is made.
    InstallFontAlias();
    // The web function pages' browser engine, which must be known before the application;
    // what it has to tell goes to the program's log.
    WebEngineOptions web;
    web.log = [](const QString& line) { WriteLogLine(CStringOf(line)); };
    InstallWebEngineBrowser(std::move(web));
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Lumaro"));
    // Qt's own dialogs speak Chinese like the rest of the program.
    InstallQtTranslations(application);
    // Screen readers read the skinned controls by their captions.
    InstallAccessibleNames();
    // The login and the main dialog end the program themselves.
    application.setQuitOnLastWindowClosed(false);
    CAWMainApp theApp;
    theApp.InitInstance();
    return theApp.ExitInstance();
}
