#pragma once
// What the user sees of a window in a test: the screen itself on a real X server, the
// widget's own drawing offscreen; saved into the build's screenshot folder.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QTest>
#include <QWidget>

namespace window_pictures {

inline bool OnRealScreen() {
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

inline QImage Shown(QWidget& widget) {
    if (OnRealScreen()) {
        QTest::qWait(300); // the server draws after the window manager maps the window
        return QGuiApplication::primaryScreen()->grabWindow(widget.winId()).toImage();
    }
    return widget.grab().toImage();
}

// Saves as <folder>/<name>.png, with "-x11" before the extension on a real X server.
inline void Save(const QImage& image, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString suffix = OnRealScreen() ? QStringLiteral("-x11") : QString();
    image.save(folder + QStringLiteral("/") + name + suffix + QStringLiteral(".png"));
}

// Saves the widget's own drawing as <folder>/<file>, with LUMARO_SCREENSHOT_SUFFIX (the X11
// run's) before ".png". True when written.
inline bool SaveGrab(QWidget* widget, const QString& folder, QString file) {
    QDir().mkpath(folder);
    const QByteArray suffix = qgetenv("LUMARO_SCREENSHOT_SUFFIX");
    if (!suffix.isEmpty()) {
        file.replace(QStringLiteral(".png"), QString::fromUtf8(suffix) + QStringLiteral(".png"));
    }
    return widget->grab().toImage().save(folder + QStringLiteral("/") + file);
}

// How many colours a sample of every third pixel holds: a blank picture has one or two.
inline int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

// The share of nearly black pixels: a window the server never drew is mostly black.
inline double DarkShare(const QImage& image) {
    int dark = 0;
    int all = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            ++all;
            dark += qGray(image.pixel(x, y)) < 40 ? 1 : 0;
        }
    }
    return all == 0 ? 1.0 : static_cast<double>(dark) / all;
}

} // namespace window_pictures
