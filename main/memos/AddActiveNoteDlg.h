#pragma once

// The modal add and edit dialog of a memo: its text, date and time, and whether, how early
// and how often it reminds. The caller fills m_info; the dialog saves it itself and ends
// with IDOK only after a successful save.

#include "AcctiveNoteInfo.h"
#include "CString.h"
#include "PickItem.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>

#include <vector>

class CCalendarPopupDlg;
class CDropListDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QPlainTextEdit;

class CAddActiveNoteDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit CAddActiveNoteDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CAddActiveNoteDlg() override;

    // Initialises from m_info and runs the dialog: IDOK when the memo was stored.
    int DoModal();
    void OnInitDialog();
    void OnSave();
    void OnCancel();

    CAcctiveNoteInfo m_info;

    CSkinBtn* DateButton() const { return m_btnDate; }
    CSkinBtn* HourButton() const { return m_btnHour; }
    CSkinBtn* MinuteButton() const { return m_btnMinute; }
    QPlainTextEdit* ContentEdit() const { return m_editContent; }
    CSkinBtn* RemindCheck() const { return m_chkRemind; }
    CSkinEdit* AheadBox() const { return m_editAhead; }
    CSkinEdit* FrequencyBox() const { return m_editFrequency; }
    CSkinBtn* AheadArrow() const { return m_btnAheadArrow; }
    CSkinBtn* FrequencyArrow() const { return m_btnFrequencyArrow; }
    CSkinBitmapButton* SaveButton() const { return m_btnSave; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CDropListDlg* HourList() const { return m_dropHour; }
    CDropListDlg* MinuteList() const { return m_dropMinute; }
    CDropListDlg* AheadList() const { return m_dropAhead; }
    CDropListDlg* FrequencyList() const { return m_dropFrequency; }
    CCalendarPopupDlg* CalendarPopup() const { return m_calendar; }
    // The six controls shown only while "提醒我" is ticked.
    std::vector<QWidget*> ReminderControls() const;

    static constexpr int MaxContent = 1000;
    static constexpr int Width = 420;
    static constexpr int Height = 300;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void BuildLists();
    void FreeLists();
    void ShowReminderControls(bool show);
    void HideCalendar();
    void ShowList(CDropListDlg* list, QWidget* anchor);
    void OnEnter(QObject* focused);
    void Finish(int result);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSkinLabel* m_lblTime;
    CSkinBtn* m_btnDate;
    CSkinBtn* m_btnHour;
    CSkinBtn* m_btnMinute;
    CSkinLabel* m_lblContent;
    QPlainTextEdit* m_editContent;
    CSkinBtn* m_chkRemind;
    CSkinLabel* m_lblAhead;
    CSkinEdit* m_editAhead;
    CSkinBtn* m_btnAheadArrow;
    CSkinLabel* m_lblFrequency;
    CSkinEdit* m_editFrequency;
    CSkinBtn* m_btnFrequencyArrow;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
    CCalendarPopupDlg* m_calendar = nullptr;
    CDropListDlg* m_dropHour = nullptr;
    CDropListDlg* m_dropMinute = nullptr;
    CDropListDlg* m_dropAhead = nullptr;
    CDropListDlg* m_dropFrequency = nullptr;
    // Owned; freed on every way out.
    std::vector<CPickItem*> m_hours;
    std::vector<CPickItem*> m_minutes;
    std::vector<CPickItem*> m_aheads;
    std::vector<CPickItem*> m_frequencies;
    bool m_bInitialised = false;
};
