#pragma once

// The one reading of the amounts, quantities and prices that reach the business logic as
// text (typed into a page, handed over by a bill form or an import). A service writes such
// a figure only after it passed here, so no text, infinity or figure beyond any shop's reach
// is ever stored or posted.
//
// A number is, blanks at either end aside, [sign]digits[.digits] with digits on at least one
// side of the point and an optional exponent e[sign]digits; its value must be finite and
// below kNumberInputBound in size. Commas, full-width characters and any other text make it
// no number. The value is the one _tstof reads from the same text, so what was accepted
// before is stored exactly as before.

#include "CString.h"

// No shop reaches a thousand billion of anything; beyond it sums lose their cents.
constexpr double kNumberInputBound = 1e12;

// Whether an empty text is refused or reads as 0.
enum class EmptyNumber { Refused, Zero };

// True with the value; false with the reason for the user, naming the figure (what, e.g.
// "数量"): "<what>不能为空！", "<what>无效，请输入正确的数字！" or "<what>超出范围！".
bool ReadNumberInput(const CString& text, const CString& what, double& value, CString& strReason,
                     EmptyNumber empty = EmptyNumber::Refused);

// The same bounds for a figure handed over as a number: true when it is finite and below the
// bound in size, else false with "<what>无效，请输入正确的数字！" or "<what>超出范围！".
bool CheckNumberInput(double value, const CString& what, CString& strReason);

// A figure derived as the product of two checked ones (a quantity times a price) is held to
// the same bound: false with "<what>超出范围！" when the product reaches it.
bool CheckNumberProduct(double first, double second, const CString& what, CString& strReason);
