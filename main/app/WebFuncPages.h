#pragma once

// The main window's web function pages are CWebFuncDlg windows.

class CAWMainDlg;

void InstallWebFuncPages(CAWMainDlg& dialog);
