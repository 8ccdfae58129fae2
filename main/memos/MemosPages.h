#pragma once

// Registers the memo pages: the router's memo and the memo page a reminder opens.
void RegisterMemosPages();
