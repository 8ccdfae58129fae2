/*
 * Takes the paths for a local backup or restore, checks them, asks the user where data would be
 * overwritten and lets m_service do the work. Bad input is answered by a balloon at the field, the
 * outcome of the work by a message box. A successful backup stores its path, which then fills the
 * restore field. A restore passes its checks and questions first, then replaces the data, upgrades
 * it and asks the main window for a restart.
 */
#include "DataBackupDlg.h"

#include "AccountSetDB.h"
#include "BackupFiles.h"
#include "ControlId.h"
#include "FunctionPage.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinFonts.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Holds the path of the last backup and the DROPTB flag that a restore sets.
constexpr const char16_t* kIniFile = u"\\AWMain.ini";
constexpr const char16_t* kCaption = u"备份恢复";
// Backup and restore each have a general failure text and one for a full disk; IsDiskFull picks
// between them from the service's error text.
constexpr const char16_t* kBackupFailed = u"数据备份失败，请确认备份路径！";
constexpr const char16_t* kBackupDiskFull = u"磁盘空间不足，数据未备份。";
constexpr const char16_t* kRestoreFailed = u"数据恢复失败，当前数据未改变！";
constexpr const char16_t* kRestoreDiskFull = u"磁盘空间不足，数据未恢复，当前数据未改变！";

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so this needs exactly one restoreOverrideCursor to
    // match it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { End(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // May be called early, so that a message box does not open under the wait cursor; m_active
    // then keeps the destructor from restoring again.
    void End() {
        if (m_active) {
            QApplication::restoreOverrideCursor();
            m_active = false;
        }
    }

private:
    bool m_active = true;
};

QLineEdit* MakeEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setFont(SkinFontNormal());
    return edit;
}

CSkinBitmapButton* MakeButton(QWidget* parent, int id, const char16_t* text) {
    auto* button = new CSkinBitmapButton(QStringOf(text), parent);
    SetDlgCtrlID(button, id);
    return button;
}

} // namespace

CDataBackupDlg::CDataBackupDlg(CPageContext& context, QObject* mainWindow, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context), m_pMainWnd(mainWindow),
      m_service(context.m_db, context.m_dbWeb) {
    m_editBackup = MakeEdit(this, IDC_BACKUP_PATH);
    m_editRestore = MakeEdit(this, IDC_RESTORE_PATH);
    // Their section titles are painted, so no label names them.
    m_editBackup->setAccessibleName(QStringLiteral("本地数据备份"));
    m_editRestore->setAccessibleName(QStringLiteral("本地数据恢复"));
    m_btnBrowse = MakeButton(this, IDC_BACKUP_BROWSE, u"浏览");
    m_btnStartBackup = MakeButton(this, IDC_BACKUP_START, u"开始备份");
    m_btnOpen = MakeButton(this, IDC_RESTORE_OPEN, u"打开");
    m_btnStartRestore = MakeButton(this, IDC_RESTORE_START, u"开始恢复");
    m_btnNetBackup = MakeButton(this, IDC_USE_NETBACKUP, u"立即使用");
    const char16_t* hints[4] = {
        u"请先点击\"浏览\"按钮，选择数据储存位置,再点击\"开始备份\"按钮",
        u"建议：不要备份到主文件夹所在的磁盘，以免数据丢失",
        u"请先点击\"打开\"按钮，选择备份文件,再点击\"开始恢复\"按钮",
        u"提示：数据恢复将覆盖当前数据",
    };
    for (int i = 0; i < 4; ++i) {
        m_hints[i] = new QLabel(QStringOf(hints[i]), this);
        // The ids run from 1751 to 1754 in the order of the texts.
        SetDlgCtrlID(m_hints[i], 1751 + i);
        m_hints[i]->setFont(SkinFontNormal());
        m_hints[i]->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
    }
    m_balloon = new CPPToolTip(this);
    m_balloon->SetAutoHideTime(kBalloonMs);
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_btnStartBackup, &QPushButton::clicked, this, [this] { OnStartBackup(); });
    connect(m_btnOpen, &QPushButton::clicked, this, [this] { OnOpenFile(); });
    connect(m_btnStartRestore, &QPushButton::clicked, this, [this] { OnStartRestore(); });
    connect(m_btnNetBackup, &QPushButton::clicked, this, [this] { OnUseNetBackup(); });
    // Comes last because it fills and places the controls made above.
    OnInitDialog();
}

CDataBackupDlg::~CDataBackupDlg() = default;

