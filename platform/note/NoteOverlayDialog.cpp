/*
 * Lets the user pick the picture shown beneath a template and set its place and size in
 * millimetres. The constructor takes over the present overlay, Browse only fills in the path, and
 * the file is first read when OK runs Accept. Accept works on a copy and stores it in m_result
 * just before closing, so a refused file or a cancelled dialog leaves the overlay as it was given.
 */
#include "NoteOverlayDialog.h"

#include "NoteDesign.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Upper limit of all four boxes and, negated, the lower limit of left and top, so the picture may
// start outside the printable area.
constexpr double kLargestMm = 2000.0;

// Creates a millimetre box with one decimal; parent owns it. The range must be set before the
// value: a new spin box ends at 99.99 and would cut a width of 210 down to that.
QDoubleSpinBox* Number(QWidget* parent, const char* name, double value, double low) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(1);
    box->setRange(low, kLargestMm);
    box->setValue(value);
    return box;
}

} // namespace

CNoteOverlayDialog::CNoteOverlayDialog(const CNoteOverlay& overlay, QSizeF printableMm,
                                       QWidget* parent)
    : QDialog(parent), m_result(overlay) {
    setWindowTitle(QStringLiteral("套打设置"));
    // A new overlay starts at the origin with the full printable size; an existing one keeps its
    // own rectangle.
    const QRectF rect = overlay.IsEmpty() ? QRectF(QPointF(0, 0), printableMm) : overlay.rectMm;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setPlaceholderText(overlay.IsEmpty() ? QStringLiteral("请选择套打底图")
                                                 : QStringLiteral("保留当前底图"));
    auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QPushButton::clicked, this, &CNoteOverlayDialog::Browse);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    m_left = Number(this, "left", rect.x(), -kLargestMm);
    m_top = Number(this, "top", rect.y(), -kLargestMm);
    // Width and height have a positive lower limit instead of a negative one, as a size cannot be
    // mirrored the way a position can be shifted.
    m_width = Number(this, "width", rect.width(), NOTE_MIN_SIZE_MM);
    m_height = Number(this, "height", rect.height(), NOTE_MIN_SIZE_MM);
    m_clear = new QCheckBox(QStringLiteral("清除套打底图"), this);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_clear->setEnabled(!overlay.IsEmpty());
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setStyleSheet(QStringLiteral("color: #C00000;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("底图文件："), pathRow);
    form->addRow(QStringLiteral("左边（毫米）："), m_left);
    form->addRow(QStringLiteral("上边（毫米）："), m_top);
    form->addRow(QStringLiteral("宽度（毫米）："), m_width);
    form->addRow(QStringLiteral("高度（毫米）："), m_height);
    form->addRow(m_clear);
    form->addRow(new QLabel(QStringLiteral("底图只在设计时显示，不会打印。"), this));
    form->addRow(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // OK goes through the dialog's own Accept, which may refuse and keep the dialog open; Cancel
    // closes at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNoteOverlayDialog::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
}

// Loads a picture and encodes it again as PNG, so the template holds a single format whatever the
// file was. Each failure, from opening to encoding, gives an empty array, which Accept reports
// with one message.
QByteArray CNoteOverlayDialog::ReadPicture(const QString& path) {
    QFile input(path);
    // The size is checked before anything is read, so a huge file is not loaded into memory. A
    // file of exactly the limit passes, and the limit applies to the file, not to the PNG made
    // from it.
    if (!input.open(QIODevice::ReadOnly) || input.size() > kMaxPictureBytes) {
        return QByteArray();
    }
    QBuffer buffer;
    buffer.setData(input.readAll());
    // The content decides what it is; a file that reads as no picture is refused.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return QByteArray();
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    return image.save(&out, "PNG") ? png : QByteArray();
}

void CNoteOverlayDialog::Browse() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("请选择套打底图"), m_path->text(),
                                     QStringLiteral("图片文件(*.bmp *.jpg *.jpeg *.png)"));
    // A cancelled file dialog returns an empty path, and the one already entered stays.
    if (!path.isEmpty()) {
        m_path->setText(path);
    }
}

void CNoteOverlayDialog::Accept() {
    CNoteOverlay result = m_result;
    // Clearing wins over everything else: a path that was also entered is not read, so even an
    // unusable one cannot block it.
    if (m_clear->isChecked()) {
        m_result = CNoteOverlay();
        accept();
        return;
    }
    const QString path = m_path->text().trimmed();
    // An empty path means that the present picture stays, so that its position alone can be
    // changed.
    if (!path.isEmpty()) {
        result.picture = ReadPicture(path);
        if (result.picture.isEmpty()) {
            m_error->setText(QStringLiteral("不是可用的图片文件，请重新选择！"));
            m_path->setFocus();
            return;
        }
    }
    // Reached without a picture only when no path was given and there was no overlay before.
    if (result.IsEmpty()) {
        m_error->setText(QStringLiteral("请选择套打底图！"));
        m_path->setFocus();
        return;
    }
    result.rectMm = QRectF(RoundNoteMm(m_left->value()), RoundNoteMm(m_top->value()),
                           RoundNoteMm(m_width->value()), RoundNoteMm(m_height->value()));
    m_result = result;
    accept();
}
