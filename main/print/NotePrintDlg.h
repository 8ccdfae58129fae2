#pragma once

// The one print, preview and design dialog of every page. The opener stages the job in
// SysPrintData (a CxxBLL::Insert...PrintData service), builds the dialog without a parent,
// sets m_nEntryCount, m_nCopies, m_strNoteType, m_strNoteFile, m_nAction and m_strCaption,
// runs DoModal and keeps m_nCopies afterwards. The dialog answers the control's value
// requests from the staging, keeps one print setup per note type in NoteType and empties
// SysPrintData whenever it closes, however it is closed.

#include "CString.h"
#include "CTime.h"
#include "CommonTool.h"
#include "Note.h"
#include "SysBLL.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QVariant>

#include <functional>
#include <map>
#include <unordered_map>

class CPageContext;
class CSkinBtn;

// Action codes of m_nAction.
constexpr int NOTEPRINT_DESIGN = 1;
constexpr int NOTEPRINT_PRINT = 2;
constexpr int NOTEPRINT_DESIGN_EMPTY = 3;
constexpr int NOTEPRINT_PREVIEW = 4;
constexpr int NOTEPRINT_PDF = 5;

// Control ids of the buttons.
constexpr int IDC_NOTE_CLOSE = 1194;
constexpr int IDC_NOTE_SAVE = 1192;
constexpr int IDC_NOTE_PRINT = 1440;
constexpr int IDC_NOTE_PREVIEW = 1439;
constexpr int IDC_NOTE_PAGESETUP = 1585;
constexpr int IDC_NOTE_PRINTSETUP = 1584;
constexpr int IDC_NOTE_CONTROL = 1290;
// The designer's menu buttons, restore menu and third toolbar row.
constexpr int IDC_NOTE_MENU_FILE = 1579;
constexpr int IDC_NOTE_MENU_EDIT = 1580;
constexpr int IDC_NOTE_MENU_DRAW = 1581;
constexpr int IDC_NOTE_MENU_ARRANGE = 1582;
constexpr int IDC_NOTE_MENU_RESTORE = 2298;
constexpr int IDC_NOTE_OTHERSETTINGS = 1530;
constexpr int ID_NOTE_OTHERSETTINGS = 1206;
constexpr int IDC_NOTE_ALIGN_TOP = 1593;
constexpr int IDC_NOTE_ALIGN_BOTTOM = 1594;
constexpr int IDC_NOTE_ALIGN_LEFT = 1591;
constexpr int IDC_NOTE_ALIGN_RIGHT = 1592;
constexpr int IDC_NOTE_SAME_HEIGHT = 1595;
constexpr int IDC_NOTE_SAME_WIDTH = 1596;
constexpr int IDC_NOTE_SAME_BOTH = 1597;
constexpr int IDC_NOTE_DRAW_LINE = 1587;
constexpr int IDC_NOTE_DRAW_RECT = 1588;
constexpr int IDC_NOTE_DRAW_TEXT = 1589;
constexpr int IDC_NOTE_PICTURE = 1590;
constexpr int IDC_NOTE_RESTORE_STANDARD = 1874;
constexpr int IDC_NOTE_RESTORE_PRODCODE = 2120;
constexpr int IDC_NOTE_RESTORE_RECEIPT = 2119;
// Menu commands.
constexpr int ID_NOTE_SAVE = 1200;
constexpr int ID_NOTE_PRINTSETUP = 1201;
constexpr int ID_NOTE_PAGESETUP = 1202;
constexpr int ID_NOTE_PREVIEW = 1203;
constexpr int ID_NOTE_PRINT = 1204;
constexpr int ID_NOTE_CLOSE = 1205;
constexpr int ID_NOTE_HEADFOOT = 1210;
constexpr int ID_NOTE_OVERLAY = 1211;
constexpr int ID_NOTE_PROPERTIES = 1212;
constexpr int ID_NOTE_LINE = 1220;
constexpr int ID_NOTE_RECT = 1221;
constexpr int ID_NOTE_TEXT = 1222;
constexpr int ID_NOTE_PICTURE = 1223;
constexpr int ID_NOTE_ALIGN_LEFT = 1230;
constexpr int ID_NOTE_SAME_BOTH = 1236;
constexpr int ID_NOTE_RESTORE_STANDARD = 1240;
constexpr int ID_NOTE_RESTORE_PRODCODE = 1241;
constexpr int ID_NOTE_RESTORE_RECEIPT = 1242;

class CNotePrintDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    // The account set and the number formats come from the context, which outlives the
    // dialog.
    explicit CNotePrintDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CNotePrintDlg() override;

    // Initialises, runs the action and, when the action leaves the dialog open, runs it
    // modally until it is closed. The cancel result (2) in every case.
    int DoModal();

    int m_bTemplateSaved = 0; // 1 after a save that marked the note type as edited
    int m_bUseSampleData = 0; // 1: values from SysPrintTestData (the template centre)
    CNote m_ctrlNote;
    CString m_strTemplatePath;
    CString m_strRestorePath;
    CString m_strNoteFile; // opener: "SaleBill.ndf" ...
    CString m_strNoteType; // opener: NoteType.FNoteTypeName = SysPrintData.BillType
    CString m_strError;
    CString m_strCaption; // opener
    CString m_strPdfPath;
    int m_nEntryCount = 2; // opener
    int m_nRowsPerPage = 0;
    int m_nCopies = 1; // opener, read back afterwards
    int m_nAction = 0; // opener: 1 to 5
    int m_nTextColor = 0;
    int m_bSkipBlankRows = 1;
    int m_bMarginWarning = 0;
    int m_bPrintFixedText = 1;
    int m_bPrintTable = 1;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    CString m_strOtherPrintSet;
    int m_nPageKind = 2;
    QVariant m_varPrintSetup;
    CCommonTool m_tool;
    BYTE m_bMultiSelect = 0;
    BYTE m_bObjectSelected = 0;
    BYTE m_bPrintDirect = 0;
    CSysBLL m_sysBll;
    BYTE m_bModified = 0;
    BYTE m_bModifiedSticky = 0;
    int m_nRestored = 0;

    // The clock of the PDF file names; the local time unless a test sets one.
    std::function<CTime()> m_now;

    // ---- Operations ----
    BOOL OnInitDialog();
    void RunAction(int action);
    // True when the control loaded the template.
    bool LoadNote(const CString& path);
    void LoadFieldList(const CString& noteType);
    // Answers the control's OnGetValue; value stays as it came when nothing matches.
    void GetFieldValue(const CString& caption, long record, long entry, CString& value);
    void ApplyPrintSetup();
    // False when the setup could not be written.
    bool StorePrintSetup();
    void ApplyOptions();
    void DoPrint();
    void DoPreview();
    // FALSE without saving when the user cancelled the setup dialog.
    BOOL DoPrintSetup();
    BOOL DoPageSetup();
    BOOL SaveNote();
    void OnSave();
    void OnControlNotify(const CString& name, const QVariant& value1, const QVariant& value2,
                         QVariant& value3);
    void CloseNote();
    void WritePdf();

    // ---- The designer (NotePrintDesign.cpp) ----
    // A toolbar button's or a menu item's command.
    void OnDesignCommand(int id);
    // The menu of a menu button, built now and opened below it.
    void ShowDesignMenu(int buttonId);
    // Whether the note type offers the product-code template.
    bool HasProdcodeTemplate() const;
    void RestoreStandard();
    void RestoreProdcode();
    void RestoreReceipt();
    void OnInsertPicture();
    // The dialog of further print settings; on OK the options reach the control and the
    // note type's setup is saved.
    void OnOtherSettings();
    void OnNoteSelectionChange(short value1, short value2, short value3, short value4, short value5,
                               short value6);

    // Every way out (the system close, Alt+F4; Esc is kept apart) comes here.
    void reject() override;

    CSkinBtn* Button(int id) const;
    bool IsEnded() const { return m_bEnded; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateButtons();
    void CreateDesignButtons();
    void PlaceDesignButtons();
    void RestoreFrom(const char16_t* folder, const char16_t* missing);
    // Enter runs the command of these buttons only.
    static bool RunsOnEnter(int id);
    void PlaceControls();
    void EndDialog(int result);
    void ShowPrintMessage(const CString& text, int iconKind);
    static bool TemplateFileExists(const CString& path);
    // Print, preview and PDF: the actions that run a job and end the dialog.
    static bool IsJobAction(int action);
    // The NoteType values StorePrintSetup would write now, as one text.
    CString SetupRow();
    CString FormatValue(const CString& value, const CString& type, int isMoney) const;
    // While a print lays out, the staged values are read once and answered from memory.
    void LoadPrintValues();
    void AnswerFromPrintValues(const CString& caption, long entry, CString& value) const;

    CPageContext& m_context;            // Not owned.
    std::map<int, CSkinBtn*> m_buttons; // Children of the dialog.
    bool m_bEnded = false;
    bool m_bInExec = false;
    bool m_bSetupReady = false; // the initialisation reached the print setup
    int m_nResult = 0;
    CString m_strAppliedRow; // SetupRow as last read from or written to NoteType
    CString m_strFailedLoad; // a template whose failure was already told
    CString m_strToldError;  // a value-query failure already told in this run
    struct StagedValue {
        long order = -1; // staging order; of several matches the latest wins
        CString value;   // formatted
    };
    struct StagedField {
        StagedValue last;
        std::unordered_map<long, StagedValue> byEntry;
    };
    std::unordered_map<CString, StagedField> m_printValues; // by caption
    bool m_bPrintValuesLoaded = false;
};
