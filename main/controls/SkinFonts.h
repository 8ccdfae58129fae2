#pragma once

// The program's fonts: 宋体 by pixel height, and the fontconfig alias that makes that
// name resolve to AR PL UMing (else WenQuanYi Zen Hei) on Linux.

#include "CString.h"
#include "ColorRef.h"

#include <QFont>

// Text colours of the skinned controls.
constexpr COLORREF SKIN_TEXT_COLOR = RGB(0x3C, 0x3C, 0x3C);
constexpr COLORREF SKIN_DISABLED_TEXT_COLOR = RGB(0xBE, 0xBE, 0xBE);

// 宋体 at the given pixel height; weight 400 normal, 700 bold.
QFont SkinFont(int pixelHeight = 12, int weight = 400, bool underline = false);
// The shared normal font of the pages (宋体, 12 px, 400).
const QFont& SkinFontNormal();

// Points FONTCONFIG_FILE at the program's fonts.conf, which includes the system set-up
// and adds the alias. Call before the QApplication is made: fontconfig reads it once per
// process. configFile empty: "fonts/fonts.conf" of the program folder, else of the
// executable's folder. False (and a line on standard error) when none is found or Qt
// already runs.
bool InstallFontAlias(const CString& configFile = CString());
