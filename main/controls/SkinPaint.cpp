#include "SkinPaint.h"

#include "ProgramFolder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

CString CSkinPaint::GetAppPath() {
    CString folder = GetProgramFolder();
    while (folder.GetLength() > 1 && folder.Right(1) == CString(u"/")) {
        folder = folder.Left(folder.GetLength() - 1);
    }
    return folder;
}

QImage CSkinPaint::LoadImageAsBitmap(const CString& path) {
    const QString file = QString::fromStdString(ResolveProgramPathUtf8(path));
    if (path.IsEmpty() || !QFileInfo(file).isFile()) {
        return QImage();
    }
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QSize CSkinPaint::GetBitmapSize(const QImage& bitmap) {
    return bitmap.size();
}

QImage CSkinPaint::KeyOut(const QImage& bitmap, COLORREF key) {
    QImage keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == (keyRgb & 0x00FFFFFFu)) {
                line[x] = 0;
            }
        }
    }
    return keyed;
}

void CSkinPaint::DrawBitmapAlpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                 COLORREF key, int alpha) {
    if (bitmap.isNull() || dest.isEmpty()) {
        return;
    }
    // Stretched colour on colour first, so that key pixels stay exactly the key.
    const QImage stretched =
        dest.size() == bitmap.size()
            ? bitmap
            : bitmap.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    dc.save();
    dc.setOpacity(qBound(0, alpha, 255) / 255.0);
    dc.drawImage(dest.topLeft(), KeyOut(stretched, key));
    dc.restore();
}

void CSkinPaint::DrawBitmapHorz3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                      COLORREF key, int alpha, int capWidth) {
    if (bitmap.isNull() || dest.isEmpty()) {
        return;
    }
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int left = dest.left();
    const int right = dest.left() + dest.width();
    struct Piece {
        QRect source;
        QRect target;
    };
    const Piece pieces[] = {
        {QRect(0, 0, capWidth, height), QRect(left, dest.top(), capWidth, dest.height())},
        {QRect(capWidth, 0, width - 2 * capWidth, height),
         QRect(left + capWidth, dest.top(), right - left - 2 * capWidth, dest.height())},
        {QRect(width - capWidth, 0, capWidth, height),
         QRect(right - capWidth, dest.top(), capWidth, dest.height())},
    };
    for (const Piece& piece : pieces) {
        if (piece.source.width() > 0 && piece.target.width() > 0) {
            DrawBitmapAlpha(dc, bitmap.copy(piece.source), piece.target, key, alpha);
        }
    }
}

void CSkinPaint::DrawBitmapPart(QPainter& dc, int x, int y, int width, int height,
                                const QImage& bitmap, int xSrc, int ySrc, int widthSrc,
                                int heightSrc) {
    if (bitmap.isNull() || width <= 0 || height <= 0) {
        return;
    }
    dc.drawImage(QRect(x, y, width, height), bitmap, QRect(xSrc, ySrc, widthSrc, heightSrc));
}

QRegion CSkinPaint::CornerRegion(const QImage& drawn, int cornerSize, QRgb key) {
    const QRgb wanted = key & 0x00FFFFFF;
    const int n = cornerSize;
    QRegion region(0, 0, drawn.width(), drawn.height());
    const QPoint corners[] = {{0, 0},
                              {drawn.width() - n, 0},
                              {0, drawn.height() - n},
                              {drawn.width() - n, drawn.height() - n}};
    for (const QPoint& origin : corners) {
        for (int y = qMax(0, origin.y()); y < qMin(drawn.height(), origin.y() + n); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            for (int x = qMax(0, origin.x()); x < qMin(drawn.width(), origin.x() + n); ++x) {
                if ((line[x] & 0x00FFFFFF) == wanted) {
                    region -= QRegion(x, y, 1, 1);
                }
            }
        }
    }
    return region;
}
