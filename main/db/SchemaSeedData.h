#pragma once

// The long seed lists of the schema (see SchemaTables.h).

#include "SchemaTables.h"

#include <vector>

// NoteCitation rows in their order of insertion.
std::vector<SeedRow> NoteCitationSeeds();
// Resource rows: each top entry followed by its sub-entries.
std::vector<SeedRow> ResourceSeeds();
// SysPrintTestData rows: caption after caption, heads before lines.
std::vector<SeedRow> SysPrintTestDataSeeds();
