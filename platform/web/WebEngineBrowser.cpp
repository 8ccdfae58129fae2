/*
 * Shows web pages with QtWebEngine once a separate check program has shown that the engine starts.
 * The first control starts that check, and its answer is shared by the whole process and reaches
 * each control through the event loop. A control then creates its view and loads the address kept
 * by Navigate, or shows a notice instead. After a load a script asks the page for its body before
 * DocumentComplete is emitted. Quit sets a flag that the later callbacks test.
 */
#include "WebEngineBrowser.h"

#include "QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCheckBoundMs = 90000; // the check program's own bound is 60 s

// Whether the engine runs in this process: asked once, by the check program.
class CEngineCheck {
public:
    // Moves from Unknown to Checking to Ready or Failed, and stays there for the life of the
    // process.
    enum class State { Unknown, Checking, Ready, Failed };

    static CEngineCheck& Instance() {
        static CEngineCheck check;
        return check;
    }

    // Must be filled before the first control is created, since its constructor starts the check
    // that reads checkProgram.
    WebEngineOptions options;

    State GetState() const { return m_state; }

    // Calls back with the answer, at once when it is known (never from inside this call).
    void WhenKnown(QObject* context, std::function<void(bool ready)> callback) {
        // Every caller is queued, even when the answer is known, so that Tell is the one place
        // that calls back. Callers who come during the check wait for Finish.
        m_waiting.push_back({QPointer<QObject>(context), std::move(callback)});
        if (m_state == State::Ready || m_state == State::Failed) {
            // The first Tell to run serves the whole list; later ones find it empty.
            QTimer::singleShot(0, context, [this]() { Tell(); });
            return;
        }
        if (m_state == State::Unknown) {
            Start();
        }
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(bool)> callback;
    };

    QString Program() const {
        if (!options.checkProgram.isEmpty()) {
            return options.checkProgram;
        }
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("LumaroWebCheck"));
    }

    void Start() {
        // Must come before any call of Finish, which ignores outcomes in other states.
        m_state = State::Checking;
        const QString program = Program();
        if (!QFileInfo(program).isExecutable()) {
            Finish(false, QStringLiteral("网页浏览组件的检查程序不存在：") + program);
            return;
        }
        auto* process = new QProcess(QCoreApplication::instance());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [this, process](int code, QProcess::ExitStatus status) {
                             process->deleteLater();
                             // A crash or a kill is not a normal exit and is logged as -1; a
                             // normal exit with code 3 is logged as 3. Both count as failed.
                             const bool ready = status == QProcess::NormalExit && code == 0;
                             Finish(ready,
                                    QStringLiteral("网页浏览组件无法启动（检查程序结束码 %1）")
                                        .arg(status == QProcess::NormalExit ? code : -1));
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [this, process](QProcess::ProcessError error) {
                             // A program that failed to start sends no finished signal, so the
                             // check must end here. Other errors, such as a crash, are followed by
                             // finished and are left to it.
                             if (error == QProcess::FailedToStart) {
                                 process->deleteLater();
                                 Finish(false, QStringLiteral("网页浏览组件的检查程序无法运行"));
                             }
                         });
        // The process is the timer's context, so nothing fires once it has been deleted. A kill
        // leads to finished with a crash status and so to Failed.
        QTimer::singleShot(kCheckBoundMs, process, [process]() { process->kill(); });
        process->start(program, {});
    }

    void Finish(bool ready, const QString& failure) {
        // The first outcome counts; any later one is dropped.
        if (m_state != State::Checking) {
            return;
        }
        m_state = ready ? State::Ready : State::Failed;
        if (!ready && options.log) {
            options.log(failure);
        }
        // Start can fail while a control's constructor is still running, so the callbacks wait for
        // the event loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [this]() { Tell(); });
    }

    void Tell() {
        const bool ready = m_state == State::Ready;
        std::vector<Waiting> waiting;
        // Emptied before the calls, because a callback may create another control, which adds to
        // m_waiting and would disturb a loop over it.
        waiting.swap(m_waiting);
        for (Waiting& entry : waiting) {
            // A control destroyed while it waited has left a null pointer here.
            if (entry.context != nullptr && entry.callback) {
                entry.callback(ready);
            }
        }
    }

    State m_state = State::Unknown;
    std::vector<Waiting> m_waiting;
};

} // namespace

