// skingen: draws every skin picture of the program from the catalogue skins.txt into the
// program folder, in one flat look: white surfaces, light blue-grey frames, blue accents,
// text grey 3C3C3C. Magenta ff00ff marks what the controls leave transparent.
//
//   skingen <catalogue> <program folder> [<stamp file>]

#include "Glyphs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// Palette.
const QColor kInk(0x3C, 0x3C, 0x3C);
// The colours GlyphColour hands out by state come from here, together with kAccentDark and
// kAccentDeep.
const QColor kGlyph(0x5A, 0x6B, 0x85);
const QColor kGlyphDisabled(0xC5, 0xCB, 0xD3);
const QColor kAccent(0x3A, 0x7B, 0xD5);
const QColor kAccentDark(0x2A, 0x64, 0xB8);
const QColor kAccentDeep(0x1F, 0x4E, 0x96);
const QColor kSelect(0xE1, 0xEB, 0xFF);
const QColor kFrame(0x9F, 0xB3, 0xD1);
const QColor kEdge(0xC3, 0xD0, 0xE4);
const QColor kLine(0xB2, 0xB2, 0xB2);
const QColor kPanel(0xF5, 0xF7, 0xFA);
const QColor kTitleTop(0xF4, 0xF8, 0xFD);
const QColor kTitleBottom(0xE3, 0xEB, 0xF7);
const QColor kDanger(0xE0, 0x52, 0x4A);
const QColor kDangerDeep(0xC2, 0x40, 0x39);
// Flatten writes this wherever nothing was painted, so a drawer must not use it as an ordinary
// colour.
const QColor kKey(0xFF, 0x00, 0xFF);

// What the state changes is up to each drawer. Several only ask whether it is Normal and draw the
// other three alike.
enum State { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

// One output file. The path is relative to the program folder, args holds the catalogue fields
// after the kind, and state is worked out by StateOf from both, so it has to be set last.
struct Picture {
    QString path;
    int width = 0;
    int height = 0;
    QString kind;
    QStringList args;
    State state = Normal;
};

// The catalogue writes colours without the leading '#', which is added here for QColor to parse.
QColor Hex(const QString& text) {
    return QColor(QStringLiteral("#") + text);
}

// Trailing arguments are optional in the catalogue: past the end of the list the fallback is
// returned, so drawers need not check the count.
QString Arg(const Picture& picture, int index, const QString& fallback = QString()) {
    return index < picture.args.size() ? picture.args[index] : fallback;
}

// The word's case does not matter. Since Normal is also the answer for a word that is not in the
// table, *known tells the two apart; it is always written, so the pointer must not be null.
State StateFromWord(const QString& word, bool* known) {
    static const std::map<QString, State> words = {
        {"normal", Normal}, {"on", Hot},       {"over", Hot},         {"hot", Hot},
        {"press", Pressed}, {"down", Pressed}, {"disable", Disabled}, {"disabled", Disabled},
        {"1", Normal},      {"2", Hot},        {"3", Pressed},        {"4", Disabled}};
    const auto found = words.find(word.toLower());
    *known = found != words.end();
    return *known ? found->second : Normal;
}

State StateOf(const Picture& picture) {
    // An explicit state among the arguments wins over the name.
    for (const QString& arg : picture.args) {
        bool known = false;
        const State state = StateFromWord(arg, &known);
        // Digits among the arguments are skipped because they are flags or sizes, such as the "1"
        // of a check glyph or the cap width of a field. Testing known first also means that
        // front() is never called on an empty word.
        if (known && !arg.front().isDigit()) {
            return state;
        }
    }
    const QString stem = QFileInfo(picture.path).completeBaseName();
    // Only the last part of the name counts: "btn_Backup_2" gives "2" and so Hot, while "arrow_2"
    // stays Normal because its stem lacks "btn_". A name such as "close_over" gives Hot without
    // any such prefix.
    const QStringList words = stem.split(QRegularExpression("[_-]"));
    bool known = false;
    const State state = StateFromWord(words.last(), &known);
    // Plain numbers name states only in four-picture sets such as btn_Backup_1 to _4.
    if (known && words.last().front().isDigit() && !stem.contains("btn_")) {
        return Normal;
    }
    return known ? state : Normal;
}

// A transparent canvas; Finish turns it into the stored picture.
QImage Canvas(const Picture& picture) {
    // Format_ARGB32 keeps colours unmultiplied by alpha, which Flatten's mixing relies on. A new
    // QImage holds undefined pixels, so the fill is needed.
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Opaque picture: blends over the matte where partly covered, magenta where uncovered.
QImage Flatten(const QImage& image, const QColor& matte) {
    // The source is read as QRgb words, so it must be a 32-bit ARGB image such as Canvas makes.
    // The result has no alpha.
    QImage flat(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Only alpha 0 becomes the key. A pixel with even the faintest cover is mixed with the
            // matte, which therefore sets the colour that soft edges fade into.
            if (alpha == 0) {
                out[x] = kKey.rgb();
                continue;
            }
            // Alpha 255 returns the top value unchanged and smaller values move towards the matte:
            // black over white at alpha 128 gives 255 * 127 / 255 = 127.
            auto mix = [alpha](int top, int bottom) {
                return (top * alpha + bottom * (255 - alpha)) / 255;
            };
            QRgb pixel = qRgb(mix(qRed(in[x]), matte.red()), mix(qGreen(in[x]), matte.green()),
                              mix(qBlue(in[x]), matte.blue()));
            // A blended pixel must never turn into the key by chance.
            if ((pixel & 0xFFFFFF) == (kKey.rgb() & 0xFFFFFF)) {
                pixel = qRgb(0xFE, 0x00, 0xFE);
            }
            out[x] = pixel;
        }
    }
    return flat;
}

// top and bottom are painter coordinates, not fractions of the shape. Beyond them Qt goes on with
// the end colours.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QPainterPath Rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A rectangle rounded at the chosen corners only.
QPainterPath RoundedCorners(const QRectF& r, qreal radius, bool topLeft, bool topRight,
                            bool bottomRight, bool bottomLeft) {
    QPainterPath path;
    // The path runs clockwise from the top left. A square corner is simply a point where two lines
    // meet, so with all four flags false the result is the plain rectangle.
    const qreal d = radius * 2;
    path.moveTo(r.left() + (topLeft ? radius : 0), r.top());
    if (topRight) {
        path.lineTo(r.right() - radius, r.top());
        // arcTo measures angles anticlockwise from three o'clock within a square of twice the
        // radius. Starting at 90 and sweeping -90 goes from the top to the right side; each later
        // corner starts 90 degrees further round.
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.right(), r.top());
    }
    if (bottomRight) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.right(), r.bottom());
    }
    if (bottomLeft) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.left(), r.bottom());
    }
    if (topLeft) {
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.lineTo(r.left(), r.top());
    }
    path.closeSubpath();
    return path;
}

// Half a pixel puts the middle of a 1-pixel pen on the centre of the outermost pixels. In an image
// 20 wide the rectangle runs from 0.5 to 19.5 and the border fills columns 0 and 19 exactly, with
// no blur.
QRectF Inset(const QImage& image, qreal by = 0.5) {
    return QRectF(by, by, image.width() - 2 * by, image.height() - 2 * by);
}

// Centred square glyph box of the given size.
QRectF GlyphBox(const QImage& image, qreal size) {
    // An odd difference gives a half-pixel offset: size 14 in a width of 21 starts at 3.5, which
    // softens straight strokes, while in a width of 20 it starts at 3.
    return QRectF((image.width() - size) / 2.0, (image.height() - size) / 2.0, size, size);
}

