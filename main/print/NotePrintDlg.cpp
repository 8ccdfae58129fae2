// CNotePrintDlg: construction, initialisation, the actions, the buttons, keys, painting
// and the close routine.

#include "NotePrintDlg.h"

#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "WndSkin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kEndCancel = 2;
constexpr int kPrintRowTop = 56;
constexpr int kNoteTop = 104;
constexpr int kNoteMargin = 6;
constexpr COLORREF kPanelBorder = 0xC4C4C4;

struct PrintButton {
    int id;
    const char16_t* caption;
    const char16_t* icon;
    int left;
    int width;
};

// The print row of the toolbar; the designer rows come with the designer tools.
constexpr PrintButton kPrintRow[] = {
    {IDC_NOTE_SAVE, u"保存", u"btn_logo_save.bmp", 13, 57},
    {IDC_NOTE_PRINT, u"打印", u"btn_logo_print.bmp", 70, 57},
    {IDC_NOTE_PREVIEW, u"预览", u"btn_logo_preview.bmp", 127, 57},
    {IDC_NOTE_PAGESETUP, u"页面设置", u"btn_logo_page_setting.bmp", 184, 83},
    {IDC_NOTE_PRINTSETUP, u"打印设置", u"btn_logo_print_setting.bmp", 267, 83},
};

} // namespace

// m_ctrlNote is both a member and a child widget. Members are destroyed before the QWidget base
// deletes its children, so the control has left its parent by then and is not deleted twice. The
// buttons are created before resize, because a resize places them through m_buttons.
CNotePrintDlg::CNotePrintDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent), m_ctrlNote(this), m_context(context) {
    m_ctrlNote.setObjectName(QStringLiteral("note1290"));
    connect(&m_ctrlNote, &CNote::OnGetValue, this,
            [this](const CString& caption, long record, long entry, CString& value, long&) {
                GetFieldValue(caption, record, entry, value);
            });
    connect(&m_ctrlNote, &CNote::OnNotify, this, &CNotePrintDlg::OnControlNotify);
    connect(&m_ctrlNote, &CNote::OnSelectionChange, this, &CNotePrintDlg::OnNoteSelectionChange);
    CreateButtons();
    resize(860, 600);
}

CNotePrintDlg::~CNotePrintDlg() = default;

// OnInitDialog already runs the requested action, so a print, preview or PDF job that closes
// itself has set m_bEnded and the event loop of exec never starts. The result is the same for
// every way out.
int CNotePrintDlg::DoModal() {
    OnInitDialog();
    if (!m_bEnded) {
        m_bInExec = true;
        exec();
        m_bInExec = false;
    }
    return kEndCancel;
}

