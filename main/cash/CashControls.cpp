/*
 * Creates the controls of the cash pages: each helper makes one as a child of the page, which then
 * owns and deletes it, and gives it its dialog id before returning it.
 */
#include "CashControls.h"

#include "ControlId.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include <QDateTimeEdit>

CSkinBtn* CashSkinButton(QWidget* page, int id, const char16_t* text) {
    auto* control = new CSkinBtn(page);
    SetDlgCtrlID(control, id);
    control->setText(QStringOf(CString(text)));
    return control;
}

CSkinBitmapButton* CashButton(QWidget* page, int id, const char16_t* text) {
    auto* control = new CSkinBitmapButton(QStringOf(CString(text)), page);
    SetDlgCtrlID(control, id);
    return control;
}

CSkinLabel* CashLabel(QWidget* page, int id, const char16_t* text) {
    auto* control = new CSkinLabel(QStringOf(CString(text)), page);
    SetDlgCtrlID(control, id);
    return control;
}

CSkinEdit* CashEdit(QWidget* page, int id) {
    auto* control = new CSkinEdit(page);
    SetDlgCtrlID(control, id);
    return control;
}

QDateTimeEdit* CashDatePicker(QWidget* page, int id, QDate first, QDate last) {
    auto* control = new QDateTimeEdit(page);
    SetDlgCtrlID(control, id);
    control->setCalendarPopup(true);
    control->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // From here on the box keeps to first..last, so the caller has to choose a range wide enough
    // for the dates it will set later.
    control->setDateRange(first, last);
    return control;
}
