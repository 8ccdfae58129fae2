#pragma once

// The delivery of one listed order, run from the orders page's "发货" cell.

#include "CString.h"

class CTBSyncDlg;
class QWidget;

// Runs the delivery page for the order tid modally over parent; true when the order became
// a sales bill (the orders page then lists its orders again).
bool RunOrderDelivery(CTBSyncDlg* hub, QWidget* parent, const CString& tid);
