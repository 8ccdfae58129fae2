#pragma once

// The base of small frameless pop-up dialogs that draw their own frame: the window
// picture as a nine-grid, a light body, the window text as the title, corners cut out by
// the key colour, and dragging by a press anywhere on the body.

#include "WindowMessage.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

class CSkinPopupDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    explicit CSkinPopupDlg(QWidget* parent = nullptr);
    ~CSkinPopupDlg() override;

    // Loads the frame picture (again, dropping an old one). A derived dialog's
    // initialisation calls this first. Runs by itself before the first showing.
    virtual BOOL OnInitDialog();
    // Drops the frame picture; true when one was held.
    BOOL DeleteFrameBitmap();
    bool HasFrameBitmap() const { return !m_frame.isNull(); }
    // Where the title goes for a client of the given width.
    static QRect TitleRect(int clientWidth);
    // The title as drawn (elided) for the current size.
    QString ShownTitle() const;

    static constexpr int CornerSize = 36;

protected:
    // Draws the whole window into dc; a derived dialog calls it first, then adds its own.
    virtual void OnPaint(QPainter& dc);
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CutCorners(const QImage& drawn);

    QImage m_frame;
    bool m_bInitialised = false;
    bool m_bDragging = false;
    QPoint m_dragOffset;
};
