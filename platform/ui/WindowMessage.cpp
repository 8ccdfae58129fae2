/*
 * Carries numbered messages as custom Qt events: a post goes into the target's event queue, a send
 * runs at once or through a blocking call into the target's thread. On arrival DispatchWindowEvent
 * recognises the event type, calls the receiver and stores the result in the event, where SendNow
 * reads it. Attached texts are owned by the event, so their pointers end with it.
 */
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QVariant>

CWindowMessageEvent::CWindowMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

QEvent::Type CWindowMessageEvent::EventType() {
    // One number per process: a library loaded at run time with its own copy of this code
    // (the mouse hook) finds the number of the program on its application object.
    static const QEvent::Type type = []() {
        static constexpr char kProperty[] = "lumaroWindowMessageEvent";
        QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr) {
            const QVariant known = application->property(kProperty);
            if (known.isValid()) {
                return static_cast<QEvent::Type>(known.toInt());
            }
        }
        // The first copy of this code to get here registers the number and publishes it; later
        // copies take the property branch above.
        const int number = QEvent::registerEventType();
        if (application != nullptr) {
            application->setProperty(kProperty, number);
        }
        return static_cast<QEvent::Type>(number);
    }();
    return type;
}

// Replaces whatever wParam the constructor was given with a pointer to the event's own copy.
void CWindowMessageEvent::AttachWParamText(const CString& text) {
    m_wText = std::make_unique<CString>(text);
    m_wParam = reinterpret_cast<WPARAM>(m_wText.get());
}

void CWindowMessageEvent::AttachLParamText(const CString& text) {
    m_lText = std::make_unique<CString>(text);
    m_lParam = reinterpret_cast<LPARAM>(m_lText.get());
}

LRESULT CMessageReceiver::OnMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void CMessageReceiver::OnTimer(UINT_PTR) {}

bool DispatchWindowEvent(CMessageReceiver* receiver, QEvent* event) {
    // Other events are left untouched, so that CMessageWindow can pass them on to its Qt base
    // class.
    if (event->type() != CWindowMessageEvent::EventType()) {
        return false;
    }
    auto* message = static_cast<CWindowMessageEvent*>(event);
    message->SetHandled();
    // WM_TIMER goes to OnTimer however it was sent, with wParam as the id and 0 as the result.
    if (message->Message() == WM_TIMER) {
        receiver->OnTimer(static_cast<UINT_PTR>(message->WParam()));
        message->SetResult(0);
    } else {
        message->SetResult(
            receiver->OnMessage(message->Message(), message->WParam(), message->LParam()));
    }
    return true;
}

namespace {

BOOL Post(QObject* target, CWindowMessageEvent* event) {
    if (target == nullptr) {
        // Post owns the event from the moment it is called; with no queue to take it, it must be
        // deleted here.
        delete event;
        return FALSE;
    }
    // Qt takes the event; it is dropped with the target if the target goes first.
    QCoreApplication::postEvent(target, event);
    return TRUE;
}

LRESULT SendNow(QObject* target, UINT message, WPARAM wParam, LPARAM lParam) {
    // A stack event is enough because sendEvent returns after delivery and does not take
    // ownership. An event that nobody handles keeps its initial result 0.
    CWindowMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.Result();
}

} // namespace

BOOL PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam) {
    return Post(target, new CWindowMessageEvent(message, wParam, lParam));
}

BOOL PostMessageText(QObject* target, UINT message, WPARAM wParam, const CString& lText) {
    auto* event = new CWindowMessageEvent(message, wParam, 0);
    event->AttachLParamText(lText);
    return Post(target, event);
}

BOOL PostMessageTexts(QObject* target, UINT message, const CString& wText, const CString& lText) {
    auto* event = new CWindowMessageEvent(message, 0, 0);
    event->AttachWParamText(wText);
    event->AttachLParamText(lText);
    return Post(target, event);
}

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (target == nullptr) {
        return 0;
    }
    // A blocking queued call to the caller's own thread would deadlock, so this case must be
    // delivered directly.
    if (target->thread() == QThread::currentThread()) {
        return SendNow(target, message, wParam, lParam);
    }
    // The call event is destroyed unhandled when the target dies first; that releases
    // the wait and the result stays 0.
    LRESULT result = 0;
    QPointer<QObject> guard(target);
    QMetaObject::invokeMethod(
        target,
        [guard, message, wParam, lParam]() -> LRESULT {
            // Runs on the target's thread while the caller waits, so parameters pointing into the
            // caller's stack stay valid.
            return guard ? SendNow(guard.data(), message, wParam, lParam) : 0;
        },
        Qt::BlockingQueuedConnection, &result);
    return result;
}
