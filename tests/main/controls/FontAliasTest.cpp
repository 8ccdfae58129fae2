#include "ControlsTestSupport.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace {

// The faces that draw the text in the font, in the order of the runs.
QStringList FacesOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        faces << run.rawFont().familyName();
    }
    return faces;
}

// 宋体 resolves to the Song face we ship an alias for, with a crisp sans face for Latin
// letters and digits; the name stays as the code gives it.
TEST(FontAliasTest, SongNameResolvesToUMing) {
    ASSERT_FALSE(BuiltProgramFolder().empty());
    ASSERT_TRUE(InstallFontAlias(CString(BuiltProgramFolder() + "fonts/fonts.conf")));
    EnsureTestApplication();
    const QFont font = SkinFont(12, 400);
    EXPECT_EQ(font.family(), QStringLiteral("宋体"));
    EXPECT_EQ(font.pixelSize(), 12);
    const QString resolved = QFontInfo(font).family();
    EXPECT_TRUE(resolved.contains("Liberation Sans") || resolved.contains("DejaVu Sans"))
        << resolved.toStdString();
    const struct {
        const char* text;
        const char* faces; // the faces that may draw it
    } cases[] = {{"Lumaro 2026", "Liberation Sans|DejaVu Sans"},
                 {"1234.50", "Liberation Sans|DejaVu Sans"},
                 {"销售单", "UMing|WenQuanYi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList faces = FacesOf(QString::fromUtf8(c.text), font);
        ASSERT_EQ(faces.size(), 1) << faces.join(',').toStdString();
        bool known = false;
        for (const QString& face : QString::fromUtf8(c.faces).split('|')) {
            known = known || faces.first().contains(face);
        }
        EXPECT_TRUE(known) << faces.first().toStdString();
    }
    // Mixed text: digits from the sans face, Chinese from the Song face.
    EXPECT_EQ(FacesOf(QStringLiteral("货品12"), font).size(), 2);
    EXPECT_TRUE(QFontInfo(SkinFont(12, 700)).bold());

    // Too late once Qt runs; a missing file is refused too.
    EXPECT_FALSE(InstallFontAlias(CString(BuiltProgramFolder() + "fonts/fonts.conf")));
}

TEST(FontAliasTest, MissingConfigIsReported) {
    EnsureTestApplication();
    EXPECT_FALSE(InstallFontAlias(CString("/nonexistent/fonts.conf")));
}

} // namespace
