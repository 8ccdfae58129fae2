// The system settings page over a real account set: the warnings on fewer decimal
// places, the grey hints, one save of both groups from either mode, the business mode,
// the refusals for operators, the autostart entry, and the change of industry.

#include "SysSettingDlg.h"

#include "AutoStart.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "SetCenterDlg.h"
#include "SettingsTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the settings page through its real widgets and reads the outcome back from the stores
// behind it: the account database, the ini values, the autostart file and the messages the host
// window collects. Open builds a page on its own in a chosen mode; tests that need the Cancel
// button or a closing dialog build the whole centre and take the page from it. Message boxes are
// answered by a CScriptedMsgBox, which has to exist before the action that raises them.
class SysSettingDlgTest : public SettingsPagesTest {
protected:
    // The page and the centre are built from m_context and m_host, so both are destroyed before
    // the base fixture takes its own objects down.
    void TearDown() override {
        m_page.reset();
        m_centre.reset();
        SettingsPagesTest::TearDown();
    }
    // The returned pointer belongs to m_page and dies with the next Open or reset. The assignment
    // builds the new page before it destroys the old one, so loops reset m_page first and two
    // pages never exist together. The exposure check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value.
    CSysSettingDlg* Open(int mode = CSysSettingDlg::SystemMode) {
        m_page = std::make_unique<CSysSettingDlg>(m_context, m_host.get());
        m_page->resize(445, 330);
        m_page->ShowMode(mode);
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        return m_page.get();
    }
    // Writes to the account set only, so it has to run before Open: the decimal cases expect a
    // newly opened page to take its reference values from here.
    void StoreDecimals(int count, int price) {
        CSysBLL sysBll;
        sysBll.UpdateSysSetting(m_context.m_db, u"CountDecimalDot",
                                CString::FromUtf8(std::to_string(count)));
        sysBll.UpdateSysSetting(m_context.m_db, u"PriceDecimalDot",
                                CString::FromUtf8(std::to_string(price)));
    }
    // Takes the first top-level name from the catalogue (ParentID=0) instead of a literal, so the
    // industry is one the catalogue really holds. A failing ASSERT leaves only this helper, not
    // the calling test.
    void SetIndustryFromCatalogue() {
        CSysBLL sysBll;
        const CString first = m_context.m_db.execScalarStr(
            u"select TypeName from SystemProdType where ParentID=0 order by ID limit 1");
        ASSERT_FALSE(first.IsEmpty());
        sysBll.SaveSystemInfo(m_context.m_db, u"Industry", first);
        ASSERT_TRUE(sysBll.IsSelectIndustry(m_context.m_db));
    }

    std::unique_ptr<CSysSettingDlg> m_page;
    std::unique_ptr<CSetCenterDlg> m_centre;
};

// One choice in a decimal box and what must follow from it. The steps of a case run on the same
// page, so the reference left by one step is the starting point of the next.
struct DecimalStep {
    int select; // the value chosen
    int answer; // the answer to the question, when one is asked
    bool asked;
    int shown; // the value shown afterwards
    // The value later choices are compared with. It moves only when a decrease is confirmed: from
    // 3, choosing 5 leaves it at 3, while choosing 1 and answering yes sets it to 1.
    int reference;
};

struct DecimalCase {
    const char* name;
    bool price;
    int stored; // the value the main dialog holds
    std::vector<DecimalStep> steps;
};

} // namespace

