/*
 * Runs the import dialog: the user names a file, for bill-line kinds also Excel or Txt, and
 * RunImport hands it to the registered worker or text routine. The import kind must be set before
 * exec, because OnInitDialog takes titles, template names, saved path and visible controls from
 * it. OnButtonImport checks the path, runs the import, stores the choice of a bill-line kind and
 * closes the dialog, unless m_bWorkbookRead says that the file was no workbook. m_nResult keeps
 * the last run's result for OnButtonClose. Factories, text routine and clock hook are static and
 * serve every dialog.
 */
#include "DataImportDlg.h"

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "ImportFrame.h"
#include "ImportKinds.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SysBLL.h"
#include "UtilUiHooks.h"
#include "WndSkin.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace {

const char16_t* const kIniFile = u"\\AWMain.ini";
const char16_t* const kMsgCaption = u"导入";
const char16_t* const kExcelPrompt = u"请选择要导入的Excel文件：";
const char16_t* const kFormatPrompt = u"请选择要导入文件格式";

std::map<int, CDataImportDlg::WorkerFactory>& Factories() {
    // Built on the first call, so factories can be registered before any dialog exists.
    static std::map<int, CDataImportDlg::WorkerFactory> factories;
    return factories;
}

CDataImportDlg::TextImportRoutine& TextRoutine() {
    static CDataImportDlg::TextImportRoutine routine;
    return routine;
}

CDataImportDlg::ClockHook& Clock() {
    static CDataImportDlg::ClockHook clock;
    return clock;
}

// "2012-03-04 10:20:30" to "20120304102030".
CString TimeStamp() {
    // A set hook takes the place of the clock, which makes the proposed template names
    // predictable.
    CString stamp = Clock() ? Clock()() : CSysBLL().GetTimeNowLong();
    stamp.Remove(u'-');
    stamp.Remove(u':');
    stamp.Remove(u' ');
    return stamp;
}

// Enter and Esc, which eventFilter and keyPressEvent use up: QDialog would otherwise reject on Esc
// and click a default button on Enter.
bool IsImportKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CDataImportDlg::WorkerFactory CDataImportDlg::SetWorkerFactory(int kind, WorkerFactory factory) {
    // Indexing creates an empty entry for an unknown kind, so previous is then empty. The code
    // below fills that entry or erases it again; the caller can hand previous back later to
    // restore it.
    WorkerFactory previous = Factories()[kind];
    if (factory) {
        Factories()[kind] = std::move(factory);
    } else {
        Factories().erase(kind);
    }
    return previous;
}

CDataImportDlg::TextImportRoutine CDataImportDlg::SetTextImportRoutine(TextImportRoutine routine) {
    // The old routine is returned for restoring; an empty one set here makes RunImport answer 0
    // for text files.
    return std::exchange(TextRoutine(), std::move(routine));
}

CDataImportDlg::ClockHook CDataImportDlg::SetClockHook(ClockHook hook) {
    ClockHook previous = std::move(Clock());
    Clock() = std::move(hook);
    return previous;
}

// A kind of 4 gives "ImportPath". The kind number is thus part of the stored settings: renumbering
// the kinds would cut them off from their saved paths, and a kind of 14 or more would leave an
// empty key.
CString CDataImportDlg::PathKey(int kind) {
    // The keys drop as many leading characters as the kind number; settings files hold
    // them so.
    return CString(u"DataImportPath").Mid(kind);
}

CString CDataImportDlg::FormatKey(int kind) {
    // A kind of 4 gives "ImportExcel"; the different ending keeps it apart from the path key of
    // the same kind.
    return CString(u"DataImportExcel").Mid(kind);
}

