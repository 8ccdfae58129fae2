// The first-run wizard over a real account set: moving between its steps, what each step
// stores, the refusals of the industry and shop pages, closing it, its tray icon, and the
// entry point the main window runs.

#include "SetupWizardDlg.h"

#include "GrapRadioBox.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "SettingsTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "WizardPages.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the open wizard in m_wizard for the helpers, so Open has to come before Shown and
// FillShop. The tests of RunSetupWizard do not use it, because that function makes its own wizard.
class SetupWizardDlgTest : public SettingsPagesTest {
protected:
    void TearDown() override {
        // The wizard has the host window as its parent, so it is deleted here before the base
        // class takes the host down; the other order would delete it twice.
        m_wizard.reset();
        SettingsPagesTest::TearDown();
    }
    CSetupWizardDlg* Open() {
        m_wizard = std::make_unique<CSetupWizardDlg>(m_context, m_host.get());
        m_wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
        return m_wizard.get();
    }
    // What the wizard shows: the step's page and its three buttons.
    std::string Shown() {
        CSetupWizardDlg& w = *m_wizard;
        // Takes the first visible page in step order. Qt counts a child of a hidden window as not
        // visible, so a hidden wizard gives plain "none" without any button.
        std::string page = w.ModePage()->isVisible()       ? "mode"
                           : w.IndustryPage()->isVisible() ? "industry"
                           : w.ShopInfoPage()->isVisible() ? "shop"
                                                           : "none";
        // Buttons are added in the fixed order prev, next, finish, and the expected strings have
        // to follow it, as in "shop prev finish".
        return page + (w.PrevButton()->isVisible() ? " prev" : "") +
               (w.NextButton()->isVisible() ? " next" : "") +
               (w.FinishButton()->isVisible() ? " finish" : "");
    }
    // Only fills in the two boxes that 确定 requires. Nothing is stored until the wizard is told to
    // finish.
    void FillShop(const char* name, const char* email) {
        m_wizard->ShopInfoPage()->ShopNameBox()->setText(QString::fromUtf8(name));
        m_wizard->ShopInfoPage()->EmailBox()->setText(QString::fromUtf8(email));
    }

    std::unique_ptr<CSetupWizardDlg> m_wizard;
};

} // namespace

TEST_F(SetupWizardDlgTest, StepsMoveForwardAndBackAsTheButtonsSay) {
    // One click and the state expected after it. The shown text has the form that Shown returns.
    struct Move {
        const char* action; // next, prev, finish
        std::string shown;
        int step;
    };
    // Each row starts where the one before ended. The step number goes from 2 straight to 4 and
    // from 4 straight back to 2.
    const std::vector<Move> moves = {
        {"next", "industry prev next", 2},
        {"prev", "mode next", 1},
        {"next", "industry prev next", 2},
        {"next", "shop prev finish", 4},
        {"prev", "industry prev next", 2},
        {"next", "shop prev finish", 4},
        // 确定 refused on the shop page (no name): it stays; 上一步 still goes back.
        {"finish", "shop prev finish", 4},
        {"prev", "industry prev next", 2},
        {"prev", "mode next", 1},
    };
    CSetupWizardDlg* wizard = Open();
    EXPECT_EQ("mode next", Shown());
    EXPECT_EQ(1, wizard->Step());
    for (const Move& move : moves) {
        SCOPED_TRACE(std::string(move.action) + " to " + move.shown);
        const std::string action = move.action;
        // The casts give the three buttons one type, which the conditional operator needs. Any
        // word other than next and prev means the finish button.
        QPushButton* button = action == "next" ? static_cast<QPushButton*>(wizard->NextButton())
                              : action == "prev"
                                  ? static_cast<QPushButton*>(wizard->PrevButton())
                                  : static_cast<QPushButton*>(wizard->FinishButton());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(move.shown, Shown());
        EXPECT_EQ(move.step, wizard->Step());
        EXPECT_TRUE(wizard->isVisible());
    }
}

