#pragma once

// The picture services of the skinned controls: loading a skin picture into a bitmap and
// drawing it whole, in part or in three slices, with a key colour left out and a constant
// alpha. The utility object forwards its drawing calls here. A "bitmap" is a QImage; a
// null image stands for no bitmap.

#include "CString.h"
#include "ColorRef.h"
#include "WinTypes.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;

// Magenta: the colour left out of every skin picture.
constexpr COLORREF SKIN_KEY_COLOR = RGB(255, 0, 255);

class CSkinPaint {
public:
    // The program folder without a trailing separator; a skin path such as
    // "\Skin2\info.bmp" is appended to it as it is.
    static CString GetAppPath();
    // Any format, found from the file's content; null when the file is no picture.
    static QImage LoadImageAsBitmap(const CString& path);
    static QSize GetBitmapSize(const QImage& bitmap);

    // The whole bitmap stretched into dest; pixels of the key colour are left out, the
    // rest blended with alpha / 255.
    static void DrawBitmapAlpha(QPainter& dc, const QImage& bitmap, const QRect& dest, COLORREF key,
                                int alpha);
    // Left and right caps of capWidth at their own width, the middle stretched.
    static void DrawBitmapHorz3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                     COLORREF key, int alpha, int capWidth);
    // The source rectangle stretched into the destination, a plain copy.
    static void DrawBitmapPart(QPainter& dc, int x, int y, int width, int height,
                               const QImage& bitmap, int xSrc, int ySrc, int widthSrc,
                               int heightSrc);

    // A copy of the bitmap with the key colour made transparent.
    static QImage KeyOut(const QImage& bitmap, COLORREF key);

    // The window region of a drawn skin: the whole rectangle less the key-coloured pixels
    // (key as 0xRRGGBB) of its four corner squares of cornerSize pixels.
    static QRegion CornerRegion(const QImage& drawn, int cornerSize, QRgb key);
};