// The border colour and the two ends of the vertical gradient for one button state.
struct ButtonLook {
    QColor border;
    QColor top;
    QColor bottom;
};

// Any scheme other than "accent" gets the light look. Pressed turns the gradient round, darker at
// the top, so the face looks sunken; Disabled uses one colour for both ends and looks flat.
ButtonLook LookOf(const QString& scheme, State state) {
    if (scheme == "accent") {
        switch (state) {
        case Hot:
            return {QColor(0x5F, 0x8F, 0xD6), QColor(0xFA, 0xFC, 0xFF), QColor(0xD2, 0xE2, 0xF9)};
        case Pressed:
            return {QColor(0x4F, 0x7F, 0xC6), QColor(0xC9, 0xDB, 0xF5), QColor(0xDE, 0xE9, 0xFA)};
        case Disabled:
            return {QColor(0xD5, 0xDA, 0xE2), QColor(0xF3, 0xF4, 0xF6), QColor(0xF3, 0xF4, 0xF6)};
        default:
            return {QColor(0x86, 0xAA, 0xDD), QColor(0xF5, 0xF9, 0xFF), QColor(0xDC, 0xE8, 0xFA)};
        }
    }
    switch (state) {
    case Hot:
        return {QColor(0x86, 0xA9, 0xDC), QColor(0xF9, 0xFB, 0xFF), QColor(0xE2, 0xEC, 0xFA)};
    case Pressed:
        return {QColor(0x6F, 0x96, 0xCF), QColor(0xD9, 0xE5, 0xF7), QColor(0xEA, 0xF0, 0xFA)};
    case Disabled:
        return {QColor(0xD8, 0xDC, 0xE2), QColor(0xF4, 0xF5, 0xF7), QColor(0xF4, 0xF5, 0xF7)};
    default:
        return {QColor(0xB4, 0xC1, 0xD4), QColor(0xFF, 0xFF, 0xFF), QColor(0xED, 0xF1, 0xF7)};
    }
}

// Glyphs on hover or pressed plates get darker blues, so that they keep their contrast against the
// tinted ground.
QColor GlyphColour(State state) {
    switch (state) {
    case Hot:
        return kAccentDark;
    case Pressed:
        return kAccentDeep;
    case Disabled:
        return kGlyphDisabled;
    default:
        return kGlyph;
    }
}

// An invalid colour, as made by QColor(), means no border. Antialiasing, pen and brush stay set
// afterwards, so callers that draw on must choose their own.
void FillShape(QPainter& p, const QPainterPath& shape, const QBrush& fill, const QColor& border) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
}

// The soft hover and pressed background of glyph buttons.
void HoverBack(QPainter& p, const QImage& image, State state) {
    // Normal and Disabled paint nothing. The ground then stays uncovered and comes out as the key
    // once flattened.
    if (state == Hot) {
        FillShape(p, Rounded(Inset(image), 3), QColor(0xE6, 0xEF, 0xFC), QColor(0xB5, 0xCB, 0xEA));
    } else if (state == Pressed) {
        FillShape(p, Rounded(Inset(image), 3), QColor(0xD0, 0xE0, 0xF6), QColor(0x94, 0xB3, 0xE0));
    }
}

using Painter = std::function<QImage(const Picture&)>;

// The white rounded body of a window picture, crisp at the corners so that the window
// region is cut from the exact key pixels; later drawing is clipped to it.
void BeginWindowBody(QPainter& p, const Picture& pic) {
    const QPainterPath shape =
        RoundedCorners(QRectF(0, 0, pic.width, pic.height), 5, true, true, true, true);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(shape);
    // The clip stays active for everything drawn next, so square bands cannot spill into the
    // rounded corners. EndWindowFrame removes it, which makes the two functions a pair.
    p.setClipPath(shape);
}

// The frame line around a window picture; ends the painter.
QImage EndWindowFrame(QPainter& p, const QImage& image, const Picture& pic) {
    // The frame is meant to be drawn without antialiasing, as BeginWindowBody left it; a drawer
    // that turned smoothing on in between must turn it off first.
    p.setClipping(false);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(
        RoundedCorners(QRectF(0, 0, pic.width - 1, pic.height - 1), 5, true, true, true, true));
    // The painter has to finish before Flatten reads the image's pixels.
    p.end();
    return Flatten(image, kFrame);
}

// A window picture: white with rounded corners, a caption band of captionHeight in the
// title gradient with a line at captionLineY, a panel band of panelHeight at the bottom
// with a line on its top, and the frame drawn around.
QImage DrawFramedWindow(const Picture& pic, int captionHeight, int captionLineY,
                        const QColor& captionLine, int panelHeight, const QColor& panelLine) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    BeginWindowBody(p, pic);
    p.fillRect(QRectF(0, 0, pic.width, captionHeight),
               Vertical(0, captionHeight, kTitleTop, kTitleBottom));
    // The line is painted after the band, so it may lie on it or directly below. Caption height
    // and line position are separate arguments for that reason.
    p.fillRect(QRectF(0, captionLineY, pic.width, 1), captionLine);
    p.fillRect(QRectF(0, pic.height - panelHeight, pic.width, panelHeight), kPanel);
    p.fillRect(QRectF(0, pic.height - panelHeight, pic.width, 1), panelLine);
    return EndWindowFrame(p, image, pic);
}

// The band covers rows 0 to 29 and the line is row 30, just beneath it. The panel fills the last
// 50 rows.
QImage DrawWindow(const Picture& pic) {
    return DrawFramedWindow(pic, 30, 30, QColor(0xCF, 0xDB, 0xEC), 50, QColor(0xE4, 0xE9, 0xF0));
}

QImage DrawClose(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    QColor glyph = kGlyph;
    if (pic.state == Hot || pic.state == Pressed) {
        // Only the top right and bottom left corners are rounded. The radius of 5 at the top right
        // equals that of the window body, so the red plate follows the window's own corner;
        // without antialiasing its edge leaves no mixed pixels.
        const QPainterPath shape =
            RoundedCorners(QRectF(0, 0, pic.width, pic.height), 5, false, true, false, true);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(pic.state == Hot ? kDanger : kDangerDeep);
        p.drawPath(shape);
        glyph = Qt::white;
    }
    DrawGlyph(p, "close", GlyphBox(image, 14), glyph);
    p.end();
    return Flatten(image, kTitleBottom);
}

