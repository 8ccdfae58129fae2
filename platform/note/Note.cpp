/*
 * Turns a loaded template, plus the counts and field values the host supplies, into laid-out pages
 * and sends them to a printer, a preview or a PDF file. A command or an export enters RunPrint,
 * which announces the print, lays out, outputs and then puts back the template as it was before
 * the announcement. The same layout routine draws the designer's view in paintEvent, with captions
 * standing in for values. Objects are changed in two steps: a selection is stored as indices
 * first, then attributes are written to whatever it holds. The paper comes from m_setup unless the
 * loaded template brings its own.
 */
#include "Note.h"

#include "NotePainter.h"
#include "NotePrinterAccess.h"
#include "ProgramFolder.h"
#include "QtText.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// The parts of the entry table have no index among the objects, so negative numbers let them share
// m_selection with object indices, which start at 0.
constexpr int kTableRules = -1;
constexpr int kTableHeadings = -2;
constexpr int kTableCells = -3;
constexpr int kPdfResolution = 600;
// More records than this are no real print; the rest is left out.
constexpr long kMaxRecords = 100000;
// The three bytes are equal, so this grey is the same whether it is read as BGR or RGB.
constexpr COLORREF kHiddenColour = 0xB4B4B4;

QString NativePath(const CString& path) {
    return QStringOf(ResolveProgramPath(path));
}

bool SameText(const CString& a, const char16_t* b) {
    return a.CompareNoCase(b) == 0;
}

} // namespace

