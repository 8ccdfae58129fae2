#pragma once

// The user pages over a real account set: a page context with the account set and the
// usage store open in a program folder of its own, the administrator 老板 logged in, the
// skin pictures of the build, and a plain parent window that records the messages the
// pages post to it. Helpers click grid cells and answer the modal dialogs a click opens.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "DialogButtons.h"
#include "MessageBox.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "ScriptedMsgBox.h"
#include "SkinImageCache.h"
#include "SkinnedTestSupport.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "TempFolder.h"
#include "WindowMessage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The settings centre stand-in: keeps every numbered message it receives.
class MessageRecorder : public CMessageWindow<QWidget> {
public:
    struct Message {
        UINT number;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
};

// Plain message boxes (MessageBox) of the pages: recorded, answered with OK.
class PlainBoxRecorder {
public:
    struct Box {
        CString text;
        CString caption;
    };
    PlainBoxRecorder() {
        m_previous = SetMessageBoxHook([this](const CString& text, const CString& caption, UINT) {
            boxes.push_back({text, caption});
            return IDOK;
        });
    }
    ~PlainBoxRecorder() { SetMessageBoxHook(std::move(m_previous)); }
    PlainBoxRecorder(const PlainBoxRecorder&) = delete;
    PlainBoxRecorder& operator=(const PlainBoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    MessageBoxHook m_previous;
};

class UserPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSkinnedTestApplication(); }

    void SetUp() override {
        setenv("LUMARO_HOME", m_folder.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
        SetProgramFolder(CString(m_folder.str()));
        CopyBuiltSkinPictures(m_folder.path());
        CSkinImageCache::ReleaseInstance();
        CAccountSetDB accountSet(m_context.m_db, m_context.m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        LogInAs(1);
        m_host = std::make_unique<MessageRecorder>();
        m_host->resize(760, 460);
    }

    void TearDown() override {
        m_host.reset();
        CSkinImageCache::ReleaseInstance();
        m_context.m_db.close();
        m_context.m_dbWeb.close();
    }

    // The logged-in user of the context, as the login sets it.
    void LogInAs(int id) {
        CSysBLL sysBll;
        m_context.m_strUserID.Format(u"%d", id);
        m_context.m_strUserName = sysBll.GetUserNameByID(m_context.m_db, id);
        m_context.m_bIsAdmin =
            m_context.m_db.execScalar(u"select IsAdmin from \"User\" where ID=?", id) == 1;
    }

    // A new operator without password; its ID.
    int AddOperator(const CString& name, const CString& password = CString()) {
        CSysBLL sysBll;
        EXPECT_EQ(1, sysBll.AddUser(m_context.m_db, name, password, u"", u"", u""));
        return m_context.m_db.execScalar(u"select ID from \"User\" where UserName=?", name);
    }

    void Disable(const CString& name) {
        m_context.m_db.execDML(u"update \"User\" set IsDisable=1 where UserName=?", name);
    }

    // The user names of table User in ID order, with "-" after a disabled one.
    std::vector<std::string> StoredUsers() {
        std::vector<std::string> names;
        CppSQLite3Query query =
            m_context.m_db.execQuery(u"select UserName, IsDisable from \"User\" order by ID");
        for (; !query.eof(); query.nextRow()) {
            std::string name = CString(query.getStringField(0)).ToUtf8();
            if (query.getIntField(1, 0) == 1) {
                name += "-";
            }
            names.push_back(name);
        }
        return names;
    }

    // A sale bill entered by the user.
    void AddSaleBillBy(const CString& name) {
        m_context.m_db.execDML(
            u"insert into SaleBills (BillCode, UserName) values ('XS2024010001', ?)", name);
    }

    // Whether the user of that ID holds the code, asked as every page asks.
    bool Holds(const CString& userID, const CString& code) {
        const CString id = m_context.m_strUserID;
        const BYTE admin = m_context.m_bIsAdmin;
        m_context.m_strUserID = userID;
        m_context.m_bIsAdmin = 0;
        const bool granted = m_context.CheckRight(code);
        m_context.m_strUserID = id;
        m_context.m_bIsAdmin = admin;
        return granted;
    }

    CString StoredDocument(const CString& userID) {
        CSysBLL sysBll;
        return sysBll.GetXmlFromDataBase(m_context.m_db, userID);
    }

    // Types the text key by key, Chinese characters too (QTest::keyClicks knows ASCII only).
    static void TypeText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    static QWidget* Viewport(CSpreadGrid* grid) {
        return grid->findChild<QAbstractItemView*>()->viewport();
    }

    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        QWidget* viewport = Viewport(grid);
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    }

    // Runs the action, which must open a modal dialog of type T; drive works on it while
    // it runs and must end it. False when no such dialog came up.
    template <typename T>
    static bool WithModal(const std::function<void()>& action,
                          const std::function<void(T&)>& drive) {
        bool seen = false;
        QTimer::singleShot(0, [&]() {
            if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                seen = true;
                drive(*dialog);
                if (dialog->isVisible()) {
                    CloseByItsButton(*dialog);
                }
            }
        });
        action();
        QCoreApplication::processEvents();
        return seen;
    }

    static void SaveScreenshot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }

    TempFolder m_folder;
    CPageContext m_context;
    std::unique_ptr<MessageRecorder> m_host;
};
