#pragma once

// The controls the cash pages make, each a child of its page with its dialog id.

#include <QDate>

class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QDateTimeEdit;
class QWidget;

// A skinned picture button with its text.
CSkinBtn* CashSkinButton(QWidget* page, int id, const char16_t* text);
CSkinBitmapButton* CashButton(QWidget* page, int id, const char16_t* text);
CSkinLabel* CashLabel(QWidget* page, int id, const char16_t* text);
CSkinEdit* CashEdit(QWidget* page, int id);
// A date box with its calendar, "yyyy-MM-dd", within first..last.
QDateTimeEdit* CashDatePicker(QWidget* page, int id, QDate first, QDate last);
