// CCommonTool's picture, gradient, window-shape and background-copy members on real images
// and headless widgets, and the page opener through its hook.

#include "CommonTool.h"
#include "QtTestApplication.h"
#include "TempFolder.h"
#include "UtilUiHooks.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kMagenta = 0xFF00FF;

QImage Canvas(int width, int height, QColor fill = Qt::white) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// A parent that paints row y in the colour (y, 0, 0) and a child that paints itself green.
class RowsWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 0; y < height(); ++y) {
            painter.fillRect(0, y, width(), 1, QColor(y % 256, 0, 0));
        }
    }
};

class GreenWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::green); }
};

class CommonToolDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

} // namespace

TEST_F(CommonToolDrawTest, FillGradientBands) {
    QImage image = Canvas(10, 128);
    {
        QPainter dc(&image);
        CCommonTool::FillGradient(dc, TRUE, QRect(0, 0, 10, 128), 0x000000, 0xFFFFFF);
    }
    struct Case {
        int row;
        int grey;
    };
    const std::vector<Case> cases = {{0, 0}, {1, 1}, {64, 127}, {100, 199}, {127, 253}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(qRed(image.pixel(5, row.row)), row.grey);
        EXPECT_EQ(qBlue(image.pixel(5, row.row)), row.grey);
    }

    // Without the flag the bands run from the left, here over 256 pixels (two per band),
    // red to blue, placed at the rectangle.
    QImage wide = Canvas(300, 4);
    {
        QPainter dc(&wide);
        CCommonTool::FillGradient(dc, FALSE, QRect(20, 1, 256, 2), 0x0000FF, 0xFF0000);
    }
    EXPECT_EQ(wide.pixel(19, 1), qRgb(255, 255, 255));
    EXPECT_EQ(wide.pixel(20, 0), qRgb(255, 255, 255));
    EXPECT_EQ(wide.pixel(20, 1), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(21, 2), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(20 + 128, 1), qRgb(127, 0, 127)); // band 64
    EXPECT_EQ(wide.pixel(20 + 255, 1), qRgb(1, 0, 253));   // band 127, the end never reached
}

TEST_F(CommonToolDrawTest, NineGridPieces) {
    // A 9 x 9 picture of nine 3 x 3 areas, each its own colour.
    const QColor areas[3][3] = {{Qt::red, Qt::green, Qt::blue},
                                {Qt::cyan, Qt::yellow, Qt::magenta},
                                {Qt::gray, Qt::darkRed, Qt::darkGreen}};
    QImage picture(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            picture.setPixelColor(x, y, areas[y / 3][x / 3]);
        }
    }
    // Destination (left 10, top 10, right 70, bottom 60).
    const QRect dest(10, 10, 60, 50);
    struct Case {
        int x;
        int y;
        QColor expected;
    };
    {
        QImage image = Canvas(80, 70, Qt::black);
        QPainter dc(&image);
        EXPECT_EQ(CCommonTool::DrawBitmapNineGrid(picture, dc, dest, 3, 3, 3, 3, TRUE), TRUE);
        dc.end();
        const std::vector<Case> cases = {
            {11, 11, Qt::red},     {68, 11, Qt::blue},    {68, 58, Qt::darkGreen},
            {11, 58, Qt::gray},    {11, 35, Qt::cyan},    {40, 11, Qt::green},
            {68, 35, Qt::magenta}, {40, 58, Qt::darkRed}, {40, 35, Qt::yellow},
            {9, 35, Qt::black},    {71, 35, Qt::black},
        };
        for (const Case& row : cases) {
            SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
            EXPECT_EQ(image.pixelColor(row.x, row.y), row.expected);
        }
    }
    {
        // Fill flag clear: the middle band of the picture runs from x = -1 to right + 1 and
        // down to bottom - 5, over the side edges; below it the centre stays unpainted.
        QImage image = Canvas(80, 70, Qt::black);
        QPainter dc(&image);
        CCommonTool::DrawBitmapNineGrid(picture, dc, dest, 3, 3, 3, 3, FALSE);
        dc.end();
        const std::vector<Case> cases = {
            {0, 35, Qt::cyan},   {11, 35, Qt::cyan}, {40, 35, Qt::yellow}, {70, 35, Qt::magenta},
            {40, 56, Qt::black}, {11, 56, Qt::cyan}, {11, 11, Qt::red},    {40, 58, Qt::darkRed},
        };
        for (const Case& row : cases) {
            SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
            EXPECT_EQ(image.pixelColor(row.x, row.y), row.expected);
        }
    }
}

