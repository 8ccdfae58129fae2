// The skinned edit: number rules as typed and pasted, the normalisation when the focus
// leaves, the hint, the frame fade and the wheel notice.

#include "SkinEdit.h"

#include "MessageIds.h"
#include "PickerTestSupport.h"

#include <QClipboard>
#include <QFontInfo>
#include <QLineEdit>

namespace {

// Drives one edit field by keys, clipboard, focus changes and hand-made events, then checks its
// text, colours, font and fade level. A second, plain line edit is there to take the focus away,
// because the number is reformatted and the hint brought back when the field loses it. Both fields
// are children of the page, which deletes them, and the page also records the messages that the
// field sends to its parent. Several tests run a table of cases on the same field, so settings
// carry over from row to row.
class SkinEditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_edit = new CSkinEdit(&m_page);
        m_edit->setGeometry(10, 10, 150, 24);
        m_other = new QLineEdit(&m_page);
        m_other->setGeometry(10, 50, 150, 24);
        ShowActive(m_page);
    }
    void Focus() {
        m_edit->setFocus();
        QCoreApplication::processEvents();
    }
    void Leave() {
        m_other->setFocus();
        QCoreApplication::processEvents();
    }
    // Types into an emptied field with the caret at the end.
    QString Type(const QString& keys) {
        // Focus comes before the clear because a shown hint is real text in the field and is taken
        // out on focus. The field is not left between two calls, so no reformatted number gets in
        // the way.
        Focus();
        m_edit->clear();
        QTest::keyClicks(m_edit, keys);
        return m_edit->text();
    }

    RecordingPage m_page;
    CSkinEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(SkinEditTest, TypedNumbersFollowTheRules) {
    struct Case {
        int maxLength;
        int decimals;
        const char* keys;
        const char* shown;
    };
    // A refused key is dropped on its own and the keys after it still count: "1.2.3" keeps "1.2",
    // loses the second dot and then takes the 3.
    const std::vector<Case> cases = {
        {10, 2, "123456789", "12345678"},      // 10 - 2 integer digits
        {10, 2, "12345678.123", "12345678.1"}, // 10 characters at most
        {10, 2, "1234.567", "1234.56"},
        {10, 2, "1.2.3", "1.23"}, // a second '.' is refused
        {10, 0, "1.5", "15"},     // no '.' with 0 decimals
        {10, 2, "-12", "-12"},
        {10, 2, "1-2", "12"}, // '-' only at the start
        {10, 2, "--1", "-1"},
        {10, 2, "a1b2", "12"},
        {10, 2, ".5", ".5"},
        {0, 2, "123456789012", "123456789012"}, // no maximum length: no integer limit
        {0, 3, "1.23456", "1.234"},
        {6, 2, "+5", "+5"}, // a sign into an empty text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        m_edit->SetMaxLength(c.maxLength).SetNumeric(TRUE, c.decimals);
        EXPECT_EQ(Type(QString::fromUtf8(c.keys)), QString::fromUtf8(c.shown));
    }
}

TEST_F(SkinEditTest, CaretAndSelectionRules) {
    m_edit->SetMaxLength(10).SetNumeric(TRUE, 2);
    Focus();
    // Nothing in front of a leading minus.
    m_edit->setText("-5");
    m_edit->setCursorPosition(0);
    QTest::keyClicks(m_edit, "3");
    EXPECT_EQ(m_edit->text(), QString("-5"));
    // A third decimal replaces a selection.
    m_edit->setText("1.23");
    // The selected character is the second decimal, so the 9 takes the place of the 3 and two
    // decimals remain.
    m_edit->setSelection(3, 1);
    QTest::keyClicks(m_edit, "9");
    EXPECT_EQ(m_edit->text(), QString("1.29"));
    // Without a selection the same key would make "1.299", three decimals, and is dropped.
    m_edit->setCursorPosition(4);
    QTest::keyClicks(m_edit, "9");
    EXPECT_EQ(m_edit->text(), QString("1.29"));
    // A '.' that would leave more than 2 digits behind it.
    m_edit->setText("1234");
    // A dot here would give "1.234", one decimal too many; one place further on it gives "12.34",
    // which just fits.
    m_edit->setCursorPosition(1);
    QTest::keyClicks(m_edit, ".");
    EXPECT_EQ(m_edit->text(), QString("1234"));
    m_edit->setCursorPosition(2);
    QTest::keyClicks(m_edit, ".");
    EXPECT_EQ(m_edit->text(), QString("12.34"));
    // A minus replacing a selection that starts at 0.
    m_edit->setText("12");
    m_edit->setSelection(0, 2);
    QTest::keyClicks(m_edit, "-");
    EXPECT_EQ(m_edit->text(), QString("-"));
}

