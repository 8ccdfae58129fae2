#pragma once

// The one QApplication of a widget test binary, made on first use and kept to the end.

#include <QApplication>

inline QApplication& EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "lumaro-test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        // Deliberately kept for the life of the process: widgets of static fixtures may
        // outlive any scope we could give it.
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
