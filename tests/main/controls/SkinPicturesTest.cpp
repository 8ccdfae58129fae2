/*
 * Checks the program's pictures against its sources and its built folder. One test scans the
 * source text for picture paths and asks whether each exists, another loads every file below the
 * picture folder, and the last looks at single pixels of a frame picture and at a radio picture.
 * All of them depend on the fixture first pointing path lookup at the built program, and the first
 * two demand a minimum count so that an empty scan cannot pass.
 */
#include "ControlsTestSupport.h"
#include "SkinImage.h"

#include <QDirIterator>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

// Every "\Skin2\....bmp" (png, jpg) literal of the program's sources, as "/" paths.
std::set<std::string> PicturePathsInCode() {
    // Matches source text, where each backslash of a path is written twice. A path segment stops
    // at a quote or a backslash, so a match cannot run out of its string literal. Group 1 is
    // everything after the folder name, extension included.
    const std::regex literal(
        R"re(\\\\[Ss][Kk][Ii][Nn]2((\\\\[^"\\]+)+\.(bmp|BMP|png|PNG|Png|jpg|JPG)))re");
    std::set<std::string> paths;
    for (const char* folder : {"main", "platform"}) {
        const std::filesystem::path root = std::filesystem::path(LUMARO_SOURCE_DIR) / folder;
        // The directory iterator would throw on a folder that does not exist.
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ending = entry.path().extension().string();
            if (!entry.is_regular_file() || (ending != ".cpp" && ending != ".h")) {
                continue;
            }
            std::ifstream in(entry.path());
            // Kept in a named string because the regex iterators point into it during the whole
            // loop.
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            for (auto match = std::sregex_iterator(text.begin(), text.end(), literal);
                 match != std::sregex_iterator(); ++match) {
                // The folder name is put back in one fixed spelling, while the rest keeps its case
                // as written. With \\a\\b.bmp in group 1 the stored path becomes Skin2/a/b.bmp.
                std::string path = "Skin2" + (*match)[1].str();
                std::string plain;
                for (size_t i = 0; i < path.size(); ++i) {
                    if (path[i] == '\\') {
                        plain += '/';
                        ++i; // the escape's second backslash
                    } else {
                        plain += path[i];
                    }
                }
                paths.insert(plain);
            }
        }
    }
    return paths;
}

class SkinPicturesTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // program folder.
        ASSERT_FALSE(BuiltProgramFolder().empty()) << "LUMARO_TEST_BIN_DIR is not set";
        SetProgramFolder(CString(BuiltProgramFolder()));
    }
};

TEST_F(SkinPicturesTest, EveryPicturePathOfTheCodeExists) {
    std::set<std::string> paths = PicturePathsInCode();
    // Built from a number at run time.
    for (int i = 1; i <= 6; ++i) {
        // These begin with a small letter and scanned paths with a capital, so the six never merge
        // with scanned ones; a total of 20 therefore needs at least 14 from the scan.
        paths.insert("skin2/radio_png/" + std::to_string(i) + ".PNG");
    }
    // The scan must see the controls' own pictures.
    ASSERT_GE(paths.size(), 20u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(PathFileExists(CString(path))) << ResolveProgramPath(CString(path));
    }
}

TEST_F(SkinPicturesTest, EveryGeneratedPictureLoadsAsASkinImage) {
    int count = 0;
    // The folder name is appended without a separator, so BuiltProgramFolder() has to end with
    // one.
    QDirIterator it(QString::fromStdString(BuiltProgramFolder() + "Skin2"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        CSkinImage image;
        image.Load(CString(file.toStdString()));
        // Fatal, so the loop stops at the first file that gives no bitmap; the trace names that
        // file.
        ASSERT_NE(image.GetHBitmap(), nullptr);
        EXPECT_GT(image.GetWidth(), 0);
        ++count;
    }
    EXPECT_GE(count, 200);
}

TEST_F(SkinPicturesTest, FramePicturesCarryTheKeyWhereTheControlsCutAndBlend) {
    CSkinImage window;
    window.Load(CString(BuiltProgramFolder()) + u"\\skin2\\standard\\windowbk.bmp");
    const QImage* bitmap = window.GetHBitmap();
    ASSERT_NE(bitmap, nullptr);
    // Rounded corners: the key outside, the frame inside.
    EXPECT_EQ(Rgb(*bitmap, 0, 0), 0xFF00FFu);
    EXPECT_EQ(Rgb(*bitmap, bitmap->width() - 1, bitmap->height() - 1), 0xFF00FFu);
    EXPECT_NE(Rgb(*bitmap, 6, 0), 0xFF00FFu);
    EXPECT_NE(Rgb(*bitmap, bitmap->width() / 2, bitmap->height() / 2), 0xFF00FFu);

    // Radio pictures keep their alpha; their corners are transparent.
    CSkinImage radio;
    radio.Load(CString(BuiltProgramFolder()) + u"\\skin2\\radio_png\\6.PNG");
    EXPECT_TRUE(radio.HasPicture());
    EXPECT_EQ(radio.GetWidth(), 13);
}

} // namespace
