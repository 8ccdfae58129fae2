// A stand-in main program for the upgrade tests: it listens on the single-instance
// channel of the program folder given and, told "close", ends (obey) or carries on
// (ignore). It notes what happened in the state file. Started without arguments (as the
// upgrade program starts the new main program) it notes "started" and the program folder
// it was given in started.txt beside itself, and ends.
//   UpgradeStandInMain obey|ignore <program folder> <state file>

#include "UpgradeHandOff.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>

extern "C" __attribute__((used)) const char kLumaroFileVersion[] = "LumaroFileVersion=2.0.8.0;";

namespace {

void Note(const QString& path, const QByteArray& state) {
    QFile file(path);
    if (file.open(QIODevice::Append)) {
        file.write(state + "\n");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc == 1) {
        const char* home = std::getenv("LUMARO_HOME");
        Note(QCoreApplication::applicationDirPath() + QStringLiteral("/started.txt"),
             QByteArray("started ") + (home ? home : ""));
        return 0;
    }
    if (argc < 4) {
        return 2;
    }
    const bool obey = QByteArray(argv[1]) == "obey";
    const QString stateFile = QString::fromLocal8Bit(argv[3]);
    QLocalServer server;
    const QString name = QString::fromStdString(upgrade_handoff::MainInstanceName(argv[2]));
    QLocalServer::removeServer(name);
    if (!server.listen(name)) {
        return 3;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
                if (!socket->readAll().contains(upgrade_handoff::kCloseRequest)) {
                    return;
                }
                Note(stateFile, obey ? "closed" : "ignored");
                if (obey) {
                    QCoreApplication::quit();
                }
            });
        }
    });
    Note(stateFile, "ready");
    return application.exec();
}
