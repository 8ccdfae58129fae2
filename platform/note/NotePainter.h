#pragma once

// Painting of laid-out note pages, the same for printers, PDF files, the preview and the
// designer's view.

#include "NoteLayout.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;

// Paints a page at dotsPerMm device pixels a millimetre; offsetMm is where the printable
// area begins on the device (nothing on a printer, the margins on a whole-sheet image).
void PaintNotePage(QPainter& painter, const CNotePage& page, double dotsPerMm,
                   const QPointF& offsetMm = QPointF());

// Every page of the document onto the device, one sheet each; the device's page layout is
// set from the document's setup first. False when the device cannot be painted on.
bool PaintNoteDocument(QPagedPaintDevice& device, const CNoteDocument& document);

// The whole sheet of one page as an image on white paper, at dpi dots an inch.
QImage RenderNotePage(const CNoteDocument& document, int pageIndex, int dpi);
