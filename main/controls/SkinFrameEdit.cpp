/*
 * Gives a line edit its fixed look: a 12-pixel skin font and a borderless black-on-white style
 * sheet.
 */
#include "SkinFrameEdit.h"

#include "SkinFonts.h"

CSkinFrameEdit::CSkinFrameEdit(QWidget* parent) : QLineEdit(parent) {
    setFont(SkinFont(12));
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; "
                                 "border: none; padding: 0px 1px; }"));
}

CSkinFrameEdit::~CSkinFrameEdit() = default;
