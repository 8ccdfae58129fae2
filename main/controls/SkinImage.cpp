/*
 * Decodes a skin picture and blits it whole, in part, stretched or as a nine-grid. Load fills
 * either the opaque bitmap or, for a PNG, just the decoded picture; GetHBitmap turns that picture
 * into a bitmap when a blit first needs one. Keyed derives a third image from the bitmap, with the
 * key colour transparent. The order of calls matters: DrawTransparent blends a PNG by its alpha
 * channel until some other call has made the bitmap, and uses the key colour from then on.
 */
#include "SkinImage.h"

#include "ProgramFolder.h"
#include "SkinPaint.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

QImage Read(const std::string& path, const char* format) {
    const QString file = QString::fromStdString(path);
    // A missing file or a folder gives a null image, the same result as a failed decode.
    if (!QFileInfo(file).isFile()) {
        return QImage();
    }
    QImageReader reader(file, format);
    if (format != nullptr) {
        // The ending decides the decoder, as the image library is told the type.
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    return reader.read();
}

// Guards the blits against empty sizes: QPainter reads a source width or height of 0 or less as
// "up to the image's edge", so an empty section would otherwise draw the rest of the picture.
bool Valid(int cx, int cy) {
    return cx > 0 && cy > 0;
}

} // namespace

void CSkinImage::Clear() {
    m_bitmap = QImage();
    m_keyed = QImage();
    m_picture = QImage();
    m_width = 0;
    m_height = 0;
}

void CSkinImage::MakeBitmapFromPicture() {
    // The bitmap drops the alpha channel, as a device bitmap of the picture would.
    m_bitmap = m_picture.convertToFormat(QImage::Format_RGB32);
    // The keyed copy belongs to the previous bitmap; dropping it makes Keyed build a new one.
    m_keyed = QImage();
    m_width = m_bitmap.width();
    m_height = m_bitmap.height();
}

// Each known ending clears the old content before reading. Another ending, such as "jpeg"
// (compared as "PEG"), returns 0 before any Clear, so an image already held stays.
int CSkinImage::Load(const CString& fullPath) {
    const CString ending = fullPath.Right(3).MakeUpper();
    const std::string path = ResolveProgramPathUtf8(fullPath);
    if (ending == CString(u"BMP")) {
        Clear();
        m_bitmap = Read(path, "bmp");
        if (!m_bitmap.isNull()) {
            m_bitmap = m_bitmap.convertToFormat(QImage::Format_RGB32);
            m_width = m_bitmap.width();
            m_height = m_bitmap.height();
            return 1;
        }
        // No format is passed, so the content picks the decoder: a PNG saved under a .bmp name
        // still loads.
        m_picture = Read(path, nullptr);
        if (!m_picture.isNull()) {
            MakeBitmapFromPicture();
            return 1;
        }
        return 0;
    }
    if (ending == CString(u"PNG")) {
        Clear();
        // The bitmap is left unmade here to keep the alpha channel usable by DrawTransparent; the
        // size therefore comes from the picture.
        m_picture = Read(path, "png");
        m_width = m_picture.width();
        m_height = m_picture.height();
        return m_picture.isNull() ? 0 : 1;
    }
    if (ending == CString(u"JPG")) {
        Clear();
        m_picture = Read(path, "jpeg");
        if (!m_picture.isNull()) {
            MakeBitmapFromPicture();
            return 1;
        }
        return 0;
    }
    return 0;
}

const QImage* CSkinImage::GetHBitmap() {
    if (m_bitmap.isNull() && !m_picture.isNull()) {
        MakeBitmapFromPicture();
    }
    return m_bitmap.isNull() ? nullptr : &m_bitmap;
}

const QImage& CSkinImage::Keyed() {
    if (m_keyed.isNull() && !m_bitmap.isNull()) {
        m_keyed = CSkinPaint::KeyOut(m_bitmap, SKIN_KEY_COLOR);
    }
    return m_keyed;
}

int CSkinImage::Draw(QPainter* dc, int x, int y) {
    if (dc == nullptr || GetHBitmap() == nullptr) {
        return 0;
    }
    dc->drawImage(x, y, m_bitmap);
    return 1;
}

int CSkinImage::DrawSection(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc) {
    if (dc == nullptr || GetHBitmap() == nullptr) {
        return 0;
    }
    // An empty section draws nothing but still counts as success, since the image itself is there.
    if (Valid(cx, cy)) {
        dc->drawImage(x, y, m_bitmap, xSrc, ySrc, cx, cy);
    }
    return 1;
}

