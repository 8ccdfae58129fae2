#pragma once

// Points the program folder at a fresh temporary folder for one test.

#include "ProgramFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LUMARO_HOME", m_folder.path().c_str(), 1);
        SetProgramFolder(CString(m_folder.str()));
    }

    TempFolder m_folder;
};
