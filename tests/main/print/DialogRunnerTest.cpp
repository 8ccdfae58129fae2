// The dialog runner: the modal import dialog run for a page and closed by the user, and
// the recorder that tests install in its place.

#include "DialogRunner.h"
#include "DataImportDlg.h"
#include "NotePrintFixture.h"
#include "RecordingDialogRunner.h"

#include <QApplication>
#include <QTimer>

namespace {

class DialogRunnerTest : public NotePrintTest {
protected:
    // Stages the given number of print rows under one record, with EntryNo running from 1 to rows.
    void StageRows(int rows) {
        for (int i = 0; i < rows; ++i) {
            m_ctx.m_db.execDML(u"insert into SysPrintData (RecordNo, EntryNo, KeyWordName, "
                               u"KeyWordValue, BillType) values (1, ?, '摘要', 'x', '资金流水');",
                               i + 1);
        }
    }
};

TEST_F(DialogRunnerTest, RecorderKeepsTheRequestCountsTheStagingAndEmptiesIt) {
    CRecordingDialogRunner recorder;
    // Constructing the recorder is enough to install it as the current runner.
    ASSERT_EQ(&CDialogRunner::Current(), &recorder);
    // Plays the user's part by changing the caller's request. The recorder's copy is taken before
    // that, so the record shows 1 copy while the caller sees 3.
    recorder.onPrint = [](CPageContext&, NotePrintRequest& request) {
        request.m_nCopies = 3;
        return 1;
    };
    StageRows(4);
    NotePrintRequest request;
    request.m_nEntryCount = 4;
    request.m_strNoteType = u"资金流水";
    request.m_strNoteFile = u"AccItemBill.ndf";
    request.m_nAction = NOTEPRINT_PREVIEW;
    request.m_strCaption = u"资金流水打印";
    EXPECT_EQ(CDialogRunner::Current().RunNotePrint(m_ctx, request), 1);
    EXPECT_EQ(request.m_nCopies, 3);

    ASSERT_EQ(recorder.prints.size(), 1u);
    const auto& call = recorder.prints[0];
    // Counted before the staging table is emptied, which the last check of this test confirms.
    EXPECT_EQ(call.stagedRows, 4);
    EXPECT_EQ(call.request.m_nEntryCount, 4);
    EXPECT_EQ(call.request.m_nCopies, 1); // as the page set it
    EXPECT_EQ(call.request.m_strNoteType, CString(u"资金流水"));
    EXPECT_EQ(call.request.m_strNoteFile, CString(u"AccItemBill.ndf"));
    EXPECT_EQ(call.request.m_nAction, NOTEPRINT_PREVIEW);
    EXPECT_EQ(call.request.m_strCaption, CString(u"资金流水打印"));
    EXPECT_EQ(m_ctx.m_db.execScalar(u"select count(*) from SysPrintData;"), 0);
}

TEST_F(DialogRunnerTest, RecordersNestAndTheModalRunnerComesBack) {
    // Runners are compared by address, to show that the very same object is current again at the
    // end.
    CDialogRunner* modal = &CDialogRunner::Current();
    {
        CRecordingDialogRunner outer;
        {
            // Each recorder puts back the runner it found, so recorders must be destroyed in
            // reverse order, as nested scopes do.
            CRecordingDialogRunner inner;
            inner.onImport = [](CPageContext&, DataImportRequest& request) {
                request.m_nResult = 1;
                return 1;
            };
            DataImportRequest request;
            request.m_nImportType = 4;
            EXPECT_EQ(CDialogRunner::Current().RunDataImport(m_ctx, request, nullptr), 1);
            EXPECT_EQ(request.m_nResult, 1);
            ASSERT_EQ(inner.imports.size(), 1u);
            EXPECT_EQ(inner.imports[0].request.m_nImportType, 4);
            EXPECT_TRUE(outer.imports.empty());
        }
        EXPECT_EQ(&CDialogRunner::Current(), &outer);
    }
    EXPECT_EQ(&CDialogRunner::Current(), modal);
}

TEST_F(DialogRunnerTest, ModalImportDialogGetsTheKindAndGivesBackNothingWhenClosed) {
    int shownKind = 0;
    // Queued before the run because RunDataImport blocks in the dialog's modal loop; the timer
    // fires inside that loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&shownKind] {
        auto* dialog = qobject_cast<CDataImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownKind = dialog->m_nImportType;
        dialog->OnButtonClose();
    });
    DataImportRequest request;
    request.m_nImportType = 3;
    // A value the closed dialog would not give: reading 0 afterwards shows that the runner wrote
    // the result back and did not leave the request untouched.
    request.m_nResult = 7;
    CDialogRunner::Current().RunDataImport(m_ctx, request, nullptr);
    EXPECT_EQ(shownKind, 3);
    EXPECT_EQ(request.m_nResult, 0);
}

} // namespace
