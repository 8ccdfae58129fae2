#pragma once

// The web-browser control over QtWebEngine. InstallWebEngineBrowser makes it the control
// of the process; the program calls it once before its first window.

#include "WebBrowser2.h"

#include <memory>

class QWebEngineView;

class CWebEngineBrowser : public CWebBrowser2 {
    Q_OBJECT

public:
    explicit CWebEngineBrowser(QWidget* parent = nullptr);
    ~CWebEngineBrowser() override;

    // Only http and https addresses are loaded; others (files, scripts) are ignored.
    void Navigate(const CString& url) override;
    void put_Silent(BOOL silent) override;
    void Quit() override;
    bool HasDocument() const override { return m_bHasDocument; }
    bool HasBody() const override { return m_bHasBody; }
    // "no" hides the scroll bars of the body and the document; "yes" and "auto" give them
    // back; any other value is ignored.
    void put_BodyScroll(const CString& value) override;
    QWidget* InputWidget() override;

    QWebEngineView* View() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class CPage;
    void OnLoadFinished();

    QWebEngineView* m_view; // a child
    CPage* m_page;          // a child of the view
    bool m_bHasDocument = false;
    bool m_bHasBody = false;
    bool m_bQuit = false;
};

// Sets CWebBrowser2::Create to make CWebEngineBrowser; also sets the application attribute
// that QtWebEngine needs, so call it before the QApplication is made.
void InstallWebEngineBrowser();