// Script dialogs stay away while the control is silent.
class CWebEngineBrowser::CPage : public QWebEnginePage {
public:
    CPage(CWebEngineBrowser& browser, QObject* parent)
        : QWebEnginePage(parent), m_browser(browser) {}

protected:
    void javaScriptAlert(const QUrl& origin, const QString& text) override {
        if (!m_browser.get_Silent()) {
            QWebEnginePage::javaScriptAlert(origin, text);
        }
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
        // A silent page gets the answer of a cancelled dialog, here and for prompts, where the
        // result text is not written.
        return m_browser.get_Silent() ? false : QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                          QString* result) override {
        return m_browser.get_Silent()
                   ? false
                   : QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }

private:
    CWebEngineBrowser& m_browser;
};

CWebEngineBrowser::CWebEngineBrowser(QWidget* parent) : CWebBrowser2(parent) {
    // The answer comes later through the event loop, so m_view is still null when the constructor
    // returns and the other methods must allow for that.
    CEngineCheck::Instance().WhenKnown(this, [this](bool ready) { OnEngineChecked(ready); });
}

CWebEngineBrowser::~CWebEngineBrowser() = default;

const QString& CWebEngineBrowser::EngineFailedText() {
    static const QString text =
        QStringLiteral("网页浏览组件无法启动，此页面无法显示。\n程序的其他功能不受影响。");
    return text;
}

const QString& CWebEngineBrowser::PageStoppedText() {
    static const QString text =
        QStringLiteral("网页显示意外停止，此页面无法显示。\n请关闭此窗口后重新打开。");
    return text;
}

QString CWebEngineBrowser::NoticeText() const {
    // isHidden tells whether the label itself was hidden, so the text is also found while the
    // window around it is not shown.
    return m_notice != nullptr && !m_notice->isHidden() ? m_notice->text() : QString();
}

void CWebEngineBrowser::OnEngineChecked(bool ready) {
    // Quit may have been called while the check was running; no view is created then.
    if (m_bQuit) {
        return;
    }
    if (!ready) {
        CompleteWithoutEngine();
        return;
    }
    CreateView();
    if (!m_strPendingUrl.isEmpty()) {
        m_view->setUrl(QUrl(m_strPendingUrl));
    }
}

void CWebEngineBrowser::CreateView() {
    m_view = new QWebEngineView(this);
    // The view is the page's parent, so the page is deleted with it.
    m_page = new CPage(*this, m_view);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    m_view->show();
    // Focus given to this control goes on to the view.
    setFocusProxy(m_view);
    WatchInput(m_view);
    // The widget that takes the input can change with a load, so it is looked up again at the
    // start and at the end of each one.
    connect(m_view, &QWebEngineView::loadStarted, this, [this]() { WatchInput(InputWidget()); });
    // The success flag is dropped: a failed load is reported through DocumentComplete as well.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) { OnLoadFinished(); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !m_bQuit) {
                    ShowNotice(PageStoppedText());
                }
            });
}

void CWebEngineBrowser::CompleteWithoutEngine() {
    ShowNotice(EngineFailedText());
    // The notice is shown in any case, but the signal needs a waiting address. Clearing it before
    // the signal lets a slot call Navigate and leave a new one.
    if (!m_strPendingUrl.isEmpty()) {
        // Nothing will load: the page is complete without a document, once.
        m_strPendingUrl.clear();
        emit DocumentComplete();
    }
}

void CWebEngineBrowser::ShowNotice(const QString& text) {
    // The label is created once and reused; raise puts it above the view, which may still exist.
    if (m_notice == nullptr) {
        m_notice = new QLabel(this);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        m_notice->setAutoFillBackground(true);
        m_notice->setStyleSheet(
            QStringLiteral("QLabel { background: #FFFFFF; color: #333333; font-size: 14px; }"));
    }
    m_notice->setText(text);
    m_notice->setGeometry(rect());
    m_notice->show();
    m_notice->raise();
}

