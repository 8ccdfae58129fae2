#pragma once

// The memo page: a year and month navigator, "添加备忘", the calendar and list modes and
// the two views. The router opens it as a free window in calendar mode; a memo reminder
// runs it modally in list mode for one memo (open mode 3) or for the memos due at a moment
// (open mode 4), and closing it then marks those memos read.

#include "AcctiveNoteInfo.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTime.h"
#include "PickItem.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>

#include <vector>

class CActiveNoteCalendarDlg;
class CActiveNoteListDlg;
class CDropListDlg;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CppSQLite3Query;

class CActiveNoteDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit CActiveNoteDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CActiveNoteDlg() override;

    // Set by the opener before OnInitDialog or DoModal.
    CTime m_tmCurrent;
    int m_nReminderID = 0;
    int m_nOpenMode = 0;
    BYTE m_bCalendarMode = 1;

    void OnInitDialog();
    int DoModal();
    void OnAdd();
    void OnCalendarMode();
    void OnListMode();
    void StepYear(int step);
    void StepMonth(int step);
    void OnClose();

    const std::vector<CAcctiveNoteInfo*>& Records() const { return m_arrRecords; }
    const CStringArray& DayTexts() const { return m_arrDayTexts; }
    bool IsCalendarShown() const;
    CActiveNoteListDlg* ListView() const { return m_pListView; }
    CActiveNoteCalendarDlg* CalendarView() const { return m_pCalendarView; }
    CSkinBtn* YearButton() const { return m_btnYear; }
    CSkinBtn* MonthButton() const { return m_btnMonth; }
    CSkinBtn* PrevYearButton() const { return m_btnPrevYear; }
    CSkinBtn* NextYearButton() const { return m_btnNextYear; }
    CSkinBtn* PrevMonthButton() const { return m_btnPrevMonth; }
    CSkinBtn* NextMonthButton() const { return m_btnNextMonth; }
    CSkinBtn* CalendarModeButton() const { return m_btnCalendarMode; }
    CSkinBtn* ListModeButton() const { return m_btnListMode; }
    CSkinBitmapButton* AddButton() const { return m_btnAdd; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CDropListDlg* YearList() const { return m_pYearList; }
    CDropListDlg* MonthList() const { return m_pMonthList; }

    static constexpr int Width = 600;
    static constexpr int Height = 420;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void ReadNavigator();
    void ShowNavigator(int year, int month);
    void LoadMonth();
    void LoadDay(CTime moment);
    void LoadDue();
    void LoadOne();
    void LoadRows(CppSQLite3Query& query);
    void FreeRecords();
    void RefreshView(bool resetMonth);
    void ShowList(CTime moment);
    void ShowCalendar();
    void OnListChosen();
    void OnShowDay(const CString& moment, LPARAM wholeMonth);
    void OnAction(WPARAM action, int id);
    void EditMemo(int id);
    bool RunAddDialog(const CAcctiveNoteInfo& info);
    void SetModeButtons(bool calendar);
    void PlaceControls();

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CTime m_tmOpened; // the moment of open mode 4, whose due memos the close marks read
    bool m_bReminderFound = false;
    bool m_bInitialised = false;
    bool m_bClosed = false;
    CSkinBitmapButton* m_btnAdd;
    CSkinBtn* m_btnPrevYear;
    CSkinBtn* m_btnYear;
    CSkinBtn* m_btnNextYear;
    CSkinBtn* m_btnPrevMonth;
    CSkinBtn* m_btnMonth;
    CSkinBtn* m_btnNextMonth;
    CSkinBtn* m_btnCalendarMode;
    CSkinBtn* m_btnListMode;
    CSkinBtn* m_btnClose;
    CDropListDlg* m_pYearList = nullptr;
    CDropListDlg* m_pMonthList = nullptr;
    std::vector<CPickItem*> m_arrYears;  // Owned.
    std::vector<CPickItem*> m_arrMonths; // Owned.
    CActiveNoteListDlg* m_pListView = nullptr;
    CActiveNoteCalendarDlg* m_pCalendarView = nullptr;
    std::vector<CAcctiveNoteInfo*> m_arrRecords; // Owned.
    CStringArray m_arrDayTexts;
};
