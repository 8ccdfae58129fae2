/*
 * Draws laid-out items, whose places are in millimetres, with a QPainter at a given number of
 * device pixels a millimetre. One page routine serves both paged devices and images, which differ
 * in scale and offset. Each item is first turned into a device rectangle, and its kind then
 * decides how that rectangle is drawn.
 */
#include "NotePainter.h"

#include "ColorRef.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// Texts keep this far from the lines beside them.
constexpr double kTextPaddingMm = 0.8;

// The offset is added before scaling and moves the corner alone: x 10 with offset 5 at 4 dots a
// millimetre gives 60, while a width of 10 gives 40.
QRectF ToDevice(const QRectF& mm, double dotsPerMm, const QPointF& offsetMm) {
    return QRectF((mm.x() + offsetMm.x()) * dotsPerMm, (mm.y() + offsetMm.y()) * dotsPerMm,
                  mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

int Alignment(CNoteAlign align) {
    switch (align) {
    case CNoteAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CNoteAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CNoteAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A point is 1/72 inch, so 10 points at 600 dpi (about 23.62 dots a millimetre) come to 83.3 and
// round to 83 pixels. The minimum of 1 is there because Qt refuses a pixel size of zero.
QFont DeviceFont(const CNoteFont& font, double dotsPerMm) {
    QFont result(font.family);
    // Sized in device pixels, so that every device draws the same millimetres.
    const double pixels = font.pointSize / kPointsPerInch * kMmPerInch * dotsPerMm;
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    result.setBold(font.bold);
    return result;
}

// Thin lines are held at one device pixel: 0.1 mm at 96 dpi would be 0.38 pixels wide and becomes
// 1.
QPen DevicePen(COLORREF color, double widthMm, double dotsPerMm) {
    QPen pen(ToQColor(color));
    pen.setWidthF(std::max(1.0, widthMm * dotsPerMm));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

void PaintNotePage(QPainter& painter, const CNotePage& page, double dotsPerMm,
                   const QPointF& offsetMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const CNotePlaced& item : page.items) {
        const QRectF rect = ToDevice(item.rectMm, dotsPerMm, offsetMm);
        switch (item.kind) {
        case CNotePlaced::Kind::Line:
            painter.setPen(DevicePen(item.color, item.lineWidthMm, dotsPerMm));
            // Not normalized, unlike the other kinds: a negative width or height carries the
            // slope, and normalizing would turn a rising line into a falling one.
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case CNotePlaced::Kind::Rect:
            painter.setPen(DevicePen(item.color, item.lineWidthMm, dotsPerMm));
            painter.drawRect(rect.normalized());
            break;
        case CNotePlaced::Kind::Picture: {
            const QImage picture = QImage::fromData(item.picture);
            // Bytes that do not decode give a null image; the item is then skipped and the rest of
            // the page still paints.
            if (!picture.isNull()) {
                painter.drawImage(rect.normalized(), picture);
            }
            break;
        }
        case CNotePlaced::Kind::Text:
            if (!item.text.isEmpty()) {
                painter.setFont(DeviceFont(item.font, dotsPerMm));
                painter.setPen(ToQColor(item.color));
                const double padding = kTextPaddingMm * dotsPerMm;
                painter.drawText(rect.normalized().adjusted(padding, 0, -padding, 0),
                                 Alignment(item.align) | Qt::TextSingleLine, item.text);
            }
            break;
        }
    }
    painter.restore();
}

bool PaintNoteDocument(QPagedPaintDevice& device, const CNoteDocument& document) {
    device.setPageLayout(document.setup.Layout());
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        // Beginning the painter already opened the first sheet, so a new one is asked for from the
        // second page on.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        PaintNotePage(painter, document.pages[i], dotsPerMm);
    }
    return painter.end();
}

QImage RenderNotePage(const CNoteDocument& document, int pageIndex, int dpi) {
    const double dotsPerMm = dpi / kMmPerInch;
    const QSizeF paper = document.setup.paperMm;
    // 210 mm at 96 dpi is 793.7 and gives 794 pixels. The minimum of 1 keeps a tiny size from
    // making a null image.
    QImage image(std::max(1, static_cast<int>(std::lround(paper.width() * dotsPerMm))),
                 std::max(1, static_cast<int>(std::lround(paper.height() * dotsPerMm))),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    // An index outside the pages leaves the sheet blank instead of failing.
    if (pageIndex >= 0 && pageIndex < static_cast<int>(document.pages.size())) {
        QPainter painter(&image);
        const QMarginsF margins = document.setup.marginsMm;
        PaintNotePage(painter, document.pages[static_cast<std::size_t>(pageIndex)], dotsPerMm,
                      QPointF(margins.left(), margins.top()));
    }
    return image;
}