void CDataBackupDlg::OnInitDialog() {
    // The background is not erased for the page; paintEvent fills all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_btnBrowse->UsePrintSplitBitmaps(TRUE);
    m_btnOpen->UsePrintSplitBitmaps(TRUE);
    // Offers the last successful backup for restoring; the field stays empty when none was stored.
    m_editRestore->setText(
        QStringOf(GetPrivateProfileString(u"DataBackup", u"PATH", u"", kIniFile)));
    // Fixed places, which the section titles in paintEvent have to match: the first title is drawn
    // at y 5 to 28, just above this field at y 30. Move both together.
    m_editBackup->setGeometry(10, 30, 290, 24);
    m_btnBrowse->setGeometry(300, 30, 45, 24);
    m_btnStartBackup->setGeometry(355, 30, 70, 24);
    m_hints[0]->setGeometry(10, 68, 400, 18);
    m_hints[1]->setGeometry(10, 93, 400, 18);
    m_editRestore->setGeometry(10, 162, 290, 24);
    m_btnOpen->setGeometry(300, 162, 45, 24);
    m_btnStartRestore->setGeometry(355, 162, 70, 24);
    m_hints[2]->setGeometry(10, 200, 400, 18);
    m_hints[3]->setGeometry(10, 225, 200, 18);
    m_btnNetBackup->setGeometry(358, 280, 70, 24);
    resize(DefaultWidth, DefaultHeight);
}

void CDataBackupDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(250, 250, 250));
    dc.setPen(QColor(90, 90, 90));
    dc.setFont(SkinFont(12, 700));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    dc.drawText(QRect(10, 5, 80, 23), flags, QStringLiteral("本地数据备份"));
    dc.drawText(QRect(10, 140, 80, 18), flags, QStringLiteral("本地数据恢复"));
    dc.drawText(QRect(10, 260, 80, 18), flags, QStringLiteral("网络备份"));
    dc.setFont(SkinFontNormal());
    dc.drawText(QRect(QPoint(10, 285), QPoint(width() - 10, 605)),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                QStringLiteral("使用金山快盘实现数据网络备份，第三方、安全保密、永不丢失！"));
}

void CDataBackupDlg::keyPressEvent(QKeyEvent* event) {
    m_balloon->HideHint();
    // Esc closes nothing; Enter goes to the focused control, not to a default button.
    if (!SwallowDialogKey(this, event)) {
        CMessageWindow<QWidget>::keyPressEvent(event);
    }
}

// Points at the middle of the field's lower edge: for a field of 290 by 24 that is (145, 24),
// turned into screen coordinates.
void CDataBackupDlg::ShowBalloon(QLineEdit* field, const CString& text) {
    m_balloon->ShowHelpTooltip(text,
                               field->mapToGlobal(QPoint(field->width() / 2, field->height())));
}

