// The numeric edit: typing and pasting as tables, full-width input, the minus switch and
// the tidying when the focus leaves; the display edit's look.

#include "NumberEdit.h"
#include "PickerTestSupport.h"
#include "SkinFrameEdit.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

// Both edits are children of the page, which deletes them with itself, so the raw pointers hold
// for the whole test. The second edit exists to take the focus away.
class NumberEditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_edit = new CNumberEdit(&m_page);
        m_edit->setGeometry(10, 10, 150, 24);
        m_other = new QLineEdit(&m_page);
        m_other->setGeometry(10, 50, 150, 24);
        ShowActive(m_page);
        m_edit->setFocus();
        QCoreApplication::processEvents();
    }
    // Sets the text, puts the caret (or a selection) and types.
    QString TypeAt(const char* start, int caret, int selection, const QString& keys) {
        // QLineEdit::setText drops the selection and puts the caret at the end, so caret and
        // selection are set after it. The keys then arrive one by one, and a refused key doesn't
        // stop those after it.
        m_edit->setText(QString::fromUtf8(start));
        if (selection > 0) {
            m_edit->setSelection(caret, selection);
        } else {
            m_edit->setCursorPosition(caret);
        }
        QTest::keyClicks(m_edit, keys);
        return m_edit->text();
    }
    // Sends finished text the way an input method does. No key event is involved, so this reaches
    // the edit by another way than TypeAt. sendEvent returns after the event is handled, so the
    // text can be read at once.
    void Commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(m_edit, &event);
    }

    QWidget m_page;
    CNumberEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(NumberEditTest, TypingFollowsTheRules) {
    struct Case {
        const char* start;
        int caret;
        int selection;
        const char* keys;
        const char* shown;
    };
    // The result is judged as the text would stand after the key. A dot at caret 1 of "1234" would
    // leave "234" behind it, three decimals against a limit of two, so it is refused; at caret 2
    // it leaves "34" and gives "12.34". With ".789" after "123456" the dot, 7 and 8 go in and the
    // 9 is dropped.
    const std::vector<Case> cases = {
        {"", 0, 0, "1234567", "123456"},       // 6 integer digits
        {"123456", 6, 0, ".789", "123456.78"}, // 2 decimals
        {"", 0, 0, "-5", "-5"},
        {"-5", 2, 0, "-", "-5"},     // a second minus
        {"5", 1, 0, "-", "5"},       // minus only at the start
        {"-5", 0, 0, "3", "-5"},     // nothing before a leading minus
        {"1234", 1, 0, ".", "1234"}, // three characters would follow the dot
        {"1234", 2, 0, ".", "12.34"},
        {"1234", 2, 2, ".", "12."}, // the selection is replaced
        {"1.5", 3, 0, ".", "1.5"},  // a second dot
        {"12", 2, 0, "a b", "12"},
        {"-123456", 7, 0, "7", "-123456"}, // the sign is no integer digit
        {"123456", 6, 0, "-", "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys);
        EXPECT_EQ(TypeAt(c.start, c.caret, c.selection, QString::fromUtf8(c.keys)),
                  QString::fromUtf8(c.shown));
    }
}

TEST_F(NumberEditTest, TheDigitLimitsCanBeWidened) {
    struct Case {
        int integers;
        int decimals;
        const char* keys;
        const char* shown;
    };
    // For "1000.5" with 3 and 4, the digits 1, 0, 0 fill the integer part, the fourth digit is
    // refused, and the dot and 5 still follow: "100.5". With no decimals the refused dot lets the
    // 5 join the integer digits, so "12.5" becomes "125".
    const std::vector<Case> cases = {
        {12, 2, "1500000.005", "1500000.00"},
        {12, 2, "1234567890123", "123456789012"},
        {12, 4, "-123456789012.12345", "-123456789012.1234"},
        {3, 4, "1000.5", "100.5"},
        {12, 0, "12.5", "125"}, // no decimals: the dot is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.integers) + "/" + std::to_string(c.decimals) + " " + c.keys);
        // The setters return the edit itself, so they chain. The same edit serves all rows and
        // keeps its limits, so both are set again for each row.
        EXPECT_EQ(m_edit, m_edit->SetMaxIntegerDigits(c.integers)->SetMaxDecimals(c.decimals));
        EXPECT_EQ(c.integers, m_edit->GetMaxIntegerDigits());
        EXPECT_EQ(c.decimals, m_edit->GetMaxDecimals());
        EXPECT_EQ(TypeAt("", 0, 0, QString::fromUtf8(c.keys)), QString::fromUtf8(c.shown));
    }
}

TEST_F(NumberEditTest, RefuseMinus) {
    EXPECT_EQ(m_edit->SetRefuseMinus(TRUE), m_edit);
    EXPECT_EQ(TypeAt("", 0, 0, "-1"), QString("1"));
}

TEST_F(NumberEditTest, FullWidthAndPastedInput) {
    // Full-width digits arrive as ASCII digits even past the integer limit; the
    // ideographic space as a space.
    m_edit->setText("123456");
    // Six digits already fill the default limit; a seventh one typed on the keyboard would be
    // refused here.
    m_edit->setCursorPosition(6);
    Commit(Text("７"));
    EXPECT_EQ(m_edit->text(), QString("1234567"));
    m_edit->clear();
    Commit(Text("１２\u3000"));
    EXPECT_EQ(m_edit->text(), QString("12 "));
    // A committed ASCII text and a paste go through the rules.
    m_edit->clear();
    // The text is filtered, not taken or refused whole: the "a" and the third decimal go, the rest
    // stays.
    Commit(QString("1a2.345"));
    EXPECT_EQ(m_edit->text(), QString("12.34"));
    m_edit->clear();
    // The minus, six 9s around the dropped "x", the dot and two decimals remain.
    QGuiApplication::clipboard()->setText("-99x9999.999");
    QTest::keySequence(m_edit, QKeySequence::Paste);
    EXPECT_EQ(m_edit->text(), QString("-999999.99"));
}

TEST_F(NumberEditTest, LeavingTidiesTheText) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A lone minus is no number and is cleared; a trailing dot gets a 0. A leading dot as in ".5"
    // stays as typed, and an empty edit stays empty.
    const std::vector<Case> cases = {
        {"", ""},           {"-", ""},        {"0", "0"},   {"12.", "12.0"}, {"1.", "1.0"},
        {"12.34", "12.34"}, {"12.3", "12.3"}, {".5", ".5"}, {"7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The previous row ended with the focus in the other edit. Without taking it back, no
        // focus would be lost below and nothing would be tidied.
        m_edit->setFocus();
        QCoreApplication::processEvents();
        m_edit->setText(QString::fromUtf8(c.typed));
        m_other->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(NumberEditTest, FocusSelectsAndSetValueTextCompletesADot) {
    // The dot is completed at once, without a change of focus.
    m_edit->SetValueText(CString(u"25."));
    EXPECT_EQ(m_edit->text(), QString("25.0"));
    // SetUp already gave the edit the focus, so it has to leave first; setting it again on the
    // focused edit would bring no focus event and so no selection.
    m_other->setFocus();
    QCoreApplication::processEvents();
    m_edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_edit->selectedText(), QString("25.0"));
}

TEST_F(NumberEditTest, FrameEditShowsBlackTextOnWhite) {
    // Declared in the test although it has a parent: it is destroyed before the page and takes
    // itself off the page's children, so it isn't deleted twice.
    CSkinFrameEdit display(&m_page);
    display.setGeometry(10, 90, 100, 22);
    display.setText("***");
    display.show();
    QCoreApplication::processEvents();
    const QImage shot = Grab(display);
    // Near the right end and above the middle, clear of the three stars at the left.
    EXPECT_EQ(Rgb(shot, 95, 3), 0xFFFFFFu);
    bool black = false;
    // Looks for one dark pixel in the left 40 columns. The limit of 128 accepts smoothed glyph
    // edges, so the font's exact rendering doesn't matter.
    for (int x = 0; x < 40 && !black; ++x) {
        for (int y = 0; y < 22 && !black; ++y) {
            black = qGray(shot.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(black);
}

} // namespace
