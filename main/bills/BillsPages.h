#pragma once

// Registers the bill pages: sales and purchase bills with their lists, receipts and payments.
void RegisterBillsPages();
