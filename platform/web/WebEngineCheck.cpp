// LumaroWebCheck: starts the browser engine once in a process of its own and loads a
// small page. Exit code 0 when the page loaded; anything else (or a crash) means the
// engine cannot run here, and the program shows its web pages without it.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {
constexpr int kBoundMs = 60000; // a bound for a slow machine, not a goal
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    QWebEngineProfile profile; // off the record: nothing is written
    QWebEnginePage page(&profile);
    QObject::connect(&page, &QWebEnginePage::loadFinished,
                     [](bool ok) { QCoreApplication::exit(ok ? 0 : 2); });
    QObject::connect(
        &page, &QWebEnginePage::renderProcessTerminated,
        [](QWebEnginePage::RenderProcessTerminationStatus, int) { QCoreApplication::exit(3); });
    QTimer::singleShot(kBoundMs, []() { QCoreApplication::exit(4); });
    page.setHtml(QStringLiteral("<html><body>ok</body></html>"));
    return application.exec();
}