int CSkinImage::DrawTransparent(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc) {
    if (dc == nullptr) {
        return 0;
    }
    if (m_bitmap.isNull()) {
        if (!m_picture.isNull() && Valid(cx, cy)) {
            dc->save();
            dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
            // The whole picture is scaled into the target; xSrc and ySrc play no part on this
            // path.
            dc->drawImage(QRect(x, y, cx, cy), m_picture);
            dc->restore();
        }
        return 0;
    }
    if (Valid(cx, cy)) {
        dc->drawImage(x, y, Keyed(), xSrc, ySrc, cx, cy);
    }
    return 1;
}

int CSkinImage::DrawTransparentAt(QPainter* dc, int x, int y) {
    // Asking for the bitmap first means the call below takes the key-colour path, even for a PNG
    // with alpha.
    if (GetHBitmap() == nullptr) {
        return 0;
    }
    return DrawTransparent(dc, x, y, m_width, m_height, 0, 0);
}

int CSkinImage::StretchDraw(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc,
                            int cxSrc, int cySrc) {
    // An empty image has nothing to stretch and draws nothing.
    if (dc == nullptr || m_bitmap.isNull()) {
        return 0;
    }
    if (Valid(cx, cy) && Valid(cxSrc, cySrc)) {
        dc->drawImage(QRect(x, y, cx, cy), m_bitmap, QRect(xSrc, ySrc, cxSrc, cySrc));
    }
    return 1;
}

int CSkinImage::DrawNineGrid(QPainter* dc, int left, int top, int right, int bottom, int leftWidth,
                             int topHeight, int rightWidth, int bottomHeight) {
    return NineGrid(dc, left, top, right, bottom, leftWidth, topHeight, rightWidth, bottomHeight,
                    true);
}

int CSkinImage::DrawNineGridOpaque(QPainter* dc, int left, int top, int right, int bottom,
                                   int leftWidth, int topHeight, int rightWidth, int bottomHeight) {
    return NineGrid(dc, left, top, right, bottom, leftWidth, topHeight, rightWidth, bottomHeight,
                    false);
}

// Corners keep their size, edges stretch along one axis and the centre along both. A 20 by 10
// image with side margins of 5 and top and bottom margins of 3, drawn into 0, 0, 100, 40,
// stretches its 10 by 4 centre to 90 by 34. The right and bottom edges are exclusive.
int CSkinImage::NineGrid(QPainter* dc, int left, int top, int right, int bottom, int l, int t,
                         int r, int b, bool keyedCorners) {
    if (dc == nullptr || GetHBitmap() == nullptr) {
        return 0;
    }
    const int w = m_width;
    const int h = m_height;
    // The key colour is left out of the corners alone; edges and centre come from the opaque
    // bitmap in both variants.
    const QImage& corners = keyedCorners ? Keyed() : m_bitmap;
    auto corner = [&](int x, int y, int cx, int cy, int xSrc, int ySrc) {
        if (Valid(cx, cy)) {
            dc->drawImage(x, y, corners, xSrc, ySrc, cx, cy);
        }
    };
    auto stretch = [&](const QRect& target, const QRect& source) {
        if (Valid(target.width(), target.height()) && Valid(source.width(), source.height())) {
            dc->drawImage(target, m_bitmap, source);
        }
    };
    dc->save();
    dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
    corner(left, top, l, t, 0, 0);
    corner(right - r, top, r, t, w - r, 0);
    corner(right - r, bottom - b, r, b, w - r, h - b);
    corner(left, bottom - b, l, b, 0, h - b);
    // A QRect made from two points includes its second point, hence the -1 on the right and bottom
    // of each target.
    stretch(QRect(QPoint(left, top + t), QPoint(left + l - 1, bottom - b - 1)),
            QRect(0, t, l, h - t - b));
    stretch(QRect(QPoint(left + l, top), QPoint(right - r - 1, top + t - 1)),
            QRect(l, 0, w - l - r, t));
    stretch(QRect(QPoint(right - r, top + t), QPoint(right - 1, bottom - b - 1)),
            QRect(w - r, t, r, h - t - b));
    stretch(QRect(QPoint(left + l, bottom - b), QPoint(right - r - 1, bottom - 1)),
            QRect(l, h - b, w - l - r, b));
    stretch(QRect(QPoint(left + l, top + t), QPoint(right - r - 1, bottom - b - 1)),
            QRect(l, t, w - l - r, h - t - b));
    dc->restore();
    return 1;
}
