#pragma once

// The plain month calendar of the calendar pop-up: the highlight follows the pointer,
// and a click on a day sends WM_LUNARCAL_DAYCLICK to the parent (wParam the Gregorian
// record, lParam the lunar record, valid during the call), a click below the header on
// no day WM_LUNARCAL_EMPTYCLICK.

#include "MonthCalendarCtrl.h"

class CLunarCalendarCtrl : public CMonthCalendarCtrl {
    Q_OBJECT

public:
    explicit CLunarCalendarCtrl(QWidget* parent = nullptr);
    ~CLunarCalendarCtrl() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void OnHover(int x, int y) override;
    const char16_t* WeekdayName(int column) const override;
    void DrawDayTexts(QPainter& dc, int day, const QRect& inner) override;
};
