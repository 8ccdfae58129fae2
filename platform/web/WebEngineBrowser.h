#pragma once

// The web-browser control over QtWebEngine. InstallWebEngineBrowser makes it the control
// of the process; the program calls it once before its first window.
//
// The engine starts in this process only after it has started once in a process of its
// own (LumaroWebCheck beside the program): an engine that cannot start here (no helper
// program, no sandbox as root) would end the whole program. Until that check is done the
// control shows nothing; when it failed, or the page's process stopped, the control says
// so in its place and the rest of the program goes on.

#include "WebBrowser2.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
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

    // The engine's view once the engine runs in this process, else none.
    QWebEngineView* View() const { return m_view; }
    // The text shown in place of the page when the engine cannot show it, else empty.
    QString NoticeText() const;

    // The texts shown in place of the page.
    static const QString& EngineFailedText();
    static const QString& PageStoppedText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class CPage;
    void OnEngineChecked(bool ready);
    void CreateView();
    // The engine cannot run: the notice, and the address asked for completes once.
    void CompleteWithoutEngine();
    void ShowNotice(const QString& text);
    void OnLoadFinished();

    QWebEngineView* m_view = nullptr; // a child, made once the engine runs
    CPage* m_page = nullptr;          // a child of the view
    QLabel* m_notice = nullptr;       // a child, made when the page cannot be shown
    QString m_strPendingUrl;          // asked for before the engine was known to run
    bool m_bHasDocument = false;
    bool m_bHasBody = false;
    bool m_bQuit = false;
};

struct WebEngineOptions {
    // The check program; empty: LumaroWebCheck beside the running program.
    QString checkProgram;
    // Told once of what the program should log (the sandbox turned off, a failed start).
    std::function<void(const QString& line)> log;
};

// Sets CWebBrowser2::Create to make CWebEngineBrowser; also sets the application attribute
// that QtWebEngine needs, so call it before the QApplication is made. A process that runs
// as root starts the engine without its sandbox, the one way the engine runs as root.
void InstallWebEngineBrowser(WebEngineOptions options = {});
