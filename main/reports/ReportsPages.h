#pragma once

// Registers the report pages: stock, sales and purchase statistics, the stock warnings,
// receivables, payables, statements and profit.
void RegisterReportsPages();
