#pragma once

// The one import dialog of the pages: the opener sets the import kind (1 customers,
// 2 suppliers, 3 wholesale prices, 4 products, 5 and 6 sales and purchase bill lines,
// 7 address-book contacts); the user picks an Excel or text file, or saves the kind's
// template, and the import runs the kind's worker synchronously.

#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>

#include <functional>
#include <memory>

class CGrapRadioBox;
class CImportWorker;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// Control ids of dialog 216.
constexpr int IDC_IMPORT_PROMPT = 1673;
constexpr int IDC_IMPORT_EXCEL = 1544;
constexpr int IDC_IMPORT_TXT = 1545;
constexpr int IDC_IMPORT_PATH_LABEL = 2532;
constexpr int IDC_IMPORT_PATH = 1671;
constexpr int IDC_IMPORT_BROWSE = 1192;
constexpr int IDC_IMPORT_HINT_TITLE = 1668;
constexpr int IDC_IMPORT_HINT_START = 1675;
constexpr int IDC_IMPORT_HINT_TEMPLATE = 2251;
constexpr int IDC_IMPORT_HINT_END = 1677;
constexpr int IDC_IMPORT_DOWNLOAD = 1587;
constexpr int IDC_IMPORT_RUN = 1667;
constexpr int IDC_IMPORT_CANCEL = 1890;
constexpr int IDC_IMPORT_CLOSE = 1194;

class CDataImportDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // The context's account-set connection is the workers'. Not owned.
    explicit CDataImportDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CDataImportDlg() override;

    int m_nImportType = 0; // set by the opener before the dialog is shown
    int m_nResult = 0;     // 1 when the last worker added or updated something
    CString m_strError;    // error text the partner workers hand to the business logic

    // The worker of a kind, run in the shared frame over the chosen workbook. The workers
    // register theirs; a kind without one gives 0.
    using WorkerFactory = std::function<std::unique_ptr<CImportWorker>(CDataImportDlg& dialog)>;
    // The text-file import of kinds 5 and 6, returning its result.
    using TextImportRoutine = std::function<int(CDataImportDlg& dialog, const CString& path)>;
    // Each returns what it replaces; an empty one removes it.
    static WorkerFactory SetWorkerFactory(int kind, WorkerFactory factory);
    static TextImportRoutine SetTextImportRoutine(TextImportRoutine routine);
    // The time stamp source of the saved templates ("%Y-%m-%d %H:%M:%S"); tests fix it.
    using ClockHook = std::function<CString()>;
    static ClockHook SetClockHook(ClockHook hook);

    // Sets the texts and reads the settings for the kind; exec() calls it once first.
    void OnInitDialog();
    void OnButtonBrowse();
    void OnButtonTemplate();
    void OnButtonImport();
    void OnRadioExcel();
    void OnRadioTxt();
    void OnButtonClose();
    // Calls the worker of the kind; empties the path when it reports success.
    int RunImport(const CString& path);
    // Whether the last run could read its workbook (true for text files).
    bool WorkbookRead() const { return m_bWorkbookRead; }
    // Whether the Excel format is chosen (always, for kinds other than 5 and 6).
    bool IsExcelSelected() const;
    bool IsBillLineKind() const { return m_nImportType == 5 || m_nImportType == 6; }
    // The main dialog's connection, formats and cache, for the workers. Not owned.
    CPageContext& Context() const { return m_context; }

    // The [USERDATA] keys of the last path and format of kinds 5 and 6.
    static CString PathKey(int kind);
    static CString FormatKey(int kind);

    int exec() override;

    CSkinLabel* Prompt() const { return m_lblPrompt; }
    CGrapRadioBox* ExcelRadio() const { return m_radioExcel; }
    CGrapRadioBox* TxtRadio() const { return m_radioTxt; }
    CSkinLabel* PathLabel() const { return m_lblPath; }
    CSkinEdit* PathEdit() const { return m_editPath; }
    CSkinBitmapButton* BrowseButton() const { return m_btnBrowse; }
    CSkinLabel* HintTitle() const { return m_lblHintTitle; }
    CSkinLabel* HintStart() const { return m_lblHintStart; }
    CSkinBtn* TemplateButton() const { return m_btnTemplateName; }
    CSkinLabel* HintEnd() const { return m_lblHintEnd; }
    CSkinBtn* DownloadLink() const { return m_btnDownload; }
    CSkinBitmapButton* ImportButton() const { return m_btnImport; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int Width = 420;
    static constexpr int Height = 230;
    static constexpr int BalloonMs = 3000;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitKindTexts();
    void LayoutControls();
    void SelectFormat(bool excel);
    // Copies the template to a place the user chooses and opens the copy.
    void SaveTemplate(const CString& templateName, bool text);
    CString KindName() const;

    CPageContext& m_context;
    CSkinLabel* m_lblPrompt;
    CGrapRadioBox* m_radioExcel;
    CGrapRadioBox* m_radioTxt;
    CSkinLabel* m_lblPath;
    CSkinEdit* m_editPath;
    CSkinBitmapButton* m_btnBrowse;
    CSkinLabel* m_lblHintTitle;
    CSkinLabel* m_lblHintStart;
    CSkinBtn* m_btnTemplateName;
    CSkinLabel* m_lblHintEnd;
    CSkinBtn* m_btnDownload;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
    bool m_bInitialised = false;
    bool m_bWorkbookRead = true;
};
