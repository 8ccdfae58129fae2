#pragma once

// The one QApplication of a benchmark program: offscreen unless QT_QPA_PLATFORM names a
// platform. Never destroyed: a static one would go after Qt's own objects at exit and crash.

#include <QApplication>

#include <cstdlib>

inline QApplication& BenchApplication() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *running;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "lumaro-bench";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}
