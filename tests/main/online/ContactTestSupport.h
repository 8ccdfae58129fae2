/*
 * Gives contact tests a way to fill the account set, open the address book and work it with mouse,
 * key and input-method events. AddContact and the query helpers use the main window's own database
 * connection, so they see what the dialogs store. The grid and tree helpers scroll a target into
 * view before clicking it at its centre. RightClickGroup and WithModal start a timer before the
 * action that opens a menu or dialog, because that action may block until the window closes.
 */
#pragma once

// A logged-in main window whose account set holds the contacts a test adds, and the
// address book, contact editor and group dialogs driven with the mouse and keys.

#include "AddressBookDlg.h"
#include "ContactEditDlg.h"
#include "ContactGroupDlg.h"
#include "CustomerBLL.h"
#include "DialogButtons.h"
#include "GrapChexBox.h"
#include "MainWindowTestSupport.h"
#include "NameListPopupDlg.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "WindowPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ContactTest : public MainWindowTest {
protected:
    CppSQLite3DB& Db() { return m_dialog->m_db; }

    // Adds through the business class and takes 0 as success, then finds the new ID by name and
    // group together, since another group may hold the same name.
    int AddContact(const CString& group, const CString& name, const CString& mobile) {
        EXPECT_EQ(0, CCustomerBLL().AddContacts(Db(), group, name, mobile));
        return Db().execScalar(u"select CompanyID from Companies where CompanyName=? and "
                               u"ContactGroup=?",
                               name, group);
    }
    // Searches by name alone, so it suits names that occur once in the whole account set.
    int Ticked(const CString& name) {
        return Db().execScalar(u"select IsSelect from Companies where CompanyName=?", name);
    }
    int Count(const CString& sql) { return Db().execScalar(sql); }

    // The book has the main window as its Qt parent but belongs to the returned pointer, so it
    // must be released before that window. It is shown without a modal loop, which lets the test
    // carry on beside it.
    std::unique_ptr<CAddressBookDlg> OpenBook() {
        auto book = std::make_unique<CAddressBookDlg>(*m_dialog, m_dialog.get());
        book->show();
        // Positions and clicks depend on a window that is really on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(book.get()));
        return book;
    }

    // Typed as the user types: ASCII as keys, Chinese as the input method commits it.
    static void TypeText(QWidget* edit, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(ch));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(edit, &commit);
            }
        }
    }
    // A Qt item view takes its mouse events on its viewport, so clicks have to be sent there and
    // not to the grid.
    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        // Lets the scrolling settle before the cell's rectangle is read.
        QApplication::processEvents();
        QWidget* viewport = Viewport(grid);
        // The rectangle is in grid coordinates while the click needs viewport ones.
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    // Searches all levels for the whole name and returns the first match, or null when there is
    // none.
    static QTreeWidgetItem* GroupItem(QTreeWidget* tree, const CString& name) {
        const auto found = tree->findItems(QStringOf(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The fatal check ends only this helper, so a missing group fails the test but the caller's
    // next lines still run.
    static void ClickGroup(QTreeWidget* tree, const CString& name,
                           Qt::MouseButton button = Qt::LeftButton) {
        QTreeWidgetItem* item = GroupItem(tree, name);
        ASSERT_NE(nullptr, item) << name.ToUtf8();
        tree->scrollToItem(item);
        const QPoint centre = tree->visualItemRect(item).center();
        if (button == Qt::RightButton) {
            // A right press, then the context-menu event the window system sends with it.
            QTest::mousePress(tree->viewport(), button, Qt::NoModifier, centre);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, centre,
                                   tree->viewport()->mapToGlobal(centre));
            QApplication::sendEvent(tree->viewport(), &menu);
            QTest::mouseRelease(tree->viewport(), button, Qt::NoModifier, centre);
        } else {
            QTest::mouseClick(tree->viewport(), button, Qt::NoModifier, centre);
        }
        QApplication::processEvents();
    }
    // The row of a listed contact, 0 when it is not listed.
    static int RowOf(CSpreadGrid* grid, const CString& name) {
        // Grid rows count from 1, which leaves 0 free to mean "not listed".
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (grid->GetData(CAddressBookDlg::ColName, row) == name) {
                return row;
            }
        }
        return 0;
    }
    // Leaves out rows without a name, so the result holds just the contacts, in the order shown.
    static std::vector<std::string> Listed(CSpreadGrid* grid) {
        std::vector<std::string> names;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            const CString name = grid->GetData(CAddressBookDlg::ColName, row);
            if (!name.IsEmpty()) {
                names.push_back(name.ToUtf8());
            }
        }
        return names;
    }
    // Right-clicks the group and returns the menu's entries; with a choice, clicks it.
    static QStringList RightClickGroup(QTreeWidget* tree, const CString& name,
                                       const QString& choice = QString()) {
        QStringList entries;
        // Set before the right click, as an open menu may hold up the call that shows it.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            QAction* chosen = nullptr;
            // Runs through all actions even after a match, so the returned list is complete.
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text() == choice) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(chosen).center());
            } else {
                // Closes the menu when nothing was chosen, so a menu that blocks its caller can
                // return.
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        ClickGroup(tree, name, Qt::RightButton);
        // Longer than the 50 ms timer, so the lambda has run before its captured locals go, even
        // if the menu did not block.
        QTest::qWait(100);
        return entries;
    }
    // Runs the action that opens a modal dialog of type T and drives it once it shows; a
    // dialog left open is closed afterwards. True when it was driven.
    template <typename T>
    static bool WithModal(const std::function<void()>& open, const std::function<void(T*)>& drive) {
        bool driven = false;
        QTimer poll;
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                // At one try every 20 ms this gives up after about five seconds, and the result is
                // then false.
                if (++tries > 250) {
                    poll.stop();
                }
                return;
            }
            // Stopped before driving: drive may process events, and a running timer would then
            // enter it a second time.
            poll.stop();
            driven = true;
            drive(dialog);
            if (dialog->isVisible()) {
                CloseByItsButton(*dialog);
            }
        });
        poll.start(20);
        open();
        // Needed when the action returned without showing a dialog, as the timer would otherwise
        // still be running.
        poll.stop();
        return driven;
    }
    static void SaveShot(QWidget* widget, const char* name) {
        // QStringLiteral accepts only a string literal, so the folder has to be a macro set at
        // build time.
        EXPECT_TRUE(window_pictures::SaveGrab(widget, QStringLiteral(LUMARO_SCREENSHOT_DIR),
                                              QLatin1String(name)));
    }
};
