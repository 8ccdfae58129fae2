#include "SkinImage.h"
#include "ControlsTestSupport.h"
#include "SkinImageCache.h"

#include <QPainter>

#include <filesystem>

namespace {

constexpr QRgb kRed = 0xFFCC2020;
constexpr QRgb kBlue = 0xFF2040CC;
constexpr QRgb kKey = 0xFFFF00FF;
constexpr QRgb kCanvas = 0xFF808080;

class SkinImageTest : public ControlsTest {
protected:
    QImage Canvas(int width = 60, int height = 40) {
        QImage canvas(width, height, QImage::Format_RGB32);
        canvas.fill(kCanvas);
        return canvas;
    }
};

TEST_F(SkinImageTest, TheCacheReadsAPathOnceAndKeysByExactText) {
    WriteSolid("Skin2/a.bmp", kRed);
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    const QImage* first = cache->GetBitmap(CString(u"\\Skin2\\a.bmp"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixel(0, 0), kRed);

    // Gone from disk: the cached picture still answers, so it was read once.
    std::filesystem::remove(m_folder.file("Skin2/a.bmp"));
    EXPECT_EQ(cache->GetBitmap(CString(u"\\Skin2\\a.bmp")), first);
    // Another spelling of the folder is another entry and reads the file again.
    EXPECT_EQ(cache->GetBitmap(CString(u"\\skin2\\a.bmp")), nullptr);
    CSkinImage* empty = cache->GetImage(CString(u"\\skin2\\a.bmp"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetWidth(), 0);
    EXPECT_EQ(empty->GetHeight(), 0);
    // An empty entry is not retried.
    WriteSolid("Skin2/a.bmp", kBlue);
    EXPECT_EQ(cache->GetBitmap(CString(u"\\skin2\\a.bmp")), nullptr);
}

TEST_F(SkinImageTest, LoadingByTheEndingOfThePath) {
    QImage picture(10, 6, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 200, 0, 255));
    WriteImage("Skin2/png_named.bmp", picture, "PNG");
    WriteImage("Skin2/photo.jpeg", picture, "JPEG");
    WriteImage("Skin2/photo.jpg", picture, "JPEG");
    WriteImage("Skin2/pic.PNG", picture, "PNG");
    WriteImage("Skin2/bmp_named.png", picture, "BMP");

    struct Row {
        const char16_t* path;
        bool bitmap;  // GetBitmap gives a bitmap
        bool picture; // decoded by the image library
    };
    const std::vector<Row> rows = {
        {u"\\Skin2\\png_named.bmp", true, true},   // BMP loader refuses, library decodes
        {u"\\Skin2\\photo.jpeg", false, false},    // unknown ending: nothing loads
        {u"\\Skin2\\photo.jpg", true, true},       // JPG: bitmap made at once
        {u"\\Skin2\\pic.PNG", true, true},         // PNG: bitmap made on first need
        {u"\\Skin2\\bmp_named.png", false, false}, // the PNG decoder alone is asked
        {u"\\Skin2\\missing.bmp", false, false},
    };
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.path).ToUtf8());
        CSkinImage* image = cache->GetImage(CString(row.path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->HasPicture(), row.picture);
        const QImage* bitmap = cache->GetBitmap(CString(row.path));
        EXPECT_EQ(bitmap != nullptr, row.bitmap);
        if (bitmap != nullptr) {
            EXPECT_EQ(bitmap->size(), QSize(10, 6));
            EXPECT_EQ(image->GetWidth(), 10);
            EXPECT_EQ(image->GetHeight(), 6);
        } else {
            EXPECT_EQ(image->GetWidth(), 0);
        }
    }
}