void CNotePrintDlg::CreateButtons() {
    const CString folder = m_tool.GetAppPath();
    const CString hover = folder + u"\\skin2\\item.bk.bmp";
    for (const PrintButton& entry : kPrintRow) {
        auto* button = new CSkinBtn(this);
        button->setText(QStringOf(CString(entry.caption)));
        button->SetBitmaps(CString(), hover, hover, CString());
        const CString icon = folder + u"\\Skin2\\print\\" + entry.icon;
        button->SetIconBitmaps(icon, icon, 5, 1);
        button->SetTextAlignRight(TRUE);
        button->SetToolTipText(CString(entry.caption));
        m_buttons[entry.id] = button;
    }
    auto* close = new CSkinBtn(this);
    close->SetBitmaps(folder + u"\\skin2\\standard\\close_normal.bmp",
                      folder + u"\\skin2\\standard\\close_over.bmp",
                      folder + u"\\skin2\\standard\\close_down.bmp",
                      folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_buttons[IDC_NOTE_CLOSE] = close;
    for (auto& [id, button] : m_buttons) {
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(close, &QPushButton::clicked, this, &CNotePrintDlg::CloseNote);
    connect(m_buttons[IDC_NOTE_SAVE], &QPushButton::clicked, this, &CNotePrintDlg::OnSave);
    connect(m_buttons[IDC_NOTE_PRINT], &QPushButton::clicked, this, &CNotePrintDlg::DoPrint);
    connect(m_buttons[IDC_NOTE_PREVIEW], &QPushButton::clicked, this, &CNotePrintDlg::DoPreview);
    connect(m_buttons[IDC_NOTE_PAGESETUP], &QPushButton::clicked, this,
            &CNotePrintDlg::DoPageSetup);
    connect(m_buttons[IDC_NOTE_PRINTSETUP], &QPushButton::clicked, this,
            &CNotePrintDlg::DoPrintSetup);
    CreateDesignButtons();
    PlaceControls();
}

CSkinBtn* CNotePrintDlg::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Needs the buttons of both files' tables to exist. At 860 x 600 the close button starts at 860 -
// 38 = 822, and the note control gets 860 - 12 = 848 by 600 - 104 - 6 = 490; the lower limit of 0
// covers a window smaller than the toolbar.
void CNotePrintDlg::PlaceControls() {
    for (const PrintButton& entry : kPrintRow) {
        m_buttons[entry.id]->setGeometry(entry.left, kPrintRowTop, entry.width, 22);
    }
    m_buttons[IDC_NOTE_CLOSE]->setGeometry(width() - 38, 0, 38, 24);
    PlaceDesignButtons();
    m_ctrlNote.setGeometry(kNoteMargin, kNoteTop, std::max(0, width() - 2 * kNoteMargin),
                           std::max(0, height() - kNoteTop - kNoteMargin));
}

void CNotePrintDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    PlaceControls();
}

// The folder test matters when m_strNoteFile is empty: the path is then just the folder, which
// PathFileExists accepts.
bool CNotePrintDlg::TemplateFileExists(const CString& path) {
    return PathFileExists(path) && !PathIsDirectory(path);
}

void CNotePrintDlg::ShowPrintMessage(const CString& text, int iconKind) {
    ShowMsgBox(u"打印", text, iconKind, MSGBOX_BUTTONS_OK);
}

// Chooses page kind and template, settles the printer setup and then runs the action, which builds
// on both. The early return for a missing template leaves m_bSetupReady unset, so CloseNote stores
// no setup.
BOOL CNotePrintDlg::OnInitDialog() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringOf(m_strCaption));
    if (m_strNoteType == u"销售单列表" || m_strNoteType == u"进货单列表") {
        m_nPageKind = NOTE_PAGEKIND_A4;
        m_nRowsPerPage = 30;
    } else {
        m_nPageKind = NOTE_PAGEKIND_VOUCHER;
        m_nRowsPerPage = 18;
    }
    // Without a printer, preview, PDF and design still work; printing on paper says so.
    const CString folder = m_tool.GetAppPath();
    m_strTemplatePath = folder + u"\\NoteFiles\\" + m_strNoteFile;
    if (!TemplateFileExists(m_strTemplatePath)) {
        m_strTemplatePath = folder + u"\\BackupNoteFiles\\" + m_strNoteFile;
        if (!TemplateFileExists(m_strTemplatePath)) {
            ShowPrintMessage(u"打印模板不存在！请确认！", MSGBOX_ICON_WARNING);
            return TRUE;
        }
    }
    bool stored = false;
    try {
        // A true result is taken to mean that a setup is stored, whatever the method's name
        // suggests. If the query throws, stored stays false and the first-opening path below is
        // taken.
        stored = m_sysBll.ISPrintSetupNull(m_context.m_db, m_strNoteType);
    } catch (const CppSQLite3Exception& e) {
        ShowPrintMessage(e.errorMessage(), MSGBOX_ICON_WARNING);
    }
    if (stored) {
        ApplyPrintSetup();
    } else if (LoadNote(m_strTemplatePath)) {
        // The first opening of a note type begins with the printer setup and ends with a
        // stored setup and a working template in NoteFiles.
        m_ctrlNote.SetPageKind(m_nPageKind);
        if (!DoPrintSetup() && !m_ctrlNote.SetupAccepted()) {
            // Cancelled: no print, nothing stored, and the dialog asks again next time.
            if (IsJobAction(m_nAction)) {
                // A cancelled job ends through EndDialog, not CloseNote, so no question is asked.
                // The print data is therefore deleted here, a step CloseNote would otherwise do.
                m_sysBll.DeletePrintData(m_context.m_db);
                EndDialog(kEndCancel);
                return TRUE;
            }
            // CloseNote compares against this row, so a setup changed later in the designer is
            // still stored.
            m_strAppliedRow = SetupRow(); // the designer opens; closing stores no setup
        }
    }
    m_bSetupReady = true;

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    AttachWindowSkin(this, TRUE, TRUE);
    PlaceControls();
    RunAction(m_nAction);
    return TRUE;
}

