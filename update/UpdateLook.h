#pragma once

// The migration tool's looks for the small programs' controls: 宋体 12 pixels, its
// colours, and its message box.

#include "CString.h"
#include "smallui/SmallControlOptions.h"

class QWidget;

namespace lumaro_update {

QFont SongFont(int pixelHeight = 12);
smallui::LabelOptions LabelLook();
smallui::ButtonOptions ButtonLook();
// The path edit: one line with the tool's colours.
smallui::EditOptions EditLook();
smallui::FrameOptions FrameLook();
smallui::MsgBoxOptions MsgBoxLook();

// The tool's message box: the tool's look, title "Lumaro"; 1 for the first button, 2 for
// the second, the close cross or Esc (button set 0 shows only the second, "确 定"). Centred
// on the window of over when given.
int ShowMsgBox(const CString& caption, const CString& text, int iconKind, int buttonSet,
               QWidget* over = nullptr);

} // namespace lumaro_update