QImage DrawMessageIcon(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QString kind = Arg(pic, 0);
    // The disc follows the picture's size, but many marks below have fixed y values, for example
    // 16 to 31 for the warning's bar. A picture of another height needs new numbers there.
    const QRectF disc(4, 4, pic.width - 8, pic.height - 8);
    p.setPen(Qt::NoPen);
    if (kind == "warning") {
        QPainterPath triangle;
        triangle.moveTo(pic.width / 2.0, 5);
        triangle.lineTo(pic.width - 3, pic.height - 6);
        triangle.lineTo(3, pic.height - 6);
        triangle.closeSubpath();
        QPainterPathStroker stroker;
        stroker.setWidth(5);
        stroker.setJoinStyle(Qt::RoundJoin);
        p.setBrush(Vertical(5, pic.height - 6, QColor(0xF7, 0xB5, 0x3B), QColor(0xEC, 0x93, 0x1E)));
        // Uniting the triangle with its own 5-pixel outline rounds the corners and grows the shape
        // by 2.5 on each side. A plain fill would end in sharp points.
        p.drawPath(triangle.united(stroker.createStroke(triangle)));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(pic.width / 2.0 - 2.4, 16, 4.8, 15), 2.4, 2.4);
        p.drawEllipse(QPointF(pic.width / 2.0, 36), 2.8, 2.8);
    } else {
        // Blue is the default: any word other than "warning", "pass" and "question" ends up as the
        // information icon, with a dot above a bar.
        QColor from(0x5A, 0x9A, 0xEC);
        QColor to(0x2F, 0x6E, 0xC8);
        if (kind == "pass") {
            from = QColor(0x4C, 0xC3, 0x82);
            to = QColor(0x23, 0x9A, 0x5C);
        } else if (kind == "question") {
            from = QColor(0x7D, 0x8C, 0xEE);
            to = QColor(0x52, 0x5F, 0xCF);
        }
        p.setBrush(Vertical(disc.top(), disc.bottom(), from, to));
        p.drawEllipse(disc);
        const QRectF inner = GlyphBox(image, 22);
        if (kind == "pass") {
            DrawGlyph(p, "check", inner, Qt::white);
        } else if (kind == "question") {
            // The hook is drawn here because the "question" glyph would add its own ring inside
            // the disc.
            QPen pen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const qreal cx = pic.width / 2.0;
            QPainterPath hook;
            hook.moveTo(cx - 6, 19);
            hook.cubicTo(cx - 6, 11, cx + 6.5, 11, cx + 6.5, 19);
            hook.cubicTo(cx + 6.5, 24, cx, 24, cx, 29);
            p.drawPath(hook);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(cx, 35), 2.7, 2.7);
        } else {
            const qreal cx = pic.width / 2.0;
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(cx, 15.5), 3, 3);
            p.drawRoundedRect(QRectF(cx - 2.6, 21, 5.2, 15), 2.2, 2.2);
        }
    }
    p.end();
    return Flatten(image, Qt::white);
}

// One 13 by 13 check glyph cell.
void CheckCell(QPainter& p, qreal x, bool checked, bool pressed, bool disabled, bool hot) {
    // x is the cell's left edge. A box of 12 plus its 1-pixel border fills the 13 pixels of a
    // cell.
    const QRectF box(x + 0.5, 0.5, 12, 12);
    QColor border(0x8C, 0x9B, 0xB0);
    QColor fill(Qt::white);
    if (checked) {
        border = pressed ? kAccentDeep : kAccentDark;
        fill = pressed ? kAccentDark : kAccent;
        if (hot) {
            fill = QColor(0x4A, 0x8B, 0xE0);
        }
    } else if (pressed) {
        border = QColor(0x5B, 0x8A, 0xD0);
        fill = QColor(0xDC, 0xE8, 0xFA);
    } else if (hot) {
        border = QColor(0x5B, 0x8A, 0xD0);
        fill = QColor(0xF2, 0xF7, 0xFF);
    }
    // This comes last so that it overrides the colours chosen for checked, pressed or hot. A
    // disabled checked box keeps its white tick on a grey ground.
    if (disabled) {
        border = QColor(0xC8, 0xCD, 0xD4);
        fill = checked ? QColor(0xC9, 0xD3, 0xE1) : QColor(0xF2, 0xF3, 0xF5);
    }
    FillShape(p, Rounded(box, 2), fill, border);
    if (checked) {
        DrawGlyph(p, "check", QRectF(x + 1.5, 1.5, 10, 10), Qt::white);
    }
}

QImage DrawCheckStrip(const Picture& pic) {
    // Copied opaque by the check box: a white ground, no key.
    QImage image = Canvas(pic);
    image.fill(Qt::white);
    QPainter p(&image);
    // Cells: unchecked, unchecked pressed, unchecked disabled, checked, checked pressed,
    // checked disabled.
    for (int cell = 0; cell < 6; ++cell) {
        const bool checked = cell >= 3;
        // Cell 4, for example, is checked with look 1, the pressed one. The six cells take 6 * 13
        // = 78 pixels in width.
        const int look = cell % 3;
        CheckCell(p, cell * 13, checked, look == 1, look == 2, false);
    }
    p.end();
    return Flatten(image, Qt::white);
}

// The first argument "1" means checked, the second "1" means hot. StateOf passes over digits, so
// these flags never turn into a state, and pic.state is not used here.
QImage DrawCheckGlyph(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    CheckCell(p, 0, Arg(pic, 0) == "1", false, false, Arg(pic, 1) == "1");
    p.end();
    return Flatten(image, Qt::white);
}

// The state pictures of the rights tree: blank, an empty box and a box with a red tick.
// White is the mask colour of the list that is made from it.
QImage DrawTreeStates(const Picture& pic) {
    QImage image = Canvas(pic);
    image.fill(Qt::white);
    QPainter p(&image);
    // Cell 0 is left out and stays white, which makes the blank entry. The other two start at x 13
    // and 26, so the strip is 39 pixels wide.
    for (int cell = 1; cell < 3; ++cell) {
        FillShape(p, Rounded(QRectF(cell * 13 + 0.5, 0.5, 12, 12), 1.5), Qt::white,
                  QColor(0x7A, 0x86, 0x99));
        if (cell == 2) {
            DrawGlyph(p, "check", QRectF(cell * 13 + 1.5, 1.5, 10, 10), QColor(0xD8, 0x1E, 0x1E));
        }
    }
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawRadio(const Picture& pic) {
    // 1 over, 2 pressed, 3 normal, unchecked; 4, 5, 6 the same checked. Kept with alpha.
    const int number = QFileInfo(pic.path).completeBaseName().toInt();
    const bool checked = number >= 4;
    // The look comes from the number in the file name, not from pic.state: 5 is checked with (5 -
    // 1) % 3 = 1, pressed. A name that is not a number reads as 0, which gives look -1 and draws
    // the plain unchecked circle.
    const int look = (number - 1) % 3;
    QImage image = Canvas(pic);
    QPainter p(&image);
    QColor ring = checked ? kAccent : QColor(0x8C, 0x9B, 0xB0);
    QColor fill(Qt::white);
    if (look == 0) {
        ring = checked ? kAccent : QColor(0x5B, 0x8A, 0xD0);
        fill = QColor(0xEE, 0xF4, 0xFF);
    } else if (look == 1) {
        ring = checked ? kAccentDeep : kAccent;
        fill = QColor(0xD6, 0xE3, 0xF7);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ring, 1.2));
    p.setBrush(fill);
    // Radius 5.6 plus half the pen reaches 6.2 from the centre at 6.5, so the ring just fits a
    // picture of 13 by 13.
    p.drawEllipse(QPointF(6.5, 6.5), 5.6, 5.6);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(look == 1 ? kAccentDeep : kAccent);
        p.drawEllipse(QPointF(6.5, 6.5), 3, 3);
    }
    p.end();
    // There is no Flatten here, so a PNG keeps its soft edge. For other endings Save does the
    // flattening.
    return image;
}

QImage DrawButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QString scheme = Arg(pic, 0, "light");
    const QString variant = Arg(pic, 1);
    const ButtonLook look = LookOf(scheme, pic.state);
    const QRectF r = Inset(image);
    const bool leftHalf = variant == "left";
    // The "left" variant has a square right side, against which the square left side of
    // DrawSplitRight fits.
    const QPainterPath shape = RoundedCorners(r, 3, true, !leftHalf, !leftHalf, true);
    FillShape(p, shape, Vertical(0, pic.height, look.top, look.bottom), look.border);
    // The second argument does three jobs: "left" shapes the button, "disable" is read as a state
    // by StateOf, and anything else is taken for a glyph name. Words DrawGlyph does not know add
    // nothing to the face.
    if (!variant.isEmpty() && variant != "left" && variant != "disable") {
        // The glyph keeps 4 pixels free above and below and grows no larger than 14: a button 20
        // high gets 12, one 30 high gets 14.
        const qreal size = qMin(14.0, pic.height - 8.0);
        DrawGlyph(p, variant, QRectF(8, (pic.height - size) / 2.0, size, size),
                  pic.state == Disabled ? kGlyphDisabled : kAccentDark);
    }
    p.end();
    return Flatten(image, Qt::white);
}