TEST_F(SkinImageTest, APngIsAlphaBlendedUntilItsBitmapIsMadeThenKeyed) {
    // Left half half-transparent blue, right half the key colour, fully opaque.
    QImage picture(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            picture.setPixel(x, y, x < 4 ? qRgba(0, 0, 255, 128) : qRgba(255, 0, 255, 255));
        }
    }
    WriteImage("Skin2/alpha.png", picture, "PNG");
    CSkinImage* image = CSkinImageCache::GetInstance()->GetImage(CString(u"\\Skin2\\alpha.png"));

    QImage canvas = Canvas(8, 4);
    {
        QPainter dc(&canvas);
        EXPECT_EQ(image->DrawTransparent(&dc, 0, 0, 8, 4, 0, 0), 0);
    }
    const QRgb blended = canvas.pixel(1, 1);
    EXPECT_GT(qBlue(blended), 0xA0);
    EXPECT_LT(qRed(blended), 0x60);
    EXPECT_EQ(canvas.pixel(6, 1), kKey); // the library draws the key colour as it is

    ASSERT_NE(image->GetHBitmap(), nullptr);
    canvas = Canvas(8, 4);
    {
        QPainter dc(&canvas);
        EXPECT_EQ(image->DrawTransparent(&dc, 0, 0, 8, 4, 0, 0), 1);
    }
    EXPECT_EQ(canvas.pixel(6, 1), kCanvas);    // now keyed out
    EXPECT_EQ(qBlue(canvas.pixel(1, 1)), 255); // and opaque: the bitmap has no alpha
}

TEST_F(SkinImageTest, RemoveReleaseAndReload) {
    WriteSolid("Skin2/r.bmp", kRed);
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    EXPECT_EQ(cache->RemoveImage(CString(u"\\Skin2\\never.bmp")), 0);
    ASSERT_NE(cache->GetBitmap(CString(u"\\Skin2\\r.bmp")), nullptr);
    WriteSolid("Skin2/r.bmp", kBlue);
    EXPECT_EQ(cache->GetBitmap(CString(u"\\Skin2\\r.bmp"))->pixel(0, 0), kRed);
    EXPECT_EQ(cache->RemoveImage(CString(u"\\Skin2\\r.bmp")), 1);
    EXPECT_EQ(cache->GetBitmap(CString(u"\\Skin2\\r.bmp"))->pixel(0, 0), kBlue);

    CSkinImageCache::ReleaseInstance();
    CSkinImageCache::ReleaseInstance(); // nothing to release: no harm
    std::filesystem::remove(m_folder.file("Skin2/r.bmp"));
    // A fresh, empty cache: the removed file is not found any more.
    EXPECT_EQ(CSkinImageCache::GetInstance()->GetBitmap(CString(u"\\Skin2\\r.bmp")), nullptr);
}

