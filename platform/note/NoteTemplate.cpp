/*
 * Turns a note template into JSON and back, and loads or saves that JSON as a file. Writing goes
 * from the template down through small helpers that each produce one JSON part, leaving out parts
 * that are empty. Reading mirrors this with helpers that check kind and range, and the first bad
 * value throws out of all of them to a single catch that turns it into a false result with a
 * reason. A member name or unit changed on one side must change on the other, or saved files no
 * longer read back the same.
 */
#include "NoteTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace {

// Written into every template and compared on reading, so a changed name makes existing files
// unreadable.
constexpr const char* kFormatName = "lumaro-ndf";
// Every position and size lies within this many millimetres; more is a damaged file.
constexpr double kLargestMm = 2000.0;

// Reading fails by throwing this; the reader catches it at the top and reports the reason.
struct CBadTemplate {
    QString reason;
};

// Marked noreturn so that a function such as ReadAlign may end in it without a return statement.
[[noreturn]] void Fail(const QString& reason) {
    throw CBadTemplate{reason};
}

// These names are the ones ReadAlign accepts; a new alignment needs both functions, or it would be
// written as left.
QString AlignName(CNoteAlign align) {
    switch (align) {
    case CNoteAlign::Center:
        return QStringLiteral("center");
    case CNoteAlign::Right:
        return QStringLiteral("right");
    case CNoteAlign::Left:
        break;
    }
    return QStringLiteral("left");
}

QJsonObject FontJson(const CNoteFont& font) {
    return {{"family", font.family}, {"size", font.pointSize}, {"bold", font.bold}};
}

// Serves objects and the three styles of a table. A table's type is written too, but on reading it
// comes from ReadTable and not from the file.
QJsonObject StyleJson(const CNoteStyle& style) {
    return {{"type", style.type},
            {"layer", style.layer},
            {"lineColor", static_cast<qint64>(style.lineColor)},
            {"textColor", static_cast<qint64>(style.textColor)},
            {"printVisible", style.printVisible}};
}