TEST_F(CommonToolDrawTest, ThreeSlicesKeyColourAndAlpha) {
    // 4 x 12: three red rows, six green, three blue; one key pixel in the middle.
    QImage picture(4, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y) {
        const QColor colour = y < 3 ? Qt::red : (y < 9 ? Qt::green : Qt::blue);
        for (int x = 0; x < 4; ++x) {
            picture.setPixelColor(x, y, colour);
        }
    }
    for (int y = 3; y < 9; ++y) {
        picture.setPixelColor(0, y, QColor(255, 0, 255));
    }
    QImage image = Canvas(40, 80);
    {
        QPainter dc(&image);
        CCommonTool::DrawBitmapVert3Alpha(dc, picture, QRect(0, 0, 40, 60), kMagenta, 255, 3);
    }
    EXPECT_EQ(image.pixel(20, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 30), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 30), qRgb(255, 255, 255)); // the key colour is left out
    EXPECT_EQ(image.pixel(20, 58), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 65), qRgb(255, 255, 255));

    // Horizontal slices with half alpha over white: the colour lies between.
    QImage blended = Canvas(60, 10);
    {
        QPainter dc(&blended);
        CCommonTool::DrawBitmapHorz3Alpha(dc, picture.transformed(QTransform().rotate(90)),
                                          QRect(0, 0, 60, 10), kMagenta, 128, 3);
    }
    const QColor middle = blended.pixelColor(30, 5);
    EXPECT_NEAR(middle.red(), 127, 2);
    EXPECT_EQ(middle.green(), 255);
    EXPECT_NEAR(middle.blue(), 127, 2);

    QImage part = Canvas(8, 8);
    {
        QPainter dc(&part);
        CCommonTool::DrawBitmapPart(dc, 0, 0, 8, 4, picture, 0, 9, 4, 3);
        CCommonTool::DrawBitmapStretched(dc, 0, 4, 8, 4, picture);
    }
    EXPECT_EQ(part.pixel(4, 1), qRgb(0, 0, 255));
    EXPECT_EQ(part.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(part.pixel(4, 7), qRgb(0, 0, 255));
}

TEST_F(CommonToolDrawTest, LoadImageAsBitmap) {
    TempFolder folder;
    QImage picture = Canvas(7, 5, Qt::blue);
    // The format comes from the content: a PNG under a .bmp name loads.
    const std::string path = folder.str() + "pic.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    const QImage loaded = CCommonTool::LoadImageAsBitmap(CString(path));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(CCommonTool::GetBitmapSize(loaded), QSize(7, 5));
    EXPECT_TRUE(CCommonTool::LoadImageAsBitmap(CString(folder.str() + "missing.bmp")).isNull());
    std::ofstream(folder.path() / "text.bmp") << "no picture";
    EXPECT_TRUE(CCommonTool::LoadImageAsBitmap(CString(folder.str() + "text.bmp")).isNull());
}

TEST_F(CommonToolDrawTest, WindowRegionFromCorners) {
    struct Case {
        const char* name;
        QSize window;
        int cornerSize;
        std::vector<QPoint> keyPixels;
        std::vector<QPoint> cut;
        std::vector<QPoint> kept;
    };
    const std::vector<Case> cases = {
        {"default 36",
         QSize(100, 80),
         0,
         {{0, 0}, {35, 35}, {36, 10}, {99, 79}, {50, 40}},
         {{0, 0}, {35, 35}, {99, 79}},
         {{36, 10}, {50, 40}, {1, 1}}},
        {"corner 5",
         QSize(100, 80),
         5,
         {{4, 4}, {5, 5}, {95, 0}, {94, 0}},
         {{4, 4}, {95, 0}},
         {{5, 5}, {94, 0}}},
        // Smaller than two corners: the squares overlap and test pixels twice alike.
        {"overlapping", QSize(50, 40), 0, {{25, 20}, {49, 39}}, {{25, 20}, {49, 39}}, {{24, 20}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(row.window);
        QImage skin = Canvas(row.window.width(), row.window.height());
        for (const QPoint& point : row.keyPixels) {
            skin.setPixel(point, qRgb(255, 0, 255));
        }
        CCommonTool::SetWindowRegionFromCorners(&window, skin, kMagenta, row.cornerSize);
        const QRegion mask = window.mask();
        for (const QPoint& point : row.cut) {
            EXPECT_FALSE(mask.contains(point)) << point.x() << "," << point.y();
        }
        for (const QPoint& point : row.kept) {
            EXPECT_TRUE(mask.contains(point)) << point.x() << "," << point.y();
        }
    }
    // Nothing happens without a window or a picture.
    QWidget window;
    window.resize(20, 20);
    CCommonTool::SetWindowRegionFromCorners(&window, QImage(), kMagenta, 0);
    EXPECT_TRUE(window.mask().isEmpty());
    CCommonTool::SetWindowRegionFromCorners(nullptr, Canvas(5, 5), kMagenta, 0);
}

TEST_F(CommonToolDrawTest, TitleBandCorners) {
    // A band picture whose top corners are keyed; stretched across the window's top.
    QImage title = Canvas(40, 30, Qt::blue);
    for (const QPoint& point : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(39, 0)}) {
        title.setPixel(point, qRgb(255, 0, 255));
    }
    QWidget window;
    window.resize(300, 200);
    CCommonTool::CutTitleBandCorners(&window, title, 30, kMagenta);
    const QRegion mask = window.mask();
    ASSERT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(299, 0)));
    EXPECT_TRUE(mask.contains(QPoint(150, 0)));
    EXPECT_TRUE(mask.contains(QPoint(150, 100)));
    EXPECT_TRUE(mask.contains(QPoint(0, 199))) << "the bottom stays square";
    EXPECT_TRUE(mask.contains(QPoint(299, 199))) << "the bottom stays square";
    // Nothing without a picture or a size.
    QWidget plain;
    plain.resize(50, 50);
    CCommonTool::CutTitleBandCorners(&plain, QImage(), 30, kMagenta);
    EXPECT_TRUE(plain.mask().isEmpty());
    QWidget empty;
    empty.resize(0, 0);
    CCommonTool::CutTitleBandCorners(&empty, title, 30, kMagenta);
    EXPECT_TRUE(empty.mask().isEmpty());
    CCommonTool::CutTitleBandCorners(nullptr, title, 30, kMagenta);
}

