/*
 * Puts the page under test on a freshly opened account set and captures what the page shows or
 * sends. SetUp opens the two connections in m_context, builds the page on them and routes the
 * folder picker to m_pickedFolder. A test then fills a field, queues message box answers and
 * starts the page's handler. Afterwards it compares dumps, folder listings, ini values and the
 * recorded boxes, tips and commands. TearDown must run the steps back, because the picker hook
 * holds a pointer to the fixture.
 */
#pragma once

// The local backup page on a real account set in a temporary program folder, with the
// message box, the balloon and the folder and file pickers answered by the test, and a
// stand-in main window that records the commands it is sent.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "DataBackupDlg.h"
#include "DatabaseDump.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtTestApplication.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "TempFolder.h"
#include "UtilUiHooks.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Records the WM_COMMAND ids it receives.
class CommandRecorder : public CMessageObject {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) override {
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
        }
        return 0;
    }
    std::vector<WPARAM> commands;
};

class BackupPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The last argument replaces the value set by an earlier test in the same process, since
        // each test has its own folder.
        setenv("LUMARO_HOME", m_home.path().c_str(), 1);
        SetProgramFolder(CString(m_home.str()));
        // Only this helper object is local: the connections it opens belong to m_context and stay
        // open for the test body.
        CAccountSetDB accountSet(m_context.m_db, m_context.m_dbWeb, CString(m_home.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        m_page = std::make_unique<CDataBackupDlg>(m_context, &m_mainWindow);
        m_page->show();
        // The hook reads m_pickedFolder when it is called, so a test may change the answer between
        // two picks.
        m_previousFolderHook = SetFolderPickerHook([this](const FolderPickRequest& request) {
            m_folderTitles.push_back(request.title);
            return m_pickedFolder;
        });
    }
    void TearDown() override {
        SetFolderPickerHook(std::move(m_previousFolderHook));
        // The page works on m_context, so it goes before the connections are closed.
        m_page.reset();
        m_context.m_db.close();
        m_context.m_dbWeb.close();
    }

    static CString Text(const std::string& utf8) { return CString::FromUtf8(utf8); }
    static std::string Utf8(const QLineEdit* edit) { return edit->text().toStdString(); }

    void SetBackupField(const std::string& path) {
        m_page->BackupEdit()->setText(QString::fromStdString(path));
    }
    void SetRestoreField(const std::string& path) {
        m_page->RestoreEdit()->setText(QString::fromStdString(path));
    }

    CString Ini(const char16_t* section, const char16_t* key) {
        return GetPrivateProfileString(section, key, u"<none>", u"\\AWMain.ini");
    }

    // The last balloon asked for; "" when none.
    std::string LastTip() const {
        return m_tips.Tips().empty() ? std::string() : m_tips.Tips().back().text.ToUtf8();
    }

    static std::string Dump(CppSQLite3DB& db) { return DumpDatabase(db); }
    static std::string DumpFile(const std::string& path) { return DumpDatabaseFile(path); }

    // Files of a folder, by name.
    static std::vector<std::string> Files(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order; sorted names can be compared with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_home;
    TempFolder m_target;
    CPageContext m_context;
    CommandRecorder m_mainWindow;
    std::unique_ptr<CDataBackupDlg> m_page;
    CTipRecorder m_tips;
    CScriptedMsgBox m_boxes;
    CString m_pickedFolder;
    std::vector<CString> m_folderTitles;
    FolderPickerHook m_previousFolderHook;
};
