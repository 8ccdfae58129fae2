#include "MouseHook.h"

#include "MessageIds.h"
#include "WindowMessage.h"
#include "XInputWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <memory>

namespace {

// The debugger output of the hook: QT_LOGGING_RULES="lumaro.hookctl.debug=true" shows it.
Q_LOGGING_CATEGORY(lcHook, "lumaro.hookctl", QtInfoMsg)

// Hands each press to the registered window on the user-interface thread. Destroying it
// drops the presses still on their way, so nothing of this library stays queued after
// the hook is removed (the program unloads the library right after).
class CPressRelay : public QObject {
public:
    void Deliver();
};

// Where the X server has no XInput 2.1 (or the program runs on Wayland): the presses on
// the program's own windows, and the program losing the focus to a press elsewhere.
class CPressFilter : public QObject {
public:
    explicit CPressFilter(CPressRelay* relay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPressRelay* m_relay; // Not owned.
    ulong m_lastTimestamp = 0;
    bool m_seenPress = false;
};

struct HookState {
    QPointer<QObject> target;
    bool installed = false;
    std::unique_ptr<CPressRelay> relay;
    std::unique_ptr<CXInputWatcher> watcher;
    std::unique_ptr<CPressFilter> filter;
};

// Defined before the global hook, so that it outlives the hook's destructor.
HookState g_state;

HookState& State() {
    return g_state;
}

void CPressRelay::Deliver() {
    if (QObject* target = State().target.data()) {
        SendMessage(target, WM_MOUSEHOOK_CLICK, 0, 0);
    }
    qCDebug(lcHook, "\r\nMouse HOOK!\r\n");
}

CPressFilter::CPressFilter(CPressRelay* relay) : m_relay(relay) {
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive) {
                        m_relay->Deliver();
                    }
                });
    }
}

bool CPressFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Every press passes its window first, then the widgets it propagates to: the window
    // alone counts it once.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::NonClientAreaMouseButtonPress) &&
        qobject_cast<QWindow*>(watched) != nullptr) {
        const auto* press = static_cast<const QMouseEvent*>(event);
        const bool leftOrRight =
            press->button() == Qt::LeftButton || press->button() == Qt::RightButton;
        const bool again =
            m_seenPress && press->timestamp() == m_lastTimestamp && press->timestamp() != 0;
        if (leftOrRight && !again) {
            m_seenPress = true;
            m_lastTimestamp = press->timestamp();
            m_relay->Deliver();
        }
    }
    return false;
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

bool Install(HookState& state) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return false;
    }
    state.relay = std::make_unique<CPressRelay>();
    if (!OnWayland()) {
        CPressRelay* relay = state.relay.get();
        state.watcher = CXInputWatcher::Start([relay]() {
            QMetaObject::invokeMethod(
                relay, [relay]() { relay->Deliver(); }, Qt::QueuedConnection);
        });
    }
    if (!state.watcher) {
        state.filter = std::make_unique<CPressFilter>(state.relay.get());
        application->installEventFilter(state.filter.get());
    }
    return true;
}

void Remove(HookState& state) {
    state.watcher.reset(); // joins the thread before the relay goes
    state.filter.reset();
    state.relay.reset();
}

// Constructed when the library is loaded, destroyed when it is unloaded.
CMouseHook g_mouseHook;

} // namespace

CMouseHook::CMouseHook() = default;

CMouseHook::~CMouseHook() {
    if (State().installed) {
        StopHook();
    }
}

CMouseHook& CMouseHook::operator=(const CMouseHook&) = default;

int CMouseHook::StartHook(void* window) {
    HookState& state = State();
    state.target = static_cast<QObject*>(window);
    if (state.installed) {
        return 1;
    }
    state.installed = Install(state);
    return state.installed ? 1 : 0;
}

int CMouseHook::StopHook() {
    HookState& state = State();
    if (!state.installed) {
        return 0;
    }
    Remove(state);
    state.installed = false;
    state.target.clear();
    return 1;
}

int StartMouseHook(void* window) {
    return g_mouseHook.StartHook(window);
}

int ReleaseMouseHook() {
    return g_mouseHook.StopHook();
}