// The right half of the print button carries a text of its own ("预览"): a plain face whose
// square left edge is the split line.
QImage DrawSplitRight(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // The same light look as an unaccented DrawButton, so the two halves match in each state.
    const ButtonLook look = LookOf("light", pic.state);
    const QPainterPath shape = RoundedCorners(Inset(image), 3, false, true, true, false);
    FillShape(p, shape, Vertical(0, pic.height, look.top, look.bottom), look.border);
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawTabButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // In the normal state nothing is painted and the whole picture becomes the key colour. The
    // other states get a tinted plate with a 2-pixel accent line at the bottom.
    if (pic.state != Normal) {
        FillShape(p, RoundedCorners(Inset(image), 3, true, true, false, false), kSelect,
                  QColor(0xB5, 0xCB, 0xEA));
        p.fillRect(QRectF(1, pic.height - 2, pic.width - 2, 2), kAccent);
    }
    p.end();
    return Flatten(image, Qt::white);
}

// A text field that opens a choice: a framed white face, drawn in three slices, with the
// glyph in its right end cap. Arguments: glyph name and cap width.
QImage DrawField(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const bool hot = pic.state == Hot || pic.state == Pressed;
    FillShape(p, Rounded(Inset(image), 2), QColor(Qt::white), hot ? kAccent : kLine);
    const qreal cap = Arg(pic, 1, QStringLiteral("10")).toDouble();
    // The glyph must fit both the cap, less 2 pixels, and the height, less 8. With a cap of 20 and
    // a height of 22 it is 14 wide and starts 3 pixels into the cap.
    const qreal glyph = qMin(cap - 2, pic.height - 8.0);
    DrawGlyph(
        p, Arg(pic, 0),
        QRectF(pic.width - cap + (cap - glyph) / 2.0, (pic.height - glyph) / 2.0, glyph, glyph),
        hot ? kAccentDark : kGlyph);
    p.end();
    return Flatten(image, Qt::white);
}

// A flat button with a glyph and its label: arguments glyph name and label text.
QImage DrawLabelButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const bool hot = pic.state != Normal;
    FillShape(p, Rounded(Inset(image), 3), hot ? kSelect : QColor(Qt::white),
              hot ? kAccent : kEdge);
    const QColor ink = hot ? kAccentDark : kInk;
    const qreal glyph = qMin<qreal>(11, pic.height - 4);
    // The first family that is installed is used. The pixel size keeps the text the same height
    // whatever the screen resolution.
    QFont font(QStringList{QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QString label = Arg(pic, 1);
    const qreal gap = 3;
    // Glyph, gap and label are centred as one group: with a glyph of 11, a gap of 3 and a label 24
    // wide, a button of 60 has 11 pixels free on each side. A label too long for that starts at x
    // 2. It cannot contain spaces, because main splits the catalogue line at them.
    const qreal width = glyph + gap + metrics.horizontalAdvance(label);
    const qreal left = qMax<qreal>(2, (pic.width - width) / 2.0);
    DrawGlyph(p, Arg(pic, 0), QRectF(left, (pic.height - glyph) / 2.0, glyph, glyph),
              hot ? kAccent : kGlyph);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(left + glyph + gap, 0, pic.width - left - glyph - gap, pic.height),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawIconButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    HoverBack(p, image, pic.state);
    // From 20 pixels on the glyph stays at 14. Smaller pictures leave one pixel free on each side,
    // so 12 gives 10.
    const qreal size = qMin(pic.width, pic.height) >= 20 ? 14 : qMin(pic.width, pic.height) - 2;
    DrawGlyph(p, Arg(pic, 0), GlyphBox(image, size), GlyphColour(pic.state));
    p.end();
    // A PNG keeps its alpha and smooth edges; the other formats need the key colour and so are
    // flattened.
    if (pic.path.endsWith(".png", Qt::CaseInsensitive)) {
        return image;
    }
    return Flatten(image, Qt::white);
}

QImage DrawPageButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // Hot, pressed and disabled share one tinted look.
    if (pic.state == Normal) {
        FillShape(p, Rounded(Inset(image), 3), Qt::white, kEdge);
    } else {
        FillShape(p, Rounded(Inset(image), 3), kSelect, QColor(0x7F, 0xA6, 0xDB));
    }
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawWindowButton(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QString glyph = Arg(pic, 0);
    QColor colour = kGlyph;
    if (pic.state != Normal) {
        const bool danger = glyph == "close";
        QColor fill =
            danger ? (pic.state == Hot ? kDanger : kDangerDeep)
                   : (pic.state == Hot ? QColor(0xDA, 0xE5, 0xF5) : QColor(0xC6, 0xD6, 0xEE));
        // The plate stays one pixel inside the picture and has no border, as QColor() is invalid.
        // For "close" it is red with a white glyph, for the others pale blue with a dark one. In
        // the normal state the glyph stands alone on the key.
        FillShape(p, Rounded(Inset(image, 1), 2), fill, QColor());
        colour = danger ? QColor(Qt::white) : kAccentDeep;
    }
    DrawGlyph(p, glyph, GlyphBox(image, 14), colour);
    p.end();
    return Flatten(image, kTitleTop);
}

QImage DrawIcon(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // The glyph grid fills the picture's shorter side. Its strokes carry their own margin within
    // the grid, so none is added.
    DrawGlyph(p, Arg(pic, 0), GlyphBox(image, qMin(pic.width, pic.height)), kAccentDark);
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawHoverBack(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // The state is fixed to Hot, so this kind paints the hover plate whatever its file is called.
    HoverBack(p, image, Hot);
    p.end();
    return Flatten(image, Qt::white);
}

// The line sits on row 79, the last one of the band, while DrawWindow has it below the band.
QImage DrawMainFrame(const Picture& pic) {
    // Nine parts: left 10, top 80 (caption and tab bar), right 240, bottom 48 (status).
    return DrawFramedWindow(pic, 80, 79, QColor(0xB8, 0xC8, 0xE0), 48, QColor(0xDD, 0xE3, 0xEC));
}

QImage DrawSearchBar(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    FillShape(p, Rounded(Inset(image), 3), Qt::white, QColor(0xB7, 0xC6, 0xDC));
    p.end();
    // Corner pixels are mixed with the lower title colour, so the rounded edge fades into a
    // caption gradient and not into white.
    return Flatten(image, kTitleBottom);
}

QImage DrawTabBack(const Picture& pic) {
    // An RGB32 image starts undefined and has no alpha, so the first fill must cover it all. The
    // picture is opaque throughout and never passes through Flatten.
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(),
               Vertical(0, pic.height, QColor(0xEC, 0xF2, 0xFA), QColor(0xDF, 0xE8, 0xF5)));
    p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xB8, 0xC8, 0xE0));
    p.end();
    return image;
}