// The order x, y, width, height is what ReadRect relies on, as the array carries no names.
QJsonArray RectJson(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QJsonObject ObjectJson(const CNoteObject& object) {
    QJsonObject json = StyleJson(object.style);
    json["band"] = object.band == CNoteBand::Footer ? "footer" : "header";
    json["rect"] = RectJson(object.rectMm);
    // Writes just what the type uses: a text keeps no line width, and a line keeps no font. After
    // a round trip the omitted members have their default values.
    switch (object.style.type) {
    case NOTE_TYPE_LINE:
    case NOTE_TYPE_RECT:
        json["lineWidth"] = object.lineWidthMm;
        break;
    case NOTE_TYPE_TEXT:
        json["text"] = object.text;
        json["align"] = AlignName(object.align);
        json["font"] = FontJson(object.font);
        break;
    case NOTE_TYPE_FIELD:
        json["field"] = object.field;
        json["align"] = AlignName(object.align);
        json["font"] = FontJson(object.font);
        break;
    case NOTE_TYPE_PICTURE:
        // JSON has no binary kind, so the picture's bytes travel as Base64, which is plain ASCII
        // and survives the Latin-1 conversion.
        json["picture"] = QString::fromLatin1(object.picture.toBase64());
        break;
    default:
        break;
    }
    return json;
}

// ---- Reading: every member is checked for its kind and range ----

QJsonValue Member(const QJsonObject& json, const char* name, bool required = true) {
    const QJsonValue value = json.value(QLatin1String(name));
    // An absent member is undefined, while a written null is a value and passes here. The typed
    // readers then refuse null as the wrong kind.
    if (required && value.isUndefined()) {
        Fail(QStringLiteral("缺少 %1").arg(QLatin1String(name)));
    }
    return value;
}

// Both bounds are inclusive. The fallback is returned without a range check, so a caller can pass
// a value outside the range, such as -1 or NAN, and recognise by it that the member was absent.
double Number(const QJsonObject& json, const char* name, double low, double high, double fallback) {
    const QJsonValue value = Member(json, name, false);
    if (value.isUndefined()) {
        return fallback;
    }
    // A value of another kind, such as the text "5", becomes NAN here and is refused below, not
    // converted.
    const double number = value.toDouble(NAN);
    if (!value.isDouble() || !std::isfinite(number) || number < low || number > high) {
        Fail(QStringLiteral("%1 超出范围").arg(QLatin1String(name)));
    }
    return number;
}

// JSON knows one number kind, so 3.0 is accepted as 3 and 3.5 is refused. Number has checked the
// range by then, which keeps the cast within int.
int Integer(const QJsonObject& json, const char* name, int low, int high, int fallback) {
    const double number = Number(json, name, low, high, fallback);
    if (number != std::floor(number)) {
        Fail(QStringLiteral("%1 不是整数").arg(QLatin1String(name)));
    }
    return static_cast<int>(number);
}

// An absent member and an empty text look the same to the caller, so callers that need a text must
// test for empty themselves.
QString Text(const QJsonObject& json, const char* name) {
    const QJsonValue value = Member(json, name, false);
    if (value.isUndefined()) {
        return QString();
    }
    if (!value.isString()) {
        Fail(QStringLiteral("%1 不是文本").arg(QLatin1String(name)));
    }
    return value.toString();
}

// The numbers 0 and 1 are not taken for a flag; it has to be true or false.
bool Flag(const QJsonObject& json, const char* name, bool fallback) {
    const QJsonValue value = Member(json, name, false);
    if (value.isUndefined()) {
        return fallback;
    }
    if (!value.isBool()) {
        Fail(QStringLiteral("%1 不是真假值").arg(QLatin1String(name)));
    }
    return value.toBool();
}

QJsonObject Object(const QJsonValue& value, const char* what) {
    if (!value.isObject()) {
        Fail(QStringLiteral("%1 不是对象").arg(QLatin1String(what)));
    }
    return value.toObject();
}

QJsonArray Array(const QJsonValue& value, const char* what) {
    if (!value.isArray()) {
        Fail(QStringLiteral("%1 不是数组").arg(QLatin1String(what)));
    }
    return value.toArray();
}

// An absent member reads as an empty object.
QJsonObject OptionalObject(const QJsonObject& owner, const char* name) {
    const QJsonValue value = Member(owner, name, false);
    // A null member is not absent, so it fails as a non-object here, whereas ReadTemplate lets its
    // optional parts be null.
    return value.isUndefined() ? QJsonObject() : Object(value, name);
}

CNoteAlign ReadAlign(const QJsonObject& json) {
    const QString name = Text(json, "align");
    // Names are compared with case, so "Left" is refused as unknown while an absent or empty one
    // means left.
    if (name.isEmpty() || name == QLatin1String("left")) {
        return CNoteAlign::Left;
    }
    if (name == QLatin1String("center")) {
        return CNoteAlign::Center;
    }
    if (name == QLatin1String("right")) {
        return CNoteAlign::Right;
    }
    Fail(QStringLiteral("未知的对齐方式"));
}

CNoteFont ReadFont(const QJsonObject& owner, const char* name) {
    // Starts from the font's own defaults, and each member in the file replaces one of them. An
    // empty family counts as absent.
    CNoteFont font;
    const QJsonValue value = Member(owner, name, false);
    if (value.isUndefined()) {
        return font;
    }
    const QJsonObject json = Object(value, name);
    const QString family = Text(json, "family");
    if (!family.isEmpty()) {
        font.family = family;
    }
    font.pointSize = Number(json, "size", 1.0, 200.0, font.pointSize);
    font.bold = Flag(json, "bold", false);
    return font;
}

// The caller passes the type: for an object it was read and checked before, for a table part it is
// fixed.
CNoteStyle ReadStyle(const QJsonObject& json, int type) {
    CNoteStyle style;
    style.type = type;
    style.layer = Integer(json, "layer", 0, 255, 0);
    // The cap 0xFFFFFF is 16777215, which fits an int, so reading the colour through Integer loses
    // nothing.
    style.lineColor = static_cast<COLORREF>(Integer(json, "lineColor", 0, 0xFFFFFF, 0));
    style.textColor = static_cast<COLORREF>(Integer(json, "textColor", 0, 0xFFFFFF, 0));
    style.printVisible = Flag(json, "printVisible", true);
    return style;
}

QRectF ReadRect(const QJsonObject& json) {
    const QJsonArray rect = Array(Member(json, "rect"), "rect");
    // Checked before the loop, so that each index below exists and a fifth number is not silently
    // ignored.
    if (rect.size() != 4) {
        Fail(QStringLiteral("rect 需要四个数"));
    }
    double parts[4];
    for (int i = 0; i < 4; ++i) {
        parts[i] = rect.at(i).toDouble(NAN);
        // The limit applies to the absolute value, so negative parts are allowed: -30 passes and
        // -2000.5 is refused.
        if (!rect.at(i).isDouble() || !std::isfinite(parts[i]) ||
            std::fabs(parts[i]) > kLargestMm) {
            Fail(QStringLiteral("rect 超出范围"));
        }
    }
    return QRectF(parts[0], parts[1], parts[2], parts[3]);
}

CNoteObject ReadObject(const QJsonObject& json) {
    CNoteObject object;
    // A missing type gives -1, which matches none of the known types and so fails in the same test
    // as an unknown one.
    const int type = Integer(json, "type", 0, 255, -1);
    if (type != NOTE_TYPE_LINE && type != NOTE_TYPE_TEXT && type != NOTE_TYPE_RECT &&
        type != NOTE_TYPE_PICTURE && type != NOTE_TYPE_FIELD) {
        Fail(QStringLiteral("未知的对象类型 %1").arg(type));
    }
    object.style = ReadStyle(json, type);
    const QString band = Text(json, "band");
    if (band == QLatin1String("footer")) {
        object.band = CNoteBand::Footer;
    } else if (band.isEmpty() || band == QLatin1String("header")) {
        object.band = CNoteBand::Header;
    } else {
        Fail(QStringLiteral("未知的区域"));
    }
    object.rectMm = ReadRect(json);
    // The members from here to the font are read for all types, so a malformed font fails the file
    // even on a line that has no use for it.
    object.lineWidthMm = Number(json, "lineWidth", 0.0, 20.0, object.lineWidthMm);
    object.text = Text(json, "text");
    object.field = Text(json, "field");
    // The other types may leave the field out, but a field object without a name would have no
    // data to show.
    if (type == NOTE_TYPE_FIELD && object.field.isEmpty()) {
        Fail(QStringLiteral("数据文本没有字段"));
    }
    object.align = ReadAlign(json);
    object.font = ReadFont(json, "font");
    if (type == NOTE_TYPE_PICTURE) {
        const QByteArray base64 = Text(json, "picture").toLatin1();
        // Without the abort option Qt skips invalid characters and returns whatever is left, so a
        // damaged picture would go unnoticed. An absent picture decodes to empty bytes and is
        // accepted.
        const auto decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            Fail(QStringLiteral("图片数据损坏"));
        }
        object.picture = *decoded;
    }
    return object;
}

