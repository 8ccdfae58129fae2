// The auto-complete edit and its list: filtering with the 10-match cap, key selection
// with wrap while the focus stays in the edit, word mode, Enter and Esc, clicks, the
// notices to the parent, and the hint.

#include "AutoCompleteEdit.h"
#include "AutoCompleteList.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PickerTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Stands in for the dialog around the edit. It records each message and passes none on, and accept
// only counts, so the dialog stays open and a test can press Enter again.
class DialogPage : public CMessageWindow<QDialog> {
public:
    std::vector<RecordedMessage> messages;
    int accepted = 0;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam, lParam, CString()});
        return 0;
    }
    void accept() override { ++accepted; }
};

class AutoCompleteTest : public ControlsTest {
protected:
    // The page is shown and made active before the edit asks for the focus, since only an active
    // window can give it. The events are then processed so that each test starts with the focus in
    // the edit.
    void SetUp() override {
        ControlsTest::SetUp();
        m_page.resize(400, 300);
        m_edit = new CAutoCompleteEdit(&m_page);
        m_edit->setGeometry(10, 10, 200, 24);
        SetDlgCtrlID(m_edit, 1203);
        m_ok = new QPushButton("OK", &m_page);
        m_ok->setGeometry(10, 200, 80, 24);
        // An Enter that gets through to the dialog clicks this default button, and the click
        // raises accepted. The tests use that count to tell whether the edit kept the key.
        m_ok->setDefault(true);
        QObject::connect(m_ok, &QPushButton::clicked, &m_page, &QDialog::accept);
        m_other = new QLineEdit(&m_page);
        m_other->setGeometry(10, 240, 100, 24);
        ShowActive(m_page);
        m_edit->Init(CString(u"输入货品或拼音首字母"));
        m_edit->setFocus();
        QCoreApplication::processEvents();
    }
    void AddEntries(const std::vector<const char*>& entries) {
        for (const char* entry : entries) {
            m_edit->AddEntry(CString(entry).GetString());
        }
    }
    // Converts to UTF-8 strings, which gtest can print when a comparison fails.
    std::vector<std::string> Matches() const {
        std::vector<std::string> result;
        for (const CString& match : m_edit->List()->Matches()) {
            result.push_back(match.ToUtf8());
        }
        return result;
    }
    // Counts the notices of one kind that carry the control id of the edit, 1203, as lParam;
    // messages of other kinds are ignored.
    size_t CountOf(WPARAM what) const {
        size_t count = 0;
        for (const auto& m : m_page.messages) {
            if (m.message == WM_AUTOCOMPLETE_NOTIFY && m.wParam == what && m.lParam == 1203) {
                ++count;
            }
        }
        return count;
    }