void CWebEngineBrowser::Navigate(const CString& url) {
    if (m_bQuit) {
        return;
    }
    const QUrl address(QStringOf(url).trimmed());
    const QString scheme = address.scheme().toLower();
    // Any other scheme, or none, is ignored without a DocumentComplete.
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        return;
    }
    if (m_view != nullptr) {
        m_view->setUrl(address);
        return;
    }
    // Until the view exists, a later address replaces an earlier one.
    m_strPendingUrl = address.toString();
    // After a failed check the control may already have had its answer, so this call must complete
    // the address itself. It waits for the event loop so that the signal is not emitted inside
    // Navigate. Should the check's answer still be on its way, whichever comes second finds no
    // address and emits nothing.
    if (CEngineCheck::Instance().GetState() == CEngineCheck::State::Failed) {
        QPointer<CWebEngineBrowser> self(this);
        QTimer::singleShot(0, this, [self]() {
            if (self != nullptr && !self->m_bQuit) {
                self->CompleteWithoutEngine();
            }
        });
    }
}

void CWebEngineBrowser::put_Silent(BOOL silent) {
    CWebBrowser2::put_Silent(silent);
}

void CWebEngineBrowser::Quit() {
    // Needed besides the disconnects below: the answer of a script already running is a callback,
    // not a connection, and still arrives.
    m_bQuit = true;
    m_strPendingUrl.clear();
    if (m_view != nullptr) {
        m_view->stop();
        disconnect(m_view, nullptr, this, nullptr);
        disconnect(m_page, nullptr, this, nullptr);
    }
}

void CWebEngineBrowser::put_BodyScroll(const CString& value) {
    // Without a page there is no body to change, and the value is not kept for later.
    if (m_page == nullptr) {
        return;
    }
    const QString scroll = QStringOf(value).trimmed().toLower();
    QString overflow;
    // " No " is read as "no" and hides the overflow; values other than "no", "yes" and "auto"
    // change nothing.
    if (scroll == QStringLiteral("no")) {
        overflow = QStringLiteral("hidden");
    } else if (scroll != QStringLiteral("yes") && scroll != QStringLiteral("auto")) {
        return;
    }
    // Both texts are our own constants, never the caller's.
    m_page->runJavaScript(QStringLiteral("(function(){var b=document.body;if(!b)return;"
                                         "b.setAttribute('scroll','%1');b.style.overflow='%2';"
                                         "document.documentElement.style.overflow='%2';})();")
                              .arg(scroll, overflow));
}

QWidget* CWebEngineBrowser::InputWidget() {
    if (m_view == nullptr) {
        return this;
    }
    // The view passes its focus to an inner widget, which is the one that takes keys and mouse
    // presses; the view stands in while there is none.
    QWidget* proxy = m_view->focusProxy();
    return proxy != nullptr ? proxy : m_view;
}

void CWebEngineBrowser::resizeEvent(QResizeEvent* event) {
    CWebBrowser2::resizeEvent(event);
    // View and notice are in no layout, so their size must follow the control here.
    if (m_view != nullptr) {
        m_view->setGeometry(rect());
    }
    if (m_notice != nullptr) {
        m_notice->setGeometry(rect());
    }
}

void CWebEngineBrowser::OnLoadFinished() {
    WatchInput(InputWidget());
    // The body is known only to the page: ask it, then tell of the complete document.
    QPointer<CWebEngineBrowser> self(this);
    // The answer comes asynchronously, when the control may be gone or told to quit; hence the
    // guarded pointer and the test.
    m_page->runJavaScript(QStringLiteral("document.body !== null"), [self](const QVariant& body) {
        if (self == nullptr || self->m_bQuit) {
            return;
        }
        // Both flags are set before the signal, so that its slots can already ask HasDocument and
        // HasBody.
        self->m_bHasDocument = true;
        self->m_bHasBody = body.toBool();
        emit self->DocumentComplete();
    });
}

void InstallWebEngineBrowser(WebEngineOptions options) {
    // Qt needs this attribute before the application object is created, so this function must be
    // called before that.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0) {
        // The engine refuses to start its sandbox as root and would end the program; its
        // helper processes (and the check program) inherit the setting.
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        if (options.log) {
            options.log(QStringLiteral("程序以 root 身份运行：网页浏览组件关闭了沙箱"));
        }
    }
    CEngineCheck::Instance().options = std::move(options);
    CWebBrowser2::SetFactory([](QWidget* parent) { return new CWebEngineBrowser(parent); });
}
