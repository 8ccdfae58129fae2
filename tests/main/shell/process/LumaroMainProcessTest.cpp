// The real LumaroMain in an empty program folder: the opening step and the login, and one
// instance per program folder (a second start raises the first and ends).

#include "Profile.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Generous: a machine under load must not fail the test, a hung program must.
constexpr int kPatienceMs = 60000;

// Starts the real program as child processes and judges them from outside, by their trace lines on
// standard error, their exit codes and the files they leave. A test calls Start, then blocks in
// WaitForTrace until the expected line has come, so that its next step meets a program that has
// reached that state. Instances started by one test share its temporary folder, which is what
// makes the second start find the first. TearDown kills whatever still runs, since an instance
// that shows its login doesn't end by itself.
class LumaroMainProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static because QCoreApplication keeps references to argc and argv, and the object
        // created below outlives this function.
        static int argc = 1;
        static char name[] = "lumaro-process-test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so an existing one is kept.
        if (QCoreApplication::instance() == nullptr) {
            new QCoreApplication(argc, argv);
        }
    }

    void TearDown() override {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kPatienceMs);
            }
        }
    }

    // The returned reference stays valid when a further instance is started: the vector may move
    // its pointers as it grows, but not the QProcess objects they own.
    QProcess& Start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUMARO_HOME"),
                           QString::fromStdString(m_folder.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(m_folder.file("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LUMARO_TEST_TRACE"), QStringLiteral("1"));
        process->setProcessEnvironment(environment);
        process->setProgram(QStringLiteral(LUMARO_MAIN_PATH));
        process->start();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(process->waitForStarted(kPatienceMs));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Reads the program's trace until the line comes; false when it ends or times out.
    static bool WaitForTrace(QProcess& process, QByteArray& seen, const char* event) {
        // The caller keeps the buffer and passes it again for the same process, because a read
        // takes the output out of the QProcess. A line that came with an earlier read is then
        // found without waiting.
        const QByteArray line = QByteArray("lumaro: ") + event;
        QDeadlineTimer deadline(kPatienceMs);
        while (!seen.contains(line)) {
            // The last read picks up what the program wrote just before it ended or the time ran
            // out, so a line that came late still counts.
            if (process.state() == QProcess::NotRunning || deadline.hasExpired()) {
                seen += process.readAllStandardError();
                return seen.contains(line);
            }
            // This waits on the current read channel, which is standard output unless changed, so
            // a trace line on standard error need not end the wait. The limit of 200 ms makes the
            // loop look again soon.
            process.waitForReadyRead(200);
            seen += process.readAllStandardError();
        }
        return true;
    }

    bool Exists(const char* name) const { return std::filesystem::exists(m_folder.file(name)); }

    // Declared before m_processes and so destroyed after it: the folder outlives the processes
    // that work in it.
    TempFolder m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(LumaroMainProcessTest, FirstStartCreatesTheAccountSetAndShowsTheLogin) {
    ASSERT_FALSE(Exists("data.lmr"));
    QProcess& first = Start();
    QByteArray trace;
    ASSERT_TRUE(WaitForTrace(first, trace, "login shown")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("lumaro: databases open"));
    EXPECT_TRUE(Exists("data.lmr"));
    EXPECT_TRUE(Exists("web.info"));
    EXPECT_EQ(QProcess::Running, first.state());
    // The start-up reset the restart switch.
    EXPECT_EQ(0u, GetPrivateProfileInt(u"SYSCONFIG", u"RESTART", 7,
                                       CString(m_folder.file("AWMain.ini")).GetString()));
}

TEST_F(LumaroMainProcessTest, SecondStartRaisesTheFirstAndEnds) {
    QProcess& first = Start();
    QByteArray firstTrace;
    // The first instance must have come this far before the second starts, or the two would race
    // for being the first.
    ASSERT_TRUE(WaitForTrace(first, firstTrace, "login shown")) << firstTrace.toStdString();

    QProcess& second = Start();
    ASSERT_TRUE(second.waitForFinished(kPatienceMs));
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    // The process has ended, so a single read gives its whole trace, and a missing line is really
    // missing.
    const QByteArray secondTrace = second.readAllStandardError();
    EXPECT_TRUE(secondTrace.contains("lumaro: already running")) << secondTrace.toStdString();
    EXPECT_FALSE(secondTrace.contains("lumaro: login shown"));

    EXPECT_TRUE(WaitForTrace(first, firstTrace, "raise requested")) << firstTrace.toStdString();
    EXPECT_EQ(QProcess::Running, first.state());
}

TEST_F(LumaroMainProcessTest, RestartSwitchBypassesTheCheckOnce) {
    QProcess& first = Start();
    QByteArray firstTrace;
    ASSERT_TRUE(WaitForTrace(first, firstTrace, "login shown")) << firstTrace.toStdString();

    const CString ini(m_folder.file("AWMain.ini"));
    // Sets the switch while the first instance still runs; without it the next start would end as
    // "already running".
    ASSERT_TRUE(WritePrivateProfileString(u"SYSCONFIG", u"RESTART", u"1", ini.GetString()));
    QProcess& restarted = Start();
    QByteArray restartedTrace;
    EXPECT_TRUE(WaitForTrace(restarted, restartedTrace, "login shown"))
        << restartedTrace.toStdString();
    EXPECT_FALSE(restartedTrace.contains("lumaro: already running"));
    // The default of 7 tells a switch that was set back to 0 from a key that is missing, which
    // would read as 7.
    EXPECT_EQ(0u, GetPrivateProfileInt(u"SYSCONFIG", u"RESTART", 7, ini.GetString()));
}