    DialogPage m_page;
    CAutoCompleteEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(AutoCompleteTest, PrefixMatchesAreCappedAtTen) {
    m_edit->SetOptions(CAutoCompleteEdit::ModeWholeText);
    std::vector<const char*> entries = {"bolt", "nut", "Bar"};
    static const char* many[] = {"b01", "b02", "b03", "b04", "b05", "b06",
                                 "b07", "b08", "b09", "b10", "b11"};
    // 13 of the 14 entries start with b, in either case, so the cap has something to cut. The
    // matches keep the order of adding: bolt, then Bar, as nut between them does not match.
    entries.insert(entries.end(), std::begin(many), std::end(many));
    AddEntries(entries);
    QTest::keyClicks(m_edit, "b");
    EXPECT_TRUE(m_edit->List()->isVisible());
    EXPECT_EQ(Matches().size(), 10u);
    EXPECT_EQ(Matches().front(), "bolt");
    EXPECT_EQ(Matches()[1], "Bar"); // case does not matter
    // The list is as high as its matches: the row heights plus 2 pixels.
    EXPECT_EQ(m_edit->List()->height(), 10 * CAutoCompleteList::RowHeight + 2);
    QTest::keyClicks(m_edit, "o");
    EXPECT_EQ(Matches(), std::vector<std::string>{"bolt"});
    EXPECT_EQ(m_edit->List()->height(), CAutoCompleteList::RowHeight + 2);
    QTest::keyClicks(m_edit, "x");
    EXPECT_FALSE(m_edit->List()->isVisible());
    // At least one notice for each of the three typed letters.
    EXPECT_GE(CountOf(AUTOCOMPLETE_TEXT_CHANGED), 3u);
}

TEST_F(AutoCompleteTest, MatchAnywhereShowsTheMiddlePart) {
    m_edit->SetOptions(0x20 | CAutoCompleteEdit::ModeWholeText);
    // Only the part between the bars is shown. Typing finds text inside it, and also across the
    // first bar, as "x|b" does; the part after the second bar is not searched, and an entry
    // without bars is not offered even when it contains the typed text.
    AddEntries({"X|Bolt|Y", "no bars here"});
    struct Case {
        const char* typed;
        bool offered;
    };
    for (const Case& c :
         {Case{"olt", true}, Case{"x|b", true}, Case{"y", false}, Case{"here", false}}) {
        SCOPED_TRACE(c.typed);
        // keyClicks adds to the present text, so each case has to start from an empty edit.
        m_edit->clear();
        QTest::keyClicks(m_edit, c.typed);
        EXPECT_EQ(m_edit->List()->isVisible(), c.offered);
        if (c.offered) {
            EXPECT_EQ(Matches(), std::vector<std::string>{"Bolt"});
        }
    }
}

TEST_F(AutoCompleteTest, KeysTakeMatchesAndWrapWhileTheFocusStays) {
    m_edit->SetOptions(CAutoCompleteEdit::ModeWholeText);
    AddEntries({"apple", "apricot", "avocado"});
    QTest::keyClicks(m_edit, "a");
    ASSERT_TRUE(m_edit->List()->isVisible());
    struct Step {
        Qt::Key key;
        const char* text;
    };
    // The first Down takes the first match because nothing is selected yet. The fourth Down wraps
    // from avocado to apple and the following Up wraps back, but PageDown on the last match stays
    // there.
    const std::vector<Step> steps = {
        {Qt::Key_Down, "apple"},  {Qt::Key_Down, "apricot"},     {Qt::Key_Down, "avocado"},
        {Qt::Key_Down, "apple"},  {Qt::Key_Up, "avocado"},       {Qt::Key_Home, "apple"},
        {Qt::Key_End, "avocado"}, {Qt::Key_PageDown, "avocado"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        QTest::keyClick(m_edit, step.key);
        EXPECT_EQ(m_edit->text(), QString(step.text));
        EXPECT_EQ(m_edit->cursorPosition(), m_edit->text().length());
        EXPECT_EQ(QApplication::focusWidget(), m_edit);
        // The list must not be filtered again by the text it has just put in: with "apple" as the
        // filter, the next Down could not reach apricot.
        EXPECT_TRUE(m_edit->List()->isVisible());
    }
    // One notice per key, 8 in total, including the PageDown that did not change the match.
    EXPECT_EQ(CountOf(AUTOCOMPLETE_MATCH_TAKEN), steps.size());
    // Up from no selection takes the last match.
    m_edit->clear();
    // Leaves apple and apricot as matches, so the last one is apricot.
    QTest::keyClicks(m_edit, "ap");
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), QString("apricot"));
}

TEST_F(AutoCompleteTest, EnterAndEscCloseTheListOnly) {
    AddEntries({"apple"});
    QTest::keyClicks(m_edit, "a");
    ASSERT_TRUE(m_edit->List()->isVisible());
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_FALSE(m_edit->List()->isVisible());
    EXPECT_EQ(m_page.accepted, 0); // the dialog never saw it
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_page.accepted, 1); // with the list hidden it does
    m_edit->clear();
    QTest::keyClicks(m_edit, "a");
    // A QDialog closes on Esc by default, so the page still being visible below proves that the
    // edit kept the key.
    QTest::keyClick(m_edit, Qt::Key_Escape);
    EXPECT_FALSE(m_edit->List()->isVisible());
    EXPECT_TRUE(m_page.isVisible());
}