// The question depends on the reference, not on the value last shown. In the first case the
// reference falls from 3 to 1 after a yes; going from 4 to 2 is then a step down on screen, but 2
// is still above 1, so nothing is asked. In the second case 5 is accepted silently, and refusing 1
// brings back 3, not 5.
TEST_F(SysSettingDlgTest, FewerDecimalPlacesAskAgainstTheReferenceValue) {
    const int yes = MSGBOX_RESULT_OK;
    const int no = MSGBOX_RESULT_CANCEL;
    const DecimalCase cases[] = {
        {"quantity 3 to 1, yes; then 4 and 2 ask nothing",
         false,
         3,
         {{1, yes, true, 1, 1}, {4, yes, false, 4, 1}, {2, yes, false, 2, 1}}},
        {"no restores the stored value, not the previous choice",
         false,
         3,
         {{5, yes, false, 5, 3}, {1, no, true, 3, 3}}},
        {"an equal value asks nothing", false, 3, {{3, yes, false, 3, 3}}},
        {"price 4 to 2, yes", true, 4, {{2, yes, true, 2, 2}, {3, yes, false, 3, 2}}},
        {"price no goes back to the stored places",
         true,
         4,
         {{6, yes, false, 6, 4}, {3, no, true, 4, 4}}},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The box that is not under test is stored as 2, so each case varies one setting alone.
        StoreDecimals(c.price ? 2 : c.stored, c.price ? c.stored : 2);
        CSysSettingDlg* page = Open();
        CSkinComboBox* box = c.price ? page->PriceDecimalBox() : page->CountDecimalBox();
        // The price list starts at 2 places, so its index is the value minus 2: choosing 3 means
        // index 1. The quantity list starts at 0, where index and value agree.
        const int offset = c.price ? 2 : 0;
        for (const DecimalStep& step : c.steps) {
            SCOPED_TRACE(step.select);
            // A new script for each step keeps the call count to that step alone. It must stand
            // before the index changes, since the question comes up inside setCurrentIndex. Where
            // nothing is asked, the answer is simply left over.
            CScriptedMsgBox boxes({step.answer});
            box->setCurrentIndex(step.select - offset);
            // Fatal on purpose: the lines below read Calls()[0], which does not exist if the
            // expected question never came.
            ASSERT_EQ(step.asked ? 1u : 0u, boxes.Calls().size());
            if (step.asked) {
                EXPECT_EQ("店铺信息", boxes.Calls()[0].caption.ToUtf8());
                EXPECT_EQ(c.price ? "小数位数变少会影响以前数据，确定变更吗？"
                                  : "小数位变小，会影响以前的数据，确定变更吗？",
                          boxes.Calls()[0].text.ToUtf8());
                EXPECT_EQ(MSGBOX_BUTTONS_YESNO, boxes.Calls()[0].buttonSet);
            }
            // Comparing the text rather than the index checks the number the user sees and needs
            // no offset for the price box.
            EXPECT_EQ(QString::number(step.shown), box->currentText());
            EXPECT_EQ(step.reference, c.price ? page->OldPriceDecimal() : page->OldCountDecimal());
        }
        m_page.reset();
    }
}

// Both groups are filled in whichever mode is open, because one save has to store the group that
// was not chosen as well. The shop name and the price places depend on the mode, so values left by
// one pass cannot satisfy the other.
TEST_F(SysSettingDlgTest, OneSaveWritesBothGroupsFromEitherMode) {
    for (int mode : {CSysSettingDlg::ShopInfoMode, CSysSettingDlg::SystemMode}) {
        SCOPED_TRACE(mode);
        CScriptedMsgBox boxes;
        CSysSettingDlg* page = Open(mode);
        page->ShopNameBox()->setText(mode == 0 ? QStringLiteral("甲店") : QStringLiteral("乙店"));
        page->AddressBox()->setText(QStringLiteral("长安街1号"));
        page->ContactBox()->setText(QStringLiteral("010-1234"));
        page->EmailBox()->setText(QStringLiteral("boss@shop.cn"));
        page->CountDecimalBox()->setCurrentIndex(4);
        // Index 1 stands for 3 places and index 3 for 5. A choice below the stored value would
        // raise the question about fewer places and break the check for no message boxes further
        // down.
        page->PriceDecimalBox()->setCurrentIndex(mode == 0 ? 1 : 3);
        page->RetailRadio()->click();
        page->CheckPriceBox()->click();
        page->ExitAppRadio()->click();
        ASSERT_TRUE(page->SaveSettings());
        EXPECT_EQ(mode == 0 ? "甲店" : "乙店", SystemInfo(u"CompanyName"));
        EXPECT_EQ("长安街1号", SystemInfo(u"StoreAddress"));
        EXPECT_EQ("010-1234", SystemInfo(u"Contact"));
        EXPECT_EQ("boss@shop.cn", SystemInfo(u"SafeEmail"));
        EXPECT_EQ("零售", SystemInfo(u"OperMode"));
        EXPECT_EQ("4", Setting(u"CountDecimalDot"));
        EXPECT_EQ(mode == 0 ? "3" : "5", Setting(u"PriceDecimalDot"));
        EXPECT_EQ("1", Setting(u"IsCheckPrice"));
        EXPECT_EQ("1", Ini(u"ExitValue"));
        // The main dialog's copies follow at once.
        EXPECT_EQ(4, m_context.m_nCountDecimal);
        // The quantity format is built from the number of places, so 4 gives "%.04f". A format
        // left at the old count would show quantities with the wrong number of decimals.
        EXPECT_EQ(CString(u"%.04f"), m_context.m_strCountFmt);
        EXPECT_TRUE(m_context.m_bCheckPrice);
        EXPECT_EQ(m_context.m_strShopName.ToUtf8(), SystemInfo(u"CompanyName"));
        EXPECT_TRUE(boxes.Calls().empty());
        // Back to the defaults for the next mode.
        page->CheckPriceBox()->click();
        // The unticked price check has to reach the store. The next page starts from the stored
        // value, and its click would otherwise switch the box off where "1" is expected.
        ASSERT_TRUE(page->SaveSettings());
        m_page.reset();
    }
}

