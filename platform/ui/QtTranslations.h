#pragma once

// Qt's own texts (file, print, page setup and colour dialogs, message box buttons) in
// Chinese: Qt's translation catalogue qtbase_zh_CN.qm from Qt's translations folder.

class QCoreApplication;

// Installs the catalogue into the application, once; false (and the texts stay English)
// when the catalogue is missing or unreadable.
bool InstallQtTranslations(QCoreApplication& application);
