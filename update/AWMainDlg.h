#pragma once

// The migration tool's window: the path of the chosen data file, the start and cancel
// buttons and the progress bar. Starting puts the chosen file in place of data.lmr and
// brings it up to the tool's version in one transaction; a refused or failed run leaves
// the account set as it was.

#include "CString.h"
#include "CommonTool.h"
#include "CppSQLite3.h"
#include "SysBLL.h"
#include "smallui/SkinFrame.h"

#include <QDialog>

#include <functional>

namespace smallui {
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
} // namespace smallui

namespace lumaro_update {

enum UpdateControl {
    IDC_BTN_START = 1000,
    IDC_EDIT_PATH = 1001,
    IDC_BTN_BROWSE = 1002,
    IDC_BTN_CLOSE = 1003,
    IDC_BTN_CANCEL = 1005,
    IDC_BTN_HINT = 1006,
    IDC_LBL_PROGRESS_CAPTION = 1008,
    IDC_LBL_PROGRESS = 1009,
};

class CAWMainDlg : public QDialog {
    Q_OBJECT

public:
    // Asks for a data file; "" when the user cancels. For tests.
    using FilePicker = std::function<CString(QWidget* parent, const CString& filter)>;

    explicit CAWMainDlg(QWidget* parent = nullptr);
    ~CAWMainDlg() override;

    BOOL OnInitDialog();
    int DoModal();

    void OnBrowse();
    void OnStartUpgrade();
    void OnCancel();

    // Runs the scripts newer than dataVersion on the open account set and stores the main
    // program's version; the progress bar follows. False with the reason.
    bool RunMigrationScripts(const CString& dataVersion, CString& error);

    // The program folder with its separator.
    static void GetModuleFolder(CString& folder);
    static void ClearReadOnly(const CString& path);
    // Whether the main program of the folder answers on its single-instance channel.
    static bool IsMainProgramRunning(const CString& folder);

    QWidget* Control(int id) const;
    CString GetPath() const;
    bool IsConnectionOpen() const;
    static FilePicker SetFilePicker(FilePicker picker);
    // "Qutavo数据文件(*.bak;*.db)" in the form of the file dialog's filters.
    static CString BrowseFilter();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void CreateControls();
    void PlaceCloseButton();
    void Report(const CString& message);
    void CloseConnection();
    void RollbackQuietly();
    void DeleteCatalogueFiles(const CString& folder);

    smallui::CSkinLabel* m_lblProgress; // Children of the window.
    smallui::CSkinLabel* m_lblProgressCaption;
    smallui::CSkinBtn* m_btnHint;
    smallui::CSkinBtn* m_btnCancel;
    smallui::CSkinBtn* m_btnStart;
    smallui::CSkinBtn* m_btnClose;
    smallui::CSkinEdit* m_editPath;
    smallui::CSkinBtn* m_btnBrowse;
    CppSQLite3DB m_db;
    CCommonTool m_tool;
    CSysBLL m_sysBLL;
    smallui::CSkinFrame m_frame;
    smallui::CWindowDrag m_drag;
    bool m_bClosed = false;
};

} // namespace lumaro_update
