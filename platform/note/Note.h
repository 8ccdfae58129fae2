#pragma once

// CNote: the print-designer control of the print dialog, runtime half. It loads and saves
// .ndf templates, lays out records and entries into pages, prints, previews and writes PDF
// files, runs the printer and page setup dialogs and asks its host for every field value
// (OnGetValue) and tells it what happens (OnNotify: "PrePrint", "PrintInitError",
// "EndPrint"). Properties are Get/Set pairs under the control's names.

#include "CString.h"
#include "NoteDesign.h"
#include "NoteLayout.h"
#include "NotePageSetup.h"
#include "NoteTemplate.h"
#include "WinTypes.h"

#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CNotePrinterAccess;
class QListWidget;
class QPainter;

// Command values.
constexpr long NOTE_COMMAND_PRINTSETUP = 1;
constexpr long NOTE_COMMAND_PRINT = 3;
constexpr long NOTE_COMMAND_PREVIEW = 4;
constexpr long NOTE_COMMAND_PAGESETUP = 5;
// LoadTemplate results.
constexpr short NOTE_LOAD_MISSING = 0;
constexpr short NOTE_LOAD_UNREADABLE = 1;
constexpr short NOTE_LOAD_OK = 2;

class CNote : public QWidget {
    Q_OBJECT

public:
    explicit CNote(QWidget* parent = nullptr);
    ~CNote() override;

    // Replaces the access the control started with (GetNotePrinterAccess).
    void SetPrinterAccess(std::shared_ptr<CNotePrinterAccess> access);

    // ---- Properties ----
    // Writing runs the command at once: 1 printer setup, 3 print, 4 preview, 5 page setup.
    // A print into a PDF file shows the printer setup first, unless it ran in this control.
    void SetCommand(long command);
    long GetCommand() const { return m_nCommand; }
    // Rows of [caption (text), in entry (long), is money (bool)].
    void SetFieldList(const QVariant& fields);
    QVariant GetFieldList() const { return m_fieldList; }
    void SetRecordCount(long count);
    long GetRecordCount() const { return m_nRecordCount; }
    void SetEntriesPerPage(short count) { m_nEntriesPerPage = count; }
    short GetEntriesPerPage() const { return m_nEntriesPerPage; }
    void SetOriginX(short mm) { m_nOriginX = mm; }
    short GetOriginX() const { return m_nOriginX; }
    void SetOriginY(short mm) { m_nOriginY = mm; }
    short GetOriginY() const { return m_nOriginY; }
    // A byte array (QByteArray); one that is not a readable setup block is ignored.
    void SetPrintSetup(const QVariant& block);
    QVariant GetPrintSetup() const;
    // Empty when the system has no printer.
    CString GetPrinterName() const;
    // Until a setup is set, the page kind also chooses its default paper. Once the host set
    // a page kind, loading a template no longer changes it.
    void SetPageKind(long kind);
    long GetPageKind() const { return m_nPageKind; }
    // 1 line, 2 rectangle, 3 text: the next drag on the paper draws one, selects it and goes
    // back to selecting (0). A click without a drag draws one of the standard size.
    void SetDrawTool(long tool);
    long GetDrawTool() const { return m_nDrawTool; }
    void SetSkipBlankRows(BOOL skip) { m_bSkipBlankRows = skip != FALSE; }
    BOOL GetSkipBlankRows() const { return m_bSkipBlankRows ? TRUE : FALSE; }
    // Indexed by record, from 1.
    void SetEntryCount(long record, long count);
    long GetEntryCount(long record) const;

    // ---- Methods ----
    // NOTE_LOAD_OK when loaded; a file that fails keeps what was loaded before.
    short LoadTemplate(const CString& path);
    // False when no template is loaded or the file cannot be written (an existing file then
    // stays as it was).
    BOOL SaveTemplate(const CString& path);
    void CloseTemplate();
    BOOL SetMoneyFormat(const CString& format);
    // Selects the objects whose attribute ("Type", "Layer", "Field") has the value.
    void SelectObjects(const CString& attribute, const QVariant& value);
    // Sets "LineColor", "TextColor", "PrintVisible", "Layer", "Text" or "Field" of the
    // selected objects. Set while "PrePrint" is handled, it holds for that print only.
    void SetObjectAttribute(const CString& attribute, const QVariant& value);
    BOOL ExportPdf(const CString& path);
    // The designer: edges of the selected objects to those of the first selected one, 1 left,
    // 2 right, 3 top, 4 bottom; its height (1), width (2) or both (3) to the others.
    void Align(long how);
    void SameSize(long how);
    // 0: the header and footer (the table's place and heights, the footer's distance from
    // it); 1: the properties of the selected objects, shown for the first one; on OK its
    // text or field, and the font, colour, alignment and printing of all of them; 2: the
    // overlay print, a picture of the pre-printed form shown while designing, never
    // printed. Each change is one undo step.
    void EditDialog(long kind);
    // Embeds a .bmp or .ico picture in the template, at the top left of the page at its own
    // size, and selects it. False for a file that is no such picture or too large.
    BOOL InsertPicture(const CString& path);
    // A field of the field list into the template: a field of the entries as a new last
    // column of the entry table, any other as data text at the top left of the header, then
    // selected. False for a caption the list does not hold or a column already there.
    BOOL InsertField(const QString& caption);

