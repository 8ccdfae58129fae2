// The flat combo box (face, drawn chevron or picture, item store, keyboard choice) and
// the custom drop-down combo (own pop-up, click to choose, completion of typed text).

#include "SkinComboBox.h"
#include "AXComboBox.h"
#include "ControlsTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>

namespace {

// Checks two kinds of combo box from outside: each test builds one as a child of a shown page,
// drives it by its own calls or by QTest keys and mouse, then reads back pixels, texts or indexes.
// The page is a fixture member and the combos are locals, so a combo is destroyed first and
// detaches from its parent, which does not delete it again. The page must be exposed before a test
// starts, since keyboard focus needs a window on screen.
class SkinComboBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_page.resize(300, 200);
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }
    QWidget m_page;
};

TEST_F(SkinComboBoxTest, FaceShowsBorderChevronAndSelectedText) {
    CSkinComboBox combo(&m_page);
    combo.setGeometry(10, 10, 160, 24);
    combo.AddItem(L"按往来单位", 0);
    combo.AddItem(L"按货品", 0);
    combo.show();
    QImage shot = Grab(combo);
    EXPECT_EQ(Rgb(shot, 0, 0), 0xB2B2B2u);
    EXPECT_EQ(Rgb(shot, 80, 23), 0xB2B2B2u);
    EXPECT_EQ(Rgb(shot, 100, 3), 0xFFFFFFu);
    // The chevron's middle line passes (W - 12, H / 2 + 1) in 0x84614A.
    EXPECT_EQ(Rgb(shot, 160 - 12, 12 + 1), 0x4A6184u);
    // The scan ends at the first dark pixel, so it does not depend on where the font puts its
    // glyphs. It stays at least 4 pixels inside the edges because the 0xB2 border would itself
    // pass as ink below 0xC0.
    bool textInk = false;
    for (int x = 4; x < 60 && !textInk; ++x) {
        for (int y = 4; y < 20 && !textInk; ++y) {
            textInk = qRed(shot.pixel(x, y)) < 0xC0;
        }
    }
    EXPECT_TRUE(textInk);

    // A white border disappears on the white face.
    combo.SetBorderColor(0xFFFFFF);
    shot = Grab(combo);
    EXPECT_EQ(Rgb(shot, 0, 0), 0xFFFFFFu);

    // The picture replaces the chevron at the right edge.
    WriteSolid("Skin2/dropdown.bmp", 0x00C000, 18, 22);
    // The third argument puts the border back: it was white until now, and (0, 0) is expected as
    // 0xB2B2B2 again below.
    combo.SetButtonBitmaps(FullPath(u"\\Skin2\\dropdown.bmp"),
                           FullPath(u"\\Skin2\\dropdown_on.bmp"), 0xB2B2B2);
    EXPECT_TRUE(combo.HasButtonPicture());
    shot = Grab(combo);
    EXPECT_EQ(Rgb(shot, 160 - 2 - 9, 10), 0x00C000u);
    EXPECT_EQ(Rgb(shot, 0, 0), 0xB2B2B2u);
}

TEST_F(SkinComboBoxTest, ADisabledListLooksAsEnabledUntilItsDisabledColoursAreSet) {
    CSkinComboBox combo(&m_page);
    combo.setGeometry(10, 10, 160, 24);
    combo.AddItem(L"顺丰速运", 0);
    combo.show();
    // The darkest ink of the selected text.
    const auto ink = [](const QImage& shot) {
        int darkest = 0xFF;
        for (int x = 4; x < 100; ++x) {
            for (int y = 4; y < 20; ++y) {
                darkest = std::min(darkest, qRed(shot.pixel(x, y)));
            }
        }
        return darkest;
    };
    const QImage enabled = Grab(combo);
    ASSERT_LT(ink(enabled), 0x80);
    combo.setEnabled(false);
    const QImage plain = Grab(combo);
    EXPECT_EQ(enabled, plain) << "switched off, drawn as when enabled";

    combo.SetDisabledColors(0x999999, 0xF0F0F0);
    const QImage grey = Grab(combo);
    EXPECT_EQ(0xF0F0F0u, Rgb(grey, 120, 3));
    // No ink may be darker than the 0x99 set for the text. With no text drawn the result would be
    // exactly the face's 0xF0, which the next check excludes.
    EXPECT_GE(ink(grey), 0x99);
    EXPECT_LT(ink(grey), 0xF0) << "the text is still drawn";

    combo.setEnabled(true);
    EXPECT_EQ(enabled, Grab(combo));
}