// Follows one complete run and reads the database after each click. The mode is stored on leaving
// the first page and the industry on leaving the second, while the shop details and AccountMode
// are checked after 确定.
TEST_F(SetupWizardDlgTest, EachStepStoresItsAnswersAndFinishingStoresThemAll) {
    // AccountMode starts at 0 so that the 1 read at the end shows that the wizard set it.
    m_context.m_db.execDML(u"update SysSetting set SettingVal='0' where SettingType='AccountMode'");
    CSysBLL sysBll;
    sysBll.UpdateSysSetting(m_context.m_db, u"AccountMode", u"0");
    CSetupWizardDlg* wizard = Open();
    EXPECT_EQ(1, wizard->ModePage()->ModeRadio(0)->GetCheck()); // 批发 by default
    // Clicks near the left edge, since mouseClick without a point would aim at the middle of the
    // widget.
    QTest::mouseClick(wizard->ModePage()->ModeRadio(2), Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, 10));
    QTest::mouseClick(wizard->ModePage()->ShopRadio(1), Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, 10));
    EXPECT_EQ(0, wizard->ModePage()->ModeRadio(0)->GetCheck());
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    // The answer is already in the database while the wizard is still open, because 下一步 stores the
    // page it leaves.
    EXPECT_EQ("批零兼营", SystemInfo(u"OperMode"));
    EXPECT_EQ("0", SystemInfo(u"Field2"));

    CSkinComboBox* industries = wizard->IndustryPage()->IndustryList();
    // An assertion that ends the test, because entry 1 is chosen next and has to exist.
    ASSERT_GT(industries->count(), 1);
    EXPECT_EQ(0, industries->currentIndex());
    // Picks an entry other than the preselected 0, so that the stored industry can only come from
    // this choice.
    industries->setCurrentIndex(1);
    const CString chosen = CStringOf(industries->currentText());
    // The categories of the chosen industry are listed, one a line.
    const int id =
        m_context.m_db.execScalar(u"select ID from SystemProdType where TypeName=?", chosen);
    // The first category is the child with the lowest ID. Expecting a line break right after its
    // name checks both the order and that the next category begins on a line of its own.
    const CString firstChild = m_context.m_db.execScalarStr(
        u"select TypeName from SystemProdType where ParentID=? order by ID limit 1", id);
    EXPECT_TRUE(wizard->IndustryPage()->CategoryText()->toPlainText().startsWith(
        QStringOf(firstChild) + QStringLiteral("\n")));
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    EXPECT_EQ(chosen.ToUtf8(), SystemInfo(u"Industry"));

    // The blanks around the name are there on purpose: the stored name is expected without them.
    FillShop(" 小店 ", "boss@shop.cn");
    wizard->ShopInfoPage()->ContactBox()->setText(QStringLiteral("13800000000"));
    QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    EXPECT_EQ("小店", SystemInfo(u"CompanyName"));
    EXPECT_EQ("13800000000", SystemInfo(u"Contact"));
    EXPECT_EQ("boss@shop.cn", SystemInfo(u"SafeEmail"));
    EXPECT_EQ("1", Setting(u"AccountMode"));
    EXPECT_TRUE(sysBll.IsSelectIndustry(m_context.m_db));
}

// With no industries in the table the list is empty and the industry page cannot be answered. 下一步
// therefore stays on the page, and finishing from the shop page leads back to it.
TEST_F(SetupWizardDlgTest, WithoutIndustriesFinishingReturnsToTheIndustryPage) {
    m_context.m_db.execDML(u"delete from SystemProdType");
    CSetupWizardDlg* wizard = Open();
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    EXPECT_EQ(0, wizard->IndustryPage()->IndustryList()->count());
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    EXPECT_EQ("industry prev next", Shown());
    // 确定 from any step checks every page; the empty industry stops it there.
    wizard->ShowStep(4);
    // Both answers are valid, so the shop page has no reason to refuse and the return to step 2
    // can only come from the missing industry.
    FillShop("小店", "boss@shop.cn");
    wizard->OnFinish();
    EXPECT_EQ("industry prev next", Shown());
    EXPECT_EQ(2, wizard->Step());
    EXPECT_TRUE(wizard->isVisible());
}

TEST_F(SetupWizardDlgTest, TheShopPageRefusesMissingOrMalformedAnswers) {
    // One refused pair of answers, the balloon expected for it, and the company name that should
    // be in the database afterwards.
    struct Case {
        const char* name;
        const char* email;
        const char* balloon;
        const char* storedName;
    } const cases[] = {
        {"", "boss@shop.cn", "请填写店铺名称", ""},
        {"甲店", "", "请填写电子邮箱用于找回密码", "甲店"},
        {"乙店", "boss@shop", "电子邮箱的格式应为：**@**.** ！", "乙店"},
        {"丙店", "boss@.shop.cn", "电子邮箱的格式应为：**@**.** ！", "丙店"},
    };
    CSetupWizardDlg* wizard = Open();
    // Two steps forward through the real pages, whose preselected answers are accepted, so that
    // only the shop page is left to refuse.
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    // All rows use the same wizard and database. The shop names differ, so a name left from the
    // row before cannot pass for the new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balloon);
        FillShop(c.name, c.email);
        QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
        EXPECT_EQ(c.balloon, wizard->ShopInfoPage()->Balloon()->ShownText().ToUtf8());
        EXPECT_EQ("shop prev finish", Shown());
        EXPECT_TRUE(wizard->isVisible());
        // What was checked before the refusal is stored already.
        EXPECT_EQ(c.storedName, SystemInfo(u"CompanyName"));
        // The address stays empty through all rows, also when the name beside it has been stored:
        // a malformed address never reaches the database.
        EXPECT_EQ("", SystemInfo(u"SafeEmail"));
    }
}