TEST_F(AutoCompleteTest, WordModeReplacesTheWordAtTheCaret) {
    // Without ModeWholeText the edit works word by word, as the check of Mode confirms.
    m_edit->SetOptions(0x20);
    m_edit->SetWordSeparators(u"\\", 0);
    EXPECT_EQ(m_edit->Mode(), CAutoCompleteEdit::ModeWord);
    AddEntries({"bo|Mop|", "zz|Other|"});
    // The word at the caret is "bo", after the backslash. It matches the first part of an entry,
    // and the middle part Mop replaces it while "A\" stays, giving five characters with the caret
    // behind them.
    QTest::keyClicks(m_edit, "A\\bo");
    ASSERT_TRUE(m_edit->List()->isVisible());
    QTest::keyClick(m_edit, Qt::Key_Down);
    EXPECT_EQ(m_edit->text(), QString("A\\Mop"));
    EXPECT_EQ(m_edit->cursorPosition(), 5);

    const CString text(u"A\\bo\\C");
    EXPECT_EQ(CAutoCompleteEdit::WordStart(text, 3, false, CString(u"\\"), 0), 2);
    EXPECT_EQ(CAutoCompleteEdit::WordEnd(text, 3, CString(u"\\")), 4);
    // The @ has index 1. With true the word starts behind it, at 2; with false the @ belongs to
    // the word, which then starts at 1.
    EXPECT_EQ(CAutoCompleteEdit::WordStart(CString(u"x@ab"), 3, true, CString(u" "), u'@'), 2);
    EXPECT_EQ(CAutoCompleteEdit::WordStart(CString(u"x@ab"), 3, false, CString(u" "), u'@'), 1);
    EXPECT_EQ(CAutoCompleteEdit::PrefixBefore(CString(u"x@ab"), 3, u'@'), 1);
    // With 0 as the prefix character there is no prefix to find.
    EXPECT_EQ(CAutoCompleteEdit::PrefixBefore(CString(u"x@ab"), 3, 0), 0);
}

TEST_F(AutoCompleteTest, AClickTakesTheMatchAndTheListGoesAfterAPause) {
    AddEntries({"apple", "apricot"});
    QTest::keyClicks(m_edit, "a");
    CAutoCompleteList* list = m_edit->List();
    ASSERT_TRUE(list->isVisible());
    // One row height plus 10 pixels down falls into the second row, apricot.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier,
                      QPoint(20, CAutoCompleteList::RowHeight + 10));
    EXPECT_EQ(m_edit->text(), QString("apricot"));
    EXPECT_EQ(QApplication::focusWidget(), m_edit);
    EXPECT_TRUE(list->isVisible());
    // 200 ms is shorter than the pause, so the list must still be there; the wait below then
    // allows up to 2 seconds for it to go.
    QTest::qWait(200);
    EXPECT_TRUE(list->isVisible()); // still highlighted for a moment
    EXPECT_EQ(QApplication::focusWidget(), m_edit);
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
}

// Takes the three ways in turn. The typed letters add up to "a", "ap" and "app", each still a
// start of apple, so the list opens again every time.
TEST_F(AutoCompleteTest, LeavingThePressElsewhereAndAMovedDialogHideTheList) {
    AddEntries({"apple"});
    CAutoCompleteList* list = m_edit->List();
    QTest::keyClicks(m_edit, "a");
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(&m_page, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_FALSE(list->isVisible());

    QTest::keyClicks(m_edit, "p");
    ASSERT_TRUE(list->isVisible());
    m_other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisible());

    m_edit->setFocus();
    QTest::keyClicks(m_edit, "p");
    ASSERT_TRUE(list->isVisible());
    m_page.move(m_page.pos() + QPoint(30, 0));
    // The move may reach the dialog later than the call, hence waiting instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
}

TEST_F(AutoCompleteTest, HintShowsOnlyWhileEmpty) {
    EXPECT_EQ(m_edit->placeholderText(), Text("输入货品或拼音首字母"));
    EXPECT_TRUE(m_edit->text().isEmpty()); // the hint is never the text
    // The focus goes elsewhere so that both pictures are taken without a caret; it could otherwise
    // be the difference between them.
    m_other->setFocus();
    QCoreApplication::processEvents();
    const QImage empty = Grab(*m_edit);
    m_edit->setText("x");
    QCoreApplication::processEvents();
    const QImage typed = Grab(*m_edit);
    bool hintGrey = false;
    for (int x = 0; x < empty.width() && !hintGrey; ++x) {
        for (int y = 0; y < empty.height() && !hintGrey; ++y) {
            const QColor c(empty.pixel(x, y));
            // Looks for a middle grey: red from 151 to 214 and nearly equal to blue. (180, 180,
            // 180) counts, while black text and a white background do not. The scan stops at the
            // first such pixel.
            hintGrey = c.red() > 150 && c.red() < 215 && qAbs(c.red() - c.blue()) < 8;
        }
    }
    EXPECT_TRUE(hintGrey);
    EXPECT_NE(empty, typed);
}

} // namespace
