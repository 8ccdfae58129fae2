// CNotePrintDlg: the print setup of a note type in NoteType, the print options, the setup
// commands and saving.

#include "NotePrintDlg.h"

#include "CStringArray.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "Util.h"

namespace {

constexpr int kOtherPrintSetFields = 6;

} // namespace

// Copies the note type's row into the members first and hands the result to the control only
// afterwards. With no row found, the members keep the values they had and an empty block goes to
// the control. When the query throws, the method returns before it touches the control or
// m_strAppliedRow.
void CNotePrintDlg::ApplyPrintSetup() {
    CString setupText;
    try {
        CppSQLite3Query query = m_sysBll.GetPrintSetup(m_context.m_db, m_strNoteType);
        for (; !query.eof(); query.nextRow()) { // the last row wins
            setupText = query.getStringField(u"FPrintSetup", u"");
            m_nRowsPerPage = query.getIntField(u"FEntrysPerNote", 0);
            m_nOriginX = query.getIntField(u"FLeft", 0);
            m_nOriginY = query.getIntField(u"FTop", 0);
            m_strOtherPrintSet = query.getStringField(u"OtherPrintSet", u"");
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(u"打印", e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        return;
    }

    // Position alone gives a field its meaning, so the order of targets must match the Format call
    // in StorePrintSetup. For example, "1|0|1|0|255|2" prints fixed text, turns the table off,
    // skips blank rows, gives no margin warning and sets the text colour to 255, with 2 as the
    // page kind.
    if (!m_strOtherPrintSet.IsEmpty()) {
        CStringArray fields;
        const int count = CUtil::SplitString(m_strOtherPrintSet, u'|', fields);
        int* const targets[kOtherPrintSetFields] = {&m_bPrintFixedText, &m_bPrintTable,
                                                    &m_bSkipBlankRows,  &m_bMarginWarning,
                                                    &m_nTextColor,      &m_nPageKind};
        // A short or damaged text keeps the defaults of the fields it lacks.
        for (int i = 0; i < kOtherPrintSetFields && i < count; ++i) {
            CString field = fields.GetAt(i);
            field.Trim();
            // _wtoi would turn "1.5" into 1 and plain text into 0, so such a field is passed over
            // and its member keeps its value.
            if (!CUtil::IsNumberText(field) || field.Find(u'.') >= 0) {
                continue;
            }
            const int value = _wtoi(field);
            // Only the page kind has a closed set of values; the other five fields take whatever
            // whole number is stored.
            if (targets[i] == &m_nPageKind && value != NOTE_PAGEKIND_A4 &&
                value != NOTE_PAGEKIND_VOUCHER) {
                continue;
            }
            *targets[i] = value;
        }
    }

    CStringArray pieces;
    const int count = CUtil::SplitString(setupText, u'|', pieces);
    QByteArray block;
    block.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Inverse of SetupBlockText: each decimal number becomes one byte of the block, and the
        // mask keeps its low eight bits.
        block.append(static_cast<char>(_wtoi(pieces.GetAt(i)) & 0xFF));
    }
    m_ctrlNote.SetPrintSetup(QVariant(block)); // a block not of ours is ignored there
    m_ctrlNote.SetPageKind(m_nPageKind);
    // Read back rather than reused, so that m_varPrintSetup and the row remembered below describe
    // what the control holds, even when it ignored the stored block.
    m_varPrintSetup = m_ctrlNote.GetPrintSetup();
    m_strAppliedRow = SetupRow();
}

namespace {

CString SetupBlockText(const QByteArray& block) {
    CString setupText;
    for (int i = 0; i < block.size(); ++i) {
        if (i > 0) {
            setupText += u'|';
        }
        // The step through unsigned char keeps bytes above 127 positive: 0xC8 is written as 200,
        // not as -56 where char is signed. ApplyPrintSetup turns 200 back into the same byte.
        setupText.AppendFormat(u"%d", static_cast<int>(static_cast<unsigned char>(block[i])));
    }
    return setupText;
}

} // namespace

// Block and page kind come from the control, not from m_varPrintSetup and m_nPageKind, so a change
// made inside the control shows up when this text is compared with m_strAppliedRow. Without a byte
// block the result is empty.
CString CNotePrintDlg::SetupRow() {
    const QVariant block = m_ctrlNote.GetPrintSetup();
    if (block.typeId() != QMetaType::QByteArray) {
        return CString();
    }
    CString row;
    row.Format(u"%s\n%d\n%d\n%d\n%d|%d|%d|%d|%d|%ld", SetupBlockText(block.toByteArray()),
               m_nRowsPerPage, m_nOriginX, m_nOriginY, m_bPrintFixedText, m_bPrintTable,
               m_bSkipBlankRows, m_bMarginWarning, m_nTextColor, m_ctrlNote.GetPageKind());
    return row;
}

// Brings m_varPrintSetup, m_nPageKind and m_strOtherPrintSet up to date from the control and the
// options before it writes. m_strAppliedRow moves on only after the update succeeded, so after a
// failure it still holds the last row known to match NoteType.
bool CNotePrintDlg::StorePrintSetup() {
    m_varPrintSetup = m_ctrlNote.GetPrintSetup();
    if (m_varPrintSetup.typeId() != QMetaType::QByteArray) {
        return false;
    }
    const CString setupText = SetupBlockText(m_varPrintSetup.toByteArray());
    m_nPageKind = static_cast<int>(m_ctrlNote.GetPageKind());
    m_strOtherPrintSet.Format(u"%d|%d|%d|%d|%d|%d", m_bPrintFixedText, m_bPrintTable,
                              m_bSkipBlankRows, m_bMarginWarning, m_nTextColor, m_nPageKind);
    try {
        m_sysBll.UpdatePrintSetup(m_context.m_db, setupText, m_nRowsPerPage, m_strNoteType,
                                  m_nOriginX, m_nOriginY, m_strOtherPrintSet);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdatePrintSetup %s: %s", m_strNoteType, e.errorMessage());
        return false;
    }
    m_strAppliedRow = SetupRow();
    return true;
}

// Works by selection: SelectObjects picks the objects and the SetObjectAttribute after it changes
// them, so each pair has to stay together and in this order.
void CNotePrintDlg::ApplyOptions() {
    if (m_bPrintTable == 0) {
        m_ctrlNote.SelectObjects(u"Type", QVariant::fromValue<qlonglong>(NOTE_TYPE_LINE));
        // Lines are coloured white instead of being removed, which makes the table vanish on white
        // paper.
        m_ctrlNote.SetObjectAttribute(u"LineColor", QVariant::fromValue<qlonglong>(0xFFFFFF));
    }
    m_ctrlNote.SelectObjects(u"Type", QVariant::fromValue<qlonglong>(NOTE_TYPE_TEXT));
    m_ctrlNote.SetObjectAttribute(u"PrintVisible",
                                  QVariant::fromValue<qint8>(m_bPrintFixedText ? 1 : 0));
    // Only the value 1 skips blank rows, while the fixed text above prints for any value but 0.
    m_ctrlNote.SetSkipBlankRows(m_bSkipBlankRows == 1);
    m_ctrlNote.SelectObjects(u"Type", QVariant::fromValue<qlonglong>(NOTE_TYPE_FIELD));
    m_ctrlNote.SetObjectAttribute(u"TextColor", QVariant::fromValue<qlonglong>(m_nTextColor));
    m_ctrlNote.SelectObjects(u"Layer", QVariant::fromValue<qlonglong>(0));
    m_ctrlNote.SetOriginX(static_cast<short>(m_nOriginX));
    m_ctrlNote.SetOriginY(static_cast<short>(m_nOriginY));
}

BOOL CNotePrintDlg::DoPrintSetup() {
    m_ctrlNote.SetCommand(NOTE_COMMAND_PRINTSETUP);
    if (!m_ctrlNote.SetupAccepted()) {
        return FALSE;
    }
    // An accepted setup resets the rows per page to the standard of the chosen paper, 30 or 18,
    // replacing a number set earlier. This must come before SaveNote, which writes m_nRowsPerPage
    // to NoteType. Another page kind keeps the present number.
    const long kind = m_ctrlNote.GetPageKind();
    if (kind == NOTE_PAGEKIND_A4) {
        m_nRowsPerPage = 30;
    } else if (kind == NOTE_PAGEKIND_VOUCHER) {
        m_nRowsPerPage = 18;
    }
    return SaveNote();
}

BOOL CNotePrintDlg::DoPageSetup() {
    m_ctrlNote.SetCommand(NOTE_COMMAND_PAGESETUP);
    if (!m_ctrlNote.SetupAccepted()) {
        return FALSE;
    }
    return SaveNote();
}

// Saves two things that can fail separately: the setup in NoteType and the template file under
// NoteFiles. The file is tried even when the setup failed, and TRUE needs both.
BOOL CNotePrintDlg::SaveNote() {
    m_bModifiedSticky = 0;
    m_nRestored = 0;
    const bool stored = StorePrintSetup();
    const CString path = m_tool.GetAppPath() + u"\\NoteFiles\\" + m_strNoteFile;
    const BOOL saved = m_ctrlNote.SaveTemplate(path);
    if (saved) {
        // Only a file that is there is used from now on.
        m_strTemplatePath = path;
        // A save that only follows a setup change leaves m_bModified at 0, so it does not mark the
        // note type as edited.
        if (m_bModified) {
            m_bTemplateSaved = 1;
            m_sysBll.UpdateNote(m_context.m_db, m_strNoteType, 1);
        }
        // The template is its file now: closing has nothing left to ask.
        m_bModified = 0;
    } else {
        WriteLogFormat(u"SaveTemplate %s: %s", path, m_ctrlNote.LastError());
    }
    if (!saved || !stored) {
        ShowMsgBox(u"打印", u"打印模板保存失败！请确认！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        return FALSE;
    }
    return TRUE;
}
