/*
 * Draws small named icons with a QPainter. DrawGlyph looks the name up in a table of drawing
 * functions, moves and scales the painter so that a 16 by 16 grid fills the caller's box, and runs
 * the function found. The functions share Outline and Solid for pen and brush, and some helpers
 * take an angle or flags so that one shape serves several names. They may leave the painter moved,
 * rotated or recoloured, because DrawGlyph saves its state before the call and restores it after.
 * GlyphExists asks the same table, so a name can be checked before anything is drawn.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Every glyph draws on a 16 by 16 grid with the painter's pen and brush set to the colour.
using GlyphFunction = std::function<void(QPainter&, const QColor&)>;

// The width is in grid units and scales with the box: 1.5 becomes 3 pixels in a box of 32. Round
// caps and joins reach half a width beyond the end points, so strokes need that much room at the
// grid's edge.
QPen Stroke(const QColor& colour, qreal width = 1.5) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline and Solid each set both pen and brush, so a glyph can switch between them without
// inheriting anything from the step before.
void Outline(QPainter& p, const QColor& c, qreal width = 1.5) {
    p.setPen(Stroke(c, width));
    p.setBrush(Qt::NoBrush);
}

void Solid(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

void Polygon(QPainter& p, std::initializer_list<QPointF> points) {
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void Polyline(QPainter& p, std::initializer_list<QPointF> points) {
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// The triangle points down at angle 0. Qt's y axis runs downwards and positive angles turn
// clockwise, so 90 carries the tip from (0, 2.5) to (-2.5, 0), which points left, and -90 points
// right. The painter stays moved and turned afterwards.
void Arrow(QPainter& p, const QColor& c, qreal angle) {
    p.translate(8, 8);
    p.rotate(angle);
    Solid(p, c);
    Polygon(p, {{-4, -2}, {4, -2}, {0, 2.5}});
}

// Takes the same angles as Arrow, but strokes an open line with its tip at (0, 2), so there is no
// edge across the top.
void Chevron(QPainter& p, const QColor& c, qreal angle) {
    p.translate(8, 8);
    p.rotate(angle);
    Outline(p, c, 1.8);
    Polyline(p, {{-4, -2}, {0, 2}, {4, -2}});
}

// Top and height of each bar add up to 14, which gives the three a common base line: 9 + 5, 5 + 9,
// 2 + 12.
void Bars(QPainter& p, const QColor& c) {
    Solid(p, c);
    p.drawRect(QRectF(2.5, 9, 2.6, 5));
    p.drawRect(QRectF(6.7, 5, 2.6, 9));
    p.drawRect(QRectF(10.9, 2, 2.6, 12));
}

// The slanted step from (10, 1.5) to (12.5, 4) cuts off the top right corner. Callers draw their
// marks on top, and since the page is not filled, the background shows through it.
void Document(QPainter& p, const QColor& c) {
    Outline(p, c, 1.4);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(12.5, 4);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
}

// The order matters: the lower sheet is filled white and drawn after the body, so it hides the
// part of the body's bottom edge, at y 11.5, that runs behind it. The pen set by Outline still
// draws the sheet's border.
void Printer(QPainter& p, const QColor& c) {
    Outline(p, c, 1.3);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    Solid(p, c);
    p.drawEllipse(QPointF(12.3, 7.6), 0.7, 0.7);
}

void Person(QPainter& p, const QColor& c) {
    Solid(p, c);
    p.drawEllipse(QPointF(8, 5), 3, 3);
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 9.5, 14, 9.5, 14, 15);
    body.closeSubpath();
    p.drawPath(body);
}

// The shape is drawn once, as left alignment: an edge line at x -6 and two bars that start beside
// it. Qt applies the call made last to the points first, so farEdge mirrors the shape before
// vertical turns it. With both set, the line goes from x -6 to x 6 and then to y 6, the bottom.
void Align(QPainter& p, const QColor& c, bool vertical, bool farEdge) {
    p.translate(8, 8);
    if (vertical) {
        p.rotate(90);
    }
    if (farEdge) {
        p.scale(-1, 1);
    }
    Outline(p, c, 1.4);
    p.drawLine(QPointF(-6, -6.5), QPointF(-6, 6.5));
    Solid(p, c);
    p.drawRect(QRectF(-4.5, -5, 9, 3.4));
    p.drawRect(QRectF(-4.5, 1.6, 5.5, 3.4));
}

// Each flag adds a pair of triangles pointing outwards across the square's sides, left and right
// for width, top and bottom for height. Both flags together give all four.
void Same(QPainter& p, const QColor& c, bool width, bool height) {
    Outline(p, c, 1.3);
    p.drawRect(QRectF(3, 3, 10, 10));
    Solid(p, c);
    if (width) {
        Polygon(p, {{1, 8}, {4, 5.5}, {4, 10.5}});
        Polygon(p, {{15, 8}, {12, 5.5}, {12, 10.5}});
    }
    if (height) {
        Polygon(p, {{8, 1}, {5.5, 4}, {10.5, 4}});
        Polygon(p, {{8, 15}, {5.5, 12}, {10.5, 12}});
    }
}

// Sixteen corners, 22.5 degrees apart, alternate between radius 7 and 5.4, starting at (15, 8).
// Straight lines between them form eight pointed teeth.
void Gear(QPainter& p, const QColor& c) {
    Solid(p, c);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = M_PI * i / teeth;
        const qreal radius = (i % 2 == 0) ? 7.0 : 5.4;
        const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2.4, 2.4);
    // Subtracting the circle leaves a real opening, so the background shows through instead of a
    // painted disc.
    p.drawPath(gear.subtracted(hole));
}

// The cloud's path is left open between (12, 12) and (4, 12), and no brush is set, so the arrow
// passes through a gap in the lower edge rather than across a line.
void CloudArrow(QPainter& p, const QColor& c, bool up) {
    Outline(p, c, 1.4);
    QPainterPath cloud;
    cloud.moveTo(4, 12);
    cloud.cubicTo(0.5, 12, 0.5, 6.5, 4.2, 6.8);
    cloud.cubicTo(4.8, 2, 11.5, 2, 12, 6.5);
    cloud.cubicTo(15.5, 6.5, 15.5, 12, 12, 12);
    p.drawPath(cloud);
    if (up) {
        p.drawLine(QPointF(8, 15), QPointF(8, 8));
        Polyline(p, {{5.8, 10}, {8, 7.8}, {10.2, 10}});
    } else {
        p.drawLine(QPointF(8, 7.5), QPointF(8, 14.5));
        Polyline(p, {{5.8, 12.3}, {8, 14.5}, {10.2, 12.3}});
    }
}

// The one list of names known to DrawGlyph and GlyphExists; a new glyph needs nothing but an entry
// here. The table is built on the first call and kept. Helpers that take just a painter and a
// colour, such as Bars or Gear, go in directly; those with an angle or flags are wrapped in a
// lambda that fixes them.
const std::map<QString, GlyphFunction>& Glyphs() {
    static const std::map<QString, GlyphFunction> glyphs = {
        {"arrowdown", [](QPainter& p, const QColor& c) { Arrow(p, c, 0); }},
        {"arrowup", [](QPainter& p, const QColor& c) { Arrow(p, c, 180); }},
        {"arrowleft", [](QPainter& p, const QColor& c) { Arrow(p, c, 90); }},
        {"arrowright", [](QPainter& p, const QColor& c) { Arrow(p, c, -90); }},
        {"chevrondown", [](QPainter& p, const QColor& c) { Chevron(p, c, 0); }},
        {"chevronup", [](QPainter& p, const QColor& c) { Chevron(p, c, 180); }},
        {"chevronleft", [](QPainter& p, const QColor& c) { Chevron(p, c, 90); }},
        {"chevronright", [](QPainter& p, const QColor& c) { Chevron(p, c, -90); }},
        {"close",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.6);
             p.drawLine(QPointF(4, 4), QPointF(12, 12));
             p.drawLine(QPointF(12, 4), QPointF(4, 12));
         }},
        {"min",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.6);
             p.drawLine(QPointF(4, 11), QPointF(12, 11));
         }},
        {"max",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawRect(QRectF(3.5, 3.5, 9, 8.5));
             // The second line, 1.5 below the top edge, thickens it into a title bar.
             p.drawLine(QPointF(3.5, 5), QPointF(12.5, 5));
         }},
        {"restore",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             p.drawRect(QRectF(3, 6, 7, 6.5));
             // The window behind is an open line that starts on the front window's top edge at (6,
             // 6) and ends on its right edge at (10, 9.5), so nothing has to be hidden.
             Polyline(p, {{6, 6}, {6, 3.5}, {13, 3.5}, {13, 9.5}, {10, 9.5}});
         }},
        {"menu",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.6);
             for (qreal y : {4.5, 8.0, 11.5}) {
                 p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
             }
         }},
        {"search",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.6);
             p.drawEllipse(QPointF(7, 7), 4.2, 4.2);
             // The lens reaches 7 + 4.2 * 0.707, about 10, along the diagonal, so the handle
             // begins right at the ring.
             p.drawLine(QPointF(10.2, 10.2), QPointF(13.8, 13.8));
         }},
        {"help",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             p.drawEllipse(QPointF(8, 8), 7, 7);
             // The mark is painted in white over the disc, not cut out of it, so it stays white on
             // any background. The "question" glyph has a similar hook in the given colour inside
             // a ring.
             Outline(p, Qt::white, 1.6);
             QPainterPath hook;
             hook.moveTo(5.8, 6.2);
             hook.cubicTo(5.8, 3.2, 10.4, 3.2, 10.4, 6.2);
             hook.cubicTo(10.4, 8, 8, 8, 8, 10);
             p.drawPath(hook);
             Solid(p, Qt::white);
             p.drawEllipse(QPointF(8, 12.4), 1, 1);
         }},
        {"question",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             QPainterPath hook;
             hook.moveTo(6, 6.3);
             hook.cubicTo(6, 3.7, 10.2, 3.7, 10.2, 6.3);
             hook.cubicTo(10.2, 8, 8, 8, 8, 9.8);
             p.drawPath(hook);
             Solid(p, c);
             p.drawEllipse(QPointF(8, 12), 0.9, 0.9);
         }},
        {"forum",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(1.5, 2, 13, 9), 2.5, 2.5);
             QPainterPath tail;
             tail.moveTo(4, 10);
             tail.lineTo(4, 14);
             tail.lineTo(8, 10);
             tail.closeSubpath();
             // The tail starts at y 10 and the bubble ends at y 11. Uniting them makes one
             // outline; as two subpaths of one path, the default odd-even rule would leave the
             // overlap unfilled.
             p.drawPath(bubble.united(tail));
             Solid(p, Qt::white);
             for (qreal x : {5.0, 8.0, 11.0}) {
                 p.drawEllipse(QPointF(x, 6.5), 1, 1);
             }
         }},
        {"chart", Bars},
        {"grid",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             p.drawRect(QRectF(2.5, 3, 11, 10));
             p.drawLine(QPointF(2.5, 6.4), QPointF(13.5, 6.4));
             p.drawLine(QPointF(2.5, 9.7), QPointF(13.5, 9.7));
             p.drawLine(QPointF(6.2, 3), QPointF(6.2, 13));
         }},
        {"plus",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 2);
             p.drawLine(QPointF(8, 3), QPointF(8, 13));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"play",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             Polygon(p, {{5, 3}, {13, 8}, {5, 13}});
         }},
        {"stop",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             p.drawRoundedRect(QRectF(4, 4, 8, 8), 1, 1);
         }},
        {"upload", [](QPainter& p, const QColor& c) { CloudArrow(p, c, true); }},
        {"download", [](QPainter& p, const QColor& c) { CloudArrow(p, c, false); }},
        {"save",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             QPainterPath disk;
             disk.moveTo(2.5, 2.5);
             disk.lineTo(11.5, 2.5);
             disk.lineTo(13.5, 4.5);
             disk.lineTo(13.5, 13.5);
             disk.lineTo(2.5, 13.5);
             disk.closeSubpath();
             p.drawPath(disk);
             p.drawRect(QRectF(5, 2.5, 5.5, 3.5));
             p.drawRect(QRectF(4.5, 8.5, 7, 5));
         }},
        {"print", Printer},
        {"printsetting",
         [](QPainter& p, const QColor& c) {
             Printer(p, c);
             // The dot is drawn last, over the printer's lower right corner, and reaches x and y
             // 15.6, just inside the grid.
             Solid(p, c);
             p.drawEllipse(QPointF(13, 13), 2.6, 2.6);
         }},
        {"preview",
         [](QPainter& p, const QColor& c) {
             Document(p, c);
             // The lens lies inside the page and its handle ends near the page's right edge. The
             // page is unfilled, so both stay visible whatever was drawn first.
             Outline(p, c, 1.4);
             p.drawEllipse(QPointF(8, 8.5), 2.6, 2.6);
             p.drawLine(QPointF(10, 10.5), QPointF(12, 12.5));
         }},
        {"page",
         [](QPainter& p, const QColor& c) {
             Document(p, c);
             Outline(p, c, 1.1);
             p.drawRect(QRectF(5.5, 5.5, 5, 6.5));
         }},
        {"note",
         [](QPainter& p, const QColor& c) {
             Document(p, c);
             Outline(p, c, 1.1);
             for (qreal y : {6.0, 8.5, 11.0}) {
                 p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
             }
         }},
        {"settings", Gear},
        {"aligntop", [](QPainter& p, const QColor& c) { Align(p, c, true, false); }},
        {"alignbottom", [](QPainter& p, const QColor& c) { Align(p, c, true, true); }},
        {"alignleft", [](QPainter& p, const QColor& c) { Align(p, c, false, false); }},
        {"alignright", [](QPainter& p, const QColor& c) { Align(p, c, false, true); }},
        {"sameheight", [](QPainter& p, const QColor& c) { Same(p, c, false, true); }},
        {"samewidth", [](QPainter& p, const QColor& c) { Same(p, c, true, false); }},
        {"samesize", [](QPainter& p, const QColor& c) { Same(p, c, true, true); }},
        {"line",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.6);
             p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
         }},
        {"rectangle",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.5);
             p.drawRect(QRectF(2.5, 3.5, 11, 9));
         }},
        {"text",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             // The top bar, stem and foot are all centred on x 8: 3 + 5, 6.9 + 1.1 and 5.2 + 2.8.
             // A change of width needs a matching change of x.
             p.drawRect(QRectF(3, 2.5, 10, 2.2));
             p.drawRect(QRectF(6.9, 2.5, 2.2, 11));
             p.drawRect(QRectF(5.2, 12.3, 5.6, 1.5));
         }},
        {"picture",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
             Solid(p, c);
             Polygon(p, {{2.5, 12.5}, {6.5, 7}, {9, 10}, {10.5, 8.5}, {13.5, 12.5}});
             p.drawEllipse(QPointF(11, 5.5), 1.3, 1.3);
         }},
        {"home",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             // One closed outline that walks up and over the doorway, from (9.8, 14.5) by y 10 to
             // (6.2, 14.5), so the door is open background.
             Polygon(p, {{8, 1.5},
                         {15, 8},
                         {13, 8},
                         {13, 14.5},
                         {9.8, 14.5},
                         {9.8, 10},
                         {6.2, 10},
                         {6.2, 14.5},
                         {3, 14.5},
                         {3, 8},
                         {1, 8}});
         }},
        {"database",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
             p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.5));
             p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.5));
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. A
             // start of 180 and a span of 180 therefore draw the lower half of the ellipse. The
             // last one has its centre at y 12.5, where the side lines end.
             p.drawArc(QRectF(2.5, 5.5, 11, 4), 180 * 16, 180 * 16);
             p.drawArc(QRectF(2.5, 10.5, 11, 4), 180 * 16, 180 * 16);
         }},
        {"cash",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
             Polyline(p, {{5.3, 4.5}, {8, 7.8}, {10.7, 4.5}});
             p.drawLine(QPointF(8, 7.8), QPointF(8, 12.5));
             p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
             p.drawLine(QPointF(5.5, 10.7), QPointF(10.5, 10.7));
         }},
        {"bill",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             // The lower edge zigzags between y 14.5 and 13. The last point lies on the left side
             // already drawn and closes the final tooth.
             Polyline(p, {{3, 14.5},
                          {3, 1.5},
                          {13, 1.5},
                          {13, 14.5},
                          {11, 13},
                          {9, 14.5},
                          {7, 13},
                          {5, 14.5},
                          {3, 13}});
             for (qreal y : {5.0, 7.8, 10.5}) {
                 p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
             }
         }},
        {"cart",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             // A single stroke makes handle and basket. It ends at (4, 4.5), on the slanted side
             // that runs from (3.5, 2.5) to (5, 10.5), and so closes the basket.
             Polyline(p, {{1, 2.5}, {3.5, 2.5}, {5, 10.5}, {12.5, 10.5}, {14, 4.5}, {4, 4.5}});
             Solid(p, c);
             p.drawEllipse(QPointF(6, 13.3), 1.4, 1.4);
             p.drawEllipse(QPointF(11.5, 13.3), 1.4, 1.4);
         }},
        {"box",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             // The hexagon is the cube's outline; the three inner edges meet at (8, 7.5) and
             // divide it into a top and two sides.
             Polygon(p, {{8, 1.5}, {14.5, 4.5}, {14.5, 11.5}, {8, 14.5}, {1.5, 11.5}, {1.5, 4.5}});
             Polyline(p, {{1.5, 4.5}, {8, 7.5}, {14.5, 4.5}});
             p.drawLine(QPointF(8, 7.5), QPointF(8, 14.5));
         }},
        {"user", Person},
        {"truck",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             p.drawRect(QRectF(1, 3.5, 9, 7.5));
             // The cab starts half a unit right of the cargo box, which ends at x 10. That gap is
             // what separates two shapes filled in the same colour.
             Polygon(p, {{10.5, 6}, {13, 6}, {15, 8.5}, {15, 11}, {10.5, 11}});
             p.drawEllipse(QPointF(4.2, 12.6), 1.7, 1.7);
             p.drawEllipse(QPointF(12, 12.6), 1.7, 1.7);
         }},
        {"tag",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             QPainterPath tag;
             tag.moveTo(1.5, 2.5);
             tag.lineTo(8, 2.5);
             tag.lineTo(14.5, 9);
             tag.lineTo(9, 14.5);
             tag.lineTo(1.5, 7);
             tag.closeSubpath();
             QPainterPath hole;
             hole.addEllipse(QPointF(5, 6), 1.4, 1.4);
             // The string hole is subtracted, so it shows the background, unlike the white marks
             // of "help" and "warning".
             p.drawPath(tag.subtracted(hole));
         }},
        {"warning",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             Polygon(p, {{8, 1.5}, {15, 14}, {1, 14}});
             Solid(p, Qt::white);
             p.drawRoundedRect(QRectF(7.1, 5.5, 1.8, 5), 0.8, 0.8);
             p.drawEllipse(QPointF(8, 12), 1, 1);
         }},
        {"phone",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawRoundedRect(QRectF(4, 1.5, 8, 13), 1.5, 1.5);
             p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
             Solid(p, c);
             p.drawEllipse(QPointF(8, 13.1), 0.8, 0.8);
         }},
        {"shop",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             Polygon(p, {{2, 2}, {14, 2}, {15, 6}, {1, 6}});
             Outline(p, c, 1.4);
             p.drawRect(QRectF(2.5, 6.5, 11, 8));
             p.drawRect(QRectF(6.5, 9.5, 3, 5));
         }},
        {"app",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             // Squares of 4.5 at 2.5 and 9 end at 7 and 13.5, which leaves a gap of 2 between them
             // and an equal margin of 2.5 all round.
             for (qreal x : {2.5, 9.0}) {
                 for (qreal y : {2.5, 9.0}) {
                     p.drawRoundedRect(QRectF(x, y, 4.5, 4.5), 1, 1);
                 }
             }
         }},
        {"switchuser",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             p.drawEllipse(QPointF(6, 5), 2.6, 2.6);
             QPainterPath body;
             body.moveTo(1, 14.5);
             body.cubicTo(1, 9.5, 11, 9.5, 11, 14.5);
             body.closeSubpath();
             p.drawPath(body);
             Outline(p, c, 1.3);
             // Two opposed arrows fill the upper right, which the person leaves free by being
             // smaller and further left than in Person.
             Polyline(p, {{10.5, 3.5}, {15, 3.5}});
             Polyline(p, {{13, 1.5}, {15, 3.5}, {13, 5.5}});
             Polyline(p, {{15, 8}, {10.5, 8}});
             Polyline(p, {{12.5, 6}, {10.5, 8}, {12.5, 10}});
         }},
        {"power",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.7);
             // An open ring with the switch's bar through its gap.
             p.drawArc(QRectF(2.5, 3, 11, 11), 55 * 16, -290 * 16);
             // The arc starts at 55 degrees and runs 290 clockwise to 125, so the gap is 70
             // degrees wide and centred on 90, the top.
             p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
         }},
        {"calendar",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.3);
             p.drawRoundedRect(QRectF(2, 3, 12, 11), 1, 1);
             Solid(p, c);
             p.drawRect(QRectF(2, 3, 12, 3));
             p.drawRect(QRectF(4.5, 1, 1.5, 3));
             p.drawRect(QRectF(10, 1, 1.5, 3));
             // Columns lie 2.8 apart with cells of 1.6, so six day marks fit in two rows below the
             // header band, which ends at y 6.
             for (qreal x : {4.5, 7.3, 10.1}) {
                 p.drawRect(QRectF(x, 8, 1.6, 1.6));
                 p.drawRect(QRectF(x, 11, 1.6, 1.6));
             }
         }},
        {"clock",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 1.4);
             p.drawEllipse(QPointF(8, 8), 6.2, 6.2);
             // Both hands are one line bent at the centre, so the round join closes the corner
             // between them.
             Polyline(p, {{8, 4}, {8, 8}, {11, 9.5}});
         }},
        {"info",
         [](QPainter& p, const QColor& c) {
             Solid(p, c);
             p.drawEllipse(QPointF(8, 4), 1.4, 1.4);
             p.drawRoundedRect(QRectF(6.8, 6.5, 2.4, 7.5), 1, 1);
         }},
        {"check",
         [](QPainter& p, const QColor& c) {
             Outline(p, c, 2);
             Polyline(p, {{3, 8.5}, {6.5, 12}, {13, 4.5}});
         }},
    };
    return glyphs;
}

} // namespace

// The lookup comes before any change to the painter, so an unknown name returns false and leaves
// it untouched. The caller's pen, brush, transform and render hints are the same after a
// successful call as before it.
bool DrawGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
    const auto& glyphs = Glyphs();
    const auto found = glyphs.find(name);
    if (found == glyphs.end()) {
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.topLeft());
    // Moving before scaling makes grid 0 land on the box's own corner. In a box 32 wide at x 10,
    // grid x 8 lands on 10 + 8 * 2 = 26. Width and height scale apart, so a box that is not square
    // stretches the glyph.
    painter.scale(box.width() / 16.0, box.height() / 16.0);
    found->second(painter, colour);
    painter.restore();
    return true;
}

// Names are matched exactly, upper and lower case included, as in DrawGlyph.
bool GlyphExists(const QString& name) {
    return Glyphs().count(name) > 0;
}
