#pragma once

// Registers the cash journal pages: the journal, the income and expense statistics and the items.
void RegisterCashPages();
