#pragma once

// Registers the master data pages: products with their stock, customers, suppliers, customer prices
// and settlement accounts.
void RegisterMasterdataPages();