CDataImportDlg::CDataImportDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblPrompt = new CSkinLabel(QString(), this);
    m_radioExcel = new CGrapRadioBox(this);
    m_radioExcel->setText(QStringLiteral("Excel"));
    m_radioTxt = new CGrapRadioBox(this);
    m_radioTxt->setText(QStringLiteral("Txt"));
    m_lblPath = new CSkinLabel(QStringLiteral("，导入文件地址："), this);
    m_editPath = new CSkinEdit(this);
    m_btnBrowse = new CSkinBitmapButton(QStringLiteral("浏览"), this);
    m_lblHintTitle = new CSkinLabel(QStringLiteral("温馨提示："), this);
    m_lblHintStart =
        new CSkinLabel(QStringLiteral("您导入的Excel文件字段名称和顺序必须与\""), this);
    m_btnTemplateName = new CSkinBtn(this);
    m_lblHintEnd = new CSkinLabel(QStringLiteral("\"相符合"), this);
    m_btnDownload = new CSkinBtn(this);
    m_btnImport = new CSkinBitmapButton(QStringLiteral("导入(&I)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    const std::pair<QWidget*, int> ids[] = {{m_lblPrompt, IDC_IMPORT_PROMPT},
                                            {m_radioExcel, IDC_IMPORT_EXCEL},
                                            {m_radioTxt, IDC_IMPORT_TXT},
                                            {m_lblPath, IDC_IMPORT_PATH_LABEL},
                                            {m_editPath, IDC_IMPORT_PATH},
                                            {m_btnBrowse, IDC_IMPORT_BROWSE},
                                            {m_lblHintTitle, IDC_IMPORT_HINT_TITLE},
                                            {m_lblHintStart, IDC_IMPORT_HINT_START},
                                            {m_btnTemplateName, IDC_IMPORT_HINT_TEMPLATE},
                                            {m_lblHintEnd, IDC_IMPORT_HINT_END},
                                            {m_btnDownload, IDC_IMPORT_DOWNLOAD},
                                            {m_btnImport, IDC_IMPORT_RUN},
                                            {m_btnCancel, IDC_IMPORT_CANCEL},
                                            {m_btnClose, IDC_IMPORT_CLOSE}};
    for (const auto& [widget, id] : ids) {
        // The dialog id as decimal text becomes the object name, by which a control can be looked
        // up.
        widget->setObjectName(QString::number(id));
        // Key presses reach the focused control first, so the filter must sit on the controls;
        // keyPressEvent sees just what they pass on.
        widget->installEventFilter(this);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // Push buttons in a QDialog are auto-default from the start, and Enter would click one
            // of them.
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
    connect(m_btnBrowse, &QPushButton::clicked, this, &CDataImportDlg::OnButtonBrowse);
    connect(m_btnDownload, &QPushButton::clicked, this, &CDataImportDlg::OnButtonTemplate);
    connect(m_btnImport, &QPushButton::clicked, this, &CDataImportDlg::OnButtonImport);
    // Cancel rejects whatever the last run gave, while Close looks at the result first.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &CDataImportDlg::OnButtonClose);
    connect(m_radioExcel, &QPushButton::clicked, this, &CDataImportDlg::OnRadioExcel);
    connect(m_radioTxt, &QPushButton::clicked, this, &CDataImportDlg::OnRadioTxt);
}

CDataImportDlg::~CDataImportDlg() = default;

int CDataImportDlg::exec() {
    // Set up at the first run and not in the constructor, which does not know the kind yet. A
    // second exec keeps the texts of the first, so a changed kind needs OnInitDialog again.
    if (!m_bInitialised) {
        OnInitDialog();
    }
    return CMessageWindow<QDialog>::exec();
}

CString CDataImportDlg::KindName() const {
    const ImportKindInfo* info = FindImportKind(m_nImportType);
    // An unknown kind gives an empty name, and the title is then just the word for import.
    return info != nullptr ? CString(info->name) : CString();
}

void CDataImportDlg::OnInitDialog() {
    const CString skin = CCommonTool().GetAppPath() + u"\\Skin2\\standard\\";
    m_btnClose->SetBitmaps(skin + u"close_normal.bmp", skin + u"close_over.bmp",
                           skin + u"close_down.bmp", CString());
    m_editPath->setFont(SkinFontNormal());
    m_btnDownload->SetTextColors(0xFF0000, 0xFF0000);
    m_btnDownload->SetFontStyle(0, TRUE);
    m_btnDownload->SetTextLeftAlign(TRUE);
    m_btnTemplateName->SetTextColors(0xA96500, 0xA96500);
    m_btnTemplateName->SetBtnCursor(nullptr);
    m_lblPrompt->SetTextColor(0xFF0000);
    // The texts must be set before LayoutControls, which measures them.
    InitKindTexts();
    m_balloon->SetAutoHideTime(BalloonMs);
    // OnInitDialog can run again, but the skin is attached once. The flag is set first, so that a
    // resize during the attaching is already laid out by resizeEvent.
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, TRUE);
    }
    LayoutControls();
}

