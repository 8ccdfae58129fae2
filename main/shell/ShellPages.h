#pragma once

// Registers the main window's own pages: the app centre and the memo.
void RegisterShellPages();