TEST_F(SkinImageTest, BlitsAndTheKeyColour) {
    // 4 by 2: red, key, blue, red on top; all blue below.
    QImage bitmap(4, 2, QImage::Format_RGB32);
    const QRgb top[] = {kRed, kKey, kBlue, kRed};
    for (int x = 0; x < 4; ++x) {
        bitmap.setPixel(x, 0, top[x]);
        bitmap.setPixel(x, 1, kBlue);
    }
    WriteImage("Skin2/blit.bmp", bitmap, "BMP");
    CSkinImage* image = CSkinImageCache::GetInstance()->GetImage(CString(u"\\Skin2\\blit.bmp"));
    CSkinImage* empty = CSkinImageCache::GetInstance()->GetImage(CString(u"\\Skin2\\none.bmp"));

    QImage canvas = Canvas();
    QPainter dc(&canvas);
    EXPECT_EQ(image->Draw(&dc, 0, 0), 1);
    EXPECT_EQ(image->DrawTransparentAt(&dc, 10, 0), 1);
    EXPECT_EQ(image->DrawSection(&dc, 20, 0, 2, 1, 1, 0), 1);
    EXPECT_EQ(image->StretchDraw(&dc, 30, 0, 8, 4, 0, 0, 4, 2), 1);
    EXPECT_EQ(empty->Draw(&dc, 0, 10), 0);
    EXPECT_EQ(empty->DrawTransparentAt(&dc, 0, 10), 0);
    EXPECT_EQ(empty->DrawTransparent(&dc, 0, 10, 4, 2, 0, 0), 0);
    EXPECT_EQ(empty->StretchDraw(&dc, 0, 10, 4, 2, 0, 0, 4, 2), 0);
    EXPECT_EQ(empty->DrawNineGrid(&dc, 0, 10, 20, 20, 1, 1, 1, 1), 0);
    dc.end();

    struct Row {
        const char* what;
        int x;
        int y;
        QRgb expected;
    };
    const std::vector<Row> rows = {
        {"plain copy keeps the key", 1, 0, kKey},
        {"plain copy", 2, 0, kBlue},
        {"transparent leaves the key undrawn", 11, 0, kCanvas},
        {"transparent draws the rest", 12, 0, kBlue},
        {"section from (1, 0)", 20, 0, kKey},
        {"section second pixel", 21, 0, kBlue},
        {"section is 2 by 1", 22, 0, kCanvas},
        {"stretched twice", 36, 1, kRed},
        {"stretched lower half", 36, 2, kBlue},
        {"empty image drew nothing", 0, 10, kCanvas},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(canvas.pixel(row.x, row.y), row.expected);
    }
}

TEST_F(SkinImageTest, NineGridKeysOnlyTheCorners) {
    // 9 by 9 with 3-pixel borders: the key at each corner's outer pixel and in the middle
    // of every edge and the centre; each piece otherwise has its own colour.
    QImage bitmap(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int column = x / 3;
            const int row = y / 3;
            bitmap.setPixel(x, y, qRgb(40 + column * 60, 40 + row * 60, 100));
        }
    }
    for (const QPoint& point :
         {QPoint(0, 0), QPoint(8, 0), QPoint(0, 8), QPoint(8, 8), QPoint(4, 1), QPoint(4, 4)}) {
        bitmap.setPixel(point, kKey);
    }
    WriteImage("Skin2/nine.bmp", bitmap, "BMP");
    CSkinImage* image = CSkinImageCache::GetInstance()->GetImage(CString(u"\\Skin2\\nine.bmp"));

    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed corners" : "opaque corners");
        QImage canvas = Canvas(40, 30);
        {
            QPainter dc(&canvas);
            const int drawn = keyed ? image->DrawNineGrid(&dc, 5, 5, 35, 25, 3, 3, 3, 3)
                                    : image->DrawNineGridOpaque(&dc, 5, 5, 35, 25, 3, 3, 3, 3);
            EXPECT_EQ(drawn, 1);
        }
        EXPECT_EQ(canvas.pixel(5, 5), keyed ? kCanvas : kKey);   // top-left corner
        EXPECT_EQ(canvas.pixel(34, 24), keyed ? kCanvas : kKey); // bottom-right corner
        EXPECT_EQ(canvas.pixel(6, 6), qRgb(40, 40, 100));        // corner 1:1
        EXPECT_EQ(canvas.pixel(33, 23), qRgb(160, 160, 100));
        EXPECT_EQ(canvas.pixel(4, 4), kCanvas); // outside
        EXPECT_EQ(canvas.pixel(35, 25), kCanvas);
        // Edges and centre are stretched and always opaque, key pixels included.
        EXPECT_EQ(canvas.pixel(20, 6), kKey);
        EXPECT_EQ(canvas.pixel(20, 15), kKey);
        EXPECT_EQ(canvas.pixel(20, 7), qRgb(100, 40, 100));   // top edge
        EXPECT_EQ(canvas.pixel(6, 15), qRgb(40, 100, 100));   // left edge
        EXPECT_EQ(canvas.pixel(33, 15), qRgb(160, 100, 100)); // right edge
    }
}

} // namespace