CNoteTable ReadTable(const QJsonObject& json) {
    CNoteTable table;
    const QJsonArray origin = Array(Member(json, "origin"), "origin");
    // The size is tested first, so the later tests look at entries that exist. As in ReadRect, the
    // position may be negative within the limit.
    if (origin.size() != 2 || !origin.at(0).isDouble() || !origin.at(1).isDouble() ||
        std::fabs(origin.at(0).toDouble()) > kLargestMm ||
        std::fabs(origin.at(1).toDouble()) > kLargestMm) {
        Fail(QStringLiteral("表格位置损坏"));
    }
    table.originMm = QPointF(origin.at(0).toDouble(), origin.at(1).toDouble());
    // For this and the next two measures the default comes from the new table itself, so the
    // defaults live in one place.
    table.headingHeightMm = Number(json, "headingHeight", 0.0, kLargestMm, table.headingHeightMm);
    table.rowHeightMm = Number(json, "rowHeight", 0.5, kLargestMm, table.rowHeightMm);
    table.lineWidthMm = Number(json, "lineWidth", 0.0, 20.0, table.lineWidthMm);
    table.headingFont = ReadFont(json, "headingFont");
    table.cellFont = ReadFont(json, "cellFont");
    table.rules = ReadStyle(OptionalObject(json, "rules"), NOTE_TYPE_LINE);
    table.headings = ReadStyle(OptionalObject(json, "headings"), NOTE_TYPE_TEXT);
    table.cells = ReadStyle(OptionalObject(json, "cells"), NOTE_TYPE_FIELD);
    // The order in the array becomes the order of the columns in the table.
    for (const QJsonValue& value : Array(Member(json, "columns"), "columns")) {
        const QJsonObject column = Object(value, "column");
        CNoteColumn entry;
        entry.heading = Text(column, "heading");
        entry.field = Text(column, "field");
        // The fallback -1 lies outside the allowed range, so below it can only mean that the width
        // was absent; a written -1 or 0.4 has already failed inside Number.
        entry.widthMm = Number(column, "width", 0.5, kLargestMm, -1.0);
        if (entry.widthMm < 0) {
            Fail(QStringLiteral("列没有宽度"));
        }
        entry.align = ReadAlign(column);
        table.columns.push_back(entry);
    }
    return table;
}

