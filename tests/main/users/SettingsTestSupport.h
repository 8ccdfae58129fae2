#pragma once

// The settings pages over a real account set (UserPagesTest): readers of the stored
// settings, AWMain.ini and the autostart entry, and a trigger that makes every write of
// SystemInfo fail as a full disk would.

#include "Profile.h"
#include "ScriptedMsgBox.h"
#include "UserPagesTestSupport.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SettingsPagesTest : public UserPagesTest {
protected:
    std::string SystemInfo(const char16_t* column) {
        CSysBLL sysBll;
        return sysBll.GetSystemInfo(m_context.m_db, column).ToUtf8();
    }
    std::string Setting(const char16_t* key) {
        CSysBLL sysBll;
        return sysBll.GetSysSettingForCString(m_context.m_db, key, u"<none>").ToUtf8();
    }
    std::string Ini(const char16_t* key) {
        return GetPrivateProfileString(u"SYSCONFIG", key, u"<none>", u"\\AWMain.ini").ToUtf8();
    }
    std::filesystem::path AutoStartFile() {
        return std::filesystem::path(m_folder.file("config")) / "autostart" / "LumaroMain.desktop";
    }
    std::string AutoStartText() {
        std::ifstream in(AutoStartFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void FailSystemInfoWrites() {
        m_context.m_db.execDML(u"create trigger fail_info before update on SystemInfo begin "
                               u"select raise(abort, 'disk I/O error'); end;");
    }
    // The texts of the message boxes asked for.
    static std::vector<std::string> Texts(const CScriptedMsgBox& boxes) {
        std::vector<std::string> texts;
        for (const MsgBoxRequest& call : boxes.Calls()) {
            texts.push_back(call.text.ToUtf8());
        }
        return texts;
    }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    }
};
