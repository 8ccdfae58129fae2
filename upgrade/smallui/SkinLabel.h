#pragma once

// A transparent label of the small programs: one line of text, a caption on a frame, a
// link to an address, or a block progress bar with its percentage.

#include "SmallControlOptions.h"

#include <QWidget>

namespace smallui {

class CSkinLabel : public QWidget {
    Q_OBJECT

public:
    explicit CSkinLabel(QWidget* parent = nullptr, LabelOptions options = LabelOptions());

    void SetWindowText(const CString& text);
    CString GetWindowText() const { return m_strText; }
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_options.textColor; }
    // The caption drawn on a frame round the label.
    void SetFramedMode();
    bool IsFramedMode() const { return m_nMode == kFramedMode; }
    // Link mode: the hover colour and the hand cursor under the pointer, a click opens the
    // address (an empty address turns the link off). The tip shows the address when empty.
    void SetLink(const CString& url, const CString& tip = CString());
    bool IsLink() const { return !m_strUrl.IsEmpty(); }
    bool IsHovering() const { return m_bHover; }
    // Progress mode; a colour other than 0 becomes the text colour.
    void SetProgressMode(COLORREF colour);
    bool IsProgressMode() const { return m_nMode == kProgressMode; }
    void SetShowPercent(BOOL show);
    // 0..100; any other value changes nothing. On the window's thread (a worker calls it
    // through a queued call).
    Q_INVOKABLE void SetProgress(int value);
    int GetProgress() const { return m_nProgress; }
    // The number of blocks the bar shows at the current progress.
    int BlockCount() const;
    // Repaints the label over its parent.
    void RedrawInParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kTextMode = 0;
    static constexpr int kFramedMode = 1;
    static constexpr int kProgressMode = 2;

    QRect BarArea() const;
    void PaintProgress(QPainter& dc);
    void PaintFramed(QPainter& dc);

    LabelOptions m_options;
    CString m_strText;
    int m_nMode = kTextMode;
    int m_nProgress = 1;
    bool m_bShowPercent = true;
    CString m_strUrl;
    bool m_bHover = false;
};

} // namespace smallui