// "paper": {"width", "height", "margins": [left, top, right, bottom]}.
CNotePaper ReadPaper(const QJsonObject& json) {
    CNotePaper paper;
    // NAN marks an absent side, because no number read from the file can be NAN; both sides are
    // then tested together and share one message.
    const double width = Number(json, "width", 10.0, kLargestMm, NAN);
    const double height = Number(json, "height", 10.0, kLargestMm, NAN);
    if (std::isnan(width) || std::isnan(height)) {
        Fail(QStringLiteral("paper 需要宽度和高度"));
    }
    paper.sizeMm = QSizeF(width, height);
    const QJsonValue margins = Member(json, "margins", false);
    if (!margins.isUndefined()) {
        const QJsonArray parts = Array(margins, "margins");
        double mm[4];
        for (int i = 0; i < 4; ++i) {
            // A wrong count is turned into NAN, so a list of three or five numbers fails at once
            // with the same message as a negative or non-numeric margin.
            mm[i] = parts.size() == 4 ? parts.at(i).toDouble(NAN) : NAN;
            if (!std::isfinite(mm[i]) || mm[i] < 0.0) {
                Fail(QStringLiteral("margins 需要四个不小于0的数"));
            }
        }
        // Equality is refused as well, since some printable area must remain: on paper 210 wide,
        // margins of 105 left and 105 right add up to 210 and fail.
        if (mm[0] + mm[2] >= width || mm[1] + mm[3] >= height) {
            Fail(QStringLiteral("margins 超出纸张"));
        }
        paper.marginsMm = QMarginsF(mm[0], mm[1], mm[2], mm[3]);
    }
    return paper;
}

CNoteTemplate ReadTemplate(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // An array at the top level is valid JSON but not a template, so it is refused together with
    // text that does not parse.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(QStringLiteral("不是有效的模板文件"));
    }
    const QJsonObject json = document.object();
    // The format comes before the version, so that some other JSON file is reported as no template
    // and not as a wrong version.
    if (Text(json, "format") != QLatin1String(kFormatName)) {
        Fail(QStringLiteral("不是模板文件"));
    }
    const QJsonValue version = Member(json, "version");
    // The version must match exactly; neither older nor newer templates are converted.
    if (!version.isDouble() || version.toDouble() != NDF_VERSION) {
        Fail(QStringLiteral("模板版本 %1 不能读取").arg(version.toDouble()));
    }
    CNoteTemplate note;
    note.pageKind = Integer(json, "pageKind", 1, 2, -1);
    // Just an absent page kind arrives here as -1; a value other than 1 or 2 has already failed in
    // Integer.
    if (note.pageKind < 0) {
        Fail(QStringLiteral("缺少页面类型"));
    }
    const QJsonValue paper = Member(json, "paper", false);
    // Absent and null both mean that the template has no paper of its own. The table and the
    // overlay below follow the same rule.
    if (!paper.isUndefined() && !paper.isNull()) {
        note.paper = ReadPaper(Object(paper, "paper"));
    }
    // The member is required but may be an empty array. Objects keep the order they have in the
    // file.
    for (const QJsonValue& value : Array(Member(json, "objects"), "objects")) {
        note.objects.push_back(ReadObject(Object(value, "object")));
    }
    const QJsonValue table = Member(json, "table", false);
    if (!table.isUndefined() && !table.isNull()) {
        note.table = ReadTable(Object(table, "table"));
    }
    const QJsonValue overlay = Member(json, "overlay", false);
    if (!overlay.isUndefined() && !overlay.isNull()) {
        const QJsonObject part = Object(overlay, "overlay");
        note.overlay.rectMm = ReadRect(part);
        const auto decoded = QByteArray::fromBase64Encoding(
            Text(part, "picture").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Stricter than the picture of an object: an overlay without image bytes is refused, even
        // though empty Base64 decodes without error.
        if (!decoded || (*decoded).isEmpty()) {
            Fail(QStringLiteral("套打底图损坏"));
        }
        note.overlay.picture = *decoded;
    }
    return note;
}

} // namespace

