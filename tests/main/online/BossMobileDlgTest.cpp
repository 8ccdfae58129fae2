// "商铺秘书" through the router: the boss mobile number typed, refused or stored in
// SysSetting, for the owner and for a clerk.

#include "BossMobileDlg.h"
#include "MainWindowTestSupport.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SysBLL.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Opens the boss-mobile dialog through OpenFunction and compares three results: the balloon,
// whether the dialog stayed open, and the SysSmsMobile setting. Run queues the driving code before
// it opens the dialog, because that call does not return until the dialog closes. Store and Stored
// go round the dialog to the same database, so a case can set its starting value and check what
// was written. The setting outlives a single run, so the owner's table writes it afresh for each
// case.
class BossMobileDlgTest : public MainWindowTest {
protected:
    CString Stored() { return CSysBLL().GetSysSetting(m_dialog->m_db, u"SysSmsMobile"); }
    void Store(const CString& value) {
        CSysBLL().UpdateSysSetting(m_dialog->m_db, u"SysSmsMobile", value);
    }
    // Opens the dialog through the router and drives it while it runs modally; a dialog
    // still open afterwards is closed with its close button. True when it was left open.
    bool Run(const std::function<void(CBossMobileDlg*)>& drive) {
        bool leftOpen = false;
        bool driven = false;
        // Queued before OpenFunction blocks, so the lambda runs inside the dialog's own event
        // loop. If no modal dialog is up by then, driven stays false and the check after the call
        // fails as well.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CBossMobileDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            driven = true;
            EXPECT_EQ(QStringLiteral("Lumaro-商铺秘书"), dialog->windowTitle());
            drive(dialog);
            // Lets events posted by the last click or key be handled before visibility is read.
            QTest::qWait(10);
            leftOpen = dialog->isVisible();
            if (leftOpen) {
                QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
            }
        });
        m_dialog->OpenFunction(1, u"商铺秘书");
        EXPECT_TRUE(driven);
        return leftOpen;
    }
};

TEST_F(BossMobileDlgTest, TheOwnerStoresAnElevenDigitNumber) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char* stored;
        const char* typed;
        const char* shownBefore;
        const char* balloon; // empty: stored and closed
        const char* storedAfter;
    };
    // A stored "2" is shown as an empty box. Ten digits are refused, while eleven and twelve are
    // accepted.
    const Case cases[] = {
        {"2", "13912345678", "", "", "13912345678"},
        {"", "139123456789", "", "", "139123456789"},
        {"2", "1391234567", "", "请输入正确的手机号码！", "2"},
        {"2", "", "", "请输入老板手机号码！", "2"},
        {"13800000000", "", "13800000000", "", "13800000000"},
        // The minus key is refused: the number stays digits.
        {"2", "-13912345678", "", "", "13912345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Store(CString::FromUtf8(c.stored));
        const int uses = UseCount(u"428");
        CString balloon;
        const bool leftOpen = Run([&](CBossMobileDlg* dialog) {
            EXPECT_EQ(QString::fromUtf8(c.shownBefore), dialog->NumberBox()->text());
            EXPECT_TRUE(dialog->NumberBox()->isEnabled());
            QTest::keyClicks(dialog->NumberBox(), QString::fromUtf8(c.typed));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            // Copied out while the dialog is still running, as it may be gone once Run returns.
            balloon = dialog->Balloon()->ShownText();
        });
        EXPECT_EQ(CString::FromUtf8(c.balloon), balloon);
        // A refusal must leave the dialog open: "1391234567" gives a balloon and keeps "2" stored,
        // while "13912345678" gives none and closes.
        EXPECT_EQ(*c.balloon != '\0', leftOpen);
        EXPECT_EQ(CString::FromUtf8(c.storedAfter), Stored());
        // The use is counted on opening, so a refused number raises it by one too.
        EXPECT_EQ(uses + 1, UseCount(u"428"));
    }
}

TEST_F(BossMobileDlgTest, AClerkCanOnlySaveTheStoredNumberAgain) {
    ASSERT_TRUE(LogIn(kClerkIndex));
    ASSERT_FALSE(m_dialog->m_bIsAdmin);
    CString balloon;
    EXPECT_TRUE(Run([&](CBossMobileDlg* dialog) {
        EXPECT_FALSE(dialog->NumberBox()->isEnabled());
        QTest::keyClicks(dialog->NumberBox(), QStringLiteral("13912345678"));
        // Sent to the dialog because the number box is disabled; it must act like the OK button.
        QTest::keyClick(dialog, Qt::Key_Return);
        balloon = dialog->Balloon()->ShownText();
    }));
    EXPECT_EQ(CString(u"请输入老板手机号码！"), balloon);
    // Nothing was stored by this test yet, so "2" is the value found after login.
    EXPECT_EQ(CString(u"2"), Stored());

    Store(u"13800000000");
    EXPECT_FALSE(Run([&](CBossMobileDlg* dialog) {
        EXPECT_EQ(QStringLiteral("13800000000"), dialog->NumberBox()->text());
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(CString(u"13800000000"), Stored());
}

} // namespace