void CDataImportDlg::InitKindTexts() {
    const CString name = KindName();
    CString text;
    text.Format(u"%s导入", name);
    setWindowTitle(QStringOf(text));
    text.Format(u"%s导入模板", name);
    m_btnTemplateName->setText(QStringOf(text));
    text.Format(u"点此下载%s导入模板", name);
    m_btnDownload->setText(QStringOf(text));
    const bool billLines = IsBillLineKind();
    m_radioExcel->setVisible(billLines);
    m_radioTxt->setVisible(billLines);
    m_lblPath->setVisible(billLines);
    // The other kinds take Excel files alone: their radio boxes stay hidden, and no path or format
    // is restored for them.
    if (!billLines) {
        m_lblPrompt->setText(QStringOf(CString(kExcelPrompt)));
        return;
    }
    // Excel is the start. The stored format counts only together with a stored path, as
    // OnButtonImport writes the two together.
    m_radioExcel->SetCheck(1);
    m_radioTxt->SetCheck(0);
    m_lblPrompt->setText(QStringOf(CString(kFormatPrompt)));
    const CString path =
        GetPrivateProfileString(u"USERDATA", PathKey(m_nImportType), u"", kIniFile).Left(255);
    const int excel =
        static_cast<int>(GetPrivateProfileInt(u"USERDATA", FormatKey(m_nImportType), 1, kIniFile));
    if (!path.IsEmpty()) {
        // The boxes are set directly, since SelectFormat would empty the path field on a change.
        // Any stored number but 0 means Excel.
        m_radioExcel->SetCheck(excel != 0 ? 1 : 0);
        m_radioTxt->SetCheck(excel != 0 ? 0 : 1);
        m_editPath->setText(QStringOf(path));
    }
}

void CDataImportDlg::LayoutControls() {
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 38, 0, 38, 24);
    const bool billLines = IsBillLineKind();
    // For bill lines the prompt ends at 140, the radio boxes start at 140 and 200 and the path
    // label at 260. The longer prompt of the other kinds runs to 190, where nothing visible
    // follows it.
    const int promptRight = billLines ? 140 : 190;
    m_lblPrompt->setGeometry(10, 30, promptRight - 10, 25);
    m_radioExcel->setGeometry(promptRight, 30, 50, 25);
    m_radioTxt->setGeometry(promptRight + 60, 30, 50, 25);
    m_lblPath->setGeometry(promptRight + 120, 30, 120, 25);
    m_editPath->setGeometry(10, 62, 320, 24);
    m_btnBrowse->setGeometry(340, 61, 60, 26);
    m_lblHintTitle->setGeometry(10, 96, 200, 20);
    const QFontMetrics metrics(m_lblHintStart->font());
    // The three parts of the hint form one sentence, so each starts where the one before ends; the
    // first is measured in its own font, with 4 pixels to spare.
    const int startWidth = metrics.horizontalAdvance(m_lblHintStart->text()) + 4;
    m_lblHintStart->setGeometry(10, 120, startWidth, 20);
    // Allows 12 pixels a character, so a name of 6 characters gets 72. A larger font for this
    // button needs a larger factor.
    const int templateWidth = 12 * m_btnTemplateName->text().size();
    m_btnTemplateName->setGeometry(10 + startWidth, 120, templateWidth, 20);
    m_lblHintEnd->setGeometry(10 + startWidth + templateWidth, 120, 42, 20);
    m_btnDownload->setGeometry(10, 146, 200, 20);
    // Placed from the lower right corner: two buttons 70 wide with 10 between them and 10 to the
    // edge.
    m_btnCancel->setGeometry(w - 80, h - 35, 70, 25);
    m_btnImport->setGeometry(w - 160, h - 35, 70, 25);
}

bool CDataImportDlg::IsExcelSelected() const {
    // For the other kinds the hidden radio boxes are not asked: they are always Excel.
    return !IsBillLineKind() || m_radioExcel->GetCheck() != 0;
}

