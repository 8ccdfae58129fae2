#pragma once

// Small templates for the note tests: a header field, a table and a footer field.

#include "NoteTemplate.h"

inline CNoteObject SampleObject(int type, QRectF rect, CNoteBand band = CNoteBand::Header) {
    CNoteObject object;
    object.style.type = type;
    object.rectMm = rect;
    object.band = band;
    return object;
}

// A voucher: title text, the header field "@客户", a line, a table of "@行号" and "@金额",
// the footer field "@金额合计".
inline CNoteTemplate SampleNote() {
    CNoteTemplate note;
    note.pageKind = 2;
    CNoteObject title = SampleObject(NOTE_TYPE_TEXT, {0, 0, 100, 6});
    title.text = QStringLiteral("销售单");
    note.objects.push_back(title);
    CNoteObject customer = SampleObject(NOTE_TYPE_FIELD, {0, 8, 80, 5});
    customer.field = QStringLiteral("@客户");
    note.objects.push_back(customer);
    note.objects.push_back(SampleObject(NOTE_TYPE_LINE, {0, 14, 100, 0}));
    CNoteObject total = SampleObject(NOTE_TYPE_FIELD, {0, 1, 60, 5}, CNoteBand::Footer);
    total.field = QStringLiteral("@金额合计");
    note.objects.push_back(total);
    note.table.originMm = QPointF(0, 16);
    note.table.headingHeightMm = 5;
    note.table.rowHeightMm = 5;
    note.table.columns = {{QStringLiteral("行号"), QStringLiteral("@行号"), 15, CNoteAlign::Center},
                          {QStringLiteral("金额"), QStringLiteral("@金额"), 40, CNoteAlign::Right}};
    return note;
}