void CDataBackupDlg::FocusAndSelect(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

// The text is taken as typed, with no trimming, so a lone space does not count as empty.
CString CDataBackupDlg::FieldText(QLineEdit* field) const {
    return CString(field->text().toStdU16String());
}

void CDataBackupDlg::OnBrowse() {
    m_balloon->HideHint();
    FolderPickRequest request;
    request.title = u"选择备份数据的目录:";
    const CString folder = AskFolderPath(request, this);
    // No folder was chosen; the path already in the field stays.
    if (folder.IsEmpty()) {
        m_btnBrowse->setEnabled(true);
        return;
    }
    // The time in the name is that of browsing, not of the backup. Starting twice without browsing
    // again meets the same name and leads to the overwrite question.
    m_editBackup->setText(QStringOf(MakeBackupFilePath(folder, CTime::GetCurrentTime())));
    m_editBackup->selectAll();
}

void CDataBackupDlg::OnStartBackup() {
    m_balloon->HideHint();
    const CString path = FieldText(m_editBackup);
    if (path.IsEmpty()) {
        ShowBalloon(m_editBackup, u"请输入或选择数据备份的路径！");
        return;
    }
    // "/data/x.bak" has its last separator at 5, giving the folder "/data" and the name "x.bak".
    // Without a separator the index is -1: the folder is empty and Mid(0) takes the whole text as
    // the name.
    const int separator = LastSeparator(path);
    const CString folder = separator < 0 ? CString() : path.Left(separator);
    const CString name = path.Mid(separator + 1);
    // The length test refuses a bare file name and a file directly in the root, whose folder part
    // is empty or a single separator.
    if (folder.GetLength() < 2 || !FolderExists(folder)) {
        ShowBalloon(m_editBackup, u"您选择的数据备份路径不存在！");
        FocusAndSelect(m_editBackup);
        return;
    }
    // Only the name is tested, so a folder called "old.bak" does not let "x.txt" through.
    if (!IsBackupFileName(name)) {
        ShowBalloon(m_editBackup, u"请输入正确的文件名称(以.lmr或.bak后轰名结尾)！");
        FocusAndSelect(m_editBackup);
        return;
    }
    // Any answer but the accepting one leaves the existing file as it is.
    if (PathFileExists(path) &&
        ShowMsgBox(kCaption, u"该目录下已存在同名备份文件，是否覆盖？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_YESNO, this) != MSGBOX_RESULT_OK) {
        return;
    }

    WaitCursor wait;
    CString strError;
    const bool ok = m_service.BackupTo(path, strError);
    wait.End();
    if (!ok) {
        ShowMsgBox(kCaption,
                   CAccountSetBackup::IsDiskFull(strError) ? kBackupDiskFull : kBackupFailed,
                   MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // The backup used the path as typed; only the stored text is reduced, "/mnt//x.bak" to
    // "/mnt/x.bak". This is reached on success alone, so a failed backup keeps the earlier stored
    // path.
    const CString stored = ReduceDoubledSeparators(path);
    WritePrivateProfileString(u"DataBackup", u"PATH", stored, kIniFile);
    m_editRestore->setText(QStringOf(stored));
    CString text;
    text.Format(u"数据已备份至：\n%s", stored);
    ShowMsgBox(kCaption, text, MSGBOX_ICON_SUCCESS, MSGBOX_BUTTONS_OK, this);
}

void CDataBackupDlg::OnOpenFile() {
    m_balloon->HideHint();
    OpenFileRequest request;
    request.filter = u"Lumaro数据文件(*.bak;*.db;*.lmr)|*.bak;*.db;*.lmr||";
    const CString path = AskOpenFilePath(request, this);
    // Cancelling keeps the path in the field. A chosen file is not checked until the restore
    // starts.
    if (!path.IsEmpty()) {
        m_editRestore->setText(QStringOf(path));
    }
}

// The order matters: up to RestoreChecked a failed check or a refused question simply returns, and
// after it the current data has been replaced.
void CDataBackupDlg::OnStartRestore() {
    m_balloon->HideHint();
    const CString path = FieldText(m_editRestore);
    if (path.IsEmpty() || !PathFileExists(path) || PathIsDirectory(path)) {
        ShowBalloon(m_editRestore, u"数据文件路径错误");
        FocusAndSelect(m_editRestore);
        return;
    }
    if (!IsBackupFileName(path)) {
        ShowBalloon(m_editRestore, u"数据文件格式错误！");
        return;
    }
    if (ShowMsgBox(kCaption, u"本次操作将覆盖原来的数据！请确认是否进行恢复数据操作？",
                   MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    CString strVersion;
    CString strError;
    if (!m_service.CheckRestoreFile(path, strVersion, strError)) {
        ShowMsgBox(kCaption, CString(u"请选择有效备份文件还原数据！\n") + strError, 64,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    const CString strProgramVersion = CDataBackupService::ProgramVersion();
    // 1 means that the file is newer than the program, which the update scripts cannot help with,
    // so the user decides. An older file needs no question; UpgradeRestored deals with it.
    if (CAccountSetDB::CompareVersion(strVersion, strProgramVersion) == 1) {
        CString question;
        question.Format(u"该备份文件的版本(%s)高于本程序的版本(%s)，是否继续恢复？", strVersion,
                        strProgramVersion);
        if (ShowMsgBox(kCaption, question, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OKCANCEL, this) !=
            MSGBOX_RESULT_OK) {
            // Once CheckRestoreFile has passed, each way on leads to RestoreChecked or to this
            // call.
            m_service.CloseRestoreFile();
            return;
        }
    }

    WaitCursor wait;
    if (!m_service.RestoreChecked(strError)) {
        wait.End();
        ShowMsgBox(kCaption,
                   CAccountSetBackup::IsDiskFull(strError) ? kRestoreDiskFull : kRestoreFailed,
                   MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // A failed upgrade keeps the restored data; the next start runs the scripts again.
    m_service.UpgradeRestored(strVersion, strError);
    wait.End();
    ShowMsgBox(u"提示信息", u"数据恢复成功！Lumaro会重新启动！", MSGBOX_ICON_SUCCESS,
               MSGBOX_BUTTONS_OK, this);
    // Written only after a successful restore, and before the restart command is posted, so that
    // the flag is in place when the main window acts on it.
    WritePrivateProfileString(u"USERDATA", u"DROPTB", u"1", kIniFile);
    OnCancel();
    // Posted rather than sent, so this handler can finish before the restart begins. If posting
    // fails, the restored data stays and the program runs on; only the log tells of it.
    if (!PostMessage(m_pMainWnd, WM_COMMAND, ID_MAIN_RESTART, 0)) {
        WriteLogLine(u"CDataBackupDlg: 无法发送重新启动命令");
    }
}

void CDataBackupDlg::OnUseNetBackup() {
    m_balloon->HideHint();
    // The main window's router: the cloud dialog, or the kit's install balloon.
    m_context.OpenFunction(4, u"网络备份");
}

// Hiding keeps the page and the texts in its fields for the next time it is shown.
void CDataBackupDlg::OnCancel() {
    m_balloon->HideHint();
    hide();
}
