#pragma once

// The looks of the small programs' controls. Each control takes its options when it is
// made; the defaults are the upgrade program's, and another program sets its own values
// here rather than keeping a copy of the control.

#include "CString.h"
#include "ColorRef.h"
#include "WinTypes.h"

#include <QFont>

namespace smallui {

// Magenta: the colour left out of every skin picture.
constexpr COLORREF kKeyColor = RGB(255, 0, 255);

// Arial 9 point, the controls' own font.
QFont ArialFont(int weight = QFont::Normal, bool underline = false, int pixelHeight = 0);

struct LabelOptions {
    COLORREF textColor = RGB(0, 0, 0);
    int blockWidth = 10;
    int blockGap = 2;
    COLORREF blockColor = RGB(0, 255, 10);
    // Corner of the progress bar's rounded box.
    int barCorner = 5;
    QFont font = ArialFont();
    // Framed mode: the caption on a strip of the frame background, 15 pixels in.
    COLORREF frameBackground = RGB(242, 244, 255);
    COLORREF frameColor = RGB(0, 255, 25);
    bool roundedFrame = true;
    // Link mode: the text colour under the pointer.
    COLORREF hoverColor = RGB(0, 0, 255);
};

struct LinkOptions {
    COLORREF normalColor = RGB(0, 0, 0);
    COLORREF hoverColor = RGB(0, 0, 255);
    QFont font = ArialFont();
};

struct ButtonOptions {
    COLORREF normalTextColor = RGB(40, 55, 100);
    COLORREF hoverTextColor = RGB(40, 55, 100);
    // Width of the left and right caps of the state pictures.
    int capWidth = 10;
    int fontWeight = 0;
    bool underline = false;
    // 0: the font's own height.
    int fontHeight = 0;
};

struct EditOptions {
    COLORREF textColor = RGB(40, 55, 100);
    COLORREF background = RGB(255, 255, 255);
    COLORREF disabledBackground = RGB(240, 240, 240);
    COLORREF disabledTextColor = RGB(160, 160, 160);
    // One line without wrapping or scroll bars; Enter is left to the window.
    bool singleLine = false;
    // Grey text shown while the edit is empty and has no focus.
    CString hintText;
    COLORREF hintColor = RGB(180, 180, 180);
    // Number input: digits, one "." while decimals allow it, one leading "-"; losing the
    // focus writes the value with that many decimals (2 for a count outside 1..8).
    bool numeric = false;
    int decimals = 2;
    // Characters accepted by typing; 0 for no limit.
    int maxLength = 0;
};

// The frame of a small program's window: the skin picture drawn as a nine-slice frame,
// its title, and the corners cut by the key colour.
struct FrameOptions {
    CString backgroundPicture = u"\\skin2\\standard\\windowbk.bmp";
    COLORREF fillColor = RGB(247, 252, 255);
    // The fill leaves a rim of the key colour: 1 pixel left and right, 10 top and bottom.
    bool keyColorRim = false;
    int leftWidth = 25;
    int topHeight = 40;
    int rightWidth = 10;
    int bottomHeight = 50;
    COLORREF titleColor = RGB(40, 55, 100);
    // The title's rectangle: from (32, 7) to (right - titleRightGap, 27).
    int titleRightGap = 120;
    int cornerSize = 36;
};

struct MsgBoxOptions {
    // The box's title, whatever caption a caller passes.
    CString productTitle = u"Lumaro";
    FrameOptions frame = [] {
        FrameOptions options;
        options.titleColor = RGB(40, 50, 100);
        options.titleRightGap = 60;
        options.keyColorRim = true;
        return options;
    }();
    COLORREF textColor = RGB(40, 50, 100);
    CString buttonNormal = u"\\skin2\\login\\btn_login_normal.bmp";
    CString buttonHover = u"\\Skin2\\login\\btn_login_on.bmp";
    CString buttonPressed = u"\\Skin2\\login\\btn_login_press.bmp";
    CString buttonDisabled = u"\\Skin2\\login\\btn_login_normal.bmp";
    CString closeNormal = u"\\Skin2\\standard\\close_normal.bmp";
    CString closeHover = u"\\Skin2\\standard\\close_over.bmp";
    CString closePressed = u"\\Skin2\\standard\\close_down.bmp";
};

} // namespace smallui
