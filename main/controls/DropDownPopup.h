#pragma once

// The common base of the drop-down pop-ups (list picker, date-period picker, two-column
// drop list, auto-complete list): a frameless tool window shown under its anchor without
// taking the keyboard focus, listed with the main window while it exists. While it
// shows, the anchor's Up, Down, Enter and Esc come to OnAnchorKey, the wheel over the
// anchor scrolls the pop-up, a press anywhere but on the pop-up or the anchor hides it,
// and so does the anchor losing the focus.

#include "CString.h"
#include "WindowMessage.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <initializer_list>

class QAbstractScrollArea;
class QPainter;

// The eight pictures of the pop-up frame, in this order.
enum PopupFramePiece {
    FRAME_TOPLEFT,
    FRAME_TOPMID,
    FRAME_TOPRIGHT,
    FRAME_BOTTOMLEFT,
    FRAME_BOTTOMMID,
    FRAME_BOTTOMRIGHT,
    FRAME_LEFTMID,
    FRAME_RIGHTMID,
    FRAME_PIECES
};

// Draws the skinned frame of the pop-ups around rect; a null picture is skipped, and
// nothing is drawn when all six top and bottom pieces are missing.
void DrawPopupFrame(QPainter& dc, const QRect& rect, const QImage* const pictures[FRAME_PIECES]);
// The eight frame pictures from the skin-image cache, which owns them.
void LoadPopupFramePictures(const QImage* pictures[FRAME_PIECES]);

class CDropDownPopup : public CMessageWindow<QWidget> {
    Q_OBJECT

public:
    explicit CDropDownPopup(QWidget* parent = nullptr);
    ~CDropDownPopup() override;

    // The rectangle of a pop-up width wide under anchor (screen coordinates): heightBelow
    // high below it; when that would pass the screen's bottom, heightAbove high above it.
    // Then moved inside the screen.
    static QRect PlaceRect(const QRect& anchor, int width, int heightBelow, int heightAbove,
                           const QRect& screen);
    // The same, flipping to end at aboveBottom instead of the anchor's top.
    static QRect PlaceRect(const QRect& anchor, int width, int heightBelow, int heightAbove,
                           const QRect& screen, int aboveBottom);
    // Writes a choice into an anchor: a skinned edit through its number rules, other
    // edits, buttons and labels as their text.
    static void SetAnchorText(QWidget* anchor, const CString& text);
    // The screen rectangle of a widget, and the screen it lies on.
    static QRect ScreenRectOf(const QWidget* widget);
    static QRect ScreenOf(const QRect& rect);

    QWidget* AnchorWidget() const { return m_anchorWidget.data(); }

    // A wheel turn elsewhere on a page goes to the first of popups that shows, as if it came
    // over that pop-up's anchor; false when none shows (the page scrolls as usual).
    static bool WheelToShown(std::initializer_list<CDropDownPopup*> popups, int delta);
    const QImage* FramePicture(int piece) const { return m_frame[piece]; }

protected:
    // Places and shows the pop-up without activating it; keys of anchor come here.
    void ShowUnder(QWidget* anchor, const QRect& anchorRect, int width, int heightBelow,
                   int heightAbove);
    // The watched anchor, without showing.
    void WatchAnchor(QWidget* anchor);
    // A key pressed in the anchor while the pop-up shows; true eats it.
    virtual bool OnAnchorKey(int key);
    // The wheel over the anchor; default: scrolls ScrollArea() three rows a notch.
    virtual void OnAnchorWheel(int delta);
    virtual QAbstractScrollArea* ScrollArea() const { return nullptr; }
    // The anchor lost the focus to another window than this pop-up; default hides.
    virtual void OnAnchorFocusOut();

    // The frame pictures from the skin-image cache, which owns them.
    void LoadFramePictures();
    // Fills the client with background and draws the frame.
    void PaintFrame(QPainter& dc, const QColor& background);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool IsInsideAnchor(QObject* object) const;
    void OnAnchorDeactivated();

    QPointer<QWidget> m_anchorWidget;
    const QImage* m_frame[FRAME_PIECES] = {};
};