TEST_F(SkinComboBoxTest, SortedComboReturnsTheSortedIndexAndKeepsCallOrder) {
    CSkinComboBox combo(&m_page);
    combo.SetSorted(true);
    EXPECT_EQ(combo.AddItem(L"Windows XP", 0), 0);
    // This text sorts before "Windows XP" and pushes it to row 1; "Windows98" then goes last, as a
    // space ranks below '9'.
    EXPECT_EQ(combo.AddItem(L"Windows 2000", 0), 0);
    EXPECT_EQ(combo.AddItem(L"Windows98", 0), 2);
    ASSERT_EQ(combo.ItemStore().size(), 3u);
    // The store keeps the order of the calls while the rows are sorted, so index 0 is "Windows XP"
    // here but "Windows 2000" in the list.
    EXPECT_EQ(combo.ItemStore()[0].second, CString(u"Windows XP"));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Windows 2000"));
}

TEST_F(SkinComboBoxTest, KeyboardMovesTheSelection) {
    CSkinComboBox combo(&m_page);
    combo.setGeometry(10, 10, 160, 24);
    for (const wchar_t* name : {L"Windows7", L"Windows Vista", L"Windows XP", L"Windows 98"}) {
        combo.AddItem(name, 0);
    }
    combo.show();
    combo.setFocus();
    EXPECT_EQ(combo.currentIndex(), 0);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
    QTest::keyClick(&combo, Qt::Key_End);
    EXPECT_EQ(combo.currentIndex(), 3);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Windows XP"));
    QTest::keyClick(&combo, Qt::Key_Home);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(SkinComboBoxTest, OwnPopupListsTheItemsAndCommitsAClick) {
    CAXComboBox combo(&m_page);
    combo.setGeometry(10, 10, 160, 24);
    combo.addItems({QStringLiteral("现金"), QStringLiteral("银行存款"), QStringLiteral("支付宝")});
    combo.show();
    // No valid row is -1, so the later check for 2 shows that the click really emitted the signal
    // and did not just change the index.
    int activated = -1;
    QObject::connect(&combo, &QComboBox::activated, [&activated](int index) { activated = index; });
    combo.showPopup();
    ASSERT_TRUE(combo.Popup()->isVisible());
    EXPECT_EQ(combo.DrawnState(), CAXComboBox::STATE_DROPPED);
    QListWidget* list = combo.Popup()->List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    // Shrunk to its three rows.
    EXPECT_EQ(combo.Popup()->height(), 3 * CAXComboBox::ITEM_HEIGHT + 4);
    EXPECT_EQ(combo.Popup()->width(), 156);
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseMove(list->viewport(), row.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_FALSE(combo.Popup()->isVisible());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(activated, 2);
}

TEST_F(SkinComboBoxTest, TypedTextIsCompletedFromTheItems) {
    CAXComboBox combo(&m_page);
    combo.setEditable(true);
    combo.setGeometry(10, 10, 160, 24);
    combo.addItems(
        {QStringLiteral("Windows7"), QStringLiteral("Windows Vista"), QStringLiteral("Linux")});
    combo.show();
    combo.setFocus();
    // An editable combo shows the text of its current item, here "Windows7", which would mix with
    // the keys typed next.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Win"));
    // Two items begin with "Win" and the earlier one is used. The added tail stays selected, so
    // the next key overwrites it and typing can go on.
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("Windows7"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("dows7"));
    // Deleting suspends the completion.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    // Backspace removed only the selected tail; completing again at once would put it straight
    // back.
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("Win"));
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Mac"));
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("Mac"));
}

} // namespace
