#pragma once

// A hyperlink static: its text changes colour (and font) under the pointer, shows the
// hand cursor and opens its URL when clicked. Drawing mode 1 draws the fonts as they
// are; mode 0 draws over the parent's pixels with a font derived from the normal one.

#include "CString.h"
#include "ColorRef.h"

#include <QFont>
#include <QLabel>

#include <functional>

class CSkinLink : public QLabel {
    Q_OBJECT

public:
    explicit CSkinLink(QWidget* parent = nullptr);
    ~CSkinLink() override;

    void SetUrl(const CString& url) { m_url = url; }
    const CString& GetUrl() const { return m_url; }
    void SetColors(COLORREF normal, COLORREF hover);
    void SetFonts(const QFont& normal, const QFont& hover);
    void SetBold(BOOL bold) { m_bold = bold != FALSE; }
    void SetPointSize(int points) { m_pointSize = points; }
    void SetDrawMode(int mode) { m_drawMode = mode; }
    bool IsHover() const { return m_hover; }
    // The colour the next paint uses.
    COLORREF CurrentColor() const { return m_hover ? m_hoverColor : m_normalColor; }

    // How URLs are opened; the default asks the desktop. Tests replace it.
    using UrlOpener = std::function<bool(const CString&)>;
    static void SetUrlOpener(UrlOpener opener);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TrackHover(const QPoint& point);

    COLORREF m_normalColor = 0x643728;
    COLORREF m_hoverColor = 0x0066FF;
    QFont m_normalFont;
    QFont m_hoverFont;
    bool m_bold = false;
    int m_pointSize = 0;
    bool m_hover = false;
    CString m_url;
    int m_drawMode = 1;
};
