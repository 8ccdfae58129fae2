#pragma once

// The program's one balloon tip: a small frameless window at a screen point with a plain or
// HTML text (bold, line breaks, links written <a msg="...">), hidden again after its time or
// on the next tip. A click on a link sends WM_TOOLTIP_LINK to the notify window (the owner
// unless set otherwise) with wParam pointing at the link's msg text during the call.
//
// Tips of an entry panel can be switched off one by one: a key of [SHOWTOOLTIP] in
// AWMain.ini that is present and not 1 keeps that tip from showing. The check that raised
// a switched-off tip still fails; only the balloon stays away.

#include "CString.h"
#include "WinTypes.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QTextDocument;

// One tip asked for, as the test hook sees it.
struct TipRequest {
    CString text;
    QPoint point; // screen coordinates
    CString key;  // its [SHOWTOOLTIP] key; empty for a tip that cannot be switched off
    bool shown = false;
};

class CPPToolTip : public QWidget {
    Q_OBJECT
public:
    explicit CPPToolTip(QWidget* owner);
    ~CPPToolTip() override;

    // Pointing at a point in screen coordinates: the balloon lies beside the control under
    // the point (below it, else above, right or left), inside the screen's available
    // area, clear of the buttons, boxes and labels around it where there is room, its text
    // wrapped narrower when that makes room. autoHideMs 0 keeps it until hidden.
    void ShowHint(const CString& text, const QPoint& screenPoint, int autoHideMs = 0);
    // For the tip's own time (SetAutoHideTime).
    void ShowHelpTooltip(const CString& text, const QPoint& screenPoint);
    // As ShowHelpTooltip, unless the key switches the tip off. TRUE when it is shown.
    BOOL ShowTip(const CString& key, const CString& text, const QPoint& screenPoint);
    void HideHint();
    // A message of the owner's windows passed on before they handle it: a mouse press
    // anywhere but on the balloon closes a shown balloon.
    void RelayEvent(QObject* watched, QEvent* event);

    // 3000 ms at construction; 0 keeps tips until hidden.
    void SetAutoHideTime(int milliseconds) { m_autoHideMs = milliseconds; }
    int AutoHideTime() const { return m_autoHideMs; }
    // Where link clicks go, and as which message. Not owned.
    void SetNotifyWindow(QObject* target, UINT message);

    // The text of the tip now shown; empty when none is shown.
    CString ShownText() const;
    // Whether the [SHOWTOOLTIP] key lets its tip show: missing or 1. An empty key always does.
    static BOOL IsTipEnabled(const CString& key);

    // The edge of the balloon its stem stands on, pointing at the control.
    enum class StemSide { None, Top, Bottom, Left, Right };
    struct BalloonPlace {
        QRect window;                   // the balloon with its stem, screen coordinates
        StemSide stem = StemSide::None; // none when there is no control to point at
        int stemAt = 0;                 // the stem's tip along its edge, from the window's corner
        bool clear = true;              // covers neither the control nor the others named
        // The stem's tip in screen coordinates (the window's corner without a stem).
        QPoint Tip() const;
        // The balloon without its stem, in window coordinates.
        QRect Body() const;
    };
    // Where a balloon of that body size goes when it points at the point of the control's
    // rectangle (screen coordinates; an empty control: the balloon's corner at the point),
    // kept inside the available area: the first side that covers neither the control nor
    // the other controls named, else the first that keeps the control clear.
    static BalloonPlace PlaceBalloon(const QSize& body, const QPoint& point, const QRect& control,
                                     const QRect& available,
                                     const std::vector<QRect>& otherControls = {});
    // Where the balloon now shown lies.
    const BalloonPlace& ShownPlace() const { return m_place; }

    // Sees every tip asked for, shown or switched off; returns the hook it replaces.
    using TipHook = std::function<void(const TipRequest& request)>;
    static TipHook SetTipHook(TipHook hook);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Record(const CString& text, const QPoint& point, const CString& key, bool shown) const;
    // The link text under a point of the balloon; empty when none.
    QString LinkAt(const QPoint& point) const;

    QTimer m_hideTimer;
    QTextDocument* m_document;
    CString m_text;
    int m_autoHideMs = 3000;
    QPointer<QObject> m_notify;
    UINT m_notifyMessage;
    BalloonPlace m_place;
};

// For tests: records every tip while it lives; the previous hook comes back when it goes.
class CTipRecorder {
public:
    CTipRecorder() {
        m_previous = CPPToolTip::SetTipHook([this](const TipRequest& r) { m_tips.push_back(r); });
    }
    ~CTipRecorder() { CPPToolTip::SetTipHook(std::move(m_previous)); }
    CTipRecorder(const CTipRecorder&) = delete;
    CTipRecorder& operator=(const CTipRecorder&) = delete;

    const std::vector<TipRequest>& Tips() const { return m_tips; }
    void Clear() { m_tips.clear(); }

private:
    std::vector<TipRequest> m_tips;
    CPPToolTip::TipHook m_previous;
};
