#pragma once

// Window layout anchoring: a dialog pins its child windows to the edges of its client
// area once, and every resize moves and sizes all of them again in one batch.
//
// Edge values against the client rectangle (L, T, R, B): left and top of 0 or more count
// from L and T, below 0 from R and B; right and bottom above 0 count from L and T, 0 or
// below from R and B.

#include <QRect>

class QWidget;

// The object name of the layout record, a child object of the parent.
constexpr const char* LAYOUT_PROPERTY = "prop_layout";

// Where a child registered with these values stands in the client rectangle.
QRect LayoutChildRect(const QRect& client, int left, int top, int right, int bottom);

// Appends the child to the parent's record (created on the first call); nothing moves yet.
// Always 1.
int LayoutAttach(QWidget* parent, QWidget* child, int left, int top, int right, int bottom);
// LayoutAttach with left x, top y, right x + width, bottom y + height.
int LayoutAttachBySize(QWidget* parent, QWidget* child, int x, int y, int width, int height);
// Places every registered child now; false when the parent has no registrations.
bool LayoutApply(QWidget* parent);
// The number of children registered on the parent (0 without a record).
int LayoutItemCount(QWidget* parent);
