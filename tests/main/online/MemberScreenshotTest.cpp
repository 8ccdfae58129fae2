// The member dialog (both views) and the question dialog (both views) as the user sees
// them, saved into the build's screenshot folder; once more on a real X server.

#include "MemberPortalTestSupport.h"
#include "QuestionDlg.h"
#include "ScriptedMsgBox.h"
#include "SkinLabel.h"
#include "WindowPictures.h"

#include <QPlainTextEdit>

namespace {

// Returns void because ASSERT_FALSE needs that. A failed assertion leaves only this helper, and
// the calling test goes on.
void SaveShot(QWidget& window, const char* name) {
    window.repaint();
    // Lets pending events run for 50 ms, so that outstanding paints are done before the picture is
    // taken.
    QTest::qWait(50);
    const QImage shot = window_pictures::Shown(window);
    ASSERT_FALSE(shot.isNull()) << name;
    QString file = QLatin1String(name);
    // Without the variable this is empty and the file is called name.png. A suffix keeps the
    // pictures of a second run apart.
    const QByteArray suffix = qgetenv("LUMARO_SCREENSHOT_SUFFIX");
    // QImage::save() does not create folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + file +
                          QString::fromUtf8(suffix) + QStringLiteral(".png")));
    // Together with the count of colours this catches a picture that was saved but shows a black
    // or blank window.
    EXPECT_LT(window_pictures::DarkShare(shot), 0.1) << name;
    EXPECT_GT(window_pictures::Colours(shot), 8) << name;
}

// Every visible child lies inside the window and, unless told otherwise, no two visible
// children overlap.
void ExpectNothingClipped(QWidget& window, bool apart = true) {
    const QRect client = window.rect();
    std::vector<QRect> boxes;
    // Direct children only, since geometry() is relative to the parent and deeper widgets could
    // not be compared with the window's rectangle.
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own has screen coordinates and may rightly lie outside.
        if (!child->isVisible() || child->isWindow()) {
            continue;
        }
        EXPECT_TRUE(client.contains(child->geometry()))
            << child->metaObject()->className() << " " << child->objectName().toStdString();
        for (const QRect& other : boxes) {
            // Compares with the earlier children only, which tests each pair once.
            EXPECT_FALSE(apart && other.intersects(child->geometry()))
                << child->metaObject()->className();
        }
        boxes.push_back(child->geometry());
    }
}

} // namespace

class MemberScreenshotTest : public MemberPortalTest {};

TEST_F(MemberScreenshotTest, BothMemberDialogsInBothViews) {
    ASSERT_TRUE(LogIn());
    Reply("checkUserName", PortalReply("0"));
    Reply("checkEmail", PortalReply("2"));
    CScriptedMsgBox box;
    RunFromMenu([&](CMemberRegDlg& dialog) {
        Type(dialog.AccountBox(), QStringLiteral("shop2024"));
        Leave(dialog.AccountBox());
        Type(dialog.PasswordBox(), QStringLiteral("secret"));
        Leave(dialog.PasswordBox());
        Type(dialog.ConfirmBox(), QStringLiteral("secret"));
        Leave(dialog.ConfirmBox());
        Type(dialog.EmailBox(), QStringLiteral("owner@shop.cn"));
        Leave(dialog.EmailBox());
        ExpectNothingClipped(dialog);
        SaveShot(dialog, "member_registration");
        Click(dialog.OldMemberRadio());
        Type(dialog.LoginAccountBox(), QStringLiteral("shopowner"));
        ExpectNothingClipped(dialog);
        SaveShot(dialog, "member_login");
    });

    // Has to exist before the click below, which returns only when the question dialog is closed.
    ModalDriver<CQuestionDlg> question([&](CQuestionDlg& dialog) {
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(QSize(CQuestionDlg::Width, CQuestionDlg::Height), dialog.size());
        Type(dialog.TitleBox(), QStringLiteral("小票打印不出来"));
        dialog.ContentBox()->setPlainText(
            QStringLiteral("昨天开始销售单的小票打印不出来，打印机显示正常，请问怎么办？"));
        ExpectNothingClipped(dialog);
        SaveShot(dialog, "question_form");
        // Sets the posted state by hand, so the second view can be pictured without sending a
        // question.
        dialog.m_bPosted = 1;
        dialog.ShowPostedView();
        // The link's place overlaps the end of the line before it, which its text ends short of.
        ExpectNothingClipped(dialog, false);
        SaveShot(dialog, "question_posted");
        // Ends the modal dialog; otherwise the click that opened it would not return.
        Click(dialog.CancelButton());
    });
    Click(m_dialog->m_btnQuestion);
    EXPECT_TRUE(question.Seen());
}