TEST_F(SetupWizardDlgTest, KeysOnTheShopPageNeitherCloseNorMove) {
    CSetupWizardDlg* wizard = Open();
    wizard->ShowStep(4);
    // The answers are complete, so a Return that did trigger 确定 would store the name and close the
    // wizard. The two checks after the loop would notice either.
    FillShop("小店", "boss@shop.cn");
    for (QWidget* target :
         {static_cast<QWidget*>(wizard->ShopInfoPage()->ShopNameBox()),
          static_cast<QWidget*>(wizard->ShopInfoPage()), static_cast<QWidget*>(wizard)}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ("", SystemInfo(u"CompanyName"));
    // Alt+B is 上一步 (the button's mnemonic clicks it a moment later).
    QTest::keyClick(wizard->ShopInfoPage()->ShopNameBox(), Qt::Key_B, Qt::AltModifier);
    // Polls for up to five seconds, since the step changes only after the key press has returned.
    // The text after the check shows the state reached if the time runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == "industry prev next"; }, 5000)) << Shown();
    // Enter on a button is that button.
    QTest::keyClick(wizard->NextButton(), Qt::Key_Return);
    EXPECT_EQ("shop prev finish", Shown());
    // ShowStep skipped the first page, yet finishing succeeds, because its preselected mode is a
    // valid answer.
    QTest::keyClick(wizard->FinishButton(), Qt::Key_Return);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(QDialog::Accepted, wizard->result());
}

// RunSetupWizard does not return until its wizard is closed, so the clicks are prepared beforehand
// and run from inside its event loop. The first run closes the wizard half way and expects false;
// the second finishes it and expects true.
TEST_F(SetupWizardDlgTest, ClosingEmptiesTheIndustryAndTheEntryPointReportsIt) {
    CSysBLL sysBll;
    bool closedOnce = false;
    // A timer of 0 fires as soon as an event loop runs, which here is the wizard's own. It has to
    // be set before the call, since the code after it must wait until the wizard has gone.
    QTimer::singleShot(0, [&]() {
        // The wizard is created inside RunSetupWizard, so it can only be reached as the active
        // modal window.
        auto* wizard = qobject_cast<CSetupWizardDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, wizard);
        QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
        QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
        // Shows that the industry was really stored on the way, so the empty value found after
        // closing is the work of the closing.
        EXPECT_FALSE(SystemInfo(u"Industry").empty());
        closedOnce = true;
        QTest::mouseClick(wizard->CloseButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(RunSetupWizard(m_context, m_host.get()));
    // Confirms that the timer's steps ran as far as the close button and that the wizard did not
    // return for another reason.
    EXPECT_TRUE(closedOnce);
    EXPECT_EQ("", SystemInfo(u"Industry"));
    EXPECT_FALSE(sysBll.IsSelectIndustry(m_context.m_db));
    // What was stored on the way stays.
    EXPECT_EQ("批发", SystemInfo(u"OperMode"));

    // Finished, it reports so and drops the app list of the former industry.
    std::filesystem::create_directories(m_folder.path() / "upgrade");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the wizard starts.
    std::ofstream(m_folder.file("upgrade/appstoreUser.xml")) << "<apps/>";
    // This run jumps straight to the last step. Finishing goes through the earlier pages as well,
    // so the industry emptied by the first run is stored again from the preselected entry.
    QTimer::singleShot(0, [&]() {
        auto* wizard = qobject_cast<CSetupWizardDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, wizard);
        wizard->ShowStep(4);
        wizard->ShopInfoPage()->ShopNameBox()->setText(QStringLiteral("小店"));
        wizard->ShopInfoPage()->EmailBox()->setText(QStringLiteral("boss@shop.cn"));
        QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSetupWizard(m_context, m_host.get()));
    EXPECT_TRUE(sysBll.IsSelectIndustry(m_context.m_db));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("upgrade/appstoreUser.xml")));
}

// Closes through QWidget::close, the way the window frame does, and not with the wizard's own
// button. The two steps before it store an industry, so there is something to empty.
TEST_F(SetupWizardDlgTest, TheFrameCloseAlsoEmptiesTheIndustry) {
    CSetupWizardDlg* wizard = Open();
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    wizard->close();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(QDialog::Rejected, wizard->result());
    EXPECT_EQ("", SystemInfo(u"Industry"));
}

TEST_F(SetupWizardDlgTest, DoubleClickOnTheTrayIconBringsTheHiddenWizardBack) {
    CSetupWizardDlg* wizard = Open();
    wizard->MinimizeToTray();
    // Without a tray on this desktop it is only minimised; either way it is not shown.
    EXPECT_TRUE(!wizard->isVisible() || wizard->isMinimized());
    // Hides the wizard explicitly, so that the test goes on from the same state whether or not the
    // desktop has a tray.
    wizard->hide();
    wizard->OnTrayActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(wizard->isVisible());
    // The tray icon is gone once the wizard is back on the screen.
    EXPECT_EQ(nullptr, wizard->TrayIcon());
    // A double click on a shown wizard hides it; a single click does nothing.
    wizard->OnTrayActivated(QSystemTrayIcon::Trigger);
    // Trigger is the single click; the wizard was shown before it and has to stay so.
    EXPECT_TRUE(wizard->isVisible());
    wizard->OnTrayActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(wizard->isVisible());
    wizard->ShowFromTray();
    EXPECT_TRUE(wizard->isVisible());
}

// Each industry's categories show whole in their box: one a line, no empty line after the
// last, no line cut at the bottom, the box inside its page.
TEST_F(SetupWizardDlgTest, TheCategoryBoxShowsEveryLineWhole) {
    CSetupWizardDlg* wizard = Open();
    wizard->ShowStep(2);
    // Lets the layout settle, because the checks below compare pixel positions.
    QCoreApplication::processEvents();
    CSkinComboBox* industries = wizard->IndustryPage()->IndustryList();
    QPlainTextEdit* box = wizard->IndustryPage()->CategoryText();
    // Without any industry the loop would run no check at all and the test would pass for nothing.
    ASSERT_GT(industries->count(), 0);
    for (int i = 0; i < industries->count(); ++i) {
        industries->setCurrentIndex(i);
        QCoreApplication::processEvents();
        SCOPED_TRACE(industries->currentText().toStdString());
        const QString text = box->toPlainText();
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
        // The last pixel row of the page, counted from 0: a page 300 high ends at 299.
        // QRect::bottom is inclusive as well, so the two compare directly. A scroll bar maximum of
        // 0 means that all lines fit; otherwise the box has to reach to within 4 pixels of this
        // row.
        const int pageBottom = wizard->IndustryPage()->height() - 1;
        EXPECT_LE(box->geometry().bottom(), pageBottom);
        // Every line shows, or the box reaches down to the page's bottom and scrolls.
        EXPECT_TRUE(box->verticalScrollBar()->maximum() == 0 ||
                    box->geometry().bottom() >= pageBottom - 4)
            << box->document()->blockCount() << " lines in " << box->height() << " px";
    }
}

TEST_F(SetupWizardDlgTest, Screenshot) {
    CSetupWizardDlg* wizard = Open();
    EXPECT_EQ(QSize(CSetupWizardDlg::Width, CSetupWizardDlg::Height), wizard->size());
    // windowFlags holds many flags in one value, so each is tested by its own bit and others may
    // be set beside it.
    EXPECT_TRUE(wizard->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(wizard->windowFlags() & Qt::FramelessWindowHint);
    QCoreApplication::processEvents();
    SaveScreenshot(wizard, "setup_wizard_step1.png");
    wizard->ShowStep(2);
    QCoreApplication::processEvents();
    SaveScreenshot(wizard, "setup_wizard_step2.png");
    wizard->ShowStep(4);
    QCoreApplication::processEvents();
    SaveScreenshot(wizard, "setup_wizard_step4.png");
}

// Makes the store fail twice: first on leaving the first page, then on finishing with all pages
// answered. Between the two the trigger is dropped, so the wizard can move on to the shop page.
TEST_F(SetupWizardDlgTest, AStoreThatFailsKeepsTheWizardOnItsPage) {
    CSetupWizardDlg* wizard = Open();
    FailSystemInfoWrites();
    {
        CScriptedMsgBox boxes;
        QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
        // Compares the whole list of texts, so a second message box would fail as well as a
        // different wording.
        EXPECT_EQ((std::vector<std::string>{"保存失败，请重试！"}), Texts(boxes));
    }
    EXPECT_EQ("mode next", Shown());
    m_context.m_db.execDML(u"drop trigger fail_info");
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    FillShop("小店", "boss@shop.cn");
    // The same trigger can be created again because it was dropped above. It is set after the
    // first two pages have been stored, so from here on only finishing can fail.
    FailSystemInfoWrites();
    {
        CScriptedMsgBox boxes;
        QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
        EXPECT_FALSE(boxes.Calls().empty());
    }
    // Not finished: the first page whose store failed is shown.
    EXPECT_TRUE(wizard->isVisible());
    // Finishing stores every page again from the start, so the mode page fails first although its
    // answer went in earlier, and the wizard goes back from step 4 to step 1.
    EXPECT_EQ("mode next", Shown());
    EXPECT_EQ("", SystemInfo(u"CompanyName"));
}
