#pragma once

// A program folder with a fresh account set open in it, the skin pictures of the build
// copied in, and the user's configuration folder (the secret key) inside it too.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "ProgramFolder.h"
#include "SkinImageCache.h"
#include "SkinnedTestSupport.h"
#include "SysBLL.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class LoginAccountSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LUMARO_HOME", m_folder.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
        SetProgramFolder(CString(m_folder.str()));
        CopyBuiltSkinPictures(m_folder.path());
        CSkinImageCache::ReleaseInstance();
        CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
    }
    void TearDown() override {
        CSkinImageCache::ReleaseInstance();
        m_db.close();
        m_dbWeb.close();
    }

    CString Setting(const char16_t* key) {
        CSysBLL sysBll;
        return sysBll.GetSysSettingForCString(m_db, key, u"<none>");
    }

    TempFolder m_folder;
    CppSQLite3DB m_db;
    CppSQLite3DB m_dbWeb;
};
