#pragma once

// Editing of a template's objects as the designer does it: moving, resizing, aligning and
// sizing alike, all in millimetres and rounded to a tenth of one. Indices are positions in
// CNoteTemplate::objects; invalid ones are skipped.

#include "NoteTemplate.h"

#include <QPointF>

#include <vector>

// Objects are never resized below this, except lines, which may be flat.
constexpr double NOTE_MIN_SIZE_MM = 1.0;

// Handles of a selected object: a line has its two ends, the others their four corners.
enum class CNoteHandle { None, TopLeft, TopRight, BottomLeft, BottomRight };

double RoundNoteMm(double mm);

void MoveNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, QPointF deltaMm);
// Moves one handle of the object to the point (in the object's band coordinates).
void DragNoteHandle(CNoteObject& object, CNoteHandle handle, QPointF pointMm);
// Widens or narrows the objects by delta at the right and bottom.
void GrowNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, QPointF deltaMm);

// Align: 1 left, 2 right, 3 top, 4 bottom edges to those of the first index.
void AlignNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, long how);
// SameSize: 1 height, 2 width, 3 both of the first index.
void SameSizeNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, long how);
