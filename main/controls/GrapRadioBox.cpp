/*
 * Fixes the mode at 1; everything else comes from CGrapChexBox.
 */
#include "GrapRadioBox.h"

CGrapRadioBox::CGrapRadioBox(QWidget* parent) : CGrapChexBox(1, parent) {}
