// CNotePrintDlg: the field values and the field list the control asks for, and the PDF
// output.

#include "NotePrintDlg.h"

#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVariantList>

// The type name picks one of the context's number formats. With a format of "%.2f", "12.5" becomes
// "12.50", and with isMoney 1 the yen sign goes in front. Text that is no number formats as 0. For
// other types isMoney has no effect, because the value returns before it is looked at.
CString CNotePrintDlg::FormatValue(const CString& value, const CString& type, int isMoney) const {
    const CString* format = nullptr;
    if (type == u"varMoneyfloat") {
        format = &m_context.m_strMoneyFmt;
    } else if (type == u"varPricefloat") {
        format = &m_context.m_strPriceFmt;
    } else if (type == u"varCountfloat") {
        format = &m_context.m_strCountFmt;
    }
    if (format == nullptr) { // "varchar", and types no writer uses: as stored
        return value;
    }
    CString text;
    text.Format(*format, _wtof(value));
    if (isMoney == 1) {
        text = CString(u"\uFFE5") + text;
    }
    return text;
}

// Fills m_printValues in one query, so that GetFieldValue need not query for each field.
// m_bPrintValuesLoaded turns true only after the last row; after a failure the map is empty and
// GetFieldValue goes back to its own queries, which show the error.
void CNotePrintDlg::LoadPrintValues() {
    m_printValues.clear();
    m_bPrintValuesLoaded = false;
    CString error;
    try {
        CppSQLite3Query query =
            m_sysBll.GetPrintValues(m_context.m_db, m_strNoteType, m_bUseSampleData, error);
        if (!error.IsEmpty()) {
            return; // the field queries tell it
        }
        for (long order = 0; !query.eof(); query.nextRow(), ++order) {
            StagedValue staged;
            staged.order = order;
            staged.value = FormatValue(query.getStringField(u"KeyWordValue", u""),
                                       query.getStringField(u"KeyWordType", u""),
                                       query.getIntField(u"FIsMoney", 0));
            // Rows arrive in staging order and overwrite earlier ones, so the later row wins both
            // in last and under its entry number. If a caption has entry 1 at order 3, entry 2 at
            // order 5 and entry 1 again at order 7, then last and entry 1 hold order 7 and entry 2
            // holds order 5.
            StagedField& field = m_printValues[CString(query.getStringField(u"FCitationName"))];
            field.last = staged;
            field.byEntry[query.getIntField(u"EntryNo", 0)] = staged;
        }
    } catch (const CppSQLite3Exception&) {
        m_printValues.clear();
        return; // the field queries tell it
    }
    m_bPrintValuesLoaded = true;
}

void CNotePrintDlg::AnswerFromPrintValues(const CString& caption, long entry,
                                          CString& value) const {
    const StagedValue* best = nullptr;
    // A value may be staged under the caption itself or with "@" in front. Both are looked up and
    // the higher order wins: "Total" at order 4 loses to "@Total" at order 9.
    for (const CString& name : {caption, CString(u"@") + caption}) {
        const auto field = m_printValues.find(name);
        if (field == m_printValues.end()) {
            continue;
        }
        const StagedValue* candidate = &field->second.last;
        // A negative entry asks for the latest value whatever its entry. From 0 up the entry must
        // match exactly, with no fallback to last, so a row without the field does not borrow
        // another row's value.
        if (entry >= 0) {
            const auto found = field->second.byEntry.find(entry);
            candidate = found == field->second.byEntry.end() ? nullptr : &found->second;
        }
        if (candidate != nullptr && (best == nullptr || candidate->order > best->order)) {
            best = candidate;
        }
    }
    if (best != nullptr) {
        value = best->value;
    }
}

