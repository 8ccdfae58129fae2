#pragma once

// Registers the memo pages: the router's memo.
void RegisterMemosPages();
