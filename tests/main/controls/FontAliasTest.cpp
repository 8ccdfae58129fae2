#include "ControlsTestSupport.h"

#include <QFontInfo>

namespace {

// 宋体 resolves to the Song face we ship an alias for; the name stays as the code gives it.
TEST(FontAliasTest, SongNameResolvesToUMing) {
    ASSERT_FALSE(BuiltProgramFolder().empty());
    ASSERT_TRUE(InstallFontAlias(CString(BuiltProgramFolder() + "fonts/fonts.conf")));
    EnsureTestApplication();
    const QFont font = SkinFont(12, 400);
    EXPECT_EQ(font.family(), QStringLiteral("宋体"));
    EXPECT_EQ(font.pixelSize(), 12);
    const QString resolved = QFontInfo(font).family();
    EXPECT_TRUE(resolved.contains("UMing") || resolved.contains("WenQuanYi"))
        << resolved.toStdString();
    EXPECT_TRUE(QFontInfo(SkinFont(12, 700)).bold());

    // Too late once Qt runs; a missing file is refused too.
    EXPECT_FALSE(InstallFontAlias(CString(BuiltProgramFolder() + "fonts/fonts.conf")));
}

TEST(FontAliasTest, MissingConfigIsReported) {
    EnsureTestApplication();
    EXPECT_FALSE(InstallFontAlias(CString("/nonexistent/fonts.conf")));
}

} // namespace
