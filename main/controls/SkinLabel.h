#pragma once

// The static text of the pages: its text over the parent's background (so it looks
// transparent on skinned dialogs) in the program's font; in display mode 2 a block
// progress bar with a percentage text.

#include "CString.h"
#include "ColorRef.h"
#include "WinTypes.h"

#include <QLabel>

class CSkinLabel : public QLabel {
    Q_OBJECT

public:
    explicit CSkinLabel(QWidget* parent = nullptr);
    CSkinLabel(const QString& text, QWidget* parent);
    ~CSkinLabel() override;

    CSkinLabel& SetRightAlign(BOOL right);
    CSkinLabel& SetMultiLine(BOOL multiLine);
    void SetDisplayMode(int mode, const CString& caption = CString());
    // Progress mode; a nonzero colour becomes the text colour.
    CSkinLabel& SetProgressMode(COLORREF colour);
    // Outside 0 to 100 ignored.
    void SetProgress(int percent);
    CSkinLabel& SetShowPercent(BOOL show);
    CSkinLabel& SetTextColor(COLORREF colour);
    // Copies the font; nothing for null.
    void SetFont(const QFont* font);
    BOOL SetFontSize(int height, int width, BOOL bold);
    // Lets the parent repaint the background under the label.
    void RedrawInParent();

    COLORREF GetTextColor() const { return m_crText; }
    int GetProgress() const { return m_nProgress; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    // The text the progress bar shows ("" when percent is off).
    CString ProgressText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintText(QPainter& dc);
    void PaintProgress(QPainter& dc);

    COLORREF m_crText = RGB(0, 0, 0);
    int m_nDisplayMode = 0;
    BOOL m_bShowPercent = TRUE;
    BOOL m_bRightAlign = FALSE;
    CString m_strCaption;
    int m_nProgress = 1;
    int m_nBlockWidth = 10;
    int m_nBlockGap = 2;
    BOOL m_bMultiLine = FALSE;
};
