// A change of user in two real processes in a temp program folder: the first instance
// logs in, chooses "更改用户", runs its exit sequence with the backup and starts the second,
// which finds the backup written and shows the login.

#include "TempFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Generous: a machine under load must not fail the test, a hung program must.
constexpr int kPatienceMs = 60000;

class RestartProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "lumaro-restart-test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            new QCoreApplication(argc, argv);
        }
    }

    void TearDown() override {
        // The second instance was started by the first, not by the test: its pid is noted.
        const std::string pid = Read("restarted.pid");
        if (!pid.empty()) {
            kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
        }
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kPatienceMs);
        }
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(m_folder.file(name));
        std::string line;
        std::getline(in, line);
        return line;
    }

    QByteArray ReadAll(const std::string& name) const {
        std::ifstream in(m_folder.file(name), std::ios::binary);
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    bool WaitForFile(const std::string& name) const {
        QDeadlineTimer deadline(kPatienceMs);
        while (!std::filesystem::exists(m_folder.file(name)) && !deadline.hasExpired()) {
            QThread::msleep(50);
        }
        QThread::msleep(50); // the line is written with the file
        return std::filesystem::exists(m_folder.file(name));
    }

    TempFolder m_folder;
    QProcess m_process;
};

} // namespace

TEST_F(RestartProcessTest, TheNewInstanceStartsAfterTheBackupAndShowsTheLogin) {
    std::filesystem::create_directories(m_folder.file("home"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMARO_HOME"), QString::fromStdString(m_folder.str()));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(m_folder.file("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(m_folder.file("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LUMARO_TEST_TRACE"), QStringLiteral("1"));
    // No request leaves the machine: the offline report goes to a closed local port.
    std::filesystem::create_directories(m_folder.file("."));
    std::ofstream(m_folder.file("AWMain.ini"))
        << "[WEBSERVICE]\nForumHost=http://127.0.0.1:9\nDownloadHost=http://127.0.0.1:9\n"
           "ConnectivityProbeUrl=http://127.0.0.1:9/probe\nHttpConnectTimeout=500\n"
           "HttpIdleTimeout=500\n";
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(QStringLiteral(LUMARO_DRIVER_PATH));
    // A file, not a pipe: the second instance inherits it and writes on after the first
    // has ended (into a closed pipe it would die).
    m_process.setStandardErrorFile(QString::fromStdString(m_folder.file("trace.txt")));
    m_process.start();
    ASSERT_TRUE(m_process.waitForStarted(kPatienceMs));
    ASSERT_TRUE(m_process.waitForFinished(kPatienceMs));
    const QByteArray trace = ReadAll("trace.txt");
    EXPECT_EQ(0, m_process.exitCode()) << trace.toStdString();
    const qsizetype loggedIn = trace.indexOf("lumaro: logged in");
    const qsizetype backup = trace.indexOf("lumaro: exit backup written");
    const qsizetype restart = trace.indexOf("lumaro: restart started");
    const qsizetype exited = trace.indexOf("lumaro: exited");
    ASSERT_GE(loggedIn, 0) << trace.toStdString();
    ASSERT_GT(backup, loggedIn) << trace.toStdString();
    EXPECT_GT(restart, backup) << trace.toStdString();
    EXPECT_GT(exited, restart) << trace.toStdString();

    ASSERT_TRUE(WaitForFile("restarted.login-shown")) << ReadAll("trace.txt").toStdString();
    EXPECT_EQ("1", Read("restarted.backup-at-start"));
    // The second instance passed the single-instance check and reset the switch.
    const QByteArray both = ReadAll("trace.txt");
    EXPECT_EQ(2, both.count("lumaro: login shown")) << both.toStdString();
    EXPECT_FALSE(both.contains("lumaro: already running"));
}
