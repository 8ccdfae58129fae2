/*
 * Builds the 宋体 fonts that controls draw with and points fontconfig at the program's alias for
 * that name. SkinFont makes a new font per call, while SkinFontNormal shares one. InstallFontAlias
 * works through the process environment, so it has to run before the Qt application object exists.
 */
#include "SkinFonts.h"

#include "ProgramFolder.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

QFont SkinFont(int pixelHeight, int weight, bool underline) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    // A weight of 0 or less becomes 400, and one above 1000 is cut to 1000, the top of Qt's range.
    font.setWeight(static_cast<QFont::Weight>(qBound(1, weight > 0 ? weight : 400, 1000)));
    font.setUnderline(underline);
    // Snapped to the pixel rows for crisp strokes; advances stay as designed, so that
    // dates and amounts keep the width the layouts give them.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

const QFont& SkinFontNormal() {
    static const QFont font = SkinFont(12, 400);
    return font;
}

bool InstallFontAlias(const CString& configFile) {
    if (QGuiApplication::instance() != nullptr) {
        std::cerr << "[fonts] InstallFontAlias called after Qt started; alias not applied"
                  << std::endl;
        return false;
    }
    CString path = configFile;
    if (path.IsEmpty()) {
        for (const CString& folder : {GetProgramFolder(), GetExecutableFolder()}) {
            const CString candidate = folder + u"fonts/fonts.conf";
            if (PathFileExists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    // A path named by the caller gets no folder search: if that file does not exist, the call
    // fails here.
    if (path.IsEmpty() || !PathFileExists(path)) {
        std::cerr << "[fonts] fonts.conf not found"
                  << (path.IsEmpty() ? std::string() : ": " + path.ToUtf8())
                  << "; 宋体 falls back to the default font" << std::endl;
        return false;
    }
    const std::string resolved = ResolveProgramPathUtf8(path);
    if (setenv("FONTCONFIG_FILE", resolved.c_str(), 1) != 0) {
        std::cerr << "[fonts] cannot set FONTCONFIG_FILE" << std::endl;
        return false;
    }
    return true;
}
