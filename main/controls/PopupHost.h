#pragma once

// What the drop-down pickers take from the main window: whether it exists, the data
// source of the pickers, and the list of open pop-ups that a press on the main window
// hides. The main window sets itself and its data source when it starts.

#include <QPointer>
#include <QWidget>

#include <vector>

class CPickerDataSource;

class CPopupHost {
public:
    // Null: no main window; pickers then end without a result.
    static void SetMainWindow(QWidget* mainWindow);
    static QWidget* MainWindow();
    // Not owned; null leaves the pickers without rows.
    static void SetDataSource(CPickerDataSource* source);
    static CPickerDataSource* DataSource();

    // A pop-up is listed from its construction to its destruction.
    static void RegisterPopup(QWidget* popup);
    static void UnregisterPopup(QWidget* popup);
    static std::vector<QWidget*> OpenPopups();
    // Hides every listed pop-up that still exists; the main window calls it on a left
    // press before its own handling.
    static void HideAllPopups();
};