    // ---- For the host and tests ----
    bool HasTemplate() const { return m_bLoaded; }
    const CNoteTemplate& Template() const { return m_template; }
    const CNotePageSetup& PageSetup() const { return m_setup; }
    CString MoneyFormat() const { return m_strMoneyFormat; }
    // Whether the user accepted the last printer or page setup dialog.
    bool SetupAccepted() const { return m_bLastSetupAccepted; }
    // Why the last LoadTemplate or SaveTemplate failed.
    CString LastError() const { return m_strLastError; }
    int SelectedCount() const { return static_cast<int>(m_selection.size()); }
    // The pages a print would give now, with the values asked from the host.
    CNoteDocument LayoutDocument();

    // ---- The designer ----
    // Objects the user selected, the first one first.
    const std::vector<int>& DesignSelection() const { return m_design; }
    void SetDesignSelection(std::vector<int> indices);
    // Where an object is drawn in the widget; empty when it is not shown.
    QRectF ObjectRectInWidget(int index) const;
    int UndoCount() const { return static_cast<int>(m_undo.size()); }
    int RedoCount() const { return static_cast<int>(m_redo.size()); }
    bool Undo();
    bool Redo();
    // The field panel at the left while a template and a field list are there: a double
    // click or Enter on a field inserts it.
    QListWidget* FieldPanel() const { return m_fieldPanel; }
    static constexpr int kFieldPanelWidth = 150;
    // The entry table is selected by a click on its heading row and then moves by mouse and
    // arrow keys, the footer with it; it is selected alone.
    bool TableSelected() const { return m_bTableSelected; }
    // The whole table as the designer shows it; empty without one.
    QRectF TableRectInWidget() const;

signals:
    // The host writes the value of the field; reserved is not used.
    void OnGetValue(const CString& caption, long record, long entry, CString& value,
                    long& reserved);
    void OnNotify(const CString& name, const QVariant& value1, const QVariant& value2,
                  QVariant& value3);
    void OnSelectionChange(short value1, short value2, short value3, short value4, short value5,
                           short value6);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateFieldPanel();
    int FieldPanelWidth() const;

    enum class Output { Printer, Preview, Pdf };
    bool RunPrint(Output output, const QString& pdfPath = QString());
    void Notify(const char16_t* name, const QVariant& value1 = QVariant());
    bool RunSetupDialog(long command);
    void ApplyPageKind(long kind);
    // The loaded template has a paper of its own (a receipt roll) and prints on it: the
    // note type's setup keeps its own paper for its other templates.
    bool UsesTemplatePaper() const;
    // The setup a print, a preview and the designer use: the template's paper in place of
    // the setup's while UsesTemplatePaper.
    CNotePageSetup EffectiveSetup() const;
    // Index -1, -2, -3: the table's rules, headings and cells; others index the objects.
    CNoteStyle* SelectedStyle(int index);

    // Designer (NoteDesigner.cpp).
    enum class Drag { None, Move, Resize, Band, Draw, Table };
    struct CSheet {
        QRectF paper; // the sheet in the widget
        double scale = 1.0;
        QPointF header; // widget position of the header band's origin
        QPointF footer; // and of the footer band's
    };
    CSheet Sheet() const;
    QPointF BandOrigin(const CSheet& sheet, const CNoteObject& object) const;
    int ObjectAt(QPointF point) const;
    CNoteHandle HandleAt(QPointF point, int* index) const;
    void PaintDesign(QPainter& painter) const;
    void ResetDesign();
    void BeginStep();
    void EndStep(); // keeps the step when the template changed
    void EndStep(bool changed);
    void ChangeSelection(std::vector<int> indices);
    void EmitSelection();
    void NotifyUndo();
    void DrawObject(QPointF from, QPointF to, bool dragged);
    // The heading row, by which the table is taken.
    QRectF TableGripInWidget() const;
    void SelectTable(bool selected);
    void MoveTable(QPointF deltaMm);

    QListWidget* m_fieldPanel = nullptr; // child; made with the first field list
    std::vector<int> m_design;
    bool m_bTableSelected = false;
    std::vector<CNoteTemplate> m_undo;
    std::vector<CNoteTemplate> m_redo;
    CNoteTemplate m_stepStart;
    bool m_bStepOpen = false;
    Drag m_drag = Drag::None;
    CNoteHandle m_dragHandle = CNoteHandle::None;
    int m_nDragObject = -1;
    QPointF m_dragFrom; // widget point of the press
    QPointF m_dragTo;   // and the last one
    bool m_bDragStarted = false;
    long m_nDrawTool = 0;

    std::shared_ptr<CNotePrinterAccess> m_access;
    CNoteTemplate m_template;
    bool m_bLoaded = false;
    CNotePageSetup m_setup = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_VOUCHER);
    bool m_bSetupApplied = false;
    bool m_bHostPageKind = false;      // the host set the page kind: templates keep theirs
    bool m_bOutputChosen = false;      // the print setup dialog was accepted once
    bool m_bLastSetupAccepted = false; // of the last setup dialog
    long m_nCommand = 0;
    QVariant m_fieldList;
    long m_nRecordCount = 1;
    std::map<long, long> m_entryCounts;
    short m_nEntriesPerPage = 0;
    short m_nOriginX = 0;
    short m_nOriginY = 0;
    long m_nPageKind = NOTE_PAGEKIND_VOUCHER;
    bool m_bPaperChosen = false; // a print dialog gave another paper than the template's
    bool m_bSkipBlankRows = false;
    CString m_strMoneyFormat = u"##,##0.00";
    CString m_strLastError;
    std::vector<int> m_selection;
    int m_nPrintRun = 0;
};