// Answers from memory once LoadPrintValues succeeded, and there record plays no part. Otherwise it
// queries for this one field.
void CNotePrintDlg::GetFieldValue(const CString& caption, long record, long entry, CString& value) {
    if (m_bPrintValuesLoaded) {
        AnswerFromPrintValues(caption, entry, value);
        return;
    }
    m_strError.Empty();
    try {
        CppSQLite3Query query = m_sysBll.GetQueryData(m_context.m_db, m_strNoteType, caption,
                                                      record, entry, m_bUseSampleData, m_strError);
        if (m_strError.IsEmpty()) {
            for (; !query.eof(); query.nextRow()) { // the last row wins
                value = FormatValue(query.getStringField(u"KeyWordValue", u""),
                                    query.getStringField(u"KeyWordType", u""),
                                    query.getIntField(u"FIsMoney", 0));
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strError = e.errorMessage();
    }
    if (!m_strError.IsEmpty()) {
        // A broken query fails for every field of the page: told once.
        if (m_strError != m_strToldError) {
            // m_strToldError outlives the call while m_strError is emptied below, so the same
            // failure stays quiet for the next field and a different one is still shown.
            m_strToldError = m_strError;
            ShowMsgBox(u"打印", m_strError, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        }
        m_strError.Empty();
    }
}

// Collects every row before the control sees any. On an error the user is told and the control's
// field list and money format stay untouched.
void CNotePrintDlg::LoadFieldList(const CString& noteType) {
    m_strError.Empty();
    int count = 0;
    QVariantList rows;
    try {
        CppSQLite3Query query = m_sysBll.AddKeyWords(m_context.m_db, noteType, count, m_strError);
        if (m_strError.IsEmpty()) {
            // count only sizes the reservation; the loop runs to the end of the query, so a count
            // that is too low loses no row.
            rows.reserve(count);
            for (; !query.eof(); query.nextRow()) {
                // The outer QVariant keeps the row together as one element. Appending the bare
                // QVariantList would add its three values to rows one by one.
                rows.append(QVariant(
                    QVariantList{QStringOf(CString(query.getStringField(u"FCitationName", u""))),
                                 QVariant::fromValue<qlonglong>(query.getIntField(u"FInEntry", 0)),
                                 QVariant(query.getIntField(u"FIsMoney", 0) != 0)}));
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strError = e.errorMessage();
    }
    if (!m_strError.IsEmpty()) {
        ShowMsgBox(u"打印", m_strError, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        m_strError.Empty();
        return;
    }
    m_ctrlNote.SetFieldList(QVariant(rows));
    m_ctrlNote.SetMoneyFormat(u"##,##0.00");
}

// Names the file after the note type and the time to the second: month 3, day 5, 14:07:09 adds
// 0305140709 after the year. A type "A/B" becomes "A_B". An empty m_now means the system clock.
void CNotePrintDlg::WritePdf() {
    const CTime now = m_now ? m_now() : CTime::GetCurrentTime();
    CString stamp;
    stamp.Format(u"%d%02d%02d%02d%02d%02d", now.GetYear(), now.GetMonth(), now.GetDay(),
                 now.GetHour(), now.GetMinute(), now.GetSecond());
    // The note type names a file in the program folder, never a folder elsewhere.
    CString type = m_strNoteType;
    type.Replace(u'/', u'_');
    type.Replace(u'\\', u'_');
    m_strPdfPath = ResolveProgramPath(m_tool.GetAppPath() + u"\\" + type + stamp + u".pdf");
    if (!m_ctrlNote.ExportPdf(m_strPdfPath)) {
        ShowMsgBox(u"打印", u"PDF文件生成失败！请确认！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        return;
    }
    const CString question = u"另存PDF路径为：" + m_strPdfPath + u"。是否现在要打开它？";
    // Any other answer leaves the written PDF in place, unopened.
    if (ShowMsgBox(u"打印", question, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO) !=
        MSGBOX_RESULT_OK) {
        return;
    }
    // fromLocalFile builds a proper file URL, so characters such as # in the path are not read as
    // URL syntax.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QStringOf(m_strPdfPath)))) {
        ShowMsgBox(u"打印", u"打开文件失败，请确认是否安装PDF阅读器！", MSGBOX_ICON_HINT,
                   MSGBOX_BUTTONS_OK);
    }
}
