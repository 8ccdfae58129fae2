// Qt's own dialogs speak Chinese once the program installed Qt's catalogue: the file, print,
// page setup and colour dialogs and the message box show their buttons in Chinese.

#include "QtTranslations.h"
#include "QtTestApplication.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Looks through the button boxes at any depth below the dialog and takes the first that has the
// wanted standard button. Without one the result is an empty string, which equals no row's text,
// so the row fails with a message instead of reading a null button.
QString ButtonText(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QAbstractButton* button = box->button(which)) {
            return button->text();
        }
    }
    return QString();
}

} // namespace

TEST(QtTranslationsTest, QtsDialogsShowTheirButtonsInChinese) {
    QApplication& application = EnsureTestApplication();
    ASSERT_TRUE(InstallQtTranslations(application));
    EXPECT_TRUE(InstallQtTranslations(application)); // a second call keeps the first

    // Outlives the rows, whose print and page setup factories capture it by reference.
    QPrinter printer;
    struct Row {
        const char* name;
        // A factory instead of a finished dialog, so each dialog is built after the translations
        // are installed and lives for one turn of the loop.
        std::function<std::unique_ptr<QDialog>()> make;
        QDialogButtonBox::StandardButton button;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"file dialog",
         []() {
             auto dialog = std::make_unique<QFileDialog>();
             // A native dialog is drawn by the platform and has no QDialogButtonBox for ButtonText
             // to find, so Qt's own widgets are asked for.
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             dialog->setAcceptMode(QFileDialog::AcceptSave);
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         QDialogButtonBox::Cancel, "取消"},
        {"print dialog",
         [&printer]() { return std::unique_ptr<QDialog>(new QPrintDialog(&printer)); },
         QDialogButtonBox::Ok, "打印(&P)"},
        {"page setup dialog",
         [&printer]() { return std::unique_ptr<QDialog>(new QPageSetupDialog(&printer)); },
         QDialogButtonBox::Cancel, "取消"},
        {"colour dialog",
         []() {
             auto dialog = std::make_unique<QColorDialog>();
             dialog->setOption(QColorDialog::DontUseNativeDialog);
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         QDialogButtonBox::Cancel, "取消"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog = row.make();
        dialog->show();
        // Lets pending show and layout events run before the text is read.
        QApplication::processEvents();
        // Compares UTF-8 bytes, and text() includes the shortcut mark: the print button has to
        // read "打印(&P)" with its ampersand, not just "打印".
        EXPECT_EQ(row.text, ButtonText(*dialog, row.button).toStdString());
        dialog->hide();
    }

    QMessageBox box(QMessageBox::Question, QStringLiteral("打印"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    QApplication::processEvents();
    // Yes and No are searched for their character only, so a shortcut mark beside it does not
    // matter; Cancel is compared whole. All three buttons were asked for above, so button() finds
    // each.
    EXPECT_NE(-1, box.button(QMessageBox::Yes)->text().indexOf(QStringLiteral("是")));
    EXPECT_NE(-1, box.button(QMessageBox::No)->text().indexOf(QStringLiteral("否")));
    EXPECT_EQ("取消", box.button(QMessageBox::Cancel)->text().toStdString());
    box.hide();
}