// A hint is text in the box but not a value: it must be stored as an empty string. An empty
// business mode works the other way round: it is shown as wholesale and stored as the explicit
// "批发".
TEST_F(SysSettingDlgTest, GreyHintsAndAnEmptyBusinessModeAreStoredAsTheyMean) {
    // Has to run before Open, which loads the page from these fields. The address and the contact
    // are not touched here; their empty results below rest on the fixture's own data.
    m_context.m_db.execDML(u"update SystemInfo set OperMode='', CompanyName='', SafeEmail=''");
    CSysSettingDlg* page = Open(CSysSettingDlg::ShopInfoMode);
    page->setFocus(); // a box shows its hint while it has no focus
    // Lets pending focus events arrive, so the boxes have settled into their hint look before it
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->ShopNameBox()->IsHintLook());
    // GetWindowText returns the hint itself. A save that took this text at face value would write
    // the hint into CompanyName, which the empty strings expected below rule out.
    EXPECT_EQ(CSysSettingDlg::kPrintHint, page->ShopNameBox()->GetWindowText());
    EXPECT_EQ(CSysSettingDlg::kEmailHint, page->EmailBox()->GetWindowText());
    EXPECT_EQ(1, page->WholesaleRadio()->GetCheck());
    EXPECT_EQ(0, page->RetailRadio()->GetCheck());
    EXPECT_EQ(0, page->MixedRadio()->GetCheck());
    ASSERT_TRUE(page->SaveSettings());
    EXPECT_EQ("", SystemInfo(u"CompanyName"));
    EXPECT_EQ("", SystemInfo(u"StoreAddress"));
    EXPECT_EQ("", SystemInfo(u"Contact"));
    EXPECT_EQ("", SystemInfo(u"SafeEmail"));
    EXPECT_EQ("批发", SystemInfo(u"OperMode"));
}

