#pragma once

// What the stock report and the stock ledger share: the costing run before the figures are
// read, with its failure told, and printing with the stock pages' count rules.

#include "CString.h"
#include "ReportFrame.h"

#include <functional>
#include <initializer_list>

class CPageContext;
class CStocksBLL;
class QWidget;

// Runs the moving-average costing of every product when stock rows changed since the last
// run. The run needs a connection outside any transaction; a failure is shown in the
// message box under the page and the figures stay as stored (the next run tries again).
// false after a failure.
bool CostStocksIfNew(CPageContext& context, QWidget* page, CStocksBLL& stocks);

// The staging (0, or -1 after a failure with nothing staged) and then the print dialog.
// A failed staging shows the frame's text; nothing staged (count 0) shows "没有打印内容！"
// for print and preview alike; otherwise the dialog gets count - countOffset records.
// The staged values of the keywords in hidden read "***" (a user without the cost right).
// TRUE when the dialog ran.
using StockStaging = std::function<int(long& count)>;
BOOL PrintStockJob(CPageContext& context, QWidget* page, const ReportPrintJob& job, int countOffset,
                   const StockStaging& staging,
                   std::initializer_list<const char16_t*> hidden = {});