// The job actions load, run and close in one go, before the dialog's event loop starts; the two
// design actions leave the window open. An unknown action closes at once.
void CNotePrintDlg::RunAction(int action) {
    if (action != NOTEPRINT_DESIGN_EMPTY && !TemplateFileExists(m_strTemplatePath)) {
        ShowPrintMessage(u"打印模板不存在！请确认！", MSGBOX_ICON_WARNING);
        return;
    }
    switch (action) {
    case NOTEPRINT_DESIGN:
        LoadNote(m_strTemplatePath);
        LoadFieldList(m_strNoteType);
        break;
    case NOTEPRINT_PRINT:
        LoadNote(m_strTemplatePath);
        // Tells OnControlNotify to start the print again after the user has adjusted a page that
        // was too small.
        m_bPrintDirect = 1;
        DoPrint();
        CloseNote();
        break;
    case NOTEPRINT_DESIGN_EMPTY:
        LoadFieldList(m_strNoteType);
        break;
    case NOTEPRINT_PREVIEW:
        LoadNote(m_strTemplatePath);
        DoPreview();
        CloseNote();
        break;
    case NOTEPRINT_PDF:
        LoadNote(m_strTemplatePath);
        WritePdf();
        CloseNote();
        break;
    default:
        CloseNote();
        break;
    }
}

// Copies are separate records: with m_nCopies 2 and m_nEntryCount 40 the control is told 2
// records, then 40 entries for record 1 and 40 for record 2. The counts go in after the template
// is loaded; a failed load returns before setting them.
bool CNotePrintDlg::LoadNote(const CString& path) {
    if (m_ctrlNote.LoadTemplate(path) != NOTE_LOAD_OK) {
        // Told once: the start-up and the action may both try the same file.
        if (m_strFailedLoad != path) {
            m_strFailedLoad = path;
            WriteLogFormat(u"LoadTemplate %s: %s", path, m_ctrlNote.LastError());
            ShowPrintMessage(u"打印模板读取失败！请确认！", MSGBOX_ICON_WARNING);
        }
        return false;
    }
    m_ctrlNote.SetRecordCount(m_nCopies);
    m_ctrlNote.SetEntriesPerPage(static_cast<short>(m_nRowsPerPage));
    for (long record = 1; record <= m_nCopies; ++record) {
        m_ctrlNote.SetEntryCount(record, m_nEntryCount);
    }
    return true;
}

bool CNotePrintDlg::IsJobAction(int action) {
    return action == NOTEPRINT_PRINT || action == NOTEPRINT_PREVIEW || action == NOTEPRINT_PDF;
}

// The setup is applied first, so the printer name tested is the one in force afterwards. DoPreview
// makes no such test, since a preview must work without a printer.
void CNotePrintDlg::DoPrint() {
    ApplyPrintSetup();
    if (m_ctrlNote.GetPrinterName().IsEmpty()) {
        ShowPrintMessage(u"您还没有安装打印机，请安装打印机！", MSGBOX_ICON_HINT);
        return;
    }
    m_ctrlNote.SetCommand(NOTE_COMMAND_PRINT);
}

void CNotePrintDlg::DoPreview() {
    ApplyPrintSetup();
    m_ctrlNote.SetCommand(NOTE_COMMAND_PREVIEW);
}

void CNotePrintDlg::OnSave() {
    if (SaveNote()) {
        ShowPrintMessage(u"保存成功", MSGBOX_ICON_HINT);
    }
}