TEST_F(SkinEditTest, PasteObeysTheTypingRules) {
    m_edit->SetMaxLength(10).SetNumeric(TRUE, 2);
    Focus();
    m_edit->clear();
    QGuiApplication::clipboard()->setText("12a3.4567");
    QTest::keySequence(m_edit, QKeySequence::Paste);
    // The letter is left out and the text ends at the second decimal, instead of the whole paste
    // being refused.
    EXPECT_EQ(m_edit->text(), QString("123.45"));
    // A text field takes the clipboard as it is.
    m_edit->SetNumeric(FALSE, 2);
    m_edit->SetMaxLength(0);
    m_edit->clear();
    QTest::keySequence(m_edit, QKeySequence::Paste);
    EXPECT_EQ(m_edit->text(), QString("12a3.4567"));
}

TEST_F(SkinEditTest, LeavingReformatsTheNumber) {
    struct Case {
        int decimals;
        const char* typed;
        const char* shown;
    };
    // The value 0.125 is exact in binary and so a true tie between 0.12 and 0.13; it is expected
    // to round up, where rounding to even would give 0.12. A text without digits counts as zero.
    const std::vector<Case> cases = {
        {2, "", "0.00"},       {2, ".5", "0.50"},      {2, "5.", "5.00"}, {2, "-", "0.00"},
        {3, "12.3", "12.300"}, {8, "1", "1.00000000"}, {0, "7", "7"},     {2, "0.125", "0.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_edit->SetMaxLength(0).SetNumeric(TRUE, c.decimals);
        // After each row the other field has the focus, so it has to come back first: without a
        // real loss of focus nothing is reformatted.
        Focus();
        // Set directly, because typing would already refuse the third decimal of "0.125".
        m_edit->setText(QString::fromUtf8(c.typed));
        Leave();
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(SkinEditTest, SetNumberTextAndSettings) {
    // The number of decimals is capped at 8.
    m_edit->SetNumeric(TRUE, 12);
    EXPECT_EQ(m_edit->GetDecimals(), 8);
    m_edit->SetNumeric(TRUE, 2);
    m_edit->SetNumberText(CString(u"12.5"));
    EXPECT_EQ(m_edit->text(), QString("12.5"));
    m_edit->SetNumberText(CString(u"abc"));
    EXPECT_EQ(m_edit->text(), QString("12.5")); // refused, unchanged
    // Just the missing digit beside the dot is added. There is no padding to 2 decimals, unlike on
    // leaving the field, where "5." becomes "5.00".
    m_edit->SetNumberText(CString(u".5"));
    EXPECT_EQ(m_edit->text(), QString("0.5"));
    m_edit->SetNumberText(CString(u"5."));
    EXPECT_EQ(m_edit->text(), QString("5.0"));
    EXPECT_DOUBLE_EQ(m_edit->GetNumber(), 5.0);
    // ParseNumber reads as far as the number goes and ignores the rest.
    EXPECT_DOUBLE_EQ(CSkinEdit::ParseNumber(CString(u"-3.25abc")), -3.25);

    m_edit->SetColors(RGB(1, 2, 3), RGB(0x10, 0x20, 0x30));
    m_edit->SetColors(RGB(1, 2, 3), 0); // keeps the background
    EXPECT_EQ(m_edit->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(m_edit->TextColor(), RGB(1, 2, 3));
}

TEST_F(SkinEditTest, HintShowsWhileEmptyAndUnfocused) {
    m_edit->SetHintText(CString(u"输入货品名称"));
    Leave();
    // The hint is placed in the field as its text, so text() returns it too; IsHintLook tells it
    // from something the user typed.
    EXPECT_EQ(m_edit->text(), Text("输入货品名称"));
    EXPECT_TRUE(m_edit->IsHintLook());
    EXPECT_EQ(m_edit->TextColor(), CSkinEdit::HintColor);
    Focus();
    EXPECT_TRUE(m_edit->text().isEmpty());
    QTest::keyClicks(m_edit, "ab");
    EXPECT_EQ(m_edit->text(), QString("ab"));
    EXPECT_FALSE(m_edit->IsHintLook());
    Leave();
    EXPECT_EQ(m_edit->text(), QString("ab"));
    Focus();
    m_edit->clear();
    Leave();
    EXPECT_EQ(m_edit->text(), Text("输入货品名称"));
    EXPECT_TRUE(m_edit->IsHintLook());
}

TEST_F(SkinEditTest, ADisabledFieldLooksAsEnabledUntilItsDisabledColoursAreSet) {
    m_edit->setText(QStringLiteral("顺丰速运"));
    struct Case {
        const char* name;
        bool setColours;
        bool enabled;
        COLORREF text;
        QRgb face; // inside the frame, right of the text
    };
    // The order of the rows matters: SetDisabledColors is not undone, so the last row runs with
    // the colours set in the one before and shows that they apply only while disabled.
    const Case cases[] = {
        {"enabled", false, true, RGB(0x3C, 0x3C, 0x3C), 0xFFFFFF},
        {"disabled, no colours of its own", false, false, RGB(0x3C, 0x3C, 0x3C), 0xFFFFFF},
        {"disabled, its own colours", true, false, 0x999999, 0xF0F0F0},
        {"enabled again, its own colours kept for the next disabling", true, true,
         RGB(0x3C, 0x3C, 0x3C), 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setColours) {
            m_edit->SetDisabledColors(0x999999, 0xF0F0F0);
        }
        m_edit->setEnabled(c.enabled);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.text, m_edit->TextColor());
        EXPECT_EQ(c.face, Rgb(Grab(*m_edit), m_edit->width() - 6, m_edit->height() / 2));
    }
    // The hint keeps its own grey, switched off or not.
    m_edit->clear();
    m_edit->SetHintText(CString(u"运单号"));
    m_edit->setEnabled(false);
    EXPECT_EQ(CSkinEdit::HintColor, m_edit->TextColor());
}

TEST_F(SkinEditTest, AHintWiderThanTheFieldShowsWholeInASmallerSizeElseItsStart) {
    const CString longHint(u"请直接输入客户或者供应商名称");
    // Measured before any hint is shown, because a long hint shrinks the font of the field itself.
    const int ownPixels = QFontInfo(m_edit->font()).pixelSize();
    struct Case {
        int width;
        bool whole; // fits at 9 pixels or more
    };
    // The two narrow widths cannot hold the hint even at 9 pixels, 163 holds it in a reduced size
    // and 260 in the field's own.
    for (const Case c : {Case{60, false}, Case{120, false}, Case{163, true}, Case{260, true}}) {
        SCOPED_TRACE(c.width);
        m_edit->resize(c.width, 24);
        Focus();
        Leave();
        // Put in when set and again when the focus leaves.
        for (int round = 0; round < 2; ++round) {
            if (round == 0) {
                m_edit->SetHintText(longHint);
            } else {
                Focus();
                Leave();
            }
            QCoreApplication::processEvents();
            ASSERT_TRUE(m_edit->IsHintLook());
            EXPECT_EQ(0, m_edit->cursorPosition()); // its start, not its end
            const QMargins margins = m_edit->textMargins();
            // The final 4 matches the 2 pixels QLineEdit keeps free at each side of its text.
            const int room = m_edit->contentsRect().width() - margins.left() - margins.right() - 4;
            const int advance = m_edit->fontMetrics().horizontalAdvance(m_edit->text());
            EXPECT_EQ(c.whole, advance <= room) << advance << " in " << room;
            EXPECT_GE(QFontInfo(m_edit->font()).pixelSize(), 9);
            if (c.width == 260) {
                EXPECT_EQ(ownPixels, QFontInfo(m_edit->font()).pixelSize());
            } else {
                EXPECT_LT(QFontInfo(m_edit->font()).pixelSize(), ownPixels);
            }
        }
        // What the user types is in the field's own size.
        Focus();
        QTest::keyClicks(m_edit, "abc");
        EXPECT_EQ(ownPixels, QFontInfo(m_edit->font()).pixelSize());
        // Emptied before leaving, or "abc" would stay and the next width would show no hint.
        m_edit->clear();
        Leave();
    }
}

TEST_F(SkinEditTest, FadeRisesAndReversesFromTheCurrentLevel) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QCoreApplication::sendEvent(m_edit, &enter);
    EXPECT_TRUE(m_edit->IsFading());
    // The ticks are called directly and the event loop does not run in between, so no real timer
    // tick can alter the count.
    for (int i = 0; i < 5; ++i) {
        static_cast<CMessageReceiver*>(m_edit)->OnTimer(CSkinEdit::FadeTimerId);
    }
    // The fade begins at 1 and gains 15 a tick, so five ticks give 76; one tick of the way back
    // then gives 61.
    EXPECT_EQ(m_edit->FadeLevel(), 1 + 5 * 15);
    const COLORREF middle = m_edit->FrameColor();
    EXPECT_NE(middle, RGB(0xB2, 0xB2, 0xB2));
    EXPECT_NE(middle, RGB(0xFF, 0xC7, 0x57));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_edit, &leave);
    static_cast<CMessageReceiver*>(m_edit)->OnTimer(CSkinEdit::FadeTimerId);
    EXPECT_EQ(m_edit->FadeLevel(), 1 + 4 * 15); // reversed, not restarted at 254
    // At 15 a tick, 61 is used up within five rounds; the limit of 10 keeps a fade that does not
    // end from hanging the test.
    for (int i = 0; i < 10 && m_edit->IsFading(); ++i) {
        static_cast<CMessageReceiver*>(m_edit)->OnTimer(CSkinEdit::FadeTimerId);
    }
    EXPECT_EQ(m_edit->FadeLevel(), 0);
    EXPECT_FALSE(m_edit->IsFading());
    EXPECT_EQ(m_edit->FrameColor(), RGB(0xB2, 0xB2, 0xB2));
}

TEST_F(SkinEditTest, WheelTellsTheParent) {
    QWheelEvent wheel(QPointF(5, 5), m_edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_edit, &wheel);
    const auto wheels = m_page.Of(WM_SKINEDIT_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    // The wheel step of 120 travels in the upper half of wParam, as in WM_MOUSEWHEEL.
    EXPECT_EQ(wheels[0].wParam >> 16, 120u);
}

} // namespace
