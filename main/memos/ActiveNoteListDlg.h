#pragma once

// The list view of the memo page: a row of day buttons for the shown month with "整月",
// "前一天" and "后一天", and a grid of memos with their actions. It reads no database; it
// shows the page's records and tells the page (its parent) what the user chose.

#include "AcctiveNoteInfo.h"
#include "CString.h"
#include "CTime.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QWidget>

#include <vector>

class CSkinBtn;
class CSpreadGrid;

class CActiveNoteListDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // The picture set a day button shows.
    enum DayLook { LookNormal, LookSelected, LookToday };

    explicit CActiveNoteListDlg(QWidget* parent = nullptr);
    ~CActiveNoteListDlg() override;

    // The moment the page reads its day from; the view sets it on every day choice.
    void SetPageMoment(CTime* moment) { m_pPageMoment = moment; }
    // Records stay the page's.
    void ShowMemos(CTime moment, const std::vector<CAcctiveNoteInfo*>& records);
    // Marks the day and returns its moment text "%d-%02d-%02d %d:%02d".
    CString SelectDay(int day);
    void OnWholeMonth();
    void OnPrevDay();
    void OnNextDay();
    void OnDay(int day);
    // "整月" back to its pressed picture.
    void ResetWholeMonth();
    static int DaysInMonth(CTime moment);
    static int DaysInMonth(int year, int month);
    // "已过期", the reminder time "%d:%02d" or "不提醒".
    static CString ReminderText(const CAcctiveNoteInfo& info);

    CSpreadGrid* Grid() const { return m_grid; }
    CSkinBtn* DayButton(int day) const { return m_btnDays[day - 1]; }
    CSkinBtn* WholeMonthButton() const { return m_btnMonth; }
    CSkinBtn* PrevDayButton() const { return m_btnPrev; }
    CSkinBtn* NextDayButton() const { return m_btnNext; }
    int SelectedDay() const { return m_nSelectedDay; }
    DayLook LookOf(int day) const { return m_looks[day - 1]; }
    bool WholeMonthPressed() const { return m_bMonthPressed; }
    int HighlightedRow() const { return m_nHighlightRow; }
    CTime Moment() const { return m_tmMoment; }

    static constexpr int MaxCols = 7;
    static constexpr int VisibleRows = 12;
    static constexpr COLORREF HighlightBack = 0xFFEBE1;
    static constexpr COLORREF NormalBack = 0xFFFFFF;
    static constexpr COLORREF RowText = 0x3C3C3C;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitGrid();
    void FillGrid();
    void Highlight();
    void SetDayLook(int day, DayLook look);
    void MarkToday();
    bool IsCurrentMonth() const;
    void OnGridButton(int col, int row);
    void OnGridDoubleClick(int col, int row);
    void SendAction(WPARAM action, int row);
    void TellDay(const CString& text, LPARAM wholeMonth);
    void PlaceControls();

    CSysBLL m_sysBll;
    CSkinBtn* m_btnDays[31];
    CSkinBtn* m_btnMonth;
    CSkinBtn* m_btnPrev;
    CSkinBtn* m_btnNext;
    CSkinBtn* m_bars[3];
    CSpreadGrid* m_grid;
    DayLook m_looks[31];
    bool m_bMonthPressed = true;
    CTime m_tmMoment;
    int m_nSelectedDay = 0;
    int m_nToday = 0;
    int m_nHighlightRow = 0;
    int m_nFilledRows = 0;
    bool m_bLooksSet = false;
    CTime* m_pPageMoment = nullptr;           // Not owned.
    std::vector<CAcctiveNoteInfo*> m_records; // Not owned: the page's.
};
