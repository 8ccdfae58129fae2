#include "WebEngineBrowser.h"

#include "QtText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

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

CWebEngineBrowser::CWebEngineBrowser(QWidget* parent)
    : CWebBrowser2(parent), m_view(new QWebEngineView(this)) {
    m_page = new CPage(*this, m_view);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    setFocusProxy(m_view);
    WatchInput(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this]() { WatchInput(InputWidget()); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) { OnLoadFinished(); });
}

CWebEngineBrowser::~CWebEngineBrowser() = default;

void CWebEngineBrowser::Navigate(const CString& url) {
    if (m_bQuit) {
        return;
    }
    const QUrl address(QStringOf(url).trimmed());
    const QString scheme = address.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        return;
    }
    m_view->setUrl(address);
}

void CWebEngineBrowser::put_Silent(BOOL silent) {
    CWebBrowser2::put_Silent(silent);
}

void CWebEngineBrowser::Quit() {
    m_bQuit = true;
    m_view->stop();
    disconnect(m_view, nullptr, this, nullptr);
}

void CWebEngineBrowser::put_BodyScroll(const CString& value) {
    const QString scroll = QStringOf(value).trimmed().toLower();
    QString overflow;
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
    QWidget* proxy = m_view->focusProxy();
    return proxy != nullptr ? proxy : m_view;
}

void CWebEngineBrowser::resizeEvent(QResizeEvent* event) {
    CWebBrowser2::resizeEvent(event);
    m_view->setGeometry(rect());
}

void CWebEngineBrowser::OnLoadFinished() {
    WatchInput(InputWidget());
    // The body is known only to the page: ask it, then tell of the complete document.
    QPointer<CWebEngineBrowser> self(this);
    m_page->runJavaScript(QStringLiteral("document.body !== null"), [self](const QVariant& body) {
        if (self == nullptr || self->m_bQuit) {
            return;
        }
        self->m_bHasDocument = true;
        self->m_bHasBody = body.toBool();
        emit self->DocumentComplete();
    });
}

void InstallWebEngineBrowser() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CWebBrowser2::SetFactory([](QWidget* parent) { return new CWebEngineBrowser(parent); });
}
