#pragma once

// Registers the pages of every page folder with the router, once per run; later calls do
// nothing.
void RegisterAllPages();
