#pragma once

// Answers Qt's print dialogs through their own controls while they are open: for each
// dialog the next queued answer types the PDF file's path into the dialog's file field and
// presses its print button, or presses cancel. Records what each dialog offered first.

#include "DialogButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

class CPrintDialogDriver {
public:
    struct Seen {
        QString firstChoice;   // the printer list's first entry
        QString currentChoice; // the entry chosen when the dialog opened
        QString proposedFile;  // the file field as the dialog opened
        QString title;
    };

    CPrintDialogDriver() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Poll(); });
        m_timer.start();
    }

    // The next dialog prints into this file.
    void PrintTo(const std::string& path) { m_answers.push_back(path); }
    // The next dialog is cancelled.
    void Cancel() { m_answers.push_back(std::string()); }

    const std::vector<Seen>& Dialogs() const { return m_seen; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == m_last || !dialog->isVisible()) {
            return;
        }
        m_last = dialog;
        Seen seen;
        seen.title = dialog->windowTitle();
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers != nullptr && printers->count() > 0) {
            seen.firstChoice = printers->itemText(0);
            seen.currentChoice = printers->currentText();
        }
        if (file != nullptr) {
            seen.proposedFile = file->text();
        }
        m_seen.push_back(seen);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const std::string answer = m_answers.empty() ? std::string() : m_answers.front();
        if (!m_answers.empty()) {
            m_answers.pop_front();
        }
        // Without the buttons looked for, Escape cancels: the print then fails the test.
        if (buttons == nullptr) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        if (answer.empty() || file == nullptr) {
            if (!PressButton(buttons->button(QDialogButtonBox::Cancel))) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
            return;
        }
        file->setFocus();
        QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(file, Qt::Key_Delete);
        QTest::keyClicks(file, QString::fromStdString(answer));
        if (!PressButton(buttons->button(QDialogButtonBox::Ok))) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    }

    QTimer m_timer;
    QPointer<QPrintDialog> m_last;
    std::deque<std::string> m_answers;
    std::vector<Seen> m_seen;
};