TEST_F(CommonToolDrawTest, BackgroundCopies) {
    RowsWidget parent;
    parent.resize(120, 100);
    auto* child = new GreenWidget(&parent);
    child->setGeometry(30, 40, 20, 10);

    // The parent's own drawing under the child, the child itself left out.
    const QImage back = CCommonTool::CaptureParentBack(child);
    ASSERT_EQ(back.size(), QSize(20, 10));
    EXPECT_EQ(back.pixel(0, 0), qRgb(40, 0, 0));
    EXPECT_EQ(back.pixel(19, 9), qRgb(49, 0, 0));

    const QImage backDc = CCommonTool::CaptureParentBackDC(child);
    ASSERT_EQ(backDc.size(), QSize(20, 10));
    EXPECT_EQ(backDc.pixel(5, 3), qRgb(43, 0, 0));

    // A rectangle of the child, read 2 pixels lower in the parent.
    const QImage below = CCommonTool::CaptureParentBackRect(child, QRect(2, 1, 6, 4));
    ASSERT_EQ(below.size(), QSize(6, 4));
    EXPECT_EQ(below.pixel(0, 0), qRgb(43, 0, 0));

    QWidget orphan;
    EXPECT_TRUE(CCommonTool::CaptureParentBack(&orphan).isNull());
    EXPECT_TRUE(CCommonTool::CaptureParentBackDC(nullptr).isNull());
    EXPECT_TRUE(CCommonTool::CaptureParentBackRect(&orphan, QRect(0, 0, 2, 2)).isNull());

    QImage surface = Canvas(10, 10, Qt::blue);
    surface.setPixel(3, 4, qRgb(1, 2, 3));
    QPainter dc(&surface);
    const QImage copy = CCommonTool::CopyDCRect(dc, QRect(3, 4, 2, 2));
    ASSERT_EQ(copy.size(), QSize(2, 2));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(CCommonTool::CopyDCRect(dc, QRect(3, 4, 0, 2)).isNull());
}

TEST_F(CommonToolDrawTest, AnimateWindowAndOpenUrl) {
    EXPECT_EQ(CCommonTool::AnimateWindowDyn(nullptr, 100, AW_BLEND), FALSE);
    QWidget window;
    EXPECT_EQ(CCommonTool::AnimateWindowDyn(&window, 0, AW_ACTIVATE), TRUE);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(CCommonTool::AnimateWindowDyn(&window, 0, AW_HIDE), TRUE);
    EXPECT_FALSE(window.isVisible());
    window.show();
    // A fade-out hides the window when it ends.
    EXPECT_EQ(CCommonTool::AnimateWindowDyn(&window, 20, AW_HIDE | AW_BLEND), TRUE);
    EXPECT_TRUE(QTest::qWaitFor([&window]() { return !window.isVisible(); }, 5000));

    std::vector<CString> opened;
    BOOL answer = TRUE;
    const ShellOpenHook previous = SetShellOpenHook([&](const CString& target) {
        opened.push_back(target);
        return answer;
    });
    EXPECT_EQ(CCommonTool::OpenUrl(u"http://example.invalid/page?x=1"), TRUE);
    answer = FALSE;
    EXPECT_EQ(CCommonTool::OpenUrl(u"http://example.invalid/other"), FALSE);
    SetShellOpenHook(previous);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], CString(u"http://example.invalid/page?x=1"));
}
