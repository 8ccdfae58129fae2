// The PDF files the control writes keep their texts as text: for every shipped template,
// pdftotext reads back its fixed Chinese texts and the digits of its values, and pdffonts
// lists only embedded fonts with a Unicode map.

#include "Note.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

// pdftotext leaves the blanks out of spaced titles ("销 售 单") in some layouts.
std::string WithoutBlanks(std::string text) {
    std::string kept;
    for (char ch : text) {
        if (ch != ' ' && ch != '\n' && ch != '\f') {
            kept += ch;
        }
    }
    return kept;
}

} // namespace

TEST(NotePdfTextTest, EveryShippedTemplateWritesReadableTextAndEmbeddedFonts) {
    EnsureTestApplication();
    TempFolder folder;
    const QDir shipped(QStringLiteral(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles"));
    const QStringList files = shipped.entryList({QStringLiteral("*.ndf")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        CNote note;
        ASSERT_EQ(NOTE_LOAD_OK,
                  note.LoadTemplate(CString(shipped.filePath(file).toStdU16String())));
        note.SetRecordCount(1);
        note.SetEntryCount(1, 2);
        QObject::connect(&note, &CNote::OnGetValue,
                         [](const CString&, long, long entry, CString& value, long&) {
                             value = entry < 0 ? u"值7" : u"货9";
                         });
        const std::string pdf = folder.file(file.toStdString() + ".pdf");
        ASSERT_TRUE(note.ExportPdf(CString(pdf)));
        const std::string text = WithoutBlanks(RunCommand("pdftotext '" + pdf + "' - 2>&1"));
        int fixed = 0;
        for (const CNoteObject& object : note.Template().objects) {
            if (object.style.type == NOTE_TYPE_TEXT && !object.text.trimmed().isEmpty()) {
                ++fixed;
                const std::string expected = WithoutBlanks(object.text.toStdString());
                EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
            }
        }
        EXPECT_GT(fixed, 0);
        const bool hasFields =
            text.find("值7") != std::string::npos || text.find("货9") != std::string::npos;
        EXPECT_TRUE(hasFields) << text;

        // name type encoding emb sub uni object ID: past the two heading lines.
        std::istringstream fonts(RunCommand("pdffonts '" + pdf + "' 2>&1"));
        std::string line;
        int listed = 0;
        for (int n = 0; std::getline(fonts, line); ++n) {
            if (n < 2 || line.empty()) {
                continue;
            }
            ++listed;
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string word; fields >> word;) {
                words.push_back(word);
            }
            ASSERT_GE(words.size(), 7u) << line;
            const std::size_t emb = words.size() - 5; // emb sub uni, then object and ID
            EXPECT_EQ("yes", words[emb]) << line;
            EXPECT_EQ("yes", words[emb + 2]) << line;
        }
        EXPECT_GT(listed, 0);
    }
}