QImage DrawTab(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // The rectangle ends half a pixel below the picture: at height 30 it runs from 2.5 to 30.5.
    // The border along the bottom thus falls outside and only the top and sides show.
    const QRectF r(0.5, 2.5, pic.width - 1, pic.height - 2);
    const QPainterPath shape = RoundedCorners(r, 4, true, true, false, false);
    // Pressed stands for the tab in front: white down to its last row, with an accent bar on top.
    // The others get a bottom line in the colour DrawTabBack uses, so the strip's line runs on
    // beneath them and breaks only at the front tab.
    if (pic.state == Pressed) {
        FillShape(p, shape, Qt::white, QColor(0xB8, 0xC8, 0xE0));
        p.fillRect(QRectF(1, pic.height - 2, pic.width - 2, 2), Qt::white);
        p.fillRect(QRectF(4, 2, pic.width - 8, 2), kAccent);
    } else {
        const QColor fill = pic.state == Hot ? QColor(0xF6, 0xF9, 0xFE) : QColor(0xE4, 0xEB, 0xF6);
        FillShape(p, shape, fill, pic.state == Hot ? QColor(0xA9, 0xBF, 0xE0) : kEdge);
        p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xB8, 0xC8, 0xE0));
    }
    p.end();
    return Flatten(image, QColor(0xE6, 0xED, 0xF7));
}

QImage DrawTabClose(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    QColor glyph(0x8A, 0x96, 0xA8);
    // A red disc appears behind a white cross for hot, pressed and disabled alike. In the normal
    // state there is just the grey cross on the key.
    if (pic.state != Normal) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(kDanger);
        p.drawEllipse(Inset(image));
        glyph = Qt::white;
    }
    DrawGlyph(p, "close", GlyphBox(image, 11), glyph);
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawTabArrow(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    HoverBack(p, image, pic.state);
    DrawGlyph(p, "chevrondown", GlyphBox(image, 12), GlyphColour(pic.state));
    p.end();
    // The matte lies between the two ends of DrawTabBack's gradient, so smoothed edges blend in
    // with the strip.
    return Flatten(image, QColor(0xE6, 0xED, 0xF7));
}

void DrawLogoMark(QPainter& p, const QRectF& tile);

QImage DrawMenuPanel(const Picture& pic) {
    // The rows start 100 pixels down: above them a blue band with the product's mark.
    constexpr qreal kHeader = 92;
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    // The side strip has the same width and shade as in DrawMenuItem, so the two must be changed
    // together. It starts at x 1 because the border takes column 0.
    p.fillRect(QRectF(1, 1, 28, pic.height - 2), QColor(0xF3, 0xF6, 0xFA));
    p.fillRect(QRectF(1, 1, pic.width - 2, kHeader),
               Vertical(0, kHeader, QColor(0x4E, 0x92, 0xE6), QColor(0x2E, 0x6C, 0xC4)));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // A white circle at alpha 22 only lightens the band slightly. Its lowest point is 0.1 + 0.8 of
    // the header height, so it stays inside the band.
    p.drawEllipse(QPointF(pic.width * 0.85, kHeader * 0.1), kHeader * 0.8, kHeader * 0.8);
    DrawLogoMark(p, QRectF((pic.width - 52) / 2.0, (kHeader - 52) / 2.0, 52, 52));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0xB5, 0xC4, 0xDA), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn last, so that the border covers what the circle put on the edge. Without antialiasing,
    // a width less 1 lands on the last column.
    p.drawRect(QRectF(0, 0, pic.width - 1, pic.height - 1));
    p.end();
    return image;
}

// DrawMenuSeparator starts from this picture, so a change here shows in both.
QImage DrawMenuItem(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.fillRect(QRectF(0, 0, 28, pic.height), QColor(0xF3, 0xF6, 0xFA));
    p.end();
    return image;
}

QImage DrawMenuHot(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    // An inset of 1.5 leaves the outermost pixel all round uncovered, so a highlighted row keeps a
    // thin gap to the rows and edges beside it.
    FillShape(p, Rounded(Inset(image, 1.5), 3), QColor(0xE3, 0xED, 0xFC), QColor(0xA9, 0xC4, 0xEA));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawMenuSeparator(const Picture& pic) {
    QImage image = DrawMenuItem(pic);
    QPainter p(&image);
    // The line starts 4 pixels right of the strip and ends 4 before the right edge. The integer
    // division puts it on a whole row: height 7 gives row 3.
    p.fillRect(QRectF(32, pic.height / 2, pic.width - 36, 1), QColor(0xDE, 0xE4, 0xEC));
    p.end();
    return image;
}

QImage DrawMenuArrow(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    // The triangle has fixed coordinates and is 8 pixels high, whatever size the catalogue gives.
    // Drawn without antialiasing, it leaves no mixed pixels.
    p.drawPolygon(QPolygonF({QPointF(2, 0), QPointF(6, 4), QPointF(2, 8)}));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawTitleBand(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QPainterPath shape =
        RoundedCorners(QRectF(0, 0, pic.width, pic.height), 4, true, true, false, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(0, pic.height, QColor(0xF7, 0xF9, 0xFD), QColor(0xE6, 0xED, 0xF7)));
    p.drawPath(shape);
    // The darker line takes the last row and the paler band the two above it. Both lie over the
    // gradient, so they have to follow it.
    p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xC9, 0xD5, 0xE6));
    p.fillRect(QRectF(0, pic.height - 3, pic.width, 2), QColor(0xDD, 0xE6, 0xF3));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawBgLine(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(),
               Vertical(0, pic.height, QColor(0xDD, 0xE5, 0xF0), QColor(0xF7, 0xF9, 0xFC)));
    p.end();
    return image;
}

QImage DrawPanelBand(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0xF6, 0xF8, 0xFB));
    p.fillRect(QRectF(0, 0, pic.width, 1), QColor(0xE1, 0xE7, 0xEF));
    p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xE1, 0xE7, 0xEF));
    p.end();
    return image;
}

QImage DrawVerbar(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0xF0, 0xF3, 0xF7));
    p.fillRect(QRectF(0, 0, 1, pic.height), QColor(0xDD, 0xE3, 0xEC));
    const QString part = Arg(pic, 0);
    // Any other argument, or none, leaves the plain track with its line at the left.
    if (part == "up" || part == "down") {
        DrawGlyph(p, part == "up" ? "arrowup" : "arrowdown", GlyphBox(image, 12), kGlyph);
    }
    p.end();
    return image;
}

QImage DrawCoolScrollbar(const Picture& pic) {
    // Arrows at x 60 (normal), 75 (pressed), 90 (hot): up at y 0, down at y 16; the track
    // row at y 36; the thumb at x 105 (top cap 0-6, middle 7-8, bottom cap 7-13).
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF3, 0xF7));
    QPainter p(&image);
    // The order is normal, pressed, hot, as in the picture's columns. It differs from the State
    // enum, so a State must not be used as an index here.
    const QColor backs[] = {QColor(0xF0, 0xF3, 0xF7), QColor(0xC9, 0xD8, 0xEE),
                            QColor(0xDD, 0xE7, 0xF6)};
    for (int look = 0; look < 3; ++look) {
        const int x = 60 + look * 15;
        for (int row = 0; row < 2; ++row) {
            const QRectF cell(x, row * 16, 15, 15);
            p.fillRect(cell, backs[look]);
            // Two pixels off each side of a 15-pixel cell leave 11 for the arrow.
            DrawGlyph(p, row == 0 ? "arrowup" : "arrowdown", cell.adjusted(2, 2, -2, -2),
                      look == 0 ? kGlyph : kAccentDark);
        }
        p.fillRect(QRectF(x, 36, 15, 1),
                   look == 0 ? QColor(0xF0, 0xF3, 0xF7) : QColor(0xE4, 0xEA, 0xF3));
    }
    QImage thumb(15, 14, QImage::Format_ARGB32);
    thumb.fill(Qt::transparent);
    {
        // The block ends this painter before Flatten reads the thumb.
        QPainter t(&thumb);
        FillShape(t, Rounded(QRectF(2.5, 0.5, 10, 13), 4), QColor(0xC3, 0xCE, 0xDE),
                  QColor(0xAD, 0xBB, 0xD0));
    }
    // The flattened thumb is opaque, so its uncovered corners land on the strip as magenta,
    // replacing the track colour there.
    p.drawImage(105, 0, Flatten(thumb, QColor(0xF0, 0xF3, 0xF7)));
    p.end();
    return image;
}

