#pragma once

// The web-browser control of the web function pages: a widget that loads an address,
// tells when its document is complete and lets the page's body drop its scroll bars.
// This class alone has no engine (it shows nothing and never completes); the program
// installs the QtWebEngine one (WebEngineBrowser.h), tests a scripted one.

#include "CString.h"
#include "WinTypes.h"

#include <QWidget>

#include <functional>

class QKeyEvent;

class CWebBrowser2 : public QWidget {
    Q_OBJECT

public:
    explicit CWebBrowser2(QWidget* parent = nullptr);
    ~CWebBrowser2() override;

    // The control of this process: made by the installed factory, else one without engine.
    static CWebBrowser2* Create(QWidget* parent);
    using Factory = std::function<CWebBrowser2*(QWidget* parent)>;
    // Returns the factory it replaces.
    static Factory SetFactory(Factory factory);

    // Loads the address (optional arguments of the original call are all empty).
    virtual void Navigate(const CString& url);
    // Silent: the page's scripts show no dialogs (alerts, confirmations, prompts).
    virtual void put_Silent(BOOL silent);
    BOOL get_Silent() const { return m_bSilent; }
    // Stops loading and lets the page go; nothing completes after it.
    virtual void Quit();
    // The document of the last DocumentComplete: false when there is none.
    virtual bool HasDocument() const;
    // Whether that document has a body element.
    virtual bool HasBody() const;
    // The body's scroll attribute: "no" takes the page's scroll bars away.
    virtual void put_BodyScroll(const CString& value);
    // The widget that receives the page's keys and mouse presses.
    virtual QWidget* InputWidget();

    // Synthetic input for the page, the mouse cursor left where it is: a left press and
    // release at a point of this control; a key press and release by its virtual key
    // (187: the "=" and "+" key).
    void SendClick(const QPoint& at);
    void SendVirtualKey(UINT virtualKey);

    // Sees every key press meant for the page first; true swallows it.
    using KeyFilter = std::function<bool(QKeyEvent& key)>;
    void SetKeyFilter(KeyFilter filter) { m_keyFilter = std::move(filter); }

signals:
    // The document (or one of its frames) has been loaded.
    void DocumentComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Passes the widget's key presses through the key filter.
    void WatchInput(QWidget* widget);

private:
    BOOL m_bSilent = FALSE;
    KeyFilter m_keyFilter;
};
