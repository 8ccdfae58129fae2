#pragma once

// Registers the main window's own pages: the memo.
void RegisterShellPages();