QImage DrawEditFrame(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const bool hot = Arg(pic, 0) == "on";
    if (hot) {
        // The pale glow lies under the white face and shows only in the 2 pixels around it. In the
        // normal state that ring stays transparent, which survives in a PNG since the image is
        // returned unflattened.
        FillShape(p, Rounded(Inset(image, 0.5), 5), QColor(0xE6, 0xEF, 0xFC), QColor());
    }
    FillShape(p, Rounded(Inset(image, 2.5), 4), Qt::white,
              hot ? QColor(0x6F, 0x9B, 0xDB) : QColor(0xC5, 0xD1, 0xE2));
    p.end();
    return image;
}

QImage DrawTaskItem(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    // The look follows the argument "checked", not the state: a tinted row with a 3-pixel accent
    // bar at the left.
    const bool checked = Arg(pic, 0) == "checked";
    p.fillRect(image.rect(), checked ? kSelect : QColor(0xF7, 0xF9, 0xFC));
    p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xE3, 0xE9, 0xF2));
    if (checked) {
        p.fillRect(QRectF(0, 0, 3, pic.height), kAccent);
    }
    p.end();
    return image;
}

QImage DrawPopupFrame(const Picture& pic) {
    // Eight pieces of a 6-pixel frame: a 1-pixel border with a soft outer shade.
    const QString piece = Arg(pic, 0);
    // The frame is drawn whole at 24 by 24 and then cut into pieces, so shade and border meet
    // without a step where the pieces join.
    const int big = 24;
    QImage whole(big, big, QImage::Format_ARGB32);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        // Each rectangle is a pixel smaller on every side and a little stronger, with alpha 10,
        // 16, 22 and 28. They lie on top of each other, so the shade deepens towards the border.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QColor(0x40, 0x50, 0x70, 10 + i * 6));
            p.drawRoundedRect(QRectF(i, i, big - 2 * i, big - 2 * i), 5 - i, 5 - i);
        }
        p.setBrush(Qt::white);
        p.setPen(QPen(kFrame, 1));
        // The border falls on pixel 5, the innermost of the frame's 6 pixels on each side.
        p.drawRect(QRectF(5.5, 5.5, big - 11, big - 11));
    }
    QImage flat = Flatten(whole, Qt::white);
    const int w = pic.width;
    const int h = pic.height;
    QRect source;
    if (piece == "topleft") {
        source = QRect(0, 0, w, h);
    } else if (piece == "topright") {
        source = QRect(big - w, 0, w, h);
    } else if (piece == "bottomleft") {
        source = QRect(0, big - h, w, h);
    } else if (piece == "bottomright") {
        source = QRect(big - w, big - h, w, h);
    } else if (piece == "topmid") {
        // Top and bottom pieces are cut from x 12 on. Up to 6 wide they hold nothing but the
        // straight edge; wider ones run into the right-hand corner, which starts at 18.
        source = QRect(big / 2, 0, w, h);
    } else if (piece == "bottommid") {
        source = QRect(big / 2, big - h, w, h);
    } else if (piece == "leftmid") {
        // One row is the same all the way down a side, so it is copied and stretched to the height
        // wanted. An unknown piece name falls through to the right-hand side.
        return flat.copy(0, big / 2, w, 1).scaled(w, h);
    } else {
        return flat.copy(big - w, big / 2, w, 1).scaled(w, h);
    }
    return flat.copy(source);
}

QImage DrawSolid(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    // The colour goes in directly, without Flatten, so a catalogue entry may ask for the key
    // colour itself and get it unchanged.
    image.fill(Hex(Arg(pic, 0, "ffffff")));
    return image;
}

QImage DrawFunctionIcon(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor base = Hex(Arg(pic, 0, "3a7bd5"));
    const qreal size = qMin(pic.width, pic.height);
    // The margin grows in steps: a picture of 48 has a tile of 42, one of 32 a tile of 29 and one
    // of 16 a tile of 15.
    const qreal margin = size >= 40 ? 3 : size >= 24 ? 1.5 : 0.5;
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(tile.top(), tile.bottom(), base.lighter(125), base));
    p.drawRoundedRect(tile, size * 0.22, size * 0.22);
    // The glyph takes 58 percent of the size, about 28 pixels in a picture of 48.
    DrawGlyph(p, Arg(pic, 1, "app"), GlyphBox(image, size * 0.58), Qt::white);
    p.end();
    if (pic.path.endsWith(".png", Qt::CaseInsensitive)) {
        return image;
    }
    return Flatten(image, Qt::white);
}

