#pragma once

// Numbered messages between windows: PostMessage and SendMessage to a QObject, delivered
// on the object's thread as a CWindowMessageEvent. A receiver derives from
// CMessageReceiver (usually through CMessageWindow<QDialog> and its kin) and handles
// OnMessage and OnTimer.

#include "CString.h"
#include "WinTypes.h"

#include <QEvent>
#include <QObject>

#include <memory>

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

// One message in flight. Texts posted with PostMessageText travel inside the event, so
// the receiver's lParam (or wParam) points at the event's own copy, valid during the call.
class CWindowMessageEvent : public QEvent {
public:
    CWindowMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);

    static QEvent::Type EventType();

    UINT Message() const { return m_message; }
    WPARAM WParam() const { return m_wParam; }
    LPARAM LParam() const { return m_lParam; }
    LRESULT Result() const { return m_result; }
    void SetResult(LRESULT result) { m_result = result; }
    bool Handled() const { return m_handled; }
    void SetHandled() { m_handled = true; }

    // Moves text payloads into the event and points wParam or lParam at them.
    void AttachWParamText(const CString& text);
    void AttachLParamText(const CString& text);

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_result = 0;
    bool m_handled = false;
    std::unique_ptr<CString> m_wText;
    std::unique_ptr<CString> m_lText;
};

// What a window does with its numbered messages and timers.
class CMessageReceiver {
public:
    virtual ~CMessageReceiver() = default;

    // Every numbered message except WM_TIMER. The result goes back to SendMessage.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A timer set with SetTimer on this object has elapsed.
    virtual void OnTimer(UINT_PTR id);
};

// Hands a message event to the receiver; true when the event was one of ours.
bool DispatchWindowEvent(CMessageReceiver* receiver, QEvent* event);

// Mixes a receiver into a Qt class: CMessageWindow<QDialog>, CMessageWindow<QWidget> ...
template <class Base> class CMessageWindow : public Base, public CMessageReceiver {
public:
    using Base::Base;

protected:
    bool event(QEvent* event) override {
        if (DispatchWindowEvent(this, event)) {
            return true;
        }
        return Base::event(event);
    }
};

// A receiver that is not a widget (workers' reporting targets, tests).
using CMessageObject = CMessageWindow<QObject>;

// Queued: returns at once; the message arrives on the target's thread, in posting order.
// FALSE when there is no target.
BOOL PostMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts a copy of the text; the receiver's lParam points at that copy during the call.
BOOL PostMessageText(QObject* target, UINT message, WPARAM wParam, const CString& lText);
// Both parameters are texts, copied the same way.
BOOL PostMessageTexts(QObject* target, UINT message, const CString& wText, const CString& lText);

// Direct call when the target lives on this thread; otherwise waits until the target's
// thread has handled it. 0 when there is no target, it ignores the message, or it was
// destroyed before handling it. Never call it towards a thread that waits for the caller.
LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Reads a text that arrived as a parameter of a message posted with PostMessageText(s).
inline const CString& MessageText(LPARAM parameter) {
    return *reinterpret_cast<const CString*>(parameter);
}
inline const CString& MessageText(WPARAM parameter) {
    return *reinterpret_cast<const CString*>(parameter);
}