void CDataImportDlg::SelectFormat(bool excel) {
    CGrapRadioBox* chosen = excel ? m_radioExcel : m_radioTxt;
    // Choosing the current format again keeps the path. A real change empties it below, because
    // the file named there belongs to the other format.
    if (chosen->GetCheck() != 0) {
        return;
    }
    chosen->SetCheck(1);
    (excel ? m_radioTxt : m_radioExcel)->SetCheck(0);
    m_editPath->setText(QString());
}

void CDataImportDlg::OnRadioExcel() {
    SelectFormat(true);
}

void CDataImportDlg::OnRadioTxt() {
    SelectFormat(false);
}

void CDataImportDlg::OnButtonBrowse() {
    OpenFileRequest request;
    request.title = u"请选择文件";
    // The filter alternates label and pattern and ends with "||". Bill lines offer the endings of
    // the chosen format one by one; the other kinds begin with an entry that shows both Excel
    // endings.
    if (IsBillLineKind() && IsExcelSelected()) {
        request.filter = u"Excel 97-2003文件(*.xls)|*.xls|Excel 2007文件(*.xlsx)|*.xlsx||";
    } else if (IsBillLineKind()) {
        request.filter = u"txt文件(*.txt)|*.txt||";
    } else {
        request.filter = u"Excel 文件(*.xls;*.xlsx)|*.xls;*.xlsx|Excel 97-2003文件(*.xls)|*.xls|"
                         u"Excel 2007文件(*.xlsx)|*.xlsx||";
    }
    const CString path = AskOpenFilePath(request, this);
    // An empty answer means that no file was chosen, and the earlier path stays.
    if (!path.IsEmpty()) {
        m_editPath->setText(QStringOf(path));
        update();
    }
}

void CDataImportDlg::OnButtonTemplate() {
    const ImportKindInfo* info = FindImportKind(m_nImportType);
    // An unknown kind has no template name, so there is nothing to offer.
    if (info == nullptr) {
        return;
    }
    SaveTemplate(info->templateName, IsBillLineKind() && !IsExcelSelected());
}

void CDataImportDlg::SaveTemplate(const CString& templateName, bool text) {
    const CString extension = text ? u"txt" : u"xlsx";
    CString source;
    source.Format(u"%s\\template\\%s.%s", CCommonTool().GetAppPath(), templateName, extension);
    CString message;
    // Checked before the user is asked for a place, so that a missing template is not discovered
    // after the choice.
    if (!PathFileExists(source)) {
        message.Format(u"不能打开%s，请确认指定的文件是否存在？", templateName);
        ShowMsgBox(kMsgCaption, message, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OK, this);
        return;
    }
    SaveFileRequest request;
    // A template "T" saved as Excel at 2012-03-04 10:20:30 is proposed as "T_20120304102030.xlsx",
    // so repeated downloads get names of their own.
    request.proposedName.Format(u"%s_%s.%s", templateName, TimeStamp(), extension);
    request.title = u"请选择模板保存位置";
    request.filter = text ? u"Txt 文件(*.txt)|*.txt||" : u"Excel 文件(*.xlsx)|*.xlsx||";
    request.confirmOverwrite = true;
    CString target = AskSaveFilePath(request, this);
    // Asterisks are taken out of the chosen name; one that consists of nothing else ends like a
    // cancelled choice.
    target.Remove(u'*');
    if (target.IsEmpty()) {
        return;
    }
    std::error_code error;
    const std::filesystem::path from(ResolveProgramPathUtf8(source));
    const std::filesystem::path to(ResolveProgramPathUtf8(target));
    // The chosen name may be the template itself; copying it onto itself would empty it.
    if (std::filesystem::equivalent(from, to, error)) {
        return;
    }
    // The comparison may report an error merely because the target does not exist yet, which is
    // the usual case and no reason to stop.
    error.clear();
    // An existing target has been confirmed in the save dialog, and without overwrite_existing the
    // copy would fail on it.
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                    error) ||
        error) {
        return;
    }
    // The new copy is opened, not the template, so what the user fills in leaves the template as
    // it was.
    if (!ShellOpen(target)) {
        message.Format(u"不能打开%s，请确认指定文件是否存在？", templateName);
        ShowMsgBox(kMsgCaption, message, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OK, this);
    }
}