QImage DrawHoverPanel(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QColor fill = Hex(Arg(pic, 0, "e1ebff"));
    // The border is derived from the fill, slightly darker, so the catalogue has to name just one
    // colour.
    FillShape(p, Rounded(Inset(image), 5), fill, fill.darker(112));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawListFrame(const Picture& pic) {
    // Nine parts 10, 20, 10, 10 and its top 20 pixels as the title bar.
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QPainterPath shape = RoundedCorners(Inset(image), 4, true, true, true, true);
    FillShape(p, shape, Qt::white, kEdge);
    // The clip keeps the square title band inside the rounded top corners. It starts at row and
    // column 1, so the border stays visible.
    p.setClipPath(shape);
    p.fillRect(QRectF(1, 1, pic.width - 2, 19), Vertical(0, 20, kTitleTop, kTitleBottom));
    p.fillRect(QRectF(1, 20, pic.width - 2, 1), kEdge);
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawFlowArrow(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour(0xA7, 0xB9, 0xD4);
    const QString direction = Arg(pic, 0);
    const qreal w = pic.width;
    const qreal h = pic.height;
    QPainterPath line;
    QPointF tip;
    qreal angle = 0;
    if (direction == "left" || direction == "right") {
        const bool right = direction == "right";
        // The shaft stops 2 pixels short of the edge at both ends, which leaves room for the round
        // cap and for the arrowhead's point.
        line.moveTo(right ? 2 : w - 2, h / 2);
        tip = QPointF(right ? w - 2 : 2, h / 2);
        line.lineTo(tip);
        angle = right ? 0 : 180;
    } else if (direction == "up" || direction == "down") {
        const bool down = direction == "down";
        line.moveTo(w / 2, down ? 2 : h - 2);
        tip = QPointF(w / 2, down ? h - 2 : 2);
        line.lineTo(tip);
        // Qt turns clockwise for positive angles, so 90 makes the head point down.
        angle = down ? 90 : -90;
    } else {
        // Every other word gives the bent arrow: "upright" starts at the lower left and climbs,
        // the rest mirror it downwards.
        const bool up = direction == "upright";
        line.moveTo(2, up ? h - 4 : 4);
        line.lineTo(w / 2, up ? h - 4 : 4);
        tip = QPointF(w - 3, up ? 4 : h - 4);
        // The first control point lies level with the shaft and the second straight above or below
        // the tip. The curve therefore leaves horizontally and arrives vertically, which is the
        // direction the head is turned to.
        line.cubicTo(w * 0.8, up ? h - 4 : 4, w - 3, up ? h * 0.6 : h * 0.4, tip.x(), tip.y());
        angle = up ? -90 : 90;
    }
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    // The head is drawn pointing right around (0, 0), so moving to the tip and turning there
    // places it for all directions. It reaches 1 pixel past the tip and covers the end of the
    // line.
    p.translate(tip);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(1, 0), QPointF(-6, -4.5), QPointF(-6, 4.5)}));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawStar(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath star;
    const QPointF centre(pic.width / 2.0, pic.height / 2.0 + 0.5);
    const qreal outer = pic.width / 2.0;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : outer * 0.45;
        // The first point is straight up and each step turns 36 degrees. Even steps use the full
        // radius and odd ones 45 percent of it, which gives five points.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    const QColor gold(0xF5, 0xB3, 0x01);
    const QColor grey(0xD0, 0xD5, 0xDC);
    const QString kind = Arg(pic, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(kind == "full" ? gold : grey);
    p.drawPath(star);
    if (kind == "half") {
        // The whole star is already there in grey; the clip lets the gold one cover just its left
        // half, so both halves share one outline.
        p.setClipRect(QRectF(0, 0, pic.width / 2.0, pic.height));
        p.setBrush(gold);
        p.drawPath(star);
    }
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawAvatar(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(Vertical(0, pic.height, QColor(0xEA, 0xF0, 0xF9), QColor(0xD6, 0xE1, 0xF1)));
    p.drawRoundedRect(Inset(image), 6, 6);
    // The glyph's size follows the width alone, so the picture is meant to be about square.
    DrawGlyph(p, "user", GlyphBox(image, pic.width * 0.62), QColor(0x93, 0xAA, 0xCC));
    p.end();
    return Flatten(image, Qt::white);
}

void DrawLogoMark(QPainter& p, const QRectF& tile) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(tile.top(), tile.bottom(), QColor(0x52, 0x95, 0xE8), kAccentDark));
    p.drawRoundedRect(tile, tile.width() * 0.22, tile.width() * 0.22);
    // An open ledger: two pages and their lines.
    const qreal u = tile.width() / 16.0;
    p.translate(tile.topLeft());
    p.scale(u, u);
    p.setBrush(Qt::white);
    p.drawPolygon(
        QPolygonF({QPointF(2.5, 4.5), QPointF(7.6, 3.6), QPointF(7.6, 12.8), QPointF(2.5, 13.5)}));
    p.drawPolygon(QPolygonF(
        {QPointF(8.4, 3.6), QPointF(13.5, 4.5), QPointF(13.5, 13.5), QPointF(8.4, 12.8)}));
    p.setPen(QPen(QColor(0x8F, 0xB6, 0xEA), 0.7));
    for (qreal y : {6.3, 8.3, 10.3}) {
        // Each line falls or rises by 0.5 towards the middle, in step with the slanted tops of the
        // two pages.
        p.drawLine(QPointF(3.6, y), QPointF(6.8, y - 0.5));
        p.drawLine(QPointF(9.2, y - 0.5), QPointF(12.4, y));
    }
    // This drops every transform on the painter, not just the two made here. A caller must
    // therefore have none of its own, or it loses it. Pen, brush and smoothing also stay changed.
    p.resetTransform();
}

QImage DrawLogo(const Picture& pic) {
    QImage image = Canvas(pic);
    QPainter p(&image);
    DrawLogoMark(p, Inset(image, 2));
    p.end();
    return Flatten(image, Qt::white);
}

QImage DrawMainMenuButton(const Picture& pic) {
    // The product's button at the top left: its mark, room for the name the button writes,
    // a chevron; a soft band while hot or pressed.
    QImage image = Canvas(pic);
    QPainter p(&image);
    if (pic.state != Normal) {
        const QColor fill = pic.state == Hot ? QColor(0xDA, 0xE5, 0xF5) : QColor(0xC6, 0xD6, 0xEE);
        FillShape(p, Rounded(Inset(image, 1), 3), fill, QColor());
    }
    // Three pixels stay free above and below the mark: at height 30 it is 24 wide and ends at x
    // 30. The chevron takes a 10-pixel box that begins 20 before the right edge.
    const qreal mark = pic.height - 6;
    DrawLogoMark(p, QRectF(6, 3, mark, mark));
    DrawGlyph(p, "chevrondown", QRectF(pic.width - 20, (pic.height - 10) / 2.0, 10, 10), kGlyph);
    p.end();
    return Flatten(image, kTitleTop);
}

QImage DrawBackdrop(const Picture& pic) {
    // A large window background: rounded, a blue header band with soft circles, white body.
    QImage image = Canvas(pic);
    QPainter p(&image);
    const QString kind = Arg(pic, 0);
    // The wizard has a fixed header of 64 pixels; in the other kinds it takes 42 percent of the
    // height.
    const qreal header = kind == "wizard" ? 64 : pic.height * 0.42;
    BeginWindowBody(p, pic);
    p.fillRect(QRectF(0, 0, pic.width, header),
               Vertical(0, header, QColor(0x4E, 0x92, 0xE6), QColor(0x2E, 0x6C, 0xC4)));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawEllipse(QPointF(pic.width * 0.85, header * 0.1), header * 0.9, header * 0.9);
    // This circle reaches below the header, down to 1.6 times its height. Over the white body its
    // white is invisible, so it seems to be cut off at the band's edge. No pen is set, as
    // BeginWindowBody left it.
    p.drawEllipse(QPointF(pic.width * 0.62, header * 1.05), header * 0.55, header * 0.55);
    // Only these three kinds carry the product's mark, at most 56 pixels or half the header.
    if (kind == "about" || kind == "login" || kind == "lock") {
        const qreal mark = qMin(56.0, header * 0.5);
        DrawLogoMark(p, QRectF(24, (header - mark) / 2.0, mark, mark));
    }
    // EndWindowFrame needs smoothing off, or the frame line would leave half-covered pixels at the
    // rounded corners.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (kind == "wizard") {
        // The panel has the same height and colours as the one DrawWindow asks for.
        p.fillRect(QRectF(0, pic.height - 50, pic.width, 50), kPanel);
        p.fillRect(QRectF(0, pic.height - 50, pic.width, 1), QColor(0xE4, 0xE9, 0xF0));
    }
    return EndWindowFrame(p, image, pic);
}

QImage DrawBanner(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(),
               Vertical(0, pic.height, QColor(0x4E, 0x92, 0xE6), QColor(0x2A, 0x62, 0xB4)));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 24));
    // Both radii follow the width, so in a tall, narrow banner the circles keep their proportion
    // and are cut off by its sides.
    p.drawEllipse(QPointF(pic.width * 0.2, pic.height * 0.85), pic.width * 0.6, pic.width * 0.6);
    p.drawEllipse(QPointF(pic.width, pic.height * 0.15), pic.width * 0.45, pic.width * 0.45);
    DrawGlyph(p, "upload", GlyphBox(image, pic.width * 0.45), Qt::white);
    p.end();
    return image;
}

QImage DrawHeaderBand(const Picture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(),
               Vertical(0, pic.height, QColor(0xF4, 0xF8, 0xFD), QColor(0xE2, 0xEB, 0xF7)));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x7B, 0xD5, 14));
    // The blue circle at alpha 14 is larger than the band is high and runs off its top and bottom,
    // so only a faint arc shows.
    p.drawEllipse(QPointF(pic.width * 0.9, pic.height * 0.2), pic.height * 1.2, pic.height * 1.2);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, pic.height - 1, pic.width, 1), QColor(0xC9, 0xD5, 0xE6));
    p.end();
    return image;
}

