#pragma once

// The overlay print of a template: the picture of the pre-printed form (a scan of it) that
// the designer shows under the objects, and where it lies on the page. OK refuses a file
// that is no picture; "清除套打底图" takes the overlay away.

#include "NoteTemplate.h"

#include <QDialog>
#include <QSizeF>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class CNoteOverlayDialog : public QDialog {
    Q_OBJECT

public:
    // A new overlay covers the printable area.
    CNoteOverlayDialog(const CNoteOverlay& overlay, QSizeF printableMm, QWidget* parent = nullptr);

    CNoteOverlay Result() const { return m_result; }

    static constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;
    // PNG bytes of the picture file; empty when it is missing, too large or no picture.
    static QByteArray ReadPicture(const QString& path);

private:
    void Browse();
    void Accept();

    CNoteOverlay m_result;
    QLineEdit* m_path = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QCheckBox* m_clear = nullptr;
    QLabel* m_error = nullptr;
};
