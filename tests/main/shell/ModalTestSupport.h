#pragma once

// Drives a modal dialog that the code under test runs itself: while the test's next step
// blocks in the dialog's loop, a timer looks for the dialog and hands it over.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// From its making to its end: as soon as a modal dialog of type T is up and takes input,
// drive gets it (once); drive must end it. After 10 s without one the test fails and the modal
// dialog that is up is rejected, so that nothing hangs.
template <typename T> class ModalDriver {
public:
    explicit ModalDriver(std::function<void(T&)> drive) : m_drive(std::move(drive)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Poll(); });
        m_timer.start();
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Seen() const { return m_bSeen; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* dialog = qobject_cast<T*>(modal)) {
            if (!dialog->isEnabled()) {
                return; // busy with a request: driven once it takes input again
            }
            m_timer.stop();
            m_bSeen = true;
            m_drive(*dialog);
            return;
        }
        if (++m_nTries > 1000) {
            m_timer.stop();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " came up";
            if (auto* other = qobject_cast<QDialog*>(modal)) {
                // Any kind of window, and the test failed already: no one button closes all.
                other->reject();
            }
        }
    }

    std::function<void(T&)> m_drive;
    QTimer m_timer;
    int m_nTries = 0;
    bool m_bSeen = false;
};