// An operator meets two kinds of refusal: the shop name, the e-mail and the industry button are
// disabled outright, while the check boxes and radios stay clickable, answer with a warning and
// keep their state. The address stays open to him.
TEST_F(SysSettingDlgTest, AnOperatorIsRefusedEveryChange) {
    LogInAs(2);
    // Read before the first page opens, so a change made by opening the page would show up at the
    // end as well as one made by a click.
    const std::string before = Setting(u"IsProdCode");
    for (int mode : {CSysSettingDlg::ShopInfoMode, CSysSettingDlg::SystemMode}) {
        SCOPED_TRACE(mode);
        CSysSettingDlg* page = Open(mode);
        EXPECT_FALSE(page->ShopNameBox()->isEnabled());
        EXPECT_FALSE(page->EmailBox()->isEnabled());
        EXPECT_FALSE(page->ChangeIndustryButton()->isEnabled());
        EXPECT_TRUE(page->AddressBox()->isEnabled());
        std::vector<CGrapChexBox*> boxes;
        if (mode == CSysSettingDlg::ShopInfoMode) {
            boxes = {page->WholesaleRadio(), page->RetailRadio(), page->MixedRadio()};
        } else {
            // The list follows the open mode, so the mouse goes to the controls that belong to it:
            // three radios in shop mode, six boxes here.
            boxes = {page->ProdCodeBox(),     page->MinToTrayRadio(), page->ExitAppRadio(),
                     page->StockWarningBox(), page->CheckPriceBox(),  page->AutoRunBox()};
        }
        std::vector<int> states;
        for (CGrapChexBox* box : boxes) {
            states.push_back(box->GetCheck());
        }
        CScriptedMsgBox refusals;
        for (CGrapChexBox* box : boxes) {
            // Aims 6 pixels from the left edge at half height; without a position QTest would
            // click the middle of the widget.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        }
        // One refusal per click, including the click on a radio that is already selected: 3 in
        // shop mode, 6 in system mode.
        ASSERT_EQ(boxes.size(), refusals.Calls().size());
        for (const MsgBoxRequest& call : refusals.Calls()) {
            EXPECT_EQ("提示", call.caption.ToUtf8());
            EXPECT_EQ("非管理员无法修改！", call.text.ToUtf8());
            EXPECT_EQ(MSGBOX_ICON_WARNING, call.iconKind);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(states[i], boxes[i]->GetCheck());
        }
        EXPECT_EQ("批发", page->OperMode().ToUtf8());
        m_page.reset();
    }
    EXPECT_EQ(before, Setting(u"IsProdCode"));
    // Each opening writes the stored choice back, and the click changed nothing.
    EXPECT_EQ("0", Ini(u"AutoRun"));
    EXPECT_FALSE(std::filesystem::exists(AutoStartFile()));
}

// The click on the autostart box writes both AWMain.ini and the desktop entry by itself. Nothing
// is saved in this test, and Cancel must not take the change back.
TEST_F(SysSettingDlgTest, AutostartIsWrittenAtOnceEvenWhenTheCentreIsCancelled) {
    m_centre =
        std::make_unique<CSetCenterDlg>(m_context, CSetCenterDlg::SystemSettings, m_host.get());
    m_centre->show();
    CSysSettingDlg* page = m_centre->SysSettingPage();
    ASSERT_NE(nullptr, page);
    QTest::mouseClick(page->AutoRunBox(), Qt::LeftButton);
    QTest::mouseClick(m_centre->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(m_centre->isVisible());
    EXPECT_EQ("1", Ini(u"AutoRun"));
    ASSERT_TRUE(std::filesystem::exists(AutoStartFile()));
    const std::string text = AutoStartText();
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    EXPECT_NE(std::string::npos, text.find("[Desktop Entry]\n")) << text;
    // The leading line break proves that Exec starts a line of its own, and the quotes belong to
    // the expected value.
    EXPECT_NE(std::string::npos, text.find("\nExec=\"" + program + "\"\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nType=Application\n")) << text;
    // The centre and its page go first, so the tick seen below can only come from what was stored.
    m_centre.reset();

    // A new opening keeps the entry in line with AWMain.ini; switching off removes it.
    CSysSettingDlg* again = Open();
    EXPECT_EQ(1, again->AutoRunBox()->GetCheck());
    EXPECT_TRUE(std::filesystem::exists(AutoStartFile()));
    QTest::mouseClick(again->AutoRunBox(), Qt::LeftButton);
    EXPECT_EQ("0", Ini(u"AutoRun"));
    EXPECT_FALSE(std::filesystem::exists(AutoStartFile()));
}

// The value of Exec is unescaped twice, first as a desktop-entry string and then as a quoted
// argument. A dollar sign, backtick or quote therefore needs a backslash that is itself doubled: $
// becomes \\$ in the file. One backslash becomes two for the quoting and four for the string. A
// percent sign is doubled because a single one introduces a field code.
TEST(AutoStartEntryTest, ThePathIsQuotedSoThatNothingInItIsInterpreted) {
    struct Case {
        const char* path;
        const char* exec;
    } const cases[] = {
        {"/opt/lumaro/LumaroMain", "Exec=\"/opt/lumaro/LumaroMain\"\n"},
        {"/home/a b/LumaroMain", "Exec=\"/home/a b/LumaroMain\"\n"},
        {"/x/$HOME/`id`/\"q\"/100%/LumaroMain",
         "Exec=\"/x/\\\\$HOME/\\\\`id\\\\`/\\\\\"q\\\\\"/100%%/LumaroMain\"\n"},
        {"/x/back\\slash", "Exec=\"/x/back\\\\\\\\slash\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = AutoStartEntryText(CString::FromUtf8(c.path));
        EXPECT_NE(std::string::npos, text.find(c.exec)) << text;
    }
    // A line break would start a key of its own.
    EXPECT_FALSE(WriteAutoStartEntry(true, CString(u"/x\nExec=/bin/evil")));
}

TEST_F(SysSettingDlgTest, AChangeOfIndustryClearsItAndAsksTheMainWindowToRestart) {
    SetIndustryFromCatalogue();
    // The row matches no real industry. Its disappearance shows that the change empties the table
    // as a whole, not just the rows of the current industry.
    m_context.m_db.execDML(u"insert into UserSelProdType (Industry, TypeName) values ('x', 'y')");
    {
        // Cancelled: nothing happens.
        m_centre =
            std::make_unique<CSetCenterDlg>(m_context, CSetCenterDlg::ShopInfo, m_host.get());
        m_centre->show();
        // Lives only in this block, so the next script, with OK, starts after it is gone. The
        // centre belongs to the fixture and stays open for the second click.
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        QTest::mouseClick(m_centre->SysSettingPage()->ChangeIndustryButton(), Qt::LeftButton);
        // A restart request could be queued instead of delivered at once, so the events are run
        // before the host's messages are counted.
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_centre->isVisible());
        EXPECT_TRUE(m_host->messages.empty());
        CSysBLL sysBll;
        EXPECT_TRUE(sysBll.IsSelectIndustry(m_context.m_db));
    }
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    QTest::mouseClick(m_centre->SysSettingPage()->ChangeIndustryButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("您确定是否更改行业？", boxes.Calls()[0].text.ToUtf8());
    ASSERT_EQ(1u, m_host->messages.size());
    EXPECT_EQ(WM_RESTART_REQUEST, m_host->messages[0].number);
    EXPECT_FALSE(m_centre->isVisible());
    // The next start runs the wizard.
    CSysBLL sysBll;
    EXPECT_FALSE(sysBll.IsSelectIndustry(m_context.m_db));
    EXPECT_EQ("", SystemInfo(u"Industry"));
    EXPECT_EQ(0, m_context.m_db.execScalar(u"select count(*) from UserSelProdType"));
    // The button was pressed twice but the use is counted once: the cancelled press adds nothing.
    // The ifnull turns a sum over no rows into 0, so a missing count reads as a plain mismatch.
    EXPECT_EQ(1, m_context.m_dbWeb.execScalar(
                     u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo='320'"));
}

TEST_F(SysSettingDlgTest, AFailedChangeOfIndustryRestartsNothing) {
    SetIndustryFromCatalogue();
    // Must follow SetIndustryFromCatalogue, which writes to SystemInfo itself and would fail too.
    FailSystemInfoWrites();
    CSysSettingDlg* page = Open(CSysSettingDlg::ShopInfoMode);
    // Only the question gets a scripted answer; the failure notice that follows is still recorded
    // in Calls().
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    QTest::mouseClick(page->ChangeIndustryButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"您确定是否更改行业？", "更改行业失败,请重试!"}),
              Texts(boxes));
    EXPECT_TRUE(m_host->messages.empty());
    EXPECT_TRUE(page->isVisible());
    CSysBLL sysBll;
    EXPECT_TRUE(sysBll.IsSelectIndustry(m_context.m_db));
    // The failed change must close its transaction. One left open would swallow later writes on
    // the same connection.
    EXPECT_FALSE(m_context.m_db.isInTransaction());
}

// Return and Escape are sent to the page and to fields of both groups, in each mode. Escape
// normally rejects and hides a QDialog, which must not happen to a settings page.
TEST_F(SysSettingDlgTest, EnterNeverHidesThePage) {
    for (int mode : {CSysSettingDlg::ShopInfoMode, CSysSettingDlg::SystemMode}) {
        SCOPED_TRACE(mode);
        CScriptedMsgBox boxes;
        CSysSettingDlg* page = Open(mode);
        QWidget* targets[] = {page, page->AddressBox(), page->CountDecimalBox(),
                              page->ProdCodeBox()};
        for (QWidget* target : targets) {
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        EXPECT_TRUE(page->isVisible());
        // Enter on a business-mode radio clicks it.
        if (mode == CSysSettingDlg::ShopInfoMode) {
            QTest::keyClick(page->MixedRadio(), Qt::Key_Return);
            EXPECT_EQ("批零兼营", page->OperMode().ToUtf8());
            EXPECT_EQ(1, page->MixedRadio()->GetCheck());
            EXPECT_EQ(0, page->WholesaleRadio()->GetCheck());
        }
        EXPECT_TRUE(boxes.Calls().empty());
        m_page.reset();
    }
}
