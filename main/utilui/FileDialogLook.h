#pragma once

// The program's file dialogs speak Chinese whatever the system's locale: the type column
// says "文件夹" and "XLSX 文件", the dates are written "2026/12/29 08:05", short enough
// for their column. Numbers elsewhere keep the system's parsing.

class QFileDialog;

void DressFileDialog(QFileDialog& dialog);
