#pragma once

// A text link of the small programs: the hand cursor, the hover colour, and a click that
// opens its address with the desktop's browser.

#include "SmallControlOptions.h"

#include <QWidget>

#include <functional>

namespace smallui {

class CSkinLink : public QWidget {
    Q_OBJECT

public:
    // Opens an address; the default hands it to the desktop. Returns whether it could.
    using UrlOpener = std::function<bool(const CString& url)>;

    explicit CSkinLink(QWidget* parent = nullptr, LinkOptions options = LinkOptions());

    void SetWindowText(const CString& text);
    CString GetWindowText() const { return m_strText; }
    void SetNormalColor(COLORREF colour);
    void SetUrl(const CString& url) { m_strUrl = url; }
    CString GetUrl() const { return m_strUrl; }
    bool IsHover() const { return m_bHover; }
    // Opens the address through the opener set for tests, else with the desktop.
    static bool OpenAddress(const CString& url);
    // For tests: what a click does instead of starting the browser.
    static UrlOpener SetUrlOpener(UrlOpener opener);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LinkOptions m_options;
    CString m_strText;
    CString m_strUrl;
    bool m_bHover = false;
};

} // namespace smallui
