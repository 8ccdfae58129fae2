#pragma once

// The print dialog's further settings of a note type: copies, entries per page, the print
// origin, the active text colour and four switches. The print dialog fills the members,
// runs it and, on OK, takes the members back.

#include "CString.h"
#include "MessageBox.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QDialog>

class CColorPaletteButton;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;

constexpr int IDD_OTHER_PRINT_SET = 199;
constexpr int IDC_OTHER_COPIES = 1537;
constexpr int IDC_OTHER_ROWS = 1534;
constexpr int IDC_OTHER_ENTRIES = 1531;
constexpr int IDC_OTHER_ORIGIN_X = 1705;
constexpr int IDC_OTHER_ORIGIN_Y = 1700;
constexpr int IDC_OTHER_COLOR = 1711;
constexpr int IDC_OTHER_SKIP_BLANK = 1687;
constexpr int IDC_OTHER_MARGIN_WARNING = 1688;
constexpr int IDC_OTHER_FIXED_TEXT = 1689;
constexpr int IDC_OTHER_TABLE = 1690;

class COtherPrintSetDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    explicit COtherPrintSetDlg(QWidget* parent = nullptr);
    ~COtherPrintSetDlg() override;

    // Initialises and runs modally: IDOK (1) or IDCANCEL (2).
    int DoModal();

    CString m_strRowsPerPage;
    CString m_strEntryCount;
    CString m_strCopies;
    int m_nTextColor = 0;
    int m_bPrintTable = 1;
    int m_bPrintFixedText = 1;
    int m_bMarginWarning = 1;
    int m_bSkipBlankRows = 0;
    CString m_strOriginX = u"0";
    CString m_strOriginY = u"0";

    CSkinEdit* Edit(int id) const;
    CSkinBtn* Switch(int id) const;
    CColorPaletteButton* ColorButton() const { return m_btnColor; }
    CSkinBitmapButton* OkButton() const { return m_btnOk; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }

    void OnInitDialog();
    // False, with the balloon at the edit, while copies or entries per page are below 1.
    bool OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSkinEdit* AddEdit(int id, int maxLength, const QRect& place);
    CSkinBtn* AddSwitch(int id, const char16_t* caption, const QRect& place);
    void AddLabel(const char16_t* caption, const QRect& place);
    bool CheckCount(int id);

    CSkinEdit* m_edits[5] = {};
    int m_editIds[5] = {};
    CSkinBtn* m_switches[4] = {};
    int m_switchIds[4] = {};
    int m_nEdits = 0;
    int m_nSwitches = 0;
    CColorPaletteButton* m_btnColor = nullptr;
    CSkinBitmapButton* m_btnOk = nullptr;
    CSkinBitmapButton* m_btnCancel = nullptr;
    CPPToolTip* m_tip = nullptr;
};