CNote::CNote(QWidget* parent) : QWidget(parent), m_access(GetNotePrinterAccess()) {
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to fill
    // the whole rectangle itself, even when it has no template to show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CNote::~CNote() = default;

void CNote::SetPrinterAccess(std::shared_ptr<CNotePrinterAccess> access) {
    // A null pointer leaves the current access in place, because printing and the dialogs use
    // m_access without checking it.
    if (access) {
        m_access = std::move(access);
    }
}

void CNote::SetCommand(long command) {
    // Stored before the command runs, so a host handler called during the print already reads it
    // from GetCommand. An unknown value is stored as well but starts nothing.
    m_nCommand = command;
    switch (command) {
    case NOTE_COMMAND_PRINTSETUP:
    case NOTE_COMMAND_PAGESETUP:
        RunSetupDialog(command);
        break;
    case NOTE_COMMAND_PRINT:
        RunPrint(Output::Printer);
        break;
    case NOTE_COMMAND_PREVIEW:
        RunPrint(Output::Preview);
        break;
    default:
        break;
    }
}

void CNote::SetFieldList(const QVariant& fields) {
    m_fieldList = fields;
    UpdateFieldPanel();
}

void CNote::SetRecordCount(long count) {
    // A count of -5 becomes 0 and 250000 becomes 100000, which also bounds the loop in
    // LayoutDocument.
    m_nRecordCount = std::clamp(count, 0L, kMaxRecords);
}

void CNote::SetPrintSetup(const QVariant& block) {
    if (block.typeId() != QMetaType::QByteArray) {
        return;
    }
    // The block is read into a copy, so one that fails to parse cannot leave m_setup half changed.
    // Once a block is accepted, m_bSetupApplied keeps later page kinds from replacing it with
    // their default paper.
    CNotePageSetup setup = m_setup;
    if (setup.FromBlock(block.toByteArray())) {
        m_setup = setup;
        m_bSetupApplied = true;
        update();
    }
}

QVariant CNote::GetPrintSetup() const {
    return QVariant(m_setup.ToBlock());
}

CString CNote::GetPrinterName() const {
    return CStringOf(m_access->PrinterName(m_setup));
}

void CNote::SetPageKind(long kind) {
    if (kind != NOTE_PAGEKIND_A4 && kind != NOTE_PAGEKIND_VOUCHER) {
        return;
    }
    // Remembered apart from the kind itself, so that LoadTemplate can tell a host's choice from
    // the initial value.
    m_bHostPageKind = true;
    ApplyPageKind(kind);
}

void CNote::ApplyPageKind(long kind) {
    if (kind != NOTE_PAGEKIND_A4 && kind != NOTE_PAGEKIND_VOUCHER) {
        return;
    }
    m_nPageKind = kind;
    // The default setup of the kind replaces the whole of m_setup, so the printer name is carried
    // over by hand. With a setup already applied, the kind changes and the paper stays.
    if (!m_bSetupApplied) {
        const QString printer = m_setup.printerName;
        m_setup = CNotePageSetup::ForPageKind(static_cast<int>(kind));
        m_setup.printerName = printer;
    }
    update();
}

bool CNote::UsesTemplatePaper() const {
    return m_bLoaded && !m_template.paper.IsEmpty() && !m_bPaperChosen;
}

// Works on a copy: the template's paper must not get into m_setup, which other templates use after
// this one.
CNotePageSetup CNote::EffectiveSetup() const {
    CNotePageSetup setup = m_setup;
    if (UsesTemplatePaper()) {
        setup.paperMm = m_template.paper.sizeMm;
        setup.marginsMm = m_template.paper.marginsMm;
    }
    return setup;
}

void CNote::SetEntryCount(long record, long count) {
    // Records count from 1, so lower numbers are dropped. A negative count is stored as 0.
    if (record >= 1) {
        m_entryCounts[record] = std::max(0L, count);
    }
}

long CNote::GetEntryCount(long record) const {
    // Looked up with find, because indexing the map would add an entry for each record merely
    // asked about.
    const auto found = m_entryCounts.find(record);
    return found == m_entryCounts.end() ? 0 : found->second;
}

short CNote::LoadTemplate(const CString& path) {
    const QString file = NativePath(path);
    CNoteTemplate note;
    QString error;
    // Loads into a local template, so that a failure returns with the current template, selection
    // and undo state untouched. Whether the file is missing or unreadable is decided after the
    // failure.
    if (!LoadNoteTemplate(file, note, &error)) {
        m_strLastError = CStringOf(error);
        return PathFileExists(path) ? NOTE_LOAD_UNREADABLE : NOTE_LOAD_MISSING;
    }
    m_template = std::move(note);
    m_bLoaded = true;
    m_bPaperChosen = false;
    // The indices refer to the objects of the previous template and would pick unrelated ones in
    // the new one.
    m_selection.clear();
    ResetDesign();
    // A setup the host applied keeps its page kind; the template's only fills in for none.
    if (!m_bSetupApplied && !m_bHostPageKind) {
        ApplyPageKind(m_template.pageKind);
    }
    UpdateFieldPanel();
    update();
    return NOTE_LOAD_OK;
}

BOOL CNote::SaveTemplate(const CString& path) {
    if (!m_bLoaded) {
        m_strLastError = u"没有打开的模板";
        return FALSE;
    }
    QString error;
    if (!SaveNoteTemplate(NativePath(path), m_template, &error)) {
        m_strLastError = CStringOf(error);
        return FALSE;
    }
    return TRUE;
}

void CNote::CloseTemplate() {
    // The setup, page kind and record counts outlive the template; the template and what points
    // into it are reset.
    m_template = CNoteTemplate();
    m_bLoaded = false;
    m_selection.clear();
    ResetDesign();
    UpdateFieldPanel();
    update();
}

BOOL CNote::SetMoneyFormat(const CString& format) {
    if (format.IsEmpty()) {
        return FALSE;
    }
    m_strMoneyFormat = format;
    return TRUE;
}

void CNote::SelectObjects(const CString& attribute, const QVariant& value) {
    // Each call replaces the selection. An attribute that is not one of the three names matches
    // nothing and so leaves it empty.
    m_selection.clear();
    const auto matches = [&](const CNoteStyle& style, const QString& field) {
        if (SameText(attribute, u"Type")) {
            return style.type == value.toLongLong();
        }
        if (SameText(attribute, u"Layer")) {
            return style.layer == value.toLongLong();
        }
        if (SameText(attribute, u"Field")) {
            // Objects without a field are excluded, otherwise an empty value would select all of
            // them. The table parts pass an empty field and therefore cannot be found this way.
            return !field.isEmpty() && field == value.toString();
        }
        return false;
    };
    for (std::size_t i = 0; i < m_template.objects.size(); ++i) {
        const CNoteObject& object = m_template.objects[i];
        if (matches(object.style, object.field)) {
            m_selection.push_back(static_cast<int>(i));
        }
    }
    if (!m_template.table.IsEmpty()) {
        if (matches(m_template.table.rules, QString())) {
            m_selection.push_back(kTableRules);
        }
        if (matches(m_template.table.headings, QString())) {
            m_selection.push_back(kTableHeadings);
        }
        if (matches(m_template.table.cells, QString())) {
            m_selection.push_back(kTableCells);
        }
    }
}

// The returned pointer leads into m_template, so it must not be kept across a change of the object
// list or of the template. An index outside the list gives null.
CNoteStyle* CNote::SelectedStyle(int index) {
    switch (index) {
    case kTableRules:
        return &m_template.table.rules;
    case kTableHeadings:
        return &m_template.table.headings;
    case kTableCells:
        return &m_template.table.cells;
    default:
        break;
    }
    if (index >= 0 && index < static_cast<int>(m_template.objects.size())) {
        return &m_template.objects[static_cast<std::size_t>(index)].style;
    }
    return nullptr;
}

void CNote::SetObjectAttribute(const CString& attribute, const QVariant& value) {
    for (int index : m_selection) {
        CNoteStyle* style = SelectedStyle(index);
        if (style == nullptr) {
            continue;
        }
        // Stays null for the table parts, which have a style but no text or field of their own;
        // those two attributes then pass them by.
        CNoteObject* object =
            index >= 0 ? &m_template.objects[static_cast<std::size_t>(index)] : nullptr;
        // Keeps the low 24 bits: 0xFF0000FF becomes 0x0000FF, which is red in BGR order, and -1
        // becomes white.
        const auto colour = static_cast<COLORREF>(value.toLongLong() & 0xFFFFFF);
        if (SameText(attribute, u"LineColor")) {
            style->lineColor = colour;
        } else if (SameText(attribute, u"TextColor")) {
            style->textColor = colour;
        } else if (SameText(attribute, u"PrintVisible")) {
            style->printVisible = value.toLongLong() != 0;
        } else if (SameText(attribute, u"Layer")) {
            style->layer = static_cast<int>(value.toLongLong());
        } else if (SameText(attribute, u"Text") && object != nullptr) {
            object->text = value.toString();
        } else if (SameText(attribute, u"Field") && object != nullptr) {
            object->field = value.toString();
        }
    }
    update();
}

BOOL CNote::ExportPdf(const CString& path) {
    return RunPrint(Output::Pdf, NativePath(path)) ? TRUE : FALSE;
}

// Asks the host for values while the layout runs, so the result reflects the template, setup and
// counts at the time of the call.
CNoteDocument CNote::LayoutDocument() {
    CNoteLayoutInput input;
    input.note = &m_template;
    input.setup = EffectiveSetup();
    input.pageKind = static_cast<int>(m_nPageKind);
    input.recordCount = m_nRecordCount;
    // The list starts at 0, so record 1 lands at position 0. Records without a stored count add a
    // 0, which keeps the positions in step.
    for (long record = 1; record <= m_nRecordCount; ++record) {
        input.entryCounts.push_back(GetEntryCount(record));
    }
    input.entriesPerPage = m_nEntriesPerPage;
    input.skipBlankRows = m_bSkipBlankRows;
    input.originMm = QPointF(m_nOriginX, m_nOriginY);
    input.value = [this](const QString& caption, long record, long entry) {
        CString value;
        long reserved = 0;
        // The value is read right after the emit, so the host's slot must run before emit returns,
        // as it does with a direct connection. With no slot connected the text stays empty.
        emit OnGetValue(CStringOf(caption), record, entry, value, reserved);
        return QStringOf(value);
    };
    return LayoutNote(input);
}

void CNote::Notify(const char16_t* name, const QVariant& value1) {
    QVariant value3;
    emit OnNotify(CString(name), value1, QVariant(), value3);
}

bool CNote::RunPrint(Output output, const QString& pdfPath) {
    if (!m_bLoaded) {
        return false;
    }
    // A print into a file asks again where to, unless the file was chosen in this run.
    if (output == Output::Printer && m_setup.PrintsToFile() && !m_bOutputChosen &&
        !RunSetupDialog(NOTE_COMMAND_PRINTSETUP)) {
        return false;
    }
    // A host handler may start another print from inside a notification. If this run took number 1
    // and a nested one took 2, the comparison after the notification fails and this run ends
    // without output, so the note is not printed twice.
    const int run = ++m_nPrintRun;
    // What the host sets while "PrePrint" is handled is for this print only.
    const CNoteTemplate designed = m_template;
    // Every return below this point has to call restore first, or the host's changes for this
    // print would stay in the template.
    const auto restore = [this, &designed]() {
        m_template = designed;
        update();
    };
    Notify(u"PrePrint");
    if (run != m_nPrintRun) { // the host printed again meanwhile
        restore();
        return false;
    }
    const CNoteDocument document = LayoutDocument();
    // The pages are already laid out when the host hears of the misfit. If it does not print again
    // from its handler, this run goes on and outputs the document as it stands.
    if (!document.fits) {
        Notify(u"PrintInitError", QVariant::fromValue<qlonglong>(1));
        if (run != m_nPrintRun) { // the host adjusted the page and printed again
            restore();
            return false;
        }
    }
    bool done = true;
    switch (output) {
    case Output::Printer:
        done = m_access->Print(document);
        break;
    case Output::Preview:
        m_access->Preview(this, document);
        break;
    case Output::Pdf: {
        QPdfWriter writer(pdfPath);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Lumaro"));
        done = PaintNoteDocument(writer, document);
        break;
    }
    }
    // Sent before the template is put back and also after a failed print, so the host can rely on
    // it to end what it began at "PrePrint".
    Notify(u"EndPrint");
    restore();
    return done;
}

bool CNote::RunSetupDialog(long command) {
    // The dialog starts from the paper really in use, and the untouched copy shows afterwards
    // whether the user changed it.
    const CNotePageSetup shown = EffectiveSetup();
    CNotePageSetup setup = shown;
    const bool accepted = command == NOTE_COMMAND_PRINTSETUP ? m_access->RunPrintSetup(this, setup)
                                                             : m_access->RunPageSetup(this, setup);
    m_bLastSetupAccepted = accepted;
    if (!accepted) {
        return false;
    }
    if (command == NOTE_COMMAND_PRINTSETUP) {
        m_bOutputChosen = true;
    }
    // Suppose the template has an 80 mm roll and m_setup holds A4: changing just the printer
    // stores A4 with the new printer, and the roll stays in effect. Changing either the paper or a
    // margin counts as choosing another paper.
    if (UsesTemplatePaper()) {
        if (setup.paperMm == shown.paperMm && setup.marginsMm == shown.marginsMm) {
            // The template's own paper kept: the note type's paper stays what it was.
            setup.paperMm = m_setup.paperMm;
            setup.marginsMm = m_setup.marginsMm;
        } else {
            m_bPaperChosen = true; // another paper, chosen for this note
        }
    }
    m_setup = setup;
    m_bSetupApplied = true;
    // Read after the paper was settled above, so it follows the setup that is stored and not the
    // template's roll.
    m_nPageKind = m_setup.PageKind();
    update();
    return true;
}

void CNote::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
    if (!m_bLoaded || width() < 20 || height() < 20) {
        return;
    }
    // The designer's view: the first page with the field captions in place of values.
    // Objects that do not print are shown grey, so that they can still be found and edited.
    const bool anyHidden =
        std::any_of(m_template.objects.begin(), m_template.objects.end(),
                    [](const CNoteObject& object) { return !object.style.printVisible; });
    // Must live until LayoutNote has returned, because the input holds a pointer to it. The copy
    // is made just when an object is hidden, which spares the usual repaint from copying the
    // template.
    CNoteTemplate shown;
    if (anyHidden) {
        shown = m_template;
        for (CNoteObject& object : shown.objects) {
            if (!object.style.printVisible) {
                object.style.printVisible = true;
                object.style.textColor = kHiddenColour;
                object.style.lineColor = kHiddenColour;
            }
        }
    }
    CNoteLayoutInput input;
    input.note = anyHidden ? &shown : &m_template;
    input.setup = EffectiveSetup();
    input.pageKind = static_cast<int>(m_nPageKind);
    input.recordCount = 1;
    input.entriesPerPage = m_nEntriesPerPage;
    input.originMm = QPointF(m_nOriginX, m_nOriginY);
    // Answers with the caption itself, so repainting does not call the host for values.
    input.value = [](const QString& caption, long, long) { return caption; };
    const CNoteDocument document = LayoutNote(input);
    const CSheet sheet = Sheet();
    painter.fillRect(sheet.paper, Qt::white);
    if (!m_template.overlay.IsEmpty()) {
        // The form the note is printed on, under everything; never printed itself.
        QImage form;
        if (form.loadFromData(m_template.overlay.picture, "PNG")) {
            const QRectF& rect = m_template.overlay.rectMm;
            painter.save();
            painter.setClipRect(sheet.paper);
            painter.setOpacity(0.6);
            // The overlay rectangle is in millimetres from the header origin: at a scale of 3, a
            // left edge of 10 mm is drawn 30 pixels to the right of it.
            painter.drawImage(
                QRectF(sheet.header + rect.topLeft() * sheet.scale, rect.size() * sheet.scale),
                form);
            painter.restore();
        }
    }
    if (!document.pages.empty()) {
        painter.save();
        // Moves the origin to the corner of the sheet, since the page is painted from there and
        // not from the corner of the widget.
        painter.translate(sheet.paper.topLeft());
        PaintNotePage(painter, document.pages.front(), sheet.scale,
                      QPointF(input.setup.marginsMm.left(), input.setup.marginsMm.top()));
        painter.restore();
    }
    // Painted last, so that the design marks lie over the page.
    PaintDesign(painter);
}
