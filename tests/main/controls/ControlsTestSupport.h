#pragma once

// Shared by the control tests: one QApplication with the font alias, a temporary program
// folder per test with a fresh picture cache, and pictures written for the test.

#include "ProgramFolder.h"
#include "SkinImageCache.h"
#include "SkinnedTestSupport.h"
#include "TempFolder.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSkinnedTestApplication(); }

    void SetUp() override {
        setenv("LUMARO_HOME", m_folder.path().c_str(), 1);
        SetProgramFolder(CString(m_folder.str()));
        CSkinImageCache::ReleaseInstance();
    }
    void TearDown() override { CSkinImageCache::ReleaseInstance(); }

    // Writes a picture below the program folder; relative uses "/" separators.
    void WriteImage(const std::string& relative, const QImage& image, const char* format) {
        const QString file = QString::fromStdString(m_folder.file(relative));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(image.save(file, format)) << relative;
    }
    void WriteSolid(const std::string& relative, QRgb colour, int width = 40, int height = 20) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        WriteImage(relative, image,
                   QFileInfo(QString::fromStdString(relative)).suffix() == "png" ? "PNG" : "BMP");
    }
    // Full path as the controls take it: program folder without separator + "\..." path.
    CString FullPath(const char16_t* skinPath) const {
        return CString(m_folder.path().string()) + skinPath;
    }

    TempFolder m_folder;
};

inline QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
