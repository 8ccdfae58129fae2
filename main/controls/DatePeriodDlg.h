#pragma once

// The small drop-down list under a read-only choice field of a report or list page. Type 0
// offers 今日, 本月, 本年 and 自定义 and sets the page's from and to date pickers; types 1 to 4
// are fixed choice lists. Every applied choice goes into the field and the field's parent
// gets WM_PICKER_CHOSEN with the field's control id. The keys stay in the field: Up and
// Down apply the next row at once, Enter the row shown selected.

#include "CString.h"
#include "CTime.h"
#include "DropDownPopup.h"

#include <functional>

class CPickerList;
class QDateTimeEdit;

class CDatePeriodDlg : public CDropDownPopup {
    Q_OBJECT

public:
    enum ChoiceType {
        TypePeriod,
        TypeCount,
        TypeGrouping,
        TypeIncomeExpenseAll,
        TypeIncomeExpense
    };

    explicit CDatePeriodDlg(QWidget* parent = nullptr);
    ~CDatePeriodDlg() override;

    // Does nothing without an anchor or a main window. Returns the empty string.
    CString ShowBelow(QWidget* anchor, QDateTimeEdit* fromPicker, QDateTimeEdit* toPicker,
                      QWidget* mainWindow, int type);
    void MoveSelection(int direction);
    void ReturnSelection();
    void ApplyChoice(const CString& text, CTime start, CTime end);
    void FillChoices(int type);

    // Today as "%Y-%m-%d"; the local date unless a test fixed it.
    void SetClock(std::function<CString()> today);
    CString Today() const;
    // The dates of a row for the given today.
    static void PeriodDates(int row, const CString& today, CTime& start, CTime& end);

    int GetHighlightedRow() const { return m_nHighlighted; }
    int GetRowCount() const { return m_nRowCount; }
    int GetChoiceType() const { return m_nType; }
    CPickerList* List() const { return m_list; }

    static constexpr int RowHeight = 19;
    // The most the pop-up grows to; more rows scroll.
    static constexpr int PopupHeight = 93;
    // As high as rows rows and the list's 2-pixel inset on each side, at most PopupHeight.
    static int FittedHeight(int rows);

protected:
    bool OnAnchorKey(int key) override;
    QAbstractScrollArea* ScrollArea() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyRow(int row);

    CPickerList* m_list;
    QDateTimeEdit* m_fromPicker = nullptr;
    QDateTimeEdit* m_toPicker = nullptr;
    int m_nRowCount = 0;
    int m_nHighlighted = -1;
    int m_nType = TypePeriod;
    std::function<CString()> m_today;
};
