#pragma once

// The sheet-wide look and behaviour settings of one grid. The defaults are the program's
// common grid look, so that a grid looks right before any page sets it up.

#include <QColor>
#include <QFont>
#include <Qt>

struct SpreadLook {
    SpreadLook() {
        font.setFamily(QStringLiteral("宋体"));
        font.setPixelSize(12);
    }

    QFont font;
    QColor cellBack{0xFF, 0xFF, 0xFF};
    QColor cellFore{0x3C, 0x3C, 0x3C};
    QColor shadowBack{0xF0, 0xF0, 0xF0};
    QColor shadowText{0x3C, 0x3C, 0x3C};
    QColor shadowDark{0xB2, 0xB2, 0xB2};
    QColor shadowLight{0xF0, 0xF0, 0xF0};
    QColor selBack{0xE1, 0xEB, 0xFF};
    QColor selFore{0x3C, 0x3C, 0x3C};
    QColor grayBack{0xFF, 0xFF, 0xFF};
    QColor grayFore{0xFF, 0xFF, 0xFF};
    QColor gridColor{0xDC, 0xDC, 0xDC};
    QColor activeFrame{0x6A, 0x9B, 0xE8};
    QColor buttonFace{0xF4, 0xF6, 0xF9};
    QColor buttonBorder{0xB2, 0xB2, 0xB2};
    QColor buttonText{0x3C, 0x3C, 0x3C};
    bool horizontalLines = true;
    bool verticalLines = true;
    bool rowAutoNumbers = true;
    bool headerAutoMerge = true;
    int operationMode = 0; // CSpreadGrid::OperationMode
    bool userSort = false;
    int sortCol = -1;
    int sortIndicator = 0; // CSpreadGrid::SortIndicator
    bool textTips = true;
    int tipDelay = 300;
    QColor tipBack{0xFA, 0xFD, 0xFF};
    QColor tipFore{0x00, 0x00, 0xA5};
    Qt::CursorShape cursorDefault = Qt::ArrowCursor;
    Qt::CursorShape cursorButton = Qt::PointingHandCursor;
    Qt::CursorShape cursorColHeader = Qt::ArrowCursor;
    Qt::CursorShape cursorRowHeader = Qt::ArrowCursor;
};