// Adds the column widths, so 20 and 35.5 give 55.5, and a table without columns is 0 wide. The
// rules' thickness is not counted.
double CNoteTable::WidthMm() const {
    double width = 0.0;
    for (const CNoteColumn& column : columns) {
        width += column.widthMm;
    }
    return width;
}

QByteArray NoteTemplateToJson(const CNoteTemplate& note) {
    QJsonArray objects;
    for (const CNoteObject& object : note.objects) {
        objects.append(ObjectJson(object));
    }
    QJsonObject json{{"format", kFormatName},
                     {"version", NDF_VERSION},
                     {"pageKind", note.pageKind},
                     {"objects", objects}};
    // Empty parts are left out altogether, which the reader takes the same way as null.
    if (!note.paper.IsEmpty()) {
        const QMarginsF& margins = note.paper.marginsMm;
        json["paper"] = QJsonObject{{"width", note.paper.sizeMm.width()},
                                    {"height", note.paper.sizeMm.height()},
                                    {"margins", QJsonArray{margins.left(), margins.top(),
                                                           margins.right(), margins.bottom()}}};
    }
    if (!note.table.IsEmpty()) {
        const CNoteTable& table = note.table;
        QJsonArray columns;
        for (const CNoteColumn& column : table.columns) {
            columns.append(QJsonObject{{"heading", column.heading},
                                       {"field", column.field},
                                       {"width", column.widthMm},
                                       {"align", AlignName(column.align)}});
        }
        json["table"] = QJsonObject{{"origin", QJsonArray{table.originMm.x(), table.originMm.y()}},
                                    {"headingHeight", table.headingHeightMm},
                                    {"rowHeight", table.rowHeightMm},
                                    {"lineWidth", table.lineWidthMm},
                                    {"headingFont", FontJson(table.headingFont)},
                                    {"cellFont", FontJson(table.cellFont)},
                                    {"rules", StyleJson(table.rules)},
                                    {"headings", StyleJson(table.headings)},
                                    {"cells", StyleJson(table.cells)},
                                    {"columns", columns}};
    }
    if (!note.overlay.IsEmpty()) {
        const QRectF& rect = note.overlay.rectMm;
        json["overlay"] =
            QJsonObject{{"rect", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                        {"picture", QString::fromLatin1(note.overlay.picture.toBase64())}};
    }
    // Indented, so the file can be read and compared as text.
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

bool NoteTemplateFromJson(const QByteArray& json, CNoteTemplate& note, QString* error) {
    try {
        // The template is built in full before it is assigned, so when reading fails the caller's
        // note keeps its former content.
        note = ReadTemplate(json);
        return true;
    } catch (const CBadTemplate& bad) {
        // The error pointer is optional. It is written on failure alone, so after a success it
        // still holds what the caller had in it.
        if (error != nullptr) {
            *error = bad.reason;
        }
        return false;
    }
}

bool LoadNoteTemplate(const QString& path, CNoteTemplate& note, QString* error) {
    QFile file(path);
    // The isFile test turns away folders and missing paths before an open is tried.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = QStringLiteral("无法打开 %1").arg(path);
        }
        return false;
    }
    // Tested before reading, so an oversized file is not brought into memory. A file of exactly
    // the limit is accepted.
    if (file.size() > NDF_MAX_FILE_BYTES) {
        if (error != nullptr) {
            *error = QStringLiteral("文件过大");
        }
        return false;
    }
    return NoteTemplateFromJson(file.readAll(), note, error);
}

bool SaveNoteTemplate(const QString& path, const CNoteTemplate& note, QString* error) {
    const QFileInfo info(path);
    // Creates missing parent folders as well, and succeeds when the folder is already there.
    if (!QDir().mkpath(info.absolutePath())) {
        if (error != nullptr) {
            *error = QStringLiteral("无法建立文件夹 %1").arg(info.absolutePath());
        }
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
    // failed save leaves the earlier template intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    const QByteArray bytes = NoteTemplateToJson(note);
    // The commit is reached only after all bytes were accepted. On a short write the function
    // returns without it, and the destructor discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}