// Maps the kind in a catalogue line to its drawer. A new kind needs an entry here, and one that
// names a glyph should also be listed in main's glyph check. The map is built once, so iterators
// from separate calls can be compared.
const std::map<QString, Painter>& Painters() {
    static const std::map<QString, Painter> painters = {
        {"window", DrawWindow},
        {"close", DrawClose},
        {"msgicon", DrawMessageIcon},
        {"checkstrip", DrawCheckStrip},
        {"checkglyph", DrawCheckGlyph},
        {"radio", DrawRadio},
        {"treestates", DrawTreeStates},
        {"button", DrawButton},
        {"splitright", DrawSplitRight},
        {"tabbutton", DrawTabButton},
        {"labelbutton", DrawLabelButton},
        {"field", DrawField},
        {"iconbtn", DrawIconButton},
        {"pagebtn", DrawPageButton},
        {"winbtn", DrawWindowButton},
        {"icon", DrawIcon},
        {"hoverbk", DrawHoverBack},
        {"mainframe", DrawMainFrame},
        {"searchbar", DrawSearchBar},
        {"tabback", DrawTabBack},
        {"tab", DrawTab},
        {"tabclose", DrawTabClose},
        {"tabarrow", DrawTabArrow},
        {"menupanel", DrawMenuPanel},
        {"menuitem", DrawMenuItem},
        {"menuhot", DrawMenuHot},
        {"menusep", DrawMenuSeparator},
        {"menuarrow", DrawMenuArrow},
        {"titleband", DrawTitleBand},
        {"bgline", DrawBgLine},
        {"panelband", DrawPanelBand},
        {"verbar", DrawVerbar},
        {"coolsb", DrawCoolScrollbar},
        {"editframe", DrawEditFrame},
        {"taskitem", DrawTaskItem},
        {"popframe", DrawPopupFrame},
        {"solid", DrawSolid},
        {"funicon", DrawFunctionIcon},
        {"hoverpanel", DrawHoverPanel},
        {"listframe", DrawListFrame},
        {"flowarrow", DrawFlowArrow},
        {"star", DrawStar},
        {"avatar", DrawAvatar},
        {"logo", DrawLogo},
        {"mainmenu", DrawMainMenuButton},
        {"backdrop", DrawBackdrop},
        {"banner", DrawBanner},
        {"headerband", DrawHeaderBand},
    };
    return painters;
}

// "a/b_{x,y}.bmp" -> "a/b_x.bmp", "a/b_y.bmp".
QStringList Expand(const QString& path) {
    // Without a complete pair of braces the path comes back as it is, which also ends the
    // recursion.
    const int open = path.indexOf('{');
    const int close = path.indexOf('}', open);
    if (open < 0 || close < 0) {
        return {path};
    }
    QStringList result;
    for (const QString& word : path.mid(open + 1, close - open - 1).split(',')) {
        // Each call resolves the first pair and leaves the rest to the next: "a_{x,y}_{1,2}" gives
        // a_x_1, a_x_2, a_y_1 and a_y_2, in that order. Braces cannot be nested, since the first
        // closing one ends the group.
        result += Expand(path.left(open) + word + path.mid(close + 1));
    }
    return result;
}

// The file's ending picks the format; any ending other than png and jpg is written as BMP. A
// folder that cannot be made shows up as a failed save.
bool Save(const QImage& image, const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString ending = QFileInfo(file).suffix().toLower();
    if (ending == "png") {
        // Fully transparent pixels carry the key, so that the opaque form keys them out.
        QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x) {
                // Only the colour under alpha 0 is replaced and the alpha stays 0, so a reader
                // that honours alpha sees no difference.
                if (qAlpha(line[x]) == 0) {
                    line[x] = qRgba(0xFF, 0x00, 0xFF, 0);
                }
            }
        }
        return keyed.save(file, "PNG");
    }
    // Catches drawers that return their alpha, such as DrawRadio and DrawEditFrame. Images that
    // were flattened before have no alpha channel and keep their key pixels as they are.
    const QImage opaque = image.hasAlphaChannel() ? Flatten(image, Qt::white)
                                                  : image.convertToFormat(QImage::Format_RGB32);
    if (ending == "jpg") {
        // JPEG is lossy even at 95, so exact key pixels are not to be expected in such a file.
        return opaque.save(file, "JPEG", 95);
    }
    return opaque.convertToFormat(QImage::Format_RGB888).save(file, "BMP");
}

} // namespace

int main(int argc, char* argv[]) {
    // Must be set before the application object is made, which loads the platform plugin. With
    // "offscreen" the tool runs on a machine without a display; the object itself is needed for
    // the fonts in DrawLabelButton.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: skingen <catalogue> <program folder> [<stamp file>]\n");
        return 2;
    }
    QFile catalogue(QString::fromLocal8Bit(argv[1]));
    if (!catalogue.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "skingen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    QTextStream in(&catalogue);
    int lineNumber = 0;
    int written = 0;
    int failures = 0;
    while (!in.atEnd()) {
        // Trimming also prevents an empty first field when a line is indented.
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        // The fields are path, width, height, kind and then the kind's arguments. White space
        // separates them, so neither a path nor an argument can contain any.
        const QStringList fields = line.split(QRegularExpression("\\s+"));
        bool wide = false;
        bool high = false;
        if (fields.size() < 4) {
            std::fprintf(stderr, "skingen: line %d: too few fields\n", lineNumber);
            // A bad line is counted and skipped, so one run reports all of them. The exit code is
            // 1 if there was at least one, and 2 is kept for wrong usage.
            ++failures;
            continue;
        }
        const int width = fields[1].toInt(&wide);
        const int height = fields[2].toInt(&high);
        const auto painter = Painters().find(fields[3]);
        if (!wide || !high || width <= 0 || height <= 0 || painter == Painters().end()) {
            std::fprintf(stderr, "skingen: line %d: bad size or unknown kind\n", lineNumber);
            ++failures;
            continue;
        }
        // The glyph a kind names must exist, or the picture would come out empty.
        const std::map<QString, int> glyphArgument = {
            {"iconbtn", 0}, {"icon", 0}, {"winbtn", 0}, {"funicon", 1}};
        const auto glyphAt = glyphArgument.find(fields[3]);
        // Arguments start at field 4, so the glyph of "funicon" is field 5. value() returns an
        // empty string past the end, and a missing glyph is thus reported like an unknown one,
        // even where the drawer has a default.
        if (glyphAt != glyphArgument.end() && !GlyphExists(fields.value(4 + glyphAt->second))) {
            std::fprintf(stderr, "skingen: line %d: unknown glyph\n", lineNumber);
            ++failures;
            continue;
        }
        // All paths of one line share size, kind and arguments. The state is worked out for each
        // path, so "btn_{normal,over}.bmp" yields two different pictures.
        for (const QString& path : Expand(fields[0])) {
            Picture picture;
            picture.path = path;
            picture.width = width;
            picture.height = height;
            picture.kind = fields[3];
            picture.args = fields.mid(4);
            picture.state = StateOf(picture);
            const QImage image = painter->second(picture);
            if (image.isNull() || !Save(image, root.filePath(path))) {
                std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
                ++failures;
                continue;
            }
            ++written;
        }
    }
    // Pictures already written stay in place, but the stamp is left alone, so a build that depends
    // on it will run the tool again.
    if (failures > 0) {
        return 1;
    }
    if (argc > 3) {
        QFile stamp(QString::fromLocal8Bit(argv[3]));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "skingen: cannot write the stamp %s\n", argv[3]);
            return 1;
        }
        stamp.write(QByteArray::number(written) + " pictures\n");
    }
    return 0;
}
