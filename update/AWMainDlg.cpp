// The migration tool's window: frame, controls, the file picker and the upgrade run.

#include "AWMainDlg.h"

#include "AccountSetBackup.h"
#include "AccountSetReplacement.h"
#include "ChosenFileCopy.h"
#include "LogLine.h"
#include "MigrationRunner.h"
#include "MigrationTexts.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "UpdateLook.h"
#include "UpdateVersion.h"
#include "UpgradeHandOff.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPainter>

#include <filesystem>
#include <stdexcept>

namespace lumaro_update {

namespace {

constexpr int kIconKindInfo = 0x60;
constexpr int kButtonsOk = 0;
constexpr int kChannelWaitMs = 1000;
constexpr COLORREF kProgressTextColor = RGB(0, 32, 96);

// Dialog units of the template at its 宋体 9 point: 1.5 pixels each way.
int Du(int units) {
    // Integer division drops the half pixel, so an odd number of units rounds down: 17 units give
    // 51 / 2 = 25 pixels.
    return units * 3 / 2;
}

// Position and size are rounded separately, so neighbours can end up a pixel apart: the path box
// (x 55, width 195) starts at pixel 82 and is 292 wide, ending before 374, while the browse button
// (x 250) starts at 375.
QRect DuRect(int x, int y, int width, int height) {
    return QRect(Du(x), Du(y), Du(width), Du(height));
}

// One picker is shared by all windows of the process and built on first use. While it is empty it
// tests as false, and OnBrowse opens the Qt dialog instead.
CAWMainDlg::FilePicker& Picker() {
    static CAWMainDlg::FilePicker picker;
    return picker;
}

// A failure of the migration run itself, with its reason.
class MigrationFailure : public std::runtime_error {
public:
    // The base class gets the reason as UTF-8, while m_reason keeps the CString for the message
    // box. Since this is also a std::exception, its handler must stand before the general one, or
    // the reason would give way to the generic text.
    explicit MigrationFailure(const CString& reason)
        : std::runtime_error(reason.ToUtf8()), m_reason(reason) {}
    const CString& Reason() const { return m_reason; }

private:
    CString m_reason;
};

} // namespace

// Without a system title bar the window has to draw its own frame and title and handle dragging
// itself, which the paint and mouse handlers below do.
CAWMainDlg::CAWMainDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_frame(FrameLook()) {
    setFixedSize(Du(320), Du(200));
    CreateControls();
}

// OnCancel may have closed the connection already; the second call then finds nothing open and
// returns.
CAWMainDlg::~CAWMainDlg() {
    CloseConnection();
}

void CAWMainDlg::CreateControls() {
    using namespace smallui;
    const QFont font = SongFont();
    auto button = [&](const CString& text, const QRect& place) {
        auto* made = new CSkinBtn(this, ButtonLook());
        made->setFont(font);
        made->SetWindowText(text);
        made->setGeometry(place);
        return made;
    };
    m_lblProgress = new CSkinLabel(this, LabelLook());
    m_lblProgress->setGeometry(DuRect(100, 109, 154, 12));
    m_lblProgress->SetWindowText(u"Static");
    m_lblProgressCaption = new CSkinLabel(this, LabelLook());
    m_lblProgressCaption->setGeometry(DuRect(55, 110, 41, 12));
    m_lblProgressCaption->SetWindowText(u"升级进度：");
    m_btnHint = button(u"请先点击\"浏览\"按钮，选择数据储存位置,再点击\"开始升级\"按钮",
                       DuRect(46, 46, 246, 16));
    m_btnCancel = button(u"取消", DuRect(254, 177, 50, 17));
    m_btnStart = button(u"开始升级", DuRect(192, 177, 51, 17));
    // This place is provisional: PlaceCloseButton moves the button to the corner during
    // OnInitDialog.
    m_btnClose = button(CString(), DuRect(286, 7, 27, 16));
    m_editPath = new CSkinEdit(this, EditLook());
    m_editPath->setFont(font);
    m_editPath->setGeometry(DuRect(55, 76, 195, 17));
    m_btnBrowse = button(u"浏览", DuRect(250, 76, 37, 17));

    connect(m_btnStart, &QPushButton::clicked, this, [this] { OnStartUpgrade(); });
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Works on the widgets made by the constructor and is not called by Qt, so DoModal has to run it
// before showing the window.
BOOL CAWMainDlg::OnInitDialog() {
    // Dark text stays readable over the green runs and the white box alike.
    m_lblProgress->SetProgressMode(kProgressTextColor);
    m_lblProgress->SetShowPercent(TRUE);
    // Stays hidden until a run has passed the version checks in OnStartUpgrade.
    m_lblProgress->hide();

    const QImage icon =
        CCommonTool::LoadImageAsBitmap(m_tool.GetAppPath() + u"\\Skin2\\logo_64.bmp");
    if (!icon.isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
    setWindowTitle(QStringOf(CString(u"Lumaro") + u"-数据迁移工具"));

    m_btnClose->SetBitmaps(
        u"\\Skin2\\standard\\close_normal.bmp", u"\\Skin2\\standard\\close_over.bmp",
        u"\\Skin2\\standard\\close_down.bmp", u"\\Skin2\\standard\\close_normal.bmp");
    for (smallui::CSkinBtn* button : {m_btnStart, m_btnCancel}) {
        button->SetBitmaps(
            u"\\skin2\\login\\btn_login_normal.bmp", u"\\Skin2\\login\\btn_login_on.bmp",
            u"\\Skin2\\login\\btn_login_press.bmp", u"\\Skin2\\login\\btn_login_normal.bmp");
    }
    m_btnBrowse->SetBitmaps(
        u"\\skin2\\btn\\btn_print_right_normal.bmp", u"\\skin2\\btn\\btn_print_right_over.bmp",
        u"\\skin2\\btn\\btn_print_right_down.bmp", u"\\skin2\\btn\\btn_print_right_normal.bmp");
    m_frame.LoadBackground();
    PlaceCloseButton();
    // The hint is a flat text: the arrow stays over it.
    m_btnHint->SetBtnCursor(false);
    return TRUE;
}

// OnCancel ends exec() through done(QDialog::Rejected), so the result is Rejected even after a
// successful upgrade and says nothing about the migration.
int CAWMainDlg::DoModal() {
    OnInitDialog();
    show();
    return exec();
}

void CAWMainDlg::PlaceCloseButton() {
    // The window is Du(320) = 480 pixels wide, so the button starts at 444 and sits flush with the
    // top right corner.
    m_btnClose->setGeometry(width() - 36, 0, 36, 24);
}

QWidget* CAWMainDlg::Control(int id) const {
    switch (id) {
    case IDC_BTN_START:
        return m_btnStart;
    case IDC_EDIT_PATH:
        return m_editPath;
    case IDC_BTN_BROWSE:
        return m_btnBrowse;
    case IDC_BTN_CLOSE:
        return m_btnClose;
    case IDC_BTN_CANCEL:
        return m_btnCancel;
    case IDC_BTN_HINT:
        return m_btnHint;
    case IDC_LBL_PROGRESS_CAPTION:
        return m_lblProgressCaption;
    case IDC_LBL_PROGRESS:
        return m_lblProgress;
    default:
        return nullptr;
    }
}

CString CAWMainDlg::GetPath() const {
    return m_editPath->GetWindowText();
}

bool CAWMainDlg::IsConnectionOpen() const {
    return m_db.isOpen();
}

// Hands back the previous picker so that the caller can reinstall it later. Passing an empty one
// makes OnBrowse use the Qt dialog again.
CAWMainDlg::FilePicker CAWMainDlg::SetFilePicker(FilePicker picker) {
    FilePicker previous = std::move(Picker());
    Picker() = std::move(picker);
    return previous;
}

CString CAWMainDlg::BrowseFilter() {
    // Qt takes the patterns from the last parentheses, separated by spaces; the first parentheses
    // are just part of the label.
    return u"Qutavo数据文件(*.bak;*.db) (*.bak *.db)";
}

void CAWMainDlg::GetModuleFolder(CString& folder) {
    folder = GetProgramFolder();
}

void CAWMainDlg::ClearReadOnly(const CString& path) {
    CCommonTool::ClearReadOnly(path);
}

// A successful connection is the whole test; nothing is sent. The call blocks the window for up to
// kChannelWaitMs, and a failed or timed-out connection counts as not running.
bool CAWMainDlg::IsMainProgramRunning(const CString& folder) {
    QLocalSocket socket;
    socket.connectToServer(
        QString::fromStdString(upgrade_handoff::MainInstanceName(folder.ToUtf8())));
    const bool answered = socket.waitForConnected(kChannelWaitMs);
    socket.abort();
    return answered;
}

void CAWMainDlg::OnBrowse() {
    CString path;
    if (Picker()) {
        path = Picker()(this, BrowseFilter());
    } else {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringOf(BrowseFilter()));
        dialog.setDefaultSuffix(QStringLiteral("db"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = CStringOf(dialog.selectedFiles().constFirst());
        }
    }
    // Cancelling yields an empty path, which leaves an earlier choice in the box.
    if (!path.IsEmpty()) {
        m_editPath->SetWindowText(path);
    }
}

void CAWMainDlg::Report(const CString& message) {
    ShowMsgBox(u"Lumaro", message, kIconKindInfo, kButtonsOk, this);
    WriteLogLine(message);
}

// Handles a failing close itself, because the destructor calls this too and an exception escaping
// from there would end the program.
void CAWMainDlg::CloseConnection() {
    if (!m_db.isOpen()) {
        return;
    }
    try {
        m_db.close();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        // A fresh connection object lets go of the old one.
        m_db = CppSQLite3DB();
    }
}

// Runs after a failure whose message is already chosen, so an error of the rollback goes only to
// the log and does not hide the first one.
void CAWMainDlg::RollbackQuietly() {
    // Before the transaction began, or after SQLite ended it itself, there is none.
    if (!m_db.isInTransaction()) {
        return;
    }
    try {
        m_db.execDML(u"Rollback transaction;");
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"Rollback transaction: ") + e.errorMessage());
    }
}

// The names are appended directly, so folder must end with its separator. The error_code overload
// keeps remove from throwing on a file system error, and an absent file is no error at all.
void CAWMainDlg::DeleteCatalogueFiles(const CString& folder) {
    for (const char16_t* name : {u"upgrade\\appstoreUser.xml", u"upgrade\\appstoreUser_new.xml",
                                 u"upgrade\\appstoreInfo.xml"}) {
        std::error_code code;
        std::filesystem::remove(ResolveProgramPathUtf8(folder + name), code);
    }
}

// Neither opens, begins nor commits anything: m_db must already be open, and OnStartUpgrade puts
// its transaction around this call so that a failing script can be rolled back with the ones
// before it.
bool CAWMainDlg::RunMigrationScripts(const CString& dataVersion, CString& error) {
    CString folder;
    GetModuleFolder(folder);
    CMigrationRunner runner(m_db, folder);
    return runner.RunMigrationScripts(
        dataVersion, [this](int position) { m_lblProgress->SetProgress(position); }, error);
}

void CAWMainDlg::OnStartUpgrade() {
    const CString path = m_editPath->GetWindowText();
    if (path.IsEmpty()) {
        ShowMsgBox(u"Lumaro", u"请选择要升级的账套！", kIconKindInfo, kButtonsOk, this);
        m_lblProgress->hide();
        return;
    }
    CString folder;
    GetModuleFolder(folder);
    const CString target = folder + u"data.lmr";

    // The connection of an earlier attempt would keep the file it had.
    CloseConnection();
    CString msg;
    // A running main program would go on writing the file we replace.
    if (IsMainProgramRunning(folder)) {
        msg.Format(u"Error:%s", CString(u"Lumaro主程序正在运行，请先退出主程序再迁移数据"));
        Report(msg);
        return;
    }

    // The chosen file is only read: a private copy is recovered, checked and migrated, and
    // only a migrated copy that is whole takes the account set's place, so a refused or
    // failed run leaves data.lmr as it was.
    CChosenFileCopy copy;
    // Declared after copy and therefore destroyed first: if Replace took effect but Commit was not
    // reached, the old account set is put back before the private copy's folder goes.
    CAccountSetReplacement replacement(folder);
    bool replaced = false;
    try {
        CString why;
        CString detail;
        if (!copy.Make(path, why, detail)) {
            WriteLogLine(detail.IsEmpty() ? why : why + u" " + detail);
            throw MigrationFailure(why);
        }
        CString fileVersion;
        // Checks the copy, not the chosen file, after Make has brought any journal into it. The
        // version returned here is not used; it is read again through m_sysBLL.
        if (!CAccountSetBackup::CheckRestorableFile(copy.Path(), fileVersion, why)) {
            WriteLogLine(why);
            throw MigrationFailure(u"所选文件不能迁移，" + ShownReason(why));
        }
        m_db.open(copy.Path());
        // SQLite refuses VACUUM inside a transaction, so it has to come before the begin below.
        m_db.execDML(u"VACUUM;");

        CString builtin5;
        builtin5.Format(u"%s.0", g_strBuiltinVersion);
        CString dataVersion = m_sysBLL.GetAppVersion(m_db);
        CString data5;
        data5.Format(u"%s.0", dataVersion);

        CString refusal;
        if (CompareVersion(g_strBuiltinVersion, dataVersion) == 0) {
            refusal.Format(u"您的程序版本%s,暂时不支持升级!", dataVersion);
        } else if (dataVersion == u"2.0.8.0" &&
                   m_sysBLL.GetSystemInfo(m_db, u"Industry") == u"服装鞋帽") {
            refusal.Format(u"单据使用了服装行业特性并已发生业务的Qutavo数据文件不可迁移至%s，"
                           u"请选择没有使用服装行业特性的数据进行迁移！",
                           CString(u"Lumaro"));
        }
        // A refusal leaves before the transaction, so there is nothing to roll back. The
        // connection is closed first because the copy's folder is deleted on return.
        if (!refusal.IsEmpty()) {
            CloseConnection();
            Report(refusal);
            return;
        }

        m_lblProgress->show();
        // Everything from here to the commit is one transaction, so a failing script leaves none
        // of its predecessors' changes in the copy.
        m_db.execDML(u" begin transaction;");
        // Equal versions were refused above, so this branch is for data the comparison ranks above
        // the tool. No script runs, but the copy is still committed, checked and put in place of
        // data.lmr.
        if (CompareVersion(builtin5, data5) <= 0) {
            m_lblProgress->SetProgress(100);
            msg = u"已经是最新版本，不用升级!";
        } else {
            dataVersion = m_sysBLL.GetAppVersion(m_db);
            if (!RunMigrationScripts(dataVersion, why)) {
                throw MigrationFailure(why);
            }
            msg = u"升级成功!";
        }
        m_db.execDML(u" Commit  transaction ;");
        // The check and the replacement both take the copy by its path, so the connection has to
        // let go of the file first.
        CloseConnection();
        if (!CAccountSetBackup::CheckIntegrity(copy.Path(), why)) {
            WriteLogLine(why);
            throw MigrationFailure(u"迁移后的数据未通过完整性检查");
        }
        // Needs the connection to data.lmr closed, which the CloseConnection at the start of the
        // run ensured; m_db has since been open only on the copy.
        if (!replacement.Replace(copy.Path(), target, why)) {
            throw MigrationFailure(why);
        }
        // Drops the safety copy of the old account set. Until this call the destructor of
        // replacement would undo the exchange.
        replacement.Commit();
        replaced = true;
    } catch (const CppSQLite3Exception& e) {
        // SQLite's own text goes to the log, while the user sees the wording from
        // DatabaseErrorText.
        WriteLogLine(e.databaseMessage());
        msg.Format(u"Error:%s", DatabaseErrorText(e));
    } catch (const MigrationFailure& e) {
        msg.Format(u"Error:%s", e.Reason());
    } catch (const std::exception&) {
        msg = u"升级数据库异常!";
    }
    // Roll back before closing, and close before returning, when the copy's folder is removed.
    if (!replaced) {
        RollbackQuietly();
        CloseConnection();
    } else {
        // The connection stays on the account set until the window closes.
        try {
            // A failure to reopen is only logged: the new account set is already in place and the
            // success message stands. The next run closes this connection before it starts.
            m_db.open(target);
        } catch (const CppSQLite3Exception& e) {
            WriteLogLine(e.databaseMessage());
        }
    }
    // Reached after success and failure alike, but not by the early returns above.
    DeleteCatalogueFiles(folder);
    Report(msg);
    m_lblProgress->hide();
}

// Every way of closing ends here. m_bClosed makes repeated calls harmless and is not reset, so one
// window object serves one DoModal.
void CAWMainDlg::OnCancel() {
    if (m_bClosed) {
        return;
    }
    m_bClosed = true;
    CloseConnection();
    done(QDialog::Rejected);
}

void CAWMainDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the tool as the dialog's default command does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Taken before the base class, which would click the dialog's default button on Enter.
        // Escape goes on to QDialog, which calls reject().
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog calls this for Escape and for a close request. OnCancel finishes with done() rather than
// reject(), which would lead back here.
void CAWMainDlg::reject() {
    OnCancel();
}

void CAWMainDlg::paintEvent(QPaintEvent*) {
    // One rendered image serves both CutShape and the drawing, so the window's outline and its
    // picture come from the same source.
    const QImage image = m_frame.Paint(*this, CStringOf(windowTitle()));
    m_frame.CutShape(*this, image);
    QPainter(this).drawImage(0, 0, image);
}

void CAWMainDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Global coordinates are used because local ones shift as the window moves under the
        // pointer.
        m_drag.Press(*this, event->globalPosition().toPoint());
    }
    QDialog::mousePressEvent(event);
}

void CAWMainDlg::mouseMoveEvent(QMouseEvent* event) {
    // Passed on without checking the button; whether a drag is under way is left to m_drag.
    m_drag.Move(*this, event->globalPosition().toPoint());
}

void CAWMainDlg::mouseReleaseEvent(QMouseEvent*) {
    m_drag.Release();
}

} // namespace lumaro_update