int CDataImportDlg::RunImport(const CString& path) {
    // Starts as true because only the workbook route below can refuse a file. The text route and
    // the early returns leave it so, and OnButtonImport then goes on to close the dialog.
    m_bWorkbookRead = true;
    m_nResult = 0;
    if (m_nImportType < kImportKindFirst || m_nImportType > kImportKindLast) {
        return 0;
    }
    // One text routine serves all bill-line kinds and is handed the dialog itself; without a
    // routine the result is 0.
    if (!IsExcelSelected()) {
        m_nResult = TextRoutine() ? TextRoutine()(*this, path) : 0;
    } else {
        // Looked up with find, as indexing would add an empty entry for a kind without a factory.
        // The worker is made anew for each run and destroyed at its end.
        const auto found = Factories().find(m_nImportType);
        std::unique_ptr<CImportWorker> worker =
            found != Factories().end() && found->second ? found->second(*this) : nullptr;
        if (!worker) {
            return 0;
        }
        CImportFrame frame(m_context.m_db, this);
        m_nResult = frame.Run(path, *worker);
        // Must be read after Run and while the frame still exists, since the frame goes at the end
        // of this block.
        m_bWorkbookRead = frame.Outcome().workbookRead;
    }
    if (m_nResult != 0) {
        // With the field emptied, another click on import asks for a file and does not take the
        // same one in twice.
        m_editPath->setText(QString());
        // Imported products, partners and their opening figures: the open pages read again.
        m_context.NotifyFiguresChanged(CPageContext::FiguresAll);
    }
    return m_nResult;
}

void CDataImportDlg::OnButtonImport() {
    m_balloon->HideHint();
    // A copy is needed: RunImport may empty the field, and the path is still to be stored
    // afterwards.
    const CString path = CStringOf(m_editPath->text());
    if (path.IsEmpty()) {
        const QPoint point = m_editPath->mapToGlobal(QPoint(0, m_editPath->height()));
        m_balloon->ShowHelpTooltip(u"请选择需要导入的数据", point);
        m_editPath->setFocus();
        return;
    }
    // A folder exists too, so it needs a test of its own to be refused.
    if (!PathFileExists(path) || PathIsDirectory(path)) {
        CString message;
        message.Format(u"不能打开%s，\r\n 请确认该文件是否存在？", path);
        ShowMsgBox(kMsgCaption, message, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // The return value is not needed here: the outcome is read from the members that RunImport
    // sets.
    RunImport(path);
    // A file that is no workbook was refused with its message; the user may pick another.
    if (!m_bWorkbookRead) {
        return;
    }
    // Stored for the next dialog of this kind, where InitKindTexts reads both keys; this happens
    // also when the run gave 0.
    if (IsBillLineKind()) {
        WritePrivateProfileString(u"USERDATA", FormatKey(m_nImportType),
                                  IsExcelSelected() ? u"1" : u"0", kIniFile);
        WritePrivateProfileString(u"USERDATA", PathKey(m_nImportType), path, kIniFile);
    }
    // Says that a run took place, not that it brought anything: m_nResult may be 0 here.
    accept();
}

void CDataImportDlg::OnButtonClose() {
    // The dialog can still be open after a run with a result; closing it then must not look like a
    // cancelled import.
    if (m_nResult != 0) {
        accept();
    } else {
        reject();
    }
}

LRESULT CDataImportDlg::OnMessage(UINT message, WPARAM, LPARAM) {
    // The frame draws the window picture; the controls are the content.
    return message == WM_SKIN_PAINTCONTENT ? 1 : 0;
}

// Watches the controls listed in the constructor: a key or mouse press on them takes the balloon
// away, and Enter and Esc end here, so neither the control nor the dialog gets them.
bool CDataImportDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        m_balloon->HideHint();
        if (IsImportKey(static_cast<QKeyEvent*>(event)->key())) {
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_balloon->HideHint();
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CDataImportDlg::keyPressEvent(QKeyEvent* event) {
    m_balloon->HideHint();
    // Covers the case that the dialog itself has the focus or a control passes the key on; other
    // keys keep QDialog's handling.
    if (IsImportKey(event->key())) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void CDataImportDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    // Before OnInitDialog the texts that the layout measures are not set, and its own call lays
    // the controls out then.
    if (m_bInitialised) {
        LayoutControls();
    }
}