void CNotePrintDlg::OnControlNotify(const CString& name, const QVariant& value1,
                                    const QVariant& /*value2*/, QVariant& /*value3*/) {
    bool isNumber = false;
    // A QVariant holding the text "1" would convert to a number, so texts are excluded first;
    // isNumber then stays false and the numeric conditions below fail.
    const qlonglong number =
        value1.typeId() == QMetaType::QString ? 0 : value1.toLongLong(&isNumber);
    // Options and values are loaded when a run begins and dropped at EndPrint, so values of one
    // run are not carried into the next.
    if (name == u"PrePrint") {
        ApplyOptions();
        LoadPrintValues();
    } else if (name == u"EndPrint") {
        m_printValues.clear();
        m_bPrintValuesLoaded = false;
    } else if (name == u"PrintInitError" && isNumber && number == 1 && m_bMarginWarning == 1) {
        // Yes comes back as MSGBOX_RESULT_OK. After the page setup is saved, a direct print is
        // started again from here; in the designer the user starts it.
        const int answer =
            ShowMsgBox(u"打印", u"可打印幅面太小，请调整打印页面或页边距及纸张方向！现在调整吗？",
                       MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO);
        if (answer == MSGBOX_RESULT_OK) {
            DoPageSetup();
            SaveNote();
            if (m_bPrintDirect) {
                DoPrint();
            }
        }
    }
    // Follows the branches above for every notification: a positive UndoRedoChange sets both
    // flags, and anything else clears m_bModified unless the sticky flag holds it. Once sticky,
    // undoing back to 0 no longer clears it.
    if (name == u"UndoRedoChange" && isNumber && number > 0) {
        m_bModified = 1;
        m_bModifiedSticky = 1;
    } else if (!m_bModifiedSticky) {
        m_bModified = 0;
    }
}

// Deletes the print data, then either offers to save a modified or restored template or stores a
// changed setup. A std::exception is logged and the dialog ends all the same. After EndDialog has
// run, a further call returns without asking again.
void CNotePrintDlg::CloseNote() {
    if (m_bEnded) {
        return;
    }
    try {
        m_sysBll.DeletePrintData(m_context.m_db);
        if (m_bModified || m_nRestored) {
            const char16_t* question = (m_nRestored && !m_bModified)
                                           ? u"模板已恢复为初始模板，是否保存？"
                                           : u"模板已修改，是否保存？";
            if (ShowMsgBox(u"打印", question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO) ==
                MSGBOX_RESULT_OK) {
                SaveNote();
            }
        } else if (m_bSetupReady && SetupRow() != m_strAppliedRow) {
            // Without the setup step nothing was chosen that could be kept; an unchanged
            // setup is not written back.
            StorePrintSetup();
        }
        m_ctrlNote.CloseTemplate();
    } catch (const std::exception& e) {
        WriteLogFormat(u"CloseNote: %S", e.what());
    }
    EndDialog(kEndCancel);
}

// m_bEnded is set before done, so DoModal skips exec when this runs during OnInitDialog, and
// reject no longer goes through CloseNote.
void CNotePrintDlg::EndDialog(int result) {
    m_bEnded = true;
    m_nResult = result;
    QDialog::done(QDialog::Rejected);
}

// Qt also calls this when the window is closed by the system; the first pass goes through
// CloseNote so that a modified template is not dropped unasked.
void CNotePrintDlg::reject() {
    if (!m_bEnded) {
        CloseNote();
        return;
    }
    QDialog::reject();
}

void CNotePrintDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept(); // never closes the dialog
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Clicks the focused button if RunsOnEnter allows it. Enter is accepted even when none
        // matches, so QDialog does not get to click a default button with it.
        for (const auto& [id, button] : m_buttons) {
            if (RunsOnEnter(id) && button == focusWidget()) {
                button->click();
                break;
            }
        }
        event->accept();
        return;
    default:
        break;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

// wParam carries the painter and lParam the client rectangle, both borrowed for this call. Returns
// 1 after painting and 0 for any other message or a null pointer.
LRESULT CNotePrintDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT && wParam != 0 && lParam != 0) {
        QPainter& dc = *reinterpret_cast<QPainter*>(wParam);
        const QRect& client = *reinterpret_cast<const QRect*>(lParam);
        dc.save();
        dc.setPen(ToQColor(kPanelBorder));
        dc.setBrush(Qt::white);
        const QRect panel(QPoint(5, 30), QPoint(client.right() - 5, client.bottom() - 5));
        dc.drawRect(panel);
        for (int y : {54, 78, 102}) {
            dc.drawLine(panel.left(), y, panel.right(), y);
        }
        dc.restore();
        return 1;
    }
    return 0;
}
