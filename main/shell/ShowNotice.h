#pragma once

// The one way to show a notice above the taskbar.

#include "CString.h"
#include "CStringArray.h"

class CNoticeDlg;

// Nothing without lines (null). A previous pop-up is closed first. The new pop-up copies
// the lines, shows the first, closes itself after delayMs when autoClose is set, and
// frees itself when it goes; null when nothing was shown.
CNoticeDlg* ShowNotice(CString title, const CStringArray* lines, CNoticeDlg* previous,
                       int autoClose, int delayMs);
