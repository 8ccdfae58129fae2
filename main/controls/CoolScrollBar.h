#pragma once

// The skinned vertical scroll bar of the lists: a QScrollBar whose arrows, track and thumb
// are copied from the part rectangles of \skin2\coolsb.bmp (normal, pressed and hot
// pictures side by side), the thumb in three pieces. Buttons 15 px long, the bar 15 px
// wide, the thumb at least 15 px.

#include "CString.h"

#include <QImage>
#include <QScrollBar>
#include <QStyle>

#include <functional>
#include <memory>

class QProxyStyle;

class CCoolScrollBar : public QScrollBar {
    Q_OBJECT
public:
    enum Part { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, Thumb = 5 };
    enum PartState { Normal = 0, Pressed = 1, Hot = 2 };
    enum ThumbPiece { ThumbTop = 0, ThumbMiddle = 1, ThumbBottom = 2 };

    static constexpr int kBarSize = 15;
    static constexpr int kMinThumb = 15;
    static constexpr int kThumbCap = 7;

    // The picture below the program folder.
    explicit CCoolScrollBar(QWidget* parent = nullptr,
                            const CString& picture = u"\\skin2\\coolsb.bmp");
    ~CCoolScrollBar() override;

    // Where a part (not the thumb) of that state is taken from in the picture.
    static QRect PartSource(Part part, PartState state);
    // Where a piece of the thumb is taken from; the same in every state.
    static QRect ThumbSource(ThumbPiece piece);
    // The rectangle of a part on the bar, as the mouse finds it.
    QRect PartRect(Part part) const;
    // The state a part is drawn in now.
    PartState StateOf(Part part) const;
    bool HasPicture() const { return !m_picture.isNull(); }

    // Hands each action of the bar to `scroll` as a Windows scroll code (0 line up, 1 line
    // down, 2 page up, 3 page down, 5 thumb track with the thumb's place), then puts the
    // thumb back where `position` says the list is.
    void RelayScrollCodes(std::function<void(int code, int thumb)> scroll,
                          std::function<int()> position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QStyle::SubControl HitPart(const QPoint& point) const;

    std::unique_ptr<QProxyStyle> m_style;
    QImage m_picture;
    QStyle::SubControl m_hot = QStyle::SC_None;
    QStyle::SubControl m_pressed = QStyle::SC_None;
};
