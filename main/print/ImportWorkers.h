#pragma once

// Plugs the workers of the seven import kinds into the import dialog: kinds 1 and 2
// customers and suppliers, 3 wholesale prices, 4 products, 5 and 6 bill lines (also from
// text files), 7 contacts.
void RegisterImportWorkers();
