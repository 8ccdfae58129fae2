#pragma once

// Line-art glyphs of the skin pictures, drawn on a 16 by 16 grid scaled into a rectangle.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// False when the name is unknown.
bool DrawGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);
bool GlyphExists(const QString& name);
