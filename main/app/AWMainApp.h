#pragma once

// The application object of LumaroMain: one instance per program folder, the program's
// look and message box, then the main dialog until it closes.

#include "CString.h"
#include "WinTypes.h"

#include <QObject>

class QLocalServer;

class CAWMainApp : public QObject {
    Q_OBJECT
public:
    CAWMainApp();
    ~CAWMainApp() override;

    // Runs the program; FALSE when another instance runs (it was asked to come forward)
    // and after the main dialog has ended.
    BOOL InitInstance();
    // The process's exit code: -1 when a restart could not start the new instance.
    int ExitInstance();

    // The name of the single-instance channel of a program folder: "LMR_LumaroMain_" and
    // a short hash of the folder, so that installations in other folders run side by side.
    static QString InstanceName(const CString& programFolder);
    // Answers the channel: "raise" brings the window forward, "close" (the upgrade
    // program before an install) runs the normal exit without a question.
    bool ListenForInstances(const QString& name);

private:
    // True when a first instance answered (and was asked to raise its window).
    bool AskRunningInstance(const QString& name);
    void OnInstanceConnection();

    QLocalServer* m_server = nullptr;
    int m_nExitCode = 0;
};
