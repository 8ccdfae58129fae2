/*
 * Turns each figure into either an empty string or a text that says why it is refused. Each public
 * function checks its figures in the order of its code and goes on only while the fault is empty,
 * so one call reports the first fault alone.
 */
#include "TBFigureCheck.h"

#include "NumberInput.h"

namespace {

// Empty when the text is a number of at least 0 (above 0 with positive), else the reason.
CString Fault(const CString& text, const CString& what, EmptyNumber empty, bool positive) {
    double value = 0;
    CString reason;
    if (!ReadNumberInput(text, what, value, reason, empty)) {
        return reason;
    }
    if (positive && value <= 0) {
        return what + u"必须大于0！";
    }
    if (value < 0) {
        return what + u"不能为负数！";
    }
    return CString();
}

CString RefundFigureFault(CString text, const CString& what) {
    text.Trim();
    // Trimming comes first so that " false " is caught too; once emptied, the text is read as 0.
    if (text == u"false") {
        text.Empty();
    }
    return Fault(text, what, EmptyNumber::Zero, false);
}

} // namespace

CString TBOrderLineFault(const CString& num, const CString& price, const CString& payment) {
    // Only the quantity refuses an empty text. A quantity of "0" gives 数量必须大于0！, while a price of
    // "0" passes.
    CString fault = Fault(num, u"数量", EmptyNumber::Refused, true);
    if (fault.IsEmpty()) {
        fault = Fault(price, u"单价", EmptyNumber::Zero, false);
    }
    if (fault.IsEmpty()) {
        fault = Fault(payment, u"实收金额", EmptyNumber::Zero, false);
    }
    return fault;
}

CString TBPostageFault(const CString& postFee) {
    return Fault(postFee, u"运费", EmptyNumber::Zero, false);
}

CString TBRefundFault(const CString& refundFee, const CString& price, const CString& num) {
    CString fault = RefundFigureFault(refundFee, u"实退金额");
    if (fault.IsEmpty()) {
        fault = RefundFigureFault(price, u"单价");
    }
    if (fault.IsEmpty()) {
        fault = RefundFigureFault(num, u"数量");
    }
    return fault;
}
