#pragma once

// One skin picture: the decoded picture and the bitmap drawn from it, with the blits the
// controls use. A QPainter stands for the device context drawn into.

#include "CString.h"

#include <QImage>

class QPainter;

class CSkinImage {
public:
    CSkinImage() = default;
    virtual ~CSkinImage() = default;
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // By the path's last three letters: BMP (with a second try that finds the format from
    // the content), PNG, JPG; any other ending loads nothing. The result carries no
    // meaning: a failed load shows as a null bitmap and a size of 0 by 0.
    int Load(const CString& fullPath);
    // The bitmap; made once from a decoded picture on first need. Null for an empty image.
    const QImage* GetHBitmap();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // True while a decoded picture (with its alpha channel) is held.
    bool HasPicture() const { return !m_picture.isNull(); }

    int Draw(QPainter* dc, int x, int y);
    int DrawSection(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc);
    // Key colour left out. Without a bitmap yet a decoded picture is drawn alpha-blended,
    // scaled into (x, y, cx, cy), and the result is 0.
    int DrawTransparent(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc);
    int DrawTransparentAt(QPainter* dc, int x, int y);
    // Uses the bitmap as it is; draws nothing while there is none.
    int StretchDraw(QPainter* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                    int cySrc);
    // Nine-grid into the rectangle given by its edges; corners keyed or opaque.
    int DrawNineGrid(QPainter* dc, int left, int top, int right, int bottom, int leftWidth,
                     int topHeight, int rightWidth, int bottomHeight);
    int DrawNineGridOpaque(QPainter* dc, int left, int top, int right, int bottom, int leftWidth,
                           int topHeight, int rightWidth, int bottomHeight);

private:
    void Clear();
    void MakeBitmapFromPicture();
    const QImage& Keyed();
    int NineGrid(QPainter* dc, int left, int top, int right, int bottom, int leftWidth,
                 int topHeight, int rightWidth, int bottomHeight, bool keyedCorners);

    QImage m_bitmap;  // Opaque, as drawn by the blits.
    QImage m_keyed;   // m_bitmap with the key colour transparent; made once.
    QImage m_picture; // Decoded with its alpha channel (PNG, JPG, the BMP fallback).
    int m_width = 0;
    int m_height = 0;
};
