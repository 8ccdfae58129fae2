#pragma once
// A window's buttons pressed as the user presses them: a mouse click at the button's rectangle.
// Each helper is false when the button is missing, hidden or disabled, so that a window which
// lost its button fails the test instead of being closed behind its back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <type_traits>
#include <utility>

inline bool PressButton(QWidget* button) {
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
}

// OK, Cancel or Close of a dialog's button box.
inline bool PressDialogButton(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return PressButton(box != nullptr ? box->button(which) : nullptr);
}

template <typename Page, typename = void> struct HasCloseButton : std::false_type {};
template <typename Page>
struct HasCloseButton<Page, std::void_t<decltype(std::declval<Page&>().CloseButton())>>
    : std::true_type {};

// A frameless page's own close: its CloseButton() (the cross of its caption or its 关闭), or
// its CancelButton() where it has none.
template <typename Page> bool PressCloseButton(Page& page) {
    if constexpr (HasCloseButton<Page>::value) {
        return PressButton(page.CloseButton());
    } else {
        return PressButton(page.CancelButton());
    }
}

// The page closed with PressCloseButton. A page that offers no such button, or stays open
// after it, fails the test and is then ended by a call, so that the test reports instead of
// hanging on the open window.
template <typename Page> void CloseByItsButton(Page& page) {
    EXPECT_TRUE(PressCloseButton(page)) << "no close button to press";
    if (page.isVisible()) {
        ADD_FAILURE() << "the page stayed open";
        page.reject();
    }
}
